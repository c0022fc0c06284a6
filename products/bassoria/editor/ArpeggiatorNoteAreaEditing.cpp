/*
 * Carries out the edits on the note grid: creating, moving, resizing, deleting, copying and
 * pasting notes, along with selection and the mouse and key input that leads to them. Edits that
 * can make notes collide end in resolveOverlaps(), which takes a snapshot of all notes, lets the
 * rules alter it and writes back the notes reported as changed. Previews use the same snapped
 * delta as the commits but fill the preview's rectangles instead of touching notes. currentNote
 * picks the note that snapping follows and is reset once overlaps are resolved.
 */
#include "ArpeggiatorNoteArea.h"

#include <core/PluginParameter.h>

#include <cmath>

using Area = ArpeggiatorEditor::ArpeggiatorNoteArea;
using Rules = ArpeggiatorNoteRules;

// Entry i describes note i, so indices returned by the rules can be used on the notes directly.
std::vector<Rules::NoteState> Area::collectStates() const
{
    std::vector<Rules::NoteState> states (notes.size());
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& n = *notes[i];
        states[i] = { n.getBegin(), n.getEnd(), n.getOffset(), n.getVelocity(), n.isEnabled(), n.isSelected(), n.isVisible() };
    }
    return states;
}

void Area::applyStates (const std::vector<Rules::NoteState>& states, const std::vector<int>& changed)
{
    // Offset and velocity are not copied back, so a rule that altered them in the snapshot would
    // have no effect on the note.
    for (const auto i : changed)
    {
        auto& n = *notes[(size_t) i];
        const auto& s = states[(size_t) i];
        if (s.begin < 0.0f)
            n.clear();
        else
        {
            n.setBegin (s.begin);
            n.setEnd (s.end);
        }
        // Needed for freed notes too, otherwise the parameters would keep the old times.
        n.writeParameters();
    }
}

int Area::findFreeSlot() const
{
    for (size_t i = 0; i < notes.size(); ++i)
        if (notes[i]->isFree())
            return (int) i;
    return -1;
}

int Area::createNote (float begin, float end, int offset, int velocity)
{
    const auto slot = findFreeSlot();
    if (slot < 0)
        return -1;
    auto& n = *notes[(size_t) slot];
    n.setBegin (begin);
    n.setOffset (offset);
    n.setVelocity (velocity);
    n.setEnd (end);
    n.resized();
    n.writeParameters();
    // Must be set before the overlaps are resolved, so that the rules know which note is the new
    // one.
    currentNote = slot;
    resolveOverlaps();
    return slot;
}

void Area::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // The rules turn the clicked beat and row into a span; if it is not kept, the double click
    // creates nothing.
    const auto span = Rules::creation (getBeatForX ((float) e.x), getOffsetForY ((float) e.y), geometry.length,
                                       geometry.grid, eps, snap);
    if (span.kept)
        createNote (span.begin, span.end, span.offset, 0);
}

void Area::resolveOverlaps()
{
    auto states = collectStates();
    const auto changed = Rules::resolveOverlaps (states, currentNote, mono, eps);
    applyStates (states, changed);
    // Reset so that a later edit does not treat this note as the one being dragged.
    currentNote = -1;
}

void Area::updateMultipleSelection()
{
    int count = 0;
    for (auto& n : notes)
        count += n->isSelected() ? 1 : 0;
    multipleSelection = count > 1;
}

void Area::selectSingleNote (int index)
{
    currentNote = index;
    auto& pressed = *notes[(size_t) index];
    // Pressing a member of a group keeps the group, so it can be dragged as one. With notes 2, 5
    // and 7 selected, pressing 5 changes nothing, while pressing 3 leaves 3 alone selected.
    if (! multipleSelection || ! pressed.isSelected())
    {
        for (auto& n : notes)
            n->setSelected (n.get() == &pressed);
        multipleSelection = false;
    }
}

float Area::snapBeginDelta (float delta) const
{
    if (! snap || currentNote < 0 || ! notes[(size_t) currentNote]->isSelected())
        return delta;
    // The delta is fitted to the current note and then used for every selected note, so distances
    // stay the same: notes at 1.0 and 1.1 remain 0.1 apart.
    return Rules::snapDelta (notes[(size_t) currentNote]->getBegin(), delta, geometry.grid);
}

