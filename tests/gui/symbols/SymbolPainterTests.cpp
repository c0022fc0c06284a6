// The vector symbols drawn straight through the style table, without a button:
// where each one puts its ink, how wide its lines are at small sizes, and that
// every style is a picture of its own.
#include <gui/symbols/SymbolPainter.h>

#include <PngSheet.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Pure red for the ink and pure blue for the details share no colour channel. Over an opaque red
// body the blue channel is therefore the coverage of the detail alone, which the die tests below
// sum and count.
const juce::Colour ink { 0xffff0000 };
const juce::Colour detail { 0xff0000ff };

// One style painted in the square (margin, margin, size, size) of a transparent
// image that leaves a margin on every side, optionally magnified by a graphics
// transform so that thin lines can be measured at a finer pixel grid.
juce::Image paintStyle (int style, int size, bool toggled = false, int margin = 20, float magnification = 1.0f)
{
    // The margin is magnified with the square: size 4, margin 2 and magnification 100 give (4 + 4)
    // * 100 = 800 pixels a side. Rounding matters where 400 / size is not whole, as at size 6.
    const auto side = (int) std::lround ((float) (size + 2 * margin) * magnification);
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    // The transform is set before the frame is built, and the frame gets the unmagnified square.
    // The symbol thus picks its line widths for the small size while the image shows them
    // enlarged.
    g.addTransform (juce::AffineTransform::scale (magnification));
    SymbolPainter::paint (style, SymbolFrame (g, { margin, margin, size, size }, ink, detail, toggled));
    return image;
}

float alphaAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getFloatAlpha();
}

// The alpha of the pixel that holds the point (u, v) of the square.
float alphaAtUnit (const juce::Image& image, float u, float v, int size = 100, int margin = 20)
{
    // Point (0.5, 0.25) of the default square is pixel (70, 45). The defaults fit an image from
    // paintStyle at size 100 with its default margin and no magnification; for another image, size
    // and margin must be passed to match.
    return alphaAt (image, (int) std::floor ((float) margin + u * (float) size),
                           (int) std::floor ((float) margin + v * (float) size));
}

// Flattens the alpha channel row by row, so pixel (x, y) sits at y * width + x. Two masks can be
// compared index by index as long as their images have the same size. Colour is left out, so a
// change of colour alone does not make two masks differ.
std::vector<juce::uint8> alphaMask (const juce::Image& image)
{
    std::vector<juce::uint8> mask;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            mask.push_back (data.getPixelColour (x, y).getAlpha());

    return mask;
}

// Summed coverage along a row (or column) between two positions, in pixels: the
// width of the ink the line crosses.
float coverageAlongRow (const juce::Image& image, int y, int fromX, int toX)
{
    // Partly covered pixels count by their share: a line from x = 3.5 to 5.5 adds 0.5 + 1 + 0.5 =
    // 2. The end position is not included, and the range must hold no other ink, which would be
    // added to the width.
    float sum = 0.0f;
    for (int x = fromX; x < toX; ++x)
        sum += alphaAt (image, x, y);
    return sum;
}

// The same sum down one column, for lines that run across the image, which a row would follow
// instead of cross.
float coverageAlongColumn (const juce::Image& image, int x, int fromY, int toY)
{
    float sum = 0.0f;
    for (int y = fromY; y < toY; ++y)
        sum += alphaAt (image, x, y);
    return sum;
}

// Asks the painter itself which numbers are symbols, in ascending order. The list feeds the
// parameterised tests below, and gtest needs it before the first test runs, so it must not depend
// on anything a test sets up.
std::vector<int> vectorStyles()
{
    std::vector<int> styles;
    for (int style = 0; style < SymbolPainter::numStyles; ++style)
        if (SymbolPainter::isVectorSymbol (style))
            styles.push_back (style);
    return styles;
}
} // namespace

// Fixes the list of symbol numbers from outside. The other tests loop over what isVectorSymbol
// reports, so a style that dropped out there would just not be tested; this comparison with a
// written-out list is what notices. A new symbol has to be entered here too.
TEST (SymbolPainter, TheVectorStylesAreThreeToTwelveAndFifteenToSeventyOne)
{
    std::vector<int> expected;
    for (int style = 3; style <= 12; ++style)
        expected.push_back (style);
    for (int style = 15; style <= 71; ++style)
        expected.push_back (style);

    // Vectors compare element by element, so this also relies on vectorStyles counting upwards.
    // The size is 10 styles from the first range and 57 from the second.
    EXPECT_EQ (vectorStyles(), expected);
    EXPECT_EQ (expected.size(), 67u);

    // The numbers border both ranges (2, 13, 14, 72) and lie further off (-1, 200). Painting has
    // to accept numbers outside the table and leave the image untouched.
    for (const auto style : { -1, 0, 1, 2, 13, 14, 72, 200 })
    {
        const auto image = paintStyle (style, 100);
        EXPECT_FALSE (SymbolPainter::isVectorSymbol (style)) << style;
        // The assertion ends the whole test at the first inked pixel, which avoids up to 19600
        // messages for one style, but also leaves the numbers after it unchecked.
        for (auto a : alphaMask (image))
            ASSERT_EQ (a, 0) << "style " << style << " is no symbol and paints nothing";
    }
}

