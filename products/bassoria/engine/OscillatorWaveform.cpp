/*
 * Builds the wavetables of an oscillator waveform and picks the kernel that turns phases and a
 * pulse width into samples. setWaveform looks up one recipe per sub-table and marks the changed
 * ones as pending. buildStep then makes one level of one sub-table per call from the base tables,
 * so the work can be spread over time. The kernel is null after a change of waveform until a call
 * finds nothing left to build. The recipe table, the waveform rows and the kernel table are tied
 * together by index and have to change together.
 */
#include "OscillatorWaveform.h"

#include <dsp/CpuDispatch.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int size = OscillatorWaveform::tableSize;
constexpr int mask = OscillatorWaveform::tableMask;
constexpr float sizeF = (float) OscillatorWaveform::tableSize;

//==============================================================================
// Recipes: how a sub-table is made of the saw (S), parabola (P) and half-sine (H) base tables.
enum class RecipeKind : uint8_t
{
    saw,
    parabola,
    halfSine,
    sumSaws,
    mixSawParabola,
    triangle
};

// Copy k of the base table is read k * spacing samples ahead, or behind if the spacing is
// negative. For a mix, its saw part is weighted by sawWeight + k * sawWeightStep and its parabola
// part by 1. The single-table kinds and the triangle use the kind alone.
struct Recipe
{
    RecipeKind kind;
    int count;
    int spacing;
    float sawWeight;
    float sawWeightStep;
};

// In the mix rows with more than one copy, the step is minus the spacing divided by the table
// length: 1024 / 4096 gives -0.25, and -1024 gives +0.25. Keep that relation when adding a row.
constexpr Recipe recipeTable[OscillatorWaveform::numRecipes + 1] = {
    { RecipeKind::saw, 0, 0, 0.0f, 0.0f }, // 0: unused
    { RecipeKind::saw, 1, 0, 0.0f, 0.0f },
    { RecipeKind::parabola, 1, 0, 0.0f, 0.0f },
    { RecipeKind::halfSine, 1, 0, 0.0f, 0.0f },
    { RecipeKind::sumSaws, 2, 2048, 0.0f, 0.0f },
    { RecipeKind::sumSaws, 2, 1024, 0.0f, 0.0f },
    { RecipeKind::sumSaws, 2, -1024, 0.0f, 0.0f },
    { RecipeKind::sumSaws, 4, 1024, 0.0f, 0.0f },
    { RecipeKind::sumSaws, 4, 512, 0.0f, 0.0f },
    { RecipeKind::sumSaws, 4, -512, 0.0f, 0.0f },
    { RecipeKind::sumSaws, 8, 512, 0.0f, 0.0f }, // 10
    { RecipeKind::sumSaws, 8, 256, 0.0f, 0.0f },
    { RecipeKind::sumSaws, 8, -256, 0.0f, 0.0f },
    { RecipeKind::sumSaws, 16, 256, 0.0f, 0.0f },
    { RecipeKind::sumSaws, 16, 128, 0.0f, 0.0f },
    { RecipeKind::mixSawParabola, 1, 0, 1.0f, 0.0f }, // 15
    { RecipeKind::mixSawParabola, 2, 2048, 1.0f, -0.5f },
    { RecipeKind::mixSawParabola, 4, 1024, 1.0f, -0.25f },
    { RecipeKind::mixSawParabola, 8, 512, 1.0f, -0.125f },
    { RecipeKind::mixSawParabola, 16, 256, 1.0f, -0.0625f },
    { RecipeKind::mixSawParabola, 2, 1024, 1.0f, -0.25f }, // 20
    { RecipeKind::mixSawParabola, 4, 512, 1.0f, -0.125f },
    { RecipeKind::mixSawParabola, 8, 256, 1.0f, -0.0625f },
    { RecipeKind::mixSawParabola, 16, 128, 1.0f, -0.03125f },
    { RecipeKind::mixSawParabola, 2, -1024, 0.0f, 0.25f },
    { RecipeKind::mixSawParabola, 2, 1024, 1.0f, -0.25f }, // 25
    { RecipeKind::mixSawParabola, 4, -512, 0.0f, 0.125f },
    { RecipeKind::mixSawParabola, 4, 512, 1.0f, -0.125f },
    { RecipeKind::mixSawParabola, 8, -256, 0.0f, 0.0625f },
    { RecipeKind::mixSawParabola, 8, 256, 1.0f, -0.0625f },
    { RecipeKind::mixSawParabola, 2, -2048, 0.0f, 0.5f }, // 30
    { RecipeKind::mixSawParabola, 2, 2048, 1.0f, -0.5f },
    { RecipeKind::mixSawParabola, 4, -1024, 0.0f, 0.25f },
    { RecipeKind::mixSawParabola, 4, 1024, 1.0f, -0.25f },
    { RecipeKind::mixSawParabola, 8, -512, 0.0f, 0.125f },
    { RecipeKind::mixSawParabola, 8, 512, 1.0f, -0.125f }, // 35
    { RecipeKind::mixSawParabola, 1, 0, -1.0f / 8192.0f, 0.0f },
    { RecipeKind::triangle, 1, 0, 0.0f, 0.0f },
};

