/*
 * Checks fades, stack and box blurs and a search for lit pixels on small images whose bytes are
 * known in advance. Images are filled with one value, seeded noise or hand-placed runs, then
 * changed in place and compared byte by byte with fixed numbers or with slow reference filters
 * that work on packed byte vectors. Since the operations overwrite their input, a reference result
 * or deep copy has to be taken before the call under test. Further tests cover clipped areas, line
 * strides, null images and heap allocations.
 */
#include <gui/effects/ImageEffects.h>

#include <common/AllocationCounter.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Writes the same value to each byte of a pixel, alpha included, so an ARGB image made with 7 has
// alpha 7 too. The image is created uncleared, so the loops have to reach each pixel.
juce::Image makeImage (juce::Image::PixelFormat format, int w, int h, juce::uint8 value)
{
    juce::Image image (format, w, h, false);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < data.pixelStride; ++c)
                data.getPixelPointer (x, y)[c] = value;
    return image;
}

// The same seed and size give the same bytes, which keeps failures repeatable. Alpha is drawn
// independently of the colour bytes, so ARGB noise need not be valid premultiplied colour; it
// serves tests that treat channels as separate bytes.
juce::Image makeNoise (juce::Image::PixelFormat format, int w, int h, int seed)
{
    juce::Image image (format, w, h, false);
    juce::Random random (seed);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < data.pixelStride; ++c)
                data.getPixelPointer (x, y)[c] = (juce::uint8) random.nextInt (256);
    return image;
}

// The channel is a byte offset within the pixel in memory order, not a colour name, and neither it
// nor the position is range checked.
juce::uint8 byteAt (const juce::Image& image, int x, int y, int channel = 0)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return data.getPixelPointer (x, y)[channel];
}

// Packs the pixels without any padding between lines, so byte c of pixel (x, y) lands at (y *
// width + x) * channels + c. The reference filters index by that formula, which needs pixelStride
// to agree with channelsOf. It also lets a clipped view be compared with a standalone copy.
std::vector<juce::uint8> bytesOf (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    std::vector<juce::uint8> bytes;
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            for (int c = 0; c < data.pixelStride; ++c)
                bytes.push_back (data.getPixelPointer (x, y)[c]);
    return bytes;
}

int channelsOf (juce::Image::PixelFormat format)
{
    return format == juce::Image::ARGB ? 4 : format == juce::Image::RGB ? 3 : 1;
}

// Straight from the definitions: a triangular kernel of weights r + 1 - |i| with
// clamped indexes, then (sum * multiplier) >> shift, rows first, then columns.
std::vector<juce::uint8> referenceStackBlur (std::vector<juce::uint8> bytes, int w, int h, int channels, int radius)
{
    // The same limits that blurImage is expected to apply: radius 1 becomes 2 and 1000 becomes
    // 254.
    const int r = juce::jlimit (2, 254, radius);
    // The pair stands in for a division by the kernel's total weight, (r + 1) squared. For r = 2
    // the weights 1 2 3 2 1 add up to 9, and 456 / 4096 is just above 1 / 9. At r = 254 a window
    // full of 255 gives 16581375 * 259 = 4294576125, which still just fits in 32 unsigned bits.
    const juce::uint32 mul = getStackBlurMultiplier (r), shift = getStackBlurShift (r);
    auto at = [&] (std::vector<juce::uint8>& b, int x, int y, int c) -> juce::uint8& { return b[(size_t) ((y * w + x) * channels + c)]; };

    // A separate destination, so that pixels already blurred do not feed into the windows of their
    // neighbours.
    auto rows = bytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
            {
                juce::uint32 sum = 0;
                for (int i = -r; i <= r; ++i)
                    sum += (juce::uint32) (r + 1 - std::abs (i)) * at (bytes, juce::jlimit (0, w - 1, x + i), y, c);
                at (rows, x, y, c) = (juce::uint8) ((sum * mul) >> shift);
            }

    // The column pass reads the row pass's truncated bytes, not its full sums. Keeping more
    // precision between the passes would give different bytes from those the test expects.
    auto result = rows;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
            {
                juce::uint32 sum = 0;
                for (int i = -r; i <= r; ++i)
                    sum += (juce::uint32) (r + 1 - std::abs (i)) * at (rows, x, juce::jlimit (0, h - 1, y + i), c);
                at (result, x, y, c) = (juce::uint8) ((sum * mul) >> shift);
            }
    return result;
}

