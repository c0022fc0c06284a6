/*
 * Draws rotary knobs as flat arcs and supplies the colours and layout that go with them.
 * getSliderLayout places the value box inside the dial, getNameArea derives the name's row from
 * that layout, and drawRotarySlider uses both. One content colour, chosen from the enabled state
 * and the pointer, tints the halo, track, arc, glow and name alike. The arc's geometry comes from
 * the button area's addValueArc, so both looks treat bipolar ranges the same way.
 */
#include "LookAndFeel_Larynth_DisplayArea.h"

#include "LookAndFeel_Larynth_ButtonArea.h"

#include <gui/effects/CachedPathPicture.h>
#include <gui/mixins/MouseEventAnimator.h>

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

bool isRotary (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::Rotary || style == juce::Slider::RotaryHorizontalDrag || style == juce::Slider::RotaryVerticalDrag
           || style == juce::Slider::RotaryHorizontalVerticalDrag;
}
} // namespace

LookAndFeel_Larynth_DisplayArea::LookAndFeel_Larynth_DisplayArea()
{
    // While a base constructor runs, virtual calls cannot reach this class's override, so the
    // theme colours are set here.
    updateThemeColours();
    updateStandardColours();
}

void LookAndFeel_Larynth_DisplayArea::updateThemeColours()
{
    // The two colours below are copies derived from the accent and background as the base call
    // leaves them. Set before it, they would come from the earlier values, and a later change of
    // accent needs another run of this method.
    LookAndFeel_KR::updateThemeColours();
    setColour (secondaryTextColourId, findColour (accentColourId).withMultipliedAlpha (0.9f));
    setColour (panelColourId, findColour (backgroundColourId));
}

juce::Colour LookAndFeel_Larynth_DisplayArea::getContentColourFor (juce::Component& component, bool)
{
    if (! isEnabledWithParents (component))
        return findColour (secondaryTextColourId).withAlpha (0.3f);

    const auto rest = findColour (accentColourId);
    const auto active = findColour (textColourId);
    if (auto* animator = dynamic_cast<MouseEventAnimator*> (&component))
    {
        // The sign of the animation value is ignored: 0.5 and -0.5 both give the colour halfway
        // between rest and active.
        const float v = animator->getAnimationValue();
        return v == 0.0f ? rest : rest.interpolatedWith (active, std::abs (v));
    }

    // Components without an animator switch at once between the two colours. All pointer sources
    // are looked at, so a touch counts as well as the mouse.
    bool pressedOver = false;
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() == &component)
            pressedOver = true;
    return pressedOver || component.isMouseOverOrDragging() ? active : rest;
}

juce::Slider::SliderLayout LookAndFeel_Larynth_DisplayArea::getSliderLayout (juce::Slider& slider)
{
    // Only a rotary slider with its text box below gets the box moved into the dial.
    if (slider.getTextBoxPosition() != juce::Slider::TextBoxBelow || ! isRotary (slider.getSliderStyle()))
        return LookAndFeel_KR::getSliderLayout (slider);

    const int w = slider.getWidth(), h = slider.getHeight();
    const int s = juce::jmin (w, h);
    const int th = juce::jmin (slider.getTextBoxHeight(), h);
    const int tw = slider.getTextBoxWidth();
    const int x0 = (w - s) / 2;
    juce::Slider::SliderLayout layout;
    // The dial is a square at the top, centred across. For an 80 by 100 slider with a 20 high box,
    // s is 80 and the box starts at 60 - 10 = 50, centred on three quarters of the dial. The limit
    // h - th keeps it from running past the lower edge.
    layout.sliderBounds = { x0, 0, s, s };
    layout.textBoxBounds = { x0, juce::jmin (3 * s / 4 - th / 2, h - th), tw, th };
    return layout;
}

juce::Rectangle<int> LookAndFeel_Larynth_DisplayArea::getNameArea (const juce::Slider::SliderLayout& layout)
{
    const auto& r = layout.sliderBounds;
    const int th = layout.textBoxBounds.getHeight();
    // In the same example the name starts at 40 - 12 = 28 and ends at 48, just above the value box
    // at 50.
    return { r.getX(), r.getY() + r.getHeight() / 2 - (3 * th) / 5, r.getWidth(), th };
}

void LookAndFeel_Larynth_DisplayArea::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    if (slider.isOpaque())
        g.fillAll (slider.findColour (backgroundColourId));

    const auto c = getContentColourFor (slider, false);
    const float r = juce::jmin ((float) width / 2.0f, (float) height / 2.0f);
    const float cx = (float) x + (float) width / 2.0f, cy = (float) y + (float) height / 2.0f;
    const float a = 0.75f * r, t = juce::jmax (0.05f * r, 1.0f), d = 0.1f * r;
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const bool bipolar = std::abs (slider.getMinimum() + slider.getMaximum()) < 1.0e-5;
    const bool dark = isDarkTheme();
    const auto layout = getSliderLayout (slider);

    if (dark && slider.getWidth() > 0 && slider.getHeight() > 0)
    {
        // The halo behind the knob, kept on the slider until its colour or size changes.
        static const juce::Identifier haloName ("krLarynthDisplayHalo");
        // The gradient is already clear at 0.75 r, so the edge of the ellipse at r stays
        // invisible.
        juce::Path halo;
        halo.addEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
        CachedPathPicture::draw (g, slider, haloName, halo, juce::ColourGradient (c.withAlpha (0.1f), cx, cy, c.withAlpha (0.0f), cx + a, cy, true),
                                 slider.getWidth(), slider.getHeight(), 0, blurWorkBuffer);
    }

    if (a > 0.0f)
    {
        juce::Path track;
        // The track spans the whole range and is drawn before the enabled check, so a disabled
        // knob still shows its dial, without arc, glow or name.
        track.addCentredArc (cx, cy, a, a, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
        g.setColour (c.withMultipliedAlpha (0.25f));
        g.strokePath (track, juce::PathStrokeType (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    if (! isEnabledWithParents (slider))
        return;

    // Arc and thumb dot share one path, which is filled here and then handed on as the shape of
    // the glow. For an empty rectangle it stays empty.
    juce::Path valuePath;
    if (a > 0.0f)
    {
        juce::Path arc;
        LookAndFeel_Larynth_ButtonArea::addValueArc (arc, cx, cy, a, angle, rotaryStartAngle, bipolar);
        juce::PathStrokeType (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (valuePath, arc);
        valuePath.addEllipse (cx + a * std::sin (angle) - d, cy - a * std::cos (angle) - d, 2.0f * d, 2.0f * d);
    }
    g.setColour (c);
    g.fillPath (valuePath);

    if (dark && slider.getWidth() > 0 && slider.getHeight() > 0)
    {
        // Kept on the slider until its value, colour or size changes.
        static const juce::Identifier glowName ("krLarynthDisplayGlow");
        // The blur size is cut to whole pixels and never falls below 2: r = 50 gives 7, r = 10
        // gives 2.
        CachedPathPicture::draw (g, slider, glowName, valuePath, createVerticalGradient (c.withMultipliedAlpha (0.9f), layout.sliderBounds, 1.0f),
                                 slider.getWidth(), slider.getHeight(), juce::jmax (2, (int) (0.15f * r)), blurWorkBuffer);
    }

    g.setColour (c);
    // The font follows the height of the value box, which is also the height of the row
    // getNameArea returns.
    g.setFont (getFontForHeight ((float) layout.textBoxBounds.getHeight()));
    g.drawText (slider.getName(), getNameArea (layout), juce::Justification::centred, true);
}
