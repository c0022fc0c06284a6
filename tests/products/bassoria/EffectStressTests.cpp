/*
 * Runs the chorus, delay and reverb through one common driver interface and checks that their
 * output stays finite, bounded and free of subnormal values. A driver is created by name, prepared
 * once for a sample rate, then given random parameters before audio is processed in place. The
 * parametrised test repeats the last two steps block by block for thirty seconds of noise, while
 * the second test sets parameters once and follows half a second of noise with a long silence. The
 * random sources start from fixed states, so a failing run can be repeated.
 */
#include "EffectTestHelpers.h"

#include <bassoria/effects/ChorusEffect.h>
#include <bassoria/effects/DelayEffect.h>
#include <bassoria/effects/ReverbEffect.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace effect_test;

namespace
{
// Drives one effect the way the processor does: parameters pushed at the start
// of every block, random block sizes (1, odd, and larger than any host block).
struct EffectDriver
{
    // Drivers are owned and destroyed through a pointer to this base, so the destructor has to be
    // virtual.
    virtual ~EffectDriver() = default;
    virtual void prepare (float sampleRate) = 0;
    virtual void randomise (TestNoise& random, float sampleRate) = 0;
    virtual void process (float* const* channels, int numSamples) = 0;
    // Upper limit for the absolute output value, given input noise in [-1, 1).
    virtual float bound() const = 0;
};

// Samples in 20 ms, rounded to nearest: 441 at 22050 Hz, 7680 at 384 kHz.
int rampFor (float sampleRate)
{
    return static_cast<int> (std::floor (0.02f * sampleRate + 0.5f));
}

struct ChorusDriver : EffectDriver
{
    ChorusEffect chorus{ 2, 2 };

    void prepare (float sampleRate) override
    {
        chorus.setSampleRate (sampleRate);
        chorus.reset();
    }

    void randomise (TestNoise& random, float sampleRate) override
    {
        if (random.uniform (0, 1) < 0.02f)
            chorus.setEnabled (! chorus.isEnabled());

        // Exactly zero would hardly ever come out of the uniform draw, so one block in twenty or
        // so forces it.
        chorus.setLevel (random.uniform (0, 1) < 0.05f ? 0.0f : random.uniform (0, 1));
        chorus.setDelay (0.0051f);
        chorus.setDepth (0.005f);
        chorus.setRate (random.uniform (0.01f, 20.0f));
        chorus.setLowPassFrequency (random.uniform (200.0f, 22000.0f));
        chorus.setHighPassFrequency (random.uniform (10.0f, 3000.0f));
        chorus.selectMode0();
        chorus.setRampLength (rampFor (sampleRate));
    }

    void process (float* const* channels, int numSamples) override { chorus.process (channels, channels, numSamples); }
    float bound() const override { return 4.0f; }
};

struct DelayDriver : EffectDriver
{
    DelayEffect delay{ 2, 2 };
    float sampleRate = 44100.0f;

    void prepare (float rate) override
    {
        sampleRate = rate;
        // The delay line is allocated first, before the rate is set and the state is reset; the
        // other two drivers have no such step.
        delay.allocateDelayLine();
        delay.setSampleRate (rate);
        delay.reset();
    }

    void randomise (TestNoise& random, float rate) override
    {
        if (random.uniform (0, 1) < 0.02f)
            delay.setEnabled (! delay.isEnabled());

        // A length in sixteenths at a tempo; tempo and length change rarely.
        if (random.uniform (0, 1) < 0.05f)
        {
            const float bpm = random.uniform (20.0f, 300.0f);
            const float sixteenths = std::floor (random.uniform (0.0f, 64.0f));
            // For example, 8 sixteenths at 120 bpm and 48 kHz give 8 x 60 / 1920 = 0.25 s, or
            // 12000 samples. A draw below 1 gives length 0, and 63 sixteenths at 20 bpm reach
            // about 11.8 s.
            delay.setLength (std::floor (sixteenths * 60.0f / std::max (16.0f * bpm, 1.0f) * rate + 0.5f));
        }

        // Level and feedback share one draw. Squaring favours small values and keeps the feedback
        // below 1, so 0.9 becomes 0.81.
        const float p = random.uniform (0, 1);
        delay.setLevel (p * p);
        delay.setFeedback (p * p);
        delay.selectMode1();
        delay.setHighPassFrequency (random.uniform (10.0f, 3000.0f));
        delay.setLowPassFrequency (random.uniform (200.0f, 22000.0f));
        delay.setRampLength (rampFor (rate));
    }

    void process (float* const* channels, int numSamples) override { delay.process (channels, channels, numSamples); }
    // Much looser than the other limits because repeats pile up: a plain loop with a steady
    // feedback of 0.99 can build up to 1 / (1 - 0.99) = 100 times its input.
    float bound() const override { return 200.0f; }
};

struct ReverbDriver : EffectDriver
{
    ReverbEffect reverb{ 2, 2 };

    void prepare (float sampleRate) override
    {
        reverb.setSampleRate (sampleRate);
        reverb.reset();
    }

    void randomise (TestNoise& random, float sampleRate) override
    {
        if (random.uniform (0, 1) < 0.02f)
            reverb.setEnabled (! reverb.isEnabled());

        // The product of two draws leans towards small amounts. Wet and dry then cross over on
        // curves: 0 gives wet 0 and dry 1, while 0.5 gives 0.75 for both.
        const float a = random.uniform (0, 1) * random.uniform (0, 1);
        reverb.setWetLevel (1.0f - (1.0f - a) * (1.0f - a));
        reverb.setDryLevel (1.0f - a * a);
        reverb.setDecayAmount (random.uniform (0, 1), 0.5f, 0.55f);
        reverb.setHighPass (random.uniform (10.0f, 3000.0f), 0.70710677f);
        reverb.setLowPass (random.uniform (200.0f, 22000.0f), 0.70710677f);
        reverb.setRampLength (rampFor (sampleRate));
    }

