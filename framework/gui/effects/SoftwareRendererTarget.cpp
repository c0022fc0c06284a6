/*
 * Copies images straight into the pixels behind a juce::Graphics when juce would place them pixel
 * for pixel, and leaves the other cases to juce. The constructor reads the renderer's current
 * state and keeps a pointer to the clip when it is a rectangle list over an RGB or ARGB image.
 * getBlitOffset decides whether a transform amounts to a plain shift, and blit cuts the source to
 * the image and to each clip rectangle before blitRows writes the rows. The pointers belong to the
 * renderer, so an object must not outlive the state it was made from.
 */
#include "SoftwareRendererTarget.h"

#include <cmath>
#include <cstring>

namespace
{
// juce's software renderer keeps its transform and clip in a stack of saved
// states that it does not expose. A member pointer named through a derived
// class reads the current one; the class is never made.
struct StackAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static SoftwareRendererTarget::SavedState* current (juce::LowLevelGraphicsContext& context)
    {
        // The cast gives null for another kind of context, which the constructor takes as no
        // direct drawing.
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);
        return renderer != nullptr ? &*(renderer->*(&StackAccess::stack)) : nullptr;
    }
};

// The test juce's renderImage makes before it blits.
bool isOnlyTranslationAllowingError (const juce::AffineTransform& t, float tolerance) noexcept
{
    return std::abs (t.mat01) < tolerance && std::abs (t.mat10) < tolerance
           && std::abs (t.mat00 - 1.0f) < tolerance && std::abs (t.mat11 - 1.0f) < tolerance;
}

// RGB pixels (blue, green, red) as opaque ARGB ones (blue, green, red, 255),
// which is what PixelARGB::blend (PixelRGB) writes: four pixels from three
// words at a time.
void copyOpaque (juce::uint8* to, const juce::uint8* from, int count) noexcept
{
    constexpr juce::uint32 opaque = 0xff000000u;
    int x = 0;
    for (; x + 4 <= count; x += 4, from += 12, to += 16)
    {
        // Read as little-endian words, the twelve bytes are B0 G0 R0 B1, G1 R1 B2 G2 and R2 B3 G3
        // R3. Pixel 1 therefore takes its blue from the top byte of the first word, and its green
        // and red from the low half of the second.
        juce::uint32 w[3];
        std::memcpy (w, from, 12);
        const juce::uint32 p[4] = { (w[0] & 0xffffffu) | opaque,
                                    (w[0] >> 24) | ((w[1] & 0xffffu) << 8) | opaque,
                                    (w[1] >> 16) | ((w[2] & 0xffu) << 16) | opaque,
                                    (w[2] >> 8) | opaque };
        std::memcpy (to, p, 16);
    }
    // The last one to three pixels go byte by byte, since another twelve-byte read would pass the
    // end of the run.
    for (; x < count; ++x, from += 3, to += 4)
    {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 255;
    }
}

// What juce's image fill does at full opacity: each pixel blended over the
// destination (an RGB source is copied, as opaque).
template <typename DestPixel, typename SourcePixel>
void blitRows (const juce::Image::BitmapData& dest, const juce::Image::BitmapData& source, juce::Rectangle<int> area, juce::Point<int> offset,
               bool opaque)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        auto* to = reinterpret_cast<DestPixel*> (dest.getPixelPointer (area.getX(), y));
        // The offset is where the source's top left pixel lands, so subtracting it leads back:
        // with an offset of 10, destination column 12 reads source column 2. The area must lie
        // inside the shifted source, which blit ensures.
        const auto* from = reinterpret_cast<const SourcePixel*> (source.getPixelPointer (area.getX() - offset.x, y - offset.y));
        if (std::is_same_v<DestPixel, SourcePixel> && (opaque || std::is_same_v<SourcePixel, juce::PixelRGB>))
        {
            std::memcpy (static_cast<void*> (to), static_cast<const void*> (from), (size_t) area.getWidth() * sizeof (SourcePixel));
        }
        else if constexpr (std::is_same_v<DestPixel, juce::PixelARGB> && std::is_same_v<SourcePixel, juce::PixelRGB>)
        {
            copyOpaque (reinterpret_cast<juce::uint8*> (to), reinterpret_cast<const juce::uint8*> (from), area.getWidth());
        }
        else if constexpr (std::is_same_v<SourcePixel, juce::PixelARGB>)
        {
            // Blending a pixel of all zeros leaves the destination as it is,
            // and an opaque one replaces it: both skip the arithmetic, for
            // pictures that are mostly clear or solid.
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = from[x];
                const auto word = pixel.getNativeARGB();
                if (word == 0)
                    continue;
                if ((word >> 24) == 0xffu)
                    to[x].set (pixel);
                else
                    to[x].blend (pixel);
            }
        }
        else
        {
            for (int x = 0; x < area.getWidth(); ++x)
                to[x].blend (from[x]);
        }
    }
}
} // namespace

