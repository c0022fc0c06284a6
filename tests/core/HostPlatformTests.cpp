/*
 * Pins down the number that a plug-in wrapper type and a host name map to: 0 for stand-alone, 1
 * for a list of recognised hosts and 2 for the rest. The mapping is tested through a function that
 * takes both as arguments, so no real host is needed; the forms without arguments are checked for
 * the test process itself.
 */
#include <core/HostPlatform.h>

#include <gtest/gtest.h>

TEST (HostPlatform, HostCategoriesByName)
{
    using W = juce::AudioProcessor;

    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        const char* host;
        int expected;
    };
    // The wrapper outranks the name: the same host gives 0 stand-alone and 1 as a plug-in. A
    // shared first word does not decide either, since names that begin alike give 1 or 2.
    const Case cases[] = {
        { W::wrapperType_Standalone, "Reaper", 0 },
        { W::wrapperType_Standalone, "Unknown", 0 },
        { W::wrapperType_VST3, "Reaper", 1 },
        { W::wrapperType_VST3, "Steinberg Cubase 10.5", 1 },
        { W::wrapperType_VST3, "Steinberg Cubase", 1 },
        { W::wrapperType_VST, "Steinberg Cubase 5 Bridged", 1 },
        { W::wrapperType_VST, "Steinberg Nuendo 4", 1 },
        { W::wrapperType_VST3, "FruityLoops", 1 },
        { W::wrapperType_VST3, "Bitwig Studio", 1 },
        { W::wrapperType_VST3, "Studio One", 1 },
        { W::wrapperType_VST3, "Cakewalk by Bandlab", 1 },
        { W::wrapperType_AAX, "ProTools", 1 },
        { W::wrapperType_AudioUnit, "Apple Logic", 1 },
        { W::wrapperType_AudioUnit, "Apple GarageBand", 1 },
        { W::wrapperType_VST3, "Ableton Live 11", 2 },
        { W::wrapperType_VST3, "Steinberg Wavelab 8", 2 },
        { W::wrapperType_VST3, "Tracktion Waveform", 2 },
        { W::wrapperType_VST3, "Unknown", 2 },
        { W::wrapperType_VST3, "", 2 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getHostCategoryFor (c.wrapper, c.host), c.expected) << c.host << " as " << (int) c.wrapper;
}

TEST (HostPlatform, ThisProcessIsNoHostAndNoMobileSystem)
{
    // A test executable is neither a stand-alone plug-in nor a known host.
    EXPECT_EQ (getHostCategory(), 2);
    EXPECT_FALSE (isMobilePlatform());

    // The system type is passed in, so the mobile answers can be checked on a desktop machine.
    EXPECT_TRUE (isMobileOperatingSystemType (juce::SystemStats::Android));
    EXPECT_TRUE (isMobileOperatingSystemType (juce::SystemStats::iOS));
    EXPECT_FALSE (isMobileOperatingSystemType (juce::SystemStats::Linux));
    EXPECT_FALSE (isMobileOperatingSystemType (juce::SystemStats::Windows10));
    EXPECT_FALSE (isMobileOperatingSystemType (juce::SystemStats::MacOSX_10_15));
}
