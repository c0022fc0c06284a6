/*
 * Runs samples through single filters and cascades and compares the output with independent
 * references: a direct-form recursion in double, the designed response, or the same filters
 * applied one by one. Input is repeatable noise or a sine. Further tests step the coefficient ramp
 * by hand and check which calls clear the filter memory and which keep it. Since filters carry
 * state from sample to sample, the tests reset them or build new ones wherever two runs have to
 * start alike.
 */
#include <dsp/filters/BiquadCascade.h>
#include <dsp/filters/BiquadFilter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
// A linear congruential generator, so equal seeds give equal sequences, which the tests use to
// recreate an input they have overwritten. The unsigned arithmetic wraps around by definition.
std::vector<float> noise (int n, unsigned seed)
{
    std::vector<float> x (static_cast<size_t> (n));
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^23 and
        // subtracting 1 gives the range from -1 up to, but not including, 1; seed 0 yields about
        // -0.528 first.
        v = static_cast<float> (seed >> 8) / 8388608.0f - 1.0f;
    }
    return x;
}

// Reference: direct form I in double.
struct DirectForm
{
    // The member order is also the initialiser order used below (a1, a2, b0, b1, b2); the four
    // history values start at zero, like a filter at rest.
    double a1, a2, b0, b1, b2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value has to be moved before the newer one is overwritten, or both histories
        // would hold the same sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Measures gain by comparing output and input energy over the second half of a one-second sine. It
// clears the filter's state first and needs a frequency above zero, since a silent input would
// divide 0 by 0.
double sineGainDb (BiquadFilter& filter, float fs, double hz)
{
    filter.reset();
    const int n = static_cast<int> (fs); // one second: long enough to settle
    double energyIn = 0, energyOut = 0;
    for (int i = 0; i < n; ++i)
    {
        const float x = static_cast<float> (std::sin (2.0 * M_PI * hz * i / fs));
        const float y = filter.processSample (x, 0);
        // The first half second is left out so that the start-up transient does not count; at 20
        // Hz ten full cycles still remain.
        if (i >= n / 2)
        {
            energyIn += static_cast<double> (x) * x;
            energyOut += static_cast<double> (y) * y;
        }
    }
    // Energies are squared amplitudes, hence the factor 10 instead of 20.
    return 10.0 * std::log10 (energyOut / energyIn);
}
} // namespace

TEST (BiquadFilter, StateSpaceSectionEqualsTheDirectForm)
{
    struct Set
    {
        double a1, a2, b0, b1, b2;
    };
    const Set sets[] = {
        { -1.8, 0.81, 0.01, 0.02, 0.01 },      // narrow resonant low-pass
        { 0.5, 0.2, 1.0, -0.3, 0.7 },          // arbitrary stable
        { -1.99, 0.9901, 0.5, -1.0, 0.5 },     // poles close to DC
        { 1.2, 0.6, 0.2, 0.0, -0.2 },          // poles near Nyquist
        { -0.3, 0.0, 2.0, 0.4, 0.0 },          // first order
    };
    const auto input = noise (4000, 11);
    for (const auto& s : sets)
    {
        BiquadFilter filter (1, 1);
        const double a[3] = { 1, s.a1, s.a2 }, b[3] = { s.b0, s.b1, s.b2 };
        // Coefficients go in directly, without a design, so the test covers the processing alone.
        filter.setCoefficients (a, b);
        DirectForm reference { s.a1, s.a2, s.b0, s.b1, s.b2 };
        double maxError = 0, maxValue = 0;
        for (float x : input)
        {
            const double expected = reference.process (x);
            maxError = std::max (maxError, std::abs (filter.processSample (x, 0) - expected));
            maxValue = std::max (maxValue, std::abs (expected));
        }
        // The error is taken relative to the largest output, because the sets differ widely in
        // gain and the filter returns float while the reference stays in double.
        EXPECT_LT (maxError / maxValue, 2e-4) << s.a1 << ", " << s.a2;
    }
}

