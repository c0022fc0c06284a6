// The wheels, the sustain pedal and the block that holds them.
#include "MidiControllerMessages.h"
#include "PluginParameterMidiKeyboard.h"

#include <core/ApproximatelyEqual.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

using InputType = juce::MouseInputSource::InputSourceType;

namespace
{
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;
constexpr int controllerTimerMs = 50;
constexpr float springStep = 0.25f;

// A drag needs a few pixels of travel beside the wheel's frame.
constexpr int wheelFrame = 6;

juce::Colour halved (juce::Colour c)
{
    return juce::Colour::fromFloatRGBA (c.getFloatRed() * 0.5f, c.getFloatGreen() * 0.5f, c.getFloatBlue() * 0.5f, c.getFloatAlpha());
}

juce::Colour scaledRGB (juce::Colour c, float factor)
{
    return juce::Colour::fromFloatRGBA (c.getFloatRed() * factor, c.getFloatGreen() * factor, c.getFloatBlue() * factor,
                                        c.getFloatAlpha());
}
} // namespace

//==============================================================================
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
    dragAnchorY = juce::roundToInt (e.position.y);
}

void PluginParameterMidiKeyboard::ModulationSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Wheels of wheelFrame pixels or less have no travel to divide by.
    const int h = getHeight();
    if (! isEnabled() || h <= wheelFrame)
        return;

    const int y = juce::roundToInt (e.position.y);
    const float v = juce::jlimit (0.0f, 1.0f, value + (float) (dragAnchorY - y) / (float) (h - wheelFrame));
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
    const float start = value;

    if (! isHeldByAnySource() && ! kr::approximatelyEqual (value, rest))
    {
        if (value > rest + springStep)
            value -= springStep;
        else if (value < rest - springStep)
            value += springStep;
        else
            value = rest;
        repaint();
    }

    MouseEventAnimator::timerCallback();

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
    if (w <= (float) wheelFrame || h <= 0.0f)
        return;

    const auto fill = lookAndFeel->getFillColourFor (*this, false, false);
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

    const float u = (w / 2.0f) / h;
    const float gripTop = yOf (value + u / 2.0f);
    const float gripBottom = yOf (value - u / 2.0f);
    if (w - 6.0f > 0.0f && gripBottom > gripTop)
    {
        juce::ColourGradient grip (content.darker (0.9f), 0.0f, gripTop, content.brighter (0.6f), 0.0f, gripBottom, false);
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

    for (float q = -2.0f; q <= 2.0f; q += 0.2f * u)
    {
        const float y = yOf (q + value);
        if (! (top < y && y < bottom) || (gripTop <= y && y < gripBottom))
            continue;
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x20));
        g.drawLine (x + 4.0f, y - 0.75f, x + w - 4.0f, y - 0.75f);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x30));
        g.drawLine (x + 4.0f, y + 0.75f, x + w - 4.0f, y + 0.75f);
    }

    const auto black = juce::Colours::black;
    g.setGradientFill (juce::ColourGradient (black.withAlpha ((juce::uint8) 0xB0), 0.0f, top, black.withAlpha ((juce::uint8) 0),
                                             0.0f, top + 0.15f * h, false));
    g.fillRect (x, top, w, (float) (int) (0.15f * h + 1.0f));
    g.setGradientFill (juce::ColourGradient (black.withAlpha ((juce::uint8) 0x60), 0.0f, bottom, black.withAlpha ((juce::uint8) 0),
                                             0.0f, bottom - 0.15f * h, false));
    g.fillRect (x, (float) (int) (bottom - 0.15f * h), w, (float) (int) (0.15f * h + 0.5f));

    g.setGradientFill (lookAndFeel->createVerticalGradient (dark, r, -0.5f));
    g.drawRect (r, 1);
}

//==============================================================================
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

void PluginParameterMidiKeyboard::SustainButton::pointerUp (InputType type)
{
    if (type == InputType::touch)
        setToggleState (false, juce::sendNotificationSync);
    else
        setToggleState (! getToggleState(), juce::sendNotificationSync);
}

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

    const int o = width / 2;
    const int m = std::min (4 * o, height);
    const float fo = (float) o, fm = (float) m;
    g.saveState();
    g.addTransform (juce::AffineTransform::translation ((float) ((width - o) / 2), (float) ((height - m) / 2)));
    g.setColour (content);
    g.fillRoundedRectangle (0.2f * fo, 0.25f * fm, 0.6f * fo, 0.25f * fm, 0.2f * fo);
    g.fillRoundedRectangle (0.2f * fo, 0.4f * fm, 0.6f * fo, 0.1f * fm, 0.05f * fo);
    juce::Path outline;
    outline.addRoundedRectangle (0.35f * fo, 0.4f * fm, 0.3f * fo, 0.3f * fm, 0.15f * fo);
    g.strokePath (outline, juce::PathStrokeType (std::max (0.05f * fo, 1.0f), juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));
    g.restoreState();
}

//==============================================================================
PluginParameterMidiKeyboard::MidiModulationController::MidiModulationController (MidiControllerState* state)
    : controllerState (state)
{
    setOpaque (true);
    setBufferedToImage (false);
    setInterceptsMouseClicks (false, true);

    pitchWheel.setTooltip ("Wheel to control the pitch bend amount");
    modulationWheel.setTooltip ("Wheel to control the modulation amount");
    sustainButton.setTooltip ("Enable or disable the sustain pedal effect");

    addAndMakeVisible (pitchWheel);
    addAndMakeVisible (modulationWheel);
    addAndMakeVisible (sustainButton);

    pitchWheel.onValueChange = [this]
    {
        if (controllerState != nullptr)
            MidiControllerMessages::sendPitchBend (*controllerState, midiChannel, pitchWheel.getValue());
    };
    modulationWheel.onValueChange = [this]
    {
        if (controllerState != nullptr)
            MidiControllerMessages::sendModulation (*controllerState, midiChannel, modulationWheel.getValue());
    };
    sustainButton.onStateChange = [this]
    {
        if (controllerState != nullptr)
            MidiControllerMessages::sendSustain (*controllerState, midiChannel, sustainButton.getToggleState());
    };

    startTimer (controllerTimerMs);
}

PluginParameterMidiKeyboard::MidiModulationController::~MidiModulationController()
{
    stopTimer();
}

void PluginParameterMidiKeyboard::MidiModulationController::timerCallback()
{
    if (controllerState == nullptr)
        return;
    modulationWheel.setValue (MidiControllerMessages::getModulation (*controllerState, midiChannel));
    pitchWheel.setValue (MidiControllerMessages::getPitchBend (*controllerState, midiChannel));
    sustainButton.setToggleState (MidiControllerMessages::getSustain (*controllerState, midiChannel), juce::dontSendNotification);
}

void PluginParameterMidiKeyboard::MidiModulationController::layoutChildren()
{
    const int w = getWidth(), h = getHeight();
    const int c = (int) ((float) (w - 4) * 0.3f + 0.5f);
    modulationWheel.setBounds (4, 4, c, h - 6);
    pitchWheel.setBounds ((w - c) / 2, 4, c, h - 6);
    sustainButton.setBounds (w - c - 4, 4, c - 4, h - 6);
}

void PluginParameterMidiKeyboard::MidiModulationController::resized()
{
    layoutChildren();
}

void PluginParameterMidiKeyboard::MidiModulationController::paint (juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}