float Area::snapEndDelta (float delta) const
{
    if (! snap || currentNote < 0 || ! notes[(size_t) currentNote]->isSelected())
        return delta;
    return Rules::snapDelta (notes[(size_t) currentNote]->getEnd(), delta, geometry.grid);
}

void Area::addPreview (int xB, int xE, int r)
{
    const auto width = getWidth();
    // Keeps a rectangle at least 10 pixels wide and inside the right edge. In a width of 400, 100
    // to 103 becomes 100 to 110, and 396 to 398 becomes 390 to 400.
    const auto right = std::min (width, std::max (xE, xB + 10));
    const auto left = std::min ({ xB, right, width - 10 });
    const auto top = std::min (getRowTop (r), getRowBottom (r));
    const auto height = std::max (getRowBottom (r), top + 2) - top;
    preview->rectangles.add ({ left, top, std::max (0, right - left), height });
}

void Area::previewMove (float delta, int rowDelta)
{
    preview->rectangles.clearQuick();
    const auto d = snapBeginDelta (delta);
    for (auto& n : notes)
        if (n->isSelected())
            addPreview (ArpeggiatorNoteGeometry::toPixel (getXForBeat (n->getBegin() + d)),
                        ArpeggiatorNoteGeometry::toPixel (getXForBeat (n->getEnd() + d)),
                        geometry.shiftOffsetByRows (n->getOffset(), rowDelta));
    preview->repaint();
}

void Area::previewResizeBegin (float delta)
{
    preview->rectangles.clearQuick();
    const auto d = snapBeginDelta (delta);
    for (auto& n : notes)
        if (n->isSelected())
        {
            const auto b = n->getBegin() + d;
            // The end gives way when the begin comes too close. With eps 0.25, a note from 1 to 2
            // and a delta of 0.9, the begin is 1.9 and the end moves to 2.15.
            addPreview (ArpeggiatorNoteGeometry::toPixel (getXForBeat (b)),
                        ArpeggiatorNoteGeometry::toPixel (getXForBeat (std::max (b + eps, n->getEnd()))), n->getOffset());
        }
    preview->repaint();
}

void Area::previewResizeEnd (float delta)
{
    preview->rectangles.clearQuick();
    const auto d = snapEndDelta (delta);
    for (auto& n : notes)
        if (n->isSelected())
            addPreview (ArpeggiatorNoteGeometry::toPixel (getXForBeat (n->getBegin())),
                        ArpeggiatorNoteGeometry::toPixel (getXForBeat (std::max (n->getBegin() + eps, n->getEnd() + d))),
                        n->getOffset());
    preview->repaint();
}

namespace
{
// Stores the outcome of an edit in the note; a span that is not kept frees the slot. Either way
// the parameters are written.
void applySpan (ArpeggiatorEditor::Note& n, const ArpeggiatorNoteRules::Span& span)
{
    if (span.kept)
    {
        n.setBegin (span.begin);
        n.setEnd (span.end);
        n.setOffset (span.offset);
    }
    else
        n.clear();
    n.writeParameters();
}
} // namespace

void Area::commitResizeBegin (float delta)
{
    // Computed once before the loop, because the loop changes the begin of the current note and a
    // later snap would start from the moved value.
    const auto d = snapBeginDelta (delta);
    for (auto& n : notes)
        if (n->isSelected())
            applySpan (*n, Rules::resizeBegin (n->getBegin(), n->getEnd(), n->getOffset(), d, geometry.length, eps));
    resolveOverlaps();
}

void Area::commitResizeEnd (float delta)
{
    const auto d = snapEndDelta (delta);
    for (auto& n : notes)
        if (n->isSelected())
            applySpan (*n, Rules::resizeEnd (n->getBegin(), n->getEnd(), n->getOffset(), d, geometry.length, eps));
    resolveOverlaps();
}

void Area::commitMove (float delta, int rowDelta)
{
    // As with resizing, the snapped delta has to be fixed before any note moves.
    const auto d = snapBeginDelta (delta);
    for (auto& n : notes)
        if (n->isSelected() && n->isEnabled())
            applySpan (*n, Rules::move (geometry, n->getBegin(), n->getEnd(), n->getOffset(), d, rowDelta, eps));
    // Runs after all notes have moved, so members of the group are compared at their new places
    // and not with each other's old ones.
    resolveOverlaps();
}

