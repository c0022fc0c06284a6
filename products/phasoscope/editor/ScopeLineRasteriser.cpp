#include "ScopeLineRasteriser.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define KR_SCOPE_LINES_SSE2 1
#endif

namespace
{
constexpr float coordinateLimit = 1.0e5f;

// floor and ceil of values the callers have bounded to a few million.
inline int floorToInt (float v) noexcept
{
    const int i = (int) v;
    return (float) i > v ? i - 1 : i;
}

inline int ceilToInt (float v) noexcept
{
    const int i = (int) v;
    return (float) i < v ? i + 1 : i;
}

inline juce::uint8 coverageValue (float reach, float distance) noexcept
{
    const float coverage = reach - distance;
    const float limited = coverage < 0.0f ? 0.0f : (coverage < 1.0f ? coverage : 1.0f);
    return (juce::uint8) (limited * 255.0f + 0.5f);
}

/** Writes runs of one row at a time: each pixel gets the max of its value and
    the coverage at its distance, which changes along a run linearly (a
    segment's body: the signed distance start + i * step from the centre line)
    or as the distance to a point (a cap: sqrt ((start + i)^2 + ey^2)). Made
    once per body or cap, so that its constants are set up once. */
template <bool Round>
class RunFiller
{
public:
    RunFiller (int rowWidthToUse, float reachToUse, float stepToUse) noexcept
        : rowWidth (rowWidthToUse), reach (reachToUse), step (Round ? 1.0f : stepToUse)
#if KR_SCOPE_LINES_SSE2
          ,
          reachV (_mm_set1_ps (reachToUse)),
          stepV (_mm_set1_ps (step))
#endif
    {
    }

    // Pixels first..last of a row; start belongs to pixel first.
    void fill (juce::uint8* row, int first, int last, float start, float ey) const noexcept
    {
#if KR_SCOPE_LINES_SSE2
        if (rowWidth >= 8)
        {
            const __m128 laneLow = _mm_setr_ps (0.0f, 1.0f, 2.0f, 3.0f), laneHigh = _mm_setr_ps (4.0f, 5.0f, 6.0f, 7.0f);
            const __m128i laneIndex = _mm_setr_epi8 (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const __m128 eySquared = _mm_set1_ps (ey * ey);
            for (int x = first; x <= last; x += 8)
            {
                // Eight pixels from x, or the row's last eight when x is too
                // close to its end; only the lanes inside first..last change.
                const int from = x <= rowWidth - 8 ? x : rowWidth - 8;
                const int lowLane = (x > first ? x : first) - from;
                const int highLane = (last < x + 7 ? last : x + 7) - from;
                const __m128 offset = _mm_set1_ps (start + (float) (from - first) * step);
                __m128 d0, d1;
                if constexpr (Round)
                {
                    const __m128 e0 = _mm_add_ps (offset, laneLow), e1 = _mm_add_ps (offset, laneHigh);
                    d0 = _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (e0, e0), eySquared));
                    d1 = _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (e1, e1), eySquared));
                }
                else
                {
                    const __m128 signBit = _mm_set1_ps (-0.0f);
                    d0 = _mm_andnot_ps (signBit, _mm_add_ps (offset, _mm_mul_ps (laneLow, stepV)));
                    d1 = _mm_andnot_ps (signBit, _mm_add_ps (offset, _mm_mul_ps (laneHigh, stepV)));
                }
                const __m128i bytes = _mm_packus_epi16 (_mm_packs_epi32 (value (d0), value (d1)), _mm_setzero_si128());
                const __m128i inside = _mm_and_si128 (_mm_cmpgt_epi8 (laneIndex, _mm_set1_epi8 ((char) (lowLane - 1))),
                                                      _mm_cmpgt_epi8 (_mm_set1_epi8 ((char) (highLane + 1)), laneIndex));
                auto* p = row + from;
                const __m128i old = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p));
                _mm_storel_epi64 (reinterpret_cast<__m128i*> (p), _mm_max_epu8 (old, _mm_and_si128 (bytes, inside)));
            }
            return;
        }