// One k x k box pass with replicated borders and rounding to nearest.
std::vector<juce::uint8> referenceBoxPass (const std::vector<juce::uint8>& bytes, int w, int h, int channels, int k)
{
    std::vector<juce::uint8> out (bytes.size());
    // k has to be odd: 5 gives half = 2 and the five offsets -2 .. 2, matching the divisor k * k.
    const int half = k / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
            {
                // The whole square is summed and rounded once. Rounding rows and columns
                // separately could give a different byte.
                juce::uint32 sum = 0;
                for (int j = -half; j <= half; ++j)
                    for (int i = -half; i <= half; ++i)
                        sum += bytes[(size_t) ((juce::jlimit (0, h - 1, y + j) * w + juce::jlimit (0, w - 1, x + i)) * channels + c)];
                // Adding half the divisor before dividing rounds to nearest: with k = 3 a sum of
                // 510 gives (510 + 4) / 9 = 57, where plain truncation would give 56.
                out[(size_t) ((y * w + x) * channels + c)] = (juce::uint8) ((sum + (juce::uint32) (k * k / 2)) / (juce::uint32) (k * k));
            }
    return out;
}

const juce::Image::PixelFormat allFormats[] = { juce::Image::SingleChannel, juce::Image::RGB, juce::Image::ARGB };
} // namespace

//==============================================================================
TEST (ImageEffects, FadeEdgeCases)
{
    const auto colour = juce::Colour (0xff204060); // stored bytes b 0x60, g 0x40, r 0x20, a 0xff

    struct Case
    {
        const char* why;
        juce::Image::PixelFormat format;
        juce::uint8 start;
        float amount;
        FadeAmountRule rule;
        int expectedByte0; // -1: the colour's own byte
    };
    // The amount is the share that is kept, yet exactly 1 clears under the standard rule: 0.999
    // gives 96 + trunc (103.896) = 199, while 1 gives 96. A single channel ignores the colour and
    // is multiplied by amount to the fourth power, so 255 at 0.5 becomes trunc (15.94) = 15.
    const Case cases[] = {
        { "amount 1 clears RGB to the colour", juce::Image::RGB, 200, 1.0f, FadeAmountRule::standard, -1 },
        { "NaN clears like 1", juce::Image::RGB, 200, std::numeric_limits<float>::quiet_NaN(), FadeAmountRule::standard, -1 },
        { "0.999 keeps RGB almost as it was", juce::Image::RGB, 200, 0.999f, FadeAmountRule::standard, 0x60 + (int) ((200 - 0x60) * 0.999f) },
        { "0 turns RGB into the colour", juce::Image::RGB, 200, 0.0f, FadeAmountRule::standard, -1 },
        { "0 turns ARGB into the colour", juce::Image::ARGB, 7, 0.0f, FadeAmountRule::standard, -1 },
        { "0 turns a single channel to 0", juce::Image::SingleChannel, 200, 0.0f, FadeAmountRule::standard, 0 },
        { "single channel at 0.5 multiplies by 0.0625", juce::Image::SingleChannel, 255, 0.5f, FadeAmountRule::standard, 15 },
        { "phase-scope rule: 0 keeps RGB", juce::Image::RGB, 200, 0.0f, FadeAmountRule::nonPositiveKeepsImage, 200 },
        { "phase-scope rule: NaN keeps a single channel", juce::Image::SingleChannel, 200, std::numeric_limits<float>::quiet_NaN(), FadeAmountRule::nonPositiveKeepsImage, 200 },
        { "phase-scope rule: -1 keeps ARGB", juce::Image::ARGB, 9, -1.0f, FadeAmountRule::nonPositiveKeepsImage, 9 },
        { "phase-scope rule still fades at 0.5", juce::Image::SingleChannel, 255, 0.5f, FadeAmountRule::nonPositiveKeepsImage, 15 },
        { "a negative amount never wraps a byte", juce::Image::RGB, 200, -0.5f, FadeAmountRule::standard, -1 },
    };

    for (const auto& c : cases)
    {
        // The image is tiny and the check below reads its last pixel, so a loop that stops a row
        // or column early shows up.
        auto image = makeImage (c.format, 5, 3, c.start);
        fadeImage (image, colour, c.amount, c.rule);
        const int expected = c.expectedByte0 >= 0 ? c.expectedByte0 : 0x60;
        EXPECT_EQ (byteAt (image, 4, 2, 0), expected) << c.why;
        // Only an ARGB image that is meant to end as the colour gets here; it started with alpha 7
        // and has to end opaque.
        if (c.format == juce::Image::ARGB && c.expectedByte0 < 0)
            EXPECT_EQ (byteAt (image, 1, 1, 3), 0xff) << c.why << " (alpha byte)";
    }

    juce::Image null;
    fadeImage (null, colour, 0.5f); // nothing to do, nothing to crash
}

