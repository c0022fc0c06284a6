/*
 * Follows several pointers at once, each in a slot found by its source index, and derives drag,
 * pan and pinch values from them. The mouse callbacks pass plain values to touchDown, touchDrag
 * and touchUp, which update the slots; the query methods only read them and keep no results.
 * Movement is measured from where each pointer went down, so the deltas and the zoom factor
 * describe the whole gesture so far, not the step since the last event.
 */
#include "MultiTouchManager.h"

#include <cmath>

MultiTouchManager::MultiTouchManager()
{
    // The loops that index up to numSlots rely on this length. Nothing below changes it; reset
    // overwrites the elements in place.
    slots.resize (numSlots);
}

//==============================================================================
void MultiTouchManager::mouseDown (const juce::MouseEvent& event)
{
    // Start and current position are both relative to the component that received the event, so
    // their difference is a true movement.
    touchDown (event.source.getIndex(), event.source.isTouch(),
               event.mouseDownPosition.roundToInt(), event.getPosition());
}

void MultiTouchManager::mouseDrag (const juce::MouseEvent& event)
{
    touchDrag (event.source.getIndex(), event.getPosition(), event.mouseWasDraggedSinceMouseDown());
}

void MultiTouchManager::mouseUp (const juce::MouseEvent& event)
{
    touchUp (event.source.getIndex(), event.source.isTouch());
}

void MultiTouchManager::touchDown (int sourceIndex, bool isTouch, juce::Point<int> start, juce::Point<int> current)
{
    TouchSlot record;
    record.sourceIndex = sourceIndex;
    record.isTouch = isTouch;
    record.active = true;
    record.down = true;
    storeSource (record);

    // Looks the slot up again because storeSource reports nothing: when all slots are taken by
    // other sources the record was dropped, and the touch is ignored.
    const int position = findSource (sourceIndex);
    if (position < 0)
        return;

    auto& slot = slots.getReference (position);
    slot.active = true;
    slot.down = true;
    slot.moved = false;
    slot.isTouch = isTouch;
    slot.startX = start.x;
    slot.startY = start.y;
    slot.currentX = current.x;
    slot.currentY = current.y;
}

void MultiTouchManager::touchDrag (int sourceIndex, juce::Point<int> current, bool movedSignificantly)
{
    // A drag from a source that holds no slot is ignored; only down and up records can claim one.
    const int position = findSource (sourceIndex);
    if (position < 0)
        return;

    auto& slot = slots.getReference (position);
    slot.currentX = current.x;
    slot.currentY = current.y;
    // Overwritten on every drag, so the flag shows what the latest event reported.
    slot.moved = movedSignificantly;
}

void MultiTouchManager::touchUp (int sourceIndex, bool isTouch)
{
    // The new record replaces the whole slot, which discards the positions of the finished
    // gesture. The source index is kept, so the slot remains reserved for this source and is
    // reused at its next touch.
    TouchSlot record;
    record.sourceIndex = sourceIndex;
    record.isTouch = isTouch;
    record.active = true;
    storeSource (record);
}

void MultiTouchManager::reset()
{
    for (auto& slot : slots)
        slot = TouchSlot();
}

// Prefers the slot the source already holds, then the lowest free one, so a source never occupies
// two. With no slot left the record is dropped silently.
void MultiTouchManager::storeSource (const TouchSlot& record)
{
    int position = findSource (record.sourceIndex);
    if (position < 0)
        for (int i = 0; i < numSlots; ++i)
            if (slots.getReference (i).sourceIndex < 0)
            {
                position = i;
                break;
            }

    if (position >= 0)
        slots.getReference (position) = record;
}

int MultiTouchManager::findSource (int sourceIndex) const
{
    // Free slots are marked by a negative source index, so without this test a search for -1 would
    // return a free slot as if it were a match.
    if (sourceIndex < 0)
        return -1;
    for (int i = 0; i < numSlots; ++i)
        if (slots.getReference (i).sourceIndex == sourceIndex)
            return i;
    return -1;
}

//==============================================================================
int MultiTouchManager::getNumTouchesDown() const
{
    int count = 0;
    for (const auto& slot : slots)
        if (isDown (slot) && slot.isTouch)
            ++count;
    return count;
}

// One moving pointer is enough to make every touch that is down count: two fingers down with one
// of them still gives 2, and with neither moving gives 0.
int MultiTouchManager::getNumMovingTouches() const
{
    bool anyMoved = false;
    for (const auto& slot : slots)
        anyMoved = anyMoved || (isDown (slot) && slot.moved);
    return anyMoved ? getNumTouchesDown() : 0;
}

bool MultiTouchManager::isSingleDrag() const
{
    int downCount = 0;
    bool moved = false;
    for (const auto& slot : slots)
        if (isDown (slot))
        {
            ++downCount;
            // Each slot that is down overwrites the flag, which is harmless because the result
            // uses it only when there was exactly one.
            moved = slot.moved;
        }
    return downCount == 1 && moved;
}

// First and last refer to the order of the slots, not to the time of the touches; a source that
// returns to its old slot keeps its place.
int MultiTouchManager::getFirstDownSlot() const
{
    for (int i = 0; i < numSlots; ++i)
        if (isDown (slots.getReference (i)))
            return i;
    return -1;
}

int MultiTouchManager::getLastDownSlot() const
{
    for (int i = numSlots; --i >= 0;)
        if (isDown (slots.getReference (i)))
            return i;
    return -1;
}

// Returns a source index, not a slot position, or -1 when nothing is down. The comparisons passed
// in are strict, so on a tie the lower slot wins. They look at start positions, which keeps the
// answer steady while the fingers move.
template <typename Better>
int MultiTouchManager::findExtremeSource (Better better) const
{
    const TouchSlot* best = nullptr;
    for (const auto& slot : slots)
        if (isDown (slot) && (best == nullptr || better (slot, *best)))
            best = &slot;
    return best != nullptr ? best->sourceIndex : -1;
}

