/*
 * Tests the base class the engines share: bypass crossfade, latency-matched dry signal, channel
 * handling, lazy preparation and denormal flags. Two small subclasses stand in for engines, one
 * with its own process and delay, the other only reporting a latency. Checks of the bypassed
 * signal compare samples after the crossfade has ended, where the output must equal the dry input
 * exactly.
 */
#include <dsp/engine/Processor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <xmmintrin.h>

namespace
{
// Neighbouring samples differ by 0.001, so a shift by one sample fails an exact comparison. The
// pattern repeats after 10007 samples, which divides neither 16384 nor 65536, so a slip by one
// such block is caught too.
std::vector<float> ramp (size_t n, float offset = 1.0f)
{
    std::vector<float> x (n);
    for (size_t i = 0; i < n; ++i)
        x[i] = offset + static_cast<float> (i % 10007) * 0.001f;
    return x;
}

// A minimal engine in the frame the engines keep: it delays its input by a fixed
// latency (its "processing") and spreads a mono input.
class DelayEngine : public CDSP::Processor
{
public:
    // Four lines match the maximum of four channels passed to the base, so the channel count can
    // grow without resizing them. The extra slot makes a latency of 0 valid.
    DelayEngine (uint8_t ins, uint8_t outs, int latencySamples)
        : Processor (ins, outs, 4, 4), latency (latencySamples), lines (4, std::vector<float> (static_cast<size_t> (latencySamples) + 1, 0.0f))
    {
    }

    int getLatencySamples() const override { return latency; }

    void prepare() override
    {
        ++prepareCount;
        Processor::prepare();
    }

    // The dry input is stored before any output is written, because input and output may share
    // buffers. The flags are saved after the early return, so an empty call has nothing to
    // restore. A pending prepare runs even when bypassed, unlike in the base process. Pointers of
    // the common channels must not be null.
    void process (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass) override
    {
        if (numSamples == 0)
            return;
        saveAndSetDenormalBits();
        csrInside = _mm_getcsr();
        storeDryInput (inputs, numSamples);
        if (prepareNeeded)
            prepare();
        const int common = getNumCommonChannels();
        for (int c = 0; c < common; ++c)
        {
            auto& line = lines[static_cast<size_t> (c)];
            auto& position = positions[static_cast<size_t> (c)];
            for (uint32_t i = 0; i < numSamples; ++i)
            {
                // Writing first and then reading the next slot yields the oldest sample. With
                // latency 5 the line has 6 slots, so that slot holds the input from 5 samples
                // earlier; with latency 0 the position stays at 0 and the input comes straight
                // back.
                line[position] = inputs[c][i];
                position = (position + 1) % line.size();
                outputs[c][i] = line[position];
            }
        }
        // Spreading comes before the crossfade so that bypass fades the finished outputs; the
        // other way round, it would spread samples already blended with the dry signal.
        spreadOutputChannels (outputs, numSamples);
        applyBypassCrossfade (outputs, numSamples, bypass);
        restoreDenormalBits();
    }

    int latency;
    int prepareCount = 0;
    unsigned csrInside = 0;
    std::vector<std::vector<float>> lines;
    std::vector<size_t> positions = std::vector<size_t> (4, 0);
};

// Overrides only the latency and keeps the base process, so the delay seen under bypass comes from
// the base's dry ring.
class LatentPassThrough : public CDSP::Processor
{
public:
    LatentPassThrough (uint8_t ins, uint8_t outs, int latencySamples) : Processor (ins, outs, 4, 4), latency (latencySamples) {}
    int getLatencySamples() const override { return latency; }
    int latency;
};
} // namespace

