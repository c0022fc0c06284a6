// The symbol toggle button: the frame its symbol and label are drawn in, the
// body by background mode, the text and drawable styles, repaints through its
// cached image, and mouse handling through a desktop peer.
#include <gui/buttons/CustomToggleButton.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/symbols/SymbolPainter.h>

#include <ImageProbe.h>
#include <ManualClock.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Theme 0 "Lime bitters".
const juce::Colour bg { 0xff161610 };
// The colour a symbol takes while its button is toggled on; sec below is the colour of an idle
// symbol. Both, like bg, are compared with painted pixels, so they hold only as long as the look
// and feel starts in this theme.
const juce::Colour accent { 0xffb5c38e };
const juce::Colour sec { 0xff999992 };

// Paints its symbol in one fixed colour whatever its state, so that its alpha
// mask shows the shape alone.
struct FixedColourButton : CustomToggleButton
{
    using CustomToggleButton::CustomToggleButton;
    // Red is fully opaque, so the alpha of a painted pixel is the coverage of the shape alone. A
    // translucent colour would scale the masks.
    juce::Colour getSymbolColour() override { return juce::Colours::red; }
};

// Counts the paints that reach the button, to tell a repaint from a cached image.
struct CountingButton : CustomToggleButton
{
    using CustomToggleButton::CustomToggleButton;
    // Runs on for the life of the button and already includes the paint made in the fixture's
    // SetUp, so tests compare it with a value they stored, not with a fixed number.
    int paints = 0;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        ++paints;
        // The real painting still happens, so the same button serves for counting paints and for
        // probing pixels.
        CustomToggleButton::paintButton (g, highlighted, down);
    }
};

// Writes down the font heights asked for and the standard toggle paints.
struct SpyLookAndFeel : LookAndFeel_KR
{
    // In the order of the requests. The list grows until a test clears it, which matters wherever
    // several buttons share the fixture's look and feel.
    std::vector<float> fontHeights;
    int toggleButtonPaints = 0;

    juce::Font getFontForHeight (float height) override
    {
        fontHeights.push_back (height);
        return LookAndFeel_KR::getFontForHeight (height);
    }

    // Draws nothing on purpose: whatever then shows in the image of a style 0 button was painted
    // by the button itself.
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) override { ++toggleButtonPaints; }
};

// A drawable of two squares side by side: the left one in the grey that style
// 2 recolours, the right one green.
std::unique_ptr<juce::Drawable> makeTwoSquareDrawable()
{
    // Each half is 10 wide and 20 high, so together they fill a 20 × 20 square from (0, 0). The
    // tests work out their probe points from that size.
    auto group = std::make_unique<juce::DrawableComposite>();

    auto grey = std::make_unique<juce::DrawableRectangle>();
    grey->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 20.0f)));
    grey->setFill (juce::FillType (juce::Colour (0xff808080)));
    // Without an outline the content bounds stay at exactly 20 × 20; a visible stroke would widen
    // them and shift the fitted picture.
    grey->setStrokeThickness (0.0f);

    auto green = std::make_unique<juce::DrawableRectangle>();
    green->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (10.0f, 0.0f, 10.0f, 20.0f)));
    green->setFill (juce::FillType (juce::Colour (0xff00ff00)));
    green->setStrokeThickness (0.0f);

    // The composite deletes its children, so ownership passes to it here. A unique_ptr that kept
    // the shape would delete it at the end of this function.
    group->addAndMakeVisible (grey.release());
    group->addAndMakeVisible (green.release());
    // Has to follow the adding of both children, since the box is computed from the content
    // present at this moment.
    group->resetBoundingBoxToContentArea();
    return group;
}

// One byte per pixel, row by row. The masks carry no width or height, so comparing two of them
// means something only for images of the same size.
std::vector<juce::uint8> alphaMask (const juce::Image& image)
{
    std::vector<juce::uint8> mask;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            mask.push_back (image.getPixelAt (x, y).getAlpha());
    return mask;
}

