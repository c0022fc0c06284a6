#include <core/CpuLoadMeter.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Runs one block that took processMs of a block of n samples at fs.
void runBlock (CpuLoadMeter& meter, double& clockMs, double fs, juce::uint32 n, double processMs)
{
    meter.beginBlock (clockMs);
    clockMs += processMs;
    meter.endBlock (fs, n, clockMs);
}
} // namespace

TEST (CpuLoadMeter, ASteadyLoadReadsAsItsRatio)
{
    CpuLoadMeter meter;
    EXPECT_EQ (meter.getLoad(), 0.0);
    EXPECT_EQ (meter.getPeakLoad(), 0.0);

    double clockMs = 1000.0;
    // 480 samples at 48 kHz are 10 ms; 2.5 ms of work is a quarter of the budget.
    for (int i = 0; i < 5; ++i)
    {
        runBlock (meter, clockMs, 48000.0, 480, 2.5);
        EXPECT_NEAR (meter.getLoad(), 0.25, 1e-12) << "block " << i;
        EXPECT_NEAR (meter.getPeakLoad(), 0.25, 1e-12);
    }
}

TEST (CpuLoadMeter, ThePeakDecaysWithTheTimeConstant)
{
    CpuLoadMeter meter;
    double clockMs = 0.0;

    runBlock (meter, clockMs, 48000.0, 480, 20.0); // twice the budget
    EXPECT_NEAR (meter.getPeakLoad(), 2.0, 1e-12);

    // 80 idle blocks of 10 ms are 0.8 s, one time constant: the peak is 2/e.
    for (int i = 0; i < 80; ++i)
        runBlock (meter, clockMs, 48000.0, 480, 0.0);

    EXPECT_NEAR (meter.getPeakLoad(), 2.0 * std::exp (-1.0), 1e-9);
    EXPECT_LT (meter.getLoad(), meter.getPeakLoad());
}

TEST (CpuLoadMeter, ANewBlockSizeOrRateIsSmoothedWithTheNewDecay)
{
    struct Case
    {
        double secondRate;
        juce::uint32 secondSize;
        const char* why;
    };
    const Case cases[] = {
        { 48000.0, 4800, "ten times the block size" },
        { 4800.0, 480, "a tenth of the sample rate" },
    };

    for (const auto& c : cases)
    {
        CpuLoadMeter meter;
        double clockMs = 0.0;
        runBlock (meter, clockMs, 48000.0, 480, 20.0);
        runBlock (meter, clockMs, c.secondRate, c.secondSize, 0.0);

        // The second block lasts 0.1 s: the peak decays by exp(-0.1 / 0.8).
        EXPECT_NEAR (meter.getPeakLoad(), 2.0 * std::exp (-0.125), 1e-9) << c.why;
    }
}

TEST (CpuLoadMeter, AnEmptyBlockChangesNothing)
{
    CpuLoadMeter meter;
    double clockMs = 0.0;
    runBlock (meter, clockMs, 44100.0, 441, 5.0);
    const double load = meter.getLoad();
    const double peak = meter.getPeakLoad();

    runBlock (meter, clockMs, 44100.0, 0, 50.0);
    EXPECT_EQ (meter.getLoad(), load);
    EXPECT_EQ (meter.getPeakLoad(), peak);

    runBlock (meter, clockMs, 0.0, 0, 50.0);
    EXPECT_EQ (meter.getLoad(), load) << "a zero rate is no division by zero";
    EXPECT_TRUE (std::isfinite (meter.getPeakLoad()));

    meter.reset();
    EXPECT_EQ (meter.getLoad(), 0.0);
    EXPECT_EQ (meter.getPeakLoad(), 0.0);
}

TEST (CpuLoadMeter, TheHighResolutionCounterFormMeasuresRealTime)
{
    CpuLoadMeter meter;
    meter.beginBlock();
    meter.endBlock (44100.0, 44100); // a one-second block that took almost nothing
    EXPECT_GE (meter.getLoad(), 0.0);
    EXPECT_LT (meter.getLoad(), 0.5);
}