TEST (BiquadFilter, SetCoefficientsNormalisesByA0)
{
    BiquadFilter filter (1, 1);
    // Dividing by a0 = 2 gives -0.5 and 0.25 for a, and 2, 1 and 0.5 for b. These values have no
    // rounding in binary, so exact comparison is valid.
    const double a[3] = { 2, -1, 0.5 }, b[3] = { 4, 2, 1 };
    filter.setCoefficients (a, b);
    const auto& t = filter.getTarget();
    EXPECT_EQ (t.a0, 1.0);
    EXPECT_EQ (t.a1, -0.5);
    EXPECT_EQ (t.a2, 0.25);
    EXPECT_EQ (t.b0, 2.0);
    EXPECT_EQ (t.b1, 1.0);
    EXPECT_EQ (t.b2, 0.5);
}

// Ties the design to the audio path: the gain is measured on processed samples instead of being
// computed from coefficients.
TEST (BiquadFilter, MeasuredSineGainMatchesTheDesignedResponse)
{
    struct Case
    {
        float fs;
        int type;
        float f, q, gainDb;
        double at, expectedDb;
    };
    const Case cases[] = {
        { 44100, 2, 1000, 0.70710677f, 0, 1000, -3.0103 },
        { 96000, 6, 2000, 2.0f, 9, 2000, 9.0 },
        { 48000, 4, 200, 0.70710677f, -12, 20, -12.0 },
        { 384000, 3, 50, 0.70710677f, 0, 50, -3.0103 },
        { 22050, 16, 3000, 4.0f, 0, 3000, 0.0 },
    };
    for (const auto& c : cases)
    {
        BiquadFilter filter (1, 1);
        filter.setParameters (c.fs, c.type, c.f, c.q, 1, c.gainDb);
        EXPECT_NEAR (sineGainDb (filter, c.fs, c.at), c.expectedDb, 0.05) << c.type << " at " << c.fs;
    }
}

TEST (BiquadFilter, TypeZeroIsTheIdentity)
{
    BiquadFilter filter (2, 2, 3);
    // Three sections, a linear gain of 2 and 12 dB are all requested, yet type 0 must return the
    // input bit for bit on both channels.
    filter.setParameters (48000, 0, 1000, 3, 2.0f, 12.0f, 0, 3);
    for (float x : noise (100, 3))
    {
        EXPECT_EQ (filter.processSample (x, 0), x);
        EXPECT_EQ (filter.processSample (x, 1), x);
    }
}

TEST (BiquadFilter, SectionsInSeriesEqualRepeatedFiltering)
{
    BiquadFilter three (1, 1, 4), one (1, 1);
    three.setParameters (48000, 2, 700, 2.0f, 1, 0, 0, 3);
    one.setParameters (48000, 2, 700, 2.0f, 1, 0, 0, 1);
    EXPECT_EQ (three.getNumSections(), 3);

    auto reference = noise (512, 5);
    for (int pass = 0; pass < 3; ++pass)
    {
        // Each pass stands for a separate section that starts at rest; without the reset, the tail
        // of the previous pass would leak into the next.
        one.reset();
        for (auto& v : reference)
            v = one.processSample (v, 0);
    }
    // The same seed recreates the input, since the reference was filtered in place.
    const auto input = noise (512, 5);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (three.processSample (input[i], 0), reference[i], 1e-5f) << i;

    // The argument is a fraction of the sample rate, so 0.02 is 960 Hz here. Powers of sections in
    // series multiply, hence the cube.
    EXPECT_NEAR (three.getPowerResponse (0.02f), std::pow (one.getPowerResponse (0.02f), 3.0f), 1e-6f);

    BiquadFilter pass (1, 1, 4);
    pass.setParameters (48000, 0, 700, 2.0f, 1, 0, 0, 3);
    for (float f : { 0.0f, 0.1f, 0.5f, 0.7f })
        EXPECT_FLOAT_EQ (pass.getPowerResponse (f), 1.0f);

    // More sections than allocated are clamped.
    BiquadFilter two (1, 1, 2);
    two.setParameters (48000, 2, 700, 2.0f, 1, 0, 0, 9);
    EXPECT_EQ (two.getNumSections(), 2);
}