TEST (Processor, BypassCrossfadeReachesOneOnThe222ndSampleAt44k)
{
    CDSP::Processor processor (1, 1, 1, 1);

    // One sample at a time, so the mix can be read after each.
    int reachedAt = -1;
    // At the default 44100 Hz, 5 ms is 220.5 samples; one more gives 221.5, so the mix is complete
    // on sample 222. The cap of 400 ends the loop if it never arrives, leaving -1 to fail the
    // check.
    for (int i = 0; i < 400 && reachedAt < 0; ++i)
    {
        float x = 0.5f, y = 0.0f;
        const float* i1[] = { &x };
        float* o1[] = { &y };
        processor.process (i1, o1, 1, true);
        if (processor.getBypassMix() >= 1.0f)
            reachedAt = i + 1;
        else
            EXPECT_LT (processor.getBypassMix(), 1.0f);
    }
    EXPECT_EQ (reachedAt, 222);
    EXPECT_EQ (processor.getBypassMix(), 1.0f);

    int backAt = -1;
    for (int i = 0; i < 400 && backAt < 0; ++i)
    {
        float x = 0.5f, y = 0.0f;
        const float* i1[] = { &x };
        float* o1[] = { &y };
        processor.process (i1, o1, 1, false);
        if (processor.getBypassMix() <= 0.0f)
            backAt = i + 1;
    }
    EXPECT_EQ (backAt, 222);
}

TEST (Processor, UnbypassedOutputIsBitIdenticalToTheEngineOutput)
{
    DelayEngine engine (2, 2, 5);
    auto left = ramp (1000), right = ramp (1000, -1.0f);
    std::vector<float> outL (1000), outR (1000);
    const float* ins[] = { left.data(), right.data() };
    float* outs[] = { outL.data(), outR.data() };
    engine.process (ins, outs, 1000, false);
    for (size_t i = 5; i < 1000; ++i)
    {
        ASSERT_EQ (outL[i], left[i - 5]);
        ASSERT_EQ (outR[i], right[i - 5]);
    }
}

TEST (Processor, BypassedOutputIsTheInputDelayedByTheLatencyForAnyHostBlock)
{
    for (uint32_t blockSize : { 1u, 333u, 16384u, 65536u })
        for (int latency : { 0, 7, 3000 })
        {
            LatentPassThrough processor (2, 2, latency);
            const size_t total = std::max<size_t> (70000, 3 * blockSize);
            const auto left = ramp (total), right = ramp (total, 5.0f);
            std::vector<float> outL (total), outR (total);
            for (size_t pos = 0; pos < total; pos += blockSize)
            {
                const auto n = static_cast<uint32_t> (std::min<size_t> (blockSize, total - pos));
                const float* ins[] = { left.data() + pos, right.data() + pos };
                float* outs[] = { outL.data() + pos, outR.data() + pos };
                processor.processBlock (ins, outs, n, true);
            }
            // After the 5 ms crossfade the output is the dry input L samples late.
            for (size_t i = 300 + static_cast<size_t> (latency); i < total; ++i)
            {
                ASSERT_EQ (outL[i], left[i - static_cast<size_t> (latency)]) << "block " << blockSize << " latency " << latency << " at " << i;
                ASSERT_EQ (outR[i], right[i - static_cast<size_t> (latency)]) << "block " << blockSize << " latency " << latency << " at " << i;
            }
        }
}

TEST (Processor, EngineCalledThroughProcessBlockStaysAlignedOnLongBlocks)
{
    DelayEngine engine (1, 1, 100);
    const size_t total = 65536 * 2;
    const auto input = ramp (total);
    std::vector<float> output (total);
    for (size_t pos = 0; pos < total; pos += 65536)
    {
        const float* ins[] = { input.data() + pos };
        float* outs[] = { output.data() + pos };
        engine.processBlock (ins, outs, 65536, true);
    }
    // By sample 400 the 222-sample fade is over and the 100-sample delay is filled, so the output
    // must follow the delayed input, also across the block border at 65536.
    for (size_t i = 400; i < total; ++i)
        ASSERT_EQ (output[i], input[i - 100]) << i;
}

