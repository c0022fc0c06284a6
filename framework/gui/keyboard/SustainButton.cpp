/*
 * Turns pointer input into a toggle state and paints the pedal. The mouse callbacks replace
 * juce::Button's own click handling: press, release and double click hand the input type to the
 * pointer methods, which alone set the state here, while the animator follows hover and press
 * separately. Notifications are synchronous, so listeners have run before the callback returns.
 */
#include "SustainButton.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <algorithm>

using InputType = juce::MouseInputSource::InputSourceType;

namespace
{
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;
} // namespace

PluginParameterMidiKeyboard::SustainButton::SustainButton()
{
    intervalMs = 40;
    setOpaque (true);
    setRepaintsOnMouseActivity (false);
    setWantsKeyboardFocus (false);
}

void PluginParameterMidiKeyboard::SustainButton::pointerDown (InputType type)
{
    if (type == InputType::touch)
        setToggleState (true, juce::sendNotificationSync);
}

// A mouse or pen changes the state only here, on release, so a double click toggles twice and ends
// where it began.
void PluginParameterMidiKeyboard::SustainButton::pointerUp (InputType type)
{
    if (type == InputType::touch)
        setToggleState (false, juce::sendNotificationSync);
    else
        setToggleState (! getToggleState(), juce::sendNotificationSync);
}

// JUCE reports a double tap after the second release. The two taps run on, off, on, off, and this
// call then switches the pedal on again; a later single tap ends with it off.
void PluginParameterMidiKeyboard::SustainButton::pointerDoubleClick (InputType type)
{
    if (type == InputType::touch && ! getToggleState())
        setToggleState (true, juce::sendNotificationSync);
}

void PluginParameterMidiKeyboard::SustainButton::mouseEnter (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);
}

void PluginParameterMidiKeyboard::SustainButton::mouseExit (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
}

void PluginParameterMidiKeyboard::SustainButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    startFromMouseEvent (MouseEventAnimator::press, 0, e);
    pointerDown (e.source.getType());
}

void PluginParameterMidiKeyboard::SustainButton::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
    pointerUp (e.source.getType());
}

void PluginParameterMidiKeyboard::SustainButton::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isEnabled())
        pointerDoubleClick (e.source.getType());
}

void PluginParameterMidiKeyboard::SustainButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    const int width = getWidth(), height = getHeight();
    if (lookAndFeel == nullptr || width <= 0 || height <= 0)
        return;

    g.fillAll (findColour (LookAndFeel_KR::backgroundColourId).darker (2.0f));

    const auto fill = lookAndFeel->getFillColourFor (*this, false, false);
    const auto content = lookAndFeel->getContentColourFor (*this, false);
    const auto body = getLocalBounds().reduced (3);
    if (! body.isEmpty())
    {
        g.setGradientFill (lookAndFeel->createVerticalGradient (fill, body, 0.3f));
        lookAndFeel->fillRoundedArea (g, body);
    }

    // The icon box is half the button's width, at most four times as tall as wide, and centred. A
    // 40 x 100 button gives o = 20, m = 80 and an offset of 10 both ways; the shapes below are
    // fractions of that box.
    const int o = width / 2;
    const int m = std::min (4 * o, height);
    const float fo = (float) o, fm = (float) m;
    g.saveState();
    g.addTransform (juce::AffineTransform::translation ((float) ((width - o) / 2), (float) ((height - m) / 2)));
    g.setColour (content);
    g.fillRoundedRectangle (0.2f * fo, 0.25f * fm, 0.6f * fo, 0.25f * fm, 0.2f * fo);
    // Both rectangles end at half the box height; the smaller radius of this one squares off the
    // lower corners of the first.
    g.fillRoundedRectangle (0.2f * fo, 0.4f * fm, 0.6f * fo, 0.1f * fm, 0.05f * fo);
    juce::Path outline;
    outline.addRoundedRectangle (0.35f * fo, 0.4f * fm, 0.3f * fo, 0.3f * fm, 0.15f * fo);
    g.strokePath (outline, juce::PathStrokeType (std::max (0.05f * fo, 1.0f), juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));
    g.restoreState();
}
