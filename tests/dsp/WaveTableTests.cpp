/*
 * Compares each generated wave table with a shape written independently as a function of the
 * position in the cycle, or with known generator outputs for the random types. Most tests obtain
 * their data through tableOf(), which sets the gain, selects a type and copies the 128 entries
 * out. The remaining tests use the class directly to check its default state, the interpolation
 * flag, unknown types and when a table is rebuilt.
 */
#include <dsp/WaveTable.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int N = 128;

// The gain is set before the type because choosing a type is what generates the table. The entries
// are copied into a vector since the table's owner is gone once the function returns.
std::vector<float> tableOf (int type, float gain = 1.0f)
{
    CDSP::WaveTable w;
    w.setGain (gain);
    w.setType (type);
    return { w.getTable(), w.getTable() + w.getTableSize() };
}

// The generator's first outputs from seed 8, worked out outside this code.
const int firstOutputsFromSeed8[] = { 64, 28170, 311, 31103, 25835, 10443 };

// Counts rebuilds by overriding the virtual generator. A table built while the base class is being
// constructed is not counted, because virtual calls made there do not reach this override.
class CountingTable : public CDSP::WaveTable
{
public:
    void generateTable() override
    {
        ++generated;
        CDSP::WaveTable::generateTable();
    }
    int generated = 0;
};
} // namespace

TEST (WaveTable, DefaultIsTheParabolicSine)
{
    CDSP::WaveTable w;
    EXPECT_EQ (w.getType(), 1);
    ASSERT_EQ (w.getTableSize(), N);
    EXPECT_TRUE (w.isInterpolated());
    const float* t = w.getTable();
    EXPECT_NEAR (t[0], 0.0f, 1e-6f);
    EXPECT_NEAR (t[32], 1.0f, 1e-6f);
    EXPECT_NEAR (t[64], 0.0f, 1e-6f);
    EXPECT_NEAR (t[96], -1.0f, 1e-6f);
    for (int i = 0; i < N / 2; ++i)
    {
        EXPECT_NEAR (t[i], -t[i + 64], 1e-6f) << "odd half-wave symmetry at " << i;
        // Adding N before the modulo keeps the index positive once i exceeds 32: i = 63 compares
        // entry 97 with entry 95.
        EXPECT_NEAR (t[(32 - i + N) % N], t[32 + i], 1e-6f) << "symmetric about the peak at " << i;
        // Two parabolas: 16 t (|t| - 1/2) around the cycle.
        const double p = double (i) / N - 0.5;
        // At i = 32, p is -0.25 and 16 * -0.25 * (0.25 - 0.5) = 1, the positive peak.
        EXPECT_NEAR (t[i], 16.0 * p * (std::abs (p) - 0.5), 1e-5);
    }
}

TEST (WaveTable, DeterministicShapesHaveTheirDefiningValues)
{
    struct Case
    {
        int type;
        const char* name;
        double (*entry) (double t);
    };
    // Each shape written independently as a function of t = i / 128.
    const Case cases[] = {
        { 0, "silence", [] (double) { return 0.0; } },
        { 2, "cosine", [] (double t) { double p = t + 0.25 - std::floor (t + 0.25) - 0.5; return 16 * p * (std::abs (p) - 0.5); } },
        { 3, "saw up", [] (double t) { return 2 * (t - 0.5); } },
        { 4, "saw down", [] (double t) { return 2 * (0.5 - t); } },
        { 5, "square", [] (double t) { return t < 0.5 ? 1.0 : -1.0; } },
        { 6, "triangle", [] (double t) { return t < 0.5 ? 4 * t - 1 : 3 - 4 * t; } },
        { 12, "4 stairs", [] (double t) { return 2 * std::floor (4 * t) / 3 - 1; } },
        { 13, "8 stairs", [] (double t) { return 2 * std::floor (8 * t) / 7 - 1; } },
        { 14, "16 stairs", [] (double t) { return 2 * std::floor (16 * t) / 15 - 1; } },
        { 18, "ramp between holds", [] (double t) { return t < 0.25 ? -1.0 : (t < 0.75 ? 4 * t - 2 : 1.0); } },
        { 19, "exponential decay", [] (double t) { return 2 * std::exp (-4 * t) - 1; } },
        { 30, "silence again", [] (double) { return 0.0; } },
    };
    for (const auto& c : cases)
    {
        const auto table = tableOf (c.type);
        for (int i = 0; i < N; ++i)
            ASSERT_NEAR (table[size_t (i)], c.entry (double (i) / N), 1e-5) << c.name << " entry " << i;
    }

    // All eight hold-fall-hold gates: +1, a straight fall, -1.
    const double starts[] = { 0.1, 0.2, 0.3, 0.4, 0.1, 0.2, 0.3, 0.4 };
    const double widths[] = { 0.2, 0.2, 0.2, 0.2, 0.4, 0.4, 0.4, 0.4 };
    // Gate g is type 20 + g: the first four fall over 0.2 of the cycle, the last four over 0.4,
    // each group starting at 0.1 to 0.4.
    for (int g = 0; g < 8; ++g)
    {
        const auto table = tableOf (20 + g);
        for (int i = 0; i < N; ++i)
        {
            const double t = double (i) / N;
            const double expected = t < starts[g] ? 1.0 : (t < starts[g] + widths[g] ? 1.0 - 2.0 * (t - starts[g]) / widths[g] : -1.0);
            ASSERT_NEAR (table[size_t (i)], expected, 1e-5) << "gate type " << 20 + g << " entry " << i;
        }
        // The fall passes 0 half way: at start + width / 2.
        const int middle = int (std::lround ((starts[g] + widths[g] / 2) * N));
        // The midpoint is only checked where it falls on a whole entry: types 23 and 26 cross 0 at
        // entry 64, while type 20 crosses at 25.6, between two entries.
        if (std::abs ((starts[g] + widths[g] / 2) * N - middle) < 1e-9)
            EXPECT_NEAR (table[size_t (middle)], 0.0f, 1e-5f) << "gate type " << 20 + g;
    }

    // Zero crossings and peaks stated outright.
    EXPECT_EQ (tableOf (3)[64], 0.0f);
    EXPECT_EQ (tableOf (6)[64], 1.0f);
    EXPECT_EQ (tableOf (6)[0], -1.0f);
    EXPECT_EQ (tableOf (18)[64], 0.0f);
    EXPECT_EQ (tableOf (19)[0], 1.0f);
}