TEST (Processor, MonoInputSpreadsToTwoOutputsAndOnlyTheCommonChannelHasADryRing)
{
    DelayEngine engine (1, 2, 0);
    const auto input = ramp (600);
    std::vector<float> outL (600), outR (600);
    const float* ins[] = { input.data() };
    float* outs[] = { outL.data(), outR.data() };
    engine.process (ins, outs, 300, false);
    for (size_t i = 0; i < 300; ++i)
    {
        ASSERT_FLOAT_EQ (outL[i], input[i] * 0.70710677f);
        ASSERT_FLOAT_EQ (outR[i], input[i] * 0.70710677f);
    }

    const float* ins2[] = { input.data() + 300 };
    float* outs2[] = { outL.data() + 300, outR.data() + 300 };
    engine.process (ins2, outs2, 300, true);
    EXPECT_EQ (outL[599], input[599]) << "fully bypassed: the dry input";
    EXPECT_EQ (outR[599], 0.0f) << "the second output has no dry ring";
}

TEST (Processor, ThreeInputsTwoOutputsUseTwoRings)
{
    CDSP::Processor processor (3, 2, 3, 2);
    EXPECT_EQ (processor.getNumCommonChannels(), 2);
    const auto a = ramp (500), b = ramp (500, 2.0f), c = ramp (500, 3.0f);
    std::vector<float> outA (500), outB (500);
    const float* ins[] = { a.data(), b.data(), c.data() };
    float* outs[] = { outA.data(), outB.data() };
    processor.process (ins, outs, 500, true);
    EXPECT_EQ (outA[499], a[499]);
    EXPECT_EQ (outB[499], b[499]);
}

TEST (Processor, SampleRateChangesAreLazy)
{
    DelayEngine engine (1, 1, 0);
    EXPECT_FALSE (engine.setSampleRate (44100.0f));
    // The next float is about 0.0039 higher, a relative change of 8.9e-8, below the epsilon of
    // 1.19e-7. An absolute comparison with epsilon would see a new rate here.
    EXPECT_FALSE (engine.setSampleRate (std::nextafter (44100.0f, 50000.0f))) << "within one float epsilon";
    EXPECT_FALSE (engine.isPrepareNeeded());
    // A rate of 0 is raised to 1. The change only sets the flag; prepare itself waits for the
    // reset below.
    EXPECT_TRUE (engine.setSampleRate (0.0f));
    EXPECT_EQ (engine.getSampleRate(), 1.0f);
    EXPECT_TRUE (engine.isPrepareNeeded());
    EXPECT_EQ (engine.prepareCount, 0);
    engine.reset();
    EXPECT_EQ (engine.prepareCount, 1);
    EXPECT_FALSE (engine.isPrepareNeeded());
}

TEST (Processor, BasePrepareWaitsWhileBypassed)
{
    class Counting : public CDSP::Processor
    {
    public:
        Counting() : Processor (1, 1, 1, 1) {}
        void prepare() override
        {
            ++count;
            Processor::prepare();
        }
        int count = 0;
    } processor;

    processor.setSampleRate (96000.0f);
    float x = 1.0f, y = 0.0f;
    const float* ins[] = { &x };
    float* outs[] = { &y };
    // The base process leaves a pending prepare alone while bypass is requested. The request
    // survives, so the next active block runs it, once.
    processor.process (ins, outs, 1, true);
    EXPECT_EQ (processor.count, 0);
    processor.process (ins, outs, 1, false);
    EXPECT_EQ (processor.count, 1);
    processor.process (ins, outs, 0, false);
    EXPECT_EQ (processor.count, 1);
}

