#include <dsp/PeakLimiter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
bool isCleanFloat (float x)
{
    const int c = std::fpclassify (x);
    return c == FP_ZERO || c == FP_NORMAL;
}

// Runs a mono signal through in blocks of blockSize (the last one shorter).
std::vector<float> runMono (PeakLimiter& limiter, const std::vector<float>& input, int blockSize, float* minGainSeen = nullptr)
{
    std::vector<float> out (input.size());
    if (minGainSeen != nullptr)
        *minGainSeen = 1.0f;
    for (size_t pos = 0; pos < input.size(); pos += size_t (blockSize))
    {
        const int n = int (std::min (size_t (blockSize), input.size() - pos));
        const float* in[] = { input.data() + pos };
        float* o[] = { out.data() + pos };
        limiter.process (in, o, n);
        if (minGainSeen != nullptr)
            *minGainSeen = std::min (*minGainSeen, limiter.getMinGain());
    }
    return out;
}

std::vector<float> step (size_t before, float low, size_t after, float high)
{
    std::vector<float> v (before, low);
    v.insert (v.end(), after, high);
    return v;
}
} // namespace

TEST (PeakLimiter, LatencyBySampleRate)
{
    struct Case
    {
        float sampleRate;
        int latency;
    };
    const Case cases[] = { { 22050, 64 }, { 44100, 64 }, { 48000, 64 }, { 63999, 64 }, { 64000, 128 }, { 88200, 128 }, { 96000, 128 }, { 128000, 256 }, { 176400, 256 }, { 192000, 256 }, { 256000, 512 }, { 384000, 512 } };
    PeakLimiter limiter (2);
    EXPECT_EQ (limiter.getLatencySamples(), 64) << "built at 44100 Hz";
    for (const auto& c : cases)
    {
        limiter.setSampleRate (c.sampleRate);
        EXPECT_EQ (limiter.getLatencySamples(), c.latency) << c.sampleRate;
        EXPECT_EQ (limiter.getBlockSize(), c.latency / 8) << c.sampleRate;
    }
    EXPECT_FALSE (limiter.setSampleRate (384000.0f));
    limiter.setEnabled (false);
    EXPECT_EQ (limiter.getLatencySamples(), 0);
}

TEST (PeakLimiter, QuietSignalPassesDelayedAndUnchanged)
{
    for (float fs : { 22050.0f, 44100.0f, 96000.0f, 192000.0f, 384000.0f })
    {
        PeakLimiter limiter (1);
        limiter.setSampleRate (fs);
        const int latency = limiter.getLatencySamples();
        std::vector<float> input (5000);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = 0.5f * std::sin (0.01f * float (i)) * (i % 3 == 0 ? 1.0f : -1.0f);
        float minGain = 0;
        const auto out = runMono (limiter, input, 37, &minGain);
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_EQ (out[i], i >= size_t (latency) ? input[i - size_t (latency)] : 0.0f) << fs << " sample " << i;
        EXPECT_EQ (minGain, 1.0f);
    }
}

TEST (PeakLimiter, StepToTwiceTheCeilingNeverExceedsIt)
{
    for (float fs : { 22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f })
    {
        for (int blockSize : { 1, 37, 512, 8192 })
        {
            PeakLimiter limiter (1);
            limiter.setSampleRate (fs);
            const size_t L = size_t (limiter.getLatencySamples());
            const size_t stepAt = 1001; // not on a block boundary
            const auto input = step (stepAt, 0.5f, size_t (fs * 0.5f), 2.0f);
            float minGain = 0;
            const auto out = runMono (limiter, input, blockSize, &minGain);

            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_LE (out[i], 1.0f) << fs << " Hz, block " << blockSize << ", sample " << i;

            // Settled, the step comes out at 2 / (2 + 1e-5).
            EXPECT_NEAR (out.back(), 2.0 / (2.0 + 1e-5), 1e-6) << fs;
            // The gain comes down ahead of the step: the last quiet samples are near 0.25.
            EXPECT_NEAR (out[stepAt + L - 1], 0.25f, 0.01f) << fs;
            EXPECT_NEAR (out[stepAt + L - 1 - limiter.getBlockSize()], 0.25f, 0.03f) << fs;
            // Long before the step the quiet part is untouched.
            EXPECT_EQ (out[L + 10], 0.5f);
            EXPECT_NEAR (minGain, 0.5f, 1e-5f) << fs;
        }
    }
}

