/*
 * Runs a state against a small test processor and follows the values between the live parameters,
 * the bank of programs, the two state slots and the clipboard. The parameters hold the current
 * values; a switch of program or slot first stores them in the place being left, then applies what
 * the new place holds, if anything. The tests therefore set parameter steps first, call the
 * switching method and then read both sides. The clipboard is shared by the living states, so a
 * test that expects it empty needs all earlier states gone.
 */
#include "StateTestProcessor.h"

using namespace krtest;

TEST (PluginState, ConstructionFillsTheBankWithDefaults)
{
    StateTestProcessor processor;
    // Step 3 differs from the default of 50, so finding 50 after construction proves that program
    // 0 was applied.
    processor.gain->setStepIndex (3);

    auto state = makeState (processor, { testPluginCode, 3 });

    EXPECT_EQ (state->getNumPrograms(), 3);
    EXPECT_EQ (state->getNumValues(), 5);
    EXPECT_EQ (state->getCurrentProgramIndex(), 0);
    EXPECT_EQ (state->getNumStateSlots(), 2);
    EXPECT_EQ (state->getCurrentStateSlot(), 0);
    EXPECT_FALSE (state->stateSlotHasProgram (0));
    EXPECT_FALSE (state->stateSlotHasProgram (1));

    for (int i = 0; i < 3; ++i)
    {
        auto* program = state->getProgram (i);
        EXPECT_STREQ (program->getName(), "Default");
        EXPECT_EQ (program->getValue (0), 50);
        EXPECT_EQ (program->getValue (1), 1);
        EXPECT_EQ (program->getValue (2), 0) << "a parameter of another class stores 0";
        EXPECT_EQ (program->getValue (3), 49);
    }

    // The apply flag set the parameters to program 0.
    EXPECT_EQ (processor.gain->getStepIndex(), 50);

    EXPECT_EQ (state->getGuiWidth(), 800);
    EXPECT_EQ (state->getGuiHeight(), 500);
    EXPECT_EQ (state->getGuiColourTheme(), 8);
    EXPECT_TRUE (state->getGuiTooltip());
    EXPECT_EQ (state->getGuiScaleMode(), 0);
    // The minimum is a quarter of the default size both ways, 800 / 4 = 200 and 500 / 4 = 125, so
    // it keeps the ratio 800 / 500 = 1.6.
    EXPECT_EQ (state->getMinimumGuiWidth(), 200);
    EXPECT_EQ (state->getMinimumGuiHeight(), 125);
    EXPECT_DOUBLE_EQ (state->getDefaultAspectRatio(), 1.6);
}

TEST (PluginState, WithoutApplyTheParametersKeepTheirSteps)
{
    StateTestProcessor processor;
    processor.gain->setStepIndex (3);
    StateOptions options;
    options.apply = false;
    auto state = makeState (processor, options);
    EXPECT_EQ (processor.gain->getStepIndex(), 3);
}

TEST (PluginState, ProgramSwitchesStoreAndRestoreParameters)
{
    StateTestProcessor processor;
    auto state = makeState (processor, { testPluginCode, 3 });

    processor.gain->setStepIndex (10);
    processor.sync->setStepIndex (1);
    // Leaving program 0 stores gain 10 in it before program 2 is applied. In the opposite order
    // the default 50 would overwrite the parameter first and the edit would be lost.
    state->setCurrentProgramIndex (2);

    EXPECT_EQ (state->getProgram (0)->getValue (0), 10);
    EXPECT_EQ (processor.gain->getStepIndex(), 50) << "program 2 still has the default";
    EXPECT_EQ (processor.sync->getStepIndex(), 1) << "a global parameter keeps its value";
    // Value 4 belongs to the global parameter: its 1 is written into all three programs, so
    // switching cannot bring back an older value.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (state->getProgram (i)->getValue (4), 1);

    processor.gain->setStepIndex (20);
    state->setCurrentProgramIndex (0);
    EXPECT_EQ (processor.gain->getStepIndex(), 10);
    EXPECT_EQ (state->getProgram (2)->getValue (0), 20);

    // Out of range and unchanged indices do nothing.
    state->setCurrentProgramIndex (3);
    state->setCurrentProgramIndex (-1);
    EXPECT_EQ (state->getCurrentProgramIndex(), 0);
}

