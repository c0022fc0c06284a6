#include "ImageEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define KR_IMAGE_EFFECTS_SSE2 1
#endif

namespace
{
//==============================================================================
// StackBlur tables: shift[r] is the largest s with ceil (2^s / (r + 1)^2) <= 512,
// multiplier[r] = ceil (2^shift[r] / (r + 1)^2).
struct StackBlurTables
{
    std::array<juce::uint16, 255> multiplier {};
    std::array<juce::uint8, 255> shift {};

    StackBlurTables()
    {
        for (int r = 0; r < 255; ++r)
        {
            const juce::uint64 weight = (juce::uint64) (r + 1) * (juce::uint64) (r + 1);
            int s = 0;
            while (((juce::uint64) 1 << (s + 1)) <= 512 * weight)
                ++s;
            shift[(size_t) r] = (juce::uint8) s;
            multiplier[(size_t) r] = (juce::uint16) ((((juce::uint64) 1 << s) + weight - 1) / weight);
        }
    }
};

const StackBlurTables& stackBlurTables()
{
    static const StackBlurTables tables;
    return tables;
}

constexpr int maxStackRadius = 254;
constexpr int maxStackDiv = 2 * maxStackRadius + 1;

//==============================================================================
// One row or column of count pixels, `step` bytes apart, channels bytes each.
template <int channels>
void stackBlurLine (juce::uint8* line, int count, int step, int radius,
                    juce::uint32 multiplier, juce::uint32 shift, juce::uint8* ring)
{
    const int div = 2 * radius + 1;
    const int last = count - 1;

    juce::uint32 sum[channels] {}, sumIn[channels] {}, sumOut[channels] {};

    for (int i = 0; i <= radius; ++i)
    {
        auto* entry = ring + i * channels;
        for (int c = 0; c < channels; ++c)
        {
            entry[c] = line[c];
            sum[c] += (juce::uint32) line[c] * (juce::uint32) (i + 1);
            sumOut[c] += line[c];
        }
    }

    for (int i = 1; i <= radius; ++i)
    {
        const auto* pixel = line + std::min (i, last) * step;
        auto* entry = ring + (i + radius) * channels;
        for (int c = 0; c < channels; ++c)
        {
            entry[c] = pixel[c];
            sum[c] += (juce::uint32) pixel[c] * (juce::uint32) (radius + 1 - i);
            sumIn[c] += pixel[c];
        }
    }

    int ringPosition = radius;
    int readPosition = std::min (radius, last);
    auto* out = line;

    for (int x = 0; x < count; ++x, out += step)
    {
        for (int c = 0; c < channels; ++c)
            out[c] = (juce::uint8) ((sum[c] * multiplier) >> shift);

        int leaving = ringPosition + radius + 1;
        if (leaving >= div)
            leaving -= div;
        auto* entry = ring + leaving * channels;

        if (readPosition < last)
            ++readPosition;
        const auto* pixel = line + readPosition * step;

        for (int c = 0; c < channels; ++c)
        {
            sum[c] -= sumOut[c];
            sumOut[c] -= entry[c];
            entry[c] = pixel[c];
            sumIn[c] += pixel[c];
            sum[c] += sumIn[c];
        }

        if (++ringPosition >= div)
            ringPosition = 0;
        const auto* arriving = ring + ringPosition * channels;

        for (int c = 0; c < channels; ++c)
        {
            sumOut[c] += arriving[c];
            sumIn[c] -= arriving[c];
        }
    }
}

// The vertical pass blurs a strip of neighbouring columns at once: one row of
// the strip is `width` contiguous bytes, treated as the channels of one wide
// pixel, so every step reads and writes memory in row order.
constexpr int maxStripBytes = 64;

void stackBlurStrip (juce::uint8* top, int count, int step, int width, int radius,
                     juce::uint32 multiplier, juce::uint32 shift, juce::uint8* ring)
{
    const int div = 2 * radius + 1;
    const int last = count - 1;

    juce::uint32 sum[maxStripBytes] {}, sumIn[maxStripBytes] {}, sumOut[maxStripBytes] {};

    for (int i = 0; i <= radius; ++i)
    {
        auto* entry = ring + i * width;
        for (int c = 0; c < width; ++c)
        {
            entry[c] = top[c];
            sum[c] += (juce::uint32) top[c] * (juce::uint32) (i + 1);
            sumOut[c] += top[c];
        }
    }

    for (int i = 1; i <= radius; ++i)
    {
        const auto* pixel = top + std::min (i, last) * step;
        auto* entry = ring + (i + radius) * width;
        for (int c = 0; c < width; ++c)
        {
            entry[c] = pixel[c];
            sum[c] += (juce::uint32) pixel[c] * (juce::uint32) (radius + 1 - i);
            sumIn[c] += pixel[c];
        }
    }

    int ringPosition = radius;
    int readPosition = std::min (radius, last);
    auto* out = top;

    for (int y = 0; y < count; ++y, out += step)
    {
        for (int c = 0; c < width; ++c)
            out[c] = (juce::uint8) ((sum[c] * multiplier) >> shift);

        int leaving = ringPosition + radius + 1;
        if (leaving >= div)
            leaving -= div;
        auto* entry = ring + leaving * width;

        if (readPosition < last)
            ++readPosition;
        const auto* pixel = top + readPosition * step;

        if (++ringPosition >= div)
            ringPosition = 0;
        const auto* arriving = ring + ringPosition * width;

        for (int c = 0; c < width; ++c)
        {
            sum[c] -= sumOut[c];
            sumOut[c] -= entry[c];
            entry[c] = pixel[c];
            sumIn[c] += pixel[c];
            sum[c] += sumIn[c];
        }

        for (int c = 0; c < width; ++c)
        {
            sumOut[c] += arriving[c];
            sumIn[c] -= arriving[c];
        }
    }
}

// Radius 2 (the glow layers' radius) computed directly, here for a strip of
// columns: each output is the
// weighted sum 1 2 3 2 1 of its clamped neighbours times the same multiplier and
// shift, which is exactly what the running sums give, without the ring.
void radiusTwoColumns (juce::uint8* line, int count, int step, int bytes) noexcept
{
    const int last = count - 1;
    juce::uint8 buffers[5][maxStripBytes];
    juce::uint8* window[5] = { buffers[0], buffers[1], buffers[2], buffers[3], buffers[4] };

    auto pixel = [&] (int i) { return line + std::min (i, last) * step; };
    std::memcpy (window[0], pixel (0), (size_t) bytes);
    std::memcpy (window[1], pixel (0), (size_t) bytes);
    std::memcpy (window[2], pixel (0), (size_t) bytes);
    std::memcpy (window[3], pixel (1), (size_t) bytes);
    std::memcpy (window[4], pixel (2), (size_t) bytes);

    for (int i = 0; i < count; ++i)
    {
        auto* out = line + i * step;
        const auto* a = window[0];
        const auto* b = window[1];
        const auto* c = window[2];
        const auto* d = window[3];
        const auto* e = window[4];
        for (int k = 0; k < bytes; ++k)
        {
            const juce::uint32 sum = (juce::uint32) a[k] + e[k] + 2u * ((juce::uint32) b[k] + d[k]) + 3u * c[k];
            out[k] = (juce::uint8) ((sum * 456u) >> 12);
        }

        auto* reused = window[0];
        window[0] = window[1];
        window[1] = window[2];
        window[2] = window[3];
        window[3] = window[4];
        window[4] = reused;
        std::memcpy (window[4], pixel (i + 3), (size_t) bytes);
    }
}

// The same along a row, with the five-pixel window held in registers.
template <int channels>
void radiusTwoRow (juce::uint8* row, int count) noexcept
{
    const int last = count - 1;
    for (int c = 0; c < channels; ++c)
    {
        auto at = [&] (int i) { return (juce::uint32) row[std::min (i, last) * channels + c]; };
        juce::uint32 a = at (0), b = a, m = a, d = at (1), e = at (2);
        for (int i = 0; i < count; ++i)
        {
            const juce::uint32 next = at (i + 3);
            row[i * channels + c] = (juce::uint8) (((a + e + 2u * (b + d) + 3u * m) * 456u) >> 12);
            a = b;
            b = m;
            m = d;
            d = e;
            e = next;
        }
    }
}

template <int channels>
void stackBlur (juce::Image& image, unsigned int requestedRadius)
{
    const int radius = (int) juce::jlimit (2u, (unsigned int) maxStackRadius, requestedRadius);
    const auto& tables = stackBlurTables();
    const juce::uint32 multiplier = tables.multiplier[(size_t) radius];
    const juce::uint32 shift = tables.shift[(size_t) radius];

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    jassert (data.pixelStride == channels);

    const int columnsPerStrip = maxStripBytes / channels;

    if (radius == 2)
    {
        for (int y = 0; y < data.height; ++y)
            radiusTwoRow<channels> (data.getLinePointer (y), data.width);
        for (int x = 0; x < data.width; x += columnsPerStrip)
            radiusTwoColumns (data.getPixelPointer (x, 0), data.height, data.lineStride,
                              std::min (columnsPerStrip, data.width - x) * channels);
        return;
    }

    // One fixed ring, sized for the largest radius and the widest strip.
    std::array<juce::uint8, (size_t) maxStackDiv * maxStripBytes> ring;

    for (int y = 0; y < data.height; ++y)
        stackBlurLine<channels> (data.getLinePointer (y), data.width, data.pixelStride,
                                 radius, multiplier, shift, ring.data());

    for (int x = 0; x < data.width; x += columnsPerStrip)
    {
        const int columns = std::min (columnsPerStrip, data.width - x);
        stackBlurStrip (data.getPixelPointer (x, 0), data.height, data.lineStride, columns * channels,
                        radius, multiplier, shift, ring.data());
    }
}

int channelsOf (const juce::Image& image)
{
    switch (image.getFormat())
    {
        case juce::Image::ARGB:          return 4;
        case juce::Image::RGB:           return 3;
        case juce::Image::SingleChannel: return 1;
        case juce::Image::UnknownFormat:
        default:                         return 0;
    }
}

//==============================================================================
inline juce::uint8 fadeByte (juce::uint8 pixel, juce::uint8 target, float amount) noexcept
{
    if (pixel > target)
        return (juce::uint8) (target + (int) ((float) (pixel - target) * amount));
    if (pixel < target)
        return (juce::uint8) (target - (int) ((float) (target - pixel) * amount));
    return pixel;
}

float limitFadeAmount (float amount) noexcept
{
    // NaN and negative amounts would otherwise wrap the bytes around.
    if (! (amount > 0.0f))
        return 0.0f;
    return std::min (amount, 1.0f);
}

template <int channels>
void fadeChannels (juce::Image::BitmapData& data, juce::Colour colour, float amount)
{
    amount = limitFadeAmount (amount);
    // Byte order of a pixel: blue, green, red, alpha.
    const juce::uint8 target[4] = { colour.getBlue(), colour.getGreen(), colour.getRed(), colour.getAlpha() };
    jassert (data.pixelStride == channels);

    for (int y = 0; y < data.height; ++y)
    {
        auto* pixel = data.getLinePointer (y);
        for (int x = 0; x < data.width; ++x, pixel += channels)
            for (int c = 0; c < channels; ++c)
                pixel[c] = fadeByte (pixel[c], target[c], amount);
    }
}

//==============================================================================
// Box filter, one k x k pass in place. Horizontal sums of the last k source rows
// are kept in a ring; a column-sum row runs down the image. Row y of the output
// is written only after every source row it needs is in the ring, and the rows
// still needed below it are read before they are overwritten.
// The largest box whose sums of one channel are added in 16-bit lanes.
[[maybe_unused]] constexpr int maxVectorBox = 31;

struct BoxWork
{
    juce::uint32* ring;      // k rows of horizontal sums
    juce::uint32* columnSum; // one row of vertical sums
};

size_t boxWorkSize (int width, int channels, int k)
{
    return (size_t) (k + 1) * (size_t) width * (size_t) channels * sizeof (juce::uint32);
}

void horizontalSums (const juce::uint8* row, int width, int channels, int half, juce::uint32* out)
{
    [[maybe_unused]] const int k = 2 * half + 1;
    const int last = width - 1;
    auto clamped = [&] (int x, int c) { return (juce::uint32) row[juce::jlimit (0, last, x) * channels + c]; };

    // Windows that need no clamping: x - half - 1 >= 0 and x + half <= last.
    const int interiorStart = std::min (width, half + 1);
    const int interiorEnd = std::max (interiorStart, width - half); // exclusive

    for (int c = 0; c < channels; ++c)
    {
        juce::uint32 sum = 0;
        for (int i = -half; i <= half; ++i)
            sum += clamped (i, c);
        out[c] = sum;

        int x = 1;
        for (; x < interiorStart; ++x)
            out[x * channels + c] = sum += clamped (x + half, c) - clamped (x - half - 1, c);

#if KR_IMAGE_EFFECTS_SSE2
        // One channel and a small box: eight sums at a time from k shifted
        // loads (k * 255 fits 16 bits), then the running sum goes on from the
        // last of them.
        if (channels == 1 && k <= maxVectorBox && x < interiorEnd)
        {
            const __m128i zero = _mm_setzero_si128();
            for (; x + 8 <= interiorEnd; x += 8)
            {
                __m128i total = zero;
                for (int i = -half; i <= half; ++i)
                    total = _mm_add_epi16 (total, _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (row + x + i)), zero));
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + x), _mm_unpacklo_epi16 (total, zero));
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + x + 4), _mm_unpackhi_epi16 (total, zero));
            }
            sum = out[x - 1];
        }
