#pragma once

#include <juce_core/juce_core.h>

namespace krtest
{
// The per-process temporary home folder that the test main sets up.
inline juce::File homeFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
} // namespace krtest
