#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

class ParameterChangeDispatcher;

/** A host-automatable stepped value: a 16-bit step index in 0..numSteps-1 over
    a float range, with an optional logarithmic host mapping.

    Real value of step s = minimum + min (s, N - 1) * (maximum - minimum) / (N - 1).
    Programs, host state and clipboards store the step; the host sees a normalised
    value derived from it.

    Guarantees: reading the step or the real value takes no lock and allocates
    nothing. Setters may be called from any thread; every change of the step posts
    one asynchronous change message, delivered on the message thread. A change made
    off the message thread (host automation inside the audio callback) only raises
    a flag there, and a shared message-thread timer posts the message, so the audio
    thread never touches the message queue.
*/
class PluginParameter : public juce::AudioProcessorParameterWithID,
                        public juce::ChangeBroadcaster
{
public:
    PluginParameter (const juce::String& identifier,
                     const juce::String& name,
                     const juce::String& unitLabel,
                     juce::uint16 numSteps,
                     float minimum,
                     float maximum,
                     float defaultRealValue,
                     juce::uint8 scale = 0,
                     juce::uint8 global = 0,
                     int versionHint = 1,
                     const juce::AudioProcessorParameterWithIDAttributes& attributes = {});

    ~PluginParameter() override;

    //==============================================================================
    // Host-facing operations.
    float getValue() const override;

    /** The host's own write: stores the nearest step and posts the change message.
        Neither the host nor the parameter listeners are called back. */
    void setValue (float newNormalisedValue) override;

    float getDefaultValue() const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;

    /** The value label of the step when it has a non-empty one, else the number
        text; cut to maximumLength characters when that is positive. */
    juce::String getText (float normalisedValue, int maximumLength) const override;

    /** The normalised value for a text typed into the host: a text equal to one of
        the value labels gives that step, otherwise the number the text begins with
        is taken as a real value (clamped to the range). */
    float getValueForText (const juce::String& text) const override;

    //==============================================================================
    // Setters. "Notify" means: the host and every parameter listener are told
    // (sendValueChangedMessageToListeners), then the change message is posted.
    // All return true when the step changed and do nothing when it would not.
    bool setStepIndex (juce::uint16 newStep);
    bool setNormalisedValue (float normalisedValue);
    bool setRealValue (float realValue);

    /** As setRealValue, but only the change message is posted. */
    bool setRealValueWithoutNotifyingHost (float realValue);

    bool resetToDefault();
    bool stepBy (juce::int16 delta);
    bool stepUp();
    bool stepDown();

    //==============================================================================
    // Queries.
    juce::uint16 getStepIndex() const noexcept { return step.load (std::memory_order_relaxed); }
    float getRealValue() const noexcept { return getRealValueForStep (getStepIndex()); }
    float getRealValueForStep (int stepIndex) const noexcept;
    juce::uint16 getStepForRealValue (float realValue) const noexcept;
    float getNormalisedValueForRealValue (float realValue) const noexcept;
    float getRealValueForNormalisedValue (float normalisedValue) const noexcept;
    float getStepSize() const noexcept;

    /** The real value of the step nearest to the current normalised value moved
        by offset (clamped to 0..1); the current value when the offset is less
        than half a step. The parameter is not changed. */
    float getOffsetRealValue (float offset) const noexcept;
    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }
    juce::uint16 getDefaultStepIndex() const noexcept { return defaultStep; }
    float getDefaultRealValue() const noexcept { return getRealValueForStep (defaultStep); }
    bool isGlobal() const noexcept { return global == 1; }
    bool isLogarithmic() const noexcept { return logarithmic; }
    int getDecimals() const noexcept { return decimals; }

    float stepToNormalised (int stepIndex) const noexcept;
    juce::uint16 getStepForNormalisedValue (float normalisedValue) const noexcept;

    /** Moves a 0..1 proportion of the range between the linear and the
        logarithmic position; the result is clamped to 0..1. */
    float mapLogarithmic (float proportion, bool toLogarithmic) const noexcept;

    /** The real value x clamped to the range, with getDecimals() decimals (general
        notation with 0 decimals), cut to its first five characters. */
    juce::String getTextForRealValue (float realValue) const;

    /** The number the text begins with, unchanged (no clamping); 0 when the text
        holds none. For the framework's own text-entry widgets. */
    float getRealValueForText (const juce::String& text) const;

    //==============================================================================
    // Texts.
    void setLabel (const juce::String& newUnitLabel);

    /** Attaches a text to the step of a real value; ignored when that step is not
        below numSteps. */
    void setValueLabel (const juce::String& text, float realValue);

    int getNumValueLabels() const;

    /** The label of a step; empty when the step has none or is not below numSteps. */
    juce::String getValueLabel (int stepIndex) const;

    //==============================================================================
    // Fixed at construction; read directly by widgets and processors.
    const juce::uint16 numSteps;
    const float minimum;
    const float maximum;
    const juce::uint8 scale;
    const juce::uint8 global;
    const juce::uint16 defaultStep;
    const int decimals;

private:
    friend class ParameterChangeDispatcher;

    bool storeStep (juce::uint16 newStep);
    bool storeStepAndNotify (juce::uint16 newStep);
    void notifyHostAndListeners();
    void postChangeMessage();
    juce::String formatNumber (float value) const;

    const bool logarithmic;
    std::atomic<juce::uint16> step;
    std::atomic<bool> changePending { false };

    mutable juce::SpinLock textLock;
    juce::String unitLabel;
    std::vector<juce::String> valueLabels;

    juce::SharedResourcePointer<ParameterChangeDispatcher> dispatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameter)
};