// Columns that hold a pixel differing from the background colour, within rows.
juce::Range<int> inkedColumns (const juce::Image& image, juce::Colour background, int fromX = 0, int toX = -1)
{
    // A negative toX stands for the right edge of the image. The columns searched are fromX up to,
    // but not including, toX.
    if (toX < 0)
        toX = image.getWidth();

    int first = -1, last = -1;
    for (int x = fromX; x < toX; ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (! krtest::coloursMatch (image.getPixelAt (x, y), background, 6))
            {
                // The first inked column is kept and the last one moves along, so gaps between
                // letters or strokes are bridged: the result is the span of the ink, not a count
                // of inked columns.
                if (first < 0)
                    first = x;
                last = x;
                break;
            }

    // The end is one past the last inked column: ink in columns 5 to 18 gives the range (5, 19).
    // With no ink the range is empty, which callers test before they use its start or end.
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

// The button painted through its own paint routine into a larger image, at
// (margin, margin), with nothing clipping it to its bounds.
juce::Image paintWithMargin (juce::Component& button, int margin)
{
    // A 100 × 100 button with a margin of 20 gives a 140 × 140 image in which the button covers 20
    // to 119 both ways. Painting it directly, not through a parent, bypasses its cached image, so
    // a state set just before is what gets painted.
    return krtest::paintToImage (button.getWidth() + 2 * margin, button.getHeight() + 2 * margin, 1.0f,
                                 [&] (juce::Graphics& g)
                                 {
                                     g.setOrigin (margin, margin);
                                     button.paintEntireComponent (g, true);
                                 });
}
} // namespace

//==============================================================================
// Every style through the button at s = 100, in a fixed colour on transparent ARGB.
class EveryButtonStyle : public ::testing::TestWithParam<int>
{
protected:
    // Must outlive every button that points at it. The buttons are locals of the test body, so
    // they are gone before the fixture is destroyed.
    LookAndFeel_KR lookAndFeel;
};

TEST_P (EveryButtonStyle, DrawsItsShapeInsideItsSquareAndTheSameShapeInEveryState)
{
    // The text styles and the toggle get a text, style 2 a drawable, so that every style shows something.
    const auto style = GetParam();
    const bool hasText = style == 0 || style == 1 || style == 13 || style == 14;
    const auto drawable = makeTwoSquareDrawable();
    FixedColourButton button (hasText ? "Ab" : "", (juce::uint8) style, drawable.get());
    button.setLookAndFeel (&lookAndFeel);
    // Both the opaque fill and the body have to go (mode 2 shows no body), or every pixel of the
    // square would have ink and all shapes would give the same mask.
    button.setOpaque (false);
    button.setBackgroundMode (2);
    button.setSize (100, 100);

    const auto off = paintWithMargin (button, 20);

    // Pixels with any ink within the button's own square. The 20-pixel frame around it has to stay
    // empty for the vector symbols only; for the text and drawable styles nothing is asserted
    // there. The ASSERT ends the test at the first stray pixel instead of reporting up to 9600 of
    // them.
    int inside = 0;
    for (int y = 0; y < off.getHeight(); ++y)
        for (int x = 0; x < off.getWidth(); ++x)
        {
            const auto a = off.getPixelAt (x, y).getAlpha();
            if (x >= 20 && x < 120 && y >= 20 && y < 120)
                inside += a > 0 ? 1 : 0;
            else if (SymbolPainter::isVectorSymbol (style))
                ASSERT_EQ (a, 0) << "style " << style << " inks outside its square at " << x << ", " << y;
        }
    // 100 pixels are one per cent of the 100 × 100 square.
    EXPECT_GT (inside, 100) << "style " << style << " draws almost nothing";

    // Each state is undone before the next one is set, so every image differs from the first in
    // one respect. Disabling comes last and is not undone.
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paintWithMargin (button, 20);
    button.setToggleState (false, juce::dontSendNotification);

    button.animationValue = 1.0f;
    const auto hovered = paintWithMargin (button, 20);
    button.animationValue = 0.0f;

    button.setEnabled (false);
    const auto disabled = paintWithMargin (button, 20);

    // The standard toggle (0) and the label (1) colour themselves by state; every
    // other style draws in the symbol colour, here fixed, so only its shape counts.
    if (style <= 1)
        return;

    const auto offMask = alphaMask (off);
    EXPECT_EQ (alphaMask (hovered), offMask) << "style " << style;
    EXPECT_EQ (alphaMask (disabled), offMask) << "style " << style;

    // These two follow the toggle with their shape and not just their colour. Another style that
    // does so has to be listed here, or the equality in the else branch fails for it.
    if (style == 15 || style == 28)
        EXPECT_NE (alphaMask (on), offMask) << "style " << style << " turns round when toggled on";
    else
        EXPECT_EQ (alphaMask (on), offMask) << "style " << style;
}

// The range excludes its end, so the styles run from 0 to numStyles - 1, and a new style is
// covered as soon as that constant grows.
INSTANTIATE_TEST_SUITE_P (CustomToggleButton, EveryButtonStyle, ::testing::Range (0, SymbolPainter::numStyles));

TEST (CustomToggleButton, NoTwoStylesGiveTheSameMask)
{
    // With a text and a drawable, so that the text and drawable styles show something too.
    LookAndFeel_KR lookAndFeel;
    const auto drawable = makeTwoSquareDrawable();
    std::vector<std::pair<int, std::vector<juce::uint8>>> masks;

    for (int style = 0; style < SymbolPainter::numStyles; ++style)
    {
        // Every style gets the text, yet only the styles made of text show it: at 100 × 100 the
        // button is not wider than twice its height, so no label joins the symbols.
        FixedColourButton button ("Ab", (juce::uint8) style, drawable.get());
        button.setLookAndFeel (&lookAndFeel);
        button.setOpaque (false);
        button.setBackgroundMode (2);
        button.setSize (100, 100);
        auto mask = alphaMask (krtest::paintToImage (button));

        // The new mask is compared with all earlier ones, so style 3 meets 0, 1 and 2, and each
        // pair is checked once. It is stored only afterwards; stored first, it would be compared
        // with itself.
        for (const auto& [other, otherMask] : masks)
            EXPECT_NE (mask, otherMask) << "styles " << other << " and " << style;

        masks.emplace_back (style, std::move (mask));
    }
}

//==============================================================================
// The frame: where the symbol, the label and the body go.
class CustomToggleButtonFrame : public ::testing::Test
{
protected:
    // A new fixture is built for each test, so the recorded heights start empty and the toggle
    // count starts at 0.
    SpyLookAndFeel lookAndFeel;
};

TEST_F (CustomToggleButtonFrame, ASquareButtonWithoutTextDrawsTheSymbolOverTheWholeButton)
{
    CustomToggleButton button ({}, 10);
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (24, 24);
    const auto image = krtest::paintToImage (button);

    // The cross runs from (6, 6) to (18, 18) in the idle content colour.
    EXPECT_TRUE (krtest::pixelMatches (image, 12.0f, 12.0f, sec, 10));
    EXPECT_TRUE (krtest::pixelMatches (image, 6.5f, 6.5f, sec, 60));
    EXPECT_TRUE (krtest::pixelMatches (image, 17.5f, 6.5f, sec, 60));
    EXPECT_TRUE (krtest::pixelMatches (image, 12.0f, 5.0f, bg));
    // A font is asked for only when text is drawn, so an empty list proves that there was no
    // label, even one too faint to probe.
    EXPECT_TRUE (lookAndFeel.fontHeights.empty()) << "no text, no label";
}

TEST_F (CustomToggleButtonFrame, AWideButtonWithTextPutsTheSymbolLeftAndTheLabelFromThirtyOne)
{
    CustomToggleButton button ("Wide label text that runs on and on", 10);
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (80, 24);
    const auto image = krtest::paintToImage (button);

    // The cross in the left 24 × 24 square: its arms end at 6 and 18, and the
    // flat ends of a 2.4-pixel diagonal reach 0.85 pixels beyond.
    EXPECT_EQ (inkedColumns (image, bg, 0, 24), juce::Range<int> (5, 19));
    EXPECT_TRUE (krtest::pixelMatches (image, 12.0f, 12.0f, sec, 10));

    // The label: nothing between the square and x = 31, text from about 31 up
    // to the end of its 47-pixel box (31 + 47 = 78), none in the last 2 pixels.
    const auto label = inkedColumns (image, bg, 24, 80);
    ASSERT_FALSE (label.isEmpty());
    EXPECT_GE (label.getStart(), 31);
    EXPECT_LE (label.getStart(), 33);
    EXPECT_LE (label.getEnd(), 78);
    // The end may fall short of 78 because the text has to be cut or squeezed to fit, and where
    // exactly it stops depends on the font.
    EXPECT_GE (label.getEnd(), 70) << "a long text fills its box";

    // One request at the full button height of 24: the symbol needs no font, and the label is not
    // asked for at a reduced size.
    ASSERT_EQ (lookAndFeel.fontHeights.size(), 1u);
    EXPECT_EQ (lookAndFeel.fontHeights[0], 24.0f);
}

TEST_F (CustomToggleButtonFrame, NoLabelUnlessTheButtonIsWiderThanTwiceItsHeight)
{
    CustomToggleButton button ("Label", 10);
    button.setLookAndFeel (&lookAndFeel);
    // Exactly the limit: 48 is twice 24, and the width has to be greater than that. The 80-pixel
    // button of the test above is past it and gets its label.
    button.setSize (48, 24);
    const auto image = krtest::paintToImage (button);

    EXPECT_TRUE (inkedColumns (image, bg, 24, 48).isEmpty());
    EXPECT_TRUE (lookAndFeel.fontHeights.empty());
    // The ends of the arms at 5.15 and 18.85 fall in columns 5 and 18, hence (5, 19). The text
    // keeps the symbol on the left even though it is not drawn; a wide button without text centres
    // its symbol instead.
    EXPECT_EQ (inkedColumns (image, bg, 0, 24), juce::Range<int> (5, 19)) << "the symbol still sits in the left square";
}

TEST_F (CustomToggleButtonFrame, ASymbolIsCentredInAWideArea)
{
    // No text: the symbol area is the whole 60 × 20 button, its square at x = 20.
    CustomToggleButton button ({}, 3);
    button.setLookAndFeel (&lookAndFeel);
    // The square starts at (60 - 20) / 2 = 20, and 20 + 0.3 · 20 = 26 and 20 + 0.75 · 20 = 35 are
    // whole pixels, which is why the range can be checked exactly.
    button.setSize (60, 20);
    const auto image = krtest::paintToImage (button);

    // The play triangle spans 0.3 to 0.75 of the square: x = 26 to 35.
    EXPECT_EQ (inkedColumns (image, bg), juce::Range<int> (26, 35));
}

TEST_F (CustomToggleButtonFrame, StyleOneDrawsOnlyItsTextFromTheLeftEdge)
{
    // One width below and one above 48, twice the height, to show that the limit for labels does
    // not apply to this style.
    for (const auto width : { 30, 120 })
    {
        CustomToggleButton button ("Load", 1);
        button.setLookAndFeel (&lookAndFeel);
        // In the default mode 1 a toggled button of another style would show its body, so this is
        // the state in which a wrongly drawn one would appear.
        button.setToggleState (true, juce::dontSendNotification);
        button.setSize (width, 24);
        lookAndFeel.fontHeights.clear();
        const auto image = krtest::paintToImage (button);

        const auto text = inkedColumns (image, bg);
        ASSERT_FALSE (text.isEmpty()) << "width " << width;
        EXPECT_LE (text.getStart(), 2) << "width " << width;
        EXPECT_TRUE (krtest::pixelMatches (image, (float) width - 1.0f, 12.0f, bg)) << "no body even when toggled on";
        EXPECT_EQ (lookAndFeel.fontHeights, std::vector<float> { 24.0f });
    }
}

TEST_F (CustomToggleButtonFrame, StyleZeroIsPaintedOnlyByTheStandardToggle)
{
    // 72 and 255 are expected to behave just like 0. 255 is the largest value that the juce::uint8
    // style can hold.
    for (const auto style : { 0, 72, 255 })
    {
        CustomToggleButton button ("Show tooltips", (juce::uint8) style);
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (120, 20);
        // The look and feel is shared by all three buttons, so both records are reset before each
        // paint.
        lookAndFeel.toggleButtonPaints = 0;
        lookAndFeel.fontHeights.clear();
        const auto image = krtest::paintToImage (button);

        EXPECT_EQ (lookAndFeel.toggleButtonPaints, 1) << "style " << style;
        EXPECT_TRUE (lookAndFeel.fontHeights.empty()) << "style " << style << " draws no second label";
        EXPECT_TRUE (krtest::isOneColour (image)) << "style " << style << ": only the opaque fill besides the toggle";
    }
}

TEST_F (CustomToggleButtonFrame, TextStylesCentreTheirTextOverTheBody)
{
    struct Case { int style; float fontHeight; };

    // At a height of 20, style 13 asks for the full 20 and style 14 for 0.8 of it, 16. The button
    // is wider than twice its height, so a label drawn by mistake would add a second entry to the
    // list.
    for (const auto& c : { Case { 13, 20.0f }, Case { 14, 16.0f } })
    {
        CustomToggleButton button ("HQ", (juce::uint8) c.style);
        button.setLookAndFeel (&lookAndFeel);
        // The buttons are not toggled on, so only mode 0 gives them a body.
        button.setBackgroundMode (0);
        button.setSize (100, 20);
        lookAndFeel.fontHeights.clear();
        const auto image = krtest::paintToImage (button);

        EXPECT_EQ (lookAndFeel.fontHeights, std::vector<float> { c.fontHeight }) << "style " << c.style << ": one font, no label";

        // The body spans the whole button; the text is centred in it.
        const auto bodyColour = krtest::probe (image, 4.0f, 10.0f);
        // Makes sure that a body was painted at all. Without it, plain background at both ends
        // would satisfy the comparison that follows.
        EXPECT_FALSE (krtest::coloursMatch (bodyColour, bg, 4)) << "style " << c.style;
        EXPECT_TRUE (krtest::coloursMatch (krtest::probe (image, 96.0f, 10.0f), bodyColour, 4)) << "style " << c.style;

        // Ink is measured against the body here, not against the window background, and the outer
        // 10 pixels are left out so that the edges of the body do not count as text.
        const auto text = inkedColumns (image, bodyColour, 10, 90);
        ASSERT_FALSE (text.isEmpty());
        // As the range ends one past the last column, the mean of start and end is the true
        // centre: ink in columns 40 to 59 gives (40 + 60) / 2 = 50.
        EXPECT_NEAR ((float) (text.getStart() + text.getEnd()) * 0.5f, 50.0f, 1.5f) << "style " << c.style;
    }
}

TEST_F (CustomToggleButtonFrame, StyleTwoRecoloursGreyAndLeavesOtherColours)
{
    const auto drawable = makeTwoSquareDrawable();
    CustomToggleButton button ({}, 2, drawable.get());
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (100, 100);
    const auto image = krtest::paintToImage (button);

    // The 20 × 20 drawable fits the area less 15 % on every side: (15, 15, 70, 70).
    EXPECT_TRUE (krtest::pixelMatches (image, 20.0f, 50.0f, sec)) << "grey becomes the symbol colour";
    // The halves meet at x = 50: grey runs from 15 to 50 and green from 50 to 85. The probes at x
    // = 10 and y = 90 lie outside the fitted square.
    EXPECT_TRUE (krtest::pixelMatches (image, 80.0f, 50.0f, juce::Colour (0xff00ff00))) << "green stays green";
    EXPECT_TRUE (krtest::pixelMatches (image, 10.0f, 50.0f, bg));
    EXPECT_TRUE (krtest::pixelMatches (image, 50.0f, 90.0f, bg));

    // The copy was recoloured, not the button's own drawable.
    CustomToggleButton again ({}, 2, drawable.get());
    // This button takes the drawable after the first one has painted. Had that paint recoloured
    // the shared source, no grey would be left here to turn into the accent.
    again.setLookAndFeel (&lookAndFeel);
    again.setToggleState (true, juce::dontSendNotification);
    again.setBackgroundMode (2);
    again.setSize (100, 100);
    EXPECT_TRUE (krtest::pixelMatches (krtest::paintToImage (again), 20.0f, 50.0f, accent)) << "toggled on: the accent";
}

TEST_F (CustomToggleButtonFrame, StyleTwoWithoutADrawablePaintsOnlyTheBody)
{
    CustomToggleButton button ({}, 2);
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (40, 40);
    EXPECT_TRUE (krtest::isOneColour (krtest::paintToImage (button))) << "mode 1, untoggled: no body either";

    button.setToggleState (true, juce::dontSendNotification);
    const auto toggled = krtest::paintToImage (button);
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (toggled, 20.0f, 20.0f), bg, 4)) << "the body";
    // Two points 10 pixels apart have to look alike; the tolerance leaves room for the body's own
    // colour to vary slightly with height.
    EXPECT_TRUE (krtest::coloursMatch (krtest::probe (toggled, 20.0f, 20.0f), krtest::probe (toggled, 20.0f, 30.0f), 12))
        << "nothing drawn over the body";
}