// The columns are the kernel's t[0] to t[3], and 0 marks a slot that is not built. A row must fill
// the slots its kernel reads: waveform 18 leaves the first one empty because TruncatedTriangle
// reads only t[1]. Rows that share a recipe in the same column, such as 7 and 11, can be switched
// without a rebuild.
constexpr uint8_t waveformRecipes[OscillatorWaveform::numWaveforms + 1][OscillatorWaveform::numSubTables] = {
    { 0, 0, 0, 0 },
    { 36, 0, 0, 0 }, // 1 saw
    { 1, 0, 0, 0 },  // 2 square
    { 1, 0, 0, 0 },
    { 5, 0, 0, 0 },
    { 8, 0, 0, 0 },
    { 11, 0, 0, 0 },
    { 1, 15, 0, 0 }, // 7
    { 4, 16, 0, 0 },
    { 7, 17, 0, 0 },
    { 10, 18, 0, 0 },
    { 1, 15, 0, 0 }, // 11
    { 5, 20, 0, 0 },
    { 8, 21, 0, 0 },
    { 11, 22, 0, 0 },
    { 3, 0, 0, 0 },  // 15 sine
    { 37, 0, 0, 0 }, // 16 trapezoid
    { 1, 2, 0, 0 },
    { 0, 2, 0, 0 },
    { 1, 2, 0, 0 },
    { 1, 2, 0, 0 }, // 20
    { 1, 2, 0, 0 },
    { 24, 25, 5, 6 },
    { 26, 27, 8, 9 },
    { 30, 31, 4, 4 },
    { 32, 33, 7, 7 }, // 25
    { 1, 2, 0, 0 },
    { 14, 0, 0, 0 },
    { 13, 19, 0, 0 },
    { 14, 23, 0, 0 },
    { 28, 29, 11, 12 }, // 30
    { 34, 35, 10, 10 },
};

//==============================================================================
// Table reads. A sub-table is stored as pairs: entry i holds T[i] and T[(i + 1) AND 4095], so a
// linear read takes one pair. Positions are never negative; every index wraps with the table mask.
#if defined(__GNUC__) && ! defined(__clang__)
// Four floats operated on together: GCC's portable vector type, lowered to the target's SIMD
// registers (or to scalars where it has none).
typedef float FloatQuad __attribute__ ((vector_size (16)));
typedef int IntQuad __attribute__ ((vector_size (16)));
typedef unsigned UnsignedQuad __attribute__ ((vector_size (16)));
// Each 64-bit lane carries one whole table pair, two floats.
typedef long long PairDuo __attribute__ ((vector_size (16)));
constexpr bool quadKernels = true;
#else
// Clang defines __GNUC__ as well but has no __builtin_shuffle, hence its exclusion from the vector
// path.
constexpr bool quadKernels = false;
#endif

struct NearestRead
{
    // There is no four-lane read here, so this has to stay false: it keeps runKernel from
    // instantiating the vector loop with this reader.
    static constexpr bool quads = false;

