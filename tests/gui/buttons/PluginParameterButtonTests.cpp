// The parameter buttons: what a click writes, what a change message shows,
// radio groups, the modifier operations and their range rule, and the text
// button as a plain push button when unbound.
#include <gui/buttons/PluginParameterModifierButton.h>
#include <gui/buttons/PluginParameterTextButton.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <core/PluginParameter.h>

#include <ImageProbe.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
const juce::Colour bg { 0xff161610 };

// A maximum below the minimum, as by default, means none was given: the range becomes 0 to
// numSteps - 1, so step index and real value are the same number. makeParameter (11) runs from 0
// to 10 in steps of 1. The tests count on a new parameter standing at its minimum, step 0.
std::unique_ptr<PluginParameter> makeParameter (int numSteps, float minimum = 0.0f, float maximum = -1.0f)
{
    if (maximum < minimum)
        maximum = (float) (numSteps - 1);
    return std::make_unique<PluginParameter> ("Switch", "Switch name", "", (juce::uint16) numSteps, minimum, maximum, minimum);
}

// Counts the parameter's notified writes (setStepIndex and setRealValue tell
// the listeners; the host's own setValue does not).
struct WriteCounter : juce::AudioProcessorParameter::Listener
{
    // Listens from construction to destruction and holds the parameter by reference, so it must be
    // declared after the parameter, which then outlives it. Earlier writes are not counted.
    explicit WriteCounter (PluginParameter& p) : parameter (p) { parameter.addListener (this); }
    ~WriteCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++writes; }
    // Pure virtual in the listener, so it has to be there; gestures are not writes.
    void parameterGestureChanged (int, bool) override {}

    PluginParameter& parameter;
    int writes = 0;
};

// A click as the message queue delivers it, then the parameter's change message.
void clickAndDeliver (juce::Button& button, PluginParameter* parameter)
{
    // triggerClick only posts a message. The button acts on it when the loop below runs, and
    // ignores it if it is disabled by then, which the modifier table relies on.
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    // Null stands for a button with no parameter to wait for. Otherwise a change message still
    // pending is delivered here and now, so the button's state after this call does not depend on
    // the loop's timing.
    if (parameter != nullptr)
        parameter->dispatchPendingMessages();
}
} // namespace

//==============================================================================
TEST (PluginParameterToggleButton, ClickWritesTheOnStepThenTheOffStep)
{
    auto parameter = makeParameter (2);
    PluginParameterToggleButton button (parameter.get(), {}, 8);
    WriteCounter counter (*parameter);

    EXPECT_FALSE (button.getToggleState());
    clickAndDeliver (button, parameter.get());
    EXPECT_EQ (parameter->getStepIndex(), 1);
    EXPECT_TRUE (button.getToggleState());

    clickAndDeliver (button, parameter.get());
    EXPECT_EQ (parameter->getStepIndex(), 0);
    EXPECT_FALSE (button.getToggleState());
    // One write for each click: showing the change message must not write back to the parameter.
    EXPECT_EQ (counter.writes, 2);
}

TEST (PluginParameterToggleButton, AHostChangeTurnsItOnWithoutWriting)
{
    auto parameter = makeParameter (2);
    PluginParameterToggleButton button (parameter.get(), {}, 8);
    WriteCounter counter (*parameter);

    // 1.0 is the normalised end of the range, step 1 of 2. setValue does not call the listeners,
    // so the counter stays at 0 unless the button itself writes.
    parameter->setValue (1.0f); // the host's own write
    EXPECT_FALSE (button.getToggleState()) << "shown only at the change message";
    parameter->dispatchPendingMessages();

    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (counter.writes, 0);
    EXPECT_EQ (parameter->getStepIndex(), 1);
}

TEST (PluginParameterToggleButton, OnlyItsOwnOnStepTurnsItOn)
{
    auto parameter = makeParameter (3);
    // The last two arguments are the on step 2 and the off step 0. Step 1 is neither, and must
    // show as off.
    PluginParameterToggleButton button (parameter.get(), {}, 13, 2, 0);

    struct Case { int step; bool on; };
    for (const auto& c : { Case { 0, false }, Case { 1, false }, Case { 2, true }, Case { 1, false } })
    {
        parameter->setStepIndex ((juce::uint16) c.step);
        parameter->dispatchPendingMessages();
        EXPECT_EQ (button.getToggleState(), c.on) << "step " << c.step;
    }
}