TEST_F (CustomToggleButtonFrame, BackgroundModeOneShowsTheBodyOnlyWhileToggledOn)
{
    CustomToggleButton button ({}, 10);
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (24, 24);

    // (12, 3) lies above the cross, whose arms begin at about y = 5, so this point shows either
    // the body or the background, never the symbol.
    EXPECT_TRUE (krtest::pixelMatches (krtest::paintToImage (button), 12.0f, 3.0f, bg)) << "untoggled: no body";
    EXPECT_TRUE (krtest::pixelMatches (krtest::paintToImage (button), 12.0f, 12.0f, sec, 10));

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = krtest::paintToImage (button);
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (on, 12.0f, 3.0f), bg, 4)) << "toggled: a body";
    EXPECT_TRUE (krtest::pixelMatches (on, 12.0f, 12.0f, accent, 10)) << "toggled: the accent symbol";

    // The button is still toggled on, the state in which mode 1 has just shown a body, so its
    // absence is due to the mode.
    button.setBackgroundMode (2);
    EXPECT_TRUE (krtest::pixelMatches (krtest::paintToImage (button), 12.0f, 3.0f, bg)) << "mode 2: never a body";

    // Toggled off before mode 0 is set, as mode 1 shows no body in that state; a body now can come
    // only from the mode.
    button.setToggleState (false, juce::dontSendNotification);
    button.setBackgroundMode (0);
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (krtest::paintToImage (button), 12.0f, 3.0f), bg, 4)) << "mode 0: always";
}