    void process (float* const* channels, int numSamples) override { reverb.process (channels, channels, numSamples); }
    float bound() const override { return 20.0f; }
};

struct StressCase
{
    const char* effect;
    float sampleRate;
};

// Names other than "chorus" and "delay" yield the reverb driver, so a new effect needs its own
// branch here.
std::unique_ptr<EffectDriver> makeDriver (const std::string& name)
{
    if (name == "chorus")
        return std::make_unique<ChorusDriver>();
    if (name == "delay")
        return std::make_unique<DelayDriver>();
    return std::make_unique<ReverbDriver>();
}

class EffectStress : public testing::TestWithParam<StressCase>
{
};
} // namespace

TEST_P (EffectStress, ThirtySecondsOfNoiseWithRandomChangesStayFiniteAndBounded)
{
    const auto [effect, sampleRate] = GetParam();
    auto driver = makeDriver (effect);
    driver->prepare (sampleRate);

    // Separate generators keep the audio independent of the decisions: a driver may draw any
    // number of values without shifting the noise samples.
    TestNoise random;
    random.state = 777;
    TestNoise noise;
    constexpr int maxBlock = 4096;
    std::vector<float> left (maxBlock), right (maxBlock);
    float* channels[] = { left.data(), right.data() };
    const auto total = static_cast<long> (30.0f * sampleRate);
    float peak = 0.0f;

    for (long done = 0; done < total;)
    {
        const float pick = random.uniform (0, 1);
        // Roughly a tenth of the blocks hold one sample, a fifth an odd count from 1 to 199, and
        // the rest up to the buffer size.
        int blockSize = pick < 0.1f ? 1 : (pick < 0.3f ? 2 * static_cast<int> (random.uniform (0, 100)) + 1 : static_cast<int> (random.uniform (1, maxBlock)));
        // Trims the last block so that the run ends exactly at the total.
        blockSize = static_cast<int> (std::min<long> (blockSize, total - done));

        driver->randomise (random, sampleRate);

        for (int i = 0; i < blockSize; ++i)
        {
            // The buffers are refilled for each block because processing in place has overwritten
            // them with output.
            left[static_cast<size_t> (i)] = noise.next();
            right[static_cast<size_t> (i)] = noise.next();
        }

        driver->process (channels, blockSize);

        for (int i = 0; i < blockSize; ++i)
            for (const float s : { left[static_cast<size_t> (i)], right[static_cast<size_t> (i)] })
            {
                // This check has to catch NaN itself, since std::max below would keep the old peak
                // when compared with one.
                ASSERT_TRUE (std::isfinite (s)) << effect << " at " << done + i;
                ASSERT_FALSE (isSubnormal (s)) << effect << " at " << done + i;
                peak = std::max (peak, std::abs (s));
            }

        done += blockSize;
    }

    EXPECT_LT (peak, driver->bound()) << effect << " at " << sampleRate;
}

// The name generator casts the rate to int because test names may not contain the decimal point
// that a float would print; the results look like "chorus22050".
INSTANTIATE_TEST_SUITE_P (AllEffectsAndRates, EffectStress,
                          testing::Values (StressCase{ "chorus", 22050.0f }, StressCase{ "chorus", 48000.0f }, StressCase{ "chorus", 384000.0f },
                                           StressCase{ "delay", 22050.0f }, StressCase{ "delay", 48000.0f }, StressCase{ "delay", 384000.0f },
                                           StressCase{ "reverb", 22050.0f }, StressCase{ "reverb", 48000.0f }, StressCase{ "reverb", 384000.0f }),
                          [] (const testing::TestParamInfo<StressCase>& info)
                          { return std::string (info.param.effect) + std::to_string (static_cast<int> (info.param.sampleRate)); });

TEST (EffectStress, SilenceAfterLoudInputLeavesNoDenormals)
{
    // Tails decay towards zero; nothing subnormal may come out, even without
    // flush-to-zero (the processor's block callback turns it on as well).
    constexpr float sampleRate = 44100.0f;
    constexpr int loud = 22050;
    constexpr int silent = 30 * 44100;

    for (const char* effect : { "chorus", "delay", "reverb" })
    {
        auto driver = makeDriver (effect);
        driver->prepare (sampleRate);
        TestNoise random;
        // Called once, so the settings hold through the noise and the whole tail.
        driver->randomise (random, sampleRate);
        TestNoise noise;
        std::vector<float> left (loud + silent, 0.0f), right (loud + silent, 0.0f);

        for (int i = 0; i < loud; ++i)
        {
            left[static_cast<size_t> (i)] = noise.next();
            right[static_cast<size_t> (i)] = noise.next();
        }

        float* channels[] = { left.data(), right.data() };
        // The noise and the zeros after it go through in a single call of 1345050 samples.
        driver->process (channels, loud + silent);

        for (size_t i = 0; i < left.size(); ++i)
        {
            // An exact zero passes, as it is not classed as subnormal; a tail may therefore end in
            // true silence.
            ASSERT_FALSE (isSubnormal (left[i])) << effect << " at " << i;
            ASSERT_FALSE (isSubnormal (right[i])) << effect << " at " << i;
        }
    }
}