void Area::changeVelocityOfSelection (float delta)
{
    // Begin, end and offset stay the same, so there are no overlaps to resolve.
    for (auto& n : notes)
        if (n->isEnabled() && n->isSelected())
        {
            n->setVelocity (Rules::changedVelocity (n->getVelocity(), delta));
            n->writeParameters();
        }
}

void Area::setVelocityDragMode (bool on)
{
    for (auto& n : notes)
        n->setVelocityDragMode (on);
}

void Area::showPreview (bool shouldShow)
{
    // Forwards real changes only.
    if (preview->isVisible() != shouldShow)
        preview->setVisible (shouldShow);
}

//==============================================================================
void Area::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled()))
        return;
    // Taken at every press, so when a second finger lands the pinch starts from the view at that
    // moment.
    savedView = { geometry.viewX, geometry.viewY, geometry.viewWidth, geometry.viewHeight };
    MultiTouchManager::mouseDown (e);
    for (auto& n : notes)
        n->setSelected (false);
    multipleSelection = false;
    lasso->setPoint (e.getPosition(), true);
    if (getNumTouchesDown() == 2)
        for (auto* p : { viewXMin, viewXMax, viewYMin, viewYMax })
            if (p != nullptr)
                p->beginChangeGesture();
}

void Area::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled()))
        return;
    MultiTouchManager::mouseDrag (e);
    if (getNumMovingTouches() > 1)
    {
        // A second moving finger turns the gesture into a zoom, so the lasso begun by the first
        // one is dropped.
        lasso->setVisible (false);
        const juce::Rectangle<float> whole (viewXMin->getMinimum(), viewYMin->getMinimum(),
                                            viewXMax->getMaximum() - viewXMin->getMinimum(),
                                            viewYMax->getMaximum() - viewYMin->getMinimum());
        // Computed from the view saved at the press and not from the current one; otherwise each
        // drag event would add its zoom to the one before.
        const auto view = getPinchZoomedArea (savedView, whole, { getWidth(), getHeight() }, 5.0f);
        viewXMin->setRealValueWithoutNotifyingHost (view.getX());
        viewXMax->setRealValueWithoutNotifyingHost (view.getRight());
        // Pixels count downwards and the pitch view upwards, so top and bottom swap: a view from
        // 0.2 to 0.5 is stored as maximum 0.8 and minimum 0.5.
        viewYMax->setRealValueWithoutNotifyingHost (1.0f - view.getY());
        viewYMin->setRealValueWithoutNotifyingHost (1.0f - view.getBottom());
    }
    else if (isSingleDrag())
    {
        lasso->setPoint (e.getPosition(), false);
        // Recounted during the drag, as the lasso can change which notes are selected.
        updateMultipleSelection();
    }
}

void Area::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled()))
        return;
    MultiTouchManager::mouseUp (e);
    if (getNumTouchesDown() > 1)
        for (auto* p : { viewXMin, viewXMax, viewYMin, viewYMax })
            if (p != nullptr)
                p->endChangeGesture();
    lasso->setVisible (false);
    reset();
}

bool Area::selectNotesInRectangle (juce::Rectangle<int> area)
{
    for (auto& n : notes)
    {
        const auto b = n->getBounds();
        // Notes outside the rectangle are deselected, so an empty rectangle clears the selection.
        // Hidden notes keep old bounds and are therefore ruled out first.
        n->setSelected (n->isVisible() && ! b.isEmpty() && ! area.isEmpty() && b.intersects (area));
    }
    updateMultipleSelection();
    return multipleSelection;
}

bool Area::selectAll()
{
    if (! isEnabled())
        return false;
    auto any = false;
    // Hidden notes are left out, so a later delete or copy does not touch notes the user cannot
    // see.
    for (auto& n : notes)
        if (n->isEnabled() && n->isVisible())
        {
            n->setSelected (true);
            any = true;
        }
    updateMultipleSelection();
    if (any)
        updateLayout();
    return any;
}

bool Area::deselectAll()
{
    if (! isEnabled())
        return false;
    auto any = false;
    for (auto& n : notes)
        if (n->isEnabled() && n->isSelected())
        {
            n->setSelected (false);
            any = true;
        }
    updateMultipleSelection();
    if (any)
        updateLayout();
    // False when nothing was selected, which lets keyPressed() pass the Escape key on.
    return any;
}

