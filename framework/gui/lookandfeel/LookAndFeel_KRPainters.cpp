// State colours, gradients and box painters of LookAndFeel_KR.
#include "LookAndFeel_KR.h"

#include <gui/mixins/MouseEventAnimator.h>

#include <cmath>

namespace
{
// Turns a component's state into colours and paints the panel, button and box shapes built from
// them. The three state-colour methods pick a rest, hover and pressed colour from the theme and
// hand them to selectByState, which blends or chooses by mouse state. The gradient makers turn one
// colour into a light-to-dark pair, and the box painters stack such fills from the outside in, so
// later layers leave a thin rim of earlier ones. The painters leave their last colour or gradient
// set on the Graphics, so a caller sets its own before drawing on.
struct StateColours
{
    juce::Colour rest, hover, pressed;
};

// With an animator the level blends rest toward hover (> 0) or pressed (< 0);
// without one the mouse state picks a colour outright.
juce::Colour selectByState (juce::Component& component, const StateColours& colours)
{
    if (auto* animator = dynamic_cast<MouseEventAnimator*> (&component))
    {
        // The sign picks the target and the size is the blend: 0.25 gives a quarter of hover over
        // rest, -0.25 a quarter of pressed.
        const float level = animator->animationValue;
        if (level > 0.0f)
            return colours.rest.interpolatedWith (colours.hover, level);
        if (level < 0.0f)
            return colours.rest.interpolatedWith (colours.pressed, -level);
        return colours.rest;
    }

    // Pressed has to be tested before hover, because isMouseOverOrDragging() is also true while
    // the button is held and would hide the pressed colour.
    if (component.isMouseButtonDown())
        return colours.pressed;
    if (component.isMouseOverOrDragging())
        return colours.hover;
    return colours.rest;
}

// True for a button that is on and that clicks toggle; one switched on purely by code does not
// count, and a component that is no button gives false. The fill and content colours use this
// test.
bool isClickToggledOn (juce::Component& component)
{
    auto* button = dynamic_cast<juce::Button*> (&component);
    return button != nullptr && button->getClickingTogglesState() && button->getToggleState();
}

// Also counts a button whose state is set by code alone. drawButtonShape uses it to decide whether
// a body is drawn, while the body's colour follows isClickToggledOn.
bool isToggledOn (juce::Component& component)
{
    auto* button = dynamic_cast<juce::Button*> (&component);
    return button != nullptr && button->getToggleState();
}

// Scales an 8-bit alpha, rounding halves away from zero, at most 255.
juce::uint8 scaledAlpha (juce::uint8 alpha, float factor)
{
    return (juce::uint8) juce::jlimit (0L, 255L, std::lround ((float) alpha * factor));
}

// The size stops at zero instead of going negative, though the origin still moves: a width of 3
// with inset 2 gives width 0 at x + 2.
juce::Rectangle<int> shrunk (juce::Rectangle<int> area, int inset)
{
    return { area.getX() + inset, area.getY() + inset, juce::jmax (0, area.getWidth() - 2 * inset),
             juce::jmax (0, area.getHeight() - 2 * inset) };
}

juce::Rectangle<float> shrunk (juce::Rectangle<float> area, float inset)
{
    return { area.getX() + inset, area.getY() + inset, juce::jmax (0.0f, area.getWidth() - 2.0f * inset),
             juce::jmax (0.0f, area.getHeight() - 2.0f * inset) };
}

// The right end is exclusive, and an empty or reversed span draws nothing, which covers panels too
// narrow for lines inset by 2 at both ends.
void drawHorizontalLine (juce::Graphics& g, juce::Colour colour, int row, int left, int right)
{
    if (right <= left)
        return;
    g.setColour (colour);
    g.fillRect (left, row, right - left, 1);
}
} // namespace

juce::Colour LookAndFeel_KR::getFillColourFor (juce::Component& component, bool showAsOn, bool clearAtRest)
{
    // The number passed to interpolatedWith is the share of the second colour, so 0.7f towards bg
    // leaves 30% of the secondary colour.
    const auto bg = findColour (backgroundColourId);
    const auto sec = findColour (secondaryTextColourId);
    if (! component.isEnabled())
        return sec.interpolatedWith (bg, 0.7f);

    const auto accent = getOwnColourOr (component, accentColourId, findColour (accentColourId));
    // When on, the accent's share is 50% at rest, 90% under the mouse and 10% when pressed.
    if (showAsOn || isClickToggledOn (component))
        return selectByState (component,
                              { accent.interpolatedWith (bg, 0.5f), accent.interpolatedWith (bg, 0.1f),
                                accent.interpolatedWith (bg, 0.9f) });

    // With clearAtRest the rest colour has alpha 0, so an animated hover fades the body in: level
    // 0.5 gives about half of the hover colour's alpha. The disabled fill above ignores
    // clearAtRest.
    const auto rest = sec.interpolatedWith (bg, 0.7f).withAlpha (clearAtRest ? (juce::uint8) 0 : (juce::uint8) 255);
    return selectByState (component, { rest, sec.interpolatedWith (bg, 0.3f), accent.interpolatedWith (bg, 0.6f) });
}

