#include "ParameterRow.h"

PluginParameter* ParameterRow::create (const juce::String& prefix) const
{
    return new PluginParameter (prefix + identifier, prefix + name, unit, steps, minimum, maximum, defaultValue, logarithmic);
}
