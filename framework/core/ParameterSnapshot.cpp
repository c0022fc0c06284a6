/*
 * Holds one undo entry as a flat list of normalised values, indexed by position in the parameter
 * list it was taken from. Null parameters keep a slot, so later indices still line up.
 */
#include "ParameterSnapshot.h"

#include "ApproximatelyEqual.h"

ParameterSnapshot::ParameterSnapshot (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    values.reserve ((size_t) parameters.size());

    for (auto* parameter : parameters)
        values.push_back (parameter != nullptr ? parameter->getValue() : -1.0f);
}

ParameterSnapshot::ParameterSnapshot (const ParameterSnapshot& other, bool modifiedFlag)
    : values (other.values)
    , modified (modifiedFlag)
{
}

float ParameterSnapshot::getValue (int index) const noexcept
{
    return index >= 0 && index < getNumValues() ? values[(size_t) index] : -1.0f;
}

bool ParameterSnapshot::setValue (int index, float value) noexcept
{
    if (index < 0 || index >= getNumValues())
        return false;

    // Set before the comparison: even an unchanged value lets ParameterUndoManager open a new step
    // after the next pause.
    modified = true;
    auto& stored = values[(size_t) index];

    // Identical values (also identical infinities) count as equal.
    if (stored == value || kr::approximatelyEqual (stored, value))
        return false;

    stored = value;
    return true;
}
