/*
 * Builds and runs the section of one LFO. The constructor derives the parameter ids from the
 * index, creates the controls, brings their state in line with the current values and only then
 * registers for changes and starts the ticker. Change messages from three parameters drive which
 * controls are enabled and what the Speed caption says. The ticker separately polls the
 * processor's readout for this LFO and feeds the indicator. Destruction undoes this in the
 * opposite direction, ending the callbacks before the controls they use.
 */
#include "LFOPanel.h"

#include <bassoria/BassoriaProcessor.h>
#include <gui/mixins/ShowingCheck.h>

LFOPanel::LFOPanel (BassoriaProcessor& owner, int lfoIndex, BassoriaPanelHost& panelHost)
    : FoldingPanel (panelHost)
    , processor (owner)
    , index (lfoIndex)
{
    auto& p = processor;
    // Ids count from one: index 0 gives the prefix "LFO1", so id ("Sped") is "LFO1Sped". The
    // lambda refers to the local L and must not be kept beyond the constructor.
    const auto L = "LFO" + juce::String (index + 1);
    const auto id = [&L] (const char* suffix) { return L + suffix; };

    keyMode = parameter (p, id ("KeyT"));
    speedAsDuration = parameter (p, id ("SpdD"));
    continuous = parameter (p, id ("Cont"));
    enable = parameter (p, id ("Enbl"));
    unipolar = parameter (p, id ("UniP"));

    enableButton = std::make_unique<PluginParameterToggleButton> (enable, "xLFO" + juce::String (index + 1), SymbolStyle::power, 1, 0);
    waveformSelector = std::make_unique<ItemSelector> (parameter (p, id ("Wave")), host.getPopupParent());

    speedKnob = makeKnob (p, id ("Sped"), "Speed", false);
    // Adds the modulation amounts to the Speed knob's popup. For index 0 the ids are
    // "LFO1LFO1Speed", "LFO1LFO2Speed" and "MW2LFO1Speed": in the first two this LFO's prefix
    // comes first, in the last one it follows the source.
    addPopupSliders (p, { { speedKnob.get(), "xLFO1", id ("LFO1Speed"), true, {} },
                          { speedKnob.get(), "xLFO2", id ("LFO2Speed"), true, {} },
                          { speedKnob.get(), "MW", "MW2" + L + "Speed", true, {} } });

    delaySlider = std::make_unique<PluginParameterSlider> (parameter (p, id ("Dela")), "Delay");
    cyclesSlider = std::make_unique<PluginParameterSlider> (parameter (p, id ("Cycl")), "Cycles");
    for (auto* s : { delaySlider.get(), cyclesSlider.get() })
        s->setSliderStyle (juce::Slider::LinearBar);

    infiniteButton = std::make_unique<PluginParameterTextButton> ("Inf", continuous, 1, 0);
    phaseKnob = makeKnob (p, id ("Phse"), "Phase", true);
    doubleButton = std::make_unique<PluginParameterModifierButton> ("x2", parameter (p, id ("Sped")), PluginParameterModifierButton::multiply, 2.0f);
    halveButton = std::make_unique<PluginParameterModifierButton> ("/2", parameter (p, id ("Sped")), PluginParameterModifierButton::divide, 2.0f);

    // Both buttons write keyMode, Key sync as 1 and Host sync as 2, with 0 for neither;
    // updateKeyMode() tests for these numbers.
    keySyncButton = std::make_unique<PluginParameterToggleButton> (keyMode, "Key sync", SymbolStyle::pianoKeyboard, 1, 0);
    hostSyncButton = std::make_unique<PluginParameterToggleButton> (keyMode, "Host sync", SymbolStyle::skipToEnd, 2, 0);
    tempoSyncButton = std::make_unique<PluginParameterToggleButton> (parameter (p, id ("Sync")), "Tempo sync", SymbolStyle::eighthNote, 1, 0);
    // Name first, then clear: the name is taken from the text that the next call removes.
    for (auto* b : { keySyncButton.get(), hostSyncButton.get(), tempoSyncButton.get() })
    {
        b->setName (b->getButtonText());
        b->setButtonText ({});
    }
    unipolarButton = std::make_unique<PluginParameterToggleButton> (unipolar, "Uni", SymbolStyle::centredText, 1, 0);
    durationButton = std::make_unique<PluginParameterTextButton> ("1/x", speedAsDuration, 1, 0);

    // The layout, the tooltip and the child list call front() unchecked, so the vector has to hold
    // at least this one button.
    envelopeButtons.push_back (std::make_unique<PluginParameterTextButton> ("Env", parameter (p, id ("EnvI")), 1, 0));
    envelopeButtons.front()->hideBackground();

    indicator = std::make_unique<EnvelopeIndicator>();

    enableButton->setBackgroundMode (BackgroundMode::never);
    for (auto* b : { keySyncButton.get(), hostSyncButton.get(), tempoSyncButton.get(), unipolarButton.get() })
        b->setBackgroundMode (BackgroundMode::always);

    waveformSelector->setTooltip ("Select the LFO waveform type");
    speedKnob->setTooltip ("Set the LFO speed or frequency, expressed in beats or in seconds");
    delaySlider->setTooltip ("Set the LFO pre-delay in beats if tempo sync is enabled, or in seconds if tempo sync is disabled");
    cyclesSlider->setTooltip ("Set the LFO nr of periods");
    infiniteButton->setTooltip ("Set the LFO nr of periods to infinite");
    phaseKnob->setTooltip ("Set the LFO waveform phase");
    doubleButton->setTooltip ("Double the current speed of the LFO");
    halveButton->setTooltip ("Divide the current speed of the LFO by two");
    keySyncButton->setTooltip ("Enable key sync - if enabled, the LFO will re-start the cycle every time a key on event is received");
    hostSyncButton->setTooltip ("Enable host sync - if enabled, the LFO will run in sync with the host playhead - if supported by the host");
    tempoSyncButton->setTooltip ("Enable tempo synced parameters - if enabled, all values are related to BPM instead of time in seconds");
    unipolarButton->setTooltip ("Set the LFO output to unipolar (only producing positive values)");
    durationButton->setTooltip ("Enable LFO speed expressed as duration if enabled - or as frequency if disabled.");
    envelopeButtons.front()->setTooltip (juce::String ("Select envelope ") + "Env" + " to modulate the output of this LFO");

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             enableButton.get(), waveformSelector.get(), speedKnob.get(), delaySlider.get(), cyclesSlider.get(),
             infiniteButton.get(), phaseKnob.get(), doubleButton.get(), halveButton.get(), keySyncButton.get(),
             hostSyncButton.get(), tempoSyncButton.get(), unipolarButton.get(), durationButton.get(),
             envelopeButtons.front().get(), indicator.get() })
        addPanelChild (*c);

    // Brings the controls in line with the stored values, since no change message arrives for a
    // value that was set earlier. updateKeyMode() also covers Cycles.
    updateKeyMode();
    updateSpeedCaption();
    for (auto* parameterToFollow : { keyMode, speedAsDuration, continuous })
        parameterToFollow->addChangeListener (this);

    // Started last, as a tick uses the indicator.
    ticker.start (timerIntervalMs);
}