    static float read (const float* pairs, float y) noexcept
    {
        // Takes the first float of the pair, the sample at the truncated position: 10.9 reads
        // entry 10, at float index 20.
        return pairs[2 * ((int) y & mask)];
    }
};

struct LinearRead
{
    static constexpr bool quads = quadKernels;

    static float read (const float* pairs, float y) noexcept
    {
        // Truncation equals floor only for positions from 0 up; a negative one would give a
        // negative fraction. The fraction is taken before masking, so 4096.25 reads entry 0 with
        // fraction 0.25.
        const int whole = (int) y;
        const float frac = y - (float) whole;
        // At entry 4095 the pair already holds T[4095] and T[0], so the read across the end of the
        // table needs no special case.
        const float* pair = pairs + 2 * (whole & mask);
        const float a = pair[0];
        const float b = pair[1];
        return a + (b - a) * frac;
    }

#if defined(__GNUC__) && ! defined(__clang__)
    // Four positions at once, each lane through the scalar read's operations: the truncation,
    // the fraction, one pair per lane (two lanes' pairs to a register), then the interpolation.
    static FloatQuad read (const float* pairs, FloatQuad y) noexcept
    {
        const IntQuad whole = __builtin_convertvector (y, IntQuad);
        const FloatQuad frac = y - __builtin_convertvector (whole, FloatQuad);
        // Unsigned: the lanes become addresses without a sign extension each.
        const UnsignedQuad index = (UnsignedQuad) (whole & mask) * 2u;
        long long q0, q1, q2, q3;
        // Copies 8 bytes, one pair, per lane. memcpy avoids both an alignment demand and an
        // aliasing violation between float and integer.
        __builtin_memcpy (&q0, pairs + index[0], sizeof (q0));
        __builtin_memcpy (&q1, pairs + index[1], sizeof (q1));
        __builtin_memcpy (&q2, pairs + index[2], sizeof (q2));
        __builtin_memcpy (&q3, pairs + index[3], sizeof (q3));
        const FloatQuad first = (FloatQuad) (PairDuo { q0, q1 });
        const FloatQuad second = (FloatQuad) (PairDuo { q2, q3 });
        // The registers hold a0 b0 a1 b1 and a2 b2 a3 b3; even lanes collect the samples and odd
        // lanes their successors.
        const FloatQuad a = __builtin_shuffle (first, second, IntQuad { 0, 2, 4, 6 });
        const FloatQuad b = __builtin_shuffle (first, second, IntQuad { 1, 3, 5, 7 });
        return a + (b - a) * frac;
    }
#endif
};

// floor makes this work below zero too: -0.25 gives 0.75. A negative pulse width therefore folds
// like its positive counterpart.
float fractionalPart (float y) noexcept { return y - std::floor (y); }

// The pulse-width input folded to 1 at x = 0, 0 at x = 1, with period 2.
float foldedWidth (float x) noexcept { return std::abs (2.0f * fractionalPart (x * 0.5f) - 1.0f); }

//==============================================================================
// Width laws, in table samples.
struct WidthA
{
    // Runs from 20.48 samples at x = 0 through 2048 at 0.5, half a cycle, to 4075.52 at 1. It
    // never reaches 0 or the full table, which NormalisedDifference needs for its division.
    static float get (float x) noexcept { return (0.995f - 0.99f * foldedWidth (x)) * sizeF; }
};

template <int Divisor>
struct WidthB
{
    // Runs from 0.5 % of 4096 / Divisor at x = 0 up to all of it at x = 1: for Divisor 4, from
    // 5.12 to 1024 samples. For waveforms made of several copies, the divisor is picked so that
    // the width never exceeds the spacing between them.
    static float get (float x) noexcept { return (1.0f - 0.995f * foldedWidth (x)) * sizeF / (float) Divisor; }
};

struct WidthS
{
    static float get (float x) noexcept
    {
        // Sweeps about the half cycle along two parabola arcs: 2048 samples at x = 0 and x = 1,
        // about 12.3 at 0.5 and about 4083.7 at 1.5. The result stays clear of 0 and 4096, where
        // the normalising scale would divide by zero.
        const float t = fractionalPart (x * 0.5f) - 0.5f;
        return (0.5f - 0.497f * (std::abs (t) - 0.5f) * 16.0f * t) * sizeF;
    }
};

