// The two-section engine: the base's frame around the sections, channel
// layouts, latency, bypass and host blocks of any length.
#include <larynth/dsp/CDSPLarynthProcessor.h>

#include "SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace larynthtest;

namespace
{
// Calls reset right after setSampleRate because a new rate only takes effect at the next prepare;
// without it a test reading the latency straight away would still see the value for the default
// 44100 Hz. Both channel maxima are 16 and there are two sections.
std::unique_ptr<CDSP::CDSPLarynthProcessor> makeEngine (int ins, int outs, float rate = 44100.0f)
{
    auto engine = std::make_unique<CDSP::CDSPLarynthProcessor> ((uint8_t) ins, (uint8_t) outs, 16, 16, 2);
    engine->setSampleRate (rate);
    engine->reset();
    return engine;
}

/** Runs channels of input through the engine in blocks of the given sizes (cycled). */
std::vector<std::vector<float>> render (CDSP::CDSPLarynthProcessor& engine, const std::vector<std::vector<float>>& input,
                                        int numOutputs, std::vector<int> blockSizes, bool bypass = false)
{
    // The first channel sets the length, so input must hold at least one channel and the others
    // must be as long. The block sizes must include a positive one, or the loop would not end. The
    // engine is not reset here, so successive calls continue one stream.
    const size_t length = input.front().size();
    std::vector<std::vector<float>> output ((size_t) numOutputs, std::vector<float> (length, 0.0f));
    size_t done = 0, k = 0;
    while (done < length)
    {
        // The last block is cut to what remains. With 20000 samples and sizes 1, 7, 512, 4096,
        // 333, four rounds of 4949 cover 19796 samples, then 1 and 7 follow and the next 512
        // shrinks to 196.
        const auto n = std::min (length - done, (size_t) blockSizes[k++ % blockSizes.size()]);
        std::vector<const float*> ins;
        std::vector<float*> outs;
        for (auto& channel : input)
            ins.push_back (channel.data() + done);
        for (auto& channel : output)
            outs.push_back (channel.data() + done);
        engine.process (ins.data(), outs.data(), (uint32_t) n, bypass);
        done += n;
    }
    return output;
}

// Gives both sections the same ratio and level, so engines set up through here with equal
// arguments can be compared sample by sample.
void setBothSections (CDSP::CDSPLarynthProcessor& engine, float ratio, float dry, float level)
{
    for (int s = 0; s < engine.getNumSections(); ++s)
    {
        auto& section = engine.getSection (s);
        section.setPitchRatio (ratio);
        // Only the first section carries the dry signal; giving it to both would add it to the sum
        // twice.
        section.setDryLevel (s == 0 ? dry : 0.0f);
        section.setLevel (level);
        section.setLfo (0, 1.0f, 0.0f);
    }
    // The resets come after both sections have their settings, so a render starts from cleared
    // sections that already hold the new values.
    for (int s = 0; s < engine.getNumSections(); ++s)
        engine.getSection (s).reset();
}
} // namespace

TEST (EngineLarynthProcessor, LatencyIsOneGrainOrNoneInLowLatencyMode)
{
    struct Case
    {
        float rate;
        int latency;
    };
    // The latencies equal the grain sizes that GrainConfiguration is expected to give at these
    // rates without low latency: 2048 up to 75 kHz, 4096 above.
    for (const auto& c : { Case { 44100.0f, 2048 }, Case { 48000.0f, 2048 }, Case { 96000.0f, 4096 }, Case { 192000.0f, 4096 } })
    {
        auto engine = makeEngine (2, 2, c.rate);
        EXPECT_EQ (engine->getLatencySamples(), c.latency) << c.rate;
        for (int s = 0; s < 2; ++s)
            engine->getSection (s).setLowLatency (true);
        EXPECT_EQ (engine->getLatencySamples(), 0) << c.rate;
    }
}