// Carries the style number as the parameter, so a failure is reported for one style and the others
// still run.
class EveryVectorStyle : public ::testing::TestWithParam<int> {};

TEST_P (EveryVectorStyle, DrawsInsideItsSquareAndNothingOutside)
{
    const auto style = GetParam();
    // The 140-pixel image has the square in pixels 20 to 119 on both axes, which leaves room for
    // stray ink to show on all four sides.
    const auto image = paintStyle (style, 100);

    int inside = 0;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto a = image.getPixelAt (x, y).getAlpha();
            // The upper bounds are exclusive: pixel 119 belongs to the square and pixel 120 to the
            // margin. Even the faintest antialiased pixel in the margin fails the test, so a
            // stroke that reaches the edge of the square must not spill over.
            const bool inSquare = x >= 20 && x < 120 && y >= 20 && y < 120;

            if (inSquare)
                inside += a > 0 ? 1 : 0;
            else
                ASSERT_EQ (a, 0) << "ink outside the square at " << x << ", " << y;
        }
    }

    // The bar is 1 % of the square's 10000 pixels, low enough for thin line drawings and still
    // above a stray dot.
    EXPECT_GT (inside, 100) << "style " << style << " draws almost nothing";
}

// Paints each style in both toggle states. Two styles must turn into their own mirror image, and
// for the rest the state must make no difference at all.
TEST_P (EveryVectorStyle, OnlyTheDoubleChevronsChangeWithTheToggleState)
{
    const auto style = GetParam();
    const auto off = paintStyle (style, 100, false);
    const auto on = paintStyle (style, 100, true);

    if (style != 15 && style != 28)
    {
        // Exact equality is fair here, because the same drawing is done twice and even the
        // antialiasing has to agree.
        EXPECT_EQ (alphaMask (off), alphaMask (on));
        return;
    }

    // Toggled on, style 15 is the mirror image of itself left to right, and
    // style 28 top to bottom; the square is centred in the image, so the mirror
    // of pixel x is pixel width - 1 - x.
    const auto w = off.getWidth();
    // Mirrored edges may be antialiased a little differently, so a pixel counts as a mismatch when
    // its alpha is more than 8 of 255 off, and fewer than 20 of the 19600 pixels may be.
    int mismatches = 0;
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto mirrored = style == 15 ? off.getPixelAt (w - 1 - x, y) : off.getPixelAt (x, w - 1 - y);
            mismatches += std::abs ((int) mirrored.getAlpha() - (int) on.getPixelAt (x, y).getAlpha()) > 8 ? 1 : 0;
        }

    EXPECT_LT (mismatches, 20);
    // The mirror check alone would also pass for a picture that is its own mirror image and
    // ignores the state, so the two states must differ as well.
    EXPECT_NE (alphaMask (off), alphaMask (on));
}

// Makes one run of both tests per style, 67 * 2 = 134 in all with the list fixed above.
INSTANTIATE_TEST_SUITE_P (SymbolPainter, EveryVectorStyle, ::testing::ValuesIn (vectorStyles()));

// Compares each mask with those of the styles before it, so each pair is met once: 67 * 66 / 2 =
// 2211 comparisons. It catches a table entry that points to another style's drawing.
TEST (SymbolPainter, NoTwoStylesGiveTheSameMask)
{
    std::vector<std::pair<int, std::vector<juce::uint8>>> masks;

    for (const auto style : vectorStyles())
    {
        auto mask = alphaMask (paintStyle (style, 100));

        for (const auto& [other, otherMask] : masks)
        {
            // A pixel counts when the alphas are more than 64 of 255 apart, about a quarter.
            // Slight antialiasing differences therefore cannot make two equal drawings pass as
            // different, and more than 50 clear pixels are needed.
            int differing = 0;
            for (size_t i = 0; i < mask.size(); ++i)
                differing += std::abs ((int) mask[i] - (int) otherMask[i]) > 64 ? 1 : 0;

            EXPECT_GT (differing, 50) << "styles " << other << " and " << style << " look the same";
        }

        // Stored after the loop, so a mask is never compared with itself. The move leaves mask
        // empty, which is why nothing reads it afterwards.
        masks.emplace_back (style, std::move (mask));
    }
}

//==============================================================================
// Points inside a fill, on a stroke's centre line and outside, at s = 100.
struct Probe
{
    int style;
    // Fractions of the square measured from its upper left corner, with v growing downwards: (0.5,
    // 0.25) is the middle of the upper half.
    float u, v;
    bool inked;
    const char* why;
};