TEST (BiquadFilter, PowerResponseMatchesTheComplexResponse)
{
    BiquadFilter filter (1, 1);
    filter.setParameters (44100, 6, 1000, 1.5f, 1, 8);
    const auto& t = filter.getTarget();
    // The fraction 0.0226757 is 1000 Hz at 44100, the centre of the peak, where 8 dB is a power of
    // 6.31.
    for (double fraction : { 0.0001, 0.01, 0.0226757, 0.1, 0.3, 0.5 })
    {
        const std::complex<double> z1 = std::polar (1.0, -2.0 * M_PI * fraction), z2 = z1 * z1;
        // std::norm is the squared magnitude, which matches a power response. The tolerance scales
        // with it, so it is a relative one.
        const double expected = std::norm ((t.b0 + t.b1 * z1 + t.b2 * z2) / (1.0 + t.a1 * z1 + t.a2 * z2));
        EXPECT_NEAR (filter.getPowerResponse (static_cast<float> (fraction)), expected, expected * 1e-5) << fraction;
    }
    // Above half the rate the response is taken at half the rate.
    EXPECT_FLOAT_EQ (filter.getPowerResponse (0.8f), filter.getPowerResponse (0.5f));
}

TEST (BiquadFilter, RampReachesTheTargetExactlyAfterItsLength)
{
    // Length 1 is the edge case: the loop below does not run and the first step has to land on the
    // target.
    for (uint32_t length : { 1u, 2u, 7u, 256u })
    {
        BiquadFilter filter (1, 1);
        filter.setParameters (48000, 2, 500, 0.70710677f, 1, 0);
        filter.setRampLength (length);
        // This must be a copy; a reference to the current set would move along with the ramp.
        const auto before = filter.getCurrent();
        filter.setParameters (48000, 2, 5000, 0.70710677f, 1, 0);
        const auto target = filter.getTarget();
        EXPECT_EQ (filter.getCurrent().a1, before.a1) << "nothing moves before the first step";

        for (uint32_t i = 0; i + 1 < length; ++i)
        {
            // The function returns true for every step it takes, including the last, and false
            // once nothing is left.
            ASSERT_TRUE (filter.advanceCoefficientRamp());
            // Linear in the direct form: t = remaining / length.
            const double t = static_cast<double> (length - 1 - i) / length;
            // With length 7 the first step leaves t = 6/7 of the distance and the sixth leaves
            // 1/7.
            EXPECT_NEAR (filter.getCurrent().a1, target.a1 + (before.a1 - target.a1) * t, 1e-6);
        }
        ASSERT_TRUE (filter.advanceCoefficientRamp());
        // Exact equality requires that the last step lands on the target itself, without rounding
        // left over from the steps before it.
        EXPECT_EQ (filter.getCurrent().a1, target.a1);
        EXPECT_EQ (filter.getCurrent().b0, target.b0);
        EXPECT_EQ (filter.getCurrent().c2, target.c2);
        EXPECT_FALSE (filter.advanceCoefficientRamp()) << "length " << length;
    }
}