TEST (ImageEffects, PerChannelFadeRoundsTowardTheColour)
{
    struct Case
    {
        juce::uint8 pixel, target, expected;
    };
    const Case cases[] = {
        { 200, 0, 100 },   // above the colour: 0 + trunc (200 * 0.5)
        { 0, 255, 128 },   // below: 255 - trunc (127.5)
        { 77, 77, 77 },    // equal stays
        { 255, 254, 254 }, // trunc (0.5) = 0: reaches the colour
    };
    for (const auto& c : cases)
    {
        auto image = makeImage (juce::Image::RGB, 2, 2, c.pixel);
        // The distance to the target is what gets truncated, not the result, so rounding goes
        // toward the colour from both sides and a difference of 1 disappears in a single step.
        fadeImageRGB (image, juce::Colour (c.target, c.target, c.target), 0.5f);
        EXPECT_EQ (byteAt (image, 1, 1, 1), c.expected) << (int) c.pixel << " toward " << (int) c.target;
    }

    // The colour's bytes are matched per channel: blue, green, red, alpha.
    auto argb = makeImage (juce::Image::ARGB, 1, 1, 100);
    // The red, green and blue given here are 10, 20 and 30, and the bytes must arrive without
    // being multiplied by alpha. Premultiplied by 40 / 255, blue would be about 5 instead of 30.
    fadeImageARGB (argb, juce::Colour ((juce::uint8) 10, (juce::uint8) 20, (juce::uint8) 30, (juce::uint8) 40), 0.0f);
    EXPECT_EQ (byteAt (argb, 0, 0, 0), 30);
    EXPECT_EQ (byteAt (argb, 0, 0, 1), 20);
    EXPECT_EQ (byteAt (argb, 0, 0, 2), 10);
    EXPECT_EQ (byteAt (argb, 0, 0, 3), 40);
}

TEST (ImageEffects, StackBlurTablesMatchTheTellingRows)
{
    struct Row
    {
        int radius, multiplier, shift;
    };
    // Each pair approximates 1 / (radius + 1) squared: 512 / 2048 is exactly 1 / 4 for radius 1,
    // and 328 / 8192 is slightly more than 1 / 25 for radius 4. Radii 0 and 1 are pinned here
    // although the blur tests never need their entries.
    const Row rows[] = { { 0, 512, 9 }, { 1, 512, 11 }, { 2, 456, 12 }, { 3, 512, 13 }, { 4, 328, 13 }, { 254, 259, 24 } };
    for (const auto& row : rows)
    {
        EXPECT_EQ (getStackBlurMultiplier (row.radius), row.multiplier) << row.radius;
        EXPECT_EQ (getStackBlurShift (row.radius), row.shift) << row.radius;
    }
}

