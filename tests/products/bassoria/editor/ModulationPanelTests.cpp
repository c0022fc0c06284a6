// The LFO, envelope and gate panels: enablement by parameters, live output
// levels, the gate's highlighted step, and the gate and arpeggiator presets
// against tables written out by hand.
#include "PanelTestSupport.h"
#include "PatternPresetTables.h"

#include <bassoria/editor/ArpeggiatorPanel.h>
#include <bassoria/editor/EnvPanel.h>
#include <bassoria/editor/GatePanel.h>
#include <bassoria/editor/LFOPanel.h>
#include <bassoria/editor/PatternPresets.h>

#include <set>

using namespace paneltest;

namespace
{
/** Records which parameters told the host of a change. */
struct HostRecorder : public juce::AudioProcessorParameter::Listener
{
    // Hears changes from its construction on, so a test makes its preparatory writes first. It
    // keeps a reference to the processor and must go before it.
    explicit HostRecorder (BassoriaProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~HostRecorder() override
    {
        // Parameters hold plain pointers to their listeners, so a recorder that ends with a loop
        // pass has to take itself off each one.
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    void parameterValueChanged (int index, float) override
    {
        // Parameters without an id are skipped. The set keeps an id once however often it changes,
        // so a count of 1 means "told at least once".
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            told.insert (p->getParameterID());
    }
    void parameterGestureChanged (int, bool) override {}

    BassoriaProcessor& processor;
    std::set<juce::String> told;
};

using ModulationPanels = PanelFixture;
} // namespace

TEST_F (ModulationPanels, LfoEnablementFollowsKeyModeAndCycles)
{
    // Panel indices start at 0 and ids at 1, so index 1 is bound to the LFO2 parameters.
    LFOPanel lfo (processor, 1, host);

    struct Case
    {
        int keyMode, continuous, duration;
        bool popup, delay, infinite, cycles;
        const char* caption;
    };
    // Key mode 1 is the one that opens delay and infinite, and cycles needs continuous off as
    // well: 1/0 enables all three, 1/1 leaves cycles disabled. Mode 2 disables them and the speed
    // popup. One panel serves every row, so controls have to switch off again as well as on.
    const Case cases[] = {
        { 0, 0, 0, true, false, false, false, "Speed" },
        { 1, 0, 0, true, true, true, true, "Speed" },
        { 1, 1, 0, true, true, true, false, "Speed" },
        { 2, 0, 1, false, false, false, false, "Time" },
        { 2, 1, 1, false, false, false, false, "Time" },
    };
    for (const auto& c : cases)
    {
        param ("LFO2KeyT").setStepIndex ((juce::uint16) c.keyMode);
        param ("LFO2Cont").setStepIndex ((juce::uint16) c.continuous);
        param ("LFO2SpdD").setStepIndex ((juce::uint16) c.duration);
        // The widgets follow change messages, so these have to be delivered before the panel is
        // read.
        pump();
        EXPECT_EQ (lfo.speedKnob->getKnob().isPopupEnabled(), c.popup) << c.keyMode;
        EXPECT_EQ (lfo.delaySlider->isEnabled(), c.delay) << c.keyMode;
        EXPECT_EQ (lfo.infiniteButton->isEnabled(), c.infinite) << c.keyMode;
        EXPECT_EQ (lfo.cyclesSlider->isEnabled(), c.cycles) << c.keyMode << "/" << c.continuous;
    }
}

TEST_F (ModulationPanels, LfoEnablementAfterAProgramLoad)
{
    param ("LFO1KeyT").setStepIndex (2);
    LFOPanel lfo (processor, 0, host);
    EXPECT_FALSE (lfo.delaySlider->isEnabled()) << "the constructor reads the current steps";

    // A state load changes every parameter; the panel follows the change messages.
    juce::MemoryBlock state;
    param ("LFO1KeyT").setStepIndex (1);
    param ("LFO1Cont").setStepIndex (0);
    processor.getStateInformation (state);
    // The state was taken with mode 1. Moving to mode 2 and checking that cycles is disabled makes
    // sure that the enabled controls at the end come from the load and are not left over.
    param ("LFO1KeyT").setStepIndex (2);
    pump();
    ASSERT_FALSE (lfo.cyclesSlider->isEnabled());
    processor.setStateInformation (state.getData(), (int) state.getSize());
    pump();
    EXPECT_TRUE (lfo.delaySlider->isEnabled());
    EXPECT_TRUE (lfo.cyclesSlider->isEnabled());
}

TEST_F (ModulationPanels, KeyAndHostSyncShareOneParameter)
{
    LFOPanel lfo (processor, 0, host);
    auto& k = param ("LFO1KeyT");
    k.setStepIndex (0);
    pump();
    // The mode runs 0, 2, 1, 0: host sync to key sync is a direct switch that doesn't pass through
    // 0.
    click (*lfo.hostSyncButton);
    EXPECT_EQ (k.getStepIndex(), 2);
    click (*lfo.keySyncButton);
    EXPECT_EQ (k.getStepIndex(), 1);
    click (*lfo.keySyncButton);
    EXPECT_EQ (k.getStepIndex(), 0) << "the lit mode goes back to free running";
}

TEST_F (ModulationPanels, IndicatorLevels)
{
    LFOPanel lfo (processor, 0, host);
    EnvPanel env (processor, 0, host);
    bool showing = true;
    // Stands in for the panel's own check of being on screen. Both lambdas capture the flag by
    // reference, so one assignment later hides both panels.
    lfo.showingTest = [&] { return showing; };
    env.showingTest = [&] { return showing; };
    auto& readouts = processor.getReadouts();
    param ("LFO1Enbl").setStepIndex (1);
    param ("Env1Enable").setStepIndex (1);

    struct Case
    {
        float output;
        int unipolar;
        float level;
    };
    // A bipolar output is mapped as (x + 1) / 2, so -1, 0 and 1 become 0, 0.5 and 1. A unipolar
    // output is used as it is and cut off below 0, so 0.5 stays and -0.5 becomes 0.
    const Case cases[] = { { -1.0f, 0, 0.0f }, { 1.0f, 0, 1.0f }, { 0.0f, 0, 0.5f }, { 0.5f, 1, 0.5f }, { -0.5f, 1, 0.0f } };
    for (const auto& c : cases)
    {
        param ("LFO1UniP").setStepIndex ((juce::uint16) c.unipolar);
        readouts.lfoDisplay[0].store (c.output);
        // Calling the timer callback directly reads the stored output at once, with no wait for a
        // real timer.
        lfo.timerCallback();
        EXPECT_FLOAT_EQ (lfo.indicator->getLevel(), c.level) << c.output << " unipolar " << c.unipolar;
    }

    readouts.envelopeDisplay.store (0.7f);
    env.timerCallback();
    EXPECT_FLOAT_EQ (env.indicator->getLevel(), 0.7f);

    // The readout still holds 0.7, so the 0 can come only from the enable parameter.
    param ("Env1Enable").setStepIndex (0);
    env.timerCallback();
    EXPECT_FLOAT_EQ (env.indicator->getLevel(), 0.0f) << "an inactive source shows 0";
    showing = false;
    // The envelope is enabled again so that being hidden is the one reason left for a level of 0.
    param ("Env1Enable").setStepIndex (1);
    env.timerCallback();
    EXPECT_FLOAT_EQ (env.indicator->getLevel(), 0.0f) << "a hidden panel shows 0";
}

TEST_F (ModulationPanels, GateDisabledHighlightsNoStep)
{
    GatePanel gate (processor, 0, host);
    gate.showingTest = [] { return true; };
    auto& readouts = processor.getReadouts();
    readouts.gateDisplayStep.store (5);
    readouts.gateDisplayValue.store (0.2f);

    param ("Gat1Enable").setStepIndex (1);
    gate.timerCallback();
    EXPECT_EQ (gate.stepEditor->getHighlightedStep(), 5);
    // 0.5 x 0.2 + 0.5 = 0.6.
    EXPECT_FLOAT_EQ (gate.indicator->getLevel(), 0.6f) << "0.5 x output + 0.5";

    // The readouts keep step 5 and 0.2, so the panel itself has to drop them; 255 stands for no
    // step.
    param ("Gat1Enable").setStepIndex (0);
    gate.timerCallback();
    EXPECT_EQ (gate.stepEditor->getHighlightedStep(), 255);
    EXPECT_FLOAT_EQ (gate.indicator->getLevel(), 0.0f);
}

TEST_F (ModulationPanels, PresetMenusGroupTheirPatterns)
{
    GatePanel gate (processor, 0, host);
    ArpeggiatorPanel arp (processor, host);

    const auto gateMenu = walkMenu (gate.getPresetMenu());
    ASSERT_EQ (gateMenu.size(), 4u);
    const char* gateGroups[] = { "Length 2", "Length 4", "Length 8", "Length 16" };
    // The groups add up to 4 + 6 + 5 + 5 = 20, the number of gate patterns in the table.
    const size_t gateSizes[] = { 4, 6, 5, 5 };
    for (size_t g = 0; g < 4; ++g)
    {
        EXPECT_EQ (gateMenu[g].text, gateGroups[g]);
        EXPECT_EQ (gateMenu[g].children.size(), gateSizes[g]);
    }
    EXPECT_EQ (gateMenu[0].children[1].text, "Wobble");
    // Second in the menu but id 5: ids number the patterns and do not follow the menu's order. The
    // id is what presetMenuResult receives.
    EXPECT_EQ (gateMenu[0].children[1].id, 5);

    const auto arpMenu = walkMenu (arp.getPresetMenu());
    ASSERT_EQ (arpMenu.size(), 3u);
    EXPECT_EQ (arpMenu[0].text, "Mono basic");
    EXPECT_EQ (arpMenu[1].text, "Mono advanced");
    EXPECT_EQ (arpMenu[2].text, "Poly");
    EXPECT_EQ (arpMenu[1].children[2].text, "Bassline basics");
    EXPECT_EQ (arpMenu[1].children[2].id, 11);
}

TEST_F (ModulationPanels, EveryGatePresetStepForStep)
{
    GatePanel gate (processor, 0, host);
    ASSERT_EQ (std::size (presettables::gatePatterns), 20u);
    for (int r = 1; r <= 20; ++r)
    {
        const auto& expected = presettables::gatePatterns[r - 1];
        // Start from values no pattern has, so that every write is a change the host must hear of.
        param ("Gat1Length").setRealValue (3.0f);
        param ("Gat1Duty").setRealValue (77.0f);
        for (int j = 0; j < 16; ++j)
        {
            param ("Gat1pos" + juce::String (j) + "Level").setRealValue (1.0f);
            // Picks a shape that differs from the expected one: 1 where the pattern has 0,
            // otherwise 0.
            param ("Gat1pos" + juce::String (j) + "Shape").setStepIndex (expected.shapes[j] == 0 ? 1 : 0);
        }
        // Made after the starting values are written, or those writes would already fill the set.
        HostRecorder recorder (processor);
        GatePanel::presetMenuResult (r, &gate);
        EXPECT_EQ ((int) param ("Gat1Length").getRealValue(), expected.length) << expected.name;
        EXPECT_EQ ((int) param ("Gat1Duty").getRealValue(), expected.duty) << expected.name;
        // Covers all 16 steps even for a pattern of length 2, so a preset also has to write the
        // steps past its length.
        for (int j = 0; j < 16; ++j)
        {
            EXPECT_EQ (param ("Gat1pos" + juce::String (j) + "Shape").getStepIndex(), expected.shapes[j]) << expected.name << " step " << j;
            EXPECT_EQ (param ("Gat1pos" + juce::String (j) + "Level").getStepIndex(), expected.levels[j]) << expected.name << " step " << j;
        }
        EXPECT_EQ (recorder.told.count ("Gat1Length"), 1u) << expected.name;
        EXPECT_EQ (recorder.told.count ("Gat1Duty"), 1u) << expected.name << ": the duty reaches the host too";
        for (int j = 0; j < 16; ++j)
        {
            EXPECT_EQ (recorder.told.count ("Gat1pos" + juce::String (j) + "Level"), 1u) << expected.name;
            EXPECT_EQ (recorder.told.count ("Gat1pos" + juce::String (j) + "Shape"), 1u) << expected.name;
        }
    }
}

TEST_F (ModulationPanels, DismissedMenusChangeNothing)
{
    GatePanel gate (processor, 0, host);
    ArpeggiatorPanel arp (processor, host);
    HostRecorder recorder (processor);
    // 0 is the result JUCE gives for a menu closed without a choice.
    GatePanel::presetMenuResult (0, &gate);
    ArpeggiatorPanel::presetMenuResult (0, &arp);
    gate.applyPreset (-3);
    arp.applyPreset (0);
    // One past the 16 arpeggiator presets.
    arp.applyPreset (17);
    juce::Component other;
    // 5 is a valid gate preset, so here it is the component, not a GatePanel, that has to make the
    // callback do nothing.
    GatePanel::presetMenuResult (5, &other);
    EXPECT_TRUE (recorder.told.empty());
}

TEST_F (ModulationPanels, EveryArpPresetSlotForSlot)
{
    ArpeggiatorPanel arp (processor, host);
    ASSERT_EQ (std::size (presettables::arpPatterns), 16u);
    // Works out to 0.0005, the tolerance for begin and end; offset and velocity are compared as
    // whole numbers.
    const float beatStep = 17.0f / 34000.0f;

    for (int r = 1; r <= 16; ++r)
    {
        const auto& expected = presettables::arpPatterns[r - 1];
        // The editor's counter runs on across presets, so each one is checked against the count
        // before it: exactly one deselect per preset.
        const int deselectsBefore = arp.noteEditor->getNumDeselects();
        ArpeggiatorPanel::presetMenuResult (r, &arp);
        EXPECT_EQ (arp.noteEditor->getNumDeselects(), deselectsBefore + 1) << expected.name;
        EXPECT_EQ ((int) param ("ArpDur").getRealValue(), expected.lengthBeats) << expected.name;

        // One panel takes all presets in turn, so slots beyond the pattern's notes must be reset
        // to begin and end -1 with offset and velocity 0. Otherwise notes of a longer pattern
        // before it would stay. Slots count from 1, the notes vector from 0.
        for (int n = 1; n <= 64; ++n)
        {
            const auto A = "Arp" + juce::String (n);
            const bool used = n <= (int) expected.notes.size();
            const auto note = used ? expected.notes[(size_t) n - 1] : presettables::ArpNote { -1.0f, -1.0f, 0, 0 };
            EXPECT_NEAR (param (A + "Beg").getRealValue(), note.begin, beatStep) << expected.name << " slot " << n;
            EXPECT_NEAR (param (A + "End").getRealValue(), note.end, beatStep) << expected.name << " slot " << n;
            EXPECT_EQ ((int) param (A + "Off").getRealValue(), note.offset) << expected.name << " slot " << n;
            EXPECT_EQ ((int) param (A + "Vel").getRealValue(), note.velocity) << expected.name << " slot " << n;
        }
    }
}
