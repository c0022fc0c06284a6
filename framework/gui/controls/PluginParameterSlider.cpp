/*
 * Turns mouse, touch and wheel input into step changes of the bound parameter and keeps the drawn
 * knob in line with it. Drags and wheel moves write a step index to the parameter, and
 * changeListenerCallback then brings the slider up to date silently. A value that juce::Slider
 * sets itself, as on a double-click reset, travels the other way through valueChanged. The host
 * gesture hangs on juce::Slider's own press and release, so every sliderMouseDown needs a matching
 * sliderMouseUp. All drag distances are measured from dragReference, which a press stores and a
 * step change moves.
 */
#include "PluginParameterSlider.h"

#include <core/ApproximatelyEqual.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

namespace
{
// Durations in milliseconds handed to startFromMouseEvent; a press passes 0 instead.
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;
constexpr int textBoxWidth = 100;
constexpr int textBoxHeight = 20;

// The shown value follows the parameter only when it moved by more than this,
// so a value that round-trips through float is not set again.
constexpr double followTolerance = 1.0e-5;

bool isTouchOrPen (juce::MouseInputSource::InputSourceType inputType) noexcept
{
    return inputType == juce::MouseInputSource::InputSourceType::touch
           || inputType == juce::MouseInputSource::InputSourceType::pen;
}
} // namespace

PluginParameterSlider::PluginParameterSlider (PluginParameter* parameterToBind, const juce::String& componentName)
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::TextBoxBelow, true, textBoxWidth, textBoxHeight);
    setPopupMenuEnabled (false);
    setSliderSnapsToMousePosition (false);
    // Radians clockwise from the top: 243 to 477 degrees, a sweep of 234. The midpoint is 360, so
    // the arc is symmetrical about the top.
    setRotaryParameters (rotaryStartAngle, rotaryEndAngle, true);

    setParameter (parameterToBind);

    // Binding null to an unbound manager changes nothing, so the unbound state
    // (disabled, at rest) is set here.
    if (parameterToBind == nullptr)
        parameterAssigned();

    setVelocityBasedMode (false);
    setVelocityModeParameters (1.0, 0, 0.0, false);

    // Must follow the binding, because parameterAssigned names the component after its parameter.
    // Binding another parameter later replaces this name again.
    if (componentName.isNotEmpty())
        setName (componentName);

    setRepaintsOnMouseActivity (false);
    setOpaque (true);
    setBufferedToImage (true);
}

PluginParameterSlider::~PluginParameterSlider()
{
    // Lets go of whatever the callback captured before members and base classes are torn down.
    onMouseDown = nullptr;
}

void PluginParameterSlider::enableTouchFineDrag()
{
    touchFineDrag = true;
    setRepaintsOnMouseActivity (true);
}

//==============================================================================
void PluginParameterSlider::parameterAssigned()
{
    if (parameter != nullptr)
    {
        const auto minimum = (double) parameter->getMinimum();
        const auto maximum = (double) parameter->getMaximum();
        // N steps have N - 1 gaps: 11 steps from 0 to 10 give an interval of 1. With 0 or 1 steps
        // the interval is 0, which juce::Slider takes as continuous, and the division by zero is
        // avoided.
        const auto interval = parameter->numSteps > 1 ? (maximum - minimum) / (double) (parameter->numSteps - 1) : 0.0;

        // The range has to be set before the value, since juce::Slider clamps a value to the range
        // it has at that moment.
        setRange (minimum, maximum, interval);
        setDoubleClickReturnValue (true, (double) parameter->getDefaultRealValue(), juce::ModifierKeys::altModifier);
        setName (parameter->getName (1024));
        setComponentID (parameter->getParameterID());
        setValue ((double) parameter->getRealValue(), juce::dontSendNotification);
        repaint();
    }

    setEnabled (parameter != nullptr);
    resetAnimation();
}

void PluginParameterSlider::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The value is read from the bound parameter and not from the source, so a message from any
    // other broadcaster is dropped.
    if (! isBoundTo (source))
        return;

    const auto realValue = (double) parameter->getRealValue();

    if (std::abs (realValue - getValue()) > followTolerance)
        setValue (realValue, juce::dontSendNotification);
}