TEST_F (CustomToggleButtonFrame, TheDieDotsUseTheWindowBackgroundAtAlpha178)
{
    CustomToggleButton button ({}, 44);
    button.setLookAndFeel (&lookAndFeel);
    // Set on the button itself and unlike the theme's background, so the test can tell which of
    // the two colours the dots use.
    button.setColour (juce::ResizableWindow::backgroundColourId, juce::Colours::black);
    button.setSize (100, 100);
    const auto image = krtest::paintToImage (button);

    // The top dot's centre, (0.5, 0.29) of the square, over the body in sec.
    const auto expected = sec.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 178));
    // 178 / 255 is about 0.7, so some 30 % of sec shows through the black: 153 becomes about 46
    // and 146 about 44.
    EXPECT_TRUE (krtest::pixelMatches (image, 50.0f, 29.0f, expected, 3));
    EXPECT_TRUE (krtest::pixelMatches (image, 20.0f, 45.0f, sec, 3)) << "the die's left face, off its dots";
}

//==============================================================================
TEST (CustomToggleButton, UnderAnotherLookAndFeelItPaintsNothingAndItsSymbolIsWhite)
{
    // Declared before the button so that it is destroyed after it.
    juce::LookAndFeel_V4 other;
    CustomToggleButton button ("Text", 10);
    button.setLookAndFeel (&other);
    button.setSize (80, 24);

    const auto image = krtest::paintToImage (button);
    EXPECT_TRUE (krtest::isOneColour (image));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "not even the opaque fill";
    EXPECT_EQ (button.getSymbolColour(), juce::Colour (0xffffffff));
    // The 1 × 1 image is there only because paintBody needs a graphics context. The rectangle it
    // returns is the full bounds, with nothing taken off.
    EXPECT_EQ (button.paintBody (*std::make_unique<juce::Graphics> (juce::Image (juce::Image::ARGB, 1, 1, true)), false, false),
               juce::Rectangle<int> (0, 0, 80, 24));
}