float widthQ (float x) noexcept
{
    // Squaring the fold widens the middle of the range: x = 0.5 gives 0.7475 of the table, where
    // WidthA gives 0.5. The top is 0.995, so w - sizeF in the callers cannot be zero.
    const float f = foldedWidth (x);
    return (0.995f - 0.99f * f * f) * sizeF;
}

//==============================================================================
// Kernel shapes: prepare() derives the per-call constants from the pulse width, value() computes
// one phase's value from the four sub-tables of one level.
template <class Width>
struct Difference
{
    struct Params
    {
        float w;
    };
    static Params prepare (float x) noexcept { return { Width::get (x) }; }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        // Subtracting a saw from its shifted self cancels the slope and leaves a pulse whose duty
        // follows w.
        return R::read (t[0], p) - R::read (t[0], p + k.w);
    }
};

template <class Width>
struct NormalisedDifference
{
    struct Params
    {
        float w, scale;
    };
    static Params prepare (float x) noexcept
    {
        const float w = Width::get (x);
        // Makes up for the difference shrinking as the width nears either end. It is -4 at w =
        // 2048 and about -201 at w = 20.48, and is negative throughout because w stays below the
        // table length.
        return { w, sizeF * sizeF / ((w - sizeF) * w) };
    }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        return (R::read (t[0], p) - R::read (t[0], p + k.w)) * k.scale;
    }
};

template <class Width>
struct SawWithPulse
{
    struct Params
    {
        float w, d;
    };
    static Params prepare (float x) noexcept
    {
        const float w = Width::get (x);
        // d is the width as a fraction of the cycle, in the same unit as the recipes' saw weight
        // steps.
        return { w, w / sizeF };
    }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        // For waveform 7 at x = 1 the width is the whole table and d is 1: the two t[1] reads
        // cancel and the plain saw in t[0] remains.
        return R::read (t[1], p) - R::read (t[1], p + k.w) + k.d * R::read (t[0], p + k.w);
    }
};

// Works on both sides of the phase. t[0] and t[3] hold copies laid out backwards and t[1] and t[2]
// copies laid out forwards, as in row 22 with spacings -1024, 1024, 1024 and -1024. Where equal
// copies fill the whole cycle the direction makes no difference, so rows 24, 25 and 31 use one
// recipe for both t[2] and t[3].
template <class Width>
struct SawWithTwoPulses
{
    struct Params
    {
        float w, d;
    };
    static Params prepare (float x) noexcept
    {
        const float w = Width::get (x);
        return { w, w / sizeF };
    }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        const V ahead = p + k.w;
        // The added table length keeps the position from going negative and vanishes in the mask:
        // p = 0 with w = 1024 reads entry 3072.
        const V behind = p + sizeF - k.w;
        return R::read (t[0], behind) - R::read (t[0], p) + R::read (t[1], p) - R::read (t[1], ahead)
               + k.d * (R::read (t[2], ahead) + R::read (t[3], behind));
    }
};

struct Trapezoid
{
    struct Params
    {
        float quarter, scale;
    };
    static Params prepare (float x) noexcept
    {
        const float w = widthQ (x);
        // The scale grows as the width widens, from about -2 at x = 0 to -400 at x = 1, where w -
        // sizeF is only -20.48.
        return { w * 0.25f, 8192.0f / (w - sizeF) };
    }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        // Sums two triangle reads set w / 4 to either side of the phase, at most about 1019
        // samples each way.
        return (R::read (t[0], p + k.quarter) + R::read (t[0], p + sizeF - k.quarter)) * k.scale;
    }
};

struct TruncatedTrapezoid
{
    struct Params
    {
        float c, scale;
    };
    static Params prepare (float x) noexcept
    {
        const float c = widthQ (x) * 0.5f;
        // Here 2 * c is the full width, so the divisor is at least 20.48 and the scale runs from
        // about 1.005 to 200.
        return { c, sizeF / (sizeF - 2.0f * c) };
    }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        return R::read (t[0], p) + (R::read (t[1], p + k.c) - R::read (t[1], p + sizeF - k.c)) * k.scale;
    }
};