// Checks the shape of the symbols point by point. Inked points prove that a part is where it
// belongs, and empty points prove that gaps, openings and hollow shapes are not filled.
TEST (SymbolPainter, GeometryProbes)
{
    // The order has no effect, since each probe paints its own image. The same point can tell two
    // related styles apart: (0.8, 0.8) is inked on style 37 and empty on style 36. A new probe
    // should sit well inside a line or well clear of it, because a pixel on an edge is partly
    // covered and meets neither condition.
    const Probe probes[] = {
        { 3, 0.45f, 0.5f, true, "inside the play triangle" },
        { 3, 0.8f, 0.5f, false, "right of the play triangle's tip" },
        { 3, 0.25f, 0.5f, false, "left of the play triangle's base" },
        { 4, 0.75f, 0.5f, true, "on the reset arc at three o'clock" },
        { 4, 0.5f, 0.5f, false, "the reset arc's empty centre" },
        { 4, 0.32f, 0.32f, false, "the gap of the reset arc at its upper left" },
        { 4, 0.25f, 0.455f, true, "the tip of the reset arrowhead" },
        { 7, 0.75f, 0.3f, true, "the bar of skip-to-end" },
        { 8, 0.5f, 0.3f, true, "the power symbol's stem" },
        { 8, 0.5f, 0.8f, true, "the power ring at its bottom" },
        { 8, 0.35f, 0.25f, false, "the opening of the power ring at the top, beside the stem" },
        { 9, 0.35f, 0.4f, true, "the filled upper-left half of style 9" },
        { 9, 0.62f, 0.6f, false, "the empty lower-right half of style 9" },
        { 9, 0.8f, 0.5f, true, "the outline of style 9 on radius 0.3" },
        { 10, 0.5f, 0.5f, true, "the crossing of the cross" },
        { 10, 0.5f, 0.3f, false, "between the arms of the cross" },
        { 12, 0.22f, 0.5f, true, "the line into the ring, through its opening on the left" },
        { 12, 0.5f, 0.22f, true, "the top of the ring" },
        { 16, 0.5f, 0.25f, true, "the headband at its top" },
        { 16, 0.5f, 0.7f, false, "between the ear pieces" },
        { 16, 0.35f, 0.7f, true, "the left ear piece" },
        { 18, 0.5f, 0.5f, true, "the eject triangle" },
        { 18, 0.5f, 0.8f, true, "the eject bar" },
        { 18, 0.5f, 0.68f, false, "the gap above the eject bar" },
        { 19, 0.64f, 0.36f, true, "the pin's head, at the upper right" },
        { 19, 0.29f, 0.71f, true, "the pin's point, at the lower left" },
        { 19, 0.3f, 0.3f, false, "upper left of the turned pin" },
        { 19, 0.75f, 0.75f, false, "lower right of the turned pin" },
        { 19, 0.5f, 0.8f, false, "where the point would be had the pin not been turned" },
        { 21, 0.25f, 0.6f, true, "the left edge of the front sheet" },
        { 21, 0.8f, 0.5f, true, "the right edge of the sheet behind" },
        { 21, 0.45f, 0.6f, false, "inside the front sheet" },
        { 27, 0.3f, 0.6f, true, "the valve's square lower left side" },
        { 27, 0.3f, 0.2f, false, "the valve's rounded upper left corner" },
        { 29, 0.35f, 0.475f, true, "the magnifier ring's left edge" },
        { 29, 0.35f, 0.75f, true, "the magnifier handle" },
        { 31, 0.375f, 0.25f, true, "the sine's crest" },
        { 31, 0.625f, 0.75f, true, "the sine's trough" },
        { 31, 0.375f, 0.75f, false, "below the sine's crest" },
        { 33, 0.375f, 0.25f, true, "the square wave's top" },
        { 33, 0.625f, 0.75f, true, "the square wave's bottom" },
        { 37, 0.8f, 0.8f, true, "the small arrow of style 37" },
        { 36, 0.8f, 0.8f, false, "no arrow on style 36" },
        { 40, 0.6f, 0.2f, true, "the top of the lightning bolt" },
        { 40, 0.3f, 0.3f, false, "left of the lightning bolt" },
        { 41, 0.45f, 0.5f, false, "the diagonal gap through the muted speaker" },
        { 41, 0.8f, 0.79f, true, "the slash beyond the muted speaker" },
        { 41, 0.45f, 0.3f, true, "the muted speaker above the gap" },
        { 42, 0.5f, 0.25f, true, "the snowflake's upper arm" },
        { 42, 0.5f, 0.75f, true, "the snowflake's lower arm" },
        { 42, 0.24f, 0.35f, true, "the snowflake's upper left arm" },
        { 43, 0.37f, 0.5f, true, "the battery's charge" },
        { 43, 0.6f, 0.5f, false, "the battery's empty part" },
        { 45, 0.5f, 0.6f, true, "the padlock's body" },
        { 45, 0.35f, 0.36f, true, "the left leg of the shackle" },
        { 45, 0.65f, 0.41f, false, "no right leg: the shackle is open" },
        { 46, 0.3f, 0.5f, true, "the share symbol's left dot" },
        { 46, 0.5f, 0.4f, true, "the share symbol's upper link" },
        { 47, 0.433f, 0.567f, true, "the compass needle's lower left half" },
        { 47, 0.567f, 0.433f, true, "the compass needle's upper right half" },
        { 47, 0.35f, 0.35f, false, "inside the compass ring, off the needle" },
        { 47, 0.3f, 0.3f, true, "the compass ring" },
        { 54, 0.5f, 0.5f, false, "inside the box of style 54" },
        { 54, 0.25f, 0.5f, true, "the left bar of style 54" },
        { 56, 0.35f, 0.5f, false, "the wide gap between the first two of four bars" },
        { 56, 0.75f, 0.5f, false, "the narrow gap between the last two bars" },
        { 56, 0.8f, 0.5f, true, "the last bar" },
        { 58, 0.4f, 0.35f, true, "a black key" },
        { 58, 0.3f, 0.65f, false, "a white key" },
        { 59, 0.5f, 0.5f, false, "inside both rings" },
        { 59, 0.6f, 0.5f, true, "the right edge of the left ring" },
        { 60, 0.375f, 0.5f, true, "the tall level bar" },
        { 60, 0.375f, 0.27f, false, "the gap under the tall bar's cap" },
        { 61, 0.5f, 0.6f, true, "inside the up triangle" },
        { 62, 0.5f, 0.45f, true, "inside the down triangle" },
        { 67, 0.5f, 0.8f, true, "the screen's base line" },
        { 67, 0.5f, 0.5f, false, "the empty screen" },
        { 68, 0.5f, 0.35f, true, "the upper triangle of style 68" },
        { 68, 0.5f, 0.5f, false, "between the triangles of style 68" },
        { 69, 0.5f, 0.5f, true, "the left triangle" },
        { 70, 0.5f, 0.5f, true, "the right triangle" },
        { 5, 0.375f, 0.325f, true, "the upper chevron's left leg" },
        { 5, 0.375f, 0.675f, true, "the lower chevron's left leg" },
        { 5, 0.5f, 0.5f, false, "between the chevrons of style 5" },
        { 6, 0.325f, 0.375f, true, "the left chevron's upper leg" },
        { 6, 0.675f, 0.375f, true, "the right chevron's upper leg" },
        { 6, 0.5f, 0.5f, false, "between the chevrons of style 6" },
        { 11, 0.65f, 0.425f, true, "the gauge needle" },
        { 11, 0.5f, 0.25f, true, "the gauge arc at twelve o'clock" },
        { 11, 0.772f, 0.423f, false, "the gap in the gauge arc beside the needle" },
        { 11, 0.5f, 0.84f, false, "the open bottom of the gauge" },
        { 15, 0.4f, 0.4f, true, "the first chevron of style 15" },
        { 15, 0.6f, 0.4f, true, "the second chevron of style 15" },
        { 15, 0.3f, 0.5f, false, "inside the first chevron's opening" },
        { 17, 0.55f, 0.3f, true, "the note's stem" },
        { 17, 0.625f, 0.4f, true, "the note's flag" },
        { 17, 0.3f, 0.7f, true, "the outline of the note's head" },
        { 17, 0.42f, 0.7f, false, "inside the note's head" },
        { 20, 0.4f, 0.5f, true, "the speaker's body" },
        { 20, 0.2f, 0.5f, true, "the speaker's back line" },
        { 20, 0.75f, 0.35f, true, "the largest sparkle" },
        { 20, 0.245f, 0.5f, false, "the gap behind the speaker's body" },
        { 22, 0.25f, 0.6f, true, "the clipboard's left edge" },
        { 22, 0.5f, 0.25f, true, "the clip" },
        { 22, 0.5f, 0.6f, false, "inside the clipboard" },
        { 23, 0.5f, 0.8f, true, "the undo arc at six o'clock" },
        { 23, 0.75f, 0.575f, true, "the undo arc at three o'clock" },
        { 23, 0.45f, 0.325f, true, "the undo arrowhead's upper edge" },
        { 23, 0.323f, 0.416f, false, "the gap of the undo arc at its upper left" },
        { 24, 0.25f, 0.575f, true, "the redo arc at nine o'clock" },
        { 24, 0.677f, 0.416f, false, "the gap of the redo arc at its upper right" },
        { 25, 0.5f, 0.3f, true, "the crop frame's top line" },
        { 25, 0.3f, 0.5f, true, "the crop frame's left line" },
        { 25, 0.5f, 0.5f, false, "inside the crop frame" },
        { 26, 0.3f, 0.5f, true, "the horizontal line of style 26" },
        { 26, 0.5f, 0.25f, true, "the upper triangle's base" },
        { 26, 0.3f, 0.35f, false, "beside the upper triangle" },
        { 28, 0.4f, 0.4f, true, "the first chevron of style 28" },
        { 28, 0.5f, 0.3f, false, "inside the first chevron's opening" },
        { 30, 0.22f, 0.5f, true, "the frame of style 30" },
        { 30, 0.45f, 0.475f, true, "the curve of style 30" },
        { 30, 0.4f, 0.65f, false, "below the curve of style 30" },
        { 32, 0.5f, 0.5f, true, "the triangle wave's falling edge" },
        { 32, 0.375f, 0.6f, false, "below the triangle wave's crest" },
        { 34, 0.5f, 0.5f, true, "the sawtooth's rise" },
        { 34, 0.3f, 0.4f, false, "beside the rising sawtooth" },
        { 35, 0.5f, 0.5f, true, "the sawtooth's fall" },
        { 35, 0.3f, 0.6f, false, "beside the falling sawtooth" },
        { 38, 0.5f, 0.25f, true, "the vertical line of style 38" },
        { 38, 0.2f, 0.5f, true, "the left triangle's back" },
        { 38, 0.27f, 0.5f, false, "inside the outlined left triangle" },
        { 39, 0.5f, 0.35f, true, "the loop's top edge" },
        { 39, 0.5f, 0.5f, false, "inside the loop" },
        { 48, 0.5f, 0.5f, true, "the rising step's riser" },
        { 48, 0.3f, 0.5f, false, "above the rising step's foot" },
        { 49, 0.3f, 0.5f, true, "the low-pass pass band" },
        { 49, 0.675f, 0.525f, true, "the low-pass slope" },
        { 49, 0.6f, 0.6f, false, "below the low-pass peak" },
        { 50, 0.35f, 0.5f, true, "the caret's left leg" },
        { 50, 0.5f, 0.5f, false, "under the caret" },
        { 51, 0.7f, 0.5f, true, "the high-pass pass band" },
        { 51, 0.325f, 0.525f, true, "the high-pass slope" },
        { 51, 0.4f, 0.6f, false, "below the high-pass peak" },
        { 52, 0.5f, 0.25f, true, "the vertical line of style 52" },
        { 52, 0.75f, 0.5f, true, "the right triangle's back" },
        { 52, 0.35f, 0.3f, false, "above the left triangle" },
        { 53, 0.2f, 0.3f, true, "the upper left bracket" },
        { 53, 0.5f, 0.2f, false, "the gap between the top brackets" },
        { 53, 0.5f, 0.5f, false, "inside the brackets" },
        { 55, 0.3f, 0.65f, true, "the step's foot" },
        { 55, 0.7f, 0.65f, true, "the base line under the step" },
        { 55, 0.5f, 0.65f, false, "between the foot and the base line" },
        { 57, 0.5f, 0.8f, true, "the folder's bottom" },
        { 57, 0.45f, 0.3f, true, "the folder's tab" },
        { 57, 0.5f, 0.6f, false, "inside the folder" },
        { 63, 0.5f, 0.3f, true, "the upper line of style 63" },
        { 63, 0.5f, 0.5f, false, "between the lines of style 63" },
        { 64, 0.4f, 0.5f, true, "the notch's falling side" },
        { 64, 0.5f, 0.4f, false, "inside the notch" },
        { 65, 0.3f, 0.45f, true, "the zigzag's first stroke" },
        { 65, 0.45f, 0.65f, false, "below the zigzag's first valley" },
        { 66, 0.475f, 0.4f, true, "the knee curve" },
        { 66, 0.35f, 0.65f, true, "the separate lower line of style 66" },
        { 66, 0.5f, 0.7f, false, "below the knee curve" },
        { 71, 0.3f, 0.3f, true, "the pencil's end" },
        { 71, 0.65f, 0.65f, true, "the line across the pencil's tip" },
        { 71, 0.5f, 0.5f, false, "inside the pencil's body" },
    };

    for (const auto& probe : probes)
    {
        const auto image = paintStyle (probe.style, 100);
        const auto a = alphaAtUnit (image, probe.u, probe.v);

        // Inked means nearly full coverage, with a little room for antialiasing, while empty means
        // exactly none. A point with alpha 0.5 fails whichever way it is marked.
        if (probe.inked)
            EXPECT_GT (a, 0.9f) << "style " << probe.style << ": " << probe.why;
        else
            EXPECT_EQ (a, 0.0f) << "style " << probe.style << ": " << probe.why;
    }
}

