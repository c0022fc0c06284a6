/*
 * Lays out and paints sliders of two kinds, horizontal bars and rotary knobs. getSliderLayout sets
 * the areas for the track and the text box, and both draw methods call it again to place the
 * slider's name, so a change to the layout moves the name too. Layouts not handled here go to
 * LookAndFeel_KR, while linear styles not handled here are drawn by LookAndFeel_V2. Disabled
 * sliders get only the faint track and the name, without a value or thumb.
 */
#include "LookAndFeel_Bandeon.h"

#include <core/ApproximatelyEqual.h>
#include <gui/effects/ImageEffects.h>

#include <cmath>

namespace
{
using Slider = juce::Slider;

bool isBarStyle (Slider::SliderStyle style) noexcept
{
    return style == Slider::LinearHorizontal || style == Slider::LinearBar;
}

bool isRotaryStyle (Slider::SliderStyle style) noexcept
{
    return style == Slider::Rotary || style == Slider::RotaryHorizontalDrag || style == Slider::RotaryVerticalDrag
        || style == Slider::RotaryHorizontalVerticalDrag;
}

bool isEnabledWithParents (const juce::Component& c)
{
    return c.isEnabled(); // juce::Component::isEnabled already includes the parents
}

juce::Colour withAlphaByte (juce::Colour c, int alpha)
{
    // Clamped before the cast, since 256 would wrap to 0 in a byte.
    return c.withAlpha ((juce::uint8) juce::jlimit (0, 255, alpha));
}
} // namespace

juce::Slider::SliderLayout LookAndFeel_Bandeon::getSliderLayout (juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    const auto box = slider.getTextBoxPosition();
    const int W = slider.getWidth();
    const int H = slider.getHeight();
    const int tbw = slider.getTextBoxWidth();
    const int tbh = slider.getTextBoxHeight();

    Slider::SliderLayout layout;

    if (isBarStyle (style) && (box == Slider::NoTextBox || box == Slider::TextBoxAbove))
    {
        if (tbh < H)
        {
            // For a slider of 100 by 30 with a 40 by 14 text box, f is 16, inset 9 and y 18, so
            // the track area is 82 by 12 at (9, 18) and the box starts at x 59.
            const int f = juce::jmax (1, H - tbh);
            const int inset = juce::jmax (1, f / 2 + 1);
            const int y = tbh + juce::jmax (1, f / 4);
            // When the slider is narrower than two insets, x becomes W - inset and the track width
            // comes out as 0, never negative.
            const int x = juce::jmin (inset, W - inset);
            layout.sliderBounds = { x, y, W - inset - x, juce::jmax (0, H - y) };
            layout.textBoxBounds = { W - tbw - 1, 0, tbw, tbh };
        }
        else
        {
            // A text box as tall as the slider leaves no room for a track. The zero height makes
            // drawLinearSlider skip it and draw the name alone.
            layout.sliderBounds = { 0, 0, W, 0 };
            layout.textBoxBounds = { W - tbw, 0, tbw, tbh };
        }
        return layout;
    }

    if (box == Slider::TextBoxBelow && isRotaryStyle (style))
    {
        const int s = juce::jmin (W, H);
        const int d = juce::jmin (tbh, H);
        const int x = (W - s) / 2;
        // The knob's square reaches down behind the text box: at 80 by 100 with a box 16 high, the
        // square of 80 starts at y 26 and the box at 84. On a short slider the square is held at
        // the top edge.
        layout.sliderBounds = { x, juce::jmax (0, H - d - 2 * s / 3 - d / 3), s, s };
        layout.textBoxBounds = { x, H - d, tbw, d };
        return layout;
    }

    return LookAndFeel_KR::getSliderLayout (slider);
}

void LookAndFeel_Bandeon::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float minSliderPos, float maxSliderPos,
                                            const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (slider.isOpaque())
        g.fillAll (findColour (backgroundColourId));

    const auto box = slider.getTextBoxPosition();
    if (! isBarStyle (style) || ! (box == Slider::NoTextBox || box == Slider::TextBoxRight || box == Slider::TextBoxAbove))
    {
        juce::LookAndFeel_V2::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto content = getContentColourFor (slider, false);
    const auto layout = getSliderLayout (slider);

    if (height > 0 && width > 0)
    {
        const int t = juce::jmax (1, height / 3);
        // The track starts 2 * t before the slider area because the thumb below has that radius;
        // at the minimum its left edge meets the track's start. An area 12 high at x 9 gives t 4
        // and x1 1.
        const int x1 = x - 2 * t;
        const int y1 = y + (int) (0.5f * (float) t);
        const int F = (int) (sliderPos + 0.5f);

        g.setColour (withAlphaByte (content, juce::roundToInt ((float) content.getAlpha() * 0.25f)));
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.fillRect (x1, y1, slider.getWidth() - 2 * x1, t);

        if (isEnabledWithParents (slider))
        {
            g.setColour (content);
            const auto minimum = (float) slider.getMinimum();
            const auto maximum = (float) slider.getMaximum();

            // A range centred on zero fills from the middle to the thumb, others from the left
            // end. At a width of 100, M is 50 and a thumb at 70 fills 50 to 70; a thumb at 50
            // fills nothing.
            if (kr::approximatelyEqual (minimum, -maximum))
            {
                const int M = (int) ((float) slider.getWidth() * 0.5f + 0.5f);
                if (F != M)
                    fillRoundedArea (g, { juce::jmin (M, F), y1, std::abs (F - M), t });
            }
            else if (F > 0)
            {
                fillRoundedArea (g, { x1, y1, F - x1, t });
            }

            const float d = 4.0f * (float) t;
            g.fillEllipse ((float) F - d * 0.5f, (float) y1 + (float) t * 0.5f - d * 0.5f, d, d);
        }
    }

    // The name shares the text box's row and takes the width the box leaves over.
    const juce::Rectangle<int> caption (0, layout.textBoxBounds.getY(), slider.getWidth() - layout.textBoxBounds.getWidth(),
                                        layout.textBoxBounds.getHeight());
    if (caption.getWidth() > 1 && caption.getHeight() > 1)
    {
        g.setColour (content);
        g.setFont (getFontForHeight ((float) layout.textBoxBounds.getHeight()));
        g.drawText (slider.getName(), caption, juce::Justification::centredLeft, false);
    }
}

