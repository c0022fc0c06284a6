#include <core/PluginParameter.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace
{
PluginParameter makeLinear (juce::uint16 steps, float minimum, float maximum, float defaultValue = 0.0f)
{
    return PluginParameter ("p", "Param", "", steps, minimum, maximum, defaultValue);
}

// Counts what a parameter tells the outside world: host/listener notifications
// (sendValueChangedMessageToListeners) and delivered change messages.
struct NotificationCounter : public juce::AudioProcessorParameter::Listener,
                             public juce::ChangeListener
{
    explicit NotificationCounter (PluginParameter& p) : parameter (p)
    {
        parameter.addListener (this);
        parameter.addChangeListener (this);
    }

    ~NotificationCounter() override
    {
        parameter.removeListener (this);
        parameter.removeChangeListener (this);
    }

    void parameterValueChanged (int, float newValue) override
    {
        ++hostNotifications;
        lastNotifiedValue = newValue;
    }

    void parameterGestureChanged (int, bool) override {}

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++changeMessages;
        deliveredOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    void deliver() { parameter.dispatchPendingMessages(); }

    void clear()
    {
        deliver();
        hostNotifications = changeMessages = 0;
    }

    PluginParameter& parameter;
    int hostNotifications = 0;
    int changeMessages = 0;
    float lastNotifiedValue = -1.0f;
    std::atomic<bool> deliveredOnMessageThread { false };
};
} // namespace

