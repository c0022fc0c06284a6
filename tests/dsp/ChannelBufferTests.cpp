/*
 * Checks that a multichannel sample buffer starts silent, keeps its contents only when a resize
 * changes nothing, and has room in each channel after mixed resizes. The second half checks the
 * raw-array helpers for copying, scaling and filling samples. Comparisons are exact, since the
 * values used are exactly representable as floats.
 */
#include <dsp/ChannelBuffer.h>
#include <dsp/SampleArrays.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
bool allEqual (const ChannelBuffer& b, float value)
{
    // A buffer with no channels or no samples gives true, so callers check the sizes separately.
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (b.getChannel (c)[i] != value)
                return false;
    return true;
}
} // namespace

TEST (ChannelBuffer, ConstructionAndFill)
{
    ChannelBuffer b (3, 17);
    EXPECT_EQ (b.getNumChannels(), 3);
    EXPECT_EQ (b.getNumSamples(), 17);
    EXPECT_TRUE (allEqual (b, 0.0f));
    b.fill (0.25f);
    EXPECT_TRUE (allEqual (b, 0.25f));
    EXPECT_EQ (b.getArrayOfChannels()[2], b.getChannel (2));
}

TEST (ChannelBuffer, UnchangedSizesKeepContentsOthersClear)
{
    ChannelBuffer b (2, 8);
    b.fill (1.0f);
    EXPECT_FALSE (b.setNumChannels (2));
    EXPECT_FALSE (b.setNumSamples (8));
    EXPECT_TRUE (allEqual (b, 1.0f));

    // Shrinking keeps capacity but still clears.
    EXPECT_TRUE (b.setNumSamples (4));
    EXPECT_EQ (b.getSampleCapacity(), 8);
    EXPECT_TRUE (allEqual (b, 0.0f));

    // Refilled with ones before each resize; otherwise zeros left by the previous clear would
    // satisfy the next check even if nothing had been cleared.
    b.fill (1.0f);
    EXPECT_TRUE (b.setNumChannels (1));
    EXPECT_EQ (b.getChannelCapacity(), 2);
    EXPECT_TRUE (allEqual (b, 0.0f));

    b.fill (1.0f);
    EXPECT_TRUE (b.setNumChannels (5));
    EXPECT_EQ (b.getChannelCapacity(), 5);
    EXPECT_TRUE (allEqual (b, 0.0f));
}

TEST (ChannelBuffer, GrowingSamplesAfterReducingChannelsGrowsEveryChannel)
{
    ChannelBuffer b (4, 16);
    b.setNumChannels (1);
    b.setNumSamples (1000);
    // Raising the count within capacity must find room for 1000 samples everywhere.
    EXPECT_TRUE (b.setNumChannels (4));
    EXPECT_EQ (b.getSampleCapacity(), 1000);
    // If the resize to 1000 had reached only the single active channel, this loop would write past
    // the 16 samples of the others. Values never repeat across channels: channel 0 holds 0 to 999,
    // channel 3 holds 3000 to 3999.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 1000; ++i)
            b.getChannel (c)[i] = float (c * 1000 + i);
    EXPECT_EQ (b.getChannel (3)[999], 3999.0f);
    EXPECT_NE (b.getChannel (0), b.getChannel (3));
}

TEST (SampleArrays, CopyApplyGainAndFilledArrays)
{
    std::vector<float> src = { 1, 2, 3, 4, 5, 6, 7 }, dst (7, 0.0f);
    copySamples (dst.data(), src.data(), 7);
    EXPECT_EQ (dst, src);

    // Same pointer, null pointers and zero counts are no-ops.
    copySamples (src.data(), src.data(), 7);
    copySamples (nullptr, src.data(), 7);
    copySamples (dst.data(), nullptr, 7);
    std::vector<float> untouched (7, 9.0f);
    copySamples (untouched.data(), src.data(), 0);
    EXPECT_EQ (untouched, std::vector<float> (7, 9.0f));

    // Odd counts exercise the four-at-a-time loop and its tail.
    applyGain (dst.data(), 7, 0.5f);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ (dst[i], src[i] * 0.5f);
    // Floats just above 1 are about 1.2e-7 apart, so this gain rounds to exactly 1 and the last
    // sample stays 7 * 0.5 = 3.5.
    applyGain (dst.data(), 7, 1.0f + 1e-8f);
    EXPECT_EQ (dst[6], 3.5f);

    auto filled = createFilledArray (5, -1.5f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (filled[size_t (i)], -1.5f);
}