#endif
        for (int x = first; x <= last; ++x)
        {
            const float along = start + (float) (x - first) * step;
            const float distance = Round ? std::sqrt (along * along + ey * ey) : std::abs (along);
            row[x] = std::max (row[x], coverageValue (reach, distance));
        }
    }

    /** The pixels at row[0 .. Lanes - 1], all inside the row; start belongs to
        row[0]. Pixels the line does not reach get coverage 0 and stay. */
    template <int Lanes>
    void fillWhole (juce::uint8* row, float start) const noexcept
    {
#if KR_SCOPE_LINES_SSE2
        static_assert (! Round && (Lanes == 4 || Lanes == 8));
        const __m128 signBit = _mm_set1_ps (-0.0f);
        const __m128 offset = _mm_set1_ps (start);
        const __m128 d0 = _mm_andnot_ps (signBit, _mm_add_ps (offset, _mm_mul_ps (_mm_setr_ps (0.0f, 1.0f, 2.0f, 3.0f), stepV)));
        if constexpr (Lanes == 4)
        {
            const __m128i words = _mm_packs_epi32 (value (d0), _mm_setzero_si128());
            const __m128i bytes = _mm_packus_epi16 (words, _mm_setzero_si128());
            juce::uint32 old;
            std::memcpy (&old, row, 4);
            const auto merged = (juce::uint32) _mm_cvtsi128_si32 (_mm_max_epu8 (_mm_cvtsi32_si128 ((int) old), bytes));
            std::memcpy (row, &merged, 4);
        }
        else
        {
            const __m128 d1 = _mm_andnot_ps (signBit, _mm_add_ps (offset, _mm_mul_ps (_mm_setr_ps (4.0f, 5.0f, 6.0f, 7.0f), stepV)));
            const __m128i bytes = _mm_packus_epi16 (_mm_packs_epi32 (value (d0), value (d1)), _mm_setzero_si128());
            const __m128i old = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (row));
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (row), _mm_max_epu8 (old, bytes));
        }
#else
        for (int i = 0; i < Lanes; ++i)
            row[i] = std::max (row[i], coverageValue (reach, std::abs (start + (float) i * step)));
#endif
    }

private:
#if KR_SCOPE_LINES_SSE2
    // 255 * clamp (reach - d, 0, 1) + 0.5, truncated as the scalar rule does.
    __m128i value (__m128 d) const noexcept
    {
        const __m128 limited = _mm_min_ps (_mm_max_ps (_mm_sub_ps (reachV, d), _mm_setzero_ps()), _mm_set1_ps (1.0f));
        return _mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (limited, _mm_set1_ps (255.0f)), _mm_set1_ps (0.5f)));
    }
#endif

    const int rowWidth;
    const float reach, step;
#if KR_SCOPE_LINES_SSE2
    const __m128 reachV, stepV;
#endif
};
} // namespace

ScopeLineRasteriser::ScopeLineRasteriser (juce::Image& image)
    : pixels (image, juce::Image::BitmapData::readWrite),
      width (image.getWidth()),
      height (image.getHeight()),
      touchedLeft (std::numeric_limits<int>::max()),
      touchedTop (std::numeric_limits<int>::max()),
      touchedRight (std::numeric_limits<int>::min()),
      touchedBottom (std::numeric_limits<int>::min())
{
    jassert (image.getFormat() == juce::Image::SingleChannel && pixels.pixelStride == 1);
}

bool ScopeLineRasteriser::isUsable (float x, float y) noexcept
{
    return std::isfinite (x) && std::isfinite (y) && std::abs (x) <= coordinateLimit && std::abs (y) <= coordinateLimit;
}

juce::Rectangle<int> ScopeLineRasteriser::getTouchedArea() const noexcept
{
    if (touchedRight <= touchedLeft || touchedBottom <= touchedTop)
        return {};
    return { touchedLeft, touchedTop, touchedRight - touchedLeft, touchedBottom - touchedTop };
}