LFOPanel::~LFOPanel()
{
    // Ticks and change messages stop before the first control is destroyed, because their handlers
    // dereference the knob, the sliders and the indicator. The list must match the one in the
    // constructor, or a parameter would keep a pointer to a deleted panel.
    ticker.stop();
    for (auto* parameterToFollow : { keyMode, speedAsDuration, continuous })
        parameterToFollow->removeChangeListener (this);

    indicator.reset();
    envelopeButtons.clear();
    durationButton.reset();
    unipolarButton.reset();
    tempoSyncButton.reset();
    hostSyncButton.reset();
    keySyncButton.reset();
    halveButton.reset();
    doubleButton.reset();
    phaseKnob.reset();
    infiniteButton.reset();
    cyclesSlider.reset();
    delaySlider.reset();
    speedKnob.reset();
    waveformSelector.reset();
    enableButton.reset();
}

// Mode 1 enables Delay and "Inf", modes 0 and 2 disable them. The Speed popup is available in
// modes 0 and 1 and closed off in mode 2. Cycles depends on the mode too, so it is refreshed at
// the end.
void LFOPanel::updateKeyMode()
{
    const int k = keyMode->getStepIndex();
    speedKnob->setPopupEnabled (k != 2);
    delaySlider->setEnabled (k == 1);
    infiniteButton->setEnabled (k == 1);
    updateCycles();
}

