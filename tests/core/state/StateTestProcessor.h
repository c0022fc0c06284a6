#pragma once

// A bare processor for the plug-in state tests: four stepped parameters and
// one parameter of another class, in this order:
//   0 "Gain"   101 steps 0..100, default 50
//   1 "Mode"   4 steps 0..3, default 1
//   2 "Other"  a juce::AudioParameterFloat (not stored in programs)
//   3 "Cutoff" 1000 steps 20..20000 logarithmic, default 1000 (step 49)
//   4 "Sync"   2 steps, global (shared by all programs)
#include <core/PluginParameter.h>
#include <core/state/PluginState.h>
#include <core/state/ProgramFiles.h>
#include <core/state/StateDocument.h>

#include <common/StubProcessor.h>

#include <gtest/gtest.h>

#include <memory>

namespace krtest
{
constexpr int makerCode = 1263752274; // "KSTR"
constexpr int testPluginCode = 1263817521; // "KTS1"
constexpr int otherPluginCode = 1263817522; // "KTS2"

class StateTestProcessor : public StubProcessor
{
public:
    StateTestProcessor()
    {
        addParameter (gain = new PluginParameter ("Gain", "Gain", "dB", 101, 0.0f, 100.0f, 50.0f));
        addParameter (mode = new PluginParameter ("Mode", "Mode", "", 4, 0.0f, 3.0f, 1.0f));
        addParameter (other = new juce::AudioParameterFloat (juce::ParameterID ("Other", 1), "Other", 0.0f, 1.0f, 0.5f));
        addParameter (cutoff = new PluginParameter ("Cutoff", "Cutoff", "Hz", 1000, 20.0f, 20000.0f, 1000.0f, 1));
        addParameter (sync = new PluginParameter ("Sync", "Sync", "", 2, 0.0f, 1.0f, 0.0f, 0, 1));
    }

    PluginParameter* gain;
    PluginParameter* mode;
    juce::AudioParameterFloat* other;
    PluginParameter* cutoff;
    PluginParameter* sync;

    const juce::String getName() const override { return "StateTest"; }
};

struct StateOptions
{
    int pluginCode = testPluginCode;
    int numPrograms = 2;
    const char* defaultBank = nullptr;
    bool apply = true;
    bool loadDefaults = false;
    const void* zip = nullptr;
    int zipSize = 0;
};

inline std::unique_ptr<PluginState> makeState (juce::AudioProcessor& processor, const StateOptions& options = {})
{
    return std::make_unique<PluginState> (options.pluginCode, makerCode, &processor, options.numPrograms,
                                          800, 500, 8, options.defaultBank, options.apply, options.loadDefaults,
                                          options.zip, options.zipSize);
}

// Every test starts and ends without the maker folder, so tests that share a
// process (a plain run of the binary) do not see each other's files.
class StateFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { getMakerFolder().deleteRecursively(); }
    void TearDown() override { getMakerFolder().deleteRecursively(); }
};

inline juce::String inflateToText (const juce::MemoryBlock& block)
{
    juce::MemoryInputStream source (block, false);
    juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::zlibFormat);
    return inflater.readEntireStreamAsString();
}

inline juce::MemoryBlock zlibOf (const juce::String& text, int level = 2)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        juce::GZIPCompressorOutputStream zlib (out, level);
        zlib.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
    return block;
}

// JUCE's binary XML form: "VC2!", little-endian text length, UTF-8 text, zero.
inline juce::MemoryBlock binaryXmlOf (const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.write ("VC2!", 4);
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return block;
}

// The parameters' steps and the bank, to check that a refused load changed nothing.
struct StateSnapshot
{
    std::vector<juce::uint16> steps;
    std::vector<PluginProgram> programs;
    int currentProgram;
    int width, height, theme;
    bool tooltip;
    juce::uint8 scaleMode;

    bool operator== (const StateSnapshot& o) const
    {
        return steps == o.steps && programs == o.programs && currentProgram == o.currentProgram
               && width == o.width && height == o.height && theme == o.theme && tooltip == o.tooltip
               && scaleMode == o.scaleMode;
    }
};

inline StateSnapshot snapshotOf (StateTestProcessor& processor, PluginState& state)
{
    StateSnapshot s;
    for (auto* p : { processor.gain, processor.mode, processor.cutoff, processor.sync })
        s.steps.push_back (p->getStepIndex());
    for (int i = 0; i < state.getNumPrograms(); ++i)
        s.programs.push_back (*state.getProgram (i));
    s.currentProgram = state.getCurrentProgramIndex();
    s.width = state.getGuiWidth();
    s.height = state.getGuiHeight();
    s.theme = state.getGuiColourTheme();
    s.tooltip = state.getGuiTooltip();
    s.scaleMode = state.getGuiScaleMode();
    return s;
}
} // namespace krtest