TEST (CustomToggleButton, ConstructionDefaults)
{
    const auto drawable = makeTwoSquareDrawable();
    CustomToggleButton plain;
    CustomToggleButton withDrawable ("Title", 2, drawable.get());

    EXPECT_TRUE (plain.getButtonText().isEmpty());
    EXPECT_TRUE (plain.isOpaque());
    EXPECT_EQ (plain.getBackgroundMode(), 1);
    EXPECT_TRUE (plain.getClickingTogglesState());
    EXPECT_EQ (plain.getSymbolDrawable(), nullptr);
    // The repaint tests below rest on this: without the cache a parent's snapshot would repaint
    // the button each time, and a missing repaint would go unnoticed.
    EXPECT_NE (plain.getCachedComponentImage(), nullptr) << "painted through a cached image";

    EXPECT_EQ (withDrawable.getButtonText(), "Title");
    ASSERT_NE (withDrawable.getSymbolDrawable(), nullptr);
    // The button owns its copy, so the caller's drawable need not outlive it.
    EXPECT_NE (withDrawable.getSymbolDrawable(), drawable.get()) << "a copy";

    const auto* kept = withDrawable.getSymbolDrawable();
    // Passing null therefore cannot remove a drawable. The pointer stays the same, so the copy is
    // not even made anew.
    withDrawable.setSymbolDrawable (nullptr);
    EXPECT_EQ (withDrawable.getSymbolDrawable(), kept) << "a null drawable changes nothing";
}

