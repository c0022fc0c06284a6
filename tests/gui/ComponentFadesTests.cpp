// Fades without a display: fading in, and hiding under a parent that is not
// on screen. The proxy fade-out needs a display (tests/gui/display).
#include <gui/lookandfeel/ComponentFades.h>

#include <PeerMouse.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

namespace
{
// The child starts hidden, since addChildComponent does not show it, and the window is off the
// desktop until a test puts it there.
struct FadeFixture : public ::testing::Test
{
    FadeFixture()
    {
        window.addChildComponent (child);
        child.setBounds (10, 10, 40, 20);
    }

    // The animator belongs to the Desktop and is shared by all tests, and some of them end in
    // mid-fade. Cancelling here, while child still exists, stops a fade from running into the next
    // test; false leaves components as they are instead of moving them to their end state.
    ~FadeFixture() override { animator().cancelAllAnimations (false); }

    static juce::ComponentAnimator& animator() { return juce::Desktop::getInstance().getAnimator(); }

    juce::Component window, child;
};

using ComponentFades = FadeFixture;
} // namespace

TEST_F (ComponentFades, FadingInAFullyVisibleComponentChangesNothing)
{
    krtest::ScopedOnDesktop onDesktop (window);
    child.setVisible (true);
    // Both fade functions have to meet the same expectations, so the loop runs each in turn.
    for (auto fade : { &setVisibleWithFade, &setVisibleWithSlowFade })
    {
        fade (child, true);
        EXPECT_TRUE (child.isVisible());
        EXPECT_EQ (child.getAlpha(), 1.0f);
        EXPECT_FALSE (animator().isAnimating (&child)) << "no animation started";
    }
}

TEST_F (ComponentFades, FadingInAHiddenComponentStartsAtATenthAndEndsOpaque)
{
    krtest::ScopedOnDesktop onDesktop (window);
    for (auto fade : { &setVisibleWithFade, &setVisibleWithSlowFade })
    {
        // Each round starts hidden at full alpha, so the tenth seen after the call was set by the
        // fade and not left from the round before.
        child.setVisible (false);
        child.setAlpha (1.0f);
        fade (child, true);
        EXPECT_TRUE (child.isVisible());
        // 0.1 x 255 = 25.5 falls between two steps, so the stored alpha can be off by half a step;
        // one whole step is allowed.
        EXPECT_NEAR (child.getAlpha(), 0.1f, 1.0f / 255.0f) << "alpha is kept in eight bits";
        EXPECT_TRUE (animator().isAnimating (&child));

        // The fade runs on the wall clock; a loaded machine ends it late.
        krtest::pumpMessagesUntil ([&] { return ! animator().isAnimating (&child); }, 5000);
        EXPECT_FALSE (animator().isAnimating (&child));
        EXPECT_EQ (child.getAlpha(), 1.0f);
    }
}

TEST_F (ComponentFades, APartlyFadedComponentFadesOnFromItsAlpha)
{
    krtest::ScopedOnDesktop onDesktop (window);
    child.setVisible (true);
    child.setAlpha (0.5f);
    // Already visible at 0.5, the child must go on from there; a restart at a tenth would make it
    // flicker darker first.
    setVisibleWithFade (child, true);
    EXPECT_NEAR (child.getAlpha(), 0.5f, 1.0f / 255.0f);
    EXPECT_TRUE (animator().isAnimating (&child));
}

TEST_F (ComponentFades, UnderAParentThatIsNotShowingTheChangeIsImmediateAtFullAlpha)
{
    // The window is not on the desktop: nothing is on screen.
    for (bool show : { false, true })
        for (auto fade : { &setVisibleWithFade, &setVisibleWithSlowFade })
        {
            // Starting from the opposite visibility proves that the call made the change.
            child.setVisible (! show);
            // A leftover 0.4 must not survive, whether the child is being shown or hidden.
            child.setAlpha (0.4f);
            fade (child, show);
            EXPECT_EQ (child.isVisible(), show);
            EXPECT_EQ (child.getAlpha(), 1.0f);
            EXPECT_FALSE (animator().isAnimating (&child));
        }
}

TEST_F (ComponentFades, HidingAnInvisibleOrTransparentComponentIsImmediate)
{
    krtest::ScopedOnDesktop onDesktop (window);
    child.setVisible (true);
    // Visible but fully transparent: there is nothing to fade out. The alpha must return to 1, or
    // the child would still be unseen when next made visible.
    child.setAlpha (0.0f);
    setVisibleWithFade (child, false);
    EXPECT_FALSE (child.isVisible());
    EXPECT_EQ (child.getAlpha(), 1.0f);
    EXPECT_FALSE (animator().isAnimating (&child));
    // The one child is the component itself; a proxy standing in for it during a fade-out would
    // add another.
    EXPECT_EQ (window.getNumChildComponents(), 1) << "no proxy";
}

TEST (DropShadows, ThreeLevelsAndADefault)
{
    struct Row
    {
        juce::uint8 level;
        juce::uint8 alpha;
        int radius;
        juce::Point<int> offset;
    };
    // Levels 1 and 2 have their own shadows; 0, 3, 7 and 255, the largest a uint8 holds, share the
    // default. The downward offset is three tenths of the radius in each row: 9 of 30, 18 of 60, 3
    // of 10.
    const Row rows[] = {
        { 1, 178, 30, { 0, 9 } },
        { 2, 204, 60, { 0, 18 } },
        { 0, 153, 10, { 0, 3 } },
        { 3, 153, 10, { 0, 3 } },
        { 7, 153, 10, { 0, 3 } },
        { 255, 153, 10, { 0, 3 } },
    };
    for (const auto& row : rows)
    {
        const auto shadow = makeDropShadow (row.level);
        // The level is cast to int because a uint8 would print as a character.
        EXPECT_EQ (shadow.colour, juce::Colours::black.withAlpha (row.alpha)) << (int) row.level;
        EXPECT_EQ (shadow.radius, row.radius) << (int) row.level;
        EXPECT_EQ (shadow.offset, row.offset) << (int) row.level;
    }
}
