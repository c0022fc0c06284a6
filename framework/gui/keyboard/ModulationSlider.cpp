/*
 * Implements a vertical wheel holding a value from 0 to 1, dragged by relative movement and drawn
 * as a turning cylinder. Mouse events start the inherited animation, and the timer callback
 * combines that animation with the spring that takes the value back to rest. Drags and the spring
 * report through onValueChange, while setValue and the return to rest on a resize, visibility or
 * enablement change are silent. The painted grip and ridges derive from the same value, so both
 * move together.
 */
#include "ModulationSlider.h"

#include <core/ApproximatelyEqual.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;
// Largest move per timer tick. From 1 to a rest of 0 the value goes 0.75, 0.5, 0.25, 0; a centred
// wheel needs two ticks from either end.
constexpr float springStep = 0.25f;

// A drag needs a few pixels of travel beside the wheel's frame.
constexpr int wheelFrame = 6;

juce::Colour halved (juce::Colour c)
{
    return juce::Colour::fromFloatRGBA (c.getFloatRed() * 0.5f, c.getFloatGreen() * 0.5f, c.getFloatBlue() * 0.5f, c.getFloatAlpha());
}

// Scales the colour channels only; alpha is kept, so a dimmed colour does not become more
// transparent.
juce::Colour scaledRGB (juce::Colour c, float factor)
{
    return juce::Colour::fromFloatRGBA (c.getFloatRed() * factor, c.getFloatGreen() * factor, c.getFloatBlue() * factor,
                                        c.getFloatAlpha());
}
} // namespace

PluginParameterMidiKeyboard::ModulationSlider::ModulationSlider (bool centred)
    : isCentred (centred)
{
    intervalMs = 40;
    setOpaque (true);
    setBufferedToImage (true);
    setRepaintsOnMouseActivity (false);
}

void PluginParameterMidiKeyboard::ModulationSlider::setValue (float newValue)
{
    // Written as a negated range test so that NaN is rejected as well.
    if (! (newValue >= 0.0f && newValue <= 1.0f) || kr::approximatelyEqual (newValue, value))
        return;
    value = newValue;
    repaint();
}

void PluginParameterMidiKeyboard::ModulationSlider::putToRest()
{
    dragAnchorY = 0;
    value = getRestValue();
}

// Checks every pointer source, so a finger holding the wheel stops the spring just as the mouse
// does.
bool PluginParameterMidiKeyboard::ModulationSlider::isHeldByAnySource() const
{
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() == this)
            return true;
    return false;
}

void PluginParameterMidiKeyboard::ModulationSlider::mouseEnter (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);
}

void PluginParameterMidiKeyboard::ModulationSlider::mouseExit (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
}

void PluginParameterMidiKeyboard::ModulationSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    startFromMouseEvent (MouseEventAnimator::press, 0, e);
    // Only the anchor is set: pressing never makes the value jump to the pointer.
    dragAnchorY = juce::roundToInt (e.position.y);
}

void PluginParameterMidiKeyboard::ModulationSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Wheels of wheelFrame pixels or less have no travel to divide by.
    const int h = getHeight();
    if (! isEnabled() || h <= wheelFrame)
        return;

    const int y = juce::roundToInt (e.position.y);
    // The change is relative to the anchor. With a height of 106 the travel is 100 pixels, so
    // moving from y 80 to 55 raises 0.5 to 0.75.
    const float v = juce::jlimit (0.0f, 1.0f, value + (float) (dragAnchorY - y) / (float) (h - wheelFrame));
    // The anchor stays put when the value does not change. After pulling past an end stop, the
    // pointer must come back beyond the anchor before the wheel moves again.
    if (kr::approximatelyEqual (v, value))
        return;
    value = v;
    dragAnchorY = y;
    if (onValueChange)
        onValueChange();
    repaint();
}

void PluginParameterMidiKeyboard::ModulationSlider::mouseUp (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
}

void PluginParameterMidiKeyboard::ModulationSlider::visibilityChanged()
{
    putToRest();
}

void PluginParameterMidiKeyboard::ModulationSlider::enablementChanged()
{
    putToRest();
}

void PluginParameterMidiKeyboard::ModulationSlider::resized()
{
    putToRest();
}

void PluginParameterMidiKeyboard::ModulationSlider::timerCallback()
{
    const float rest = getRestValue();
    // Kept so that the spring and the snap below lead to at most one onValueChange per tick.
    const float start = value;

    if (! isHeldByAnySource() && ! kr::approximatelyEqual (value, rest))
    {
        // Within one step of rest the value lands exactly on it, so the spring cannot overshoot
        // and oscillate.
        if (value > rest + springStep)
            value -= springStep;
        else if (value < rest - springStep)
            value += springStep;
        else
            value = rest;
        repaint();
    }

    // Must run before the check below, since the animator's step may stop the timer.
    MouseEventAnimator::timerCallback();

    // Without further ticks the spring could not finish, so the value jumps the remaining distance
    // to rest.
    if (! isTimerRunning() && ! isMouseOverOrDragging())
    {
        value = rest;
        repaint();
    }

    if (! kr::approximatelyEqual (value, start) && onValueChange)
        onValueChange();
}