void ScopeLineRasteriser::touch (int x, int y, int right, int bottom) noexcept
{
    touchedLeft = std::min (touchedLeft, x);
    touchedTop = std::min (touchedTop, y);
    touchedRight = std::max (touchedRight, right);
    touchedBottom = std::max (touchedBottom, bottom);
}

void ScopeLineRasteriser::drawSegment (float x1, float y1, float x2, float y2, float lineWidth) noexcept
{
    if (! isUsable (x1, y1) || ! isUsable (x2, y2) || ! (lineWidth > 0.0f) || ! std::isfinite (lineWidth))
        return;
    const float reach = lineWidth * 0.5f + 0.5f; // where coverage reaches 0
    if (drawShort (x1, y1, x2, y2, reach))
        return;
    drawBody (x1, y1, x2, y2, reach);
    drawCap (x1, y1, reach);
    drawCap (x2, y2, reach);
}

void ScopeLineRasteriser::startAt (float x, float y, float lineWidth) noexcept
{
    lastX = x;
    lastY = y;
    hasLast = true;
    lastCapDrawn = false;
    lineReach = lineWidth > 0.0f && std::isfinite (lineWidth) ? lineWidth * 0.5f + 0.5f : 0.0f;
}

void ScopeLineRasteriser::lineTo (float x, float y) noexcept
{
    const bool drawn = hasLast && lineReach > 0.0f && isUsable (x, y) && isUsable (lastX, lastY);
    if (drawn && drawShort (x, y, lastX, lastY, lineReach))
    {
    }
    else if (drawn)
    {
        drawBody (x, y, lastX, lastY, lineReach);
        drawCap (x, y, lineReach);
        if (! lastCapDrawn)
            drawCap (lastX, lastY, lineReach);
    }
    lastX = x;
    lastY = y;
    hasLast = true;
    lastCapDrawn = drawn;
}