TEST (PluginState, NamesAndCategories)
{
    StateTestProcessor processor;
    auto state = makeState (processor);

    const std::string hundred (100, 'x');
    state->setProgramName (1, hundred.c_str());
    EXPECT_EQ (std::string (state->getProgramName (1)), std::string (63, 'x'));

    state->setProgramName (1, nullptr);
    // The bank made here has two programs, so index 2 is just past its end: the write is dropped
    // and the read gives a null pointer instead of a name.
    state->setProgramName (2, "ignored");
    EXPECT_EQ (state->getProgramName (2), nullptr);
    EXPECT_EQ (state->getProgramName (-1), nullptr);

    state->setCurrentProgramName ("Lead");
    state->setCurrentProgramCategory ("Synth");
    EXPECT_STREQ (state->getCurrentProgramName(), "Lead");
    EXPECT_STREQ (state->getCurrentProgramCategory(), "Synth");

    // A bank of no programs has no current program either, so the getters give null, and saving
    // reports failure without touching the block handed in.
    PluginState empty (testPluginCode, makerCode, &processor, 0, 800, 500, 0);
    EXPECT_EQ (empty.getCurrentProgramName(), nullptr);
    EXPECT_EQ (empty.getPrograms(), nullptr);
    EXPECT_EQ (empty.getFirstProgram(), nullptr);
    juce::MemoryBlock block ("untouched", 9);
    EXPECT_FALSE (empty.getStateInformation (block));
    EXPECT_EQ (block.toString(), "untouched");
}

TEST (PluginState, StateSlotsAAndB)
{
    StateTestProcessor processor;
    auto state = makeState (processor);

    processor.gain->setStepIndex (30);

    // Into the empty slot B: A receives the current program, no parameter moves.
    state->selectStateSlot (1);
    EXPECT_EQ (state->getCurrentStateSlot(), 1);
    ASSERT_TRUE (state->stateSlotHasProgram (0));
    EXPECT_FALSE (state->stateSlotHasProgram (1));
    EXPECT_EQ (state->getStateSlotProgram (0)->getValue (0), 30);
    EXPECT_EQ (processor.gain->getStepIndex(), 30);

    // Change things in B, go back to A: B is stored, A restored.
    processor.gain->setStepIndex (70);
    processor.mode->setStepIndex (3);
    state->selectStateSlot (0);
    // Slot A was filled on leaving it, with gain 30 and mode still at its default of 1. Both come
    // back, although B had moved them to 70 and 3.
    EXPECT_EQ (processor.gain->getStepIndex(), 30);
    EXPECT_EQ (processor.mode->getStepIndex(), 1);
    ASSERT_TRUE (state->stateSlotHasProgram (1));
    EXPECT_EQ (state->getStateSlotProgram (1)->getValue (0), 70);

    // nextStateSlot toggles between the two.
    state->nextStateSlot();
    EXPECT_EQ (state->getCurrentStateSlot(), 1);
    EXPECT_EQ (processor.gain->getStepIndex(), 70);
    state->nextStateSlot();
    EXPECT_EQ (state->getCurrentStateSlot(), 0);
    EXPECT_EQ (processor.gain->getStepIndex(), 30);

    // Out-of-range and current slots change nothing.
    for (int index : { -1, 2, 18, 0 })
    {
        state->selectStateSlot (index);
        EXPECT_EQ (state->getCurrentStateSlot(), 0);
    }
    EXPECT_EQ (state->getNumStateSlots(), 2);
    EXPECT_FALSE (state->stateSlotHasProgram (2));
}