void LookAndFeel_Bandeon::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float proportion, float startAngle, float endAngle, juce::Slider& slider)
{
    if (slider.isOpaque())
        g.fillAll (slider.isColourSpecified (backgroundColourId) ? slider.findColour (backgroundColourId)
                                                                 : findColour (backgroundColourId));

    const auto E = getContentColourFor (slider, false).withAlpha ((juce::uint8) 230);
    const float R = juce::jmin ((float) height * 0.5f, (float) width * 0.5f);
    const float L = juce::jmax (1.0f, 0.05f * R);
    const float r = 0.75f * R;
    const float cx = (float) x + (float) width * 0.5f;
    const float cy = (float) y + (float) height * 0.5f;
    const float a = startAngle + proportion * (endAngle - startAngle);
    const float q = 0.1f * R;
    const bool symmetric = std::abs (slider.getMinimum() + slider.getMaximum()) < 0.00001;
    const bool dark = isDarkTheme();

    if (dark && R > 0.0f)
    {
        // The halo fades out at the arc's radius r, so the rest of the ellipse out to R stays
        // transparent.
        g.setGradientFill (juce::ColourGradient (E.withAlpha ((juce::uint8) 26), cx, cy,
                                                 E.withAlpha ((juce::uint8) 0), cx + r, cy, true));
        g.fillEllipse (cx - R, cy - R, 2.0f * R, 2.0f * R);
    }

    const auto trackColour = E.withAlpha ((juce::uint8) juce::roundToInt (230.0f * 0.25f));
    if (r > 0.0f)
    {
        juce::Path track;
        track.addCentredArc (cx, cy, r, r, 0.0f, startAngle, endAngle, true);
        g.setColour (trackColour);
        g.strokePath (track, juce::PathStrokeType (L, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    const auto layout = getSliderLayout (slider);

    if (isEnabledWithParents (slider))
    {
        juce::Path arc;
        if (symmetric)
        {
            // The arc joins the value to the top of the dial, which is angle 0 or a full turn. A
            // value at 1.5 pi is joined to 2 pi, a quarter turn, and not to 0 the long way round.
            // The extra 0.01 keeps the arc from being empty when the value is at the centre.
            if (a < juce::MathConstants<float>::pi)
                arc.addCentredArc (cx, cy, r, r, 0.0f, -0.01f, a, true);
            else
                arc.addCentredArc (cx, cy, r, r, 0.0f, a, 6.2931857f, true);
        }
        else
        {
            // Widened by 0.01 at both ends, so the arc has some length even at the minimum.
            arc.addCentredArc (cx, cy, r, r, 0.0f, startAngle - 0.01f, a + 0.01f, true);
        }

        juce::Path value;
        juce::PathStrokeType (L, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (value, arc);
        // Angles run clockwise from the top, hence sin for x and minus cos for y. The dot joins
        // the arc's outline in one path, which serves both the fill and the glow.
        value.addEllipse (cx + r * std::sin (a) - q, cy - r * std::cos (a) - q, 2.0f * q, 2.0f * q);

        g.setColour (E);
        g.fillPath (value);

        if (dark && width > 0 && height > 0 && ! value.isEmpty())
        {
            // Made at the physical resolution of the target, so that drawing it
            // back needs no resampling (a scaled draw costs more than the blur).
            const float physical = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
            juce::Image glow (juce::Image::ARGB, juce::roundToInt ((float) width * physical),
                              juce::roundToInt ((float) height * physical), true);
            {
                juce::Graphics gg (glow);
                gg.addTransform (juce::AffineTransform::scale (physical));
                gg.setGradientFill (createVerticalGradient (E.withAlpha ((juce::uint8) juce::roundToInt (230.0f * 0.9f)),
                                                            layout.sliderBounds, 1.0f));
                gg.fillPath (value);
            }
            // The blur radius is scaled like the image to look the same on every display: R 50
            // gives 7, or 14 image pixels at a scale of 2.
            blurImage (glow, juce::roundToInt ((float) juce::jmax (2, (int) (0.15f * R)) * physical), BlurKind::box);
            g.drawImageTransformed (glow, juce::AffineTransform::scale (1.0f / physical));
        }
        g.setColour (E);
    }
    else
    {
        // The name below is drawn in whichever colour is set last, so a disabled knob gets a faint
        // name.
        g.setColour (trackColour);
    }

    // The name is set at 7/8 of the text box height and sits just above the knob's middle: a box
    // 16 high gives h 14, with the text area starting 8 pixels above the centre.
    const int h = layout.textBoxBounds.getHeight() * 7 / 8;
    const auto sb = layout.sliderBounds;
    g.setFont (getFontForHeight ((float) h));
    g.drawText (slider.getName(),
                juce::Rectangle<int> (sb.getX(), sb.getY() + sb.getHeight() / 2 - 3 * h / 5, sb.getWidth(), h),
                juce::Justification::centred, true);
}
