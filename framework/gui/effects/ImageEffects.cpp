#include "ImageEffects.h"
#include "BitScan.h"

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

// The columns of a row that may be lit: from first to last (empty when last
// < first). A bound, not exact: the pixels outside it are zero.
struct RowSpan
{
    int first, last;
};

// The first and last non-zero byte of count bytes, sixteen at a time; false
// when all are zero.
bool findNonZeroSpan (const juce::uint8* row, int count, int& firstOut, int& lastOut) noexcept
{
    int first = 0, last = count - 1;
#if KR_IMAGE_EFFECTS_SSE2
    // The non-zero bytes of sixteen as bits: the first one is the lowest set
    // bit, the last one the highest.
    const __m128i zero = _mm_setzero_si128();
    const auto litBits = [&] (const juce::uint8* p) {
        return ~_mm_movemask_epi8 (_mm_cmpeq_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)), zero)) & 0xffff;
    };
    for (; first + 16 <= count; first += 16)
        if (const int lit = litBits (row + first); lit != 0)
        {
            first += lowestSetBit ((juce::uint32) lit);
            break;
        }
    if (first < count && row[first] != 0)
        for (; last >= first + 15; last -= 16)
            if (const int lit = litBits (row + last - 15); lit != 0)
            {
                last -= 15 - highestSetBit ((juce::uint32) lit);
                break;
            }
#endif
    while (first < count && row[first] == 0)
        ++first;
    if (first == count)
        return false;
    while (row[last] == 0)
        --last;
    firstOut = first;
    lastOut = last;
    return true;
}

