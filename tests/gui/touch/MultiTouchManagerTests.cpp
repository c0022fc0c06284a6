/*
 * Feeds presses, drags and releases to a MultiTouchManager and checks what its queries then
 * report. A pressed source, named by its id, takes one of three slots and stays there after
 * release until a reset. Drags pass absolute positions, and the movement, pinch factor and zoomed
 * area are worked out from where the source was pressed to where it is now. The queries therefore
 * depend on the order of calls: press first, then drag, then ask.
 */
#include <gui/touch/MultiTouchManager.h>

#include <gtest/gtest.h>

namespace
{
// A fresh manager with two touches pressed at a and b.
struct TwoFingers
{
    MultiTouchManager touches;

    TwoFingers (juce::Point<int> a, juce::Point<int> b)
    {
        // The ids 3 and 7 are sources, not slot indexes, and moveTo must drag the same two.
        // Passing one point twice leaves the finger with no movement until its first drag.
        touches.touchDown (3, true, a, a);
        touches.touchDown (7, true, b, b);
    }

    void moveTo (juce::Point<int> a, juce::Point<int> b)
    {
        touches.touchDrag (3, a, true);
        touches.touchDrag (7, b, true);
    }
};
} // namespace

TEST (MultiTouchManager, StartsWithThreeFreeSlots)
{
    MultiTouchManager touches;
    // The loop follows numSlots, but the tests that fill the manager press exactly three sources,
    // so a different slot count means changing those as well.
    for (int i = 0; i < MultiTouchManager::numSlots; ++i)
    {
        EXPECT_EQ (touches.getSlot (i).sourceIndex, -1);
        EXPECT_FALSE (touches.getSlot (i).down);
    }
    EXPECT_EQ (touches.getFirstDownSlot(), -1);
    EXPECT_EQ (touches.getLeftmostSource(), -1);
    EXPECT_EQ (touches.getMeanDeltaX(), 0.0f);
    EXPECT_EQ (touches.getPinchZoomFactor(), 1.0f);
}

TEST (MultiTouchManager, AFourthFingerIsIgnored)
{
    MultiTouchManager touches;
    touches.touchDown (0, true, { 50, 0 }, { 50, 0 });
    touches.touchDown (1, true, { 60, 0 }, { 60, 0 });
    touches.touchDown (2, true, { 70, 0 }, { 70, 0 });
    // At x 5 and y 99 this finger would be both the leftmost and the bottommost if it had been
    // given a slot.
    touches.touchDown (9, true, { 5, 99 }, { 5, 99 });

    EXPECT_EQ (touches.findSource (9), -1);
    EXPECT_EQ (touches.getNumTouchesDown(), 3);
    EXPECT_EQ (touches.getLeftmostSource(), 0) << "the fourth, further left, does not count";
    EXPECT_EQ (touches.getBottommostSource(), 0) << "ties: the earlier slot";
    // Dragging a source without a slot must change nothing, or this jump would show up in the
    // mean.
    touches.touchDrag (9, { 500, 500 }, true);
    EXPECT_EQ (touches.getMeanDeltaX(), 0.0f);
}

TEST (MultiTouchManager, PinchFactorAndZoomedArea)
{
    TwoFingers fingers ({ 100, 50 }, { 200, 50 });
    fingers.moveTo ({ 50, 50 }, { 250, 50 });
    EXPECT_FLOAT_EQ (fingers.touches.getPinchZoomFactor(), 2.0f);
    EXPECT_TRUE (fingers.touches.isPinching());

    const juce::Rectangle<float> total (0.0f, 0.0f, 1.0f, 1.0f);

    // Spread symmetrically: no mean movement, so only the scale about the centre.
    const auto zoomed = fingers.touches.getPinchZoomedArea ({ 0.2f, 0.2f, 0.4f, 0.4f }, total, { 400, 400 }, 5.0f);
    // The factor 2 halves the width from 0.4 to 0.2 about the centre 0.2 + 0.4 / 2 = 0.4, so the
    // left edge lands at 0.4 - 0.1 = 0.3.
    EXPECT_NEAR (zoomed.getX(), 0.3f, 1.0e-6f);
    EXPECT_NEAR (zoomed.getWidth(), 0.2f, 1.0e-6f);

    // Already at a fifth of the total with a maximum zoom of 5: no further shrinking.
    const auto atLimit = fingers.touches.getPinchZoomedArea ({ 0.4f, 0.4f, 0.2f, 0.2f }, total, { 400, 400 }, 5.0f);
    EXPECT_NEAR (atLimit.getWidth(), 0.2f, 1.0e-6f);
    EXPECT_NEAR (atLimit.getX(), 0.4f, 1.0e-6f);
}

TEST (MultiTouchManager, ShortStartDistancesCountAsTenPixels)
{
    TwoFingers fingers ({ 100, 0 }, { 104, 0 });
    fingers.moveTo ({ 90, 0 }, { 130, 0 });
    EXPECT_FLOAT_EQ (fingers.touches.getPinchZoomFactor(), 4.0f) << "40 / max (4, 10)";

    // The start distance is still the 4 of the press, not the 40 of the previous move, so both
    // sides are raised to 10 and the factor is 1.
    fingers.moveTo ({ 100, 0 }, { 102, 0 });
    EXPECT_FLOAT_EQ (fingers.touches.getPinchZoomFactor(), 1.0f) << "max (2, 10) / max (4, 10)";
}

