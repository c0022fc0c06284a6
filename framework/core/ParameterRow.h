#pragma once

#include <core/PluginParameter.h>

/** One row of a product's parameter table: everything a PluginParameter is made
    from, so a table reads as the list it is. Rows of a fixed table are written
    as braced lists; rows of a table built in code are filled field by field. */
struct ParameterRow
{
    juce::String identifier;
    juce::String name;
    juce::String unit;
    juce::uint16 steps = 2;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;
    bool logarithmic = false;
    bool global = false;
    int versionHint = 1;

    /** A new parameter (the caller adds it to a processor, which owns it); the
        prefix goes before both the identifier and the name. */
    PluginParameter* create (const juce::String& prefix = {}) const;
};
