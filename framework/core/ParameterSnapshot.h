#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** One entry of the undo history: the normalised value of every parameter, and
    whether anything was recorded into it since it was taken. A snapshot that is
    not modified equals its predecessor; undo and redo skip it.
*/
class ParameterSnapshot
{
public:
    /** Takes every parameter's getValue(); a null entry reads as -1. Not modified. */
    explicit ParameterSnapshot (const juce::Array<juce::AudioProcessorParameter*>& parameters);

    /** A copy of the values of another snapshot, not modified. */
    explicit ParameterSnapshot (const ParameterSnapshot& other, bool modifiedFlag);

    int getNumValues() const noexcept { return (int) values.size(); }

    /** -1 outside 0..getNumValues()-1. */
    float getValue (int index) const noexcept;

    /** False outside the range. Otherwise stores the value when it is not
        approximately equal to the stored one, marks the snapshot modified in any
        case and returns whether it stored. */
    bool setValue (int index, float value) noexcept;

    void setModified (bool shouldBeModified) noexcept { modified = shouldBeModified; }
    bool isModified() const noexcept { return modified; }

private:
    std::vector<float> values;
    bool modified = false;

    JUCE_LEAK_DETECTOR (ParameterSnapshot)
};
