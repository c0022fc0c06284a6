/*
 * Keeps a parameter as an integer step and derives its normalised value, real value and text from
 * that step, so whatever is written snaps to the grid. Steps are evenly spaced in real value; a
 * logarithmic parameter bends only the normalised side. The setters convert their input to a step,
 * swap it in atomically and announce it only if it differs from the previous one. Listeners are
 * called directly, while the change message is sent on the message thread and otherwise left as a
 * pending flag. The unit and value labels are shared between threads under one spin lock.
 */
#include "PluginParameter.h"

#include "ParameterChangeDispatcher.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace
{
// The conversions divide by n - 1, so a count of 0 or 1 must not get through.
juce::uint16 atLeastTwoSteps (juce::uint16 n) noexcept
{
    return n < 2 ? juce::uint16 (2) : n;
}

// Linear step of a real value; NaN lands on step 0, infinities on the ends.
juce::uint16 linearStepOf (float x, juce::uint16 n, float minimum, float maximum) noexcept
{
    // Written as a negation so that NaN bounds end here too, along with an empty range that would
    // divide by zero.
    if (! (maximum > minimum))
        return 0;

    // The negated test is also true for NaN, which a plain x < minimum would let through to the
    // integer cast.
    if (! (x >= minimum))
        x = minimum;
    if (x > maximum)
        x = maximum;

    // Adding 0.5 before truncation rounds to the nearest step: with 11 steps over 0 to 10, 3.4
    // gives 3.9 and step 3, 3.5 gives 4.0 and step 4.
    const float position = (float) (n - 1) * (x - minimum) / (maximum - minimum) + 0.5f;
    return (juce::uint16) juce::jmin ((int) position, n - 1);
}

// Six significant digits, no trailing zeros, exponent form for small values; the
// classic locale keeps the point a point whatever the host has set.
std::string generalNotation (double value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << value;
    return stream.str();
}

std::string fixedNotation (double value, int decimals)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << std::fixed << std::setprecision (decimals) << value;
    return stream.str();
}

// Decimals of the number text follow from the fraction of the step size.
int decimalsForStepSize (double stepSize)
{
    if (! std::isfinite (stepSize))
        return 0;

    // The length minus the leading "0." is the number of decimals: 0.01 prints as "0.01", so 4 - 2
    // = 2. A whole step size prints as "0" and gives -1, which the limit raises to 0.
    const double fraction = stepSize - std::floor (stepSize);
    const int count = (int) generalNotation (fraction).length() - 2;
    return juce::jlimit (0, 4, count);
}

double stepSizeOf (juce::uint16 n, float minimum, float maximum) noexcept
{
    return (double) (maximum - minimum) / (double) (n - 1);
}

// A number text that rounds to zero keeps no minus sign: "-0.0" reads as "0.0".
std::string withoutNegativeZero (std::string text)
{
    if (! text.empty() && text[0] == '-' && text.find_first_not_of ("-0.") == std::string::npos)
        text.erase (0, 1);
    return text;
}
} // namespace

//==============================================================================
PluginParameter::PluginParameter (const juce::String& identifier,
                                  const juce::String& parameterName,
                                  const juce::String& unitLabelText,
                                  juce::uint16 stepCount,
                                  float minimumValue,
                                  float maximumValue,
                                  float defaultRealValue,
                                  juce::uint8 scaleType,
                                  juce::uint8 globalFlag,
                                  int versionHint,
                                  const juce::AudioProcessorParameterWithIDAttributes& attributes)
    : juce::AudioProcessorParameterWithID (juce::ParameterID (identifier, versionHint),
                                           parameterName,
                                           attributes.withLabel (unitLabelText))
    , numSteps (atLeastTwoSteps (stepCount))
    , minimum (minimumValue)
    , maximum (maximumValue)
    , scale (scaleType)
    , global (globalFlag)
    , defaultStep (linearStepOf (defaultRealValue, numSteps, minimumValue, maximumValue))
    , decimals (decimalsForStepSize (stepSizeOf (numSteps, minimumValue, maximumValue)))
    , logarithmic (scaleType == 1 && minimumValue > 0.0f && maximumValue > minimumValue)
    , step (defaultStep)
    , unitLabel (unitLabelText)
{
    valueLabels.reserve (numSteps);
    dispatcher->add (this);
}