TEST (ImageEffects, BlurRadiusAndNullEdgeCases)
{
    for (auto format : allFormats)
    {
        const auto source = makeNoise (format, 23, 17, 5);

        for (int radius : { 0, -3 })
            for (auto kind : { BlurKind::stack, BlurKind::box })
            {
                // Copying a juce::Image normally shares its pixels. Without createCopy the blur
                // would change source as well, and the comparison would pass whatever happened.
                auto image = source.createCopy();
                blurImage (image, radius, kind);
                EXPECT_EQ (bytesOf (image), bytesOf (source)) << "radius " << radius << " changes nothing";
            }

        auto one = source.createCopy(), two = source.createCopy();
        // No kind is given, so this and the next blurs rely on the default, which is the stack
        // blur.
        blurImage (one, 1);
        blurImage (two, 2);
        EXPECT_EQ (bytesOf (one), bytesOf (two)) << "radius 1 blurs like 2";

        auto big = source.createCopy(), max = source.createCopy();
        blurImage (big, 1000);
        blurImage (max, 254);
        EXPECT_EQ (bytesOf (big), bytesOf (max)) << "radius 1000 blurs like 254";

        // With a single pixel each clamped index lands on that pixel, so the weighted mean has to
        // return 123 exactly, however far the window reaches.
        auto single = makeImage (format, 1, 1, 123);
        blurImage (single, 9);
        blurImage (single, 9, BlurKind::box);
        EXPECT_EQ (byteAt (single, 0, 0), 123) << "a 1 x 1 image is unchanged";
    }

    juce::Image null;
    blurImage (null, 4);
    blurImage (null, 4, BlurKind::box);
}

TEST (ImageEffects, StackBlurKeepsEveryUniformImageAtEveryRadius)
{
    for (auto format : allFormats)
        for (juce::uint8 value : { (juce::uint8) 1, (juce::uint8) 128, (juce::uint8) 255 })
        {
            // Value 1 catches a multiplier that is too small, since truncation would turn it into
            // 0; 255 catches one that is too large, which would carry the result past a byte. For
            // radius 2, 9 * 456 = 4104 is just above 4096, and 255 * 4104 stays below 256 * 4096.
            const auto expected = bytesOf (makeImage (format, 9, 6, value));
            for (int radius = 2; radius <= 254; ++radius)
            {
                auto image = makeImage (format, 9, 6, value);
                blurImage (image, radius);
                // An assertion rather than an expectation, so a bad table entry ends the test at
                // its first radius instead of reporting hundreds.
                ASSERT_EQ (bytesOf (image), expected) << "value " << (int) value << " radius " << radius;
            }
        }
}

TEST (ImageEffects, StackBlurMatchesTheTriangularKernel)
{
    // Radius 40 has a window of 81, wider and taller than the 31 x 19 image, so both ends of it
    // are clamped at once.
    for (auto format : allFormats)
        for (int radius : { 2, 3, 7, 40 })
        {
            auto image = makeNoise (format, 31, 19, radius);
            // Has to be computed before the blur below overwrites the image.
            const auto expected = referenceStackBlur (bytesOf (image), 31, 19, channelsOf (format), radius);
            blurImage (image, radius);
            EXPECT_EQ (bytesOf (image), expected) << "format " << (int) format << " radius " << radius;
        }
}

