// Each product's VST2 library, loaded the way a VST2 host loads it: the entry
// point, the effect record, opening, processing, state chunks and closing.
#include "Vst2Library.h"

#include <pluginterfaces/fst/aeffectx.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace
{
// A VST2 effect announces the most channels it can take (JUCE's VST2 wrapper
// picks the largest layout the processor accepts); hosts narrow it later.
struct Product
{
    const char* library;
    int32_t uniqueId;
    // Compared with the record's uniqueID as one integer. fourCharacterCode puts the first
    // character in the top byte, so "K1BS" is 0x4B314253.
    const char* effectName;
    int inputs, outputs;
    bool instrument;
};

using krtest::fourCharacterCode;

// A row exists when the build defines that product's library path, so a build with a single
// product still runs the suite for it. The channel counts are the announced ones, which the test
// also uses to walk the outputs.
const Product products[] = {
#ifdef KR_VST2_Bassoria
    { KR_VST2_Bassoria, fourCharacterCode ("K1BS"), "KR_Bassoria_v1", 0, 2, true },
#endif
#ifdef KR_VST2_Larynth
    { KR_VST2_Larynth, fourCharacterCode ("K4LR"), "KR_Larynth_v4", 16, 16, false },
#endif
#ifdef KR_VST2_Bandeon
    { KR_VST2_Bandeon, fourCharacterCode ("K1BD"), "KR_Bandeon_v1", 16, 16, false },
#endif
#ifdef KR_VST2_Phasoscope
    { KR_VST2_Phasoscope, fourCharacterCode ("K1PS"), "KR_Phasoscope_v1", 2, 2, false },
#endif
};

// One event list with room for two events, laid out as the host interface expects.
struct TwoEvents
{
    // The effect gets this struct through an untyped pointer, so the order and types of the three
    // fields have to match the interface's own event list.
    int numEvents = 0;
    VstIntPtr reserved = 0;
    VstEvent* events[2] {};
};

VstMidiEvent midiEvent (unsigned char status, unsigned char data1, unsigned char data2, int frame)
{
    // The empty braces zero every field that is not set below, so no stray values reach the
    // effect.
    VstMidiEvent event {};
    event.type = kVstMidiType;
    event.byteSize = (int) sizeof (VstMidiEvent);
    event.deltaFrames = frame;
    event.midiData[0] = status;
    event.midiData[1] = data1;
    event.midiData[2] = data2;
    return event;
}
} // namespace

class Vst2Host : public ::testing::TestWithParam<Product>
{
};