PluginParameter::~PluginParameter()
{
    // Undoes the add of the constructor while the members still exist, since they are destroyed
    // after this body.
    dispatcher->remove (this);
}

//==============================================================================
float PluginParameter::getValue() const
{
    // Returns the snapped value, not the one last passed in: with 5 steps, setValue (0.3f) selects
    // step 1 and this reads 0.25.
    return stepToNormalised (getStepIndex());
}

// Calls no parameter listeners; a caller that wants them told does so itself, as
// ParameterUndoManager::applySnapshot does. NaN is dropped because the conversion would turn it
// into step 0.
void PluginParameter::setValue (float newNormalisedValue)
{
    if (std::isnan (newNormalisedValue))
        return;

    if (storeStep (getStepForNormalisedValue (newNormalisedValue)))
        postChangeMessage();
}

float PluginParameter::getDefaultValue() const
{
    return stepToNormalised (defaultStep);
}

juce::String PluginParameter::getLabel() const
{
    const juce::SpinLock::ScopedLockType lock (textLock);
    return unitLabel;
}

int PluginParameter::getNumSteps() const
{
    return numSteps;
}

bool PluginParameter::isDiscrete() const
{
    // Three or more steps report false, although their values snap to steps as well.
    return isBoolean();
}

bool PluginParameter::isBoolean() const
{
    return numSteps == 2;
}

juce::String PluginParameter::getText (float normalisedValue, int maximumLength) const
{
    const auto stepIndex = getStepForNormalisedValue (normalisedValue);
    auto text = getValueLabel (stepIndex);

    // An empty label means the step has none, so the number is shown instead.
    if (text.isEmpty())
        text = getTextForRealValue (getRealValueForStep (stepIndex));

    // juce::String counts characters, not bytes, so a cut never splits one.
    if (maximumLength > 0)
        text = text.substring (0, maximumLength);

    return text;
}

float PluginParameter::getValueForText (const juce::String& text) const
{
    // Labels are tried before numbers, so a label that looks like a number wins. Among equal
    // labels the lowest step is taken.
    const auto trimmed = text.trim();

    if (trimmed.isNotEmpty())
    {
        const juce::SpinLock::ScopedLockType lock (textLock);

        // Reads the vector directly: getValueLabel would take textLock again, and a juce::SpinLock
        // is not re-entrant.
        for (size_t i = 0; i < valueLabels.size(); ++i)
            if (valueLabels[i].isNotEmpty() && valueLabels[i].equalsIgnoreCase (trimmed))
                return stepToNormalised ((int) i);
    }

    const float realValue = getRealValueForText (trimmed);
    return getNormalisedValueForRealValue (std::isnan (realValue) ? minimum : realValue);
}

//==============================================================================
bool PluginParameter::setStepIndex (juce::uint16 newStep)
{
    // An index out of range is refused here, whereas the normalised and real setters clamp.
    if (newStep >= numSteps)
        return false;

    return storeStepAndNotify (newStep);
}

bool PluginParameter::setNormalisedValue (float normalisedValue)
{
    if (std::isnan (normalisedValue))
        return false;

    return storeStepAndNotify (getStepForNormalisedValue (normalisedValue));
}

bool PluginParameter::setRealValue (float realValue)
{
    if (std::isnan (realValue))
        return false;

    return storeStepAndNotify (getStepForRealValue (realValue));
}

// Skips the parameter listeners, so an undo history that records through them does not see this
// change. The change message still goes out.
bool PluginParameter::setRealValueWithoutNotifyingHost (float realValue)
{
    if (std::isnan (realValue))
        return false;

    if (! storeStep (getStepForRealValue (realValue)))
        return false;

    postChangeMessage();
    return true;
}

