#include "CurrentStandaloneHolder.h"

namespace
{
juce::StandalonePluginHolder* currentHolder = nullptr;
}

juce::StandalonePluginHolder* getCurrentStandaloneHolder() noexcept
{
    return currentHolder;
}

void setCurrentStandaloneHolder (juce::StandalonePluginHolder* holder) noexcept
{
    currentHolder = holder;
}