TEST (BiquadFilter, RampEdgeCases)
{
    BiquadFilter filter (1, 1);
    filter.setParameters (48000, 2, 500, 0.70710677f, 1, 0);
    filter.setRampLength (0);
    filter.setParameters (48000, 2, 5000, 0.70710677f, 1, 0);
    EXPECT_EQ (filter.getCurrent().a1, filter.getTarget().a1) << "no ramp length: applies at once";
    EXPECT_FALSE (filter.advanceCoefficientRamp());

    filter.setRampLength (100);
    const double a[3] = { 1, filter.getTarget().a1, filter.getTarget().a2 };
    const double b[3] = { filter.getTarget().b0, filter.getTarget().b1, filter.getTarget().b2 };
    // Feeding the target back in must be recognised as no change, although it arrives through the
    // other setter.
    filter.setCoefficients (a, b);
    EXPECT_EQ (filter.getRampRemaining(), 0u) << "the same set starts no ramp";

    // A change during a ramp continues from where the ramp stands.
    filter.setParameters (48000, 2, 200, 0.70710677f, 1, 0);
    for (int i = 0; i < 50; ++i)
        filter.advanceCoefficientRamp();
    const auto midway = filter.getCurrent();
    // The new ramp starts at the halfway coefficients, so nothing jumps, and it gets the full 100
    // steps instead of the 50 that were left.
    filter.setParameters (48000, 2, 8000, 0.70710677f, 1, 0);
    EXPECT_EQ (filter.getCurrent().a1, midway.a1);
    EXPECT_EQ (filter.getRampRemaining(), 100u);

    // Unchanged parameters do not restart the running ramp.
    filter.advanceCoefficientRamp();
    // One step has been taken, so 99 remain. Code that sets the same parameters again and again
    // therefore does not hold the ramp back.
    filter.setParameters (48000, 2, 8000, 0.70710677f, 1, 0);
    EXPECT_EQ (filter.getRampRemaining(), 99u);

    // A reset ends the ramp by jumping to the target as well as clearing the memory.
    filter.reset();
    EXPECT_EQ (filter.getRampRemaining(), 0u);
    EXPECT_EQ (filter.getCurrent().a1, filter.getTarget().a1);
}

// Changes that keep the filter's structure keep its memory; a new type or section count clears it.
TEST (BiquadFilter, ResetRulesOfSetParameters)
{
    const auto loud = noise (64, 9);
    const auto feed = [&] (BiquadFilter& f) {
        for (float x : loud)
            f.processSample (x, 0);
    };
    // The output for a zero input after feeding shows whether the state survived.
    const auto ringing = [] (BiquadFilter& f) { return f.processSample (0.0f, 0) != 0.0f; };

    BiquadFilter filter (1, 1, 2);
    filter.setParameters (48000, 2, 1000, 2.0f, 1, 0);
    feed (filter);
    filter.setParameters (48000, 2, 1200, 2.0f, 1, 0);
    EXPECT_TRUE (ringing (filter)) << "a frequency change keeps the state";

    // Feeding again fills the memory, so a zero output afterwards can only come from the reset.
    feed (filter);
    filter.setParameters (48000, 3, 1200, 2.0f, 1, 0);
    EXPECT_FALSE (ringing (filter)) << "a type change resets";

    feed (filter);
    filter.setParameters (48000, 3, 1200, 2.0f, 1, 0, 0, 2);
    EXPECT_FALSE (ringing (filter)) << "a section-count change resets";
}

TEST (BiquadFilter, StoredLimitsAndChannelCounts)
{
    BiquadFilter filter (1, 2);
    // All three values lie below their minimum and are raised: the rate to 1 Hz, the frequency to
    // 5 Hz and Q to 0.01.
    filter.setParameters (0.5f, 2, 1.0f, 0.001f, 1, 0);
    EXPECT_EQ (filter.getParameters().sampleRate, 1.0f);
    EXPECT_EQ (filter.getParameters().frequency, 5.0f);
    EXPECT_EQ (filter.getParameters().q, 0.01f);

    BiquadFilter channels (1, 2);
    channels.setParameters (48000, 2, 1000, 2.0f, 1, 0);
    // The filter was built for two channels, so a request for 7 is cut down to 2.
    channels.setNumChannels (7);
    EXPECT_EQ (channels.getNumChannels(), 2);
    for (float x : noise (32, 1))
        channels.processSample (x, 1);
    channels.setNumChannels (2);
    EXPECT_NE (channels.processSample (0.0f, 1), 0.0f) << "the same count does not clear";
    // Going down to one channel and back is a real change each time, so channel 1 comes back
    // without its old ringing.
    channels.setNumChannels (1);
    channels.setNumChannels (2);
    EXPECT_EQ (channels.processSample (0.0f, 1), 0.0f) << "a changed count clears";
}