//==============================================================================
// Repaints through the cached image: snapshots of a parent show what the
// button's cache holds, so a missing repaint leaves the old picture.
class CustomToggleButtonRepaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setSize (40, 40);
        parent.addAndMakeVisible (button);
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (0, 0, 40, 40);
        // The image is thrown away; this paint fills the button's cache, so that each test starts
        // from a valid picture.
        krtest::paintToImage (parent);
    }

    // Each call paints the parent, so it also refreshes a cache that was marked for repainting and
    // can raise button.paints. At 40 × 40 the cross runs from 10 to 30, so y = 3 is clear of it.
    juce::Colour bodyPixel() { return krtest::probe (krtest::paintToImage (parent), 20.0f, 3.0f); }
    juce::Colour symbolPixel() { return krtest::probe (krtest::paintToImage (parent), 20.0f, 20.0f); }

    LookAndFeel_KR lookAndFeel;
    juce::Component parent;
    // Declared last and so destroyed first, while its parent and its look and feel still exist.
    CountingButton button { {}, 10 };
};

TEST_F (CustomToggleButtonRepaint, ABackgroundModeChangeRepaintsAndTheSameModeDoesNot)
{
    EXPECT_TRUE (krtest::coloursMatch (bodyPixel(), bg));
    // Taken after the probe above, so that a paint still pending from the set-up is not blamed on
    // the mode change.
    const auto paints = button.paints;

    button.setBackgroundMode (1);
    krtest::paintToImage (parent);
    EXPECT_EQ (button.paints, paints) << "the same mode: the cached image stays";

    button.setBackgroundMode (0);
    EXPECT_FALSE (krtest::coloursMatch (bodyPixel(), bg, 4)) << "the new mode shows through the parent";
    // The one extra paint is the one made by the probe on the line above.
    EXPECT_EQ (button.paints, paints + 1);
}

