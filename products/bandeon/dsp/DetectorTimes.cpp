/*
 * Turns the three times and the call rate into the coefficients follow() reads, leaving them alone
 * while the inputs stay approximately equal.
 */
#include "DetectorTimes.h"

#include <core/ApproximatelyEqual.h>

#include <algorithm>
#include <cmath>

namespace
{
float followerCoefficient (float rate, float seconds) noexcept
{
    // At 1000 calls per second, 0.01 s gives exp(-1/10), about 0.905; 0.001 s or less gives
    // exp(-1), about 0.368.
    return std::exp (-1.0f / std::max (1.0f, rate * seconds));
}
} // namespace

DetectorTimes::DetectorTimes()
{
    updateCoefficients();
}

bool DetectorTimes::setTimes (float newAttack, float newRelease, float newSmoothing)
{
    if (kr::approximatelyEqual (attack, newAttack) && kr::approximatelyEqual (release, newRelease)
        && kr::approximatelyEqual (smoothing, newSmoothing))
        return false;

    attack = newAttack;
    release = newRelease;
    smoothing = newSmoothing;
    // The running levels are kept, so new times continue from the current level.
    updateCoefficients();
    return true;
}

bool DetectorTimes::setSampleRate (float newRate)
{
    if (kr::approximatelyEqual (rate, newRate))
        return false;

    rate = std::max (1.0f, newRate);
    updateCoefficients();
    return true;
}

void DetectorTimes::reset() noexcept
{
    // Coefficients survive; the next follow() rises from zero.
    level = 0.0f;
    smoothedLevel = 0.0f;
}

void DetectorTimes::updateCoefficients() noexcept
{
    attackCoefficient = followerCoefficient (rate, attack);
    releaseCoefficient = followerCoefficient (rate, release);
    smoothingCoefficient = followerCoefficient (rate, smoothing);
}