int MultiTouchManager::getLeftmostSource() const
{
    return findExtremeSource ([] (const TouchSlot& a, const TouchSlot& b) { return a.startX < b.startX; });
}

int MultiTouchManager::getRightmostSource() const
{
    return findExtremeSource ([] (const TouchSlot& a, const TouchSlot& b) { return a.startX > b.startX; });
}

int MultiTouchManager::getTopmostSource() const
{
    return findExtremeSource ([] (const TouchSlot& a, const TouchSlot& b) { return a.startY < b.startY; });
}

int MultiTouchManager::getBottommostSource() const
{
    return findExtremeSource ([] (const TouchSlot& a, const TouchSlot& b) { return a.startY > b.startY; });
}

int MultiTouchManager::getDeltaX (int sourceIndex) const
{
    const int position = findSource (sourceIndex);
    // The result is also 0 for a source that is unknown or not down, so it cannot be told apart
    // from one that has not moved.
    if (position < 0 || ! isDown (slots.getReference (position)))
        return 0;
    const auto& slot = slots.getReference (position);
    return slot.currentX - slot.startX;
}

int MultiTouchManager::getDeltaY (int sourceIndex) const
{
    const int position = findSource (sourceIndex);
    if (position < 0 || ! isDown (slots.getReference (position)))
        return 0;
    const auto& slot = slots.getReference (position);
    return slot.currentY - slot.startY;
}

float MultiTouchManager::getMeanDeltaX() const
{
    int count = 0, sum = 0;
    for (const auto& slot : slots)
        if (isDown (slot))
        {
            ++count;
            sum += slot.currentX - slot.startX;
        }
    // Both operands are converted before dividing, so deltas of 3 and 4 give 3.5 rather than 3;
    // with nothing down the division is skipped.
    return count > 0 ? (float) sum / (float) count : 0.0f;
}

float MultiTouchManager::getMeanDeltaY() const
{
    int count = 0, sum = 0;
    for (const auto& slot : slots)
        if (isDown (slot))
        {
            ++count;
            sum += slot.currentY - slot.startY;
        }
    return count > 0 ? (float) sum / (float) count : 0.0f;
}

float MultiTouchManager::getPinchZoomFactor() const
{
    if (getNumMovingTouches() != 2)
        return 1.0f;

    const int first = getFirstDownSlot();
    const int last = getLastDownSlot();
    if (first < 0 || last < 0 || first == last)
        return 1.0f;

    const auto& a = slots.getReference (first);
    const auto& b = slots.getReference (last);
    // The conversion to double comes before the multiplication, so large distances cannot overflow
    // an int. The result is cut to whole pixels.
    auto distance = [] (int dx, int dy) { return (int) std::sqrt ((double) dx * dx + (double) dy * dy); };
    const int startDistance = distance (b.startX - a.startX, b.startY - a.startY);
    const int currentDistance = distance (b.currentX - a.currentX, b.currentY - a.currentY);
    // The lower limit of 10 pixels prevents division by zero and damps fingers that start close
    // together. Distances of 100 and then 150 give 1.5, while 4 and then 50 give 50 / 10 = 5.
    return (float) std::max (currentDistance, 10) / (float) std::max (startDistance, 10);
}

// The pinch factor and deltas cover the whole gesture, so visible must be the area from when it
// began; passing the previous result back in would apply the same movement again. maxZoom must be
// greater than zero because it is a divisor.
juce::Rectangle<float> MultiTouchManager::getPinchZoomedArea (juce::Rectangle<float> visible,
                                                              juce::Rectangle<float> total,
                                                              juce::Point<int> sizeInPixels,
                                                              float maxZoom) const
{
    const float zoomX = total.getWidth() / std::max (visible.getWidth(), 1.0e-5f);
    const float zoomY = total.getHeight() / std::max (visible.getHeight(), 1.0e-5f);
    // The scale multiplies the visible size, so a pinch factor of 2 halves it. The other term
    // enforces maxZoom: with a total of 1, a visible width and height of 0.25 and maxZoom 8, it is
    // 4 / 8 = 0.5, so even a factor of 4 cannot shrink the area below half.
    const float scale = std::max (std::max (zoomX, zoomY) / maxZoom, 1.0f / getPinchZoomFactor());

    const float shiftX = getMeanDeltaX() * visible.getWidth() / std::max (1.0f, (float) sizeInPixels.x * total.getWidth());
    const float shiftY = getMeanDeltaY() * visible.getHeight() / std::max (1.0f, (float) sizeInPixels.y * total.getHeight());

    const float centreX = visible.getX() + visible.getWidth() / 2.0f;
    const float centreY = visible.getY() + visible.getHeight() / 2.0f;

    auto limit = [] (float v, float lo, float hi) { return juce::jlimit (lo, hi, v); };
    // Subtracting the shift moves the area against the fingers, so the content follows them. Each
    // edge is limited separately: 0 to 0.5 shifted by 0.1 within 0 to 1 becomes 0 to 0.4, so the
    // area gets narrower at the border.
    const float left = limit (centreX - scale * visible.getWidth() / 2.0f - shiftX, total.getX(), total.getRight());
    const float right = limit (centreX + scale * visible.getWidth() / 2.0f - shiftX, total.getX(), total.getRight());
    const float top = limit (centreY - scale * visible.getHeight() / 2.0f - shiftY, total.getY(), total.getBottom());
    const float bottom = limit (centreY + scale * visible.getHeight() / 2.0f - shiftY, total.getY(), total.getBottom());

    return { left, top, right - left, bottom - top };
}