TEST (ImageEffects, BoxBlurSpreadsALineAndKeepsEdges)
{
    struct Case
    {
        int radius;
        std::vector<int> columns; // bytes at columns 8 - 2 .. 8 + 2
    };
    // One pass spreads 255 over three columns of 85. The second averages again: column 6 sees 0,
    // 0, 85 and gives 28, column 7 sees 0, 85, 85 and gives 57, and column 8 sees three times 85.
    const Case cases[] = {
        { 1, { 0, 85, 85, 85, 0 } },     // one pass of 3
        { 2, { 28, 57, 85, 57, 28 } },   // two passes of 3
    };
    for (const auto& c : cases)
    {
        auto image = makeImage (juce::Image::SingleChannel, 17, 9, 0);
        // The line runs the full height, so averaging over rows changes nothing and the expected
        // values depend on the columns alone.
        for (int y = 0; y < 9; ++y)
            juce::Image::BitmapData (image, juce::Image::BitmapData::readWrite).getPixelPointer (8, y)[0] = 255;

        blurImage (image, c.radius, BlurKind::box);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (byteAt (image, 6 + i, 4), c.columns[(size_t) i]) << "radius " << c.radius << " column " << 6 + i;
        // If rows above the image counted as black, the first pass would already drop this pixel
        // to 57.
        EXPECT_EQ (byteAt (image, 8, 0), 85) << "the top row keeps the line's value: its border is replicated";
    }

    for (auto format : allFormats)
    {
        auto uniform = makeImage (format, 12, 7, 200);
        blurImage (uniform, 4, BlurKind::box);
        EXPECT_EQ (byteAt (uniform, 0, 0), 200) << "a corner is not darkened";
        EXPECT_EQ (byteAt (uniform, 11, 6, channelsOf (format) - 1), 200);
    }
}

TEST (ImageEffects, BoxBlurMatchesANaiveBoxFilter)
{
    for (auto format : allFormats)
        for (int radius : { 1, 2, 3, 4, 6, 7, 9, 12, 14, 62, 64 }) // every single-channel lane box (3 .. 15); 63 and 65: both sides of the division shortcut
        {
            // Gives the odd box size for a radius: 1 and 2 give 3, 3 and 4 give 5, 62 gives 63 and
            // 64 gives 65.
            const int k = ((radius + 1) & ~1) | 1;
            auto image = makeNoise (format, 26, 15, radius + 10);
            auto expected = referenceBoxPass (bytesOf (image), 26, 15, channelsOf (format), k);
            // Radius 1 runs a single pass and larger radii run two, which is the only difference
            // between radii 1 and 2. The second pass starts from rounded bytes.
            if (radius > 1)
                expected = referenceBoxPass (expected, 26, 15, channelsOf (format), k);

            juce::MemoryBlock work;
            blurImage (image, radius, BlurKind::box, &work);
            EXPECT_EQ (bytesOf (image), expected) << "format " << (int) format << " radius " << radius;
            // An empty block passed in has to end up exactly as large as getBoxBlurWorkSize
            // reports, so callers can rely on that figure.
            EXPECT_EQ (work.getSize(), getBoxBlurWorkSize (image, radius));
        }

    auto three = makeNoise (juce::Image::RGB, 20, 20, 1), four = three.createCopy();
    blurImage (three, 3, BlurKind::box);
    blurImage (four, 4, BlurKind::box);
    EXPECT_EQ (bytesOf (three), bytesOf (four)) << "radii 3 and 4 both use a box of 5";
}