juce::Colour LookAndFeel_KR::getContentColourFor (juce::Component& component, bool ignoreToggleState)
{
    const auto sec = findColour (secondaryTextColourId);
    if (! component.isEnabled())
        return sec.withAlpha (0.3f);

    const auto accent = getOwnColourOr (component, accentColourId, findColour (accentColourId));
    const auto text = findColour (textColourId);
    if (! ignoreToggleState && isClickToggledOn (component))
        return selectByState (component, { accent, text, accent });
    return selectByState (component, { sec, text, accent });
}

juce::Colour LookAndFeel_KR::getPanelColourFor (juce::Component& component)
{
    const auto panel = findColour (panelColourId);
    if (! component.isEnabled())
        return panel;

    const auto base = getOwnColourOr (component, panelColourId, panel);
    // Rest moves furthest from the base colour and hover crosses to its other side. In a dark
    // theme a channel of 130 rests at 130 / 1.3 = 100; light themes mirror the directions.
    if (isDarkTheme())
        return selectByState (component, { base.darker (0.3f), base.brighter (0.05f), base.darker (0.1f) });
    return selectByState (component, { base.brighter (0.3f), base.darker (0.05f), base.brighter (0.1f) });
}

juce::ColourGradient LookAndFeel_KR::createVerticalGradient (juce::Colour colour, juce::Rectangle<int> area, float contrast)
{
    // Half the contrast goes to each end. With contrast 0.2, k is 0.1 and a channel of 145 runs
    // from 255 - 110 / 1.1 = 155 down to 145 / 1.1, about 132. The sign merely swaps the ends.
    const float k = std::abs (contrast) * 0.5f;
    const auto light = colour.brighter (k);
    const auto dark = colour.darker (k);
    const auto top = area.getPosition().toFloat();
    const auto bottom = top.translated (0.0f, (float) area.getHeight());
    if (contrast >= 0.0f)
        return { light, top, dark, bottom, false };
    return { dark, top, light, bottom, false };
}

juce::ColourGradient LookAndFeel_KR::createHorizontalGradient (juce::Colour colour, juce::Rectangle<int> area, float contrast)
{
    const float k = std::abs (contrast) * 0.5f;
    const auto light = colour.brighter (k);
    const auto dark = colour.darker (k);
    const auto left = area.getPosition().toFloat();
    const auto right = left.translated ((float) area.getWidth(), 0.0f);
    // The sign works the other way round from createVerticalGradient: a positive contrast starts
    // with the dark end here.
    if (contrast >= 0.0f)
        return { dark, left, light, right, false };
    return { light, left, dark, right, false };
}

void LookAndFeel_KR::fillRoundedArea (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.fillRoundedRectangle (area.toFloat(), 0.15f * (float) juce::jmin (area.getWidth(), area.getHeight()));
}

void LookAndFeel_KR::drawRoundedOutline (juce::Graphics& g, juce::Rectangle<int> area, float thickness)
{
    // The radius comes from the full area, so it equals the one fillRoundedArea uses for the same
    // area. The stroke is centred on its path, hence the inset by half the thickness that keeps it
    // inside.
    const float corner = 0.15f * (float) juce::jmin (area.getWidth(), area.getHeight());
    g.drawRoundedRectangle (shrunk (area.toFloat(), thickness * 0.5f), corner, thickness);
}

void LookAndFeel_KR::drawPanelBackground (juce::Graphics& g, juce::Rectangle<int> area, int headerHeight, int footerHeight)
{
    const auto panel = findColour (panelColourId);
    const auto bg = findColour (backgroundColourId);
    const auto sec = findColour (secondaryTextColourId);
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setColour (panel);
    g.fillRect (area);
    g.setColour (panel.brighter (0.25f));
    g.drawRect (shrunk (area, 1), 1);
    g.setColour (bg.darker (1.5f));
    // The dark outer frame takes the outermost pixel and the bright one the pixel inside it, which
    // is why the bands below start 2 pixels in.
    g.drawRect (area, 1);

    if (headerHeight >= 1)
    {
        g.setColour (panel.interpolatedWith (sec, 0.1f));
        // A header of 24 fills rows y + 2 to y + 23; the dark line then covers row y + 23, and
        // dark themes add another on row y + 24, just below the header.
        g.fillRect (x + 2, y + 2, w - 4, headerHeight - 2);
        drawHorizontalLine (g, juce::Colour (0x50000000), y + headerHeight - 1, x, x + w);
        if (isDarkTheme())
            drawHorizontalLine (g, juce::Colour (0x90000000), y + headerHeight, x + 2, x + w - 2);
    }

    if (footerHeight >= 1)
    {
        g.setColour (panel.interpolatedWith (bg, 0.15f));
        // The footer stops 2 rows above the bottom to spare the frame. With h = 100 and a footer
        // of 20 it fills rows y + 80 to y + 97, with a dark line on the first and a light one on
        // the second.
        g.fillRect (x + 2, y + h - footerHeight, w - 4, footerHeight - 2);
        drawHorizontalLine (g, juce::Colour (0x50000000), y + h - footerHeight, x + 2, x + w - 2);
        drawHorizontalLine (g, juce::Colour (0x20ffffff), y + h - footerHeight + 1, x + 2, x + w - 2);
    }
}

