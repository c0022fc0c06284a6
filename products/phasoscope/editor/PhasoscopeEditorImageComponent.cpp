#include "PhasoscopeEditorImageComponent.h"

#include <gui/effects/SoftwareRendererTarget.h>

#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define KR_PHASOSCOPE_TINT_SSE2 1
#endif

PhasoscopeEditor::ImageComponent::ImageComponent (const juce::Image* imageToShow)
    : image (imageToShow)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

void PhasoscopeEditor::ImageComponent::paint (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return;
    const bool hasImage = image != nullptr && image->isValid();
    if (isOpaque() && (! hasImage || ! image->isRGB()))
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    if (! hasImage)
        return;
    const auto accent = findColour (LookAndFeel_KR::accentColourId);
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (image->getFormat() != juce::Image::SingleChannel || ! (scale > 0.0f))
    {
        g.setColour (accent);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (*image, 0, 0, getWidth(), getHeight(), 0, 0, image->getWidth(), image->getHeight(), true);
        return;
    }

    // The coverage picture stretched to the screen's pixels (nearest pixel, as
    // the low resampling quality does) and tinted in the accent colour in one
    // pass: much cheaper than clipping to a stretched image and filling.
    const int targetWidth = juce::roundToInt ((float) getWidth() * scale);
    const int targetHeight = juce::roundToInt ((float) getHeight() * scale);
    if (targetWidth <= 0 || targetHeight <= 0)
        return;
    const int sourceWidth = image->getWidth(), sourceHeight = image->getHeight();
    if ((int) sourceColumns.size() != targetWidth || columnsSourceWidth != sourceWidth)
    {
        sourceColumns.resize ((size_t) targetWidth);
        for (int x = 0; x < targetWidth; ++x)
            sourceColumns[(size_t) x] = (int) ((juce::int64) x * sourceWidth / targetWidth);
        columnsSourceWidth = sourceWidth;
    }
    if (shadesColour != accent || ! shadesValid)
    {
        for (int level = 0; level < 256; ++level)
        {
            shades[(size_t) level] = accent.getPixelARGB();
            shades[(size_t) level].multiplyAlpha (level);
        }
        shadesColour = accent;
        shadesValid = true;
    }

    // The tinted picture is drawn 1:1 onto the screen's pixels: where juce
    // would copy it pixel for pixel, the tint is written straight into the
    // screen's image, clip rectangle by clip rectangle.
    const auto toTarget = juce::AffineTransform::scale ((float) getWidth() / (float) targetWidth,
                                                        (float) getHeight() / (float) targetHeight);
    const SoftwareRendererTarget target (g);
    if (target.isDirect())
        if (const auto offset = target.getBlitOffset (toTarget))
        {
            paintTintStraight (target, *offset, targetWidth, targetHeight);
            return;
        }

    if (tinted.getWidth() != targetWidth || tinted.getHeight() != targetHeight)
        tinted = juce::Image (juce::Image::ARGB, targetWidth, targetHeight, false);

    // Only the screen pixels inside the clip are tinted anew, with pixels to
    // spare for the rounding of the clip to this image's pixels and for the
    // filtering of a drawing that does not fall on whole screen pixels (a
    // scale of 1.5); the rest of the tinted image is not drawn by this paint.
    const auto clip = g.getClipBounds().toFloat() * scale;
    const int spare = 3;
    const auto tintArea = juce::Rectangle<int>::leftTopRightBottom ((int) std::floor (clip.getX()) - spare, (int) std::floor (clip.getY()) - spare,
                                                                   (int) std::ceil (clip.getRight()) + spare, (int) std::ceil (clip.getBottom()) + spare)
                              .getIntersection ({ targetWidth, targetHeight });
    if (tintArea.isEmpty())
        return;

    {
        const juce::Image::BitmapData source (*image, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (tinted, juce::Image::BitmapData::writeOnly);
        for (int y = tintArea.getY(); y < tintArea.getBottom(); ++y)
        {
            const auto* from = source.getLinePointer ((int) ((juce::int64) y * sourceHeight / targetHeight));
            auto* row = reinterpret_cast<juce::PixelARGB*> (to.getLinePointer (y));
            for (int x = tintArea.getX(); x < tintArea.getRight(); ++x)
                row[x] = shades[from[(size_t) sourceColumns[(size_t) x] * (size_t) source.pixelStride]];
        }
    }

    // Images are drawn at the current colour's opacity: the tint holds it already.
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (tinted, toTarget);
}

namespace
{
// Blends the shade of each coverage value over the screen's pixels, as juce's
// image fill blends the tinted picture (PixelARGB::blend); a zero coverage is
// transparent and leaves the pixel as it is. Each row's coverage values are
// gathered first (the stretch), then blended four pixels at a time.
template <typename DestPixel>
void blendShades (const juce::Image::BitmapData& dest, const juce::Image::BitmapData& source, juce::Rectangle<int> area,
                  juce::Point<int> offset, int targetHeight, const int* sourceColumns, const juce::PixelARGB* shades)
{
    constexpr int chunk = 256;
    juce::uint8 levels[chunk + 4];
    const int sourceHeight = source.height;
    const auto stride = (size_t) source.pixelStride;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto* from = source.getLinePointer ((int) ((juce::int64) (y - offset.y) * sourceHeight / targetHeight));
        auto* to = reinterpret_cast<DestPixel*> (dest.getLinePointer (y));
        for (int x0 = area.getX(); x0 < area.getRight(); x0 += chunk)
        {
            const int count = juce::jmin (chunk, area.getRight() - x0);
            const int* columns = sourceColumns + (x0 - offset.x);
            if (stride == 1)
                for (int i = 0; i < count; ++i)
                    levels[i] = from[columns[i]];
            else
                for (int i = 0; i < count; ++i)
                    levels[i] = from[(size_t) columns[i] * stride];
            auto* pixels = to + x0;
            int i = 0;
#if KR_PHASOSCOPE_TINT_SSE2
            if constexpr (std::is_same_v<DestPixel, juce::PixelARGB>)
            {
                const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16 (256);
                if (shades[255].getAlpha() == 255)
                {
                    // An opaque accent: a shade is (accent * (level + 1)) >> 8
                    // per channel (multiplyAlpha) and its alpha is the level, so
                    // the blend d + (d * (256 - level)) >> 8 needs no table.
                    const __m128i accent = _mm_unpacklo_epi8 (_mm_set1_epi32 ((int) shades[255].getNativeARGB()), zero);
                    const __m128i one = _mm_set1_epi16 (1);
                    const auto blendHalf = [&] (__m128i level, __m128i screen) {
                        const __m128i shade = _mm_srli_epi16 (_mm_mullo_epi16 (_mm_add_epi16 (level, one), accent), 8);
                        return _mm_add_epi16 (shade, _mm_srli_epi16 (_mm_mullo_epi16 (screen, _mm_sub_epi16 (full, level)), 8));
                    };
                    for (; i + 4 <= count; i += 4)
                    {
                        juce::uint32 four;
                        std::memcpy (&four, levels + i, 4);
                        if (four == 0)
                            continue;
                        // Each level in the four lanes of its pixel.
                        const __m128i words = _mm_unpacklo_epi8 (_mm_cvtsi32_si128 ((int) four), zero);
                        const __m128i pairs = _mm_unpacklo_epi16 (words, words);
                        auto* p = reinterpret_cast<__m128i*> (pixels + i);
                        const __m128i screen = _mm_loadu_si128 (p);
                        const __m128i low = blendHalf (_mm_unpacklo_epi32 (pairs, pairs), _mm_unpacklo_epi8 (screen, zero));
                        const __m128i high = blendHalf (_mm_unpackhi_epi32 (pairs, pairs), _mm_unpackhi_epi8 (screen, zero));
                        _mm_storeu_si128 (p, _mm_packus_epi16 (low, high));
                    }
                }
                // d + (d * (256 - alpha)) >> 8 per channel, as juce blends.
                const auto blendHalf = [&] (__m128i shade, __m128i screen) {
                    __m128i alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (shade, 0xff), 0xff);
                    alpha = _mm_sub_epi16 (full, alpha);
                    return _mm_add_epi16 (shade, _mm_srli_epi16 (_mm_mullo_epi16 (screen, alpha), 8));
                };
                for (; i + 4 <= count; i += 4)
                {
                    juce::uint32 four;
                    std::memcpy (&four, levels + i, 4);
                    if (four == 0)
                        continue;
                    const __m128i shade = _mm_setr_epi32 ((int) shades[levels[i]].getNativeARGB(), (int) shades[levels[i + 1]].getNativeARGB(),
                                                          (int) shades[levels[i + 2]].getNativeARGB(), (int) shades[levels[i + 3]].getNativeARGB());
                    auto* p = reinterpret_cast<__m128i*> (pixels + i);
                    const __m128i screen = _mm_loadu_si128 (p);
                    const __m128i low = blendHalf (_mm_unpacklo_epi8 (shade, zero), _mm_unpacklo_epi8 (screen, zero));
                    const __m128i high = blendHalf (_mm_unpackhi_epi8 (shade, zero), _mm_unpackhi_epi8 (screen, zero));
                    _mm_storeu_si128 (p, _mm_packus_epi16 (low, high));
                }
            }
#endif
            for (; i < count; ++i)
                if (levels[i] != 0)
                    pixels[i].blend (shades[levels[i]]);
        }
    }
}
} // namespace

