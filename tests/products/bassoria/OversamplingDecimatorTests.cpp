// The engine's running decimator against the filter whose design it copies: bit for bit the same
// output for the orders the engine uses and for others, through a redesign that keeps the state.
#include <bassoria/engine/OversamplingDecimator.h>

#include <dsp/filters/EllipticFilter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Sine plus a 0.3 step on every 13th sample, so that sharp edges reach the filter as well. The
// channel shifts both parts: 7919 leaves 2 modulo 13, which puts the steps at i = 0, 13, 26 for
// channel 0 and at i = 6, 19, 32 for channel 1. The product stays within int up to i = 271181, far
// above the indices used here.
float testSignal (int i, int channel)
{
    return 0.6f * std::sin (0.37f * (float) i + (float) channel) + ((i * 7919 + channel) % 13 == 0 ? 0.3f : 0.0f);
}
} // namespace

// The reference filters audio, while the second elliptic filter only supplies coefficients to the
// decimator. Keeping them apart means that copying a design cannot touch the reference's state.
TEST (OversamplingDecimator, MatchesTheEllipticFilterSampleForSample)
{
    struct Case
    {
        int order;
        float cutoff;
        int factor;
        const char* why;
    };
    const Case cases[] = {
        { 10, 0.14f, 3, "oversampled by 3: the unrolled path of order 10" },
        { 10, 0.2f, 2, "oversampled by 2" },
        { 2, 0.25f, 1, "the reduced-rate smoothing filter: the unrolled path of order 2" },
        { 5, 0.2f, 3, "any other order takes the general path" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        EllipticFilter reference (2, 2);
        EllipticFilter design (2, 2);
        reference.setParameters (1, 0.5f, 80.0f, c.cutoff, c.order);
        design.setParameters (1, 0.5f, 80.0f, c.cutoff, c.order);
        OversamplingDecimator decimator (2, design.getCapacity());
        decimator.copyDesign (design);
        EXPECT_EQ (design.getNumCoefficients(), c.order + 1); // the unrolled paths are chosen by this count

        std::vector<float> input ((size_t) (200 * c.factor));
        std::vector<float> output (200);
        // Run 1 continues with the state run 0 left behind, and run 2 does so under new
        // coefficients, for example a cutoff of 0.14 x 0.8 = 0.112. Nothing is reset between runs,
        // so an error in the carried state shows up in the later ones.
        for (int run = 0; run < 3; ++run)
        {
            if (run == 2)
            {
                // A new design keeps the state in both.
                reference.setParameters (1, 0.5f, 80.0f, c.cutoff * 0.8f, c.order);
                design.setParameters (1, 0.5f, 80.0f, c.cutoff * 0.8f, c.order);
                decimator.copyDesign (design);
            }
            // The channels are filtered one after the other, so this also fails if one channel's
            // pass disturbs the state of the other.
            for (int ch = 0; ch < 2; ++ch)
            {
                for (size_t i = 0; i < input.size(); ++i)
                    input[i] = testSignal ((int) i + run * 1000, ch);
                decimator.decimate (input.data(), output.data(), 200, c.factor, ch);
                for (int j = 0; j < 200; ++j)
                {
                    float expected = 0.0f;
                    // The reference must take in every input sample to keep its state right, but
                    // only the last result of each group is kept: at factor 3, output 0 is the
                    // result for input 2.
                    for (int sub = 0; sub < c.factor; ++sub)
                        expected = reference.processSample (input[(size_t) (j * c.factor + sub)], ch);
                    // Comparing the bytes is stricter than comparing floats: 0.0 and -0.0 would
                    // count as different here.
                    ASSERT_EQ (std::memcmp (&expected, &output[(size_t) j], sizeof expected), 0)
                        << "run " << run << ", channel " << ch << ", output " << j;
                }
            }
        }

        // With the state cleared on both sides, a single sample through the one-sample call has to
        // agree too; the loop above used only the block call.
        reference.reset();
        decimator.reset();
        EXPECT_EQ (decimator.processSample (0.5f, 0), reference.processSample (0.5f, 0));
    }
}

// Both channels in one pass, against the elliptic filter itself; the state comparisons and
// copies the engine uses to filter one channel for two equal ones; the clear flag.
TEST (OversamplingDecimator, StereoPassAndChannelStatesMatchTheEllipticFilter)
{
    for (int order : { 10, 2, 5 })
    {
        SCOPED_TRACE (order);
        EllipticFilter reference (2, 2), design (2, 2);
        reference.setParameters (1, 0.5f, 80.0f, 0.14f, order);
        design.setParameters (1, 0.5f, 80.0f, 0.14f, order);
        OversamplingDecimator decimator (2, design.getCapacity());
        decimator.copyDesign (design);
        EXPECT_TRUE (decimator.isClear());
        // Before any input both channels hold the same cleared state, so they compare as equal.
        EXPECT_TRUE (decimator.channelsEqual (0, 1));

        constexpr int factor = 3, outputs = 150;
        std::vector<float> left (outputs * factor), right (outputs * factor), outLeft (outputs), outRight (outputs);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = testSignal ((int) i, 0);
            right[i] = testSignal ((int) i, 1);
        }
        decimator.decimateStereo (left.data(), right.data(), outLeft.data(), outRight.data(), outputs, factor);
        EXPECT_FALSE (decimator.isClear());
        for (int j = 0; j < outputs; ++j)
        {
            // The array outlives the inner loops, so after three sub-samples it holds the last
            // result of each channel, matching the one output kept per group.
            float expected[2] = {};
            for (int sub = 0; sub < factor; ++sub)
                for (int ch = 0; ch < 2; ++ch)
                    expected[ch] = reference.processSample ((ch == 0 ? left : right)[(size_t) (j * factor + sub)], ch);
            ASSERT_EQ (expected[0], outLeft[(size_t) j]) << "output " << j;
            ASSERT_EQ (expected[1], outRight[(size_t) j]) << "output " << j;
        }
        EXPECT_FALSE (decimator.channelsEqual (0, 1));

        // Channel 0's state copied to channel 1: both then filter alike.
        decimator.copyChannelState (0, 1);
        EXPECT_TRUE (decimator.channelsEqual (0, 1));
        // Both channels now get the left signal. Equal state and equal input must give equal
        // output, which is what allows one channel's result to stand for both.
        decimator.decimateStereo (left.data(), left.data(), outLeft.data(), outRight.data(), outputs, factor);
        for (int j = 0; j < outputs; ++j)
            ASSERT_EQ (outLeft[(size_t) j], outRight[(size_t) j]) << "output " << j;

        decimator.reset();
        EXPECT_TRUE (decimator.isClear());
    }
}