#endif

        if (x < interiorEnd)
        {
            const auto* adding = row + (x + half) * channels + c;
            const auto* removing = row + (x - half - 1) * channels + c;
            for (; x < interiorEnd; ++x, adding += channels, removing += channels)
                out[x * channels + c] = sum += (juce::uint32) *adding - (juce::uint32) *removing;
        }

        for (; x < width; ++x)
            out[x * channels + c] = sum += clamped (x + half, c) - clamped (x - half - 1, c);
    }
}

#if KR_IMAGE_EFFECTS_SSE2
// One channel and a box of at most 15: the same k x k sums, columns first, in
// 16-bit lanes (15 * 15 * 255 fits): a running sum of k rows per column, then
// per row the sums of k neighbouring columns, border columns and rows
// replicated as in the general pass. The input rows still needed after their
// row of output is written are kept in a ring of k rows. Work bytes:
// k * width for the ring and 2 * (width + k + 8) for the column sums, well
// within boxWorkSize.
void boxPassSingleChannel (juce::Image::BitmapData& data, int k, juce::uint8* workBytes)
{
    const int width = data.width, height = data.height, half = k / 2;
    auto* ring = workBytes;
    // Column sums with half replicated values before and after, and room for
    // the last eight-lane load.
    auto* padded = reinterpret_cast<juce::uint16*> (workBytes + (size_t) k * (size_t) width + 16 - (reinterpret_cast<std::uintptr_t> (workBytes + (size_t) k * (size_t) width) & 15));
    auto* columns = padded + half;
    auto input = [&] (int row) { return data.getLinePointer (juce::jlimit (0, height - 1, row)); };
    auto ringRow = [&] (int row) { return ring + (size_t) (row % k) * (size_t) width; };

    std::fill (columns, columns + width, (juce::uint16) 0);
    for (int j = -half; j <= half; ++j)
    {
        const auto* line = input (j);
        for (int x = 0; x < width; ++x)
            columns[x] = (juce::uint16) (columns[x] + line[x]);
    }

    const __m128i zero = _mm_setzero_si128();
    const float inverseArea = 1.0f / (float) (k * k);
    const __m128 rounding = _mm_set1_ps ((float) (k * k / 2) * inverseArea + 0.5f * inverseArea);
    const __m128 inverse = _mm_set1_ps (inverseArea);
    const auto divide = [&] (__m128i sums) { // (sum + area / 2) / area, as the general pass rounds
        const __m128 low = _mm_add_ps (_mm_mul_ps (_mm_cvtepi32_ps (_mm_unpacklo_epi16 (sums, zero)), inverse), rounding);
        const __m128 high = _mm_add_ps (_mm_mul_ps (_mm_cvtepi32_ps (_mm_unpackhi_epi16 (sums, zero)), inverse), rounding);
        return _mm_packus_epi16 (_mm_packs_epi32 (_mm_cvttps_epi32 (low), _mm_cvttps_epi32 (high)), zero);
    };
    const juce::uint32 area = (juce::uint32) (k * k), areaRounding = area / 2;

    for (int y = 0; y < height; ++y)
    {
        for (int i = 1; i <= half; ++i)
        {
            padded[half - i] = columns[0];
            columns[width - 1 + i] = columns[width - 1];
        }
        auto* out = data.getLinePointer (y);
        std::memcpy (ringRow (y), out, (size_t) width); // this input row is still needed below
        int x = 0;
        for (; x + 8 <= width; x += 8)
        {
            __m128i total = zero;
            for (int i = 0; i < k; ++i)
                total = _mm_add_epi16 (total, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (padded + x + i)));
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (out + x), divide (total));
        }
        for (; x < width; ++x)
        {
            juce::uint32 total = 0;
            for (int i = 0; i < k; ++i)
                total += padded[x + i];
            out[x] = (juce::uint8) ((total + areaRounding) / area);
        }

        if (y + 1 == height)
            break;
        // The window moves down a row: row y - half leaves (from the ring),
        // row y + half + 1 arrives (not written yet: it lies below y).
        const auto* leaving = ringRow (juce::jmax (y - half, 0));
        const auto* arriving = input (y + half + 1);
        x = 0;
        for (; x + 8 <= width; x += 8)
        {
            const __m128i add = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (arriving + x)), zero);
            const __m128i remove = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (leaving + x)), zero);
            auto* column = reinterpret_cast<__m128i*> (columns + x);
            _mm_storeu_si128 (column, _mm_sub_epi16 (_mm_add_epi16 (_mm_loadu_si128 (column), add), remove));
        }
        for (; x < width; ++x)
            columns[x] = (juce::uint16) (columns[x] + arriving[x] - leaving[x]);
    }
}
#endif