TEST_F (CustomToggleButtonRepaint, ToggleAndAnimationRepaint)
{
    EXPECT_TRUE (krtest::coloursMatch (symbolPixel(), sec, 10));

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (krtest::coloursMatch (symbolPixel(), accent, 10)) << "toggle";

    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (krtest::coloursMatch (symbolPixel(), sec, 10)) << "toggled off again";
    button.animationValue = 1.0f; // as if the animator had stepped without repainting
    EXPECT_TRUE (krtest::coloursMatch (symbolPixel(), sec, 10)) << "the cache holds until a repaint";
    // The direct write left the value at 1, the end of a hover, so the animation is reset before a
    // new one starts. A hover of 0 ms reaches its end colour within the call, with no timer tick
    // to wait for.
    button.resetAnimation();
    button.startAnimation (MouseEventAnimator::hover, 0);
    EXPECT_TRUE (krtest::coloursMatch (symbolPixel(), juce::Colour (0xffe3e3e2), 10)) << "an animation step repaints: hover text colour";
}

TEST_F (CustomToggleButtonRepaint, TheDoubleChevronTurnsWhenTheToggleChanges)
{
    CustomToggleButton chevron ({}, 15);
    chevron.setLookAndFeel (&lookAndFeel);
    chevron.setBackgroundMode (2);
    // The chevron covers the fixture's button completely. It lies in front because it is added
    // later, and its opaque fill hides the cross beneath, so the probes see the chevron alone.
    parent.addAndMakeVisible (chevron);
    chevron.setBounds (0, 0, 40, 40);

    // Off it points right: the tip of the right chevron at x = 0.7 · 40 = 28.
    const auto offImage = krtest::paintToImage (parent);
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (offImage, 27.0f, 20.0f), bg, 20));
    // The shape is mirrored about x = 20, which takes the tip from 28 to 12. The probes near 27
    // and near 13 therefore swap roles when the toggle changes.
    EXPECT_TRUE (krtest::coloursMatch (krtest::probe (offImage, 13.0f, 20.0f), bg, 4));

    chevron.setToggleState (true, juce::dontSendNotification);
    const auto onImage = krtest::paintToImage (parent);
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (onImage, 12.5f, 20.0f), bg, 20)) << "now it points left";
    EXPECT_TRUE (krtest::coloursMatch (krtest::probe (onImage, 27.0f, 20.0f), bg, 4));
}

//==============================================================================
// Mouse handling through a desktop peer, with the animator on a manual clock.
class CustomToggleButtonMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.addAndMakeVisible (button);
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (10, 10, 24, 24);
    }

    // Declared before the button so that it is in place when the button is built and is still
    // there when the button is destroyed.
    krtest::ManualClock clock;
    LookAndFeel_KR lookAndFeel;
    juce::Component window;
    CustomToggleButton button { {}, 10 };
};

