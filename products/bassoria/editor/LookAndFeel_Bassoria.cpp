#include "LookAndFeel_Bassoria.h"

#include <gui/controls/PluginParameterSlider.h>

#include <cmath>

namespace
{
juce::Rectangle<int> reducedClamped (juce::Rectangle<int> r, int d)
{
    return { r.getX() + d, r.getY() + d, juce::jmax (0, r.getWidth() - 2 * d), juce::jmax (0, r.getHeight() - 2 * d) };
}

juce::Rectangle<float> reducedClamped (juce::Rectangle<float> r, float d)
{
    return { r.getX() + d, r.getY() + d, juce::jmax (0.0f, r.getWidth() - 2 * d), juce::jmax (0.0f, r.getHeight() - 2 * d) };
}

bool isToggled (juce::Component& component)
{
    auto* button = dynamic_cast<juce::Button*> (&component);
    return button != nullptr && button->getToggleState();
}

bool isEnabledWithParents (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return false;
    return true;
}

juce::uint8 roundedAlpha (float a)
{
    // Nearest integer, halves to even (as JUCE's own rounding), limited to 0..255.
    return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (a));
}

/** Whether the area being painted reaches the rim of a rounded shape over r:
    the strokes of its outlines (up to a pixel wide, at most a pixel inside
    the edge) and its rounded corners (0.15 of the shorter side). A repaint
    inside the middle of a header band, a live display's, never does, and
    stroking the whole outline would be most of its cost. */
bool clipReachesTheRim (juce::Graphics& g, juce::Rectangle<int> r)
{
    const int rim = 3;
    const int corner = (int) std::ceil (0.15f * (float) juce::jmin (r.getWidth(), r.getHeight())) + rim;
    const auto clip = g.getClipBounds();
    return ! (r.reduced (rim, corner).contains (clip) || r.reduced (corner, rim).contains (clip));
}

void addCircle (juce::Path& p, float cx, float cy, float r)
{
    p.addEllipse (cx - r, cy - r, 2 * r, 2 * r);
}
} // namespace

LookAndFeel_Bassoria::LookAndFeel_Bassoria() = default;
LookAndFeel_Bassoria::~LookAndFeel_Bassoria() = default;

juce::Colour LookAndFeel_Bassoria::times (juce::Colour c, float k) noexcept
{
    return juce::Colour ((juce::uint8) (int) ((float) c.getRed() * k), (juce::uint8) (int) ((float) c.getGreen() * k),
                         (juce::uint8) (int) ((float) c.getBlue() * k), c.getAlpha());
}

juce::Colour LookAndFeel_Bassoria::brightenedBy (juce::Colour c, float k) noexcept
{
    const auto b = [k] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * k); };
    return juce::Colour (b (c.getRed()), b (c.getGreen()), b (c.getBlue()), c.getAlpha());
}

juce::Colour LookAndFeel_Bassoria::alphaTimes (juce::Colour c, float k) noexcept
{
    return c.withAlpha (roundedAlpha ((float) c.getAlpha() * k));
}

//==============================================================================
void LookAndFeel_Bassoria::fillRoundedArea (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.fillRoundedRectangle (area.toFloat(), 0.15f * (float) juce::jmin (area.getWidth(), area.getHeight()));
}