TEST (PluginParameterToggleButton, ChangeMessagesOfOtherBroadcastersAreIgnored)
{
    auto parameter = makeParameter (2);
    auto other = makeParameter (2);
    PluginParameterToggleButton button (parameter.get(), {}, 8);

    other->setStepIndex (1);
    // Called directly because the button is bound to the first parameter. The other one is at step
    // 1 and the button's own at step 0, so a button that took its state from the sender would turn
    // on.
    button.changeListenerCallback (other.get());
    EXPECT_FALSE (button.getToggleState());
}

TEST (PluginParameterToggleButton, TakesNameTextAndIdentifierFromItsParameterUnlessGivenAText)
{
    auto parameter = makeParameter (2);
    PluginParameterToggleButton named (parameter.get(), {}, 67);
    PluginParameterToggleButton texted (parameter.get(), "HQ", 13);

    EXPECT_EQ (named.getName(), "Switch name");
    EXPECT_EQ (named.getButtonText(), "Switch name");
    EXPECT_EQ (named.getComponentID(), "Switch");
    EXPECT_EQ (texted.getButtonText(), "HQ");
    EXPECT_EQ (texted.getName(), "Switch name");
    EXPECT_TRUE (named.isEnabled());
}

TEST (PluginParameterToggleButton, UnboundAtConstructionItIsAPlainToggleUntilBound)
{
    // Editors build some toggles without a parameter (the beat-sync, enable and
    // pin buttons) and use them as plain toggles, or bind them later.
    PluginParameterToggleButton button (nullptr, {}, 19);
    EXPECT_TRUE (button.isEnabled());
    clickAndDeliver (button, nullptr);
    EXPECT_TRUE (button.getToggleState()) << "the click still flips it";

    auto parameter = makeParameter (2);
    // The click has left the button on while the new parameter is at step 0, so binding has to
    // overwrite the state, not just register for later changes.
    button.setParameter (parameter.get());
    EXPECT_FALSE (button.getToggleState()) << "shows the parameter at once";
    EXPECT_TRUE (button.isEnabled());

    // Null here differs from null at construction, which leaves the button enabled. The parameter
    // is declared after the button and destroyed before it, so this also ends the binding while
    // both exist.
    button.setParameter (nullptr);
    EXPECT_FALSE (button.isEnabled()) << "unbinding disables it";
}

TEST (PluginParameterToggleButton, SetOnStepAndSetOffStepReReadTheParameter)
{
    auto parameter = makeParameter (4);
    parameter->setStepIndex (2);
    // Without step arguments the on step is 1 and the off step 0, so step 2 shows as off.
    PluginParameterToggleButton button (parameter.get(), {}, 13);
    EXPECT_FALSE (button.getToggleState());

    button.setOnStep (2);
    EXPECT_EQ (button.getOnStep(), 2);
    EXPECT_TRUE (button.getToggleState()) << "at once, without a change message";

    // On step and off step are now both 2: whichever of them a click writes, the parameter stays
    // at 2.
    button.setOffStep (2);
    EXPECT_EQ (button.getOffStep(), 2);

    // Now a radio button: clicking the selected one keeps it selected.
    clickAndDeliver (button, parameter.get());
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (parameter->getStepIndex(), 2);

    button.setOnStep (3);
    EXPECT_FALSE (button.getToggleState());
}

TEST (PluginParameterToggleButton, WhenClickingDoesNotToggleAClickWritesNothing)
{
    auto parameter = makeParameter (3);
    // Step 2 is neither the on step 1 nor the off step 0, so a write of either would also show in
    // the final step.
    parameter->setStepIndex (2);
    PluginParameterToggleButton remove (parameter.get(), {}, 10);
    remove.setClickingTogglesState (false);
    WriteCounter counter (*parameter);

    int clicks = 0;
    remove.onClick = [&] { ++clicks; };
    clickAndDeliver (remove, parameter.get());

    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (counter.writes, 0);
    EXPECT_EQ (parameter->getStepIndex(), 2);
}

