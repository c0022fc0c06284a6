/*
 * Builds the noise generator's folding panel: a header row of switches and a type menu above a row
 * of six knobs. The constructor binds the controls to parameters, hands the knobs and their extra
 * sliders to addPopupSliders, and then adds the children. The index goes into the enable button's
 * label and decides the flag that mouseUp passes to the host.
 */
#include "VCNPanel.h"

#include "GroupedChoiceMenu.h"
#include "LookAndFeel_Bassoria.h"

#include <bassoria/BassoriaProcessor.h>

VCNPanel::VCNPanel (BassoriaProcessor& owner, int noiseIndex, BassoriaPanelHost& panelHost)
    : FoldingPanel (panelHost)
    , processor (owner)
    , index (noiseIndex)
{
    auto& p = processor;

    enableButton = std::make_unique<PluginParameterToggleButton> (parameter (p, "V1VCN1Enabl"), "VCN" + juce::String (index + 1), SymbolStyle::power, 1, 0);
    tuneKnob = makeKnob (p, "V1VCN1TuneO", "Tune", false);
    qKnob = makeKnob (p, "V1VCN1QO", "Q", false);
    burstKnob = makeKnob (p, "V1VCN1Burst", "Burst", false);
    panKnob = makeKnob (p, "V1VCN1Pan", "Pan", false);
    levelKnob = makeKnob (p, "V1VCN1Level", "Level", false);
    stereoButton = std::make_unique<PluginParameterToggleButton> (parameter (p, "V1VCN1Stereo"), "Str", SymbolStyle::overlappingRings, 1, 0);
    punchKnob = makeKnob (p, "V1VCN1Punch", "Punch", false);

    // The list is needed only while the menu is filled. The finished menu stays in noiseMenu,
    // since the drop-down receives its address and not the object.
    NoiseTypeChoices types;
    makeNoiseTypeChoices (types);
    noiseMenu = std::make_unique<juce::PopupMenu> (makeGroupedChoiceMenu (types, MenuItemIdRule::valueId));
    noiseDropDown = std::make_unique<PluginParameterPopupMenu> (parameter (p, "V1VCN1Wavef"), host.getPopupParent(), noiseMenu.get());

    // Built after the knobs because the entries hold their addresses. For l = 0 the loop adds
    // "V1LFO1VCN1Level" and "V1LFO1VCN1Pan". The LFO, envelope and gate entries carry a link
    // obtained from the host; the others pass an empty one.
    std::vector<PopupSliderEntry> entries;
    for (int l = 0; l < 2; ++l)
    {
        const auto L = "V1LFO" + juce::String (l + 1) + "VCN1";
        const auto text = "xLFO" + juce::String (l + 1);
        entries.push_back ({ levelKnob.get(), text, L + "Level", true, host.lfoLink (l) });
        entries.push_back ({ panKnob.get(), text, L + "Pan", true, host.lfoLink (l) });
    }
    entries.push_back ({ levelKnob.get(), "Env", "V1Env1VCN1Level", true, host.envelopeLink (false) });
    entries.push_back ({ panKnob.get(), "Env", "V1Env1VCN1Pan", true, host.envelopeLink (false) });
    entries.push_back ({ levelKnob.get(), "Gate", "V1Gat1VCN1Level", true, host.gateLink (false) });
    entries.push_back ({ panKnob.get(), "Gate", "V1Gat1VCN1Pan", true, host.gateLink (false) });
    entries.push_back ({ tuneKnob.get(), "PB", "V1VCN1PB2Note", true, {} });
    entries.push_back ({ tuneKnob.get(), "Rnd", "V1VCN1Rnd2Note", true, {} });
    // The one entry here with a false flag: it sets the time of the punch effect, where the others
    // route a modulation source to a knob.
    entries.push_back ({ punchKnob.get(), "Time", "V1VCN1PuncT", false, {} });
    entries.push_back ({ levelKnob.get(), "Vel", "V1VCN1Vel2Lev", true, {} });
    addPopupSliders (p, entries);

    tuneKnob->getKnob().setColour (LookAndFeel_Bassoria::knobTintColourId, juce::Colour (0xffff4040));
    punchKnob->getKnob().setColour (LookAndFeel_Bassoria::knobTintColourId, juce::Colour (0xff80ffa0));
    panKnob->getKnob().setColour (LookAndFeel_Bassoria::knobTintColourId, juce::Colour (0xff0080ff));
    levelKnob->getKnob().setColour (LookAndFeel_Bassoria::knobTintColourId, juce::Colour (0xffe07b1d));

    enableButton->setTooltip ("Enable or disable the VCN");
    noiseDropDown->setTooltip ("Select VCN noise spectrum type");
    tuneKnob->setTooltip ("Set the frequency offset of the VCN in semitones");
    qKnob->setTooltip ("Set the noise spectrum resonance");
    burstKnob->setTooltip ("Set the burst effect amount for the VCN");
    panKnob->setTooltip ("Set the stereo panorama value");
    levelKnob->setTooltip ("Set the VCN output level");
    stereoButton->setTooltip ("Enable the stereo noise synthesis mode, generating independent noise for every output channel");
    punchKnob->setTooltip ("Set the punch effect amount; a positive or negative value will shortly increase or decrease the frequency offset");

    enableButton->setBackgroundMode (BackgroundMode::never);
    stereoButton->setBackgroundMode (BackgroundMode::never);

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             enableButton.get(), tuneKnob.get(), qKnob.get(), burstKnob.get(), panKnob.get(), levelKnob.get(),
             stereoButton.get(), punchKnob.get(), noiseDropDown.get() })
        addPanelChild (*c);
}

VCNPanel::~VCNPanel()
{
    // The drop-down goes first because it was given the menu's address. The remaining controls are
    // destroyed with the members after this body, while the component base they are children of
    // still exists.
    noiseDropDown.reset();
    noiseMenu.reset();
}

void VCNPanel::mouseUp (const juce::MouseEvent& e)
{
    // Releases that isOwnRelease rejects do nothing. The host takes a flag here, not a number:
    // index 0 passes false, any other index true.
    if (isOwnRelease (e))
        host.showVcnPanel (index != 0);
}

void VCNPanel::resized()
{
    const int u = sizeUnit, W = getWidth();

    // The enable button, menu and stereo button use the same formulas as in VCOPanel, so the
    // header rows of both panels line up at equal width and unit.
    enableButton->setBounds (u / 4, u / 4, 3 * u, u);
    noiseDropDown->setBounds (35 * u / 4, u / 4, 6 * u, u);
    stereoButton->setBounds (W - 23 * u / 4, u / 4, u, u);

    // Six knobs of 3u leave a to share out: a sixth between neighbours and a twelfth at each end.
    // With W = 600 and u = 20, a = 240, s = 100 and x0 = 20, so the knobs start at 20, 120 and so
    // on up to 520, and the last ends 20 before the edge.
    const int a = W - 18 * u, s = a / 6 + 3 * u, x0 = a / 12;
    int k = 0;
    // This list sets the order on screen, which differs from the order in which the children were
    // added: Punch stands between Burst and Pan.
    for (auto* knob : { tuneKnob.get(), qKnob.get(), burstKnob.get(), punchKnob.get(), panKnob.get(), levelKnob.get() })
    {
        knob->setBounds (x0 + k++ * s, 5 * u / 2, 3 * u, 5 * u);
        knob->setLabelHeight (u);
    }
}