// Builds the engine directly, since makeEngine sets a rate and resets, which would hide whether
// the constructor alone leaves the sections prepared.
TEST (EngineLarynthProcessor, ConstructionPreparesBothSectionsAtTheDefaultRate)
{
    CDSP::CDSPLarynthProcessor engine (2, 2, 16, 16, 2);
    EXPECT_EQ (engine.getNumSections(), 2);
    EXPECT_FALSE (engine.isPrepareNeeded());
    for (int s = 0; s < 2; ++s)
    {
        EXPECT_FLOAT_EQ (engine.getSection (s).getSampleRate(), 44100.0f);
        EXPECT_EQ (engine.getSection (s).getNumChannels(), 2);
        EXPECT_EQ (engine.getSection (s).getMaxChannels(), 16);
    }
    EXPECT_EQ (engine.getLatencySamples(), 2048);
}

// setSampleRate only marks the change as pending: the old latency of 2048 stays in force until a
// block is processed. A bypassed block has to do this work too, otherwise the reported latency
// would stay wrong for as long as bypass lasts.
TEST (EngineLarynthProcessor, SampleRateChangeWaitsForTheNextBlockEvenWhenBypassed)
{
    auto engine = makeEngine (2, 2);
    EXPECT_TRUE (engine->setSampleRate (96000.0f));
    EXPECT_TRUE (engine->isPrepareNeeded());
    EXPECT_EQ (engine->getLatencySamples(), 2048);

    std::vector<std::vector<float>> input (2, std::vector<float> (64, 0.1f));
    render (*engine, input, 2, { 64 }, true);
    EXPECT_FALSE (engine->isPrepareNeeded());
    EXPECT_FLOAT_EQ (engine->getSection (1).getSampleRate(), 96000.0f);
    EXPECT_EQ (engine->getLatencySamples(), 4096);

    // The sections clamp what the base accepts.
    engine->setSampleRate (1000000.0f);
    // Here reset applies the pending rate without a block, and the sections hold 384000 Hz
    // although 1000000 was asked for.
    engine->reset();
    EXPECT_FLOAT_EQ (engine->getSection (0).getSampleRate(), 384000.0f);
}

// The factor 0.70710677 is one over the square root of two, so the two outputs together carry the
// power of the mono one. The sections run a single channel and the spread follows them, which is
// why left and right must match exactly.
TEST (EngineLarynthProcessor, MonoInputFeedsBothOutputsAtMinusThreeDecibels)
{
    const auto input = softNoise (12000, 3, 44100.0);
    auto mono = makeEngine (1, 1);
    auto spread = makeEngine (1, 2);
    setBothSections (*mono, 1.5f, 0.5f, 0.7f);
    setBothSections (*spread, 1.5f, 0.5f, 0.7f);
    EXPECT_EQ (spread->getSection (0).getNumChannels(), 1);

    const auto reference = render (*mono, { input }, 1, { 512 });
    const auto result = render (*spread, { input }, 2, { 512 });
    double energy = 0.0;
    for (size_t i = 0; i < input.size(); ++i)
    {
        ASSERT_FLOAT_EQ (result[0][i], reference[0][i] * 0.70710677f) << i;
        ASSERT_EQ (result[1][i], result[0][i]) << i;
        energy += reference[0][i] * reference[0][i];
    }
    // Silence would pass the comparisons above, so the reference must also carry real energy.
    EXPECT_GT (energy, 1.0);
}

// The second input is a sine, unlike the noise in the first, so any share of it mixed into the
// output would break the exact match with the mono engine.
TEST (EngineLarynthProcessor, TwoInputsOneOutputProcessTheFirstChannelOnly)
{
    const auto first = softNoise (8000, 4, 44100.0);
    const auto second = sine (300.0, 44100.0, 8000);
    auto mono = makeEngine (1, 1);
    auto narrow = makeEngine (2, 1);
    setBothSections (*mono, 0.8f, 0.3f, 1.0f);
    setBothSections (*narrow, 0.8f, 0.3f, 1.0f);
    EXPECT_EQ (narrow->getNumCommonChannels(), 1);

    const auto reference = render (*mono, { first }, 1, { 300 });
    const auto result = render (*narrow, { first, second }, 1, { 300 });
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ (result[0][i], reference[0][i]) << i;
}