TEST (PeakLimiter, StereoPeaksLimitBothChannelsAndTheCeilingCanMove)
{
    PeakLimiter limiter (2);
    limiter.setCeiling (0.5f);
    const size_t n = 20000;
    std::vector<float> left (n), right (n);
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (size_t i = 0; i < n; ++i)
    {
        left[i] = 0.2f * noise (rng);
        right[i] = (i / 3000) % 2 == 1 ? 1.5f * noise (rng) : 0.1f * noise (rng); // bursts in one channel
    }
    std::vector<float> outLeft (left), outRight (right);
    float* io[] = { outLeft.data(), outRight.data() };
    limiter.process (io, io, int (n)); // in place
    for (size_t i = 0; i < n; ++i)
    {
        ASSERT_LE (std::abs (outLeft[i]), 0.5f) << i;
        ASSERT_LE (std::abs (outRight[i]), 0.5f) << i;
    }
    // One gain for both channels: during a burst the quiet left channel is turned down too.
    const size_t inBurst = 3000 + 2000 + 64;
    EXPECT_LT (std::abs (outLeft[inBurst]), std::abs (left[inBurst - 64]) * 0.5f + 1e-6f);
}

TEST (PeakLimiter, GainRecoversOverTheRelease)
{
    // After the loud part the main follower falls as 0.5 + 1.5 e^(-t / 0.6 s), so
    // the output climbs back as 0.5 / that level until it passes 1.
    const float fs = 44100.0f;
    PeakLimiter limiter (1);
    const size_t loudEnd = size_t (fs); // 1 s of 0.5, 1 s of 2, then 0.5 again
    auto input = step (loudEnd / 1, 0.5f, loudEnd, 2.0f);
    input.insert (input.end(), size_t (2 * fs), 0.5f);
    const auto out = runMono (limiter, input, 256);
    const size_t fallAt = 2 * loudEnd + 64; // where the drop leaves the delay

    EXPECT_NEAR (out[fallAt], 0.25f, 0.01f);
    for (double t : { 0.05, 0.1, 0.2, 0.3, 0.45, 0.6 })
    {
        const double level = 0.5 + 1.5 * std::exp (-t / 0.6);
        const double expected = 0.5 / std::max (1.0, level);
        EXPECT_NEAR (out[fallAt + size_t (t * fs)], expected, 0.02 * expected) << t << " s after the drop";
    }
    EXPECT_EQ (out[fallAt + size_t (fs)], 0.5f) << "fully recovered after a second";
}

