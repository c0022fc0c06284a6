#pragma once

#include <memory>

// Sample-array helpers shared by the DSP objects. None of them allocates except
// createFilledArray, which is for construction time only.

// Copies n floats; does nothing when dst and src are the same, either is null
// or n is 0 (so in-place callers need no test of their own).
void copySamples (float* dst, const float* src, int n) noexcept;

// Multiplies n samples by gain; a gain of (approximately) 1 leaves them alone.
void applyGain (float* samples, int n, float gain) noexcept;

// A new array of n floats, all set to value.
std::unique_ptr<float[]> createFilledArray (int n, float value);