// The lit span of every row.
void findRowSpans (const juce::Image::BitmapData& data, RowSpan* spans)
{
    for (int y = 0; y < data.height; ++y)
    {
        RowSpan span { 0, -1 };
        findNonZeroSpan (data.getLinePointer (y), data.width, span.first, span.last);
        spans[y] = span;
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
// (sum + area / 2) / area for every box sum of one channel (up to 225 * 255)
// as a 16-bit multiplication: ((sum + area / 2) * multiplier) >> (16 + shift).
// The pair is searched once per box size and checked against the division
// for every sum the box can make; without one the general pass runs.
struct BoxQuotient
{
    int multiplier = 0, shift = 0; // multiplier 0: none found
};

BoxQuotient findBoxQuotient (int k)
{
    const juce::uint32 area = (juce::uint32) (k * k), rounding = area / 2, largest = area * 255 + rounding;
    for (int shift = 0; shift < 16; ++shift)
    {
        const juce::uint32 scaled = 1u << (16 + shift);
        const juce::uint32 multiplier = (scaled + area - 1) / area;
        if (multiplier > 0xffff)
            break;
        bool exact = true;
        for (juce::uint32 n = rounding; n <= largest && exact; ++n)
            exact = ((n * multiplier) >> (16 + shift)) == n / area;
        if (exact)
            return { (int) multiplier, shift };
    }
    return {};
}

const BoxQuotient& boxQuotient (int k)
{
    static const auto quotients = [] {
        std::array<BoxQuotient, 16> table {};
        for (int size = 3; size <= 15; size += 2)
            table[(size_t) size] = findBoxQuotient (size);
        return table;
    }();
    return quotients[(size_t) k];
}

// Work bytes of the single-channel pass: the ring of k rows, the column sums
// with their padding and alignment, and two span arrays.
size_t singleChannelWorkSize (int width, int height, int k)
{
    return (size_t) k * (size_t) width + 2 * ((size_t) width + (size_t) k + 8) + 16 + 2 * (size_t) height * sizeof (RowSpan) + 16;
}

struct SingleChannelWork
{
    juce::uint8* ring;
    juce::uint16* padded;
    RowSpan* spans[2];
};

SingleChannelWork singleChannelWork (juce::uint8* bytes, int width, int height, int k)
{
    const auto align = [] (juce::uint8* p) { return p + 16 - (reinterpret_cast<std::uintptr_t> (p) & 15); };
    auto* padded = align (bytes + (size_t) k * (size_t) width);
    auto* spans = reinterpret_cast<RowSpan*> (align (padded + 2 * ((size_t) width + (size_t) k + 8)));
    return { bytes, reinterpret_cast<juce::uint16*> (padded), { spans, spans + height } };
}

// One channel and a box of at most 15: the same k x k sums, columns first, in
// 16-bit lanes (15 * 15 * 255 fits): a running sum of k rows per column, then
// per row the sums of k neighbouring columns, border columns and rows
// replicated as in the general pass. The input rows still needed after their
// row of output is written are kept in a ring of k rows. The box size is a
// constant, so the k loads of a row's sums unroll.
// Only lit pixels add anything: a row is added to and taken from the column
// sums over its span, and a row of output is summed over the spans of its k
// input rows widened by half a box, which is its own span for the next pass;
// the rest of it is zero and stays so.
template <int k>
void boxPassSingleChannel (juce::Image::BitmapData& data, const SingleChannelWork& work, const RowSpan* in, RowSpan* out)
{
    constexpr int half = k / 2;
    const int width = data.width, height = data.height;
    auto* padded = work.padded;
    auto* columns = padded + half;
    const auto clampRow = [&] (int row) { return juce::jlimit (0, height - 1, row); };
    const auto ringRow = [&] (int row) { return work.ring + (size_t) (row % k) * (size_t) width; };
    const __m128i zero = _mm_setzero_si128();

    // Adds (or takes away) a row of input over its span.
    const auto addRow = [&] (const juce::uint8* line, RowSpan span, auto add) {
        int x = span.first;
        for (; x + 8 <= span.last + 1; x += 8)
        {
            const __m128i values = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (line + x)), zero);
            auto* column = reinterpret_cast<__m128i*> (columns + x);
            const __m128i sums = _mm_loadu_si128 (column);
            _mm_storeu_si128 (column, add ? _mm_add_epi16 (sums, values) : _mm_sub_epi16 (sums, values));
        }
        for (; x <= span.last; ++x)
            columns[x] = (juce::uint16) (add ? columns[x] + line[x] : columns[x] - line[x]);
    };

    std::fill (padded, padded + width + 2 * half, (juce::uint16) 0);
    for (int j = -half; j <= half; ++j)
        addRow (data.getLinePointer (clampRow (j)), in[clampRow (j)], std::true_type());

    // (sum + area / 2) / area, as the general pass rounds, by the quotient's
    // multiplication (boxBlurSingleChannel makes sure there is one).
    const auto& quotient = boxQuotient (k);
    const __m128i roundingV = _mm_set1_epi16 ((short) (k * k / 2));
    const __m128i multiplierV = _mm_set1_epi16 ((short) quotient.multiplier);
    const __m128i shiftV = _mm_cvtsi32_si128 (quotient.shift);
    const auto divide = [&] (__m128i sums) {
        return _mm_packus_epi16 (_mm_srl_epi16 (_mm_mulhi_epu16 (_mm_add_epi16 (sums, roundingV), multiplierV), shiftV), zero);
    };

    for (int y = 0; y < height; ++y)
    {
        // The columns this row's window of input rows can have lit.
        int first = width, last = -1;
        for (int j = y - half; j <= y + half; ++j)
        {
            const auto span = in[clampRow (j)];
            if (span.first <= span.last)
            {
                first = std::min (first, span.first);
                last = std::max (last, span.last);
            }
        }
        auto* row = data.getLinePointer (y);
        const auto own = in[y];
        if (own.first <= own.last) // this input row is still needed below
            std::memcpy (ringRow (y) + own.first, row + own.first, (size_t) (own.last - own.first + 1));

        if (first > last)
        {
            out[y] = { 0, -1 };
        }
        else
        {
            for (int i = 1; i <= half; ++i)
            {
                padded[half - i] = columns[0];
                columns[width - 1 + i] = columns[width - 1];
            }
            const int from = std::max (0, first - half), to = std::min (width - 1, last + half);
            out[y] = { from, to };
            // Whole groups of eight from the span's start (moved back when it
            // would pass the row's end): outside the span the sums are zero,
            // so writing them there is writing what is there.
            int x = std::min (from, width - 8);
            for (; x <= to; x += 8)
            {
                if (x + 8 > width)
                    x = width - 8;
                const auto* sums = padded + x;
                __m128i total = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (sums));
                for (int i = 1; i < k; ++i)
                    total = _mm_add_epi16 (total, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (sums + i)));
                _mm_storel_epi64 (reinterpret_cast<__m128i*> (row + x), divide (total));
                if (x + 8 >= width)
                    break;
            }
        }

        if (y + 1 == height)
            break;
        // The window moves down a row: row y - half leaves (from the ring),
        // row y + half + 1 arrives (not written yet: it lies below y).
        const int leaving = std::max (y - half, 0), arriving = clampRow (y + half + 1);
        addRow (ringRow (leaving), in[leaving], std::false_type());
        addRow (data.getLinePointer (arriving), in[arriving], std::true_type());
    }
}