void LookAndFeel_Bassoria::drawButtonShape (juce::Graphics& g, juce::Rectangle<int> r, juce::Component& component,
                                            juce::uint8 mode, float level)
{
    const bool opaque = component.isOpaque();
    if (opaque)
    {
        g.setColour (findColour (backgroundColourId));
        g.fillRect (r);
    }

    const bool toggled = isToggled (component);
    const auto inner = reducedClamped (r, 1);

    if (level > 0.0f && (mode == BackgroundMode::always || (mode == BackgroundMode::whileToggledOn && toggled)))
    {
        const auto fill = getFillColourFor (component, false, mode != BackgroundMode::always);

        g.setGradientFill (createVerticalGradient (alphaTimes (fill, 0.7f * level), r, 0.2f));
        if (opaque)
            g.fillRect (inner);
        else
            fillRoundedArea (g, inner);

        if (! opaque && ! clipReachesTheRim (g, r))
            return;

        g.setGradientFill (createVerticalGradient (alphaTimes (fill, 0.5f * level), r, 0.4f));
        if (opaque)
            g.fillRect (inner);
        else
            drawRoundedOutline (g, inner, 0.5f);

        g.setColour (juce::Colours::black.withAlpha (roundedAlpha (160.0f * level)));
        if (opaque)
            g.drawRect (r.toFloat(), 0.5f);
        else
            drawRoundedOutline (g, r, 0.5f);
        return;
    }

    if (level > 0.0f && mode == 1)
        return;

    if (! toggled)
        return;

    if (isDarkTheme())
    {
        if (! isEnabledWithParents (component))
            return;

        const auto m = (float) juce::jmin (r.getWidth(), r.getHeight());
        if (m <= 0.0f)
            return;

        const auto accent = findColour (accentColourId);
        const auto centreAlpha = level <= 0.0f ? (juce::uint8) 0 : roundedAlpha (0.15f * level * 255.0f);
        juce::ColourGradient glow (accent.withAlpha (centreAlpha), m / 2, m / 2, accent.withAlpha ((juce::uint8) 0),
                                   m / 2 + m / 2, m / 2, true);
        const auto transform = juce::AffineTransform::scale ((float) r.getWidth() / m, (float) r.getHeight() / m)
                                   .translated ((float) r.getX(), (float) r.getY());
        g.setFillType (juce::FillType (glow).transformed (transform));
        g.fillEllipse (r.toFloat());
    }
    else
    {
        g.setColour (alphaTimes (getFillColourFor (component, false, mode), 0.7f * level));
        fillRoundedArea (g, r);
    }
}

void LookAndFeel_Bassoria::drawShadowedBox (juce::Graphics& g, juce::Rectangle<int> r, int size)
{
    const int e = (int) (0.4f * (float) size + 0.5f);
    const juce::Rectangle<int> inner (r.getX() + e, r.getY() + e, juce::jmax (0, r.getWidth() - 2 * e),
                                      juce::jmax (0, r.getHeight() - 2 * e));

    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 230), juce::jlimit (1, 10, (int) (0.4f * (float) size)), {})
        .drawForRectangle (g, inner);

    const float corner = 0.25f * (float) size;
    const auto panel = findColour (panelColourId);
    const auto innerF = inner.toFloat();

    g.setGradientFill (createVerticalGradient (panel, inner, 0.05f));
    g.fillRoundedRectangle (reducedClamped (innerF, 1.5f), corner);

    g.setColour (times (panel, 0.5f));
    g.drawRoundedRectangle (reducedClamped (innerF, 0.5f), corner, 1.0f);

    g.setGradientFill (createVerticalGradient (alphaTimes (brightenedBy (panel, 0.5f), 0.5f), inner, 0.3f));
    g.drawRoundedRectangle (reducedClamped (innerF, 1.5f), corner, 1.0f);
}

//==============================================================================
juce::Slider::SliderLayout LookAndFeel_Bassoria::getSliderLayout (juce::Slider& slider)
{
    if (slider.getSliderStyle() == juce::Slider::LinearBarVertical && slider.getTextBoxPosition() == juce::Slider::TextBoxBelow)
    {
        const int W = slider.getWidth(), H = slider.getHeight(), tbh = slider.getTextBoxHeight();
        juce::Slider::SliderLayout layout;

        const int f = (W - W / 5) / 2;
        const int barX = juce::jmin (f, W - f);
        const int d = 6 * tbh / 5;
        const int barY = juce::jmin (d + 1, H - d - 1);
        layout.sliderBounds = { barX, barY, W - f - barX, H - d - 1 - barY };

        const int boxX = juce::jmin (1, W - 2);
        layout.textBoxBounds = { boxX, H - tbh - 1, W - 2 - boxX, tbh };
        return layout;
    }

    return LookAndFeel_KR::getSliderLayout (slider);
}

