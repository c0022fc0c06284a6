/*
 * Puts the filter's controls and the amplifier's envelope sliders into one folding panel and binds
 * them by identifier to the processor's parameters. The constructor makes the menu and controls
 * first, then passes the knobs with their extra modulation sliders to addPopupSliders, and adds
 * the children last. In resized one value, the top of the knob row, is derived from the unit and
 * the height, and the option buttons and envelope sliders hang on it. paint reads the attack
 * slider's position back, so the bands follow the last layout.
 */
#include "VCFPanel.h"

#include "GroupedChoiceMenu.h"
#include "LookAndFeel_Bassoria.h"

#include <bassoria/BassoriaProcessor.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

VCFPanel::VCFPanel (BassoriaProcessor& owner, BassoriaPanelHost& panelHost)
    : FoldingPanel (panelHost)
    , processor (owner)
{
    auto& p = processor;
    auto* type = parameter (p, "V1VCFConfg");

    // The choice list only feeds the menu and ends with the constructor. The menu itself is kept
    // in typeMenu because the drop-down is handed its bare address.
    VcfTypeChoices types;
    makeVcfTypeChoices (types);
    typeMenu = std::make_unique<juce::PopupMenu> (makeGroupedChoiceMenu (types, MenuItemIdRule::positionPlusOne));
    typeDropDown = std::make_unique<PluginParameterPopupMenu> (type, host.getPopupParent(), typeMenu.get());

    // The three buttons and the drop-down share one parameter. The last two arguments are the
    // value a click sets and the one a second click returns to: "LP" sets 2, then 0, which the
    // tooltips call passthrough mode.
    lowPassButton = std::make_unique<PluginParameterToggleButton> (type, "LP", SymbolStyle::lowPassCurve, 2, 0);
    bandPassButton = std::make_unique<PluginParameterToggleButton> (type, "BP", SymbolStyle::caret, 10, 0);
    highPassButton = std::make_unique<PluginParameterToggleButton> (type, "HP", SymbolStyle::highPassCurve, 19, 0);

    cutoffKnob = makeKnob (p, "V1VCFNote", "Cutoff", false);
    resonanceKnob = makeKnob (p, "V1VCFQ", "Resonance", false);
    driveKnob = makeKnob (p, "V1VCFDrive", "Drive", false);

    superchargeButton = std::make_unique<PluginParameterToggleButton> (parameter (p, "V1VCFSuper"), "", SymbolStyle::lightning, 1, 0);
    nonLinearButton = std::make_unique<PluginParameterToggleButton> (parameter (p, "V1VCFNLType"), "", SymbolStyle::valve, 1, 0);
    noteTrackingButton = std::make_unique<PluginParameterToggleButton> (parameter (p, "V1VCFNTrck"), "", SymbolStyle::pianoKeyboard, 1, 0);

    responseGraph = std::make_unique<VcfResponseGraph> (p);

    // The four sliders made with this helper bind V1VCA parameters, the amplifier's envelope,
    // although they sit in the filter's panel.
    const auto makeEnvelopeSlider = [&p] (const char* identifier, const char* name)
    {
        auto slider = std::make_unique<PluginParameterSlider> (parameter (p, identifier), name);
        slider->setSliderStyle (juce::Slider::LinearBarVertical);
        return slider;
    };
    attackSlider = makeEnvelopeSlider ("V1VCAAttck", "A");
    decaySlider = makeEnvelopeSlider ("V1VCADecay", "D");
    sustainSlider = makeEnvelopeSlider ("V1VCASustn", "S");
    releaseSlider = makeEnvelopeSlider ("V1VCARelse", "R");

    // An entry ties a knob to one extra parameter by the knob's plain address, so the list can be
    // built only after the makeKnob calls above. For l = 1 the first entry reads "xLFO2" and
    // "V1LFO2VCFNote". Drive gets no entries, and "Rnd" exists for Cutoff alone.
    std::vector<PopupSliderEntry> entries;
    for (int l = 0; l < 2; ++l)
    {
        const auto L = "V1LFO" + juce::String (l + 1);
        const auto text = "xLFO" + juce::String (l + 1);
        entries.push_back ({ cutoffKnob.get(), text, L + "VCFNote", true, host.lfoLink (l) });
        entries.push_back ({ resonanceKnob.get(), text, L + "VCFQ", true, host.lfoLink (l) });
    }
    entries.push_back ({ cutoffKnob.get(), "Env", "V1Env1VCFNote", true, host.envelopeLink (false) });
    entries.push_back ({ resonanceKnob.get(), "Env", "V1Env1VCFQ", true, host.envelopeLink (false) });
    entries.push_back ({ cutoffKnob.get(), "Gate", "V1Gat1VCFNote", true, host.gateLink (false) });
    entries.push_back ({ resonanceKnob.get(), "Gate", "V1Gat1VCFQ", true, host.gateLink (false) });
    entries.push_back ({ cutoffKnob.get(), "MW", "V1VCFMw2Note", true, {} });
    entries.push_back ({ resonanceKnob.get(), "MW", "V1VCFMw2Q", true, {} });
    entries.push_back ({ cutoffKnob.get(), "Vel", "V1VCFVeloN", true, {} });
    entries.push_back ({ resonanceKnob.get(), "Vel", "V1VCFVeloQ", true, {} });
    entries.push_back ({ cutoffKnob.get(), "ChP", "V1VCFCp2Note", true, {} });
    entries.push_back ({ resonanceKnob.get(), "ChP", "V1VCFCp2Q", true, {} });
    entries.push_back ({ cutoffKnob.get(), "Rnd", "V1VCFRnd2Note", true, {} });
    addPopupSliders (p, entries);

    cutoffKnob->getKnob().setColour (LookAndFeel_Bassoria::knobTintColourId, juce::Colour (0xffff4040));

    lowPassButton->setTooltip ("Set the VCF to a 18dB/oct low-pass filter; a second click will set the VCF to passthrough mode");
    bandPassButton->setTooltip ("Set the VCF to a band-pass filter; a second click will set the VCF to passthrough mode");
    highPassButton->setTooltip ("Set the VCF to a high-pass filter; a second click will set the VCF to passthrough mode");
    typeDropDown->setTooltip ("Set the VCF filter type");
    superchargeButton->setTooltip ("Enable the VCF supercharge mode");
    nonLinearButton->setTooltip ("Set the VCF non-linear model type");
    noteTrackingButton->setTooltip ("Enable VCF cut-off frequency note tracking");
    responseGraph->setTooltip ("The frequency response of the VCF");
    cutoffKnob->setTooltip ("Set the relative VCF cut-off frequency in semitones");
    resonanceKnob->setTooltip ("Set the VCF resonance or Q value");
    driveKnob->setTooltip ("Set the VCF non-linear drive amount");
    attackSlider->setTooltip ("Set the VCA attack time");
    decaySlider->setTooltip ("Set the VCA decay time");
    sustainSlider->setTooltip ("Set the VCA sustain level");
    releaseSlider->setTooltip ("Set the VCA release time");

    for (auto* b : { lowPassButton.get(), bandPassButton.get(), highPassButton.get(), superchargeButton.get(),
                     nonLinearButton.get(), noteTrackingButton.get() })
        b->setBackgroundMode (BackgroundMode::never);

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             typeDropDown.get(), lowPassButton.get(), bandPassButton.get(), highPassButton.get(), cutoffKnob.get(),
             resonanceKnob.get(), driveKnob.get(), superchargeButton.get(), nonLinearButton.get(), noteTrackingButton.get(),
             attackSlider.get(), decaySlider.get(), sustainSlider.get(), releaseSlider.get() })
        addPanelChild (*c);

    // The graph draws its own opaque background, so it stays opaque; it is
    // shown by the layout only when the panel is tall enough.
    addChildComponent (*responseGraph);
}