bool Area::deleteSelectedNotes()
{
    if (! isEnabled())
        return false;
    auto any = false;
    for (auto& n : notes)
        if (n->isEnabled() && n->isSelected())
        {
            // Cleared before writing, so that the parameters receive the freed state. Removing
            // notes cannot create an overlap, so none are resolved.
            n->clear();
            n->writeParameters();
            any = true;
        }
    updateMultipleSelection();
    if (any)
        updateLayout();
    return any;
}

bool Area::copySelectedNotes()
{
    // Emptied before looking at the selection, so copying with nothing selected leaves an empty
    // clipboard.
    clipboard.clear();
    auto any = false;
    for (auto& n : notes)
        if (n->isEnabled() && n->isSelected())
            any = clipboard.add (n->getBegin(), n->getOffset(), n->getVelocity(), n->getEnd()) || any;
    return any;
}

float Area::getPasteCollision (float timeShift, int rowShift) const
{
    return Rules::getPasteCollision (geometry, clipboard, collectStates(), timeShift, rowShift);
}

bool Area::pasteNotes()
{
    if (! isEnabled() || clipboard.getNumEntries() == 0)
        return false;
    for (auto& n : notes)
        if (n->isEnabled() && n->isVisible())
            n->writeParameters();
    // One time shift and one row shift are found for the whole clipboard, so the pasted notes keep
    // their arrangement. Without a place nothing is changed and the selection stays.
    const auto place = Rules::findPastePlace (geometry, clipboard, collectStates());
    if (! place.found)
        return false;
    // The old selection is dropped so that the pasted notes end up as the new one.
    for (auto& n : notes)
        if (n->isEnabled() && n->isVisible())
            n->setSelected (false);

    auto created = false;
    const auto L = geometry.length;
    for (int k = 0; k < clipboard.getNumEntries(); ++k)
    {
        const auto& entry = clipboard.getEntry (k);
        // An entry from 0.5 to 1.5 with a time shift of 2 lands at 2.5 to 3.5. If the largest
        // allowed end were 3.2, it would be cut to 2.5 to 3.2, and skipped if that were shorter
        // than eps.
        const auto b = entry.begin + place.timeShift;
        if (b < 0.0f || b > Rules::maximumBegin (L, eps))
            continue;
        const auto e = std::min (Rules::maximumEnd (L, eps), entry.end + place.timeShift);
        if (e - b < eps)
            continue;
        const auto r = geometry.shiftOffsetByRows (entry.offset, place.rowShift);
        // An entry whose row falls outside the range is skipped while the others are still pasted.
        if (r < geometry.lowestOffset || r > geometry.highestOffset)
            continue;
        const auto slot = createNote (b, e, r, entry.velocity);
        // No slot is free, so the remaining entries would fail as well; the notes pasted so far
        // stay.
        if (slot < 0)
            break;
        notes[(size_t) slot]->resized();
        notes[(size_t) slot]->setSelected (true);
        created = true;
    }
    updateMultipleSelection();
    return created;
}

// The result tells JUCE whether the key was used. An action that found nothing to do returns
// false, so the key travels on to the parent components.
bool Area::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    // Delete, Backspace and Escape count only without Shift, Ctrl or Alt, so combinations with
    // those stay free for others.
    const auto plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    if ((key.getKeyCode() == juce::KeyPress::backspaceKey || key.getKeyCode() == juce::KeyPress::deleteKey) && plain)
        return deleteSelectedNotes();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && plain)
        return deselectAll();
    if (key == juce::KeyPress::createFromDescription ("ctrl + c") || key == juce::KeyPress::createFromDescription ("command + c"))
        return copySelectedNotes();
    if (key == juce::KeyPress::createFromDescription ("ctrl + v") || key == juce::KeyPress::createFromDescription ("command + v"))
        return pasteNotes();
    if (key == juce::KeyPress::createFromDescription ("ctrl + a") || key == juce::KeyPress::createFromDescription ("command + a"))
        return selectAll();
    if (key == juce::KeyPress::createFromDescription ("ctrl + x") || key == juce::KeyPress::createFromDescription ("command + x"))
        return deleteSelectedNotes();
    return false;
}
