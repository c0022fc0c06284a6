// The measurements the section tests rely on, checked on signals whose answer is
// known by construction.
#include "SignalAnalysis.h"

#include <gtest/gtest.h>

using namespace larynthtest;

TEST (SignalAnalysis, MeasurementsFindWhatTheSignalsWereMadeOf)
{
    const double rate = 44100.0;
    EXPECT_NEAR (dominantFrequency (sine (437.3, rate, 30000), 4000, 17640, rate, 60.0, 1500.0), 437.3, 0.1);
    // The answer must be the 180 Hz pitch and not one of the two resonances at 700 and 1800 Hz.
    EXPECT_NEAR (autocorrelationPitch (vowel (180.0, 700.0, 1800.0, rate, 30000), 4000, 17640, rate, 70.0, 1000.0), 180.0, 0.5);
    EXPECT_NEAR (autocorrelationPitch (sine (110.0, rate, 30000), 4000, 17640, rate, 70.0, 1000.0), 110.0, 0.5);

    const auto noise = softNoise (20000, 1, rate);
    std::vector<float> delayed (noise.size(), 0.0f);
    // Sample i of the noise lands at i + 777 at half its level, so the lag must be 777 while the
    // normalised peak, which ignores gain, stays at 1.
    for (size_t i = 777; i < noise.size(); ++i)
        delayed[i] = 0.5f * noise[i - 777];
    const auto found = crossCorrelationLag (noise, delayed, 5000, 5000, 0, 2000);
    EXPECT_EQ (found.lag, 777);
    EXPECT_NEAR (found.normalised, 1.0, 1e-6);

    const auto peaks = envelopePeaks (vowel (100.0, 600.0, 1700.0, rate, 44100), 13000, 26000, rate, 100.0, 4500.0, 2);
    ASSERT_EQ (peaks.size(), 2u);
    // The tolerance is a tenth of each resonance, since the harmonics of a 100 Hz voice sample the
    // envelope coarsely.
    EXPECT_NEAR (peaks[0], 600.0, 60.0);
    EXPECT_NEAR (peaks[1], 1700.0, 170.0);
}