TEST (WaveTable, PulseWidths)
{
    // +1 while i/128 <= width: counts worked out by hand.
    struct Case
    {
        int type, highEntries;
    };
    // The comparison includes the edge, which matters for type 9: a width of 1/4 ends exactly on
    // entry 32, so entries 0 to 32 are high, 33 in all.
    for (auto c : { Case { 7, 13 }, Case { 8, 26 }, Case { 9, 33 }, Case { 10, 39 }, Case { 11, 52 } })
    {
        const auto table = tableOf (c.type);
        for (int i = 0; i < N; ++i)
            ASSERT_EQ (table[size_t (i)], i < c.highEntries ? 1.0f : -1.0f) << "type " << c.type << " entry " << i;
    }
}

TEST (WaveTable, RandomShapesDrawFromSeedEight)
{
    struct Case
    {
        int type, run;
    };
    for (auto c : { Case { 15, 32 }, Case { 16, 16 }, Case { 17, 8 } })
    {
        const auto table = tableOf (c.type);
        for (int i = 0; i < N; ++i)
        {
            // Each draw is a 15-bit integer scaled to [-1, 1): 64 becomes -0.99609375. The modulo
            // only keeps the index inside the six known outputs; later runs are not compared with
            // them.
            const float expected = 2.0f * float (firstOutputsFromSeed8[i / c.run % 6]) / 32768.0f - 1.0f;
            if (i / c.run < 6)
                ASSERT_EQ (table[size_t (i)], expected) << "type " << c.type << " entry " << i;
            // Integer division finds the first entry of the run: with runs of 16, entry 37 is
            // compared with entry 32.
            ASSERT_EQ (table[size_t (i)], table[size_t (i / c.run * c.run)]) << "constant runs";
        }
        EXPECT_EQ (table, tableOf (c.type)) << "every instance draws the same table";
    }

    const auto white = tableOf (28);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (white[size_t (i)], 2.0f * float (firstOutputsFromSeed8[i]) / 32768.0f - 1.0f);

    const auto gauss = tableOf (29);
    double sum = 0;
    for (int k = 0; k < 5; ++k)
        sum += firstOutputsFromSeed8[k] / 32768.0;
    // Five uniform draws have mean 2.5 and variance 5/12, so sqrt (2.4) scales their sum to unit
    // deviation before it is halved and clamped. Here the sum is 2.6087, giving about 0.084.
    EXPECT_NEAR (gauss[0], std::clamp ((sum - 2.5) * std::sqrt (2.4) * 0.5, -1.0, 1.0), 1e-6);
    for (float v : gauss)
        ASSERT_LE (std::abs (v), 1.0f);
    EXPECT_EQ (gauss, tableOf (29));
}

TEST (WaveTable, InterpolationFlagsGainAndUnknownTypes)
{
    // Runs past 30 so that types without a shape of their own are covered too; they must report no
    // interpolation.
    for (int type = 0; type <= 40; ++type)
    {
        const bool expected = (type >= 1 && type <= 4) || type == 6 || (type >= 18 && type <= 29);
        EXPECT_EQ (CDSP::WaveTable::isInterpolatedType (type), expected) << type;
        CDSP::WaveTable w;
        w.setType (type);
        EXPECT_EQ (w.isInterpolated(), expected) << type;
    }

    const auto half = tableOf (5, 0.5f);
    EXPECT_EQ (half[0], 0.5f);
    EXPECT_EQ (half[100], -0.5f);

    // Types above 30 keep what was there.
    CDSP::WaveTable w;
    w.setType (4);
    const std::vector<float> saw (w.getTable(), w.getTable() + N);
    w.setType (31);
    EXPECT_EQ (std::vector<float> (w.getTable(), w.getTable() + N), saw);
    w.setType (200);
    EXPECT_EQ (std::vector<float> (w.getTable(), w.getTable() + N), saw);
}

TEST (WaveTable, UnchangedTypeDoesNotRegenerate)
{
    CountingTable w;
    w.setType (5);
    EXPECT_EQ (w.generated, 1);
    // Selecting the type already in use must leave the count at 1, so repeated calls with the same
    // value do not rebuild the table.
    w.setType (5);
    EXPECT_EQ (w.generated, 1);
    w.setType (6);
    EXPECT_EQ (w.generated, 2);
}