struct TruncatedTriangle
{
    struct Params
    {
        float w, scale;
    };
    static Params prepare (float x) noexcept
    {
        const float g = 1.0f - foldedWidth (x);
        // Squaring g gives finer control at narrow widths. The 0.03 floor keeps w at 61.44 or
        // more, so the scale stays finite; the top is 1986.56.
        const float w = (0.94f * g * g + 0.03f) * 2048.0f;
        return { w, -8192.0f / w };
    }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        // Half a table is added before w is taken away. As w stays below 2048, centre - w cannot
        // go negative and needs no further offset.
        const V centre = p + 2048.0f;
        return (R::read (t[1], centre + k.w) + R::read (t[1], centre - k.w) - 2.0f * R::read (t[1], centre)) * k.scale;
    }
};

struct TruncatedSaw
{
    struct Params
    {
        float w, scale;
    };
    static Params prepare (float x) noexcept
    {
        const float g = 1.0f - foldedWidth (x);
        const float g2 = g * g;
        // The fourth power makes w grow slowly at first: x = 0 gives 122.88 samples, 0.5 about
        // 363.5 and 1 gives 3973.12. The floor of 0.03 limits the scale to about 33.3.
        const float w = (0.94f * g2 * g2 + 0.03f) * sizeF;
        return { w, sizeF / w };
    }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        return R::read (t[0], p) + (R::read (t[1], p) - R::read (t[1], p + k.w)) * k.scale;
    }
};

struct SplitTriangle
{
    struct Params
    {
        float w, scale;
    };
    static Params prepare (float x) noexcept
    {
        const float w = WidthB<2>::get (x);
        // The width runs from 10.24 to 2048 samples, so the scale falls from 400 to 2.
        return { w, sizeF / w };
    }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        const V ahead = p + k.w;
        const V behind = p + sizeF - k.w;
        // At x = 1 both offsets are half a table and land on the same entry. The saw reads cancel,
        // leaving -4 times the difference of two parabolas half a cycle apart, a plain triangle.
        return R::read (t[0], behind) - R::read (t[0], ahead)
               - k.scale * (2.0f * R::read (t[1], p) - R::read (t[1], behind) - R::read (t[1], ahead));
    }
};

struct SawWithPulseB
{
    struct Params
    {
        float w, d;
    };
    static Params prepare (float x) noexcept
    {
        const float w = WidthB<2>::get (x);
        return { w, w / sizeF };
    }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        const V ahead = p + k.w;
        const V behind = p + sizeF - k.w;
        const V sawAhead = R::read (t[0], ahead);
        const V sawBehind = R::read (t[0], behind);
        // At x = 1 ahead and behind coincide and d is 0.5: the parabola reads cancel, the shifted
        // saws cancel against the d term, and the plain saw at p is left.
        return R::read (t[0], p) - sawAhead + R::read (t[1], behind) - R::read (t[1], ahead)
               + k.d * (sawAhead + sawBehind);
    }
};

struct TruncatedSine
{
    struct Params
    {
        float sawWeight, parabolaWeight;
    };
    static Params prepare (float x) noexcept
    {
        const float c = 1.0f - foldedWidth (x);
        // Lowers both weights as the saw part comes in: the saw and parabola weights are 0 and 8
        // at x = 0, about 0.89 and 3.56 at 0.5, and 1 and 2 at 1. The divisor is at least 1.
        const float norm = 1.0f / ((1.0f + c) * (1.0f + c));
        return { 4.0f * c * norm, 8.0f * norm };
    }

    template <class R, class V>
    static V value (const float* const* t, V p, const Params& k) noexcept
    {
        return k.sawWeight * R::read (t[0], p) + k.parabolaWeight * R::read (t[1], p);
    }
};

