#pragma once

#include <juce_graphics/juce_graphics.h>

/** Pixel effects applied in place to a juce::Image: a fade toward a colour that
    leaves decaying trails, and a blur that turns a sharp drawing into a glow;
    and the search for the lit part of a single-channel picture, which lets a
    caller fade and blur only that.

    Formats: ARGB (premultiplied, bytes blue, green, red, alpha), RGB (blue,
    green, red) and single channel; other formats are left unchanged. Every
    function reaches the pixels through one BitmapData over the image (or the
    area it works on) and honours its line stride. Message thread only; nothing
    else may draw into the image during a call.

    Two blur kinds, chosen by each product at run time:
    - stack: the published StackBlur algorithm; its ring lives in a fixed buffer,
      so it never allocates, and its cost does not depend on the radius.
    - box: a k x k box filter (k the smallest odd number above the radius), run
      twice for radii above 1, border pixels replicated; its running sums live in
      a caller's work buffer, so it allocates nothing once that has its size.
      On a single-channel picture it sums only the lit part of each row, so a
      mostly dark picture costs little.
*/
enum class BlurKind
{
    stack,
    box
};

/** How fadeImage treats an amount of 0 or less (or not a number). */
enum class FadeAmountRule
{
    /** Amounts below 1 fade (0 turns every pixel into the colour); amounts of
        1 or more, and NaN, clear the image to the colour. */
    standard,

    /** As standard, except that an amount of 0 or less, or NaN, leaves the
        image unchanged (the phase scope's persistence images). */
    nonPositiveKeepsImage
};

//==============================================================================
/** Fades every pixel toward the colour, keeping the fraction `amount` of each
    channel's distance from it (single-channel images fade toward 0 by amount^4).
    amount >= 1 or NaN clears the whole image to the colour. */
void fadeImage (juce::Image& image, juce::Colour colour, float amount,
                FadeAmountRule rule = FadeAmountRule::standard);

/** As fadeImage, over one area of the image (clipped to it); the rest is left
    as it is. */
void fadeImageArea (juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, float amount,
                    FadeAmountRule rule = FadeAmountRule::standard);

/** Per format; the image must be non-null and of that format. Each byte p moves
    toward the colour's byte t: t + trunc ((p - t) * amount), rounded toward t.
    Amounts outside 0..1 are taken as the nearest end. */
void fadeImageARGB (juce::Image& image, juce::Colour colour, float amount);
void fadeImageRGB (juce::Image& image, juce::Colour colour, float amount);

/** Every non-zero byte b becomes trunc (b * amount^4); the colour is ignored. */
void fadeImageSingleChannel (juce::Image& image, juce::Colour colour, float amount);

//==============================================================================
/** The bounding box of the non-zero pixels of a single-channel image inside an
    area of it (clipped to the image), empty when there are none. For other
    formats, the area clipped to the image. */
juce::Rectangle<int> findLitArea (const juce::Image& image, juce::Rectangle<int> area);

//==============================================================================
/** Blurs the image in place; nothing for radius <= 0 or a null image. The box
    blur keeps its running sums in workBuffer when given (resized per call to
    what the image needs), else in a temporary block. */
void blurImage (juce::Image& image, int radius, BlurKind kind = BlurKind::stack,
                juce::MemoryBlock* workBuffer = nullptr);

/** Stack blur of one format; the radius is clamped to 2..254. The image must be
    non-null and of that format. */
void blurImageARGB (juce::Image& image, unsigned int radius);
void blurImageRGB (juce::Image& image, unsigned int radius);
void blurImageSingleChannel (juce::Image& image, unsigned int radius);

/** Box blur of any supported format: k = ((radius + 1) AND ~1) OR 1, one pass
    for radius 1, two otherwise; each pass writes (sum of k x k + k^2 / 2) / k^2
    with the border replicated. */
void boxBlurImage (juce::Image& image, int radius, juce::MemoryBlock* workBuffer = nullptr);

/** As boxBlurImage, over one area of the image (clipped to it) as if the area
    were the whole image: its border pixels are replicated, and nothing outside
    it is read or written. The work buffer is sized for the whole image
    (getBoxBlurWorkSize), so one buffer serves areas of any size. */
void boxBlurImageArea (juce::Image& image, juce::Rectangle<int> area, int radius, juce::MemoryBlock* workBuffer = nullptr);

/** Bytes of work buffer the box blur needs for an image (0 when it does nothing). */
size_t getBoxBlurWorkSize (const juce::Image& image, int radius);

/** The StackBlur tables for radius 0..254: multiplier[r] / 2^shift[r] is just
    above 1 / (r + 1)^2. */
juce::uint16 getStackBlurMultiplier (int radius);
juce::uint8 getStackBlurShift (int radius);
