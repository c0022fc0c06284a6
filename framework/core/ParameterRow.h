#pragma once

#include <core/PluginParameter.h>

/** One row of a product's parameter table: everything a PluginParameter is made
    from, so a table reads as the list it is. */
struct ParameterRow
{
    const char* identifier;
    const char* name;
    const char* unit;
    juce::uint16 steps;
    float minimum, maximum, defaultValue;
    juce::uint8 logarithmic;

    /** A new parameter (the caller adds it to a processor, which owns it); the
        prefix goes before both the identifier and the name. */
    PluginParameter* create (const juce::String& prefix = {}) const;
};
