/*
 * Drives the keyboard strip from one value, the lowest visible note. Octave changes arrive as
 * change messages or button presses, and both end in updateKeyboardRange(), which turns the
 * parameter's octave into a note, moves the keyboard and sets the buttons' enablement. resized()
 * derives its widths from the white-key width and ends with the same call, because the number of
 * visible notes depends on the keyboard's width. The parameter is held by raw pointer and must
 * outlive the strip.
 */
#include "PluginParameterMidiKeyboard.h"

#include "MidiModulationController.h"

#include <core/ApproximatelyEqual.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

namespace
{
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;
} // namespace

//==============================================================================
PluginParameterMidiKeyboard::PluginParameterMidiKeyboard (juce::MidiKeyboardState& keyboardState,
                                                          MidiControllerState* controllerState,
                                                          PluginParameter* parameter)
    : keyboard (keyboardState, controllerState)
    , octaveParameter (parameter)
    , controller (std::make_unique<MidiModulationController> (controllerState))
{
    // Top, left and right flags by index. The order is tied to resized(), which places the shadows
    // by the same indices: 0 to 2 run along the top of the controller, the button column and the
    // keyboard, 3 and 4 stand at the keyboard's two ends, 5 and 6 at the strip's outer ends.
    const bool flags[7][3] = { { true, false, false }, { true, false, false }, { true, false, false },
                               { false, true, false }, { false, false, true }, { false, true, false },
                               { false, false, true } };
    for (size_t i = 0; i < edgeShadows.size(); ++i)
        edgeShadows[i] = std::make_unique<EdgeShadow> (flags[i][0], flags[i][1], flags[i][2]);

    controller->layoutUnit = 0;
    setOpaque (true);
    setRepaintsOnMouseActivity (false);
    setInterceptsMouseClicks (false, true);

    octaveDownButton.setTooltip ("Shift on-screen piano keyboard down by one octave");
    octaveUpButton.setTooltip ("Shift on-screen piano keyboard up by one octave");

    keyboard.addChangeListener (this);
    if (octaveParameter != nullptr)
        octaveParameter->addChangeListener (this);

    // Later children lie in front: the shadows must follow the keyboard and buttons to be drawn
    // over them, and the controller, added last, lies in front of the shadows.
    addAndMakeVisible (keyboard);
    addAndMakeVisible (octaveDownButton);
    addAndMakeVisible (octaveUpButton);
    for (auto& shadow : edgeShadows)
        addAndMakeVisible (*shadow);
    addAndMakeVisible (*controller);

    updateKeyboardRange();
}

PluginParameterMidiKeyboard::~PluginParameterMidiKeyboard()
{
    // The parameter is not owned and may live on, so it must not keep a pointer to a destroyed
    // listener.
    keyboard.removeChangeListener (this);
    if (octaveParameter != nullptr)
        octaveParameter->removeChangeListener (this);
}

void PluginParameterMidiKeyboard::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (octaveParameter != nullptr && source == octaveParameter)
        updateKeyboardRange();
}

void PluginParameterMidiKeyboard::setMidiChannel (int channel)
{
    keyboard.setMidiChannel (channel);
    controller->midiChannel = channel;
}

void PluginParameterMidiKeyboard::setKeyWidth (float width)
{
    if (kr::approximatelyEqual (width, keyboard.getKeyWidth()))
        return;
    keyboard.setKeyWidth (width);
    // The controller, the button column and the visible note count depend on the key width, but
    // the strip's own bounds have not changed, so the layout has to be run by hand.
    resized();
}

void PluginParameterMidiKeyboard::setLayoutUnit (int unit)
{
    if (unit == controller->layoutUnit)
        return;
    controller->layoutUnit = unit;
    resized();
}

// For example, a keyboard 700 px wide with 20 px keys shows 35 white keys, or 60 notes. Octave 2
// gives lowest note 48; octave 4 gives 72, pulled back to 67 so that 60 notes still fit below 127.
// Without a parameter the buttons are disabled and the keyboard's range is left alone.
void PluginParameterMidiKeyboard::updateKeyboardRange()
{
    if (octaveParameter == nullptr)
    {
        octaveDownButton.setEnabled (false);
        octaveUpButton.setEnabled (false);
        return;
    }

    // A key width below 1 counts as 1, which rules out division by zero. The caps at 127 keep the
    // limit 127 - visibleNotes from going negative.
    const int visibleWhiteKeys = std::min (127, (int) ((float) keyboard.getWidth() / std::max (keyboard.getKeyWidth(), 1.0f)));
    const int visibleNotes = std::min (127, (int) ((float) visibleWhiteKeys * 12.0f / 7.0f + 0.5f));

    const float octave = octaveParameter->getRealValue();
    int lowest = (int) (octave * 12.0f + 0.5f + 24.0f);
    lowest = lowest < 0 ? 0 : std::min (lowest, 127 - visibleNotes);

    keyboard.setAvailableRange (lowest);
    keyboard.setLowestVisibleKey (lowest);

    const int step = octaveParameter->getStepIndex();
    const int lastStep = octaveParameter->getNumSteps() - 1;
    // A button needs both room on the keyboard and a step left in the parameter. With 60 visible
    // notes and lowest note 67 the sum reaches 127, so the up button is disabled even if higher
    // steps remain.
    octaveDownButton.setEnabled (lowest > 0 && step > 0);
    octaveUpButton.setEnabled (lowest + visibleNotes < 127 && step < lastStep);
}