//==============================================================================
TEST (PluginParameter, RealValuesOfStepsAndStepsOfRealValues)
{
    // -10..10 in 41 steps: 0.5 apart.
    auto p = makeLinear (41, -10.0f, 10.0f);

    struct Case
    {
        float realValue;
        int expectedStep;
        const char* why;
    };
    const Case cases[] = {
        { -10.0f, 0, "minimum is step 0" },
        { 10.0f, 40, "maximum is the last step" },
        { 0.0f, 20, "centre" },
        { 0.24f, 20, "below half a step rounds down" },
        { 0.25f, 21, "half a step rounds up" },
        { -1000.0f, 0, "below the range clamps to the first step" },
        { 1000.0f, 40, "above the range clamps to the last step" },
        { std::numeric_limits<float>::infinity(), 40, "infinity clamps too" },
        { std::numeric_limits<float>::quiet_NaN(), 0, "NaN never gives a step outside the range" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (p.getStepForRealValue (c.realValue), c.expectedStep) << c.why;

    for (int s = 0; s < 41; ++s)
        EXPECT_FLOAT_EQ (p.getRealValueForStep (s), -10.0f + 0.5f * (float) s);

    EXPECT_FLOAT_EQ (p.getRealValueForStep (1000), 10.0f) << "steps beyond N-1 read as the last";
    EXPECT_FLOAT_EQ (p.getStepSize(), 0.5f);
    EXPECT_FLOAT_EQ (p.getValue(), 0.5f) << "default 0 is the centre step";
    EXPECT_EQ (p.getDefaultStepIndex(), 20);
    EXPECT_FLOAT_EQ (p.getDefaultRealValue(), 0.0f);
}

TEST (PluginParameter, LinearNormalisedValues)
{
    auto p = makeLinear (5, 0.0f, 100.0f);

    EXPECT_FLOAT_EQ (p.stepToNormalised (0), 0.0f);
    EXPECT_FLOAT_EQ (p.stepToNormalised (1), 0.25f);
    EXPECT_FLOAT_EQ (p.stepToNormalised (4), 1.0f);
    EXPECT_FLOAT_EQ (p.stepToNormalised (9), 1.0f);

    EXPECT_EQ (p.getStepForNormalisedValue (0.37f), 1);
    EXPECT_EQ (p.getStepForNormalisedValue (0.38f), 2);
    EXPECT_EQ (p.getStepForNormalisedValue (-3.0f), 0);
    EXPECT_EQ (p.getStepForNormalisedValue (7.0f), 4);
    EXPECT_FLOAT_EQ (p.getRealValueForNormalisedValue (0.5f), 50.0f);
    EXPECT_FLOAT_EQ (p.getNormalisedValueForRealValue (74.0f), 0.75f);
}

TEST (PluginParameter, LogarithmicMappingMatchesClosedForm)
{
    PluginParameter p ("f", "Freq", "Hz", 1000, 20.0f, 20000.0f, 1000.0f, 1);

    ASSERT_TRUE (p.isLogarithmic());
    EXPECT_FLOAT_EQ (p.getRealValueForStep (31), 640.0f);

    // The host sees the logarithmic position of the real value: ln(640/20)/ln(1000).
    EXPECT_NEAR (p.stepToNormalised (31), std::log (32.0) / std::log (1000.0), 1e-5);
    EXPECT_NEAR (p.stepToNormalised (31), 0.5017, 1e-4);
    EXPECT_NEAR (p.stepToNormalised (500), std::log (10020.0 / 20.0) / std::log (1000.0), 1e-5);
    EXPECT_NEAR (p.stepToNormalised (500), 0.900, 1e-3);

    // 0.5 is 632.46 Hz, a linear proportion of 0.0306: step 31.
    EXPECT_EQ (p.getStepForNormalisedValue (0.5f), 31);
    EXPECT_NEAR (p.mapLogarithmic (0.5f, false), (20.0 * std::sqrt (1000.0) - 20.0) / 19980.0, 1e-6);
    EXPECT_NEAR (p.mapLogarithmic (0.0306537f, true), 0.5, 1e-4);

    EXPECT_FLOAT_EQ (p.stepToNormalised (0), 0.0f);
    EXPECT_FLOAT_EQ (p.stepToNormalised (999), 1.0f);
    EXPECT_FLOAT_EQ (p.mapLogarithmic (-1.0f, true), 0.0f);
    EXPECT_NEAR (p.mapLogarithmic (2.0f, false), 1.0f, 1e-5) << "clamped input, single precision";
}

TEST (PluginParameter, TwoStepParameterSwitchesAtHalf)
{
    for (juce::uint8 scale : { juce::uint8 (0), juce::uint8 (1) })
    {
        PluginParameter p ("b", "Switch", "", 2, 1.0f, 2.0f, 1.0f, scale);

        EXPECT_TRUE (p.isBoolean());
        EXPECT_TRUE (p.isDiscrete());
        EXPECT_EQ (p.getStepForNormalisedValue (0.49f), 0);
        EXPECT_EQ (p.getStepForNormalisedValue (0.5f), 1);
        EXPECT_EQ (p.stepToNormalised (0), 0.0f) << "exactly 0 even with scale " << (int) scale;
        EXPECT_EQ (p.stepToNormalised (1), 1.0f) << "exactly 1 even with scale " << (int) scale;
        EXPECT_FLOAT_EQ (p.getRealValueForNormalisedValue (0.5f), 2.0f);
    }

    auto many = makeLinear (3, 0.0f, 1.0f);
    EXPECT_FALSE (many.isBoolean());
    EXPECT_FALSE (many.isDiscrete());
}

TEST (PluginParameter, EveryStepSurvivesTheHostRoundTrip)
{
    // A host reads the normalised value and writes it back: the step must not move.
    struct Range
    {
        juce::uint16 steps;
        float minimum, maximum;
        juce::uint8 scale;
    };
    const Range ranges[] = {
        { 1000, 20.0f, 20000.0f, 1 },
        { 65535, 0.01f, 100.0f, 1 },
        { 201, -100.0f, 100.0f, 0 },
        { 65535, 0.0f, 1.0f, 0 },
        { 3, 0.0f, 2.0f, 0 },
        { 2, 0.0f, 1.0f, 0 },
    };

    for (const auto& r : ranges)
    {
        PluginParameter p ("r", "R", "", r.steps, r.minimum, r.maximum, r.minimum, r.scale);

        for (int s = 0; s < r.steps; ++s)
            ASSERT_EQ (p.getStepForNormalisedValue (p.stepToNormalised (s)), s)
                << r.steps << " steps " << r.minimum << ".." << r.maximum << " scale " << (int) r.scale;
    }
}

TEST (PluginParameter, DegenerateConstructionStaysFinite)
{
    PluginParameter oneStep ("a", "A", "", 1, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ (oneStep.numSteps, 2) << "a stepped value needs at least two steps";
    EXPECT_EQ (oneStep.getStepIndex(), 1);

    PluginParameter emptyRange ("b", "B", "", 10, 5.0f, 5.0f, 5.0f);
    EXPECT_EQ (emptyRange.getStepForRealValue (7.0f), 0);
    EXPECT_FLOAT_EQ (emptyRange.getRealValue(), 5.0f);

    // A logarithmic mapping needs minimum > 0: otherwise the parameter maps linearly.
    PluginParameter badLog ("c", "C", "", 11, 0.0f, 10.0f, 5.0f, 1);
    EXPECT_FALSE (badLog.isLogarithmic());
    EXPECT_FLOAT_EQ (badLog.getValue(), 0.5f);
    EXPECT_TRUE (std::isfinite (badLog.mapLogarithmic (0.3f, true)));
}

TEST (PluginParameter, DecimalsFollowTheFractionOfTheStepSize)
{
    struct Case
    {
        juce::uint16 steps;
        float minimum, maximum;
        int expectedDecimals;
        const char* why;
    };
    const Case cases[] = {
        { 11, 0.0f, 10.0f, 0, "step 1: text 0" },
        { 11, 0.0f, 1.0f, 1, "step 0.1: text 0.1" },
        { 5, 0.0f, 1.0f, 2, "step 0.25: text 0.25" },
        { 5, 0.0f, 10.0f, 1, "step 2.5: fraction 0.5" },
        { 4, 0.0f, 1.0f, 4, "step 1/3: 0.333333 clamped to 4" },
        { 101, 0.0f, 0.001f, 3, "step 0.00001: five-character text 1e-05" },
        { 1000, 20.0f, 20000.0f, 0, "step 20: no fraction" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeLinear (c.steps, c.minimum, c.maximum).getDecimals(), c.expectedDecimals) << c.why;
}

TEST (PluginParameter, NumberTexts)
{
    struct Case
    {
        juce::uint16 steps;
        float minimum, maximum, value;
        const char* expected;
        const char* why;
    };
    const Case cases[] = {
        { 20001, 0.0f, 2000.0f, 1234.5f, "1234.", "one decimal, cut to five characters" },
        { 1001, 0.0f, 200000.0f, 100000.0f, "10000", "0 decimals, cut to five characters" },
        { 11, 0.0f, 10.0f, 7.0f, "7", "0 decimals, no point" },
        { 5, 0.0f, 1.0f, 0.25f, "0.25", "two decimals" },
        { 11, 0.0f, 1.0f, 0.3f, "0.3", "one decimal" },
        { 11, 0.0f, 1.0f, 5.0f, "1.0", "clamped to the maximum" },
        { 11, 0.0f, 1.0f, -5.0f, "0.0", "clamped to the minimum" },
        { 21, -1.0f, 1.0f, -0.5f, "-0.5", "negative values keep their sign" },
        { 21, -1.0f, 1.0f, -0.00001f, "0.0", "a value that rounds to zero has no minus sign" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeLinear (c.steps, c.minimum, c.maximum).getTextForRealValue (c.value), juce::String (c.expected)) << c.why;
}

TEST (PluginParameter, TextsUseValueLabelsAndCutByCharacters)
{
    auto p = makeLinear (4, 0.0f, 3.0f);
    p.setValueLabel ("Off", 0.0f);
    p.setValueLabel ("", 1.0f);
    p.setValueLabel (juce::String::fromUTF8 ("\xc3\x9c" "berlaut"), 2.0f);
    p.setValueLabel ("Never", 9.0f); // clamps to the last step
    p.setValueLabel ("Ignored", std::numeric_limits<float>::quiet_NaN());

    EXPECT_EQ (p.getNumValueLabels(), 4);
    EXPECT_EQ (p.getText (0.0f, 0), "Off");
    EXPECT_EQ (p.getText (p.stepToNormalised (1), 0), "1") << "an empty label falls back to the number";
    EXPECT_EQ (p.getText (p.stepToNormalised (3), 0), "Never");
    EXPECT_EQ (p.getText (p.stepToNormalised (3), 3), "Nev") << "a label longer than the maximum is cut";

    // A cut counts characters: the two-byte first character stays whole.
    const auto cut = p.getText (p.stepToNormalised (2), 2);
    EXPECT_EQ (cut, juce::String::fromUTF8 ("\xc3\x9c" "b"));
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (cut.toRawUTF8(), 100));

    EXPECT_EQ (p.getValueLabel (0), "Off");
    EXPECT_EQ (p.getValueLabel (1), "");
    EXPECT_EQ (p.getValueLabel (4), "") << "beyond N";
    EXPECT_EQ (p.getValueLabel (-1), "");

    p.setValueLabel ("Zero", 0.0f);
    EXPECT_EQ (p.getValueLabel (0), "Zero") << "a label is replaced";

    p.setStepIndex (3);
    EXPECT_EQ (p.getCurrentValueAsText(), "Never");

    p.setLabel ("dB");
    EXPECT_EQ (p.getLabel(), "dB");
}

TEST (PluginParameter, HostTextEntryGivesTheNormalisedValueOfTheTypedNumber)
{
    PluginParameter freq ("f", "Freq", "Hz", 1000, 20.0f, 20000.0f, 1000.0f, 1);

    // The framework's own widgets get the number as it stands, whatever the range.
    EXPECT_FLOAT_EQ (freq.getRealValueForText ("440 Hz"), 440.0f);
    EXPECT_FLOAT_EQ (makeLinear (11, 0.0f, 1.0f).getRealValueForText ("440 Hz"), 440.0f);
    EXPECT_FLOAT_EQ (freq.getRealValueForText ("  -12.5dB"), -12.5f);
    EXPECT_FLOAT_EQ (freq.getRealValueForText ("loud"), 0.0f);

    // The host gets a normalised value: typing 440 lands on 440 Hz, not the maximum.
    const float normalised = freq.getValueForText ("440 Hz");
    EXPECT_FLOAT_EQ (normalised, freq.stepToNormalised (21));
    freq.setValue (normalised);
    EXPECT_FLOAT_EQ (freq.getRealValue(), 440.0f);

    EXPECT_FLOAT_EQ (freq.getValueForText ("99999"), 1.0f) << "clamped to the range";
    EXPECT_FLOAT_EQ (freq.getValueForText ("5"), 0.0f);

    auto mode = makeLinear (3, 0.0f, 2.0f);
    mode.setValueLabel ("Low", 0.0f);
    mode.setValueLabel ("Mid", 1.0f);
    mode.setValueLabel ("High", 2.0f);
    EXPECT_FLOAT_EQ (mode.getValueForText ("high"), 1.0f) << "a value label reads back as its step";
    EXPECT_FLOAT_EQ (mode.getValueForText ("Mid"), 0.5f);
    EXPECT_FLOAT_EQ (mode.getValueForText ("2"), 1.0f);

    // Every text the host shows reads back to its own step.
    for (int s = 0; s < 1000; s += 37)
        EXPECT_EQ (freq.getStepForNormalisedValue (freq.getValueForText (freq.getText (freq.stepToNormalised (s), 0))), s);
}

//==============================================================================
TEST (PluginParameter, SettersNotifyAsDocumented)
{
    enum class Expect
    {
        nothing,
        changeOnly,
        notify
    };

    struct Case
    {
        const char* name;
        int startStep;
        std::function<bool (PluginParameter&)> call;
        int expectedStep;
        Expect expected;
    };

    // 0..10 in 11 steps, default 5.
    const Case cases[] = {
        { "setStepIndex new", 5, [] (PluginParameter& p) { return p.setStepIndex (7); }, 7, Expect::notify },
        { "setStepIndex same", 5, [] (PluginParameter& p) { return p.setStepIndex (5); }, 5, Expect::nothing },
        { "setStepIndex N", 5, [] (PluginParameter& p) { return p.setStepIndex (11); }, 5, Expect::nothing },
        { "setStepIndex large", 5, [] (PluginParameter& p) { return p.setStepIndex (60000); }, 5, Expect::nothing },
        { "setNormalisedValue", 5, [] (PluginParameter& p) { return p.setNormalisedValue (0.2f); }, 2, Expect::notify },
        { "setNormalisedValue same", 2, [] (PluginParameter& p) { return p.setNormalisedValue (0.21f); }, 2, Expect::nothing },
        { "setNormalisedValue NaN", 2, [] (PluginParameter& p) { return p.setNormalisedValue (std::nanf ("")); }, 2, Expect::nothing },
        { "setRealValue", 5, [] (PluginParameter& p) { return p.setRealValue (3.2f); }, 3, Expect::notify },
        { "setRealValue beyond", 5, [] (PluginParameter& p) { return p.setRealValue (50.0f); }, 10, Expect::notify },
        { "setRealValue below", 5, [] (PluginParameter& p) { return p.setRealValue (-50.0f); }, 0, Expect::notify },
        { "setRealValue same", 3, [] (PluginParameter& p) { return p.setRealValue (2.9f); }, 3, Expect::nothing },
        { "setRealValueWithoutNotifyingHost", 5, [] (PluginParameter& p) { return p.setRealValueWithoutNotifyingHost (8.0f); }, 8, Expect::changeOnly },
        { "setRealValueWithoutNotifyingHost same", 8, [] (PluginParameter& p) { return p.setRealValueWithoutNotifyingHost (8.0f); }, 8, Expect::nothing },
        { "resetToDefault", 9, [] (PluginParameter& p) { return p.resetToDefault(); }, 5, Expect::notify },
        { "resetToDefault at default", 5, [] (PluginParameter& p) { return p.resetToDefault(); }, 5, Expect::nothing },
        { "stepBy up", 5, [] (PluginParameter& p) { return p.stepBy (3); }, 8, Expect::notify },
        { "stepBy clamps up", 5, [] (PluginParameter& p) { return p.stepBy (3000); }, 10, Expect::notify },
        { "stepBy clamps down", 5, [] (PluginParameter& p) { return p.stepBy (-3000); }, 0, Expect::notify },
        { "stepBy zero", 5, [] (PluginParameter& p) { return p.stepBy (0); }, 5, Expect::nothing },
        { "stepBy at top", 10, [] (PluginParameter& p) { return p.stepBy (1); }, 10, Expect::nothing },
        { "stepUp", 5, [] (PluginParameter& p) { return p.stepUp(); }, 6, Expect::notify },
        { "stepUp at top", 10, [] (PluginParameter& p) { return p.stepUp(); }, 10, Expect::nothing },
        { "stepDown", 5, [] (PluginParameter& p) { return p.stepDown(); }, 4, Expect::notify },
        { "stepDown at bottom", 0, [] (PluginParameter& p) { return p.stepDown(); }, 0, Expect::nothing },
        { "setValue (host)", 5, [] (PluginParameter& p) { p.setValue (0.9f); return true; }, 9, Expect::changeOnly },
        { "setValue (host) same", 9, [] (PluginParameter& p) { p.setValue (0.9f); return false; }, 9, Expect::nothing },
    };

    for (const auto& c : cases)
    {
        auto p = makeLinear (11, 0.0f, 10.0f, 5.0f);
        p.setStepIndex ((juce::uint16) c.startStep);

        NotificationCounter counter (p);
        counter.clear();

        const bool changed = c.call (p);
        counter.deliver();

        EXPECT_EQ (p.getStepIndex(), c.expectedStep) << c.name;
        EXPECT_EQ (changed, c.expected != Expect::nothing) << c.name;
        EXPECT_EQ (counter.changeMessages, c.expected == Expect::nothing ? 0 : 1) << c.name;
        EXPECT_EQ (counter.hostNotifications, c.expected == Expect::notify ? 1 : 0) << c.name;

        if (c.expected == Expect::notify)
            EXPECT_FLOAT_EQ (counter.lastNotifiedValue, p.getValue()) << c.name << ": the host gets the normalised value";
    }
}

TEST (PluginParameter, SeveralChangesBeforeDeliveryGiveOneMessage)
{
    auto p = makeLinear (11, 0.0f, 10.0f);
    NotificationCounter counter (p);

    p.setStepIndex (1);
    p.setStepIndex (2);
    p.setStepIndex (3);
    counter.deliver();

    EXPECT_EQ (counter.changeMessages, 1);
    EXPECT_EQ (counter.hostNotifications, 3);
}

TEST (PluginParameter, ChangesOffTheMessageThreadAreDeliveredOnIt)
{
    auto p = makeLinear (101, 0.0f, 100.0f);
    NotificationCounter counter (p);

    std::thread audioThread ([&p] {
        for (int i = 1; i <= 50; ++i)
            p.setValue ((float) i / 100.0f);
    });
    audioThread.join();

    EXPECT_EQ (p.getStepIndex(), 50);

    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return counter.changeMessages > 0; }));

    EXPECT_GE (counter.changeMessages, 1);
    EXPECT_LE (counter.changeMessages, 2) << "a burst of changes gives one message, not one per change";
    EXPECT_TRUE (counter.deliveredOnMessageThread.load());
}

TEST (PluginParameter, ConstructorFormsAndIdentity)
{
    PluginParameter plain ("Cutoff", "Cutoff", "Hz", 128, 0.0f, 127.0f, 64.0f);
    EXPECT_EQ (plain.getParameterID(), "Cutoff");
    EXPECT_EQ (plain.getName (100), "Cutoff");
    EXPECT_EQ (plain.getName (3), "Cut");

    PluginParameter accented ("Gain", juce::String::fromUTF8 ("\xc3\x84rger"), "", 2, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ (accented.getName (2), juce::String::fromUTF8 ("\xc3\x84r")) << "a cut name keeps its two-byte first character";
    EXPECT_EQ (plain.getLabel(), "Hz");
    EXPECT_EQ (plain.getNumSteps(), 128);
    EXPECT_FALSE (plain.isGlobal());
    EXPECT_EQ (plain.getStepIndex(), 64);
    EXPECT_FLOAT_EQ (plain.getDefaultValue(), 64.0f / 127.0f);

    PluginParameter global ("Arp1", "Arp note", "", 25, -12.0f, 12.0f, 100.0f, 0, 1, 3);
    EXPECT_TRUE (global.isGlobal());
    EXPECT_EQ (global.getStepIndex(), 24) << "the default is clamped to the range";
    EXPECT_EQ (global.getDefaultStepIndex(), 24);
}