void PluginParameterMidiKeyboard::ModulationSlider::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    const auto r = getLocalBounds();
    const float x = (float) r.getX(), w = (float) r.getWidth(), h = (float) r.getHeight();
    const float top = (float) r.getY(), bottom = (float) r.getBottom();

    const auto dark = halved (findColour (LookAndFeel_KR::backgroundColourId));
    if (isOpaque())
        g.fillAll (dark);
    // Beyond this point the width exceeds the frame and the height is positive, which the
    // divisions and the ridge loop rely on.
    if (w <= (float) wheelFrame || h <= 0.0f)
        return;

    const auto fill = lookAndFeel->getFillColourFor (*this, false, false);
    // The grip brightens with the value: the factor is 0.5 at 0, about 0.67 at 0.5 and 1 at 1.
    const auto content = scaledRGB (lookAndFeel->getContentColourFor (*this, false), 1.0f / (2.0f - value));

    g.fillAll (dark);
    auto inner = r.reduced (3);
    inner.setSize (std::max (0, inner.getWidth()), std::max (0, inner.getHeight()));
    g.setGradientFill (lookAndFeel->createVerticalGradient (fill, r, 1.2f));
    g.fillRect (inner);

    // The surface is a cylinder seen from the side: phase p to a y position.
    const auto yOf = [&] (float p)
    {
        const float t = 0.16f * (p - 0.5f);
        const float b = std::abs (t) - 0.5f;
        const float k = 0.5f + (t < 0.0f ? -1.0f : 1.0f) * 12.5f * b * (std::abs (b) - 0.5f);
        return bottom - k * h;
    };

    // Grip size in phase units. A wheel 40 wide and 100 high gives 0.2, so at mid-height the grip
    // is about 19 pixels tall, roughly half the width.
    const float u = (w / 2.0f) / h;
    const float gripTop = yOf (value + u / 2.0f);
    const float gripBottom = yOf (value - u / 2.0f);
    if (w - 6.0f > 0.0f && gripBottom > gripTop)
    {
        juce::ColourGradient grip (content.darker (0.9f), 0.0f, gripTop, content.brighter (0.6f), 0.0f, gripBottom, false);
        // The plain colour sits at 0.3 of the grip for value 1 and at 0.7 for value 0, so the
        // shading shifts as the wheel turns.
        grip.addColour (juce::jlimit (0.0, 1.0, 0.5 - 0.4 * ((double) value - 0.5)), content);
        g.setGradientFill (grip);
        g.fillRect (x + 3.0f, gripTop, w - 6.0f, gripBottom - gripTop);

        if (gripBottom < bottom)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x70));
            g.drawLine (x + 3.0f, gripBottom, x + w - 3.0f, gripBottom);
        }
        if (gripTop > top)
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x60));
            g.drawLine (x + 3.0f, gripTop, x + w - 3.0f, gripTop);
        }
    }

    // Ridges sit at fixed phases q and are shifted by the value, so they roll with the grip. The
    // step is above zero only because u is; a zero u would never end the loop.
    for (float q = -2.0f; q <= 2.0f; q += 0.2f * u)
    {
        const float y = yOf (q + value);
        // Leaves out ridges beyond the edges and those the grip covers.
        if (! (top < y && y < bottom) || (gripTop <= y && y < gripBottom))
            continue;
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x20));
        g.drawLine (x + 4.0f, y - 0.75f, x + w - 4.0f, y - 0.75f);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x30));
        g.drawLine (x + 4.0f, y + 0.75f, x + w - 4.0f, y + 0.75f);
    }

    const auto black = juce::Colours::black;
    // Shadows over the top and bottom 15% are drawn after grip and ridges so that both darken
    // towards the edges.
    g.setGradientFill (juce::ColourGradient (black.withAlpha ((juce::uint8) 0xB0), 0.0f, top, black.withAlpha ((juce::uint8) 0),
                                             0.0f, top + 0.15f * h, false));
    g.fillRect (x, top, w, (float) (int) (0.15f * h + 1.0f));
    g.setGradientFill (juce::ColourGradient (black.withAlpha ((juce::uint8) 0x60), 0.0f, bottom, black.withAlpha ((juce::uint8) 0),
                                             0.0f, bottom - 0.15f * h, false));
    g.fillRect (x, (float) (int) (bottom - 0.15f * h), w, (float) (int) (0.15f * h + 0.5f));

    g.setGradientFill (lookAndFeel->createVerticalGradient (dark, r, -0.5f));
    g.drawRect (r, 1);
}