void PhasoscopeEditor::ImageComponent::paintTintStraight (const SoftwareRendererTarget& target, juce::Point<int> offset,
                                                          int targetWidth, int targetHeight) const
{
    auto& screen = target.getImage();
    const auto covered = juce::Rectangle<int> (offset.x, offset.y, targetWidth, targetHeight).getIntersection (screen.getBounds());
    if (covered.isEmpty())
        return;
    const juce::Image::BitmapData dest (screen, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData source (*image, juce::Image::BitmapData::readOnly);
    for (const auto& r : target.getClip())
    {
        const auto area = r.getIntersection (covered);
        if (area.isEmpty())
            continue;
        if (screen.getFormat() == juce::Image::RGB)
            blendShades<juce::PixelRGB> (dest, source, area, offset, targetHeight, sourceColumns.data(), shades.data());
        else
            blendShades<juce::PixelARGB> (dest, source, area, offset, targetHeight, sourceColumns.data(), shades.data());
    }
}

juce::Rectangle<int> PhasoscopeEditor::ImageComponent::getAreaShowing (juce::Rectangle<int> imageArea) const
{
    if (image == nullptr || ! image->isValid() || imageArea.isEmpty())
        return {};
    // Component x shows image column floor (x * image width / width): the
    // columns of the area cover x from left * width / image width up to
    // right * width / image width.
    const double sx = (double) getWidth() / (double) image->getWidth();
    const double sy = (double) getHeight() / (double) image->getHeight();
    const auto area = juce::Rectangle<int>::leftTopRightBottom ((int) std::floor (imageArea.getX() * sx) - 1,
                                                               (int) std::floor (imageArea.getY() * sy) - 1,
                                                               (int) std::ceil (imageArea.getRight() * sx) + 1,
                                                               (int) std::ceil (imageArea.getBottom() * sy) + 1);
    return area.getIntersection (getLocalBounds());
}