// Pictures that are mostly empty, as faded scope traces are: empty rows, rows
// lit in one short run, runs that touch the left or right edge or the top or
// bottom row, a lone pixel, a full row. Each blur must equal the naive filter.
TEST (ImageEffects, BoxBlurOfASparsePictureMatchesANaiveBoxFilter)
{
    // Both from and to are lit, so { 9, 40, 40, 255 } is a lone pixel.
    struct Run
    {
        int y, from, to;
        juce::uint8 value;
    };
    const Run runs[] = {
        { 0, 30, 33, 255 }, { 3, 0, 2, 200 }, { 4, 0, 2, 17 }, { 9, 40, 40, 255 },
        { 14, 44, 46, 90 }, { 15, 5, 30, 255 }, { 21, 0, 46, 128 }, { 29, 20, 21, 255 },
    };
    const int w = 47, h = 30;
    auto image = makeImage (juce::Image::SingleChannel, w, h, 0);
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
        for (const auto& run : runs)
            for (int x = run.from; x <= run.to; ++x)
                *pixels.getPixelPointer (x, run.y) = run.value;
    }
    // Box sizes from 3 to 17, on a picture 47 wide and 30 high.
    for (int radius = 1; radius <= 16; ++radius)
    {
        const int k = ((radius + 1) & ~1) | 1;
        auto blurred = image.createCopy();
        auto expected = referenceBoxPass (bytesOf (image), w, h, 1, k);
        if (radius > 1)
            expected = referenceBoxPass (expected, w, h, 1, k);
        juce::MemoryBlock work;
        blurImage (blurred, radius, BlurKind::box, &work);
        EXPECT_EQ (bytesOf (blurred), expected) << "radius " << radius;
    }
}

// The lit area against a naive search of every pixel: for each column c, a
// run at c, then rows below that widen what was found by one pixel, by a
// sixteen-byte step and more, to either side, with empty rows between; and
// pictures of random runs. Each searched whole and in areas that cut them.
TEST (ImageEffects, FindLitAreaFindsEveryLitPixel)
{
    const int w = 53, h = 21;
    juce::Random random (3);
    struct Run
    {
        int y, from, length;
    };
    // The first w pictures take each column c in turn for the fixed pattern; the second w are
    // random.
    for (int picture = 0; picture < 2 * w; ++picture)
    {
        std::vector<Run> runs;
        const int c = picture % w;
        // The offsets may leave the picture on either side, for instance c - 17 for small c. The
        // drawing loop clips them, and the last run, w long, always reaches the right edge when it
        // starts inside.
        if (picture < w)
            runs = { { 2, c, 3 }, { 7, c - 1, 1 }, { 9, c + 3, 1 }, { 12, c - 17, 1 }, { 15, c + 20, 1 }, { 19, c + 8, w } };
        else
            for (int run = 0; run < picture % 4; ++run)
            {
                // from is at most w - 1, which keeps the argument of the second nextInt at 1 or
                // more and ends the run inside the picture.
                const int from = random.nextInt (w);
                runs.push_back ({ random.nextInt (h), from, 1 + random.nextInt (w - from) });
            }
        auto image = makeImage (juce::Image::SingleChannel, w, h, 0);
        {
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
            // The values drawn are 1 to 255, never 0, so each pixel of a run counts as lit.
            for (const auto& run : runs)
                for (int x = std::max (0, run.from); x < std::min (w, run.from + run.length); ++x)
                    *pixels.getPixelPointer (x, run.y) = (juce::uint8) (1 + random.nextInt (255));
        }
        for (const auto& area : { juce::Rectangle<int> (0, 0, w, h), juce::Rectangle<int> (5, 2, 40, 15), juce::Rectangle<int> (17, 0, 36, 30) })
        {
            // Starting values that any lit pixel replaces; right staying at -1 means nothing was
            // found.
            int left = w, right = -1, top = h, bottom = -1;
            const auto inside = area.getIntersection ({ 0, 0, w, h });
            for (int y = inside.getY(); y < inside.getBottom(); ++y)
                for (int x = inside.getX(); x < inside.getRight(); ++x)
                    if (byteAt (image, x, y) != 0)
                    {
                        left = std::min (left, x);
                        right = std::max (right, x);
                        top = std::min (top, y);
                        bottom = std::max (bottom, y);
                    }
            // A dark area must give the default empty rectangle, not an empty one at the area's
            // position. Both edges are inclusive, hence the + 1: columns 5 to 7 are 3 wide.
            const auto expected = right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
            EXPECT_EQ (findLitArea (image, area), expected) << "picture " << picture << " area " << area.toString();
        }
    }
    // The RGB image is all zeros, so the result shows that its pixels are not searched: 10 x 10 at
    // (2, 2) is only cut to the 8 x 8 image.
    EXPECT_EQ (findLitArea (makeImage (juce::Image::RGB, 8, 8, 0), { 2, 2, 10, 10 }), juce::Rectangle<int> (2, 2, 6, 6))
        << "other formats: the area, clipped";
}