TEST (BiquadFilter, WithoutStateItOnlyCopiesAndAnswersResponses)
{
    // With zero channels the filter can still be designed and asked for its response, which suits
    // drawing a curve.
    BiquadFilter responseOnly (0, 0);
    responseOnly.setParameters (48000, 2, 1000, 0.70710677f, 1, 0);
    EXPECT_NEAR (10.0 * std::log10 (responseOnly.getPowerResponse (1000.0f / 48000.0f)), -3.0103, 0.01);

    std::vector<float> in = noise (16, 2), out (16, 0.0f);
    const float* ins[] = { in.data() };
    float* outs[] = { out.data() };
    // Output that was zero beforehand stays zero, as no channel is active to be filtered or
    // copied.
    responseOnly.processBlock (ins, outs, 16);
    EXPECT_EQ (out, std::vector<float> (16, 0.0f)) << "no active channel, nothing written";
}

TEST (BiquadFilter, BlockProcessingEqualsSampleProcessingForAnyBlockSize)
{
    // Size 17 leaves a rest of 10 samples out of 1200, and 1000 leaves 200, so short final blocks
    // are covered too.
    for (int blockSize : { 1, 3, 17, 64, 1000 })
    {
        BiquadFilter blockwise (2, 2, 2), samplewise (2, 2, 2);
        for (auto* f : { &blockwise, &samplewise })
        {
            f->setRampLength (50);
            f->setParameters (44100, 6, 1000, 1.0f, 1, 6, 0, 2);
            // The reset makes the first design current at once; the next call then starts a
            // 50-step ramp from it. In blocks of 17 this ramp crosses two block borders, and in
            // blocks of 64 it ends inside the first.
            f->reset();
            f->setParameters (44100, 6, 3000, 1.0f, 1, -6, 0, 2); // ramp running
        }
        auto left = noise (1200, 4), right = noise (1200, 8);
        auto refLeft = left, refRight = right;
        for (size_t i = 0; i < refLeft.size(); ++i)
        {
            // The ramp moves once per sample frame, before either channel, as both channels share
            // the coefficients. Advancing it per channel would run it at twice the speed.
            samplewise.advanceCoefficientRamp();
            refLeft[i] = samplewise.processSample (refLeft[i], 0);
            refRight[i] = samplewise.processSample (refRight[i], 1);
        }
        for (int pos = 0; pos < 1200; pos += blockSize)
        {
            const int n = std::min (blockSize, 1200 - pos);
            float* chans[] = { left.data() + pos, right.data() + pos };
            blockwise.processBlock (chans, n);
        }
        for (size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_FLOAT_EQ (left[i], refLeft[i]) << "block " << blockSize << " sample " << i;
            ASSERT_FLOAT_EQ (right[i], refRight[i]) << "block " << blockSize << " sample " << i;
        }
    }
}

TEST (BiquadFilter, IdentityBlocksCopyOrLeaveAlone)
{
    // No parameters are set: a new filter is an identity, and its out-of-place call must still
    // copy the input.
    BiquadFilter pass (1, 1);
    std::vector<float> in = noise (10, 6), out (10, 0.0f);
    const float* ins[] = { in.data() };
    float* outs[] = { out.data() };
    pass.processBlock (ins, outs, 10);
    EXPECT_EQ (out, in);
}