//==============================================================================
template <class Shape, class R>
KR_AVX2_CLONES void runKernel (const OscillatorWaveform::KernelArgs& a, float* __restrict out) noexcept
{
    // The arguments in locals and the output unaliased. Four phases go through the kernel
    // together where the target has SIMD registers, the rest one by one: every phase through the
    // same operations either way.
    const auto params = Shape::prepare (a.pulseWidth);
    const int n = a.numPhases;
    const float fraction = a.fraction;
    const float* phases = a.phases;
    const float* const* low = a.low;
    const float* const* high = a.high;
    int i = 0;
#if defined(__GNUC__) && ! defined(__clang__)
    if constexpr (R::quads)
    {
        // Handles whole groups only: with 10 phases it covers 0 to 7, and the scalar loop goes on
        // from the same i with 8 and 9.
        for (; i + 4 <= n; i += 4)
        {
            FloatQuad p;
            // memcpy lets phases start at any float address; dereferencing a FloatQuad pointer
            // would require 16-byte alignment.
            __builtin_memcpy (&p, phases + i, sizeof (p));
            const FloatQuad lowValue = Shape::template value<R> (low, p, params);
            const FloatQuad highValue = Shape::template value<R> (high, p, params);
            const FloatQuad v = lowValue + (highValue - lowValue) * fraction;
            __builtin_memcpy (out + i, &v, sizeof (v));
        }
    }
#endif
    // Takes the remainder, or the whole run where the vector loop is not compiled in. A count of
    // zero or less writes nothing.
    for (; i < n; ++i)
    {
        const float p = phases[i];
        const float lowValue = Shape::template value<R> (low, p, params);
        const float highValue = Shape::template value<R> (high, p, params);
        // Blends the two table levels: fraction 0 gives the low one and 1 the high one.
        out[i] = lowValue + (highValue - lowValue) * fraction;
    }
}

template <class Shape>
struct KernelPair
{
    // Instantiates the shape once per reader, so the choice of interpolation costs one pointer
    // lookup per waveform and no branch per phase.
    static constexpr OscillatorWaveform::Kernel nearest = &runKernel<Shape, NearestRead>;
    static constexpr OscillatorWaveform::Kernel linear = &runKernel<Shape, LinearRead>;
};

struct KernelEntry
{
    OscillatorWaveform::Kernel nearest, linear;
};

template <class Shape>
constexpr KernelEntry entry()
{
    return { KernelPair<Shape>::nearest, KernelPair<Shape>::linear };
}

// Indexed by waveform id, in step with waveformRecipes. Waveform 4, for instance, stores two saws
// 1024 samples apart, and WidthB<4> ends at exactly that spacing. Entry 0 stays null for the off
// state.
const KernelEntry kernelTable[OscillatorWaveform::numWaveforms + 1] = {
    { nullptr, nullptr },
    entry<NormalisedDifference<WidthS>>(), // 1
    entry<Difference<WidthA>>(),
    entry<Difference<WidthB<2>>>(),
    entry<Difference<WidthB<4>>>(),
    entry<Difference<WidthB<8>>>(), // 5
    entry<Difference<WidthB<16>>>(),
    entry<SawWithPulse<WidthB<1>>>(),
    entry<SawWithPulse<WidthB<2>>>(),
    entry<SawWithPulse<WidthB<4>>>(),
    entry<SawWithPulse<WidthB<8>>>(), // 10
    entry<SawWithPulse<WidthB<2>>>(),
    entry<SawWithPulse<WidthB<4>>>(),
    entry<SawWithPulse<WidthB<8>>>(),
    entry<SawWithPulse<WidthB<16>>>(),
    entry<NormalisedDifference<WidthA>>(), // 15
    entry<Trapezoid>(),
    entry<TruncatedTrapezoid>(),
    entry<TruncatedTriangle>(),
    entry<TruncatedSaw>(),
    entry<SplitTriangle>(), // 20
    entry<SawWithPulseB>(),
    entry<SawWithTwoPulses<WidthB<4>>>(),
    entry<SawWithTwoPulses<WidthB<8>>>(),
    entry<SawWithTwoPulses<WidthB<4>>>(),
    entry<SawWithTwoPulses<WidthB<8>>>(), // 25
    entry<TruncatedSine>(),
    entry<Difference<WidthB<32>>>(),
    entry<SawWithPulse<WidthB<16>>>(),
    entry<SawWithPulse<WidthB<32>>>(),
    entry<SawWithTwoPulses<WidthB<16>>>(), // 30
    entry<SawWithTwoPulses<WidthB<16>>>(),
};