void boxPass (juce::Image::BitmapData& data, int channels, int k, BoxWork work)
{
#if KR_IMAGE_EFFECTS_SSE2
    if (channels == 1 && k <= 15 && data.pixelStride == 1 && data.width >= 8)
    {
        boxPassSingleChannel (data, k, reinterpret_cast<juce::uint8*> (work.ring));
        return;
    }
#endif
    const int width = data.width, height = data.height;
    const int half = k / 2;
    const int rowValues = width * channels;
    const juce::uint32 area = (juce::uint32) (k * k);
    const juce::uint32 rounding = area / 2;

    auto ringRow = [&] (int row) { return work.ring + (size_t) (row % k) * (size_t) rowValues; };

    // An empty row's sums are all 0: checking is much cheaper than summing, and
    // faded pictures have many such rows.
    const auto rowBytes = (size_t) (width * data.pixelStride);
    int computedRows = 0;
    auto computeUpTo = [&] (int row)
    {
        for (; computedRows <= row; ++computedRows)
        {
            const auto* line = data.getLinePointer (computedRows);
            juce::uint8 any = 0;
            for (size_t i = 0; i < rowBytes; ++i)
                any |= line[i];
            if (any == 0)
                std::fill (ringRow (computedRows), ringRow (computedRows) + rowValues, 0u);
            else
                horizontalSums (line, width, channels, half, ringRow (computedRows));
        }
    };

    computeUpTo (std::min (half, height - 1));
    std::fill (work.columnSum, work.columnSum + rowValues, 0u);
    for (int j = -half; j <= half; ++j)
    {
        const auto* sums = ringRow (juce::jlimit (0, height - 1, j));
        for (int i = 0; i < rowValues; ++i)
            work.columnSum[i] += sums[i];
    }

    // (sum + area / 2) / area by a float multiplication, which vectorises:
    // floor ((n + 1/2) / area) equals n / area for whole n, and the half step
    // keeps every quotient at least 1 / (2 area) away from a whole number,
    // far more than a float's error on quotients up to 255. Exact for boxes
    // up to 63 x 63; larger ones divide.
    const bool multiply = area < 4096;
    const float inverseArea = 1.0f / (float) area;
    const float halfStep = 0.5f * inverseArea;

    for (int y = 0; y < height; ++y)
    {
        auto* out = data.getLinePointer (y);
        if (multiply)
        {
            for (int i = 0; i < rowValues; ++i)
                out[i] = (juce::uint8) (int) ((float) (work.columnSum[i] + rounding) * inverseArea + halfStep);
        }
        else
        {
            for (int i = 0; i < rowValues; ++i)
                out[i] = (juce::uint8) ((work.columnSum[i] + rounding) / area);
        }

        if (y + 1 == height)
            break;

        const auto* leaving = ringRow (std::max (y - half, 0));
        for (int i = 0; i < rowValues; ++i)
            work.columnSum[i] -= leaving[i];

        const int arrivingRow = std::min (y + half + 1, height - 1);
        computeUpTo (arrivingRow);
        const auto* arriving = ringRow (arrivingRow);
        for (int i = 0; i < rowValues; ++i)
            work.columnSum[i] += arriving[i];
    }
}

