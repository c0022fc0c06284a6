// A section's running anti-imaging filter against the filter whose design it copies: bit for bit
// the same output for the orders the sections use and for others, through a redesign that keeps
// the state and a reset.
#include <larynth/dsp/HeldInputLowPass.h>

#include <dsp/filters/EllipticFilter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

TEST (HeldInputLowPass, MatchesTheEllipticFilterFedTheHeldInput)
{
    struct Case
    {
        int order;
        float cutoff;
        int steps;
        const char* why;
    };
    const Case cases[] = {
        { 6, 0.13f, 3, "three times held, order 6: the unrolled path" },
        { 4, 0.2f, 2, "twice held, low-latency order 4: the unrolled path" },
        { 6, 0.3f, 1, "not oversampled" },
        { 3, 0.2f, 3, "any other order takes the general path" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        EllipticFilter reference (2, 2), design (2, 2);
        reference.setParameters (1, 0.1f, 80.0f, c.cutoff, c.order);
        design.setParameters (1, 0.1f, 80.0f, c.cutoff, c.order);
        HeldInputLowPass filter (2, design.getCapacity());
        filter.copyDesign (design);
        EXPECT_EQ (design.getNumCoefficients(), c.order + 1); // the unrolled paths are chosen by this count

        constexpr std::uint32_t mask = 1023;
        std::vector<float> ring (mask + 1, 0.0f);
        std::uint32_t position = 1000; // wraps during the run
        for (int i = 0; i < 600; ++i)
        {
            if (i == 300)
            {
                reference.setParameters (1, 0.1f, 80.0f, c.cutoff * 0.9f, c.order);
                design.setParameters (1, 0.1f, 80.0f, c.cutoff * 0.9f, c.order);
                filter.copyDesign (design);
            }
            if (i == 450)
            {
                reference.reset();
                filter.reset();
            }
            const int ch = i % 2;
            const float x = 0.7f * std::sin (0.05f * (float) i) + (i % 17 == 0 ? 0.25f : 0.0f);
            filter.processHeld (x, ch, c.steps, ring.data(), position, mask);
            for (int step = 0; step < c.steps; ++step)
            {
                const float expected = reference.processSample (x, ch);
                const float got = ring[(position + (std::uint32_t) step) & mask];
                ASSERT_EQ (std::memcmp (&expected, &got, sizeof got), 0) << "sample " << i << ", step " << step;
            }
            position = (position + (std::uint32_t) c.steps) & mask;
        }
    }
}