// Both passes of a single-channel box blur; false for a box it has no pass for.
bool boxBlurSingleChannel (juce::Image::BitmapData& data, int k, int passes, juce::uint8* workBytes)
{
    using Pass = void (*) (juce::Image::BitmapData&, const SingleChannelWork&, const RowSpan*, RowSpan*);
    Pass pass = nullptr;
    switch (k)
    {
        case 3:  pass = boxPassSingleChannel<3>; break;
        case 5:  pass = boxPassSingleChannel<5>; break;
        case 7:  pass = boxPassSingleChannel<7>; break;
        case 9:  pass = boxPassSingleChannel<9>; break;
        case 11: pass = boxPassSingleChannel<11>; break;
        case 13: pass = boxPassSingleChannel<13>; break;
        case 15: pass = boxPassSingleChannel<15>; break;
        default: return false;
    }
    if (boxQuotient (k).multiplier == 0)
        return false;
    const auto work = singleChannelWork (workBytes, data.width, data.height, k);
    findRowSpans (data, work.spans[0]);
    for (int i = 0; i < passes; ++i)
        pass (data, work, work.spans[i % 2], work.spans[(i + 1) % 2]);
    return true;
}
#endif

void boxPass (juce::Image::BitmapData& data, int channels, int k, BoxWork work)
{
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
#if KR_IMAGE_EFFECTS_SSE2
    // Faster still: trunc (p * factor) as (p * m) >> 16 in 16-bit lanes, with
    // an m that gives the same byte for every p, when there is one.
    if (stride == 1)
    {
        int multiplier = -1;
        const int nearest = (int) (factor * 65536.0f);
        for (int m = std::max (0, nearest - 1); m <= std::min (65535, nearest + 1) && multiplier < 0; ++m)
        {
            bool same = true;
            for (int p = 1; p < 256 && same; ++p)
                same = ((p * m) >> 16) == (int) ((float) p * factor);
            if (same)
                multiplier = m;
        }
        if (multiplier >= 0)
        {
            const __m128i zero = _mm_setzero_si128(), m = _mm_set1_epi16 ((short) (juce::uint16) multiplier);
            for (int y = 0; y < height; ++y)
            {
                auto* pixel = data.getLinePointer (y);
                int x = 0;
                for (; x + 16 <= width; x += 16)
                {
                    auto* p = reinterpret_cast<__m128i*> (pixel + x);
                    const __m128i bytes = _mm_loadu_si128 (p);
                    const __m128i low = _mm_mulhi_epu16 (_mm_unpacklo_epi8 (bytes, zero), m);
                    const __m128i high = _mm_mulhi_epu16 (_mm_unpackhi_epi8 (bytes, zero), m);
                    _mm_storeu_si128 (p, _mm_packus_epi16 (low, high));
                }
                for (; x < width; ++x)
                    pixel[x] = (juce::uint8) ((pixel[x] * multiplier) >> 16);
            }
            return;
        }
    }
#endif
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
juce::Rectangle<int> findLitArea (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty() || image.getFormat() != juce::Image::SingleChannel)
        return area;
    const juce::Image::BitmapData pixels (const_cast<juce::Image&> (image), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                          juce::Image::BitmapData::readOnly);
    if (pixels.pixelStride != 1)
        return area;
    int left = pixels.width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = pixels.getLinePointer (y);
        int first, last;
        // Only what lies outside the columns found so far can widen them.
        if (top >= 0 && left <= right)
        {
            const bool outsideLit = (left > 0 && findNonZeroSpan (row, left, first, last))
                                    || (right < pixels.width - 1 && findNonZeroSpan (row + right + 1, pixels.width - 1 - right, first, last));
            if (! outsideLit)
            {
                if (findNonZeroSpan (row + left, right - left + 1, first, last))
                    bottom = y;
                continue;
            }
        }
        if (! findNonZeroSpan (row, pixels.width, first, last))
            continue;
        left = std::min (left, first);
        right = std::max (right, last);
        if (top < 0)
            top = y;
        bottom = y;
    }
    return top < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1) + area.getPosition();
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
    const size_t general = boxWorkSize (image.getWidth(), channels, boxSizeFor (radius));
#if KR_IMAGE_EFFECTS_SSE2
    if (channels == 1)
        return std::max (general, singleChannelWorkSize (image.getWidth(), image.getHeight(), boxSizeFor (radius)));
#endif
    return general;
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
#if KR_IMAGE_EFFECTS_SSE2
    if (channels == 1 && data.pixelStride == 1 && data.width >= 8
        && boxBlurSingleChannel (data, k, radius > 1 ? 2 : 1, static_cast<juce::uint8*> (block.getData())))
        return;
#endif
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