// Every byte value at a thousand amounts: trunc (b * amount^4) in floats, as
// the phase scope's persistence has always faded, whatever shortcut the fade
// takes.
TEST (ImageEffects, SingleChannelFadeTruncatesEveryByteAtEveryAmount)
{
    auto image = makeImage (juce::Image::SingleChannel, 37, 7, 0); // rows of 16 bytes and a tail
    // Amounts 0 and 1 are left out because FadeEdgeCases covers their special handling.
    for (int step = 1; step < 1000; ++step)
    {
        const float amount = (float) step / 1000.0f;
        {
            // Refilled for each amount, since the previous fade overwrote the pixels. The 37 * 7 =
            // 259 pixels are enough to hold all 256 byte values.
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
            for (int i = 0; i < 37 * 7; ++i)
                *pixels.getPixelPointer (i % 37, i / 37) = (juce::uint8) (i % 256);
        }
        fadeImage (image, juce::Colours::transparentBlack, amount);
        // Multiplied from left to right. Another grouping, such as squaring the square, can differ
        // in the last bit of the float and tip a truncated byte by one.
        const float factor = amount * amount * amount * amount;
        // Mismatches are counted so that a wrong amount reports once rather than for each pixel.
        int wrong = 0;
        for (int i = 0; i < 37 * 7; ++i)
            wrong += byteAt (image, i % 37, i / 37) != (int) ((float) (i % 256) * factor) ? 1 : 0;
        EXPECT_EQ (wrong, 0) << "amount " << amount;
    }
}

TEST (ImageEffects, BlursRespectTheLineStride)
{
    for (auto kind : { BlurKind::stack, BlurKind::box })
    {
        auto whole = makeNoise (juce::Image::RGB, 40, 30, 3);
        const auto before = bytesOf (whole);
        auto part = whole.getClippedImage ({ 10, 5, 12, 9 }); // shares pixels; its lines are 40 pixels apart
        // A deep copy with lines of its own length, taken before either blur. Equal results then
        // show that the blur steps by the line stride and reads nothing from outside the part.
        auto alone = part.createCopy();

        blurImage (part, 3, kind);
        blurImage (alone, 3, kind);

        EXPECT_EQ (bytesOf (part), bytesOf (alone));
        // The part covers columns 10 to 21 and rows 5 to 13, so this and the next two checks read
        // pixels directly beside and below it.
        EXPECT_EQ (byteAt (whole, 9, 5), before[(size_t) ((5 * 40 + 9) * 3)]) << "left of the part is untouched";
        EXPECT_EQ (byteAt (whole, 22, 13, 2), before[(size_t) ((13 * 40 + 22) * 3 + 2)]) << "right of the part is untouched";
        EXPECT_EQ (byteAt (whole, 15, 14, 1), before[(size_t) ((14 * 40 + 15) * 3 + 1)]) << "below the part is untouched";
    }
}

