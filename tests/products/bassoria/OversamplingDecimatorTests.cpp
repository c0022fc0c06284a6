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
float testSignal (int i, int channel)
{
    return 0.6f * std::sin (0.37f * (float) i + (float) channel) + ((i * 7919 + channel) % 13 == 0 ? 0.3f : 0.0f);
}
} // namespace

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
        for (int run = 0; run < 3; ++run)
        {
            if (run == 2)
            {
                // A new design keeps the state in both.
                reference.setParameters (1, 0.5f, 80.0f, c.cutoff * 0.8f, c.order);
                design.setParameters (1, 0.5f, 80.0f, c.cutoff * 0.8f, c.order);
                decimator.copyDesign (design);
            }
            for (int ch = 0; ch < 2; ++ch)
            {
                for (size_t i = 0; i < input.size(); ++i)
                    input[i] = testSignal ((int) i + run * 1000, ch);
                decimator.decimate (input.data(), output.data(), 200, c.factor, ch);
                for (int j = 0; j < 200; ++j)
                {
                    float expected = 0.0f;
                    for (int sub = 0; sub < c.factor; ++sub)
                        expected = reference.processSample (input[(size_t) (j * c.factor + sub)], ch);
                    ASSERT_EQ (std::memcmp (&expected, &output[(size_t) j], sizeof expected), 0)
                        << "run " << run << ", channel " << ch << ", output " << j;
                }
            }
        }

        reference.reset();
        decimator.reset();
        EXPECT_EQ (decimator.processSample (0.5f, 0), reference.processSample (0.5f, 0));
    }
}
