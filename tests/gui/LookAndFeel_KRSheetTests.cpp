// A sheet of the look-and-feel's painters in a dark, a light and two derived
// themes, at scales 1 and 2, for a person to look at (build/gui-png). The
// probes check that text in the embedded face lands inside its box.
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/MouseEventAnimator.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

namespace
{
class AnimatedButton : public juce::TextButton, public MouseEventAnimator
{
};

// One sample board: a panel with header and footer, button bodies at rest,
// hovered (level 1), pressed (level -1), toggled and disabled, a raised box and
// text in the theme's text colours.
void paintBoard (juce::Graphics& g, LookAndFeel_KR& lf)
{
    g.fillAll (lf.findColour (LookAndFeel_KR::backgroundColourId));
    lf.drawPanelBackground (g, { 8, 8, 304, 184 }, 24, 20);

    g.setColour (lf.findColour (LookAndFeel_KR::textColourId));
    g.setFont (lf.getFontForHeight (18.0f));
    g.drawText ("Look and feel " + LookAndFeel_KR::getThemeName (lf.getTheme()), 16, 10, 288, 20, juce::Justification::centredLeft);

    struct Sample
    {
        const char* label;
        float level;
        bool toggled, enabled;
    };
    const Sample samples[] = {
        { "Rest", 0.0f, false, true },
        { "Hover", 1.0f, false, true },
        { "Press", -1.0f, false, true },
        { "On", 0.0f, true, true },
        { "Off", 0.0f, false, false },
    };
    int x = 16;
    for (const auto& sample : samples)
    {
        AnimatedButton button;
        button.setClickingTogglesState (true);
        button.setToggleState (sample.toggled, juce::dontSendNotification);
        button.setEnabled (sample.enabled);
        button.animationValue = sample.level;
        const juce::Rectangle<int> area (x, 44, 52, 26);
        lf.drawButtonShape (g, area, button, 0, 1.0f);
        g.setColour (lf.getContentColourFor (button, false));
        g.setFont (lf.getFontForHeight (15.0f));
        g.drawText (sample.label, area, juce::Justification::centred);
        x += 58;
    }

    lf.drawShadowedBox (g, { 16, 80, 140, 80 }, 20);
    g.setColour (lf.findColour (LookAndFeel_KR::textColourId));
    g.setFont (lf.getFontForHeight (16.0f));
    g.drawText ("Raised box", 16, 80, 140, 80, juce::Justification::centred);

    g.setColour (lf.findColour (LookAndFeel_KR::accentColourId));
    g.drawText ("Accent 0123", 170, 90, 130, 20, juce::Justification::centredLeft);
    g.setColour (lf.findColour (LookAndFeel_KR::secondaryTextColourId));
    g.drawText ("Secondary text", 170, 115, 130, 20, juce::Justification::centredLeft);
    g.setFont (lf.getFontForHeight (13.0f));
    g.drawText ("Footer", 16, 170, 288, 20, juce::Justification::centredLeft);
}
} // namespace

TEST (LookAndFeel_KRSheet, BoardsInFourThemesAtScalesOneAndTwo)
{
    krtest::PngSheet sheet ("lookandfeel-board", 2);
    for (int themeIndex : { 0, 14, 20, 30 })
        for (float scale : { 1.0f, 2.0f })
        {
            LookAndFeel_KR lf;
            lf.setTheme (themeIndex);
            const auto image = krtest::paintToImage (320, 200, scale, [&] (juce::Graphics& g)
                                                     { paintBoard (g, lf); });
            sheet.add ("theme " + juce::String (themeIndex) + " x" + juce::String (scale, 0), image);

            // The heading's text colour appears inside the header band and not below the panel.
            const auto text = lf.findColour (LookAndFeel_KR::textColourId);
            bool textInHeader = false;
            for (float px = 16.0f; px < 150.0f && ! textInHeader; px += 0.5f)
                for (float py = 12.0f; py < 30.0f && ! textInHeader; py += 0.5f)
                    textInHeader = krtest::coloursMatch (krtest::probe (image, px, py, scale), text, 24);
            EXPECT_TRUE (textInHeader) << "theme " << themeIndex << " scale " << scale;
            EXPECT_TRUE (krtest::pixelMatches (image, 4, 196, lf.findColour (LookAndFeel_KR::backgroundColourId), 0, scale));
        }
    EXPECT_TRUE (sheet.write().existsAsFile());
}