void LookAndFeel_Bassoria::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                             juce::Slider& slider)
{
    const auto box = slider.getTextBoxPosition();
    const bool horizontal = style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar;
    const bool vertical = style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical;

    if (! vertical && ! (horizontal && box != juce::Slider::TextBoxBelow))
    {
        juce::LookAndFeel_V2::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto P = getPanelColourFor (slider);
    const auto C = getContentColourFor (slider, false);
    const auto A = findColour (accentColourId);
    const auto F = getFillColourFor (slider, false, 0);

    if (slider.isOpaque())
        g.fillAll (findColour (backgroundColourId));

    const auto layout = getSliderLayout (slider);
    const auto name = slider.getName();
    const auto& tb = layout.textBoxBounds;
    const int p = juce::roundToInt (sliderPos);

    if (horizontal && box == juce::Slider::TextBoxLeft)
    {
        if (slider.isEnabled())
        {
            int left = x, right = p;
            if (std::abs (slider.getMinimum() + slider.getMaximum()) <= 0.001)
                left = x + width / 2;
            if (left > right)
                std::swap (left, right);

            const juce::Rectangle<int> bar (left, 0, juce::jmax (1, right - left), height);
            g.setGradientFill (createHorizontalGradient (A, bar, 0.2f));
            fillRoundedArea (g, reducedClamped (bar, 1));
            g.setColour (A.brighter (0.3f));
            drawRoundedOutline (g, reducedClamped (bar, 1), 1.0f);
            g.setColour (alphaTimes (times (A, 0.5555556f), 0.8f));
            drawRoundedOutline (g, bar, 1.0f);
        }

        g.setColour (C);
        g.setFont (getFontForHeight ((float) tb.getHeight()));
        g.drawText (name, juce::Rectangle<int> (tb.getHeight() / 4, tb.getY(), tb.getX(), tb.getHeight()),
                    juce::Justification::centredLeft, false);
        return;
    }

    if (horizontal)
    {
        if (width > 0 && height > 0)
        {
            const int u = juce::jmax (0, slider.getHeight() - layout.sliderBounds.getY() - layout.sliderBounds.getHeight());
            const juce::Rectangle<int> r (x, y, width, height);
            const auto grow = [] (juce::Rectangle<int> a, int d)
            { return juce::Rectangle<int> (a.getX() - d, a.getY() - d, juce::jmax (0, a.getWidth() + 2 * d), juce::jmax (0, a.getHeight() + 2 * d)); };
            const auto R1 = grow (r, u - 1), R2 = grow (r, u);

            g.setGradientFill (createVerticalGradient (times (P, 0.8333333f), R1, -0.2f));
            fillRoundedArea (g, R2);
            g.setGradientFill (createVerticalGradient (times (P, 0.71428573f), R1, -0.6f));
            drawRoundedOutline (g, R2, 1.0f);

            if (slider.isEnabled() && x < p)
            {
                const juce::Rectangle<int> bar (x, y, p - x, height);
                g.setGradientFill (createHorizontalGradient (A, bar, 0.3f));
                fillRoundedArea (g, bar);
            }
        }

        const juce::Rectangle<int> caption (x, tb.getY(), width - tb.getWidth(), tb.getHeight());
        if (caption.getWidth() >= 2 && caption.getHeight() >= 2)
        {
            g.setColour (C);
            g.setFont (getFontForHeight ((float) tb.getHeight()));
            g.drawText (name, caption, juce::Justification::centredLeft, false);
        }
        return;
    }

    // Vertical bars.
    const float D = 0.2f * (float) layout.sliderBounds.getWidth();
    const int tbh = slider.getTextBoxHeight();

    if (name.isNotEmpty() && tb.getWidth() > 1 && tb.getHeight() > 1)
    {
        g.setColour (C);
        g.setFont (getFontForHeight ((float) tbh));
        if (box == juce::Slider::TextBoxRight)
            g.drawText (name, juce::Rectangle<int> (tb.getX(), tb.getY() - 6 * tbh / 5, tb.getWidth(), tbh),
                        juce::Justification::centredLeft, false);
        else if (box == juce::Slider::TextBoxBelow && layout.sliderBounds.getY() - 6 * tbh / 5 >= 0)
            g.drawText (name, juce::Rectangle<int> (tb.getX(), layout.sliderBounds.getY() - 6 * tbh / 5, tb.getWidth(), tbh),
                        juce::Justification::centred, false);
    }

    g.setColour (alphaTimes (C, 0.4f));
    for (int i = 0; i <= 10; ++i)
    {
        const int ty = (int) ((float) y + 1.5f + (float) i * (float) (height - 3) * 0.1f);
        const float reach = (i == 0 || i == 5 || i == 10) ? 3.0f : 2.0f;
        g.fillRect (juce::Rectangle<float> ((float) x - reach * D, (float) ty, (reach - 1.0f) * D, 1.0f));
        g.fillRect (juce::Rectangle<float> ((float) (x + width) + D, (float) ty, (reach - 1.0f) * D, 1.0f));
    }

    if (width <= 0 || height <= 0)
        return;

    const juce::Rectangle<float> T ((float) x, (float) y, (float) width, (float) height);
    juce::ColourGradient trackFill (times (P, 0.37037036f), (float) x, (float) y, times (P, 1.0f / 3.0f), (float) x,
                                    (float) (y + height), false);
    trackFill.addColour (0.08, times (P, 0.5f));
    trackFill.addColour (0.9, times (P, 0.5f));
    g.setGradientFill (trackFill);
    g.fillRoundedRectangle (T, D);

    juce::ColourGradient outline (times (P, 0.2f), (float) x, (float) y, brightenedBy (P, 0.9090909f), (float) x,
                                  (float) (y + height), false);
    outline.addColour (0.05, brightenedBy (P, 0.9259259f));
    outline.addColour (0.99, P);
    g.setGradientFill (outline);
    g.drawRoundedRectangle (T, D, 1.0f);
    drawRoundedOutline (g, T.toNearestInt(), 1.0f);

    if (! isEnabledWithParents (slider))
        return;

    const int ty = p;
    if (ty < y + height)
    {
        const auto valueColour = alphaTimes (F, 0.8f);
        g.setGradientFill (createVerticalGradient (valueColour, { x, ty, width, y + height - ty }, 0.25f));
        g.fillRoundedRectangle ((float) (x + 3), (float) (ty + 3), (float) juce::jmax (0, width - 6),
                                (float) juce::jmax (0, y + height - ty - 6), D);
    }

    const float th = juce::jmin (1.5f * (float) width, juce::jmax ((float) width, (float) height / 10.0f));
    const juce::Rectangle<float> thumb ((float) x - (float) width / 2.0f, (float) ty - th / 2.0f, 2.0f * (float) width, th);
    const auto base = brightenedBy (F, 0.7692308f);

    if (th > 5.0f && width > 0)
        juce::DropShadow (juce::Colour (isDarkTheme() ? 0xa0000000u : 0x70000000u), (int) (th / 3.0f),
                          { 1, (int) (th / 5.0f) })
            .drawForRectangle (g, thumb.toNearestInt());

    g.setColour (juce::Colour (0x60000000u));
    g.fillRoundedRectangle (thumb, D);

    juce::ColourGradient thumbFill (base, thumb.getX(), thumb.getY(), base, thumb.getX(), thumb.getBottom(), false);
    thumbFill.addColour (0.25, brightenedBy (base, 0.71428573f));
    thumbFill.addColour (0.26, times (base, 0.8333333f));
    thumbFill.addColour (0.74, brightenedBy (base, 0.71428573f));
    thumbFill.addColour (0.75, times (base, 0.5555556f));
    g.setGradientFill (thumbFill);
    g.fillRoundedRectangle (reducedClamped (thumb, 1.0f), D);
}

void LookAndFeel_Bassoria::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                             float startAngle, float endAngle, juce::Slider& slider)
{
    const float cx = (float) x + (float) width / 2.0f;
    const float cy = (float) y + (float) height / 2.0f;
    const float R = (float) juce::jmin (width, height) / 2.0f;
    const auto at = [cx, cy] (float r, float t) { return juce::Point<float> (cx + r * std::sin (t), cy - r * std::cos (t)); };

    const bool dark = isDarkTheme();
    const bool hasOwn = slider.isColourSpecified (knobTintColourId);
    const auto own = hasOwn ? slider.findColour (knobTintColourId) : juce::Colours::transparentBlack;
    const auto background = slider.findColour (backgroundColourId);
    const auto C = getContentColourFor (slider, false);
    auto K = juce::Colour::fromHSV (findColour (accentColourId).getHue(), C.getSaturation(), C.getBrightness(), C.getFloatAlpha());
    K = K.brighter (dark ? 0.3f : 1.5f);
    if (hasOwn)
        K = K.interpolatedWith (own, 0.3f);
    const auto S = juce::Colours::black.withAlpha ((juce::uint8) (dark ? 178 : 76));

    if (R >= 5.0f)
    {
        const float r = 0.95f * R - 2.0f;
        const float e = juce::jmax (0.07f * r, 1.0f);
        juce::Path arc;
        if (r > 0.0f)
            arc.addCentredArc (cx, cy, r, r, 0.0f, startAngle + 0.15f, endAngle - 0.15f, true);
        const auto p0 = at (r, startAngle), p1 = at (r, endAngle);
        addCircle (arc, p0.x, p0.y, e);
        addCircle (arc, p1.x, p1.y, e);
        g.setColour (C.withAlpha ((juce::uint8) 153));
        g.strokePath (arc, juce::PathStrokeType (juce::jmax (0.05f * R, 1.0f), juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));
    }

    const float rb = 0.7f * R;
    g.setColour (times (background, 0.2f));
    g.fillEllipse (cx - rb, cy - rb, 2 * rb, 2 * rb);

    g.setGradientFill (juce::ColourGradient (times (background, 0.5f), cx, cy - rb, background.brighter (0.7f), cx, cy + rb, false));
    g.drawEllipse (cx - rb, cy - rb, 2 * rb, 2 * rb, juce::jmax (0.025f * R, 0.5f));

    {
        const float sy = cy + 0.21f * R;
        juce::ColourGradient contact (S, cx, sy, S.withAlpha ((juce::uint8) 0), cx + rb, sy, true);
        contact.addColour (0.6, S);
        g.setGradientFill (contact);
        g.fillEllipse (cx - rb, sy - rb, 2 * rb, 2 * rb);
    }
    {
        const float sy = cy + 0.63f * R;
        g.setGradientFill (juce::ColourGradient (alphaTimes (S, 0.7f), cx, sy, S.withAlpha ((juce::uint8) 0), cx + rb, sy, true));
        g.fillEllipse (cx - rb, sy - rb, 2 * rb, 2 * rb);
    }

    const float rc = 0.63f * R;
    {
        juce::ColourGradient cap (K.brighter (0.2f), cx, cy - rc, times (K, 0.5263158f), cx, cy + rc, false);
        cap.addColour (0.8, times (K, 0.45454544f));
        g.setGradientFill (cap);
        g.fillEllipse (cx - rc, cy - rc, 2 * rc, 2 * rc);

        g.setGradientFill (juce::ColourGradient (K.brighter (0.5f), cx, cy - rc, times (K, 0.45454544f), cx, cy + rc, false));
        g.drawEllipse (cx - rc, cy - rc, 2 * rc, 2 * rc, juce::jmax (0.03f * R, 1.0f));
    }

    const float rf = 0.59f * R;
    g.setGradientFill (juce::ColourGradient (times (K, 0.8333333f), cx, cy - rf, times (K, 0.6666667f), cx, cy + rf, false));
    g.fillEllipse (cx - rf, cy - rf, 2 * rf, 2 * rf);

    {
        juce::ColourGradient sheen (juce::Colours::white.withAlpha ((juce::uint8) 0), cx, cy - 1.77f * R,
                                    juce::Colours::white.withAlpha ((juce::uint8) 0), cx, cy + 0.059f * R, true);
        sheen.addColour (0.95, juce::Colour (0x1affffffu));
        g.setGradientFill (sheen);
        g.fillEllipse (cx - rf, cy - rf, 2 * rf, 2 * rf);
    }

    const float a = startAngle + position * (endAngle - startAngle);
    g.setColour (alphaTimes (background, 0.6f));
    g.drawLine (juce::Line<float> (at (0.15f * rf, a), at (0.95f * rf, a)), 0.07f * R);

    if (auto* ps = dynamic_cast<PluginParameterSlider*> (&slider))
    {
        const float v = std::abs (ps->getAnimationValue());
        if (ps->isFineMode() && v > 0.0f)
        {
            const int zh = (7 * width) / 24, zw = (13 * zh) / 4;
            const juce::Rectangle<int> badge ((width - zw) / 2, height - zh, zw, zh);
            g.setGradientFill (createVerticalGradient (alphaTimes (K, v), badge, 0.3f));
            fillRoundedArea (g, badge);
            g.setColour (alphaTimes (background, v));
            drawRoundedOutline (g, badge, 1.0f);
            g.setFont (getFontForHeight ((float) zh));
            g.setColour (alphaTimes (background, 0.8f * v));
            g.drawText ("MicroEdit", badge, juce::Justification::centred, true);
        }
    }
}
