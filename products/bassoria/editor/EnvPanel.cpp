/*
 * Builds one envelope section on top of FoldingPanel: parameter-bound controls, their layout and a
 * live level bar. The constructor looks up parameters through the processor, creates the controls
 * and only then starts the ticker. From then on timerCallback carries the processor's envelope
 * readout to the indicator, one way. A release on the panel's own area goes to the host, which is
 * told which envelope panel to show.
 */
#include "EnvPanel.h"

#include <bassoria/BassoriaProcessor.h>
#include <gui/mixins/ShowingCheck.h>

EnvPanel::EnvPanel (BassoriaProcessor& owner, int envelopeIndex, BassoriaPanelHost& panelHost)
    : FoldingPanel (panelHost)
    , processor (owner)
    , index (envelopeIndex)
{
    auto& p = processor;
    enable = parameter (p, "Env1Enable");

    enableButton = std::make_unique<PluginParameterToggleButton> (enable, "Env", SymbolStyle::power, 1, 0);
    delayKnob = makeKnob (p, "Env1Delay", "Delay", true);
    attackKnob = makeKnob (p, "Env1Attack", "A", true);
    decayKnob = makeKnob (p, "Env1Decay", "D", true);
    sustainKnob = makeKnob (p, "Env1Sustain", "S", true);
    releaseKnob = makeKnob (p, "Env1Release", "R", true);
    loopingButton = std::make_unique<PluginParameterToggleButton> (parameter (p, "Env1Looping"),
                                                                   "Env" + juce::String (index + 1) + " looping", SymbolStyle::loop, 1, 0);
    // The name takes the text first, because the next line replaces the button text.
    loopingButton->setName (loopingButton->getButtonText());
    loopingButton->setButtonText ({});
    indicator = std::make_unique<EnvelopeIndicator>();

    enableButton->setBackgroundMode (BackgroundMode::never);
    loopingButton->setBackgroundMode (BackgroundMode::never);

    enableButton->setTooltip ("Enable or disable this envelope");
    delayKnob->setTooltip ("Set the delay time - the time before the envelope starts after a key-on event");
    attackKnob->setTooltip ("Set the attack time - the time required to reach maximum level");
    decayKnob->setTooltip ("Set the decay time");
    sustainKnob->setTooltip ("Set the sustain level - the level of this voice when holding a key");
    releaseKnob->setTooltip ("Set the release time - the time it takes to decay after a key is released");
    loopingButton->setTooltip ("Enable or disble looping between attack and decay stages until a key off event is received");

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             enableButton.get(), delayKnob.get(), attackKnob.get(), decayKnob.get(), sustainKnob.get(),
             releaseKnob.get(), loopingButton.get(), indicator.get() })
        addPanelChild (*c);

    // Started last, since timerCallback uses enable and indicator without a null check.
    ticker.start (timerIntervalMs);
}

EnvPanel::~EnvPanel()
{
    // Stopped before the controls go, because a tick after indicator.reset() would dereference
    // null.
    ticker.stop();
    indicator.reset();
    loopingButton.reset();
    releaseKnob.reset();
    sustainKnob.reset();
    decayKnob.reset();
    attackKnob.reset();
    delayKnob.reset();
    enableButton.reset();
}

void EnvPanel::timerCallback()
{
    const bool showing = showingTest ? showingTest() : isShowingOnScreen (*this);
    // A hidden, disabled or switched-off envelope feeds 0 to the indicator, so the bar drops
    // instead of freezing at its last level.
    const bool active = showing && isEnabled() && enable->getStepIndex() != 0;
    // Relaxed order is enough: one value is read for display and no other data depends on it.
    indicator->setLevel (active ? processor.getReadouts().envelopeDisplay.load (std::memory_order_relaxed) : 0.0f);
}

void EnvPanel::mouseUp (const juce::MouseEvent& e)
{
    if (isOwnRelease (e))
        host.showEnvPanel (index != 0);
}

void EnvPanel::resized()
{
    const int u = sizeUnit, W = getWidth();

    enableButton->setBounds (u / 3, u / 4, 3 * u, u);
    loopingButton->setBounds (W - u / 3 - 3 * u, u / 4, 3 * u / 2, u);
    indicator->setBounds (W - u, u / 4, u / 2, u);

    // Five knobs of 4u take 20u and the remaining width is split over the four gaps between them.
    // With u = 10 and W = 240, d is 50, so the knobs start at 0, 50, 100, 150 and 200 and the last
    // ends at 240.
    const int d = 4 * u + (W - 20 * u) / 4;
    int i = 0;
    for (auto* knob : { delayKnob.get(), attackKnob.get(), decayKnob.get(), sustainKnob.get(), releaseKnob.get() })
    {
        knob->setBounds (i++ * d, 5 * u / 2, 4 * u, 5 * u);
        knob->setLabelHeight (u);
    }
}
