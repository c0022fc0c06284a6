// Contact sheets of the symbol buttons for a person to look at: every style at
// 16, 24 and 48 pixels in four states, one sheet per colour theme (scale 1, and
// scale 2 for a dark and a light theme), and an overview of all styles in all
// themes. Written into the build tree's gui-png folder.
#include <gui/buttons/CustomToggleButton.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/symbols/SymbolPainter.h>

#include <PngSheet.h>

#include <gtest/gtest.h>

namespace
{
constexpr int numStyles = SymbolPainter::numStyles;
constexpr int sizes[] = { 48, 24, 16 };
constexpr int numStates = 4;
const char* const stateNames[numStates] = { "off", "on, body always", "hovered", "disabled" };

// A chain-like grey icon for style 2, in the grey that the button recolours,
// with a green dot that keeps its colour.
std::unique_ptr<juce::Drawable> makeIcon()
{
    auto group = std::make_unique<juce::DrawableComposite>();

    juce::Path links;
    links.addRoundedRectangle (10.0f, 35.0f, 45.0f, 30.0f, 15.0f);
    links.addRoundedRectangle (45.0f, 35.0f, 45.0f, 30.0f, 15.0f);
    auto chain = std::make_unique<juce::DrawablePath>();
    chain->setPath (links);
    chain->setFill (juce::FillType());
    chain->setStrokeFill (juce::FillType (juce::Colour (0xff808080)));
    chain->setStrokeType (juce::PathStrokeType (8.0f));

    juce::Path dot;
    dot.addEllipse (80.0f, 5.0f, 15.0f, 15.0f);
    auto green = std::make_unique<juce::DrawablePath>();
    green->setPath (dot);
    green->setFill (juce::FillType (juce::Colour (0xff30c030)));

    group->addAndMakeVisible (chain.release());
    group->addAndMakeVisible (green.release());
    group->resetBoundingBoxToContentArea();
    return group;
}

juce::String textFor (int style)
{
    switch (style)
    {
        case 0: return "Tick";
        case 1: return "Load";
        case 13: return "HQ";
        case 14: return "Arp";
        default: return {};
    }
}

// Paints one button of a style in a state at (x, y), w × h, into g.
void paintButton (juce::Graphics& g, LookAndFeel_KR& lookAndFeel, const juce::Drawable& icon,
                  int style, int state, int x, int y, int w, int h)
{
    CustomToggleButton button (textFor (style), (juce::uint8) style, &icon);
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (w, h);

    switch (state)
    {
        case 1:
            button.setToggleState (true, juce::dontSendNotification);
            button.setBackgroundMode (0);
            break;
        case 2: button.animationValue = 1.0f; break;
        case 3: button.setEnabled (false); break;
        default: break;
    }

    juce::Graphics::ScopedSaveState save (g);
    g.setOrigin (x, y);
    g.reduceClipRegion (0, 0, w, h);
    button.paintEntireComponent (g, true);
}

juce::String sheetName (int theme, float scale)
{
    return "buttons-theme-" + juce::String (theme).paddedLeft ('0', 2) + (scale > 1.0f ? "-x2" : "");
}

void writeThemeSheet (int theme, float scale)
{
    LookAndFeel_KR lookAndFeel;
    lookAndFeel.setTheme (theme);
    const auto icon = makeIcon();

    const auto bg = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    const auto text = lookAndFeel.findColour (LookAndFeel_KR::textColourId);
    const auto sec = lookAndFeel.findColour (LookAndFeel_KR::secondaryTextColourId);

    // One cell per style: its number, then a row of the four states at each size.
    constexpr int gap = 4, labelHeight = 14, columns = 8, header = 40;
    constexpr int cellWidth = numStates * (48 + gap) + 2 * gap;
    constexpr int cellHeight = labelHeight + (48 + gap) + (24 + gap) + (16 + gap) + gap;
    const int rows = (numStyles + columns - 1) / columns;
    const int width = columns * cellWidth, height = header + rows * cellHeight;

    juce::Image sheet (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (sheet);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (bg);

    g.setColour (text);
    g.setFont (lookAndFeel.getFontForHeight (20.0f));
    g.drawText ("Theme " + juce::String (theme) + " \"" + LookAndFeel_KR::getThemeName (theme) + "\""
                    + (lookAndFeel.isDarkTheme() ? " (dark)" : " (light)") + ", scale " + juce::String (scale, 0),
                8, 4, width / 2, 20, juce::Justification::centredLeft, false);
    g.setColour (sec);
    g.setFont (lookAndFeel.getFontForHeight (14.0f));
    g.drawText ("each cell: " + juce::String (stateNames[0]) + " | " + stateNames[1] + " | " + stateNames[2] + " | " + stateNames[3],
                8, 22, width, 16, juce::Justification::centredLeft, false);

    for (int style = 0; style < numStyles; ++style)
    {
        const int cx = (style % columns) * cellWidth;
        const int cy = header + (style / columns) * cellHeight;

        g.setColour (sec.withAlpha (0.25f));
        g.drawRect (cx + 1, cy + 1, cellWidth - 2, cellHeight - 2);
        g.setColour (text);
        g.setFont (lookAndFeel.getFontForHeight (14.0f));
        g.drawText (juce::String (style), cx + gap, cy + 1, 40, labelHeight, juce::Justification::centredLeft, false);

        int y = cy + labelHeight;
        for (const auto size : sizes)
        {
            // The text styles and the toggle get a wider button so their text shows.
            const bool wide = style == 0 || style == 1 || style == 13 || style == 14;
            const int w = wide ? juce::jmin (48, size * 2) : size;

            for (int state = 0; state < numStates; ++state)
                paintButton (g, lookAndFeel, *icon, style, state, cx + gap + state * (48 + gap), y, w, size);

            y += size + gap;
        }
    }

    EXPECT_TRUE (krtest::writePng (sheet, sheetName (theme, scale)).existsAsFile());
}
} // namespace

class ButtonThemeSheet : public ::testing::TestWithParam<int> {};

TEST_P (ButtonThemeSheet, WritesEveryStyleInFourStatesAtThreeSizes)
{
    writeThemeSheet (GetParam(), 1.0f);

    // A dark and a light theme at scale 2 as well.
    if (GetParam() == 0 || GetParam() == 16)
        writeThemeSheet (GetParam(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P (ButtonContactSheets, ButtonThemeSheet, ::testing::Range (0, LookAndFeel_KR::numThemes));

TEST (ButtonContactSheets, WritesTheOverviewOfEveryStyleInEveryTheme)
{
    constexpr int size = 24, pitch = 28, labelWidth = 150, header = 22;
    const int width = labelWidth + numStyles * pitch, height = header + LookAndFeel_KR::numThemes * pitch;
    const auto icon = makeIcon();

    juce::Image sheet (juce::Image::ARGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff808080));

    LookAndFeel_KR lookAndFeel;
    g.setFont (lookAndFeel.getFontForHeight (13.0f));
    g.setColour (juce::Colours::black);
    for (int style = 0; style < numStyles; ++style)
        g.drawText (juce::String (style), labelWidth + style * pitch, 2, pitch, header - 4, juce::Justification::centred, false);

    for (int theme = 0; theme < LookAndFeel_KR::numThemes; ++theme)
    {
        lookAndFeel.setTheme (theme);
        const int y = header + theme * pitch;

        g.setColour (lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId));
        g.fillRect (0, y, width, pitch);
        g.setColour (lookAndFeel.findColour (LookAndFeel_KR::textColourId));
        g.drawText (juce::String (theme) + " " + LookAndFeel_KR::getThemeName (theme), 4, y, labelWidth - 8, pitch,
                    juce::Justification::centredLeft, false);

        for (int style = 0; style < numStyles; ++style)
        {
            // Every fourth column toggled on with its body, to show the accent in each theme.
            const int state = style % 4 == 3 ? 1 : 0;
            paintButton (g, lookAndFeel, *icon, style, state, labelWidth + style * pitch + 2, y + 2, size, size);
        }
    }

    EXPECT_TRUE (krtest::writePng (sheet, "buttons-overview").existsAsFile());
}
