// The small components of the phase-scope editor: the LOG and SLOW toggles,
// the blinking "PAUSED" tag and the display image component.

#include "PhasoscopeEditor.h"

#include <array>
#include <cmath>

namespace
{
// Corner marks b long along every corner of a w x h component.
void drawCornerMarks (juce::Graphics& g, int w, int h, float b)
{
    if (! (b > 0.0f))
        return;
    const float fw = (float) w, fh = (float) h;
    g.fillRect (0.0f, 0.0f, b, 1.0f);
    g.fillRect (fw - b, 0.0f, b, 1.0f);
    g.fillRect (0.0f, fh - 1.0f, b, 1.0f);
    g.fillRect (fw - b, fh - 1.0f, b, 1.0f);
    g.fillRect (0.0f, 0.0f, 1.0f, b);
    g.fillRect (0.0f, fh - b, 1.0f, b);
    g.fillRect (fw - 1.0f, 0.0f, 1.0f, b);
    g.fillRect (fw - 1.0f, fh - b, 1.0f, b);
}

void drawMarker (juce::Graphics& g, int u)
{
    g.fillRect (u / 2, 3 * u / 4 - u / 4, u / 4, u / 2);
}
} // namespace

//==============================================================================
PhasoscopeEditor::PhasoTextButton::PhasoTextButton (const juce::String& text, PluginParameter* parameter)
    : PluginParameterTextButton (text, parameter)
{
}

void PhasoscopeEditor::PhasoTextButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;
    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    g.fillAll (findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 51));
    g.fillAll (lf->getFillColourFor (*this, false, false));

    const int u = 2 * getHeight() / 3;
    g.setFont (lf->getFontForHeight ((float) u));
    g.setColour (lf->getContentColourFor (*this, false));
    g.drawSingleLineText (getButtonText(), u, u);
    drawMarker (g, u);
    drawCornerMarks (g, getWidth(), getHeight(), 0.3f * (float) u);
}

//==============================================================================
PhasoscopeEditor::BypassComponent::BypassComponent()
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
    startTimer (blinkIntervalMs);
}

PhasoscopeEditor::BypassComponent::~BypassComponent()
{
    stopTimer();
}

void PhasoscopeEditor::BypassComponent::setUnitSize (int newUnit)
{
    if (newUnit == unitSize)
        return;
    unitSize = newUnit;
    if (isVisible())
        repaint();
}

void PhasoscopeEditor::BypassComponent::timerCallback()
{
    if (! isShowing())
        return;
    blink = ! blink;
    repaint();
}

void PhasoscopeEditor::BypassComponent::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    else
        g.fillAll (findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 51));
    if (lf == nullptr || unitSize <= 0)
        return;

    const int u = unitSize;
    g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId));
    g.setFont (lf->getFontForHeight ((float) u));
    g.drawSingleLineText ("PAUSED", u, u);
    if (blink)
        drawMarker (g, u);
    drawCornerMarks (g, getWidth(), getHeight(), 0.3f * (float) u);
}

//==============================================================================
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
    if (tinted.getWidth() != targetWidth || tinted.getHeight() != targetHeight)
    {
        tinted = juce::Image (juce::Image::ARGB, targetWidth, targetHeight, false);
        sourceColumns.resize ((size_t) targetWidth);
    }
    const int sourceWidth = image->getWidth(), sourceHeight = image->getHeight();
    for (int x = 0; x < targetWidth; ++x)
        sourceColumns[(size_t) x] = (int) ((juce::int64) x * sourceWidth / targetWidth);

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

    std::array<juce::PixelARGB, 256> shades;
    for (int level = 0; level < 256; ++level)
    {
        shades[(size_t) level] = accent.getPixelARGB();
        shades[(size_t) level].multiplyAlpha (level);
    }

    {
        const juce::Image::BitmapData source (*image, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData target (tinted, juce::Image::BitmapData::writeOnly);
        for (int y = tintArea.getY(); y < tintArea.getBottom(); ++y)
        {
            const auto* from = source.getLinePointer ((int) ((juce::int64) y * sourceHeight / targetHeight));
            auto* to = reinterpret_cast<juce::PixelARGB*> (target.getLinePointer (y));
            for (int x = tintArea.getX(); x < tintArea.getRight(); ++x)
                to[x] = shades[from[(size_t) sourceColumns[(size_t) x] * (size_t) source.pixelStride]];
        }
    }

    // Images are drawn at the current colour's opacity: the tint holds it already.
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (tinted, juce::AffineTransform::scale ((float) getWidth() / (float) targetWidth,
                                                                  (float) getHeight() / (float) targetHeight));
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