TEST (MultiTouchManager, ZoomedAreaMovesAgainstTheFingersAndStaysInside)
{
    TwoFingers fingers ({ 100, 100 }, { 200, 100 });
    fingers.moveTo ({ 140, 100 }, { 240, 100 }); // both 40 px right, same distance

    const juce::Rectangle<float> total (0.0f, 0.0f, 100.0f, 100.0f);
    // sx = 40 * 50 / max (1, 200 * 100) = 0.1 value units
    const auto moved = fingers.touches.getPinchZoomedArea ({ 20.0f, 0.0f, 50.0f, 100.0f }, total, { 200, 100 }, 5.0f);
    // Fingers going right move the area's start down, 20 - 0.1 = 19.9, and the unchanged distance
    // of 100 keeps the width.
    EXPECT_NEAR (moved.getX(), 19.9f, 1.0e-4f);
    EXPECT_NEAR (moved.getWidth(), 50.0f, 1.0e-4f);

    // The factor 300 / 100 = 3 would give a width of 33.3, but a maximum zoom of 2 stops it at 100
    // / 2 = 50.
    fingers.moveTo ({ 100, 100 }, { 400, 100 }); // spread three times: would be narrower than a fifth
    const auto limited = fingers.touches.getPinchZoomedArea ({ 0.0f, 0.0f, 100.0f, 100.0f }, total, { 200, 100 }, 2.0f);
    EXPECT_GE (limited.getX(), 0.0f);
    EXPECT_LE (limited.getRight(), 100.0f);
    EXPECT_NEAR (limited.getWidth(), 50.0f, 0.5f) << "at most twice zoomed";
}

TEST (MultiTouchManager, MouseDragIsASingleDragButNoTouch)
{
    MultiTouchManager touches;
    touches.touchDown (0, false, { 10, 10 }, { 10, 10 });
    EXPECT_FALSE (touches.isSingleDrag()) << "not moved yet";
    touches.touchDrag (0, { 30, 12 }, true);
    EXPECT_TRUE (touches.isSingleDrag());
    EXPECT_EQ (touches.getNumTouchesDown(), 0);
    EXPECT_EQ (touches.getNumMovingTouches(), 0);
    EXPECT_EQ (touches.getDeltaX (0), 20);
    EXPECT_EQ (touches.getDeltaY (0), 2);
    EXPECT_EQ (touches.getDeltaX (5), 0) << "an unknown source";
}

TEST (MultiTouchManager, TwoStillTouchesStartNoPinch)
{
    TwoFingers fingers ({ 0, 0 }, { 100, 0 });
    EXPECT_EQ (fingers.touches.getNumTouchesDown(), 2);
    EXPECT_EQ (fingers.touches.getNumMovingTouches(), 0);
    EXPECT_FALSE (fingers.touches.isPinching());
    EXPECT_EQ (fingers.touches.getPinchZoomFactor(), 1.0f);

    fingers.touches.touchDrag (7, { 101, 0 }, true);
    EXPECT_EQ (fingers.touches.getNumMovingTouches(), 2) << "one moving is enough to count both";
}

TEST (MultiTouchManager, ReleasedSourcesKeepTheirSlots)
{
    MultiTouchManager touches;
    // The sources take slots 0, 1 and 2 in this order, which is why source 2 is later found in
    // slot 1.
    for (int source : { 1, 2, 3 })
    {
        touches.touchDown (source, true, { source * 10, 0 }, { source * 10, 0 });
        touches.touchUp (source, true);
    }
    EXPECT_EQ (touches.getFirstDownSlot(), -1);
    EXPECT_EQ (touches.getSlot (0).currentX, 0) << "released: positions cleared";
    EXPECT_TRUE (touches.getSlot (0).active);

    touches.touchDown (4, true, { 5, 5 }, { 5, 5 });
    EXPECT_EQ (touches.findSource (4), -1) << "no free slot for a fourth source";
    EXPECT_EQ (touches.getNumTouchesDown(), 0);

    touches.touchDown (2, true, { 7, 7 }, { 7, 7 });
    EXPECT_EQ (touches.findSource (2), 1) << "a known source presses again in its slot";
    EXPECT_EQ (touches.getNumTouchesDown(), 1);

    // Only the reset frees the slots, so source 4, refused before, now gets the first one.
    touches.reset();
    touches.touchDown (4, true, { 5, 5 }, { 5, 5 });
    EXPECT_EQ (touches.findSource (4), 0);
}

TEST (MultiTouchManager, MeanDeltasAndExtremes)
{
    MultiTouchManager touches;
    touches.touchDown (0, true, { 30, 80 }, { 30, 80 });
    touches.touchDown (1, true, { 10, 90 }, { 10, 90 });
    touches.touchDown (2, false, { 20, 70 }, { 20, 70 });
    touches.touchDrag (0, { 36, 80 }, true);
    touches.touchDrag (1, { 13, 84 }, true);

    // The unmoved third source is no touch but still counts: (6 + 3 + 0) / 3 = 3 across, and (0 -
    // 6 + 0) / 3 = -2 down.
    EXPECT_FLOAT_EQ (touches.getMeanDeltaX(), 3.0f);
    EXPECT_FLOAT_EQ (touches.getMeanDeltaY(), -2.0f);
    EXPECT_EQ (touches.getLeftmostSource(), 1);
    EXPECT_EQ (touches.getRightmostSource(), 0);
    // Y grows downwards, so topmost means the smallest y, here 70 against 80 and 84.
    EXPECT_EQ (touches.getTopmostSource(), 2);
    EXPECT_EQ (touches.getBottommostSource(), 1);
    EXPECT_EQ (touches.getFirstDownSlot(), 0);
    EXPECT_EQ (touches.getLastDownSlot(), 2);
}