TEST (EngineLarynthProcessor, OutputsWithoutAnInputAreSilenced)
{
    auto engine = makeEngine (2, 4);
    setBothSections (*engine, 1.0f, 1.0f, 1.0f);
    const auto input = softNoise (3000, 5, 44100.0);
    // Filled with ones so that a channel the engine leaves untouched fails the check. This is why
    // process is called directly here: render hands over buffers that are already zero.
    std::vector<std::vector<float>> output (4, std::vector<float> (input.size(), 1.0f));
    const float* ins[] = { input.data(), input.data() };
    float* outs[] = { output[0].data(), output[1].data(), output[2].data(), output[3].data() };
    engine->process (ins, outs, (uint32_t) input.size(), false);
    for (int c = 2; c < 4; ++c)
        for (auto v : output[(size_t) c])
            ASSERT_EQ (v, 0.0f);
}

// Equality is exact, so state carried across block borders must advance per sample and not per
// call. The cut sizes include a single sample and sizes that are not multiples of one another, to
// move the borders around.
TEST (EngineLarynthProcessor, OutputDoesNotDependOnHowTheBlockIsCut)
{
    const auto left = softNoise (20000, 6, 44100.0);
    const auto right = sine (220.0, 44100.0, 20000);
    auto whole = makeEngine (2, 2);
    auto cut = makeEngine (2, 2);
    setBothSections (*whole, 1.26f, 0.75f, 0.75f);
    setBothSections (*cut, 1.26f, 0.75f, 0.75f);

    const auto reference = render (*whole, { left, right }, 2, { 20000 });
    const auto result = render (*cut, { left, right }, 2, { 1, 7, 512, 4096, 333 });
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < left.size(); ++i)
            ASSERT_EQ (result[(size_t) c][i], reference[(size_t) c][i]) << c << ", " << i;
}

TEST (EngineLarynthProcessor, BypassedOutputIsTheInputDelayedByTheLatency)
{
    for (const float rate : { 44100.0f, 96000.0f })
    {
        auto engine = makeEngine (2, 2, rate);
        // At ratio 2 with no dry level the processed signal differs from the input, so only the
        // bypass path can produce the match below.
        setBothSections (*engine, 2.0f, 0.0f, 1.0f);
        const int latency = engine->getLatencySamples();
        // Longer than the dry ring less the latency: the engine cuts it.
        const auto input = softNoise (40000, 7, rate);
        const auto output = render (*engine, { input, input }, 2, { 40000 }, true);

        // Leaves out the switch into bypass, about 5 ms plus a sample: 222 samples at 44100 Hz and
        // 481 at 96000 Hz. With the latency added, comparison starts at samples 2270 and 4577.
        const int fade = (int) std::ceil (rate * 0.005f + 1.0f);
        for (int c = 0; c < 2; ++c)
            for (size_t i = (size_t) (fade + latency); i < input.size(); ++i)
                ASSERT_EQ (output[(size_t) c][i], input[i - (size_t) latency]) << rate << " Hz, " << i;
    }
}

TEST (EngineLarynthProcessor, UnchangedChannelCountsKeepTheSectionsRunning)
{
    const auto input = softNoise (9000, 8, 44100.0);
    auto touched = makeEngine (2, 2);
    auto untouched = makeEngine (2, 2);
    setBothSections (*touched, 1.5f, 0.5f, 1.0f);
    setBothSections (*untouched, 1.5f, 0.5f, 1.0f);

    const auto a1 = render (*touched, { input, input }, 2, { 4500 });
    const auto b1 = render (*untouched, { input, input }, 2, { 4500 });
    // Only this engine gets the repeated call. Had it cleared the sections, the history from the
    // first render would be lost and the second outputs would differ.
    touched->setNumChannels (2, 2);
    const auto a2 = render (*touched, { input, input }, 2, { 4500 });
    const auto b2 = render (*untouched, { input, input }, 2, { 4500 });
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (a2[0][i], b2[0][i]) << i;

    // Counts beyond the maxima are clamped and do not clear the sections again.
    touched->setNumChannels (20, 20);
    untouched->setNumChannels (20, 20);
    EXPECT_EQ (touched->getNumInputs(), 16);
    EXPECT_EQ (touched->getSection (0).getNumChannels(), 16);
    std::vector<std::vector<float>> wide (16, input);
    render (*touched, wide, 16, { 4000 });
    render (*untouched, wide, 16, { 4000 });
    // The request for 20 must be compared after clamping: the engine already runs 16, so nothing
    // changes. Comparing the raw 20 with 16 would look like a change and clear the sections.
    touched->setNumChannels (20, 20);
    const auto c = render (*touched, wide, 16, { 4000 });
    const auto d = render (*untouched, wide, 16, { 4000 });
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (c[15][i], d[15][i]) << i;
    EXPECT_GT (rms (c[15], 0, 9000), 0.01);
}