TEST_F (CustomToggleButtonMouse, HoverPressReleaseAndExitAnimateAndTheClickToggles)
{
    // Has to come before the mouse, which sends its events through the desktop peer of the window.
    krtest::ScopedOnDesktop onDesktop (window, { 100, 100, 60, 60 });
    krtest::PeerMouse mouse (button);

    mouse.moveTo (mouse.centre());
    // The clock has not moved: starting an animation counts as a first step of 40 ms, so the value
    // is already 40 / 150 ≈ 0.267 of the way from 0 to 1.
    EXPECT_NEAR (button.getAnimationValue(), 40.0f / 150.0f, 1e-4f) << "a 150 ms hover, one step at once";
    EXPECT_EQ (button.getState(), juce::Button::buttonOver);

    mouse.press (mouse.centre());
    // Pressing does not animate but jumps straight to -1, whatever the hover had reached.
    EXPECT_EQ (button.getAnimationValue(), -1.0f);
    EXPECT_EQ (button.getState(), juce::Button::buttonDown);

    mouse.release (mouse.centre());
    EXPECT_TRUE (button.getToggleState());
    // The duration is the time for one unit of travel, so the first step ends at about -0.733. The
    // way up to 1 is two units long and takes 300 ms in all.
    EXPECT_NEAR (button.getAnimationValue(), -1.0f + 40.0f / 150.0f, 1e-4f) << "a 150 ms release";

    clock.advance (500);
    // Called by hand, so the step does not depend on a running message loop. 500 ms would be worth
    // more than three units, yet the value stops at 1.
    button.timerCallback();
    EXPECT_EQ (button.getAnimationValue(), 1.0f);

    mouse.leave();
    EXPECT_NEAR (button.getAnimationValue(), 1.0f - 40.0f / 300.0f, 1e-4f) << "a 300 ms return to rest";
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST_F (CustomToggleButtonMouse, ADisabledParentBlocksEveryHandler)
{
    krtest::ScopedOnDesktop onDesktop (window, { 100, 100, 60, 60 });
    krtest::PeerMouse mouse (button);
    // The button's own flag stays set; it counts as disabled only through its parent, which the
    // handlers have to take into account too.
    window.setEnabled (false);

    mouse.moveTo (mouse.centre());
    EXPECT_EQ (button.getAnimationValue(), 0.0f);
    mouse.press (mouse.centre());
    EXPECT_EQ (button.getAnimationValue(), 0.0f);
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
    mouse.release (mouse.centre());
    mouse.leave();

    // Checked again after release and leave, as either of them could have started an animation or
    // let the click through.
    EXPECT_EQ (button.getAnimationValue(), 0.0f);
    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST_F (CustomToggleButtonMouse, SetButtonEnabledWithTheCurrentStateLeavesARunningAnimationAlone)
{
    krtest::ScopedOnDesktop onDesktop (window, { 100, 100, 60, 60 });
    button.startAnimation (MouseEventAnimator::hover, 150);
    // Already above 0 from the first step. The clock stands still, so any later difference comes
    // from setButtonEnabled and not from time passing.
    const auto value = button.getAnimationValue();
    ASSERT_TRUE (button.isTimerRunning());

    button.setButtonEnabled (true);
    EXPECT_TRUE (button.isTimerRunning());
    EXPECT_EQ (button.getAnimationValue(), value);

    // A real change, unlike the call before: the timer stops and the value drops to 0 instead of
    // easing back.
    button.setButtonEnabled (false);
    EXPECT_FALSE (button.isEnabled());
    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_EQ (button.getAnimationValue(), 0.0f);

    // Enabling under a disabled parent is a change too: the button's own flag is
    // set, it stays disabled through its parent.
    button.setButtonEnabled (true);
    window.setEnabled (false);
    // isEnabled() needs both the button's flag and its parent's. It reads false here although the
    // flag is set, so this call is not taken for a repeat of the current state, and the button
    // still cannot be used.
    button.setButtonEnabled (true);
    EXPECT_FALSE (button.isEnabled());
}

TEST_F (CustomToggleButtonMouse, APenHasNoHoverAndReleasesToRestOverThreeHundredMilliseconds)
{
    krtest::ScopedOnDesktop onDesktop (window, { 100, 100, 60, 60 });
    krtest::PeerMouse pen (button, krtest::PeerMouse::InputType::pen);

    pen.moveTo (pen.centre());
    EXPECT_EQ (button.getAnimationValue(), 0.0f) << "no hover for a pen";

    pen.press (pen.centre());
    // A press acts as it does with the mouse; only the hover before it and the way back after it
    // differ.
    EXPECT_EQ (button.getAnimationValue(), -1.0f);

    pen.release (pen.centre());
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getAnimationType(), MouseEventAnimator::rest);
    // A pen leaves no pointer hovering over the button, so the value heads for 0 and not for 1.
    // The first step ends at about -0.867, where a mouse release would already be at -0.733.
    EXPECT_NEAR (button.getAnimationValue(), -1.0f + 40.0f / 300.0f, 1e-4f) << "back to rest over 300 ms, not a release swing";
}
