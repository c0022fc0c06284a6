#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The place of the arpeggiator's note editor in the Arp popup: what the
    popup calls on it (its unit size, a layout after a unit change, clearing
    the note selection after a pattern preset). The note editor fills it by
    deriving from this class; until then the popup holds this empty slot.
    Message thread only. */
class ArpeggiatorNoteEditorSlot : public juce::Component
{
public:
    ArpeggiatorNoteEditorSlot() = default;
    ~ArpeggiatorNoteEditorSlot() override = default;

    virtual void setUnitSize (int u) { unitSize = u; }
    int getUnitSize() const noexcept { return unitSize; }

    /** Lays the note area out again for the current unit. */
    virtual void updateLayout() { ++numLayoutUpdates; }

    /** Clears the note selection (after the notes were rewritten). */
    virtual void deselectAll() { ++numDeselects; }

    int getNumLayoutUpdates() const noexcept { return numLayoutUpdates; }
    int getNumDeselects() const noexcept { return numDeselects; }

private:
    int unitSize = 0;
    int numLayoutUpdates = 0;
    int numDeselects = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpeggiatorNoteEditorSlot)
};