// Scales by 1 / sqrt (n), so n equally loud, unrelated channels sum to the power of one: 4
// channels get 0.5 each. Zero channels get 1 instead of a division by zero.
float gainForChannels (int n) noexcept
{
    if (n <= 1)
        return 1.0f;
    if (n == 2)
        return 0.70710677f;
    return 1.0f / std::sqrt ((float) n);
}
} // namespace

//==============================================================================
OscillatorWaveform::OscillatorWaveform (const float* baseTablesToUse, int channels, int maximumChannels)
    : tables ((size_t) numLevels * numSubTables * tableSize * 2, 0.0f)
    , scratch ((size_t) tableSize, 0.0f)
    , baseTables (baseTablesToUse)
    , numChannels ((uint8_t) std::min (channels, maximumChannels))
    , maxChannels ((uint8_t) maximumChannels)
{
    // The gain belongs to the channel count from the start: a bank built for two channels must not
    // sound 3 dB louder than one that reached two channels through setNumChannels.
    channelGain = gainForChannels (numChannels);
}

// Ids outside the table yield four zeros, which means that no sub-table is needed.
void OscillatorWaveform::recipesForWaveform (int id, uint8_t out[numSubTables]) noexcept
{
    for (int s = 0; s < numSubTables; ++s)
        out[s] = (id >= 1 && id <= numWaveforms) ? waveformRecipes[id][s] : 0;
}

void OscillatorWaveform::applyRecipe (int s, int recipe)
{
    // An unchanged recipe keeps its finished levels, or carries on with a build already under way.
    if (recipes[s] == recipe)
        return;

    recipes[s] = (uint8_t) recipe;
    // Building counts down from the top level to 0; -1 means nothing is pending. Recipe 0 has
    // nothing to build.
    pendingLevel[s] = recipe != 0 ? numLevels - 1 : -1;
}

bool OscillatorWaveform::setWaveform (int id)
{
    // Every id outside 1..31 means off; folding them to 0 keeps a large id from wrapping onto a
    // valid one in the 8-bit store.
    if (id < 1 || id > numWaveforms)
        id = 0;

    if (id == waveformId)
        return false;

    waveformId = (uint8_t) id;
    uint8_t newRecipes[numSubTables];
    recipesForWaveform (id, newRecipes);
    for (int s = 0; s < numSubTables; ++s)
        applyRecipe (s, newRecipes[s]);

    // The old kernel may read slots that the new waveform leaves empty. Even when no recipe
    // changed, one more buildStep or firstPendingSubTable call is needed to choose the new kernel.
    kernel = nullptr;
    return true;
}

void OscillatorWaveform::setRecipes (const uint8_t newRecipes[numSubTables])
{
    // Replaces the recipes alone: the waveform id and the current kernel stay as they are.
    for (int s = 0; s < numSubTables; ++s)
        applyRecipe (s, newRecipes[s]);
}

// Writes one full table to out, which must not overlap the base tables. Recipe 0 and numbers past
// the table return false and leave out untouched.
bool OscillatorWaveform::fillByRecipe (int recipe, const float* saw, const float* parabola, const float* halfSine, float* out) noexcept
{
    if (recipe < 1 || recipe > numRecipes)
        return false;

    const auto& r = recipeTable[recipe];
    switch (r.kind)
    {
        case RecipeKind::saw: std::memcpy (out, saw, sizeof (float) * size); break;
        case RecipeKind::parabola: std::memcpy (out, parabola, sizeof (float) * size); break;
        case RecipeKind::halfSine: std::memcpy (out, halfSine, sizeof (float) * size); break;
        // Subtracts the parabola half a cycle on, so the second half of the result is the first
        // half negated.
        case RecipeKind::triangle:
            for (int n = 0; n < size; ++n)
                out[n] = parabola[n] - parabola[(n + 2048) & mask];
            break;
        case RecipeKind::sumSaws:
            std::fill (out, out + size, 0.0f);
            for (int k = 0; k < r.count; ++k)
            {
                // Can be negative. The mask wraps it: offset -1024 at n = 0 reads entry 3072.
                const int offset = k * r.spacing;
                for (int n = 0; n < size; ++n)
                    out[n] += saw[(n + offset) & mask];
            }
            break;
        case RecipeKind::mixSawParabola:
            std::fill (out, out + size, 0.0f);
            for (int k = 0; k < r.count; ++k)
            {
                const int offset = k * r.spacing;
                // Recipe 17 weights its four saws 1, 0.75, 0.5 and 0.25, while each parabola copy
                // is added in full.
                const float weight = r.sawWeight + (float) k * r.sawWeightStep;
                for (int n = 0; n < size; ++n)
                {
                    const int i = (n + offset) & mask;
                    out[n] += weight * saw[i] + parabola[i];
                }
            }
            break;
    }
    return true;
}

