/*
 * Turns one table row into a newly allocated PluginParameter, handing over its two flags as 0 or
 * 1.
 */
#include "ParameterRow.h"

PluginParameter* ParameterRow::create (const juce::String& prefix) const
{
    return new PluginParameter (prefix + identifier, prefix + name, unit, steps, minimum, maximum, defaultValue,
                                (juce::uint8) (logarithmic ? 1 : 0), (juce::uint8) (global ? 1 : 0), versionHint);
}