TEST (PluginState, TwoInstancesShareOneClipboard)
{
    // Declared before the states, the processors are destroyed after them, so no state outlives
    // the processor it was given.
    StateTestProcessor processorA, processorB;

    {
        auto a = makeState (processorA);
        auto b = makeState (processorB);
        EXPECT_EQ (a->getProgramClipboard(), b->getProgramClipboard());
        EXPECT_FALSE (b->clipboardHasProgram());

        processorA.gain->setStepIndex (12);
        a->setCurrentProgramName ("Copied");
        a->copyProgramToClipboard();
        EXPECT_TRUE (b->clipboardHasProgram());

        // Pasting goes into the current program of the second instance and also sets its
        // parameters, hence both the step and the name are checked.
        b->pasteProgramFromClipboard();
        EXPECT_EQ (processorB.gain->getStepIndex(), 12);
        EXPECT_STREQ (b->getCurrentProgramName(), "Copied");

        // Closing the first keeps the clipboard.
        a.reset();
        EXPECT_TRUE (b->clipboardHasProgram());
    }

    // The last one closed deleted it: a new instance starts empty.
    StateTestProcessor processorC;
    auto c = makeState (processorC);
    EXPECT_FALSE (c->clipboardHasProgram());
}

TEST (PluginState, ClipboardFollowsTheValueCountOfTheLastCopy)
{
    // A state of another value count copies into a new clipboard program
    // rather than failing silently; pasting refuses the mismatched record.
    StateTestProcessor processor;
    auto state = makeState (processor);

    // A processor without parameters gives programs of 0 values, the simplest way to get a count
    // other than 5.
    juce::AudioProcessorGraph otherProcessor; // no parameters at all
    PluginState other (testPluginCode, makerCode, &otherProcessor, 1, 100, 100, 0);

    other.copyProgramToClipboard();
    ASSERT_TRUE (state->clipboardHasProgram());
    EXPECT_EQ (state->getProgramClipboard()->getProgram()->getNumValues(), 0u);

    processor.gain->setStepIndex (5);
    state->pasteProgramFromClipboard();
    // The clipboard record has 0 values and the program 5, so the paste is refused and gain keeps
    // its 5.
    EXPECT_EQ (processor.gain->getStepIndex(), 5);

    state->copyProgramToClipboard();
    // Copying back replaces the 0-value record by one of 5 values, so a mismatch does not block
    // later copies.
    EXPECT_EQ (state->getProgramClipboard()->getProgram()->getNumValues(), 5u);
}

TEST (PluginState, GuiScaleFactor)
{
    StateTestProcessor processor;
    auto state = makeState (processor); // default size 800 x 500

    struct Case
    {
        int width, height, margin;
        float heightFactor;
        bool large;
        juce::uint8 scaleMode;
        float expected;
        const char* why;
    };

    // The scale is the smaller of width / 800 and height / 500, then shaped by the mode and the
    // cap. For 1600 x 500 that is min (2, 1) = 1. For 8000 x 5000 it is 10, cut to 4 or 2 by the
    // flag. In the last row the height gives (512 - 12) * 1.03 / 500 = 1.03, which is below the
    // width ratio of about 1.1, so the height decides.
    const Case cases[] = {
        { 800, 500, 0, 1.0f, true, 0, 1.0f, "default size" },
        { 1600, 500, 0, 1.0f, true, 0, 1.0f, "the smaller of the two ratios" },
        { 1600, 1000, 0, 1.0f, true, 0, 2.0f, "double size" },
        { 1600, 1000, 0, 1.0f, true, 2, std::sqrt (2.0f), "mode 2 takes the root above 1" },
        { 400, 250, 0, 1.0f, true, 2, 0.5f, "mode 2 leaves scales below 1" },
        { 8000, 5000, 0, 1.0f, true, 0, 4.0f, "large scales capped at 4" },
        { 8000, 5000, 0, 1.0f, false, 0, 2.0f, "otherwise capped at 2" },
        { 900, 512, 12, 1.03f, false, 0, (512 - 12) * 1.03f / 500.0f, "margin and height factor" },
    };

    for (const auto& c : cases)
    {
        // One state serves all cases, so size and mode are both set each time; a mode 2 left from
        // an earlier row would change the result of a later one.
        state->setGuiSize (c.width, c.height);
        state->setGuiScaleMode (c.scaleMode);
        EXPECT_FLOAT_EQ (state->getGuiScaleFactor (c.margin, c.heightFactor, c.large), c.expected) << c.why;
    }
}