// The body: every pixel centre whose projection falls on the segment (the
// slab between the two ends) and whose distance d to the centre line is below
// reach (the band). On each row both are intervals of x whose ends move
// linearly from row to row, so the body is one run per row, and d changes
// linearly along it. Away from the ends the slab does not cut the band, and a
// short band fits a window of 4 or 8 pixels that needs no mask (the pixels
// beside the band get coverage 0): those rows, one interval of them, take the
// short path.
void ScopeLineRasteriser::drawBody (float x1, float y1, float x2, float y2, float reach) noexcept
{
    const float dx = x2 - x1, dy = y2 - y1;
    const float lengthSquared = dx * dx + dy * dy;
    if (! (lengthSquared > 0.0f))
        return;
    const float length = std::sqrt (lengthSquared);
    const float normalX = -dy / length, normalY = dx / length;
    const bool hasBandLimit = std::abs (normalX) > 1.0e-6f;
    const bool hasSlabLimit = std::abs (dx) > 1.0e-6f;

    // With ry the row centre's offset from y1, the band's edges are
    // x1 + (+-reach - ry * normalY) / normalX and the slab's
    // x1 + (0 or lengthSquared - ry * dy) / dx, less 0.5 for the index of the
    // pixel whose centre is there: each edge is base + ry * slope, and which
    // edge is the lower one does not change along the segment.
    const float inverseNormalX = hasBandLimit ? 1.0f / normalX : 0.0f;
    const float inverseDx = hasSlabLimit ? 1.0f / dx : 0.0f;
    const float bandOffset = reach * std::abs (inverseNormalX);
    const float bandBase = x1 - 0.5f, bandSlope = -normalY * inverseNormalX;
    const float slabA = x1 - 0.5f, slabB = x1 - 0.5f + lengthSquared * inverseDx;
    const float slabLowBase = std::min (slabA, slabB), slabHighBase = std::max (slabA, slabB);
    const float slabSlope = -dy * inverseDx;

    const float spread = reach * std::abs (normalY);
    const int firstRow = std::max (0, ceilToInt (std::min (y1, y2) - spread - 0.5f));
    const int lastRow = std::min (height - 1, floorToInt (std::max (y1, y2) + spread - 0.5f));
    if (firstRow > lastRow)
        return;

    const RunFiller<false> filler (width, reach, normalX);
    // A band w pixels wide holds at most ceil (w) pixel centres.
    const float bandWidth = hasBandLimit ? 2.0f * bandOffset : (float) width;
    const int windowLanes = bandWidth < 3.99f ? 4 : (bandWidth < 7.99f ? 8 : 0);
    const float edgeLimit = (float) width + 1.0f;

    struct Row
    {
        bool empty;
        float bandLow, bandHigh, slabLow, slabHigh;
    };
    const auto limits = [&] (int y) {
        const float ry = (float) y + 0.5f - y1;
        Row row { false, -1.0f, edgeLimit, -1.0f, edgeLimit };
        if (hasBandLimit)
        {
            const float centre = bandBase + ry * bandSlope;
            row.bandLow = centre - bandOffset;
            row.bandHigh = centre + bandOffset;
        }
        else if (! (std::abs (ry * normalY) < reach))
            row.empty = true;
        if (hasSlabLimit)
        {
            row.slabLow = slabLowBase + ry * slabSlope;
            row.slabHigh = slabHighBase + ry * slabSlope;
        }
        else
        {
            const float t = ry * dy / lengthSquared;
            row.empty = row.empty || t < 0.0f || t > 1.0f;
        }
        return row;
    };
    const auto isShort = [&] (const Row& row) {
        return windowLanes != 0 && ! row.empty && row.slabLow <= row.bandLow && row.bandHigh <= row.slabHigh;
    };
    const auto drawRow = [&] (int y, const Row& row) {
        if (row.empty)
            return;
        const int first = std::max (0, ceilToInt (std::max (-1.0f, std::max (row.bandLow, row.slabLow))));
        const int last = std::min (width - 1, floorToInt (std::min (edgeLimit, std::min (row.bandHigh, row.slabHigh))));
        if (first <= last)
            filler.fill (pixels.getLinePointer (y), first, last,
                         ((float) first + 0.5f - x1) * normalX + ((float) y + 0.5f - y1) * normalY, 0.0f);
    };

    // The rows near the ends, from either side, until the short rows begin.
    int top = firstRow, bottom = lastRow;
    for (; top <= bottom; ++top)
    {
        const auto row = limits (top);
        if (isShort (row))
            break;
        drawRow (top, row);
    }
    for (; bottom > top; --bottom)
    {
        const auto row = limits (bottom);
        if (isShort (row))
            break;
        drawRow (bottom, row);
    }

    const int lanes = windowLanes;
    int y = top;
#if KR_SCOPE_LINES_SSE2
    // The windows of four rows at a time: the rows' windows and distances side
    // by side in the lanes, the coverage turned into one word of four or eight
    // bytes per row.
    {
        const __m128 rowOffsets = _mm_setr_ps (0.5f, 1.5f, 2.5f, 3.5f);
        const __m128 slopeV = _mm_set1_ps (bandSlope), lowBase = _mm_set1_ps (bandBase - bandOffset);
        const __m128 normalXV = _mm_set1_ps (normalX), normalYV = _mm_set1_ps (normalY);
        const __m128 signBit = _mm_set1_ps (-0.0f), zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
        const __m128 reachV = _mm_set1_ps (reach), full = _mm_set1_ps (255.0f), half = _mm_set1_ps (0.5f);
        const __m128 centreOffset = _mm_set1_ps (0.5f - x1);
        const __m128i lastStart = _mm_set1_epi32 (width - lanes), ones = _mm_set1_epi32 (1);
        const auto value = [&] (__m128 d0, int column) {
            const __m128 d = _mm_add_ps (d0, _mm_mul_ps (normalXV, _mm_set1_ps ((float) column)));
            const __m128 limited = _mm_min_ps (_mm_max_ps (_mm_sub_ps (reachV, _mm_andnot_ps (signBit, d)), zero), one);
            return _mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (limited, full), half));
        };
        // Columns c .. c + 3 of four rows: a word of four bytes per row.
        const auto rowWords = [&] (__m128 d0, int c) {
            const __m128i bytes = _mm_packus_epi16 (_mm_packs_epi32 (value (d0, c), value (d0, c + 1)),
                                                    _mm_packs_epi32 (value (d0, c + 2), value (d0, c + 3)));
            const __m128i ab = _mm_unpacklo_epi8 (bytes, _mm_srli_si128 (bytes, 4));
            const __m128i cd = _mm_unpacklo_epi8 (_mm_srli_si128 (bytes, 8), _mm_srli_si128 (bytes, 12));
            return _mm_unpacklo_epi16 (ab, cd);
        };
        alignas (16) int starts[4];
        for (; lanes != 0 && y + 3 <= bottom; y += 4)
        {
            const __m128 ry = _mm_add_ps (_mm_set1_ps ((float) y - y1), rowOffsets);
            const __m128 low = _mm_add_ps (lowBase, _mm_mul_ps (ry, slopeV));
            __m128i from = _mm_cvttps_epi32 (low);
            from = _mm_add_epi32 (from, _mm_and_si128 (_mm_castps_si128 (_mm_cmplt_ps (_mm_cvtepi32_ps (from), low)), ones));
            const __m128i outside = _mm_or_si128 (_mm_cmplt_epi32 (from, _mm_setzero_si128()), _mm_cmpgt_epi32 (from, lastStart));
            if (_mm_movemask_epi8 (outside) != 0)
                break; // the rest row by row, which handles the image's edges
            const __m128 d0 = _mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_cvtepi32_ps (from), centreOffset), normalXV),
                                          _mm_mul_ps (ry, normalYV));
            _mm_store_si128 (reinterpret_cast<__m128i*> (starts), from);
            if (lanes == 4)
            {
                __m128i words = rowWords (d0, 0);
                for (int r = 0; r < 4; ++r, words = _mm_srli_si128 (words, 4))
                {
                    auto* p = pixels.getLinePointer (y + r) + starts[r];
                    juce::uint32 old;
                    std::memcpy (&old, p, 4);
                    const auto merged = (juce::uint32) _mm_cvtsi128_si32 (_mm_max_epu8 (_mm_cvtsi32_si128 ((int) old), words));
                    std::memcpy (p, &merged, 4);
                }
            }
            else
            {
                const __m128i left = rowWords (d0, 0), right = rowWords (d0, 4);
                __m128i words[2] = { _mm_unpacklo_epi32 (left, right), _mm_unpackhi_epi32 (left, right) };
                for (int r = 0; r < 4; ++r)
                {
                    const __m128i word = (r & 1) == 0 ? words[r >> 1] : _mm_srli_si128 (words[r >> 1], 8);
                    auto* p = reinterpret_cast<__m128i*> (pixels.getLinePointer (y + r) + starts[r]);
                    _mm_storel_epi64 (p, _mm_max_epu8 (_mm_loadl_epi64 (p), word));
                }
            }
        }
    }