// Follows a host's order: check the record, open, set rate and block size, switch on, process,
// exchange state, switch off. ASSERT guards what later lines dereference, EXPECT what the test can
// carry on without.
TEST_P (Vst2Host, OpensProcessesSavesAndCloses)
{
    const auto& product = GetParam();
    // With false the constructor does not send effOpen, so the record is checked before opening
    // and the test sends effOpen itself. The destructor sends effClose and unloads the library,
    // also when an ASSERT leaves early.
    krtest::Vst2Library loaded (product.library, false);
    ASSERT_NE (loaded.handle, nullptr) << dlerror();
    ASSERT_NE (loaded.effect, nullptr);
    auto* effect = loaded.effect;

    EXPECT_EQ (effect->magic, fourCharacterCode ("VstP"));
    EXPECT_EQ (effect->uniqueID, product.uniqueId);
    EXPECT_EQ (effect->numInputs, product.inputs);
    EXPECT_EQ (effect->numOutputs, product.outputs);
    ASSERT_NE (effect->processReplacing, nullptr);

    loaded.call (effOpen);
    char name[256] = {};
    loaded.call (effGetEffectName, 0, 0, name);
    EXPECT_STREQ (name, product.effectName);

    // The rate travels in the float argument and the block size in the integer value. Both are set
    // before effMainsChanged with 1 switches processing on.
    loaded.call (effSetSampleRate, 0, 0, nullptr, 48000.0f);
    loaded.call (effSetBlockSize, 0, 512);
    loaded.call (effMainsChanged, 0, 1);

    // Each channel holds 512 samples, the block size announced above and the longest block used
    // below. An instrument with no inputs gets an empty list.
    std::vector<std::vector<float>> in ((size_t) effect->numInputs, std::vector<float> (512));
    std::vector<std::vector<float>> out ((size_t) effect->numOutputs, std::vector<float> (512));
    std::vector<float*> inputs, outputs;
    for (auto& channel : in)
        inputs.push_back (channel.data());
    for (auto& channel : out)
        outputs.push_back (channel.data());
    // The fixed seed repeats the same noise, and later the same garbage bytes, on each run.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

    // Note 45 in both events, so the second ends the first. The frames 10 and 400 are replaced in
    // the loop before each send.
    VstMidiEvent noteOn = midiEvent (0x90, 45, 100, 10);
    VstMidiEvent noteOff = midiEvent (0x80, 45, 0, 400);
    double energy = 0.0;
    bool finite = true;
    for (int block = 0; block < 40; ++block)
    {
        // Lengths cycle through 512, 7 and 1, so the effect also meets blocks far shorter than the
        // announced size, down to a single sample.
        const int numSamples = block % 3 == 0 ? 512 : (block % 3 == 1 ? 7 : 1);
        for (auto& channel : in)
            for (auto& sample : channel)
                sample = noise (random);

        // Notes go out in blocks 0, 10, 20 and 30, whose lengths are 512, 7, 1 and 512.
        if (product.instrument && block % 10 == 0)
        {
            TwoEvents events;
            events.numEvents = 2;
            events.events[0] = reinterpret_cast<VstEvent*> (&noteOn);
            events.events[1] = reinterpret_cast<VstEvent*> (&noteOff);
            // The note ends on the block's last sample: frame 511, 6, 0 and 511 in turn. In block
            // 20 both events fall on frame 0, and their order in the list keeps the note-on first.
            noteOff.deltaFrames = numSamples - 1;
            noteOn.deltaFrames = 0;
            loaded.call (effProcessEvents, 0, 0, &events);
        }

        effect->processReplacing (effect, inputs.data(), outputs.data(), numSamples);
        for (int c = 0; c < product.outputs; ++c)
            for (int i = 0; i < numSamples; ++i)
            {
                // Once false, the flag stays false. Squaring keeps positive and negative samples
                // from cancelling in the energy sum.
                finite = finite && std::isfinite (out[(size_t) c][(size_t) i]);
                energy += (double) out[(size_t) c][(size_t) i] * out[(size_t) c][(size_t) i];
            }
    }
    EXPECT_TRUE (finite);
    EXPECT_GT (energy, 0.0) << "the effect produced only silence";

    // State: save, feed garbage, restore; none of it may crash.
    void* chunk = nullptr;
    const auto size = loaded.call (effGetChunk, 0, 0, &chunk);
    ASSERT_GT (size, 0);
    ASSERT_NE (chunk, nullptr);
    // Copied because the chunk's memory belongs to the effect, which may reuse it in the calls
    // that follow.
    std::vector<char> saved ((const char*) chunk, (const char*) chunk + size);

    std::vector<char> garbage (777);
    for (auto& byte : garbage)
        byte = (char) random();
    loaded.call (effSetChunk, 0, (VstIntPtr) garbage.size(), garbage.data());
    // The saved chunk goes in after the garbage, so the comparison below sees the state as it
    // stands after this restore.
    loaded.call (effSetChunk, 0, (VstIntPtr) saved.size(), saved.data());

    void* again = nullptr;
    const auto sizeAgain = loaded.call (effGetChunk, 0, 0, &again);
    // Has to hold before the memcmp, which reads saved.size() bytes from the new chunk.
    ASSERT_EQ (sizeAgain, size);
    EXPECT_EQ (std::memcmp (again, saved.data(), saved.size()), 0) << "garbage changed the state";

    // Processing is switched off before the destructor of loaded sends effClose.
    loaded.call (effMainsChanged, 0, 0);
}

INSTANTIATE_TEST_SUITE_P (Products, Vst2Host, ::testing::ValuesIn (products),
                          [] (const ::testing::TestParamInfo<Product>& info)
                          {
                              // Drops the leading "KR_", so "KR_Larynth_v4" gives the test name
                              // "Larynth_v4".
                              return std::string (info.param.effectName).substr (3);
                          });