TEST (EngineLarynthProcessor, ChannelChangeClearsEverything)
{
    auto engine = makeEngine (2, 2);
    setBothSections (*engine, 1.0f, 1.0f, 1.0f);
    const auto input = softNoise (6000, 9, 44100.0);
    render (*engine, { input, input }, 2, { 6000 });
    engine->setNumChannels (1, 1);
    EXPECT_EQ (engine->getSection (1).getNumChannels(), 1);

    // Everything the sections and the dry ring held is gone: silence in, silence out.
    const std::vector<float> silence (3000, 0.0f);
    // The 3000 silent samples outlast the latency of 2048, so noise left over from the earlier
    // render would have time to reach the output.
    const auto output = render (*engine, { silence }, 1, { 3000 }, false);
    for (auto v : output[0])
        ASSERT_EQ (v, 0.0f);
}

TEST (EngineLarynthProcessor, EmptyBlocksAndMissingChannelsAreHarmless)
{
    auto engine = makeEngine (2, 2);
    engine->setSampleRate (48000.0f);
    // Even with no samples and null channel arrays the call must carry out the pending prepare.
    // The array pointers may be null only because the length is zero; the next call passes real
    // arrays with null entries.
    engine->process (nullptr, nullptr, 0, false);
    EXPECT_FALSE (engine->isPrepareNeeded());

    std::vector<float> out (256, 1.0f);
    const float* ins[] = { nullptr, nullptr };
    float* outs[] = { out.data(), nullptr };
    engine->process (ins, outs, 256, false);
    for (auto v : out)
        ASSERT_TRUE (std::isfinite (v));
}

TEST (EngineLarynthProcessor, SecondSectionAddsItsWetSignal)
{
    // Section B alone (A silent, no dry) against both: the sum is their outputs added.
    const auto input = softNoise (10000, 10, 44100.0);
    auto both = makeEngine (1, 1);
    auto onlyA = makeEngine (1, 1);
    auto onlyB = makeEngine (1, 1);
    // The three engines start out identical, with different ratios for the two sections, so that
    // one section's signal cannot stand in for the other's. Muting one section afterwards isolates
    // the other.
    for (auto* e : { both.get(), onlyA.get(), onlyB.get() })
    {
        setBothSections (*e, 1.0f, 0.0f, 1.0f);
        e->getSection (0).setPitchRatio (1.5f);
        e->getSection (1).setPitchRatio (0.75f);
        e->getSection (0).reset();
        e->getSection (1).reset();
    }
    onlyA->getSection (1).setLevel (0.0f);
    onlyB->getSection (0).setLevel (0.0f);

    const auto sum = render (*both, { input }, 1, { 512 });
    const auto a = render (*onlyA, { input }, 1, { 512 });
    const auto b = render (*onlyB, { input }, 1, { 512 });
    // A small tolerance is allowed because adding the two signals here need not round as the
    // engine's own sum does.
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (sum[0][i], a[0][i] + b[0][i], 1.0e-5f) << i;
    // Section B must be audible once the latency has passed, or the sum would prove nothing about
    // it.
    EXPECT_GT (rms (b[0], 4000, 4000), 0.01);
}