#endif
    for (; y <= bottom; ++y)
    {
        const float ry = (float) y + 0.5f - y1;
        const int from = ceilToInt (bandBase + ry * bandSlope - bandOffset);
        if (from < 0 || from + lanes > width)
        {
            drawRow (y, limits (y));
            continue;
        }
        auto* row = pixels.getLinePointer (y) + from;
        const float d0 = ((float) from + 0.5f - x1) * normalX + ry * normalY;
        if (lanes == 4)
            filler.fillWhole<4> (row, d0);
        else
            filler.fillWhole<8> (row, d0);
    }

    const int left = std::max (0, floorToInt (std::min (x1, x2) - reach - 0.5f));
    const int right = std::min (width - 1, ceilToInt (std::max (x1, x2) + reach - 0.5f));
    if (left <= right)
        touch (left, firstRow, right + 1, lastRow + 1);
}

// A segment whose stroke fits eight columns: every row of its box in one
// window of eight pixels, each at its exact distance to the segment (the
// projection clamped to the ends), caps included. Pixels of the window the
// stroke does not reach get coverage 0. False (nothing drawn) when the stroke
// is wider than that or the image narrower.
bool ScopeLineRasteriser::drawShort (float x1, float y1, float x2, float y2, float reach) noexcept
{
#if KR_SCOPE_LINES_SSE2
    const int first = std::max (0, ceilToInt (std::min (x1, x2) - reach - 0.5f));
    const int last = std::min (width - 1, floorToInt (std::max (x1, x2) + reach - 0.5f));
    if (last - first >= 8 || width < 8)
        return false;
    const int firstRow = std::max (0, ceilToInt (std::min (y1, y2) - reach - 0.5f));
    const int lastRow = std::min (height - 1, floorToInt (std::max (y1, y2) + reach - 0.5f));
    if (first > last || firstRow > lastRow)
        return true;

    const float dx = x2 - x1, dy = y2 - y1;
    const float lengthSquared = dx * dx + dy * dy;
    const float inverseLengthSquared = lengthSquared > 0.0f ? 1.0f / lengthSquared : 0.0f;
    const int start = std::min (first, width - 8);
    const __m128 dxV = _mm_set1_ps (dx), dyV = _mm_set1_ps (dy), inverseV = _mm_set1_ps (inverseLengthSquared);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f), reachV = _mm_set1_ps (reach);
    const __m128 rx0 = _mm_add_ps (_mm_set1_ps ((float) start + 0.5f - x1), _mm_setr_ps (0.0f, 1.0f, 2.0f, 3.0f));
    const __m128 rx1 = _mm_add_ps (rx0, _mm_set1_ps (4.0f));
    const auto value = [&] (__m128 rx, __m128 ry) {
        const __m128 t = _mm_min_ps (_mm_max_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (rx, dxV), _mm_mul_ps (ry, dyV)), inverseV), zero), one);
        const __m128 ex = _mm_sub_ps (rx, _mm_mul_ps (t, dxV)), ey = _mm_sub_ps (ry, _mm_mul_ps (t, dyV));
        const __m128 d = _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (ex, ex), _mm_mul_ps (ey, ey)));
        const __m128 limited = _mm_min_ps (_mm_max_ps (_mm_sub_ps (reachV, d), zero), one);
        return _mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (limited, _mm_set1_ps (255.0f)), _mm_set1_ps (0.5f)));
    };
    for (int row = firstRow; row <= lastRow; ++row)
    {
        const __m128 ry = _mm_set1_ps ((float) row + 0.5f - y1);
        const __m128i bytes = _mm_packus_epi16 (_mm_packs_epi32 (value (rx0, ry), value (rx1, ry)), _mm_setzero_si128());
        auto* p = pixels.getLinePointer (row) + start;
        const __m128i old = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p));
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (p), _mm_max_epu8 (old, bytes));
    }
    touch (first, firstRow, last + 1, lastRow + 1);
    return true;
#else
    juce::ignoreUnused (x1, y1, x2, y2, reach);
    return false;
#endif
}

void ScopeLineRasteriser::drawCap (float x, float y, float reach) noexcept
{
    const int firstRow = std::max (0, ceilToInt (y - reach - 0.5f));
    const int lastRow = std::min (height - 1, floorToInt (y + reach - 0.5f));
    const int first = std::max (0, ceilToInt (x - reach - 0.5f));
    const int last = std::min (width - 1, floorToInt (x + reach - 0.5f));
    if (first > last || firstRow > lastRow)
        return;
    const RunFiller<true> filler (width, reach, 0.0f);
    for (int row = firstRow; row <= lastRow; ++row)
        filler.fill (pixels.getLinePointer (row), first, last, (float) first + 0.5f - x, (float) row + 0.5f - y);
    touch (first, firstRow, last + 1, lastRow + 1);
}
