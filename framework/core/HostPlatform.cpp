/*
 * Sorts the running environment into a few classes that callers can branch on. The functions
 * without arguments ask JUCE for the operating system, wrapper and host, then pass the answers to
 * variants that decide from their arguments alone.
 */
#include "HostPlatform.h"

namespace
{
// Host descriptions of juce::PluginHostType for the hosts whose tempo and
// transport the products trust.
const char* const trustedHosts[] = {
    "Apple GarageBand",
    "Apple Logic",
    "ProTools",
    "Bitwig Studio",
    "Cakewalk Sonar 8",
    "Cakewalk Sonar",
    "Cakewalk by Bandlab",
    "FruityLoops",
    "Reaper",
    "Reason",
    "Steinberg Cubase 4",
    "Steinberg Cubase 5",
    "Steinberg Cubase 5 Bridged",
    "Steinberg Cubase 6",
    "Steinberg Cubase 7",
    "Steinberg Cubase 8",
    "Steinberg Cubase 8.5",
    "Steinberg Cubase 9",
    "Steinberg Cubase 9.5",
    "Steinberg Cubase 10",
    "Steinberg Cubase 10.5",
    "Steinberg Cubase",
    "Steinberg Nuendo 3",
    "Steinberg Nuendo 4",
    "Steinberg Nuendo 5",
    "Steinberg Nuendo",
    "Studio One",
};
} // namespace

bool isMobileOperatingSystemType (int operatingSystemType) noexcept
{
    // One mask covers both systems, so either bit is enough.
    return (operatingSystemType & (juce::SystemStats::Android | juce::SystemStats::iOS)) != 0;
}

bool isMobilePlatform()
{
    return isMobileOperatingSystemType ((int) juce::SystemStats::getOperatingSystemType());
}

int getHostCategoryFor (juce::AudioProcessor::WrapperType wrapperType, const juce::String& hostDescription)
{
    // Tested first, so in the stand-alone wrapper the host description has no influence.
    if (wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        return 0;

    // The whole description must match, including case: "Reaper" gives 1, while "reaper" or an
    // empty text falls through to 2.
    for (auto* name : trustedHosts)
        if (hostDescription == name)
            return 1;

    return 2;
}

int getHostCategory()
{
    const juce::PluginHostType host;
    return getHostCategoryFor (juce::PluginHostType::getPluginLoadedAs(), host.getHostDescription());
}