void fadeSingleChannel (juce::Image::BitmapData& data, float amount)
{
    amount = limitFadeAmount (amount);
    const float factor = amount * amount * amount * amount;

    // 0 stays 0, so every byte can be multiplied: a loop that vectorises (the
    // sizes are copied first: a byte store could alias them).
    const int width = data.width, height = data.height, stride = data.pixelStride;
    for (int y = 0; y < height; ++y)
    {
        auto* pixel = data.getLinePointer (y);
        if (stride == 1)
        {
            for (int x = 0; x < width; ++x)
                pixel[x] = (juce::uint8) (int) ((float) (int) pixel[x] * factor);
        }
        else
        {
            for (int x = 0; x < width; ++x, pixel += stride)
                *pixel = (juce::uint8) (int) ((float) (int) *pixel * factor);
        }
    }
}

int boxSizeFor (int radius) noexcept
{
    return ((radius + 1) & ~1) | 1;
}
} // namespace

//==============================================================================
void fadeImage (juce::Image& image, juce::Colour colour, float amount, FadeAmountRule rule)
{
    fadeImageArea (image, image.getBounds(), colour, amount, rule);
}

void fadeImageArea (juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, float amount, FadeAmountRule rule)
{
    if (! image.isValid())
        return;
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return;

    if (rule == FadeAmountRule::nonPositiveKeepsImage && ! (amount > 0.0f))
        return;

    if (amount < 1.0f)
    {
        juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                      juce::Image::BitmapData::readWrite);
        switch (image.getFormat())
        {
            case juce::Image::ARGB:          fadeChannels<4> (data, colour, amount); break;
            case juce::Image::RGB:           fadeChannels<3> (data, colour, amount); break;
            case juce::Image::SingleChannel: fadeSingleChannel (data, amount); break;
            case juce::Image::UnknownFormat:
            default:                         break;
        }
        return;
    }

    image.clear (area, colour);
}

