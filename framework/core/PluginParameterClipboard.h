#pragma once

#include "PluginParameter.h"

#include <juce_events/juce_events.h>

/** One set of parameter steps on the clipboard: a source identifier and a list
    of items, each a position key (bits 0..31, signed) and a step (bits 32..47).
*/
struct ParameterClipboardEntry
{
    juce::String sourceId { "DefaultSourceID" };
    juce::Array<juce::int64> values;

    static juce::int64 makeItem (int key, juce::uint16 step) noexcept
    {
        return (juce::int64) (((juce::uint64) step << 32) | (juce::uint64) (juce::uint32) key);
    }

    static int getKey (juce::int64 item) noexcept { return (int) (juce::uint32) ((juce::uint64) item & 0xffffffffu); }
    static juce::uint16 getStep (juce::int64 item) noexcept { return (juce::uint16) (((juce::uint64) item >> 32) & 0xffffu); }
};

/** Sets of parameter steps copied from one part of an editor and pasted into
    another part of the same kind (the settings of one band into another). Each
    set is filed under a source identifier; at most one entry per identifier.
    Its change message tells paste buttons that stored values changed.

    Message thread only; one instance per process through
    juce::SharedResourcePointer.
*/
class PluginParameterClipboard : public juce::ChangeBroadcaster
{
public:
    PluginParameterClipboard() = default;
    ~PluginParameterClipboard() override = default;

    int getNumEntries() const noexcept { return entries.size(); }

    /** A copy of the entry; outside the range an entry "DefaultSourceID" with
        no values. */
    ParameterClipboardEntry getEntry (int index) const;

    /** Removes every entry (the storage is kept) and tells the listeners. */
    void clearEntries();

    /** Stores the parameter's current step at a position of the entry of the
        source (created when missing). Storing a step that is already there
        changes nothing and sends no change message. */
    void storeParameter (const PluginParameter& parameter, int position, const juce::String& sourceId);

    /** Sets the parameter to the step stored at the position, if any; a step
        equal to the current one is not written. Returns whether a step was found. */
    bool recallParameter (PluginParameter& parameter, int position, const juce::String& sourceId) const;

    bool hasEntry (const juce::String& sourceId) const;
    bool hasValues (const juce::String& sourceId) const;

private:
    juce::Array<ParameterClipboardEntry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterClipboard)
};