VCFPanel::~VCFPanel()
{
    // Exact reverse of the order of creation. The step that matters most is the last pair: the
    // drop-down was given the address of the menu, so it has to be gone before typeMenu is.
    releaseSlider.reset();
    sustainSlider.reset();
    decaySlider.reset();
    attackSlider.reset();
    responseGraph.reset();
    noteTrackingButton.reset();
    nonLinearButton.reset();
    superchargeButton.reset();
    driveKnob.reset();
    resonanceKnob.reset();
    cutoffKnob.reset();
    highPassButton.reset();
    bandPassButton.reset();
    lowPassButton.reset();
    typeDropDown.reset();
    typeMenu.reset();
}

void VCFPanel::resized()
{
    const int u = sizeUnit, W = getWidth(), H = getHeight();
    // The comparison is strict: with u = 20 a height of 400 still has no graph, and 401 shows it.
    const bool withGraph = H > 20 * u;
    // Top of the knob row. With u = 20 and H = 420 the graph covers 30 to 146 and the row starts
    // at 116 + 40 = 156, half a unit below it. Without the graph the row starts at 50. The 5 * H /
    // 18 here must match the graph's height further down.
    const int c = withGraph ? 5 * H / 18 + 2 * u : 5 * u / 2;

    lowPassButton->setBounds (u / 3, u / 4, u, u);
    bandPassButton->setBounds (3 * u / 2 + u / 3, u / 4, u, u);
    highPassButton->setBounds (u / 3 + 3 * u, u / 4, u, u);
    typeDropDown->setBounds (W - 7 * u, u / 4, 13 * u / 2, u);

    cutoffKnob->setBounds (W - 4 * u - u / 2, c, 4 * u, 5 * u);
    resonanceKnob->setBounds (u / 2, c, 4 * u, 5 * u);
    driveKnob->setBounds ((W - 4 * u) / 2, c, 4 * u, 5 * u);
    for (auto* knob : { cutoffKnob.get(), resonanceKnob.get(), driveKnob.get() })
        knob->setLabelHeight (u);

    // Centres the button in the gap between two knobs, so the knobs need their bounds first. With
    // W = 300 and u = 20 Resonance ends at 90 and Drive starts at 110, which puts the button at
    // 90, filling the gap exactly.
    superchargeButton->setBounds ((resonanceKnob->getRight() + driveKnob->getX() - u) / 2, c + 4 * u, u, u);
    const int optionX = (driveKnob->getRight() + cutoffKnob->getX() - u) / 2;
    nonLinearButton->setBounds (optionX, c + 4 * u, u, u);
    noteTrackingButton->setBounds (optionX, c + u, u, u);

    responseGraph->setBounds (0, 3 * u / 2, W, 5 * H / 18);
    responseGraph->setLabelFontHeight (u / 2);
    // The line grows with the unit but never gets thinner than one pixel: u = 20 gives 1.6, while
    // u = 10 would give 0.8 and is raised to 1.
    responseGraph->setSeriesLineWidth (0, juce::jmax (0.08f * (float) u, 1.0f));
    responseGraph->setVisible (withGraph);

    // r is the top of the sliders and C the distance from one to the next. With W = 300 and u =
    // 20, C = 60 + 60 / 3 = 80, so the four 60 wide sliders start at 0, 80, 160 and 240 and the
    // last ends flush with the right edge.
    const int r = c + 13 * u / 2, C = 3 * u + (W - 12 * u) / 3;
    int i = 0;
    for (auto* slider : { attackSlider.get(), decaySlider.get(), sustainSlider.get(), releaseSlider.get() })
    {
        slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 3 * u, u);
        slider->setBounds (i++ * C, r, 3 * u, H - u / 4 - r);
    }
}