void fadeImageARGB (juce::Image& image, juce::Colour colour, float amount)
{
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    fadeChannels<4> (data, colour, amount);
}

void fadeImageRGB (juce::Image& image, juce::Colour colour, float amount)
{
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    fadeChannels<3> (data, colour, amount);
}

void fadeImageSingleChannel (juce::Image& image, juce::Colour, float amount)
{
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    fadeSingleChannel (data, amount);
}


//==============================================================================
void blurImage (juce::Image& image, int radius, BlurKind kind, juce::MemoryBlock* workBuffer)
{
    if (radius <= 0 || ! image.isValid())
        return;

    if (kind == BlurKind::box)
    {
        boxBlurImage (image, radius, workBuffer);
        return;
    }

    switch (image.getFormat())
    {
        case juce::Image::ARGB:          blurImageARGB (image, (unsigned int) radius); break;
        case juce::Image::RGB:           blurImageRGB (image, (unsigned int) radius); break;
        case juce::Image::SingleChannel: blurImageSingleChannel (image, (unsigned int) radius); break;
        case juce::Image::UnknownFormat:
        default:                         break;
    }
}

void blurImageARGB (juce::Image& image, unsigned int radius)          { stackBlur<4> (image, radius); }
void blurImageRGB (juce::Image& image, unsigned int radius)           { stackBlur<3> (image, radius); }
void blurImageSingleChannel (juce::Image& image, unsigned int radius) { stackBlur<1> (image, radius); }