// Only notifying changes arrive here. The dontSendNotification calls in parameterAssigned and
// changeListenerCallback bypass it, which keeps parameter and slider from answering each other in
// a loop.
void PluginParameterSlider::valueChanged()
{
    if (parameter != nullptr)
        parameter->setRealValue ((float) getValue());
}

void PluginParameterSlider::resized()
{
    juce::Slider::resized();

    // The only label child is the text box; an editor opened at this size
    // creates it with this justification, so a resized one must show the same.
    if (LookAndFeel_KR::find (*this) == nullptr)
        return;
    const auto justification = LookAndFeel_KR::getSliderTextBoxJustification (*this);
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getJustificationType() != justification)
            label->setJustificationType (justification);
}

void PluginParameterSlider::startedDragging()
{
    if (parameter != nullptr)
        parameter->beginChangeGesture();
}

void PluginParameterSlider::stoppedDragging()
{
    if (parameter != nullptr)
        parameter->endChangeGesture();
}

// The range set in parameterAssigned carries no skew, so the parameter's own mapping decides where
// a value sits on the arc. This and proportionOfLengthToValue have to remain inverses of each
// other.
double PluginParameterSlider::valueToProportionOfLength (double value)
{
    if (parameter == nullptr)
        return juce::Slider::valueToProportionOfLength (value);

    return (double) parameter->getNormalisedValueForRealValue ((float) value);
}

double PluginParameterSlider::proportionOfLengthToValue (double proportion)
{
    if (parameter == nullptr)
        return juce::Slider::proportionOfLengthToValue (proportion);

    return (double) parameter->getRealValueForNormalisedValue ((float) proportion);
}

juce::String PluginParameterSlider::getTextFromValue (double value)
{
    if (parameter == nullptr)
        return juce::Slider::getTextFromValue (value);

    // The label is joined on directly, so any gap before it must be part of the label.
    return parameter->getTextForRealValue ((float) value) + parameter->getLabel();
}

double PluginParameterSlider::getValueFromText (const juce::String& text)
{
    if (parameter == nullptr)
        return juce::Slider::getValueFromText (text);

    // A real value, as juce::Slider expects; the parameter's getValueForText is the
    // host's and gives a normalised one.
    return (double) parameter->getRealValueForText (text);
}

//==============================================================================
juce::Point<int> PluginParameterSlider::getTopLevelPosition (const juce::MouseEvent& e) const
{
    auto* topLevel = getTopLevelComponent();
    const auto position = topLevel->getLocalPoint (this, e.position);
    // lround takes halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
    return { (int) std::lround (position.x), (int) std::lround (position.y) };
}

void PluginParameterSlider::startPressAnimation (const juce::MouseEvent& e)
{
    startFromMouseEvent (MouseEventAnimator::press, 0, e);
}

void PluginParameterSlider::storeDragReference (const juce::MouseEvent& e)
{
    dragReference = getTopLevelPosition (e);
    fineMode = DragRule::knob.isFine (e.mods) ? 1 : 0;
    // The direction is decided afresh for each press; without the reset a touch would inherit the
    // previous drag's choice.
    touchDragDirection = TouchDragDirection::undecided;
}

void PluginParameterSlider::sliderMouseDown (const juce::MouseEvent& e)
{
    juce::Slider::mouseDown (e);
}

void PluginParameterSlider::notifyMouseDown()
{
    // Calling an empty std::function throws, hence the test.
    if (onMouseDown != nullptr)
        onMouseDown();
}

void PluginParameterSlider::startReleaseAnimation (const juce::MouseEvent& e)
{
    startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
}

void PluginParameterSlider::sliderMouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
}

//==============================================================================
void PluginParameterSlider::mouseEnter (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Hover starts only with the pointer on the knob itself, not on a child such as the text box.
    if (e.source.getComponentUnderMouse() == this)
        startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);

    juce::Slider::mouseEnter (e);
    // Shift may already be down when the pointer arrives, and modifierKeysChanged reports only
    // later changes.
    fineMode = DragRule::knob.isFine (e.mods) ? 1 : 0;
}

void PluginParameterSlider::mouseExit (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
    juce::Slider::mouseExit (e);
}

void PluginParameterSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    startPressAnimation (e);
    storeDragReference (e);
    sliderMouseDown (e);
    // Runs last, so the callback finds the drag reference stored and the slider's press handling
    // done.
    notifyMouseDown();
}