// Cycles needs two conditions, key mode 1 and "Inf" off, and is therefore recomputed when either
// parameter changes. With mode 1 and "Inf" on it is disabled, as a count has no meaning for an
// endless run.
void LFOPanel::updateCycles()
{
    cyclesSlider->setEnabled (keyMode->getStepIndex() == 1 && continuous->getStepIndex() == 0);
}

void LFOPanel::updateSpeedCaption()
{
    speedKnob->setLabelText (speedAsDuration->getStepIndex() != 0 ? "Time" : "Speed");
}

// Each source refreshes just what depends on it; a change of mode reaches updateCycles() through
// updateKeyMode().
void LFOPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == keyMode)
        updateKeyMode();
    else if (source == speedAsDuration)
        updateSpeedCaption();
    else if (source == continuous)
        updateCycles();
}

void LFOPanel::timerCallback()
{
    const bool showing = showingTest ? showingTest() : isShowingOnScreen (*this);
    // Stays 0 while the panel is hidden or disabled or the LFO is off, so the indicator drops to
    // empty instead of freezing at its last level.
    float level = 0.0f;
    if (showing && isEnabled() && enable->getStepIndex() != 0)
    {
        // index must lie within the lfoDisplay array, as it is used unchecked.
        float v = processor.getReadouts().lfoDisplay[index].load (std::memory_order_relaxed);
        // A bipolar value is moved from -1..1 to 0..1, so -1 gives 0 and 0.5 gives 0.75. A
        // unipolar value is used as it is.
        if (unipolar->getStepIndex() == 0)
            v = 0.5f * v + 0.5f;
        // Catches values outside the range, for example -0.2 in unipolar mode, which becomes 0.
        level = juce::jlimit (0.0f, 1.0f, v);
    }
    indicator->setLevel (level);
}

void LFOPanel::mouseUp (const juce::MouseEvent& e)
{
    if (isOwnRelease (e))
        host.showLfoPanel (index);
}

void LFOPanel::resized()
{
    // Everything is a multiple of u with the division last, so it truncates once: with u = 10, 45
    // * u / 4 is 112. The envelope button and the indicator follow the right edge; the other
    // controls keep fixed positions from the left and reach up to 16 * u.
    const int u = sizeUnit, W = getWidth();

    enableButton->setBounds (u / 3, u / 4, 4 * u, u);
    waveformSelector->setBounds (5 * u, u / 4, 6 * u, u);
    envelopeButtons.front()->setBounds (W - u / 3 - 3 * u, u / 4, 3 * u / 2, u);
    indicator->setBounds (W - u, u / 4, u / 2, u);

    speedKnob->setBounds (9 * u / 4, 2 * u, 3 * u, 9 * u / 2);
    speedKnob->setLabelHeight (u);
    phaseKnob->setBounds (45 * u / 4, 2 * u, 3 * u, 9 * u / 2);
    phaseKnob->setLabelHeight (u);

    // The small buttons form two rows, at 2.5 and 4.5 units, beside the knobs, which span 2 to 6.5
    // units. The sliders start where the knobs end.
    durationButton->setBounds (u / 2, 5 * u / 2, 3 * u / 2, u);
    tempoSyncButton->setBounds (u / 2, 9 * u / 2, 3 * u / 2, u);
    doubleButton->setBounds (22 * u / 4, 5 * u / 2, 3 * u / 2, u);
    halveButton->setBounds (22 * u / 4, 9 * u / 2, 3 * u / 2, u);
    keySyncButton->setBounds (19 * u / 2, 5 * u / 2, 3 * u / 2, u);
    hostSyncButton->setBounds (19 * u / 2, 9 * u / 2, 3 * u / 2, u);
    infiniteButton->setBounds (29 * u / 2, 5 * u / 2, 3 * u / 2, u);
    unipolarButton->setBounds (29 * u / 2, 9 * u / 2, 3 * u / 2, u);

    // The text box size depends on the unit, so it is set again with each layout: u = 16 gives a
    // box of 30 by 16.
    for (auto* s : { delaySlider.get(), cyclesSlider.get() })
        s->setTextBoxStyle (juce::Slider::TextBoxAbove, false, 15 * u / 8, u);
    delaySlider->setBounds (u / 2, 13 * u / 2, 26 * u / 4, 6 * u / 4);
    cyclesSlider->setBounds (19 * u / 2, 13 * u / 2, 26 * u / 4, 6 * u / 4);
}