void PluginParameterMidiKeyboard::resized()
{
    const int w = getWidth(), h = getHeight();
    const int n = (int) (keyboard.getKeyWidth() + 0.5f);
    const int c = 3 * n;

    octaveDownButton.setBounds (w - n, 0, n, h / 2);
    octaveUpButton.setBounds (w - n, h / 2, n, h - h / 2);
    keyboard.setBounds (c, 0, w - c - n, h);
    controller->setBounds (0, 0, c, h);

    // setBounds() triggers a child's resized() only when its size changes, so a new layout unit at
    // the same size needs this explicit call. Recording the applied unit keeps later layouts from
    // repeating it.
    if (controller->layoutUnit != controller->appliedLayoutUnit)
    {
        controller->appliedLayoutUnit = controller->layoutUnit;
        controller->layoutChildren();
    }

    // Integer divisions round down: a 20 px key gives narrow = 3 and outer shadows of 6 px, and h
    // = 120 gives d = 10 and 13 px over the keyboard.
    const int d = h / 12;
    const int narrow = n / 3 / 2;
    edgeShadows[0]->setBounds (0, 0, c, d);
    edgeShadows[1]->setBounds (w - n, 0, n, d);
    edgeShadows[2]->setBounds (c, 0, w - c - n, 4 * d / 3);
    edgeShadows[3]->setBounds (c, 0, narrow, h);
    edgeShadows[4]->setBounds (w - narrow - n, 0, narrow, h);
    edgeShadows[5]->setBounds (0, 0, n / 3, h);
    edgeShadows[6]->setBounds (w - n / 3, 0, n / 3, h);

    updateKeyboardRange();
}

void PluginParameterMidiKeyboard::paint (juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

//==============================================================================
PluginParameterMidiKeyboard::NavButton::NavButton (PluginParameterMidiKeyboard& strip, juce::uint8 upwards)
    : owner (strip)
    , direction (upwards)
{
    intervalMs = 40;
    setOpaque (true);
    setBufferedToImage (true);
    setRepaintsOnMouseActivity (false);
}

void PluginParameterMidiKeyboard::NavButton::mouseEnter (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);
}

void PluginParameterMidiKeyboard::NavButton::mouseExit (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
}

void PluginParameterMidiKeyboard::NavButton::mouseUp (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
}

void PluginParameterMidiKeyboard::NavButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    startFromMouseEvent (MouseEventAnimator::press, 0, e);

    if (auto* parameter = owner.octaveParameter)
    {
        // The bounds checks also protect the 16-bit cast: step 0 minus 1 would wrap to 65535.
        const int step = parameter->getStepIndex();
        if (direction == 1 && step < parameter->getNumSteps() - 1)
            parameter->setStepIndex ((juce::uint16) (step + 1));
        else if (direction == 0 && step > 0)
            parameter->setStepIndex ((juce::uint16) (step - 1));
        // Moves the keyboard without relying on the change message. If this step reaches an end,
        // the call disables this button in mid-press; enablementChanged() then brings the
        // animation to rest, since mouseUp() ignores a disabled button.
        owner.updateKeyboardRange();
    }
}

void PluginParameterMidiKeyboard::NavButton::enablementChanged()
{
    fadeToRest (0);
    repaint();
}

void PluginParameterMidiKeyboard::NavButton::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (lookAndFeel->getPanelColourFor (*this));
    g.fillAll();

    juce::Path triangle;
    if (direction == 1)
        triangle.addTriangle (0.2f * w, 0.3f * h, 0.8f * w, 0.5f * h, 0.2f * w, 0.7f * h);
    else
        triangle.addTriangle (0.8f * w, 0.3f * h, 0.2f * w, 0.5f * h, 0.8f * w, 0.7f * h);
    g.setColour (lookAndFeel->getContentColourFor (*this, false));
    g.fillPath (triangle);
}

//==============================================================================
PluginParameterMidiKeyboard::EdgeShadow::EdgeShadow (bool top, bool left, bool right)
    : shadowTop (top)
    , shadowLeft (left)
    , shadowRight (right)
{
    setBufferedToImage (true);
    setRepaintsOnMouseActivity (false);
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
}

void PluginParameterMidiKeyboard::EdgeShadow::paint (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return;

    const auto black = juce::Colours::black;
    // The casts select withAlpha()'s 8-bit overload; the float one expects 0 to 1.
    const auto strong = black.withAlpha ((juce::uint8) (LookAndFeel_KR::isDarkThemeOf (getLookAndFeel()) ? 0xC0 : 0x70));
    const float w = (float) getWidth(), h = (float) getHeight();

    const auto fillFrom = [&] (float x1, float y1, float x2, float y2)
    {
        juce::ColourGradient gradient (strong, x1, y1, black.withAlpha ((juce::uint8) 0), x2, y2, false);
        // The middle alpha lies well below a straight ramp (0x60 when starting from 0xC0), so the
        // shadow drops quickly near its edge and ends in a soft tail.
        gradient.addColour (0.5, black.withAlpha ((juce::uint8) 0x1A));
        g.setGradientFill (gradient);
        g.fillAll();
    };

    if (shadowTop)
        fillFrom (0.0f, 0.0f, 0.0f, h);
    if (shadowLeft)
        fillFrom (0.0f, 0.0f, w, 0.0f);
    if (shadowRight)
        fillFrom (w, 0.0f, 0.0f, 0.0f);

    if (shadowTop && getWidth() > 0)
    {
        g.setColour (black);
        g.fillRect (0, 0, getWidth(), 1);
    }
}
