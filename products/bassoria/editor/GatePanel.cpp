/*
 * Builds and runs the gate's section of the editor. The constructor looks up the parameters,
 * creates the controls bound to them, passes those to the folding base and starts the ticker.
 * After that, a change message from the duration parameter rewrites the Speed caption, while every
 * tick copies the processor's gate readouts into the step editor and the indicator. Presets go
 * from the button through an asynchronous menu to a static completion, which finds the panel again
 * and applies the pattern. The ticker may run only while the step editor and the indicator exist,
 * which fixes where it starts and stops.
 */
#include "GatePanel.h"

#include "GroupedChoiceMenu.h"
#include "PatternPresets.h"

#include <bassoria/BassoriaProcessor.h>
#include <gui/mixins/ShowingCheck.h>
#include <gui/lookandfeel/PlatformTraits.h>

GatePanel::GatePanel (BassoriaProcessor& owner, juce::uint8 gateIndex, BassoriaPanelHost& panelHost)
    : FoldingPanel (panelHost)
    , processor (owner)
    , index (gateIndex)
{
    auto& p = processor;
    enable = parameter (p, "Gat1Enable");
    speedAsDuration = parameter (p, "Gat1SpdD");

    enableButton = std::make_unique<PluginParameterToggleButton> (enable, "Gate", SymbolStyle::power, 1, 0);
    durationButton = std::make_unique<PluginParameterTextButton> ("1/x", speedAsDuration, 1, 0);
    tempoSyncButton = std::make_unique<PluginParameterToggleButton> (parameter (p, "Gat1Sync"), "Tempo sync", SymbolStyle::eighthNote, 1, 0);
    speedKnob = makeKnob (p, "Gat1Sped", "Speed", true);
    doubleButton = std::make_unique<PluginParameterModifierButton> ("x2", parameter (p, "Gat1Sped"), PluginParameterModifierButton::multiply, 2.0f);
    halveButton = std::make_unique<PluginParameterModifierButton> ("/2", parameter (p, "Gat1Sped"), PluginParameterModifierButton::divide, 2.0f);
    lengthKnob = makeKnob (p, "Gat1Length", "Length", true);
    // Key sync and Host sync edit the same parameter with the values 1 and 2, so choosing one
    // replaces the other.
    keySyncButton = std::make_unique<PluginParameterToggleButton> (parameter (p, "Gat1KeyT"), "Key sync", SymbolStyle::pianoKeyboard, 1, 0);
    hostSyncButton = std::make_unique<PluginParameterToggleButton> (parameter (p, "Gat1KeyT"), "Host sync", SymbolStyle::skipToEnd, 2, 0);
    // The text has to be copied into the name before it is cleared; in the other order the name
    // would end up empty. The buttons then show just their symbol.
    for (auto* b : { tempoSyncButton.get(), keySyncButton.get(), hostSyncButton.get() })
    {
        b->setName (b->getButtonText());
        b->setButtonText ({});
    }
    dutyKnob = makeKnob (p, "Gat1Duty", "Duty", true);
    stepEditor = std::make_unique<GateEditor> (p, index, (juce::uint8) 16);
    presetsButton = std::make_unique<CustomToggleButton> ("Presets", SymbolStyle::triangleDown);
    // A click opens the menu and must not leave the button latched, so its toggle state stays out
    // of the click handling.
    presetsButton->setClickingTogglesState (false);
    presetsButton->onClick = [this] { showPresetsMenu(); };
    indicator = std::make_unique<EnvelopeIndicator>();

    GatePatternChoices patterns;
    makeGatePatternChoices (patterns);
    // A menu reports 0 when it is dismissed, so ids are shifted by one: value id 0 becomes item 1
    // and stays distinct from "nothing chosen". The menu is built once here and reused for each
    // showing.
    presetMenu = makeGroupedChoiceMenu (patterns, MenuItemIdRule::valueIdPlusOne);

    enableButton->setBackgroundMode (BackgroundMode::never);
    tempoSyncButton->setBackgroundMode (BackgroundMode::always);
    keySyncButton->setBackgroundMode (BackgroundMode::never);
    hostSyncButton->setBackgroundMode (BackgroundMode::never);
    presetsButton->setBackgroundMode (BackgroundMode::never);

    enableButton->setTooltip ("Enable or disable this gate");
    speedKnob->setTooltip ("Set the gate speed or frequency, expressed in beats or in seconds");
    durationButton->setTooltip ("Enable gate speed expressed as duration if enabled - or as frequency if disabled");
    tempoSyncButton->setTooltip ("Enable tempo synced parameters - if enabled, all values are related to BPM instead of time in seconds");
    doubleButton->setTooltip ("Double the current speed of the gate");
    halveButton->setTooltip ("Divide the current speed of the gate");
    lengthKnob->setTooltip ("Set the length of the sequence in nr of steps");
    keySyncButton->setTooltip ("Enable key sync - if enabled, the gate will re-start the cycle every time a key-on event is received");
    hostSyncButton->setTooltip ("Enable host sync - if enabled, the LFO will run in sync with the host playhead - if supported by the host");
    dutyKnob->setTooltip ("Set the duty cycle duration");
    presetsButton->setTooltip ("Bring up a list of gate preset patterns");

    // The list type is spelled out because the pointers have different classes and auto could not
    // deduce a common one.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             enableButton.get(), durationButton.get(), tempoSyncButton.get(), speedKnob.get(), doubleButton.get(),
             halveButton.get(), lengthKnob.get(), keySyncButton.get(), hostSyncButton.get(), dutyKnob.get(),
             stepEditor.get(), presetsButton.get(), indicator.get() })
        addPanelChild (*c);

    // The listener reports later changes only, so the caption is first set from the current value.
    // The ticker starts last because its callback dereferences stepEditor and indicator.
    updateSpeedCaption();
    speedAsDuration->addChangeListener (this);
    ticker.start (timerIntervalMs);
}