void VCFPanel::paint (juce::Graphics& g)
{
    FoldingPanel::paint (g);

    // The band colours and the font come from this look-and-feel; if none is found, only the base
    // class's painting is done.
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const int u = sizeUnit, W = getWidth();
    const float fu = (float) u, fW = (float) W;
    g.setFont (lf->getFontForHeight ((float) (4 * u / 5)));

    // Ties the bands to the sliders as resized left them. With u = 20 and sliders at 286, b is 261
    // and the lower band edge, b + u, is 281, a quarter unit above the sliders.
    const float b = (float) (attackSlider->getY() - 5 * u / 4);

    // Two bands meet at a slant in the middle. With W = 300 and u = 20 the left one ends at 130 on
    // top and 160 below, the right one begins at 140 and 170, so the gap is half a unit at both
    // ends.
    juce::Path bands;
    bands.startNewSubPath (fu, b + 0.33f * fu);
    bands.lineTo (fW / 2 - fu, b + 0.33f * fu);
    bands.lineTo (fW / 2 + fu / 2, b + fu);
    bands.lineTo (fu, b + fu);
    bands.closeSubPath();
    bands.startNewSubPath (fW - fu, b + 0.33f * fu);
    bands.lineTo (fW / 2 - fu / 2, b + 0.33f * fu);
    bands.lineTo (fW / 2 + fu, b + fu);
    bands.lineTo (fW - fu, b + fu);
    bands.closeSubPath();
    g.setColour (lf->findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 102));
    g.fillPath (bands);

    // The words use the background colour, so they look cut out of the bands. They must be drawn
    // after the fill, or the bands would cover them.
    g.setColour (lf->findColour (LookAndFeel_KR::backgroundColourId));
    const int baseline = (int) (b + 9.0f * fu / 10.0f);
    g.drawSingleLineText ("AMP", 4 * u / 3, baseline, juce::Justification::left);
    g.drawSingleLineText ("VCF", W - 7 * u / 3, baseline, juce::Justification::left);
}