//==============================================================================
TEST (PluginParameterTextButton, ThreeRadioButtonsSelectTheirStepAndTheSelectedOneStaysOn)
{
    auto parameter = makeParameter (3);
    // Each button has its own index as both on step and off step. The test sets no JUCE radio
    // group: what joins the three is the shared parameter, whose change message lets each show
    // whether its step is the current one.
    PluginParameterTextButton first ("1", parameter.get(), 0, 0);
    PluginParameterTextButton second ("2", parameter.get(), 1, 1);
    PluginParameterTextButton third ("3", parameter.get(), 2, 2);
    PluginParameterTextButton* buttons[] = { &first, &second, &third };

    const auto expectSelected = [&] (int selected, const char* when)
    {
        EXPECT_EQ (parameter->getStepIndex(), selected) << when;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (buttons[i]->getToggleState(), i == selected) << when << ": button " << i;
    };

    expectSelected (0, "at first");
    clickAndDeliver (second, parameter.get());
    expectSelected (1, "after clicking the second");
    // A plain toggle would go off here. With equal steps a click has only step 1 to write, and the
    // button must end up on.
    clickAndDeliver (second, parameter.get());
    expectSelected (1, "after clicking the second again");
    clickAndDeliver (third, parameter.get());
    expectSelected (2, "after clicking the third");
    clickAndDeliver (first, parameter.get());
    expectSelected (0, "after clicking the first");
}

TEST (PluginParameterTextButton, TwoArgumentFormTogglesStepsOneAndZero)
{
    auto parameter = makeParameter (2);
    PluginParameterTextButton button ("Low latency", parameter.get());
    EXPECT_EQ (button.getOnStep(), 1);
    EXPECT_EQ (button.getOffStep(), 0);
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_TRUE (button.isOpaque());
    EXPECT_EQ (button.getBackgroundMode(), 0);

    clickAndDeliver (button, parameter.get());
    EXPECT_EQ (parameter->getStepIndex(), 1);
    EXPECT_TRUE (button.getToggleState());
    clickAndDeliver (button, parameter.get());
    EXPECT_EQ (parameter->getStepIndex(), 0);
    EXPECT_FALSE (button.getToggleState());
}

TEST (PluginParameterTextButton, UnboundItIsAPlainPushButton)
{
    PluginParameterTextButton button ("OK");
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    clickAndDeliver (button, nullptr);
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (button.getClickingTogglesState());
    EXPECT_TRUE (button.isEnabled());

    // Bound and unbound again: back to a push button, switched off, still enabled.
    auto parameter = makeParameter (2);
    // Binding makes clicks toggle, so the next click writes step 1 and leaves the button on for
    // the unbinding to undo.
    button.setParameter (parameter.get());
    clickAndDeliver (button, parameter.get());
    EXPECT_TRUE (button.getToggleState());
    // Created after the bound click, so that only writes from here on count.
    WriteCounter counter (*parameter);

    // The parameter stays at step 1, yet the button must go off because it no longer shows it.
    // Unlike the toggle button, this one stays enabled, since it still works as a push button.
    button.setParameter (nullptr);
    EXPECT_FALSE (button.getToggleState());
    clickAndDeliver (button, parameter.get());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (counter.writes, 0);
    EXPECT_TRUE (button.isEnabled());
}