TEST (SymbolPainter, TrianglesDownAndUpSpanTheirOwnRows)
{
    // In a 20-pixel square the down triangle fills rows 7 to 14 (its corners at
    // y = 7 and 15), the up triangle rows 6 to 13 (corners at 14 and 6).
    struct Case { int style; int firstRow; int lastRow; };

    for (const auto& c : { Case { 62, 7, 14 }, Case { 61, 6, 13 } })
    {
        // With no margin, image row y is row y of the square.
        const auto image = paintStyle (c.style, 20, false, 0);

        for (int y = 0; y < 20; ++y)
        {
            const auto rowInk = coverageAlongRow (image, y, 0, 20);
            // The row at the tip holds the least ink: the triangle narrows from 1.5 pixels to 0
            // there, about 0.75 on average, still well over 0.1. Rows beyond the triangle must be
            // fully empty, so a shift by a fraction of a pixel shows.
            if (y >= c.firstRow && y <= c.lastRow)
                EXPECT_GT (rowInk, 0.1f) << "style " << c.style << " row " << y;
            else
                EXPECT_EQ (rowInk, 0.0f) << "style " << c.style << " row " << y;
        }

        // The row along the flat side: 12 pixels wide at the side, narrowing by
        // 12/8 pixels per row toward the tip, so 11.25 pixels of ink on average.
        const auto flatRow = c.style == 62 ? 7 : 13;
        EXPECT_NEAR (coverageAlongRow (image, flatRow, 0, 20), 11.25f, 0.1f) << "style " << c.style;
    }
}