TEST (BiquadCascade, EqualsItsFiltersInSeries)
{
    BiquadCascade cascade (1, 1, 4);
    BiquadFilter low (1, 1), peak (1, 1), shelf (1, 1);
    // Slot 2 is never set, so it has to act as a pass between the peak and the shelf.
    cascade.setFilterParameters (0, 48000, 2, 8000, 0.70710677f, 1, 0);
    cascade.setFilterParameters (1, 48000, 6, 1000, 2.0f, 1, 6);
    cascade.setFilterParameters (3, 48000, 5, 5000, 0.70710677f, 1, -3);
    cascade.setFilterParameters (4, 48000, 3, 100, 0.70710677f, 1, 0); // beyond the count: ignored
    low.setParameters (48000, 2, 8000, 0.70710677f, 1, 0);
    peak.setParameters (48000, 6, 1000, 2.0f, 1, 6);
    shelf.setParameters (48000, 5, 5000, 0.70710677f, 1, -3);

    auto viaBlock = noise (300, 12);
    float* chans[] = { viaBlock.data() };
    // Keeps the input, because the cascade overwrites viaBlock in place.
    const auto input = viaBlock;
    cascade.processBlock (chans, 300);
    // Clears the memory left by the block run, so that the sample-by-sample run starts from the
    // same state.
    cascade.reset();
    for (size_t i = 0; i < input.size(); ++i)
    {
        const float expected = shelf.processSample (peak.processSample (low.processSample (input[i], 0), 0), 0);
        ASSERT_FLOAT_EQ (cascade.processSample (input[i], 0), expected) << i;
        ASSERT_FLOAT_EQ (viaBlock[i], expected) << i;
    }
}

TEST (BiquadCascade, SingleFilterTurnsTheOthersIntoPasses)
{
    BiquadCascade cascade (1, 1, 3);
    // Gives slot 1 a 12 dB peak first, so the test shows that setSingleFilter replaces it and does
    // not just fill slot 0.
    cascade.setFilterParameters (1, 48000, 6, 1000, 2.0f, 1, 12);
    cascade.setSingleFilter (48000, 3, 200, 0.70710677f, 1, 0);
    EXPECT_EQ (cascade.getFilter (0).getType(), 3);
    EXPECT_EQ (cascade.getFilter (1).getType(), 0);
    EXPECT_EQ (cascade.getFilter (2).getType(), 0);
    EXPECT_EQ (cascade.getFilter (1).getTarget().b0, 1.0);

    BiquadFilter reference (1, 1);
    reference.setParameters (48000, 3, 200, 0.70710677f, 1, 0);
    for (float x : noise (100, 13))
        ASSERT_FLOAT_EQ (cascade.processSample (x, 0), reference.processSample (x, 0));
}

TEST (BiquadCascade, RampsAndChannelsReachEveryFilter)
{
    BiquadCascade cascade (1, 2, 2);
    cascade.setRampLength (10);
    // The cascade has two channels, so 5 is cut to 2 in both of its filters.
    cascade.setNumChannels (5);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (cascade.getFilter (i).getRampLength(), 10u);
        EXPECT_EQ (cascade.getFilter (i).getNumChannels(), 2);
    }
    cascade.setFilterParameters (0, 48000, 2, 1000, 1, 1, 0);
    cascade.setFilterParameters (1, 48000, 2, 1000, 1, 1, 0);
    // The type changed, so both were reset and took their first design at once.
    cascade.setFilterParameters (0, 48000, 2, 3000, 1, 1, 0);
    // Only the frequency differs from the previous call, so this starts a ramp instead of a reset.
    cascade.setFilterParameters (1, 48000, 2, 3000, 1, 1, 0);
    // Ten calls match the ramp length; a single call steps the ramps of both filters.
    for (int i = 0; i < 10; ++i)
        cascade.advanceCoefficientRamps();
    EXPECT_EQ (cascade.getFilter (0).getCurrent().a1, cascade.getFilter (0).getTarget().a1);
    EXPECT_EQ (cascade.getFilter (1).getCurrent().a1, cascade.getFilter (1).getTarget().a1);
}