bool PluginParameter::resetToDefault()
{
    return storeStepAndNotify (defaultStep);
}

bool PluginParameter::stepBy (juce::int16 delta)
{
    if (delta == 0)
        return false;

    // The sum is formed in int so it cannot wrap. With 10 steps, step 8 plus 5 gives 13 and is
    // limited to 9; at an end the target equals the current step and the result is false.
    const int target = juce::jlimit (0, numSteps - 1, (int) getStepIndex() + (int) delta);
    return setStepIndex ((juce::uint16) target);
}

bool PluginParameter::stepUp()
{
    const auto current = getStepIndex();
    return current < numSteps - 1 && setStepIndex ((juce::uint16) (current + 1));
}

bool PluginParameter::stepDown()
{
    const auto current = getStepIndex();
    return current > 0 && setStepIndex ((juce::uint16) (current - 1));
}

//==============================================================================
float PluginParameter::getRealValueForStep (int stepIndex) const noexcept
{
    const int s = juce::jlimit (0, numSteps - 1, stepIndex);
    return (float) ((double) minimum + (double) s * ((double) maximum - (double) minimum) / (double) (numSteps - 1));
}

juce::uint16 PluginParameter::getStepForRealValue (float realValue) const noexcept
{
    return linearStepOf (realValue, numSteps, minimum, maximum);
}

float PluginParameter::getNormalisedValueForRealValue (float realValue) const noexcept
{
    return stepToNormalised (getStepForRealValue (realValue));
}

float PluginParameter::getRealValueForNormalisedValue (float normalisedValue) const noexcept
{
    return getRealValueForStep (getStepForNormalisedValue (normalisedValue));
}

float PluginParameter::getOffsetRealValue (float offset) const noexcept
{
    // An offset below about half a step returns the current value without the round trip through
    // the normalised scale. The stored step is not touched in either case.
    if (std::abs (offset) < 0.5f / (float) juce::jmax (1, (int) numSteps))
        return getRealValue();
    return getRealValueForNormalisedValue (juce::jlimit (0.0f, 1.0f, stepToNormalised (getStepIndex()) + offset));
}

float PluginParameter::getStepSize() const noexcept
{
    return (float) stepSizeOf (numSteps, minimum, maximum);
}

float PluginParameter::stepToNormalised (int stepIndex) const noexcept
{
    // Two steps map to exactly 0 or 1 and bypass the logarithmic curve; any nonzero index counts
    // as on.
    if (numSteps == 2)
        return stepIndex != 0 ? 1.0f : 0.0f;

    const float proportion = (float) juce::jlimit (0, numSteps - 1, stepIndex) / (float) (numSteps - 1);
    return logarithmic ? mapLogarithmic (proportion, true) : proportion;
}

juce::uint16 PluginParameter::getStepForNormalisedValue (float normalisedValue) const noexcept
{
    float v = normalisedValue >= 0.0f ? juce::jmin (normalisedValue, 1.0f) : 0.0f;

    if (numSteps == 2)
        return v >= 0.5f ? 1 : 0;

    // The curve has to be undone before rounding, as steps are linear in real value. For 1 to 100
    // in 100 steps, 0.5 maps to 9/99, which is step 9 and the real value 10.
    if (logarithmic)
        v = mapLogarithmic (v, false);

    return (juce::uint16) juce::jmin ((int) ((float) (numSteps - 1) * v + 0.5f), numSteps - 1);
}

// Converts between a linear position in the range and its logarithmic position; the two directions
// are inverses. For 1 to 100, linear 9/99 is the real value 10 and becomes ln 10 / ln 100 = 0.5.
float PluginParameter::mapLogarithmic (float proportion, bool toLogarithmic) const noexcept
{
    const float v = proportion >= 0.0f ? juce::jmin (proportion, 1.0f) : 0.0f;

    if (! (minimum > 0.0f && maximum > minimum))
        return v;

    const float logMinimum = std::log (minimum);
    const float logMaximum = std::log (maximum);
    float result;

    if (toLogarithmic)
        result = (std::log (minimum + v * (maximum - minimum)) - logMinimum) / (logMaximum - logMinimum);
    else
        result = (std::exp (logMinimum + v * (logMaximum - logMinimum)) - minimum) / (maximum - minimum);

    // Rounding may overshoot the ends slightly, and NaN falls to 0.
    return result >= 0.0f ? juce::jmin (result, 1.0f) : 0.0f;
}

