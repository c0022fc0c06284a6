/*
 * Paints a rotary knob from back to front: a recess in dark themes, a drop shadow, the value arc,
 * a bevelled body, a cap and a pointer. Every radius is a fraction of r, half the shorter side of
 * the given rectangle, so the knob scales as a whole. The bevels are shades that the two colour
 * helpers derive from one fill colour. The arc goes through CachedPathPicture with blurWorkBuffer
 * as its work memory, while the other parts are drawn afresh on each call.
 */
#include "LookAndFeel_Larynth_ButtonArea.h"

#include <gui/effects/CachedPathPicture.h>

#include <cmath>

namespace
{
bool isEnabledWithParents (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return false;
    return true;
}

void outlineCircle (juce::Graphics& g, float cx, float cy, float radius, float thickness)
{
    g.drawEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, thickness);
}

void fillCircle (juce::Graphics& g, float cx, float cy, float radius)
{
    g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
}

} // namespace

LookAndFeel_Larynth_ButtonArea::LookAndFeel_Larynth_ButtonArea() = default;

juce::Colour LookAndFeel_Larynth_ButtonArea::lightened (juce::Colour c, float f)
{
    // The factor shrinks the distance to 255, so 1 keeps the channel and 0 gives white: 155 with
    // 0.5 becomes 255 - 100 * 0.5 = 205. It has to stay within 0 to 1 for the result to fit a
    // byte.
    auto channel = [f] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

juce::Colour LookAndFeel_Larynth_ButtonArea::scaled (juce::Colour c, float f)
{
    // Fractions are cut off, not rounded. The factor must not exceed 1, or a bright channel would
    // no longer fit a byte.
    auto channel = [f] (juce::uint8 v) { return (juce::uint8) ((float) v * f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

void LookAndFeel_Larynth_ButtonArea::addValueArc (juce::Path& path, float cx, float cy, float radius, float angle,
                                                  float startAngle, bool bipolar)
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    // Angles run clockwise from twelve o'clock, which is both 0 and 2 pi, so the arc is tied to
    // whichever lies on the angle's side of pi. An angle of 1.5 pi, for example, fills the quarter
    // from nine o'clock up to the top. The extra 0.01 keeps a short arc, and so a visible dot, at
    // the neutral value.
    if (bipolar && angle < juce::MathConstants<float>::pi)
        path.addCentredArc (cx, cy, radius, radius, 0.0f, -0.01f, angle, true);
    else if (bipolar)
        path.addCentredArc (cx, cy, radius, radius, 0.0f, angle, twoPi + 0.01f, true);
    else
        path.addCentredArc (cx, cy, radius, radius, 0.0f, startAngle - 0.01f, angle + 0.01f, true);
}

void LookAndFeel_Larynth_ButtonArea::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    if (slider.isOpaque())
        g.fillAll (slider.findColour (backgroundColourId));

    const bool dark = isDarkTheme();
    const auto content = getContentColourFor (slider, false);
    const auto accent = slider.findColour (accentColourId);
    const auto panel = slider.findColour (panelColourId);
    const auto shadow = juce::Colour (dark ? 0x80000000u : 0x50000000u);
    const auto k = lightened (getFillColourFor (slider, false, false), dark ? 1.0f : 1.0f / 1.1f);

    const float r = juce::jmin ((float) width / 2.0f, (float) height / 2.0f);
    const float cx = (float) x + (float) width / 2.0f, cy = (float) y + (float) height / 2.0f;
    // With r = 50 the body ends at 32.5, the arc runs at 36 and the recess ends at 38.5, so the
    // arc lies in the gap between body and recess. The lower limits keep the lines visible on tiny
    // knobs.
    const float o = 0.86f * r, s = 0.15f * o, line = juce::jmax (0.05f * r, 1.0f), b = 0.65f * r, e = 0.45f * r;
    const float w = juce::jmax (0.03f * o, 0.5f), a = 0.72f * r, q = 0.77f * r;
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // A range of -12 to 12 sums to 0 and counts as bipolar, 0 to 10 does not. The tolerance
    // absorbs rounding in the limits.
    const bool bipolar = std::abs (slider.getMinimum() + slider.getMaximum()) < 1.0e-5;
    const bool enabled = isEnabledWithParents (slider);
    const auto layout = LookAndFeel_KR::getSliderLayout (slider);

    // The maximum is printed at the right end of the text box row, which needs a box narrower than
    // the slider.
    if (enabled && layout.textBoxBounds.getWidth() < slider.getWidth() && slider.getTextBoxPosition() != juce::Slider::NoTextBox)
    {
        g.setColour (content.withAlpha ((juce::uint8) 128));
        g.setFont (getFontForHeight ((float) layout.textBoxBounds.getHeight()));
        g.drawText (juce::String (slider.getMaximum()), 0, layout.textBoxBounds.getY(), juce::jmax (width, 0),
                    layout.textBoxBounds.getHeight(), juce::Justification::centredRight, false);
    }

    if (dark)
    {
        g.setColour (scaled (panel, 0.625f));
        fillCircle (g, cx, cy, q);
        g.setGradientFill (juce::ColourGradient (scaled (panel, 0.4f), cx, cy - q, panel, cx, cy + q, false));
        outlineCircle (g, cx, cy, q, w);
    }

    {
        // The shadow is solid to 0.4 of its radius and clear from 0.9 on, so the edge of the
        // filled disc never shows.
        juce::ColourGradient gradient (shadow, cx, cy + s, shadow.withAlpha ((juce::uint8) 0), cx + o, cy + s, true);
        gradient.addColour (0.4, shadow);
        gradient.addColour (0.9, shadow.withAlpha ((juce::uint8) 0));
        g.setGradientFill (gradient);
        fillCircle (g, cx, cy + s, o);
    }

    if (enabled && a > 0.0f && slider.getWidth() > 0 && slider.getHeight() > 0)
    {
        juce::Path arc, outline;
        addValueArc (arc, cx, cy, a, angle, rotaryStartAngle, bipolar);
        // The stroke is turned into a fillable outline once, and both the plain picture and the
        // glow are made from it.
        juce::PathStrokeType (line, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, arc);
        // Both pictures are kept on the slider until its value, colour or size changes.
        static const juce::Identifier arcName ("krLarynthButtonArc"), glowName ("krLarynthButtonGlow");
        const auto fill = createVerticalGradient (accent.withMultipliedAlpha (0.9f), layout.sliderBounds, 1.0f);
        CachedPathPicture::draw (g, slider, arcName, outline, fill, slider.getWidth(), slider.getHeight(), 0, blurWorkBuffer);
        if (dark)
            CachedPathPicture::draw (g, slider, glowName, outline, fill, slider.getWidth(), slider.getHeight(),
                                     juce::jmax (2, (int) (0.15f * r)), blurWorkBuffer);
    }

    g.setGradientFill (juce::ColourGradient (lightened (k, 1.0f / 1.1f), cx, cy - b, scaled (k, 1.0f / 1.8f), cx, cy + b, false));
    fillCircle (g, cx, cy, b);
    {
        juce::ColourGradient rim (lightened (k, 1.0f / 1.7f), cx, cy - b, k, cx, cy + b, false);
        rim.addColour (0.1, lightened (k, 1.0f / 1.3f));
        rim.addColour (0.9, scaled (k, 0.625f));
        g.setGradientFill (rim);
        outlineCircle (g, cx, cy, b, w);
    }

    // This dark ring straddles the cap's edge; the cap filled next covers its inner half and
    // leaves the outer half as a groove.
    g.setColour (scaled (k, 0.5f));
    outlineCircle (g, cx, cy, e, 3.0f * w);
    g.setGradientFill (juce::ColourGradient (lightened (k, 1.0f / 1.15f), cx, cy - e, scaled (k, 0.625f), cx, cy + e, false));
    fillCircle (g, cx, cy, e);
    {
        juce::ColourGradient rim (lightened (k, 1.0f / 1.9f), cx, cy - e, k, cx, cy + e, false);
        rim.addColour (0.1, lightened (k, 1.0f / 1.9f));
        rim.addColour (0.9, scaled (k, 0.4f));
        g.setGradientFill (rim);
        outlineCircle (g, cx, cy, e, w);
    }

    // Sine for x and minus cosine for y match angles counted clockwise from the top. The inner end
    // at 0.8 * 0.65 r = 0.52 r stays outside the cap, which ends at 0.45 r.
    const float x1 = cx + 0.95f * b * std::sin (angle), y1 = cy - 0.95f * b * std::cos (angle);
    const float x2 = cx + 0.8f * b * std::sin (angle), y2 = cy - 0.8f * b * std::cos (angle);
    g.setColour (shadow);
    g.drawLine (x1, y1 - 1.0f, x2, y2 - 1.0f, 3.0f);
    g.drawLine (x1, y1 + 1.0f, x2, y2 + 1.0f, 3.0f);
    g.setColour (accent);
    g.drawLine (x1, y1, x2, y2, 3.0f);
}