TEST (ImageEffects, BlursAllocateNothing)
{
    KR_SKIP_UNLESS_COUNTING_ALLOCATIONS();

    for (auto format : allFormats)
    {
        auto image = makeNoise (format, 64, 48, 2);
        juce::MemoryBlock work;
        blurImage (image, 4, BlurKind::box, &work); // sizes the work buffer

        // Counting begins only once the image exists and the work buffer has its size, so those
        // allocations are not included.
        krtest::ScopedAllocationCount count;
        blurImage (image, 2, BlurKind::stack); // the direct radius-2 kernel
        blurImage (image, 4, BlurKind::stack);
        blurImage (image, 254, BlurKind::stack);
        blurImage (image, 4, BlurKind::box, &work);
        blurImage (image, 3, BlurKind::box, &work); // the same box size: same work size
        EXPECT_EQ (count.count(), 0) << "format " << (int) format;
    }
}

// The area variants work as if the area were the whole image: inside it the
// naive box filter of the area's own pixels (its border replicated) and the
// per-byte fade rule, outside it nothing changes. One work buffer of the whole
// image's size serves areas of any size, without allocating again.
TEST (ImageEffects, AreaFadeAndBoxBlurChangeOnlyTheirArea)
{
    const juce::Rectangle<int> areas[] = { { 5, 3, 11, 7 }, { 0, 0, 26, 4 }, { 20, 9, 10, 10 } }; // the last one is clipped
    for (auto format : allFormats)
        for (const auto& area : areas)
        {
            const int channels = channelsOf (format);
            // The area { 20, 9, 10, 10 } becomes 6 x 6 here; the functions under test get the
            // unclipped one and have to clip it themselves.
            const auto inside = area.getIntersection ({ 0, 0, 26, 15 });
            auto image = makeNoise (format, 26, 15, 5);
            const auto before = bytesOf (image);
            auto expected = referenceBoxPass (bytesOf (image.getClippedImage (inside).createCopy()), inside.getWidth(),
                                              inside.getHeight(), channels, 5);
            expected = referenceBoxPass (expected, inside.getWidth(), inside.getHeight(), channels, 5);

            juce::MemoryBlock work;
            boxBlurImageArea (image, area, 4, &work);
            // The buffer is sized for the whole image even when the area is small, which is what
            // lets later calls with other areas reuse it.
            EXPECT_EQ (work.getSize(), getBoxBlurWorkSize (image, 4));
            EXPECT_EQ (bytesOf (image.getClippedImage (inside).createCopy()), expected) << "format " << (int) format;
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 26; ++x)
                    if (! inside.contains (x, y))
                        for (int c = 0; c < channels; ++c)
                            ASSERT_EQ (byteAt (image, x, y, c), before[(size_t) ((y * 26 + x) * channels + c)]) << x << ", " << y;

            // The fade runs on the blurred image, so its expected bytes derive from this snapshot
            // and not from the original noise.
            const auto blurred = bytesOf (image);
            fadeImageArea (image, area, juce::Colours::black, 0.5f);
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 26; ++x)
                {
                    const auto old = blurred[(size_t) ((y * 26 + x) * channels)];
                    // Single channel: old * 0.5^4 truncated; RGB and ARGB: half the
                    // distance to black's 0 kept, truncated.
                    const int faded = (int) ((float) old * (format == juce::Image::SingleChannel ? 0.0625f : 0.5f));
                    ASSERT_EQ ((int) byteAt (image, x, y), inside.contains (x, y) ? faded : (int) old) << x << ", " << y;
                }
        }

    // Placed after the pixel checks, so a build that cannot count allocations skips only the part
    // below.
    KR_SKIP_UNLESS_COUNTING_ALLOCATIONS();
    auto image = makeNoise (juce::Image::SingleChannel, 64, 48, 2);
    juce::MemoryBlock work;
    boxBlurImageArea (image, { 0, 0, 64, 48 }, 10, &work);
    krtest::ScopedAllocationCount count;
    // Sizes run from 5 to 47; the largest starts at column 23 and passes the right edge, so a
    // clipped area is measured too.
    for (int size = 5; size < 48; size += 7)
        boxBlurImageArea (image, { size / 2, 1, size, size }, 10, &work);
    EXPECT_EQ (count.count(), 0);
}
