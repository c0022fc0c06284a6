#pragma once

namespace juce
{
class StandalonePluginHolder;
}

/** The stand-alone holder of the program's window, for the title bar's audio
    settings: null inside a plug-in host. The stand-alone window sets it while
    it lives; a test may set its own. Message thread only. */
juce::StandalonePluginHolder* getCurrentStandaloneHolder() noexcept;
void setCurrentStandaloneHolder (juce::StandalonePluginHolder* holder) noexcept;