juce::String PluginParameter::formatNumber (float value) const
{
    const auto text = decimals > 0 ? fixedNotation (value, decimals) : generalNotation (value);
    return juce::String (withoutNegativeZero (text));
}

juce::String PluginParameter::getTextForRealValue (float realValue) const
{
    float x = realValue >= minimum ? juce::jmin (realValue, maximum) : minimum;
    // The cut to five characters counts sign and point and does not round: "123.45" becomes
    // "123.4".
    return formatNumber (x).substring (0, 5);
}

float PluginParameter::getRealValueForText (const juce::String& text) const
{
    // Parsing stops after the leading number, so a unit behind it is ignored; text without a
    // number gives 0.
    return text.trimStart().getFloatValue();
}

//==============================================================================
void PluginParameter::setLabel (const juce::String& newUnitLabel)
{
    // The copy is made outside the lock so the lock only guards a pointer swap.
    juce::String replacement (newUnitLabel);
    // Declared after replacement, so the lock is released first and the old text is let go outside
    // it.
    const juce::SpinLock::ScopedLockType lock (textLock);
    unitLabel.swapWith (replacement);
}

void PluginParameter::setValueLabel (const juce::String& text, float realValue)
{
    if (std::isnan (realValue))
        return;

    // Every real value that rounds to the same step shares one label, and the last one set wins.
    // An empty text brings the number back in getText.
    const auto stepIndex = getStepForRealValue (realValue);
    if (stepIndex >= numSteps)
        return;

    juce::String replacement (text);
    const juce::SpinLock::ScopedLockType lock (textLock);

    // Capacity for numSteps entries was reserved at construction, so growing here
    // never reallocates under the lock.
    if (valueLabels.size() <= stepIndex)
        valueLabels.resize ((size_t) stepIndex + 1);

    valueLabels[stepIndex].swapWith (replacement);
}

int PluginParameter::getNumValueLabels() const
{
    const juce::SpinLock::ScopedLockType lock (textLock);
    // This is the highest step set so far plus one, not a count of texts: labelling only step 3
    // gives 4, with steps 0 to 2 empty.
    return (int) valueLabels.size();
}

juce::String PluginParameter::getValueLabel (int stepIndex) const
{
    if (stepIndex < 0 || stepIndex >= numSteps)
        return {};

    const juce::SpinLock::ScopedLockType lock (textLock);
    return (size_t) stepIndex < valueLabels.size() ? valueLabels[(size_t) stepIndex] : juce::String();
}

//==============================================================================
bool PluginParameter::storeStep (juce::uint16 newStep)
{
    // The exchange returns the previous step, so when two threads store the same new step only one
    // of them sees a change and announces it.
    return step.exchange (newStep, std::memory_order_acq_rel) != newStep;
}

bool PluginParameter::storeStepAndNotify (juce::uint16 newStep)
{
    // The first test avoids a write when nothing changes; the exchange then decides, as another
    // thread may have stored in between.
    if (getStepIndex() == newStep || ! storeStep (newStep))
        return false;

    // Must follow the store, because the listeners are sent whatever getValue() reads at that
    // moment.
    notifyHostAndListeners();
    postChangeMessage();
    return true;
}

void PluginParameter::notifyHostAndListeners()
{
    sendValueChangedMessageToListeners (getValue());
}

void PluginParameter::postChangeMessage()
{
    // Off the message thread only a flag is set, which posts nothing and merges repeated changes
    // into one. The same path is taken when no message manager exists.
    if (juce::MessageManager::existsAndIsCurrentThread())
        sendChangeMessage();
    else
        changePending.store (true, std::memory_order_release);
}