size_t getBoxBlurWorkSize (const juce::Image& image, int radius)
{
    const int channels = channelsOf (image);
    if (radius <= 0 || channels == 0 || ! image.isValid())
        return 0;
    return boxWorkSize (image.getWidth(), channels, boxSizeFor (radius));
}

void boxBlurImage (juce::Image& image, int radius, juce::MemoryBlock* workBuffer)
{
    boxBlurImageArea (image, image.getBounds(), radius, workBuffer);
}

void boxBlurImageArea (juce::Image& image, juce::Rectangle<int> area, int radius, juce::MemoryBlock* workBuffer)
{
    const size_t workSize = getBoxBlurWorkSize (image, radius);
    if (workSize == 0)
        return;
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return;

    juce::MemoryBlock temporary;
    auto& block = workBuffer != nullptr ? *workBuffer : temporary;
    if (block.getSize() != workSize)
        block.setSize (workSize, false);

    const int channels = channelsOf (image);
    const int k = boxSizeFor (radius);
    auto* base = static_cast<juce::uint32*> (block.getData());
    const BoxWork work { base, base + (size_t) k * (size_t) image.getWidth() * (size_t) channels };

    juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                  juce::Image::BitmapData::readWrite);
    boxPass (data, channels, k, work);
    if (radius > 1)
        boxPass (data, channels, k, work);
}

juce::uint16 getStackBlurMultiplier (int radius)
{
    return stackBlurTables().multiplier[(size_t) juce::jlimit (0, maxStackRadius, radius)];
}

juce::uint8 getStackBlurShift (int radius)
{
    return stackBlurTables().shift[(size_t) juce::jlimit (0, maxStackRadius, radius)];
}