void LookAndFeel_KR::drawButtonShape (juce::Graphics& g,
                                      juce::Rectangle<int> area,
                                      juce::Component& component,
                                      juce::uint8 fillMode,
                                      float alpha)
{
    const auto bg = findColour (backgroundColourId);
    const bool opaque = component.isOpaque();
    // An opaque component must cover every pixel it owns, so the background is filled even when no
    // body follows, and the shapes below stay square; rounded corners would leave gaps.
    if (opaque)
    {
        g.setColour (bg);
        g.fillRect (area);
    }

    const bool toggled = isToggledOn (component);
    if (! (alpha > 0.0f && (fillMode == BackgroundMode::always || (fillMode == BackgroundMode::whileToggledOn && toggled))))
        return;

    const auto fillShape = [&] (juce::Rectangle<int> r)
    {
        if (opaque)
            g.fillRect (r);
        else
            fillRoundedArea (g, r);
    };

    // This dark base covers the whole area; the body is inset by 1, so the base remains visible as
    // a rim.
    g.setColour (bg.darker (0.8f).withAlpha (scaledAlpha (bg.getAlpha(), alpha * 0.8f)));
    fillShape (area);

    auto fill = getFillColourFor (component, false, fillMode != BackgroundMode::always);
    // Kept in its own variable because mixing with bg also mixes the alphas; each later layer puts
    // it back with withAlpha. A fill alpha of 255 at alpha 0.5 gives 128.
    const auto a = scaledAlpha (fill.getAlpha(), alpha);
    fill = fill.withAlpha (a);

    const auto inner = shrunk (area, 1);
    g.setGradientFill (createVerticalGradient (fill.interpolatedWith (bg, 0.3f).withAlpha (a), area, 0.1f));
    fillShape (inner);

    if (isDarkTheme())
    {
        g.setColour (fill.withAlpha (scaledAlpha (a, 0.4f)));
        drawRoundedOutline (g, shrunk (area, 2), 1.0f);
    }

    g.setGradientFill (createVerticalGradient (fill.brighter (0.1f).withAlpha (a), area, 0.2f));
    if (opaque)
        g.drawRect (inner, 1);
    else
        drawRoundedOutline (g, inner, 1.0f);
}

void LookAndFeel_KR::drawShadowedBox (juce::Graphics& g, juce::Rectangle<int> area, int size)
{
    // Size 10 gives c = 4: inset 4, shadow radius 4 and corner 2. The inset leaves room for the
    // shadow inside the area. From size 25 the radius stays at 10 while the inset keeps growing.
    const float c = 0.4f * (float) size;
    const int inset = (int) (c + 0.5f);
    const auto inner = shrunk (area, inset);
    const float corner = 0.2f * (float) size;

    // Drawn first so that the body covers the shadow's middle. The lower limit of 1 matters for
    // small sizes, as DropShadow expects a radius above zero.
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 153), juce::jlimit (1, 10, (int) c), { 0, 0 })
        .drawForRectangle (g, inner);

    const auto panel = findColour (panelColourId);
    const auto p = panel.brighter (0.1f);
    const auto innerF = inner.toFloat();

    g.setGradientFill (createVerticalGradient (p.darker (isDarkTheme() ? 0.5f : 0.1f), inner, 0.15f));
    g.fillRoundedRectangle (shrunk (innerF, 1.5f), corner);

    g.setColour (p.darker (1.0f).withAlpha (panel.getAlpha()));
    // Inset by 0.5, this 1-pixel stroke fills the outermost pixel ring; the highlight below, inset
    // by 1.5, fills the ring just inside it.
    g.drawRoundedRectangle (shrunk (innerF, 0.5f), corner, 1.0f);

    g.setGradientFill (createVerticalGradient (p.brighter (0.1f).withAlpha (scaledAlpha (panel.getAlpha(), 0.6f)), inner, 0.3f));
    g.drawRoundedRectangle (shrunk (innerF, 1.5f), corner, 1.0f);
}
