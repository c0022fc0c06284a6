#pragma once

namespace kr
{
// True when a and b differ by at most one unit of float precision relative to
// the larger of the two, or when both are closer than the smallest normal float.
// This is the one comparison the framework uses for "approximately equal".
bool approximatelyEqual (float a, float b) noexcept;

// The same in double precision: one unit of double precision relative to the
// larger magnitude, or at most the smallest normal double apart (the rule the
// audio settings use to match a device's sample rates).
bool approximatelyEqual (double a, double b) noexcept;
} // namespace kr