//==============================================================================
// Line widths at small squares. The symbol is painted through a magnifying
// graphics transform, which the symbol does not see: its square is still s
// pixels and its line widths still follow max (k·s, minimum). Summing coverage
// across a straight piece of line at the magnified scale gives its width.
struct WidthCase
{
    // The style and the side of the square before magnification; the size decides whether the
    // factor or the minimum sets the line width.
    int style;
    int size;
    bool alongRow;        // measure along a row (else along a column)
    float at;             // the row's v (or the column's u) in units of the square
    float from, to;       // the range measured, in units of the square
    float expectedWidth;  // in pixels of the unmagnified square
    float crossings;      // how many line crossings the range holds (a 45° line counts √2)
    const char* why;
};

TEST (SymbolPainter, LineWidthsFollowTheirFactorAndMinimum)
{
    // A row cuts a 45° line at a slant, so it meets √2 times the line's width. A chevron has two
    // such legs in the row, hence 2 * √2: legs 0.5 wide give 0.707 each, 1.414 together.
    const float root2 = std::sqrt (2.0f);

    // Sizes are picked on both sides of the point where a minimum takes over. For 0.08·s with a
    // minimum of 1, size 6 gives 0.48 and is raised to 1, while size 20 gives 1.6 and stays. Where
    // there is no minimum, a small size has to give a line thinner than half a pixel, such as 0.4.
    const WidthCase cases[] = {
        { 4, 4, true, 0.5f, 0.6f, 0.95f, 0.4f, 1.0f, "reset arrow at s = 4: 0.1·s, no minimum" },
        { 4, 100, true, 0.5f, 0.6f, 0.95f, 10.0f, 1.0f, "reset arrow at s = 100" },
        { 15, 4, true, 0.4f, 0.15f, 0.85f, 0.5f, 2.0f * root2, "double chevron at s = 4: at least 0.5" },
        { 15, 10, true, 0.4f, 0.15f, 0.85f, 1.0f, 2.0f * root2, "double chevron at s = 10: 0.1·s" },
        { 10, 4, true, 0.35f, 0.0f, 1.0f, 0.5f, 2.0f * root2, "cross at s = 4: at least 0.5" },
        { 63, 6, false, 0.5f, 0.0f, 1.0f, 1.0f, 2.0f, "two lines at s = 6: at least 1" },
        { 63, 20, false, 0.5f, 0.0f, 1.0f, 1.6f, 2.0f, "two lines at s = 20: 0.08·s" },
        { 33, 5, false, 0.375f, 0.0f, 0.5f, 0.4f, 1.0f, "square wave at s = 5: 0.08·s, no minimum" },
        { 56, 8, true, 0.5f, 0.0f, 0.4f, 1.0f, 1.0f, "four bars at s = 8: at least 1" },
        { 8, 4, true, 0.3f, 0.4f, 0.6f, 0.5f, 1.0f, "power stem at s = 4: at least 0.5" },
        { 38, 5, true, 0.25f, 0.4f, 0.6f, 0.4f, 1.0f, "vertical line of style 38 at s = 5: no minimum" },
        { 58, 10, true, 0.7f, 0.1f, 0.3f, 1.0f, 1.0f, "keyboard frame at s = 10: at least 1" },
        { 42, 10, true, 0.4f, 0.45f, 0.55f, 1.0f, 1.0f, "snowflake arm at s = 10: at least 1" },
        { 42, 100, true, 0.4f, 0.45f, 0.55f, 6.0f, 1.0f, "snowflake arm at s = 100: 0.06·s" },
    };

    for (const auto& c : cases)
    {
        const float magnification = 400.0f / (float) c.size;
        const int margin = 2;
        const auto image = paintStyle (c.style, c.size, false, margin, magnification);
        // Turns a fraction of the square into an image pixel, margin included: 0.5 at size 4 is (2
        // + 2) * 100 = 400. It has to use the margin and magnification given to paintStyle, or the
        // measurement would miss the line.
        const auto toPixel = [&] (float unit) { return (int) std::lround (((float) margin + unit * (float) c.size) * magnification); };

        // The first position is the fixed one: a row when measuring along a row, a column
        // otherwise. The range then runs along the other axis.
        const auto measured = c.alongRow ? coverageAlongRow (image, toPixel (c.at), toPixel (c.from), toPixel (c.to))
                                         : coverageAlongColumn (image, toPixel (c.at), toPixel (c.from), toPixel (c.to));
        // Undoes the magnification and then the number of crossings. For the double chevron at
        // size 10, two legs 1 wide give about 113.1 pixels of coverage at magnification 40;
        // divided by 40 and by 2.828 that is 1 again.
        const auto width = measured / magnification / c.crossings;

        // The relative part allows for thick lines and the fixed part for thin ones: 0.026 at a
        // width of 0.4, 0.41 at a width of 10.
        EXPECT_NEAR (width, c.expectedWidth, 0.04f * c.expectedWidth + 0.01f) << c.why;
    }
}

