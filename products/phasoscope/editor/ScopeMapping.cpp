/*
 * Turns left/right sample pairs into points of a picture, one pair at a time or a whole array at
 * once. With SSE2 the array path takes four pairs together, and hands the pairs outside its
 * approximation's range, and those left over at the end, to the single-pair path. Both do the same
 * arithmetic in the same order, so a change to a formula in one needs the same change in the
 * other.
 */
#include "ScopeMapping.h"

#include <dsp/FastMath.h>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define KR_SCOPE_MAPPING_SSE2 1
#endif

namespace
{
#if KR_SCOPE_MAPPING_SSE2
// fastPow (e, -0.25) = fastExp2 (-0.25 fastLog2 (e)) for 2^-30 <= e < 2^30,
// with the branches of fastLog2Limited and fastExp2 taken lane by lane.
__m128 fastPowQuarter (__m128 e) noexcept
{
    using namespace fastmath_detail;
    const __m128 one = _mm_set1_ps (1.0f), half = _mm_set1_ps (0.5f), four = _mm_set1_ps (4.0f);
    const __m128 twoPow30V = _mm_set1_ps (twoPow30);
    const auto select = [] (__m128 mask, __m128 a, __m128 b) { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); };

    const auto log2OfNormal = [&] (__m128 x) {
        const __m128i bits = _mm_castps_si128 (x);
        const __m128i exponent = _mm_sub_epi32 (_mm_and_si128 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (0xff)), _mm_set1_epi32 (127));
        // For x = 6 the exponent is 2 and the mantissa 1.5, so m = 0.5 and the sum below is 2.5
        // plus the whole of logCorrection. At m = 0 the parabola is 0, so powers of two get no
        // correction.
        const __m128 m = _mm_sub_ps (_mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x007fffff)), _mm_set1_epi32 (0x3f800000))), one);
        const __m128 centred = _mm_sub_ps (m, half);
        const __m128 correction = _mm_mul_ps (_mm_set1_ps (logCorrection), _mm_sub_ps (one, _mm_mul_ps (_mm_mul_ps (four, centred), centred)));
        return _mm_add_ps (_mm_add_ps (_mm_cvtepi32_ps (exponent), m), correction);
    };
    const __m128 large = log2OfNormal (_mm_min_ps (e, twoPow30V));
    // Scaling by 2^30 first lifts small values to 1 or above, where the exponent is not negative:
    // 0.25 becomes 2^28, and 28 - 30 = -2.
    const __m128 small = _mm_sub_ps (log2OfNormal (_mm_max_ps (_mm_mul_ps (e, twoPow30V), one)), _mm_set1_ps (30.0f));
    const __m128 power = _mm_mul_ps (_mm_set1_ps (-0.25f), select (_mm_cmpge_ps (e, one), large, small));

    const auto exp2OfNonNegative = [&] (__m128 x) {
        const __m128i n = _mm_cvttps_epi32 (x);
        const __m128 f = _mm_sub_ps (x, _mm_cvtepi32_ps (n));
        const __m128 centred = _mm_sub_ps (f, half);
        const __m128 poly = _mm_add_ps (_mm_add_ps (f, one),
                                        _mm_mul_ps (_mm_set1_ps (expCorrection), _mm_sub_ps (one, _mm_mul_ps (_mm_mul_ps (four, centred), centred))));
        return _mm_mul_ps (_mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (n, _mm_set1_epi32 (127)), 23)), poly);
    };
    const __m128 positive = exp2OfNonNegative (_mm_min_ps (power, _mm_set1_ps (60.0f)));
    // Adding 60 keeps the argument non-negative, so that truncation works as floor: e = 16 gives
    // power -1, then 2^59 * 2^-60 = 0.5.
    const __m128 negative = _mm_mul_ps (exp2OfNonNegative (_mm_max_ps (_mm_add_ps (power, _mm_set1_ps (60.0f)), _mm_setzero_ps())),
                                        _mm_set1_ps (twoPowMinus60));
    return select (_mm_cmpge_ps (power, _mm_setzero_ps()), positive, negative);
}
#endif
} // namespace

bool ScopeMapping::position (float l, float r, float& x, float& y) const noexcept
{
    float q = 1.0f;
    if (logMode)
    {
        const float e = (l * l + r * r) * 0.5f;
        if (! (e > silenceEnergy))
        {
            x = w * 0.5f;
            y = h * 0.5f;
            return false;
        }
        // Quiet pairs are drawn further out: l = r = 0.01 gives e = 0.0001 and q = 10, so l + r
        // counts as 0.2 instead of 0.02.
        q = fastPow (e, -0.25f);
    }
    x = ((r - l) * q * s + 0.5f) * w;
    y = (0.5f - (l + r) * q * s) * h;
    return true;
}

void ScopeMapping::positions (const float* lefts, const float* rights, int count, float* xs, float* ys) const noexcept
{
    int i = 0;
#if KR_SCOPE_MAPPING_SSE2
    const __m128 sV = _mm_set1_ps (s), wV = _mm_set1_ps (w), hV = _mm_set1_ps (h), half = _mm_set1_ps (0.5f);
    for (; i + 4 <= count; i += 4)
    {
        const __m128 l = _mm_loadu_ps (lefts + i), r = _mm_loadu_ps (rights + i);
        __m128 q = _mm_set1_ps (1.0f);
        int special = 0;
        if (logMode)
        {
            const __m128 e = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (l, l), _mm_mul_ps (r, r)), half);
            // The lanes' own range: silenceEnergy < e < 2^30 (NaN fails both).
            const __m128 usable = _mm_and_ps (_mm_cmpgt_ps (e, _mm_set1_ps (silenceEnergy)), _mm_cmplt_ps (e, _mm_set1_ps (1073741824.0f)));
            // One bit for each lane to be redone: if lane 2 alone is silent, usable gives 1011 and
            // special becomes 0100.
            special = ~_mm_movemask_ps (usable) & 15;
            q = fastPowQuarter (e);
        }
        _mm_storeu_ps (xs + i, _mm_mul_ps (_mm_add_ps (_mm_mul_ps (_mm_mul_ps (_mm_sub_ps (r, l), q), sV), half), wV));
        _mm_storeu_ps (ys + i, _mm_mul_ps (_mm_sub_ps (half, _mm_mul_ps (_mm_mul_ps (_mm_add_ps (l, r), q), sV)), hV));
        // These lanes read lefts and rights again after xs and ys were stored, so the outputs must
        // not overlap the inputs.
        for (int lane = 0; special != 0; ++lane, special >>= 1)
            if ((special & 1) != 0)
                position (lefts[i + lane], rights[i + lane], xs[i + lane], ys[i + lane]);
    }
#endif
    for (; i < count; ++i)
        position (lefts[i], rights[i], xs[i], ys[i]);
}
