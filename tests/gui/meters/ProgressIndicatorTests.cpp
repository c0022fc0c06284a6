/*
 * Runs the blinking lamp and the moving row of items with neither a message loop nor a screen. The
 * tests call timerCallback() themselves, and a replaced showingTest decides whether the component
 * counts as visible. A tick reads the source callback and picks the timer rate, 40 ms while active
 * and 120 ms at rest. Painting is checked by rendering into an image and probing single pixels.
 */
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/meters/ProgressBlinker.h>
#include <gui/meters/ProgressVisualizer.h>

#include "ImageProbe.h"

#include <gtest/gtest.h>

TEST (ProgressBlinker, LitDuringTheFirstPartOfEachCycle)
{
    struct Case
    {
        float phase;
        bool lit;
        const char* why;
    };
    const Case cases[] = {
        { 2.25f, true, "fmod 0.25 <= 0.3" },
        { 2.31f, false, "fmod 0.31 > 0.3" },
        { 0.3f, true, "the edge counts as lit" },
        { -0.5f, true, "a negative phase gives a negative remainder" },
        { -2.9f, true, "still negative" },
        { 7.0f, true, "the start of a cycle" },
    };

    // 0.3 is the lit share of a cycle: phase 2.25 leaves the remainder 0.25 and lights the lamp,
    // 2.31 leaves 0.31 and does not. fmod keeps the sign, so -2.9 leaves -0.9, which is below 0.3
    // and therefore lit.
    ProgressBlinker lamp (0.3f);
    lamp.showingTest = [] { return true; };
    float phase = 0.0f;
    lamp.getProgress = [&] { return phase; };

    for (auto& c : cases)
    {
        phase = c.phase;
        lamp.timerCallback();
        EXPECT_EQ (lamp.isLit(), c.lit) << c.why;
        EXPECT_EQ (lamp.getTimerInterval(), 40) << c.why;
    }
}

TEST (ProgressBlinker, StartsSlowAndDarkAndADisabledParentTurnsItOffWithinOneTick)
{
    juce::Component parent;
    ProgressBlinker lamp (0.3f);
    parent.addAndMakeVisible (lamp);
    EXPECT_EQ (lamp.getTimerInterval(), 120);
    EXPECT_FALSE (lamp.isLit());

    lamp.showingTest = [] { return true; };
    lamp.timerCallback();
    EXPECT_FALSE (lamp.isLit()) << "no source yet";
    EXPECT_EQ (lamp.getTimerInterval(), 120);

    lamp.getProgress = [] { return 0.1f; };
    lamp.timerCallback();
    EXPECT_TRUE (lamp.isLit());
    EXPECT_EQ (lamp.getTimerInterval(), 40);

    // In JUCE a child of a disabled parent reports itself as disabled, so the lamp goes dark at
    // its next tick although its source still gives 0.1.
    parent.setEnabled (false);
    lamp.timerCallback();
    EXPECT_FALSE (lamp.isLit());
    EXPECT_EQ (lamp.getTimerInterval(), 120);

    // Enabled again, so that the failing showing test is the one reason left for a dark lamp.
    parent.setEnabled (true);
    lamp.showingTest = [] { return false; };
    lamp.timerCallback();
    EXPECT_FALSE (lamp.isLit()) << "not showing";
}

TEST (ProgressBlinker, PaintsAnAccentLampWhenLitAndAFaintOneWhenNot)
{
    LookAndFeel_KR lookAndFeel;
    ProgressBlinker lamp (0.3f);
    lamp.setLookAndFeel (&lookAndFeel);
    lamp.setSize (20, 20);

    const auto dark = krtest::paintToImage (lamp);
    // Rim at 0.2 x 0.8 under a body at 0.2: about 1 - 0.84 x 0.8 = 0.33 together.
    EXPECT_NEAR (krtest::probe (dark, 10.0f, 10.0f).getAlpha(), 84, 6) << "secondary text at alpha 0.2";
    // The corner lies about 13.4 px from the centre, beyond the radius of 10 that fits a 20 px
    // box.
    EXPECT_EQ (krtest::probe (dark, 0.5f, 0.5f).getAlpha(), 0) << "outside the circle";

    lamp.showingTest = [] { return true; };
    lamp.getProgress = [] { return 0.0f; };
    lamp.timerCallback();
    const auto lit = krtest::paintToImage (lamp);
    const auto accent = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    EXPECT_TRUE (krtest::coloursMatch (krtest::probe (lit, 10.0f, 10.0f), accent, 40)) << "the body near its middle";
    lamp.setLookAndFeel (nullptr);
}

TEST (ProgressVisualizer, ItemsMoveAcrossAndAnInactiveItemCanStopThePainting)
{
    LookAndFeel_KR lookAndFeel;
    // With true, painting ends at the first inactive item; with false, as further down, that item
    // is skipped and later ones are still drawn.
    ProgressVisualizer visualizer (3, true);
    visualizer.setLookAndFeel (&lookAndFeel);
    visualizer.setSize (100, 10);
    // A position of 0 to 1 maps to x = p x (W - H), here 0 to 90, so item 2 covers x 90 to 100.
    // The -1 marks item 1 as inactive.
    float positions[3] = { 0.0f, -1.0f, 1.0f };
    visualizer.getPosition = [&] (int i) { return positions[i]; };

    auto image = krtest::paintToImage (visualizer);
    EXPECT_GT (krtest::probe (image, 4.0f, 5.0f).getAlpha(), 100) << "item 0 at the left";
    EXPECT_EQ (krtest::probe (image, 95.0f, 5.0f).getAlpha(), 0) << "item 2 not drawn: item 1 is inactive";

    ProgressVisualizer all (3, false);
    all.setLookAndFeel (&lookAndFeel);
    all.setSize (100, 10);
    all.getPosition = visualizer.getPosition;
    image = krtest::paintToImage (all);
    EXPECT_GT (krtest::probe (image, 95.0f, 5.0f).getAlpha(), 100) << "item 2 at the right edge (x = W - H)";
    EXPECT_EQ (krtest::probe (image, 50.0f, 5.0f).getAlpha(), 0);

    all.showingTest = [] { return true; };
    all.timerCallback();
    EXPECT_EQ (all.getTimerInterval(), 40);
    all.showingTest = [] { return false; };
    all.timerCallback();
    EXPECT_EQ (all.getTimerInterval(), 120);

    visualizer.setLookAndFeel (nullptr);
    all.setLookAndFeel (nullptr);
}