bool OscillatorWaveform::buildStep()
{
    int s = 0;
    // Takes the lowest pending slot, so one sub-table gets its remaining levels before the next
    // one starts.
    while (s < numSubTables && ! (pendingLevel[s] >= 0 && recipes[s] != 0))
        ++s;

    if (s == numSubTables)
    {
        // Reached only by a call that finds no work. The step that writes the last level still
        // returns true, so one further call is needed before the kernel is set.
        selectRenderRoutine();
        return false;
    }

    const int level = pendingLevel[s];
    float* out = scratch.data();
    // Each level of the base tables is a block of three: saw, parabola, half-sine. Only the
    // pointer is kept, so the caller's tables must outlive the building.
    const float* base = baseTables + (size_t) (3 * level) * tableSize;
    std::fill (out, out + tableSize, 0.0f);

    if (! fillByRecipe (recipes[s], base, base + tableSize, base + 2 * tableSize, out))
    {
        // Gives up on an unknown recipe so that it cannot block later calls. The false also ends a
        // buildSteps loop; the next call goes on with the remaining slots.
        pendingLevel[s] = -1;
        return false;
    }

    // Each sample with its successor, the pair a linear read takes.
    float* pairs = tables.data() + (size_t) (numSubTables * level + s) * tableSize * 2;
    // The four sub-tables of a level lie next to each other in tables. The mask makes the last
    // pair T[4095], T[0], closing the cycle.
    for (int n = 0; n < tableSize; ++n)
    {
        pairs[2 * n] = out[n];
        pairs[2 * n + 1] = out[(n + 1) & mask];
    }

    --pendingLevel[s];
    return true;
}

// Returns the number of levels written. If that equals maxSteps, work may remain or the kernel may
// still have to be chosen, so keep calling until the result is smaller.
int OscillatorWaveform::buildSteps (int maxSteps)
{
    int done = 0;
    while (done < maxSteps && buildStep())
        ++done;
    return done;
}

// More than a query: when nothing is pending it also selects the kernel, just as buildStep does.
int OscillatorWaveform::firstPendingSubTable()
{
    for (int s = 0; s < numSubTables; ++s)
        if (pendingLevel[s] >= 0 && recipes[s] != 0)
            return s;

    selectRenderRoutine();
    return -1;
}

void OscillatorWaveform::selectRenderRoutine()
{
    if (waveformId < 1 || waveformId > numWaveforms)
    {
        kernel = nullptr;
        return;
    }

    const auto& e = kernelTable[waveformId];
    kernel = interpolation != 0 ? e.linear : e.nearest;
}

bool OscillatorWaveform::enableInterpolation()
{
    if (interpolation == 1)
        return false;

    interpolation = 1;
    // A waveform still being built stays silent; its kernel is chosen when the build completes.
    if (waveformId != 0 && kernel != nullptr)
        selectRenderRoutine();
    return true;
}

void OscillatorWaveform::setNumChannels (int n, bool force)
{
    // force recomputes the gain for an unchanged count but does not lift the range check: counts
    // below 0 or above the maximum are ignored.
    if ((n == numChannels && ! force) || n > maxChannels || n < 0)
        return;

    numChannels = (uint8_t) n;
    channelGain = gainForChannels (n);
}
