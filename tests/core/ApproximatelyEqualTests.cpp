/*
 * Checks kr::approximatelyEqual for float and double with one table per precision, because the
 * tolerance follows the type: a relative part of one epsilon and an absolute part at the smallest
 * normal number. The hexadecimal constants are exact powers of two, so a case sits precisely
 * beside its limit.
 */
#include <core/ApproximatelyEqual.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct ApproxCase
{
    float a, b;
    bool expected;
    const char* why;
};

// The smallest normal float is 2^-126, so 2^-127 and 2^-125 lie one power of two to either side of
// the absolute limit.
const ApproxCase approxCases[] = {
    { 1.0f, 1.0f, true, "identical values" },
    { 1.0f, std::nextafter (1.0f, 2.0f), true, "one ulp above 1 is within 2^-23 relative" },
    { 1.0f, 1.0f + 3.0f * 0x1.0p-23f, false, "three ulps at 1 exceed 2^-23 relative" },
    { 0.0f, 0x1.0p-127f, true, "difference below the smallest normal" },
    { 0.0f, 0x1.0p-125f, false, "a normal value is not zero" },
    { -1000.0f, -1000.0f, true, "negative values" },
    { 1.0f, -1.0f, false, "opposite signs" },
};
} // namespace

TEST (ApproximatelyEqual, TableOfCases)
{
    for (const auto& c : approxCases)
        EXPECT_EQ (kr::approximatelyEqual (c.a, c.b), c.expected) << c.why;
}

namespace
{
struct ApproxDoubleCase
{
    double a, b;
    bool expected;
    const char* why;
};

// One ulp at 44100 is 2^-37, about 7.3e-12, so 1e-9 is some 137 ulps; as floats both numbers would
// round to 44100.
const ApproxDoubleCase approxDoubleCases[] = {
    { 48000.0, 48000.0, true, "identical rates" },
    { 1.0, std::nextafter (1.0, 2.0), true, "one ulp above 1 is within 2^-52 relative" },
    { 1.0, 1.0 + 3.0 * 0x1.0p-52, false, "three ulps at 1 exceed 2^-52 relative" },
    { 44100.0, 44100.0 + 1.0e-9, false, "a float-sized difference counts in double precision" },
    { 0.0, 0x1.0p-1023, true, "difference below the smallest normal double" },
    { 0.0, 0x1.0p-1022, true, "a difference of exactly the smallest normal double still counts" },
    { 0.0, 0x1.0p-1021, false, "a normal double is not zero" },
    { -120.0, 120.0, false, "opposite signs" },
};
} // namespace

TEST (ApproximatelyEqual, DoubleTableOfCases)
{
    for (const auto& c : approxDoubleCases)
        EXPECT_EQ (kr::approximatelyEqual (c.a, c.b), c.expected) << c.why;
}
