#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One pointer that a MultiTouchManager remembers from its press to its release. */
struct TouchSlot
{
    int sourceIndex = -1; // index of the JUCE mouse input source; -1 = free slot
    bool isTouch = false; // a touch source (not mouse or pen)
    bool active = false;  // filled by a press or a release
    bool down = false;    // pressed now
    bool moved = false;   // moved significantly since it was pressed
    int startX = 0, startY = 0;
    int currentX = 0, currentY = 0;
};

/** Mix-in that remembers up to three simultaneous pointers of one component and
    answers what two-finger gestures need: how many touches are down and moving,
    which finger is leftmost or rightmost, how far they moved, the pinch factor and
    the visible area a pinch-and-move produces.

    The deriving component feeds it its mouse events (mouseDown, mouseDrag,
    mouseUp) or, where no real events exist (tests, platforms without touch), the
    plain intake calls touchDown, touchDrag and touchUp. The slot table never
    grows: a fourth simultaneous source is ignored, and a released source keeps
    its slot until reset() or until it presses again. No virtual functions, no
    timer, message thread only.
*/
class MultiTouchManager
{
public:
    MultiTouchManager();

    //==============================================================================
    // Intake from the component's own mouse handlers.
    void mouseDown (const juce::MouseEvent& event);
    void mouseDrag (const juce::MouseEvent& event);
    void mouseUp (const juce::MouseEvent& event);

    // The same intake without a juce::MouseEvent.
    void touchDown (int sourceIndex, bool isTouch, juce::Point<int> start, juce::Point<int> current);
    void touchDrag (int sourceIndex, juce::Point<int> current, bool movedSignificantly);
    void touchUp (int sourceIndex, bool isTouch);

    /** Frees all three slots. */
    void reset();

    /** Overwrites the slot holding the record's source, else the first free slot;
        dropped when all three are taken by other sources. */
    void storeSource (const TouchSlot& slot);

    /** The slot position (0..2) holding a source, or -1. */
    int findSource (int sourceIndex) const;

    //==============================================================================
    int getNumTouchesDown() const;

    /** The number of down touch slots, but 0 unless some down slot has moved. */
    int getNumMovingTouches() const;
    bool isPinching() const { return getNumMovingTouches() > 1; }

    /** Exactly one slot is down and it has moved (any source type). */
    bool isSingleDrag() const;

    /** Slot positions of the first and last down slots, or -1. */
    int getFirstDownSlot() const;
    int getLastDownSlot() const;

    /** Source indexes of the down slot with the smallest or largest start x or y
        (the earlier slot on ties), or -1 when none is down. */
    int getLeftmostSource() const;
    int getRightmostSource() const;
    int getTopmostSource() const;
    int getBottommostSource() const;

    /** Current minus start of one source while it is down, else 0. */
    int getDeltaX (int sourceIndex) const;
    int getDeltaY (int sourceIndex) const;

    /** Mean of current minus start over the down slots; 0 when none is down. */
    float getMeanDeltaX() const;
    float getMeanDeltaY() const;

    /** With exactly two moving touches, the distance of the two fingers now over
        their distance at the press (each at least 10 pixels); else 1. */
    float getPinchZoomFactor() const;

    /** The area the gesture makes of the visible area remembered at its start:
        scaled about its centre by 1 / pinch factor (never beyond maxZoom of the
        total), moved against the mean finger movement, and kept inside total. */
    juce::Rectangle<float> getPinchZoomedArea (juce::Rectangle<float> visible,
                                               juce::Rectangle<float> total,
                                               juce::Point<int> sizeInPixels,
                                               float maxZoom) const;

    const TouchSlot& getSlot (int position) const { return slots.getReference (position); }

    static constexpr int numSlots = 3;

private:
    bool isDown (const TouchSlot& slot) const noexcept { return slot.sourceIndex >= 0 && slot.down; }
    template <typename Better>
    int findExtremeSource (Better better) const;

    juce::Array<TouchSlot> slots;
};