TEST (PluginParameterTextButton, PaintsItsBodyAndTextOnlyUnderTheLookAndFeel)
{
    LookAndFeel_KR lookAndFeel;
    PluginParameterTextButton button ("Freeze");
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (80, 24);

    // The probe at (4, 12) is near the left edge at mid-height, clear of the text, so it sees the
    // body or, once that is hidden, the fill under it.
    const auto withBody = krtest::paintToImage (button);
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (withBody, 4.0f, 12.0f), bg, 4)) << "mode 0: the body";

    button.hideBackground();
    EXPECT_EQ (button.getBackgroundMode(), 2);
    const auto hidden = krtest::paintToImage (button);
    EXPECT_TRUE (krtest::pixelMatches (hidden, 4.0f, 12.0f, bg)) << "no body, the opaque fill only";
    EXPECT_FALSE (krtest::isOneColour (hidden)) << "the text";

    // Under a look-and-feel of another class the button paints nothing at all. One colour alone
    // would also fit a plain fill, so the alpha of 0 is checked as well.
    juce::LookAndFeel_V4 other;
    button.setLookAndFeel (&other);
    const auto foreign = krtest::paintToImage (button);
    EXPECT_TRUE (krtest::isOneColour (foreign));
    EXPECT_EQ (foreign.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (PluginParameterTextButton, MouseHandlersAnimateOnlyWhileEnabled)
{
    LookAndFeel_KR lookAndFeel;
    juce::Component window;
    PluginParameterTextButton button ("Section A");
    button.setLookAndFeel (&lookAndFeel);
    window.addAndMakeVisible (button);
    button.setBounds (5, 5, 80, 24);
    krtest::ScopedOnDesktop onDesktop (window, { 100, 100, 100, 40 });
    krtest::PeerMouse mouse (button);

    mouse.moveTo (mouse.centre());
    EXPECT_GT (button.getAnimationValue(), 0.0f);
    mouse.press (mouse.centre());
    // -1 marks a pressed button; hovering gives values above 0, and rest is 0.
    EXPECT_EQ (button.getAnimationValue(), -1.0f);
    mouse.release (mouse.centre());
    mouse.leave();

    button.setEnabled (false);
    EXPECT_EQ (button.getAnimationValue(), 0.0f) << "a change of enablement resets the animation";
    // Moving in again would start the hover animation if the button were enabled. Disabled, it
    // stays at 0 and JUCE keeps the button state normal.
    mouse.moveTo (mouse.centre());
    EXPECT_EQ (button.getAnimationValue(), 0.0f);
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

//==============================================================================
// One table for the modifier: (operation, amount, parameter, start step) →
// (step after the click, enablement after the change message).
struct ModifierCase
{
    juce::uint8 operation;
    // In units of the real value, not in steps; stepUp and stepDown ignore it.
    float amount;
    int numSteps;
    float minimum, maximum;
    int startStep;
    int expectedStep;
    bool enabledAfter;
    const char* why;
};

TEST (PluginParameterModifierButton, OperationsWriteTheNearestStepWithinTheRange)
{
    using M = PluginParameterModifierButton;

    // Worked row: 1000 steps from 20 to 20000 are (20000 - 20) / 999 = 20 apart, so step 4 is 20 +
    // 4 × 20 = 100. Times 2 gives 200, and (200 - 20) / 20 = step 9. A result outside the range is
    // limited to its end, and one between two steps goes to the nearest, so 4.2 stays at step 4.
    const ModifierCase cases[] = {
        { M::multiply, 2.0f, 11, 0.0f, 10.0f, 3, 6, true, "3 × 2 = 6" },
        { M::multiply, 2.0f, 11, 0.0f, 10.0f, 6, 10, false, "6 × 2 = 12, limited to the maximum 10: now at the end" },
        { M::multiply, 2.0f, 11, 0.0f, 10.0f, 10, 10, false, "at the maximum the button is disabled: the click does nothing" },
        { M::multiply, 2.0f, 1000, 20.0f, 20000.0f, 4, 9, true, "100 × 2 = 200 on a range from 20 in steps of 20" },
        { M::multiply, 1.05f, 11, 0.0f, 10.0f, 4, 4, true, "4 × 1.05 = 4.2 rounds back to step 4: nothing written" },
        { M::divide, 2.0f, 11, 0.0f, 10.0f, 8, 4, true, "8 / 2 = 4" },
        { M::divide, 4.0f, 11, 0.0f, 10.0f, 1, 0, false, "1 / 4 = 0.25 rounds to 0: now at the start" },
        { M::divide, 5.0f, 1000, 20.0f, 20000.0f, 4, 0, false, "100 / 5 = 20, the minimum" },
        { M::divide, 4.0f, 1000, 20.0f, 20000.0f, 3, 0, false, "80 / 4 = 20, limited to the minimum" },
        { M::add, 3.0f, 11, 0.0f, 10.0f, 4, 7, true, "4 + 3 = 7" },
        { M::add, 3.0f, 11, 0.0f, 10.0f, 9, 10, false, "9 + 3 = 12, limited to 10" },
        { M::add, 0.4f, 11, 0.0f, 10.0f, 4, 4, true, "4 + 0.4 does not reach the next step" },
        { M::subtract, 1.0f, 11, 0.0f, 10.0f, 1, 0, false, "1 - 1 = 0: now at the start" },
        { M::subtract, 1.0f, 11, -5.0f, 5.0f, 3, 2, true, "-2 - 1 = -3 on a range from -5" },
        { M::subtract, 0.3f, 11, 0.0f, 10.0f, 5, 5, true, "5 - 0.3 rounds back to 5" },
        { M::subtract, 1.0f, 11, 0.0f, 10.0f, 0, 0, false, "at step 0 the button is disabled" },
        { M::stepUp, 0.0f, 11, 0.0f, 10.0f, 9, 10, false, "one step up to the last step" },
        { M::stepUp, 0.0f, 5, 0.0f, 1.0f, 2, 3, true, "one step up, whatever the amount" },
        { M::stepDown, 0.0f, 11, 0.0f, 10.0f, 1, 0, false, "one step down to step 0" },
        { M::stepDown, 0.0f, 5, 0.0f, 1.0f, 4, 3, true, "one step down from the last step" },
    };

    for (const auto& c : cases)
    {
        auto parameter = makeParameter (c.numSteps, c.minimum, c.maximum);
        parameter->setStepIndex ((juce::uint16) c.startStep);
        // Delivers the setup's own change before the button exists, so the enablement checked next
        // comes from construction and not from a message.
        parameter->dispatchPendingMessages();

        PluginParameterModifierButton button ("op", parameter.get(), c.operation, c.amount);
        // Downward operations need a step below the current one, upward ones a step above. The
        // amount plays no part: multiply by 1.05 at step 4 of 11 is enabled although the click
        // changes nothing.
        const bool enabledAtStart = (c.operation == M::divide || c.operation == M::subtract || c.operation == M::stepDown)
                                        ? c.startStep > 0
                                        : c.startStep < c.numSteps - 1;
        EXPECT_EQ (button.isEnabled(), enabledAtStart) << c.why << " (at construction)";

        // Rows that start at the end of their direction have a disabled button, which drops the
        // click, so their expected step equals the start step.
        clickAndDeliver (button, parameter.get());

        EXPECT_EQ (parameter->getStepIndex(), c.expectedStep) << c.why;
        EXPECT_EQ (button.isEnabled(), c.enabledAfter) << c.why;
        EXPECT_FALSE (button.getToggleState()) << c.why << ": never stays on";
    }
}

TEST (PluginParameterModifierButton, MinusOneIsReEnabledAfterAChangeAwayFromStepZero)
{
    auto parameter = makeParameter (11);
    PluginParameterModifierButton minus ("- 1", parameter.get(), PluginParameterModifierButton::subtract, 1.0f);
    EXPECT_FALSE (minus.isEnabled());

    parameter->setStepIndex (3);
    EXPECT_FALSE (minus.isEnabled()) << "enablement follows the change message";
    parameter->dispatchPendingMessages();
    EXPECT_TRUE (minus.isEnabled());
}

TEST (PluginParameterModifierButton, TimesTwoAtTheMaximumIsDisabledAndOtherwiseReachesIt)
{
    auto parameter = makeParameter (11);
    parameter->setStepIndex (10);
    PluginParameterModifierButton times ("x 2", parameter.get(), PluginParameterModifierButton::multiply, 2.0f);
    EXPECT_FALSE (times.isEnabled());

    parameter->setStepIndex (7);
    // Without this the button would still be disabled and the click below would be dropped.
    parameter->dispatchPendingMessages();
    EXPECT_TRUE (times.isEnabled());
    clickAndDeliver (times, parameter.get());
    EXPECT_EQ (parameter->getStepIndex(), 10) << "7 × 2 exceeds 10: the maximum is written";
    EXPECT_FALSE (times.isEnabled());
}

TEST (PluginParameterModifierButton, IsATextButtonWithItsBodyAlwaysDrawnThatNeverToggles)
{
    auto parameter = makeParameter (3);
    parameter->setStepIndex (1); // the toggle's on step: the modifier must not show as on
    PluginParameterModifierButton button ("+", parameter.get(), PluginParameterModifierButton::stepUp, 0.0f);

    EXPECT_EQ (button.getSymbolStyle(), 13);
    EXPECT_EQ (button.getBackgroundMode(), 0);
    EXPECT_FALSE (button.getClickingTogglesState());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getButtonText(), "+");

    PluginParameterModifierButton unbound ("+", nullptr, PluginParameterModifierButton::stepUp, 0.0f);
    clickAndDeliver (unbound, nullptr);
    EXPECT_FALSE (unbound.getToggleState());
}