TEST (Processor, ChannelChangesKeepOrClearTheRings)
{
    LatentPassThrough processor (1, 1, 10);
    std::vector<float> k (400), ko (400);
    // Values start at 1, so no stored sample can be mistaken for the zeros of a cleared ring;
    // k[390] is 391.
    for (size_t i = 0; i < 400; ++i)
        k[i] = static_cast<float> (i + 1);
    const float* kin[] = { k.data() };
    float* kout[] = { ko.data() };
    processor.process (kin, kout, 400, true);

    // The next block's first output is the dry sample 10 before it: k[390].
    std::vector<float> silence (5, 0.0f), so (5);
    const float* sin[] = { silence.data() };
    float* sout[] = { so.data() };
    processor.setNumChannels (1, 1);
    processor.process (sin, sout, 5, true);
    EXPECT_EQ (so[0], k[390]) << "an unchanged setNumChannels keeps the dry ring";

    processor.process (kin, kout, 400, true);
    // The count ends where it began, yet the change in between must still discard the stored
    // samples.
    processor.setNumChannels (2, 2);
    processor.setNumChannels (1, 1);
    processor.process (sin, sout, 5, true);
    EXPECT_EQ (so[0], 0.0f) << "a change clears it";

    DelayEngine engine (2, 2, 3);
    engine.setNumChannels (2, 2);
    EXPECT_EQ (engine.prepareCount, 0);
    // Requests above the maximum are clamped to 4. Going from 2 to 4 is a real change, and prepare
    // runs at once rather than with the next block.
    engine.setNumChannels (9, 9);
    EXPECT_EQ (engine.getNumInputs(), 4);
    EXPECT_EQ (engine.getNumOutputs(), 4);
    EXPECT_EQ (engine.prepareCount, 1);
}

TEST (Processor, DenormalBitsAreSetInsideAndRestoredAfter)
{
    const unsigned before = _mm_getcsr();
    // Bit 0x8000 of MXCSR is flush-to-zero and 0x0040 is denormals-are-zero. Both are cleared
    // first, so finding them set inside process proves that the engine set them.
    _mm_setcsr (before & ~0x8040u);
    DelayEngine engine (1, 1, 0);
    float x = 1.0f, y = 0.0f;
    const float* ins[] = { &x };
    float* outs[] = { &y };
    engine.process (ins, outs, 1, false);
    EXPECT_EQ (engine.csrInside & 0x8040u, 0x8040u);
    EXPECT_EQ (_mm_getcsr() & 0x8040u, 0u);

    // With only flush-to-zero set beforehand, a restore that merely cleared both bits would fail
    // here.
    _mm_setcsr ((before & ~0x8040u) | 0x8000u);
    engine.process (ins, outs, 1, false);
    EXPECT_EQ (_mm_getcsr() & 0x8040u, 0x8000u) << "the host's own bits come back";
    _mm_setcsr (before);
}

TEST (Processor, NullChannelPointersAreSkipped)
{
    CDSP::Processor processor (2, 3, 2, 3);
    const auto input = ramp (64);
    // The fill of 9 shows that the third output, which has no input of its own, is actively
    // cleared rather than left alone.
    std::vector<float> out (64, 9.0f), extra (64, 9.0f);
    const float* ins[] = { input.data(), nullptr };
    float* outs[] = { out.data(), nullptr, extra.data() };
    processor.process (ins, outs, 64, false);
    EXPECT_EQ (out, input);
    EXPECT_EQ (extra, std::vector<float> (64, 0.0f));
}

TEST (Processor, CrossfadeLastsFiveMillisecondsAtEveryRate)
{
    for (float fs : { 22050.0f, 48000.0f, 96000.0f, 384000.0f })
    {
        CDSP::Processor processor (1, 1, 1, 1);
        processor.setSampleRate (fs);
        // The same sum that gives 222 at 44100 Hz gives 240 + 1 = 241 at 48000 Hz. The tolerance
        // of one sample below allows for rounding as the mix builds up.
        const auto expected = static_cast<int> (std::ceil (fs * 0.005f + 1.0f));
        std::vector<float> in (static_cast<size_t> (expected) + 10, 0.25f), out (in.size());
        int reached = -1;
        for (size_t i = 0; i < in.size() && reached < 0; ++i)
        {
            const float* ins[] = { in.data() + i };
            float* outs[] = { out.data() + i };
            processor.process (ins, outs, 1, true);
            if (processor.getBypassMix() >= 1.0f)
                reached = static_cast<int> (i) + 1;
        }
        EXPECT_NEAR (reached, expected, 1) << fs;
    }
}