SoftwareRendererTarget::SavedState* SoftwareRendererTarget::currentState (juce::LowLevelGraphicsContext& context)
{
    return StackAccess::current (context);
}

SoftwareRendererTarget::SoftwareRendererTarget (juce::Graphics& g)
    : state (currentState (g.getInternalContext()))
{
    // Each early return leaves clipRectangles null, which makes isDirect false.
    if (state == nullptr || state->clip == nullptr)
        return;
    const auto format = state->image.getFormat();
    if (format != juce::Image::RGB && format != juce::Image::ARGB)
        return;
    if (auto* rectangles = dynamic_cast<SavedState::RectangleListRegionType*> (state->clip.get()))
        clipRectangles = &rectangles->clip;
}

std::optional<juce::Point<int>> SoftwareRendererTarget::getBlitOffset (const juce::AffineTransform& transform) const noexcept
{
    if (state == nullptr)
        return {};
    const auto t = state->transform.getTransformWith (transform);
    if (! isOnlyTranslationAllowingError (t, 0.002f))
        return {};
    // Shifts are counted in 1/256 of a pixel, and the mask 224 finds a fraction of 32/256 or more.
    // A shift of 10.1 gives 2585, whose fraction is 25, so it passes and rounds to 10. A shift of
    // 9.95 gives 2547 with a fraction of 243 and is refused, although it is nearer to a whole
    // pixel. At low quality 10.5 passes too, as 2688, and rounds to 11.
    const int tx = (int) (t.getTranslationX() * 256.0f);
    const int ty = (int) (t.getTranslationY() * 256.0f);
    if (state->interpolationQuality != juce::Graphics::lowResamplingQuality && ((tx | ty) & 224) != 0)
        return {};
    return juce::Point<int> ((tx + 128) >> 8, (ty + 128) >> 8);
}

bool SoftwareRendererTarget::blitImage (const juce::Image& source, const juce::AffineTransform& transform) const
{
    return blit (source, transform, false);
}

bool SoftwareRendererTarget::blitOpaqueImage (const juce::Image& source, const juce::AffineTransform& transform) const
{
    return blit (source, transform, true);
}

void SoftwareRendererTarget::drawImage (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& transform)
{
    // blitImage has drawn nothing when it returns false, so the image is not drawn twice.
    if (! SoftwareRendererTarget (g).blitImage (source, transform))
        g.drawImageTransformed (source, transform);
}

bool SoftwareRendererTarget::blit (const juce::Image& source, const juce::AffineTransform& transform, bool opaque) const
{
    const auto sourceFormat = source.getFormat();
    // A fill colour below full alpha makes juce draw the image fainter, which blitRows does not
    // do.
    if (! isDirect() || ! source.isValid() || (sourceFormat != juce::Image::RGB && sourceFormat != juce::Image::ARGB)
        || state->fillType.colour.getAlpha() != 255)
        return false;
    const auto offset = getBlitOffset (transform);
    if (! offset.has_value())
        return false;

    auto& image = state->image;
    const auto covered = juce::Rectangle<int> (offset->x, offset->y, source.getWidth(), source.getHeight()).getIntersection (image.getBounds());
    // With no pixel inside the image the call is already complete; false would make drawImage hand
    // it to juce for nothing.
    if (covered.isEmpty())
        return true;
    const juce::Image::BitmapData dest (image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData from (const_cast<juce::Image&> (source), juce::Image::BitmapData::readOnly);
    const bool destRGB = image.getFormat() == juce::Image::RGB, sourceRGB = sourceFormat == juce::Image::RGB;
    for (const auto& r : *clipRectangles)
    {
        const auto area = r.getIntersection (covered);
        if (area.isEmpty())
            continue;
        if (destRGB)
            sourceRGB ? blitRows<juce::PixelRGB, juce::PixelRGB> (dest, from, area, *offset, opaque)
                      : blitRows<juce::PixelRGB, juce::PixelARGB> (dest, from, area, *offset, opaque);
        else
            sourceRGB ? blitRows<juce::PixelARGB, juce::PixelRGB> (dest, from, area, *offset, opaque)
                      : blitRows<juce::PixelARGB, juce::PixelARGB> (dest, from, area, *offset, opaque);
    }
    return true;
}