TEST (PeakLimiter, DisabledIsBitExactWithoutDelay)
{
    PeakLimiter limiter (2);
    EXPECT_TRUE (limiter.setEnabled (false));
    EXPECT_FALSE (limiter.setEnabled (false));
    std::vector<float> a (999), b (999);
    std::mt19937 rng (9);
    std::uniform_real_distribution<float> dist (-4.0f, 4.0f);
    for (size_t i = 0; i < a.size(); ++i)
    {
        a[i] = dist (rng);
        b[i] = dist (rng);
    }
    a[5] = 1e-40f; // even denormals and signed zeros pass as they are
    a[6] = -0.0f;

    std::vector<float> outA (a.size()), outB (b.size());
    const float* in[] = { a.data(), b.data() };
    float* out[] = { outA.data(), outB.data() };
    limiter.process (in, out, int (a.size()));
    EXPECT_EQ (std::memcmp (outA.data(), a.data(), a.size() * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (outB.data(), b.data(), b.size() * sizeof (float)), 0);

    auto copyA = a;
    float* io[] = { copyA.data(), outB.data() };
    limiter.process (io, io, int (a.size()));
    EXPECT_EQ (std::memcmp (copyA.data(), a.data(), a.size() * sizeof (float)), 0);
    EXPECT_EQ (limiter.getMinGain(), 1.0f);

    // Enabling starts from a cleared delay: the first look-ahead samples are silent.
    EXPECT_TRUE (limiter.setEnabled (true));
    std::vector<float> quiet (100, 0.25f);
    const float* quietIn[] = { quiet.data(), quiet.data() };
    limiter.process (quietIn, out, 100);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (outA[size_t (i)], 0.0f);
    EXPECT_EQ (outA[64], 0.25f);
}

TEST (PeakLimiter, LongSilenceAfterLoudSignalLeavesNoDenormals)
{
    for (float fs : { 44100.0f, 384000.0f })
    {
        PeakLimiter limiter (2);
        limiter.setSampleRate (fs);
        const size_t n = size_t (fs);
        std::vector<float> loud (n), silence (n, 0.0f);
        for (size_t i = 0; i < n; ++i)
            loud[i] = 3.0f * std::sin (0.05f * float (i));
        std::vector<float> out (n);
        const float* in[] = { loud.data(), loud.data() };
        float* o[] = { out.data(), out.data() };
        limiter.process (in, o, int (n));
        const float* quiet[] = { silence.data(), silence.data() };
        for (int seconds = 0; seconds < 60; ++seconds) // a minute of silence
            limiter.process (quiet, o, int (n));

        EXPECT_TRUE (isCleanFloat (limiter.getFollower())) << limiter.getFollower();
        EXPECT_TRUE (isCleanFloat (limiter.getHoldFollower())) << limiter.getHoldFollower();
        EXPECT_TRUE (isCleanFloat (limiter.getGain()));
        for (int b = 0; b < PeakLimiter::numBlocks; ++b)
        {
            EXPECT_TRUE (isCleanFloat (limiter.getLevel (b))) << b;
            EXPECT_TRUE (isCleanFloat (limiter.getBlockPeak (b))) << b;
        }
        for (float x : out)
            ASSERT_TRUE (isCleanFloat (x));
    }
}

TEST (PeakLimiter, NonFiniteInputIsMuted)
{
    PeakLimiter limiter (1);
    std::vector<float> input (1000, 0.5f);
    input[100] = std::numeric_limits<float>::quiet_NaN();
    input[200] = std::numeric_limits<float>::infinity();
    input[300] = -std::numeric_limits<float>::infinity();
    const auto out = runMono (limiter, input, 64);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_TRUE (std::isfinite (out[i])) << i;
    EXPECT_EQ (out[164], 0.0f);
    EXPECT_EQ (out[500], 0.5f);
}

// A block of zeros behind a delay of zeros skips the per-sample work: its output must be
// exactly zero, and the gain must move on as if every sample had been processed. Held against
// the same signal with its silence replaced by 1e-30 (far below every level the limiter
// reacts to), which goes through the per-sample path.
TEST (PeakLimiter, SilenceBetweenLoudPassagesKeepsTheGainCourse)
{
    const auto loud = [] (size_t n)
    {
        std::vector<float> v (n);
        for (size_t i = 0; i < n; ++i)
            v[i] = 2.5f * std::sin (0.05f * (float) i);
        return v;
    };
    // Silence against the same course with a level far below the followers' resolution, which
    // steps every sample: after a short pause the gain still recovers; after a long one, and after
    // a passage that never reached the ceiling, the followers decay through blocks of zeros
    // while the gain rests at 1.
    struct Case
    {
        float amplitude;
        size_t silence;
    };
    for (const auto& row : { Case { 2.5f, 6000 }, Case { 2.5f, 150000 }, Case { 0.8f, 6000 }, Case { 0.8f, 60000 } })
    for (int blockSize : { 512, 100, 1 })
    {
        const auto signal = [&loud, row] (float quiet)
        {
            auto v = loud (3000);
            v.insert (v.end(), row.silence, quiet);
            const auto again = loud (3000);
            v.insert (v.end(), again.begin(), again.end());
            for (auto& x : v)
                x = std::abs (x) > 1e-20f ? x * row.amplitude / 2.5f : x;
            return v;
        };
        const auto zeros = signal (0.0f);
        const auto tiny = signal (1e-30f);
        SCOPED_TRACE (testing::Message() << "amplitude " << row.amplitude << " silence " << row.silence << " block " << blockSize);
        PeakLimiter skipping (1), stepping (1);
        for (auto* l : { &skipping, &stepping })
        {
            l->setSampleRate (48000.0f);
            l->reset();
        }
        float minSkipping = 1.0f, minStepping = 1.0f;
        const auto a = runMono (skipping, zeros, blockSize, &minSkipping);
        const auto b = runMono (stepping, tiny, blockSize, &minStepping);
        EXPECT_EQ (minSkipping, minStepping);
        if (row.amplitude > 1.0f)
            EXPECT_LT (minSkipping, 0.5f);
        else
            EXPECT_EQ (minSkipping, 1.0f);
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_NEAR (a[i], b[i], 1e-20f) << "sample " << i;
        // The last loud passage came through limited and identical.
        const size_t resumed = 3000 + row.silence + 100;
        for (size_t i = resumed; i < a.size(); ++i)
            ASSERT_EQ (a[i], b[i]) << "sample " << i;
        for (size_t i = 3100; i < resumed - 100; ++i)
            ASSERT_EQ (a[i], 0.0f) << "sample " << i;
        EXPECT_EQ (skipping.getFollower(), stepping.getFollower());
        EXPECT_EQ (skipping.getHoldFollower(), stepping.getHoldFollower());
    }
}

namespace
{
// The limiter's course written out sample by sample as its algorithm reads, with its settings at
// their defaults: the delay ring, the per-block peak, the gain ramp within a block and the block
// end's followers, window and gains.
struct PlainLimiter
{
    PlainLimiter (int channels, float fs) : numChannels (channels)
    {
        lookAhead = fs < 64000.0f ? 64u : (fs < 128000.0f ? 128u : (fs < 256000.0f ? 256u : 512u));
        blockSize = lookAhead / 8;
        ring.assign ((size_t) channels, std::vector<float> (lookAhead, 0.0f));
        float sum = 0.0f;
        w[0] = 0.0f;
        for (int i = 0; i < 7; ++i)
        {
            w[i + 1] = (float) std::sqrt ((1.0 - std::cos ((i + 0.5) * 2.0 * 3.141592653589793 / 7)) / 2.0);
            sum += w[i + 1];
        }
        for (float& x : w)
            x /= sum;
        const auto coeff = [this, fs] (float t) { return std::exp (-(float) blockSize / std::max (1.0f, t * fs)); };
        attack = coeff (0.02f);
        release = coeff (0.6f);
        hold = coeff (0.01f);
    }

    void process (const float* const* in, float* const* out, int n)
    {
        minGain = 1.0f;
        for (int i = 0; i < n; ++i)
        {
            float peak = 0.0f;
            for (int c = 0; c < numChannels; ++c)
            {
                const float x = std::abs (in[c][i]) < 1e30f ? in[c][i] : 0.0f;
                const float delayed = ring[(size_t) c][writeIndex];
                ring[(size_t) c][writeIndex] = x;
                out[c][i] = delayed * gain;
                peak = std::max (peak, std::abs (x));
            }
            peaks[blockIndex] = std::max (peaks[blockIndex], peak);
            gain = previous + (float) ((writeIndex % blockSize) + 1) * (1.0f / (float) blockSize) * (next - previous);
            writeIndex = (writeIndex + 1) % lookAhead;
            if (writeIndex % blockSize != 0)
                continue;
            float m = peaks[0];
            for (float p : peaks)
                m = std::max (m, p);
            follower = (follower - m) * (m >= follower ? attack : release) + m;
            holdFollower = (holdFollower - m) * hold + m;
            follower = follower < 1e-15f ? 0.0f : follower;
            holdFollower = holdFollower < 1e-15f ? 0.0f : holdFollower;
            levels[blockIndex] = std::max (m, std::max (follower, holdFollower));
            float level = 1e-5f;
            for (unsigned j = 0; j < 8; ++j)
                level += levels[(blockIndex + 1 + j) % 8] * w[j];
            previous = next;
            next = level > 1.0f ? 1.0f / level : 1.0f;
            minGain = std::min (minGain, next);
            blockIndex = (blockIndex + 1) % 8;
            peaks[blockIndex] = 0.0f;
        }
    }

    int numChannels;
    unsigned lookAhead = 64, blockSize = 8, writeIndex = 0, blockIndex = 0;
    std::vector<std::vector<float>> ring;
    float w[8] = {}, peaks[8] = {}, levels[8] = {};
    float attack = 0.0f, release = 0.0f, hold = 0.0f, follower = 0.0f, holdFollower = 0.0f;
    float gain = 1.0f, previous = 1.0f, next = 1.0f, minGain = 1.0f;
};
} // namespace

TEST (PeakLimiter, AnyBlockSizeFollowsThePerSampleCourse)
{
    // Stereo bursts above and below the ceiling, with NaN, Inf and silence among them, at the
    // rates of every look-ahead, in blocks that start and end anywhere within a gain block.
    for (float fs : { 48000.0f, 96000.0f, 192000.0f, 384000.0f })
        for (int blockSize : { 1, 3, 8, 13, 64, 100, 512, 1031 })
        {
            SCOPED_TRACE (testing::Message() << fs << " Hz, blocks of " << blockSize);
            const int length = 12000;
            std::vector<float> input[2];
            for (int c = 0; c < 2; ++c)
            {
                input[c].resize ((size_t) length);
                for (int i = 0; i < length; ++i)
                {
                    const float envelope = (i / 1500) % 3 == 0 ? 2.5f : ((i / 1500) % 3 == 1 ? 0.4f : 0.0f);
                    input[c][(size_t) i] = envelope * std::sin (0.013f * (float) i * (float) (c + 1));
                }
                input[c][700] = std::nanf ("");
                input[c][2001 + c] = std::numeric_limits<float>::infinity();
            }
            PeakLimiter limiter (2);
            limiter.setSampleRate (fs);
            limiter.reset();
            PlainLimiter plain (2, fs);
            std::vector<float> out[2], expected[2];
            for (int c = 0; c < 2; ++c)
            {
                out[c].resize ((size_t) length);
                expected[c].resize ((size_t) length);
            }
            for (int pos = 0; pos < length; pos += blockSize)
            {
                const int n = std::min (blockSize, length - pos);
                const float* in[] = { input[0].data() + pos, input[1].data() + pos };
                float* o[] = { out[0].data() + pos, out[1].data() + pos };
                float* e[] = { expected[0].data() + pos, expected[1].data() + pos };
                limiter.process (in, o, n);
                plain.process (in, e, n);
                ASSERT_EQ (limiter.getMinGain(), plain.minGain) << "block at " << pos;
            }
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (out[c][(size_t) i], expected[c][(size_t) i]) << "channel " << c << " sample " << i;
        }
}
