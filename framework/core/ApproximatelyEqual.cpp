/*
 * Tests whether two numbers lie within a tolerance scaled to the larger magnitude, with a fixed
 * floor for values near zero; a NaN makes either overload return false.
 */
#include "ApproximatelyEqual.h"

#include <algorithm>
#include <cmath>

namespace kr
{
bool approximatelyEqual (float a, float b) noexcept
{
    const float difference = std::abs (a - b);
    if (difference < 0x1.0p-126f)
        return true;
    return difference <= std::max (std::abs (a), std::abs (b)) * 0x1.0p-23f;
}

bool approximatelyEqual (double a, double b) noexcept
{
    const double difference = std::abs (a - b);
    return difference <= 0x1.0p-1022 || difference <= std::max (std::abs (a), std::abs (b)) * 0x1.0p-52;
}
} // namespace kr