TEST (SymbolPainter, TheDieHasItsOwnSquareAndFixedEdgeWidth)
{
    struct Case { int size; float dieWidth; float dotRadius; };

    // The die is 0.7·s wide. The dot radius is 0.07·s but at least 1: size 20 gives 1.4, size 100
    // gives 7, and size 10 would give 0.7 and is raised to 1.
    for (const auto& c : { Case { 20, 14.0f, 1.4f }, Case { 10, 7.0f, 1.0f }, Case { 100, 70.0f, 7.0f } })
    {
        const float magnification = 400.0f / (float) c.size;
        const int margin = 2;
        const auto image = paintStyle (44, c.size, false, margin, magnification);
        const auto toPixel = [&] (float unit) { return (int) std::lround (((float) margin + unit * (float) c.size) * magnification); };

        // Across the middle the die's straight sides are 0.7·s apart.
        const auto middle = toPixel (0.5f);
        // Finds the outermost columns that are at least half covered. Colour is not looked at, so
        // blue details inside the body do not interrupt the span. Both ends belong to it, hence
        // the + 1 below. The width is 280 image pixels at all three sizes: 14 * 20, 7 * 40 and 70
        // * 4. With no ink, first stays -1 and the width comes out far too small.
        int first = -1, last = -1;
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, middle).getAlpha() > 127)
            {
                if (first < 0)
                    first = x;
                last = x;
            }
        EXPECT_NEAR ((float) (last - first + 1) / magnification, c.dieWidth, 0.05f) << "die at s = " << c.size;

        // The top dot is squashed to half its height only: its width is 2r. It
        // is drawn in the detail colour (blue), over the body (red).
        const auto dotRow = toPixel (0.15f + 0.7f * 0.2f);
        // The row lies at 0.15 + 0.14 = 0.29 of the square, through the centre of the top dot.
        // Summing blue counts partly covered edge pixels by their share. The range reaches 0.15 to
        // each side of the middle, more than the largest dot needs: at size 10 its radius of 1 is
        // 0.1 of the square.
        float blue = 0.0f;
        for (int x = toPixel (0.35f); x < toPixel (0.65f); ++x)
            blue += image.getPixelAt (x, dotRow).getFloatBlue();
        EXPECT_NEAR (blue / magnification, 2.0f * c.dotRadius, 0.05f * c.dotRadius) << "dot at s = " << c.size;

        // The vertical edge below the meeting point is 1 pixel wide at every size.
        const auto edgeRow = toPixel (0.5f + 0.7f * 0.3f);
        // The row lies at 0.5 + 0.21 = 0.71 of the square. One unmagnified pixel is 20 image
        // pixels at size 20, 40 at size 10 and 4 at size 100, so dividing by the magnification
        // must give 1 each time. A width that grew with the square would fail at two of the three
        // sizes.
        float edge = 0.0f;
        for (int x = toPixel (0.4f); x < toPixel (0.6f); ++x)
            edge += image.getPixelAt (x, edgeRow).getFloatBlue();
        EXPECT_NEAR (edge / magnification, 1.0f, 0.05f) << "edge at s = " << c.size;
    }
}