GatePanel::~GatePanel()
{
    // Both sources of callbacks are cut off before any control goes: a tick would use the step
    // editor and the indicator, a change message the speed knob. The broadcaster holds a plain
    // pointer to this panel, so leaving it registered would leave that pointer dangling.
    ticker.stop();
    speedAsDuration->removeChangeListener (this);

    indicator.reset();
    presetsButton.reset();
    stepEditor.reset();
    dutyKnob.reset();
    hostSyncButton.reset();
    keySyncButton.reset();
    lengthKnob.reset();
    halveButton.reset();
    doubleButton.reset();
    speedKnob.reset();
    tempoSyncButton.reset();
    durationButton.reset();
    enableButton.reset();
}

void GatePanel::applyPreset (int itemId)
{
    PatternPresets::applyGatePattern (processor, itemId);
}

// Static because the menu can outlive the panel. If the panel was deleted meanwhile, JUCE passes a
// null component, the cast yields null and the choice is dropped.
void GatePanel::presetMenuResult (int result, juce::Component* component)
{
    if (result <= 0)
        return;
    if (auto* panel = dynamic_cast<GatePanel*> (component))
        panel->applyPreset (result);
}

void GatePanel::showPresetsMenu()
{
    auto& button = *presetsButton;
    // Rows are taller on touch systems. The added 0.5 rounds to the nearest pixel: a 17 pixel
    // button gives 23.8 + 0.5, cut to 24, or 34 on Android and iOS.
    const float rowFactor = (isAndroidSystem() || isIOSSystem()) ? 2.0f : 1.4f;
    auto options = juce::PopupMenu::Options()
                       .withTargetComponent (&button)
                       .withParentComponent (host.getPopupParent())
                       .withStandardItemHeight ((int) ((float) button.getHeight() * rowFactor + 0.5f))
                       .withMinimumWidth (button.getWidth());
    // Set at each showing, so the menu uses the look the panel has now and not the one it had when
    // the menu was built.
    presetMenu.setLookAndFeel (&getLookAndFeel());
    presetMenu.showMenuAsync (options, juce::ModalCallbackFunction::forComponent (&GatePanel::presetMenuResult,
                                                                                  static_cast<juce::Component*> (this)));
}

// A non-zero step means that the speed is given as a duration, so the knob reads "Time".
void GatePanel::updateSpeedCaption()
{
    speedKnob->setLabelText (speedAsDuration->getStepIndex() != 0 ? "Time" : "Speed");
}

void GatePanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == speedAsDuration)
        updateSpeedCaption();
}

void GatePanel::timerCallback()
{
    // An empty showingTest counts as false here, which selects the real check.
    const bool showing = showingTest ? showingTest() : isShowingOnScreen (*this);
    if (showing && isEnabled() && enable->getStepIndex() != 0)
    {
        // The two relaxed loads are independent, so step and value may stem from different
        // moments; that is enough for a display.
        const auto& readouts = processor.getReadouts();
        stepEditor->setHighlightedStep (readouts.gateDisplayStep.load (std::memory_order_relaxed));
        // Maps -1..1 to 0..1: a value of -1 gives 0, 0 gives 0.5 and 1 gives 1.
        indicator->setLevel (0.5f * readouts.gateDisplayValue.load (std::memory_order_relaxed) + 0.5f);
    }
    else
    {
        // Runs on every tick while the gate is off, disabled or hidden, so a step or level from
        // the last active tick does not linger.
        stepEditor->setHighlightedStep (GateEditor::noStep);
        indicator->setLevel (0.0f);
    }
}

// The host takes a flag instead of the index: index 0 sends false, any other index true.
void GatePanel::mouseUp (const juce::MouseEvent& e)
{
    if (isOwnRelease (e))
        host.showGatePanel (index != 0);
}

void GatePanel::resized()
{
    // Sizes multiply before they divide, so a fraction is cut once: with u = 10, 9 * u / 4 is 22,
    // while 9 * (u / 4) would be 18.
    const int u = sizeUnit, W = getWidth();

    enableButton->setBounds (u / 3, u / 4, 4 * u, u);
    presetsButton->setBounds (4 * u, u / 4, 4 * u, u);
    keySyncButton->setBounds (W - 5 * u - u / 3, u / 4, 3 * u / 2, u);
    hostSyncButton->setBounds (W - u / 3 - 3 * u, u / 4, 3 * u / 2, u);
    indicator->setBounds (W - u, u / 4, u / 2, u);

    stepEditor->setBounds (u / 3, 2 * u, W - 2 * u / 3, 2 * u);

    // Top of the knob row, half a unit below the step editor, which ends at 4 * u. Length and Duty
    // are placed from the right edge and move with the width; Speed and its buttons stay at the
    // left.
    const int l = 9 * u / 2;
    durationButton->setBounds (u / 2, l + 3 * u / 4, 3 * u / 2, u);
    tempoSyncButton->setBounds (u / 2, l + 9 * u / 4, 3 * u / 2, u);
    speedKnob->setBounds (9 * u / 4, l, 3 * u, 4 * u);
    doubleButton->setBounds (21 * u / 4, l + 3 * u / 4, 3 * u / 2, u);
    halveButton->setBounds (21 * u / 4, l + 9 * u / 4, 3 * u / 2, u);
    lengthKnob->setBounds (W - 6 * u, l, 3 * u, 4 * u);
    dutyKnob->setBounds (W - 3 * u, l, 3 * u, 4 * u);
    for (auto* knob : { speedKnob.get(), lengthKnob.get(), dutyKnob.get() })
        knob->setLabelHeight (u);
}