void PluginParameterSlider::mouseDrag (const juce::MouseEvent& e)
{
    dragWithInputType (e, e.source.getType());
}

void PluginParameterSlider::dragWithInputType (const juce::MouseEvent& e,
                                               juce::MouseInputSource::InputSourceType inputType)
{
    if (! isEnabled())
    {
        fineMode = 0;
        return;
    }

    // parameterAssigned disables an unbound knob, so this path serves one that was enabled again
    // from outside.
    if (parameter == nullptr)
    {
        juce::Slider::mouseDrag (e);
        return;
    }

    const auto position = getTopLevelPosition (e);
    const auto& rule = DragRule::knob;
    fineMode = rule.isFine (e.mods) ? 1 : 0;

    const auto dx = position.x - dragReference.x;
    const auto dy = position.y - dragReference.y;

    if (touchFineDrag && isTouchOrPen (inputType))
    {
        // The first movement of at least one pixel settles the direction until the next press. A
        // move of (3, 1) is horizontal; a tie such as (2, 2) counts as other.
        if (touchDragDirection == TouchDragDirection::undecided && (dx != 0 || dy != 0))
            touchDragDirection = std::abs (dx) > std::abs (dy) ? TouchDragDirection::horizontal
                                                               : TouchDragDirection::other;

        if (touchDragDirection == TouchDragDirection::horizontal)
        {
            // Vertical movement is ignored here: 40 pixels sideways count as 10, which at 0.0005
            // is 0.005 of the range.
            dragBy ((float) dx * 0.25f, rule.fine, position);
            return;
        }
    }

    // Screen y grows downwards, so moving up raises the value: 10 pixels right and 30 up give 10 -
    // (-30) = 40, or 0.1 of the range at 0.0025 per pixel.
    dragBy ((float) (dx - dy), rule.rateFor (e.mods), position);
}

// Needs a bound parameter, which it dereferences unchecked. The reference moves only when a step
// was taken. With 101 evenly spaced steps one pixel at 0.0025 is a quarter of a step, so moving
// the reference each time would lose slow drags, while keeping it after a step would count the
// same travel twice.
void PluginParameterSlider::dragBy (float travel, const DragRule::Rate& rate, juce::Point<int> position)
{
    const auto step = rate.stepAfter (*parameter, travel);

    if (step != parameter->getStepIndex())
    {
        parameter->setStepIndex (step);
        dragReference = position;
    }
}

void PluginParameterSlider::mouseUp (const juce::MouseEvent& e)
{
    if (isEnabled())
        startReleaseAnimation (e);

    // juce::Slider's release ends the press's host gesture; it runs even when the
    // knob was disabled during the drag, so no gesture is left open.
    sliderMouseUp (e);
}

void PluginParameterSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || parameter == nullptr)
        return;

    // Some platforms deliver Shift+wheel as horizontal movement, and Shift selects the fine rate,
    // so deltaX stands in when deltaY is zero.
    const auto delta = wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX;

    if (kr::approximatelyEqual (delta, 0.0f))
        return;

    const auto rate = e.mods.isShiftDown() ? fineWheelRate : wheelRate;
    // A delta of 0.5 adds 0.075, or 0.015 with Shift; from 0.95 the sum 1.025 is held at 1.
    const auto target = juce::jlimit (0.0f, 1.0f, parameter->getValue() + delta * rate);
    const auto step = parameter->getStepForNormalisedValue (target);
    const auto current = parameter->getStepIndex();
    // With numSteps 0 the last step is 0, so the upward single step below is never taken.
    const auto lastStep = parameter->numSteps > 0 ? parameter->numSteps - 1 : 0;

    // One notch always moves at least one step.
    if (delta > 0.0f && step == current && current < lastStep)
        parameter->setStepIndex ((juce::uint16) (current + 1));
    else if (delta < 0.0f && step == current && current > 0)
        parameter->setStepIndex ((juce::uint16) (current - 1));
    else
        parameter->setStepIndex (step);
}

void PluginParameterSlider::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    const juce::uint8 fine = DragRule::knob.isFine (modifiers) ? 1 : 0;

    if (fine != fineMode)
    {
        fineMode = fine;
        // A key change comes without any mouse movement, so the repaint is requested here.
        repaint();
    }
}