TEST (SymbolPainter, TheDieShowsOneTwoAndThreeDots)
{
    // Count the blue blobs on each face at s = 100 along the lines through their centres.
    const auto image = paintStyle (44, 100);
    // Walks from one point to the other and counts how often it enters blue. A line has to stay on
    // one face, because the edge between the faces is drawn in the same colour as the dots and
    // would count as one more.
    const auto dotsAlong = [&] (juce::Point<float> from, juce::Point<float> to)
    {
        int blobs = 0;
        bool inBlob = false;
        // Takes 201 samples with both ends included. The longest line used is 35 pixels, so the
        // steps are under a fifth of a pixel and no dot is skipped.
        for (int i = 0; i <= 200; ++i)
        {
            const auto p = from + (to - from) * ((float) i / 200.0f);
            const auto pixel = image.getPixelAt (20 + (int) (p.x * 100.0f), 20 + (int) (p.y * 100.0f));
            const bool isDot = pixel.getBlue() > 100;
            // Counts on the change from not blue to blue, so the many samples inside one dot add 1
            // together. A line that started inside a dot would count it too.
            blobs += (isDot && ! inBlob) ? 1 : 0;
            inBlob = isDot;
        }
        return blobs;
    };

    // Converts a point in the die's own unit square to the symbol's square, where the die runs
    // from 0.15 to 0.85. The centre of the top face, (0.5, 0.2), becomes (0.5, 0.29).
    const auto die = [] (float u, float v) { return juce::Point<float> (0.15f + 0.7f * u, 0.15f + 0.7f * v); };

    // Top face: one dot at its centre, on the horizontal line through it.
    EXPECT_EQ (dotsAlong (die (0.25f, 0.2f), die (0.75f, 0.2f)), 1);
    // Right face: two dots on the diagonal from (0.68, 0.53) to (0.82, 0.67), extended.
    EXPECT_EQ (dotsAlong (die (0.61f, 0.46f), die (0.89f, 0.74f)), 2);
    // Left face: three dots from (0.35, 0.5) to (0.15, 0.7), extended.
    EXPECT_EQ (dotsAlong (die (0.42f, 0.43f), die (0.08f, 0.77f)), 3);
}

