// What a host sees of each VST3's parameters: every own parameter flagged
// automatable, then the bypass, and the wrapper's MIDI-controller parameters
// only for the plug-in that takes MIDI.
#include <HostedPlugin.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct Vst3Product
{
    const char* name;
    const char* binary;
    bool takesMidi;
};

const Vst3Product vst3Products[] = {
#ifdef KR_VST3_Bassoria
    { "Bassoria", KR_VST3_Bassoria, true },
#endif
#ifdef KR_VST3_Larynth
    { "Larynth", KR_VST3_Larynth, false },
#endif
#ifdef KR_VST3_Bandeon
    { "Bandeon", KR_VST3_Bandeon, false },
#endif
#ifdef KR_VST3_Phasoscope
    { "Phasoscope", KR_VST3_Phasoscope, false },
#endif
};

// Test names show the product, not the bytes of the row.
void PrintTo (const Vst3Product& row, std::ostream* out)
{
    *out << row.name;
}

class Vst3Parameters : public ::testing::TestWithParam<Vst3Product>
{
};
} // namespace

TEST_P (Vst3Parameters, OwnParametersAreAutomatableAndNothingElseIsExposedWithoutNeed)
{
    const auto& product = GetParam();
    juce::String error;
    auto plugin = kr::render::HostedPlugin::loadVst3 (juce::File (product.binary).getParentDirectory().getParentDirectory().getParentDirectory(),
                                                      48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto& parameters = plugin->getParameters();
    int own = 0, bypass = 0, midiControllers = 0, programChange = 0;
    for (auto* parameter : parameters)
    {
        const auto name = parameter->getName (1024);
        if (name.startsWith ("MIDI CC "))
        {
            ++midiControllers;
            EXPECT_FALSE (parameter->isAutomatable());
        }
        else if (name == "Bypass")
            ++bypass;
        else if (name == "Program" && plugin->getNumPrograms() > 1)
            ++programChange; // the wrapper's program list
        else
        {
            ++own;
            EXPECT_TRUE (parameter->isAutomatable()) << name << " (parameter " << parameter->getParameterIndex() << ")";
        }
    }

    EXPECT_EQ (bypass, 1);
    EXPECT_GT (own, 0);
    // 16 channels x 130 controllers (the 128 controllers, aftertouch, pitch bend).
    EXPECT_EQ (midiControllers, product.takesMidi ? 16 * 130 : 0);
    EXPECT_EQ (programChange, plugin->getNumPrograms() > 1 ? 1 : 0);
    EXPECT_EQ (parameters.size(), own + bypass + midiControllers + programChange);
}

INSTANTIATE_TEST_SUITE_P (Products, Vst3Parameters, ::testing::ValuesIn (vst3Products),
                          [] (const ::testing::TestParamInfo<Vst3Product>& info) { return std::string (info.param.name); });