TEST (SymbolPainter, TheNotchedOutlinesLeaveTheirStartCornerOpen)
{
    // Styles 54 and 57 end where they began without closing: with flat ends the
    // outer corner of the starting point stays empty, while the other corners
    // are mitered and full.
    struct Case { int style; float startU, startV; float outerDu, outerDv; float otherU, otherV; float otherDu, otherDv; };

    // Each case pairs the starting corner and its outward direction with a second corner of the
    // same outline. The second one is the control: without it, a style that painted nothing would
    // pass as having an open corner.
    const Case cases[] = {
        // Style 54 starts at (0.4, 0.45): its outer corner lies up and to the left.
        { 54, 0.4f, 0.45f, -1.0f, -1.0f, 0.6f, 0.55f, 1.0f, 1.0f },
        // Style 57 starts at (0.2, 0.25), the folder's upper left corner.
        { 57, 0.2f, 0.25f, -1.0f, -1.0f, 0.8f, 0.8f, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto image = paintStyle (c.style, 100);
        const float half = 0.02f; // about 2 pixels out from the corner, inside the line's width

        // For style 54 this looks at (0.38, 0.43), diagonally outside the start at (0.4, 0.45).
        // Closing the path would put a mitred join there and fill the point.
        EXPECT_EQ (alphaAtUnit (image, c.startU + c.outerDu * half, c.startV + c.outerDv * half), 0.0f)
            << "style " << c.style << " has a notch where it starts";
        // The opposite corner of style 54 is probed the same way at (0.62, 0.57), where the join
        // has to fill the point.
        EXPECT_GT (alphaAtUnit (image, c.otherU + c.otherDu * half, c.otherV + c.otherDv * half), 0.9f)
            << "style " << c.style << " has a full corner elsewhere";
    }
}

TEST (SymbolPainter, ASquareIsCentredInAWideArea)
{
    // A 60 × 20 area puts the 20-pixel square at x = 20.
    juce::Image image (juce::Image::ARGB, 60, 20, true);
    {
        // The inner block ends the graphics context before the pixels are read, so that drawing is
        // finished by then.
        juce::Graphics g (image);
        SymbolPainter::paint (3, SymbolFrame (g, { 0, 0, 60, 20 }, ink, detail, false));
    }

    // Both start outside the 60-pixel image, so the first inked pixel replaces them. If nothing is
    // painted they keep these values and both expectations fail.
    int minX = 1000, maxX = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                minX = juce::jmin (minX, x);
                maxX = juce::jmax (maxX, x);
            }

    // The play triangle spans u = 0.3 to 0.75 of the square: pixels 26 to 34.
    EXPECT_EQ (minX, 26);
    // The tip reaches x = 20 + 0.75 * 20 = 35, which is the right edge of pixel 34. A square
    // placed at the left of the area instead of its middle would give 6 and 14.
    EXPECT_EQ (maxX, 34);
}

TEST (SymbolPainter, WritesASheetOfEveryStyle)
{
    // For a person to look at: every style at 48 and 100 pixels, numbered.
    const int cell = 110;
    // Twelve columns of 110 pixels and six rows of 160 make a sheet of 1320 × 960 with room for
    // the numbers 0 to 71. More styles need another row, or they would be drawn below the sheet.
    juce::Image sheet (juce::Image::ARGB, 12 * cell, 6 * (cell + 50), true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::white);

        // Goes through all the numbers, not just the vector symbols, so a number without a symbol
        // shows as empty grey squares and the grid position still follows from the number.
        for (int style = 0; style < SymbolPainter::numStyles; ++style)
        {
            // Style 15 lands in column 3 of row 1, at (330, 160).
            const int x = (style % 12) * cell, y = (style / 12) * (cell + 50);
            g.setColour (juce::Colours::black);
            g.drawText (juce::String (style), x, y, cell, 14, juce::Justification::centred);
            // The grey squares mark the area given to the symbol, so its placement and margins can
            // be judged by eye.
            g.setColour (juce::Colour (0xffeeeeee));
            g.fillRect (x + 5, y + 14, 100, 100);
            g.fillRect (x + 5, y + 116, 48, 48);
            // The detail colour is the background grey, partly transparent, so details show as
            // lighter parts of the black symbol.
            SymbolPainter::paint (style, SymbolFrame (g, { x + 5, y + 14, 100, 100 }, juce::Colours::black, juce::Colour (0xb0eeeeee), false));
            SymbolPainter::paint (style, SymbolFrame (g, { x + 5, y + 116, 48, 48 }, juce::Colours::black, juce::Colour (0xb0eeeeee), false));
            // The second small picture has the toggle state on. It differs from the one to its
            // left for styles 15 and 28, whose chevrons turn round.
            SymbolPainter::paint (style, SymbolFrame (g, { x + 57, y + 116, 48, 48 }, juce::Colours::black, juce::Colour (0xb0eeeeee), true));
        }
    }

    // writePng returns an empty File when it cannot open or write the file, and existsAsFile is
    // false for that. The picture itself is not checked here.
    EXPECT_TRUE (krtest::writePng (sheet, "symbols-plain").existsAsFile());
}
