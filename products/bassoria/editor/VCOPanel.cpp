/*
 * Builds one oscillator's folding panel, with the index choosing which oscillator's parameters it
 * is bound to. The constructor creates the controls, collects the extra modulation sliders in one
 * list for addPopupSliders, then sets colours, tooltips and backgrounds and adds the children.
 * resized places a header row of switches and a row of seven knobs from the unit and the width
 * alone. A release on the panel itself is passed on to the host with the index.
 */
#include "VCOPanel.h"

#include "GroupedChoiceMenu.h"
#include "LookAndFeel_Bassoria.h"
#include "LoudnessIcon.h"

#include <bassoria/BassoriaProcessor.h>

VCOPanel::VCOPanel (BassoriaProcessor& owner, int oscillatorIndex, BassoriaPanelHost& panelHost)
    : FoldingPanel (panelHost)
    , processor (owner)
    , index (oscillatorIndex)
{
    // Identifiers count oscillators from 1 while index counts from 0: for index 1, id ("TuneO")
    // gives "V1VCO2TuneO".
    const auto V = "V1VCO" + juce::String (index + 1);
    const auto id = [&V] (const char* suffix) { return V + suffix; };
    auto& p = processor;

    enableButton = std::make_unique<PluginParameterToggleButton> (parameter (p, id ("Enabl")), "VCO" + juce::String (index + 1), SymbolStyle::power, 1, 0);
    // The three wave buttons and the drop-down further down share the waveform parameter. Each
    // button has the same value for on and off, so a second click leaves the waveform as it is,
    // unlike the 1 and 0 of the switches below.
    sineButton = std::make_unique<PluginParameterToggleButton> (parameter (p, id ("Wavef")), "Sin", SymbolStyle::sineWave, 14, 14);
    triangleButton = std::make_unique<PluginParameterToggleButton> (parameter (p, id ("Wavef")), "Tri", SymbolStyle::triangleWave, 0, 0);
    squareButton = std::make_unique<PluginParameterToggleButton> (parameter (p, id ("Wavef")), "Sqr", SymbolStyle::squareWave, 1, 1);
    stereoButton = std::make_unique<PluginParameterToggleButton> (parameter (p, id ("Stereo")), "Str", SymbolStyle::overlappingRings, 1, 0);
    resetButton = std::make_unique<PluginParameterToggleButton> (parameter (p, id ("Reset")), "Res", SymbolStyle::pianoKeyboard, 1, 0);
    loudnessButton = std::make_unique<PluginParameterToggleButton> (parameter (p, id ("Loudn")), "Lou", SymbolStyle::drawable, 1, 0);

    // The list only serves to fill the menu. The menu must outlive this constructor, because the
    // drop-down keeps working with the address it gets here.
    VcoWaveformChoices waveforms;
    makeVcoWaveformChoices (waveforms);
    waveformMenu = std::make_unique<juce::PopupMenu> (makeGroupedChoiceMenu (waveforms, MenuItemIdRule::valueId));
    waveformDropDown = std::make_unique<PluginParameterPopupMenu> (parameter (p, id ("Wavef")), host.getPopupParent(), waveformMenu.get());

    syncButton = std::make_unique<PluginParameterTextButton> ("Sync", parameter (p, id ("Sync")), 1, 0);

    tuneKnob = makeKnob (p, id ("TuneO"), "Tune", false);
    pwmKnob = makeKnob (p, id ("Pulsw"), "PWM", false);
    fmKnob = makeKnob (p, id ("FMDepth"), "FM", false);
    unisonKnob = makeKnob (p, id ("Unisn"), "Unison", false);
    punchKnob = makeKnob (p, id ("Punch"), "Punch", false);
    panKnob = makeKnob (p, id ("Pan"), "Pan", false);
    levelKnob = makeKnob (p, id ("Level"), "Level", false);

    // Extra sliders in one overall order, which fixes their order in each popup.
    const auto n = juce::String (index + 1);
    std::vector<PopupSliderEntry> entries;
    const auto add = [&] (PluginParameterPopupSliderWidget* knob, const char* text, const juce::String& identifier,
                          bool counts, std::function<void()> link)
    {
        entries.push_back ({ knob, text, identifier, counts, std::move (link) });
    };

    // In these identifiers the source comes first and the oscillator second, so id() does not fit:
    // for l = 0 and index 1 the first one is "V1LFO1VCO2Note". One pass adds one slider to each of
    // five knobs, so both LFOs stand next to each other in each of those popups.
    for (int l = 0; l < 2; ++l)
    {
        const auto L = "V1LFO" + juce::String (l + 1) + "VCO" + n;
        const char* text = l == 0 ? "xLFO1" : "xLFO2";
        add (tuneKnob.get(), text, L + "Note", true, host.lfoLink (l));
        add (pwmKnob.get(), text, L + "Pwm", true, host.lfoLink (l));
        add (fmKnob.get(), text, L + "FM", true, host.lfoLink (l));
        add (levelKnob.get(), text, L + "Level", true, host.lfoLink (l));
        add (panKnob.get(), text, L + "Pan", true, host.lfoLink (l));
    }
    // Here the oscillator comes first again, as in "V1VCO1LFO1MW2Note" for index 0. Placed after
    // the loop, these two follow the plain LFO sliders, which makes the Tune order xLFO1, xLFO2,
    // MWxLFO1, MWxLFO2, Env, Gate, PB, Rnd.
    add (tuneKnob.get(), "MWxLFO1", id ("LFO1MW2Note"), true, host.lfoLink (0));
    add (tuneKnob.get(), "MWxLFO2", id ("LFO2MW2Note"), true, host.lfoLink (1));

    const auto E = "V1Env1VCO" + n;
    // Each of the five knobs appears once in this group, so reordering the lines within it leaves
    // the sequence inside each popup unchanged; moving the whole group would not.
    add (levelKnob.get(), "Env", E + "Level", true, host.envelopeLink (false));
    add (tuneKnob.get(), "Env", E + "Note", true, host.envelopeLink (false));
    add (pwmKnob.get(), "Env", E + "Pwm", true, host.envelopeLink (false));
    add (fmKnob.get(), "Env", E + "FM", true, host.envelopeLink (false));
    add (panKnob.get(), "Env", E + "Pan", true, host.envelopeLink (false));

    const auto G = "V1Gat1VCO" + n;
    // The gate identifiers end in "PWM" where the LFO and envelope ones end in "Pwm". The spelling
    // is part of the identifier, so these groups cannot share one list of suffixes.
    add (tuneKnob.get(), "Gate", G + "Note", true, host.gateLink (false));
    add (pwmKnob.get(), "Gate", G + "PWM", true, host.gateLink (false));
    add (fmKnob.get(), "Gate", G + "FM", true, host.gateLink (false));
    add (panKnob.get(), "Gate", G + "Pan", true, host.gateLink (false));
    add (levelKnob.get(), "Gate", G + "Level", true, host.gateLink (false));

    add (tuneKnob.get(), "PB", id ("PB2Note"), true, {});
    add (tuneKnob.get(), "Rnd", id ("Rnd2Note"), true, {});
    add (pwmKnob.get(), "MW", id ("MW2Pwm"), true, {});
    add (fmKnob.get(), "MW", id ("MW2FM"), true, {});
    add (levelKnob.get(), "Vel", id ("Vel2Lev"), true, {});
    add (pwmKnob.get(), "Vel", id ("Vel2Pwm"), true, {});
    add (fmKnob.get(), "Vel", id ("Vel2FmD"), true, {});
    add (punchKnob.get(), "Vel", id ("Vel2Pun"), true, {});
    // From here on the flag is false: these four set up the FM, Unison and Punch effects
    // themselves, whereas the entries above route a modulation source to a knob.
    add (fmKnob.get(), "Freq", id ("FMFreq"), false, {});
    add (unisonKnob.get(), "Voices", id ("UniNp"), false, {});
    add (unisonKnob.get(), "Spread", id ("UnisS"), false, {});
    add (punchKnob.get(), "Time", id ("PuncT"), false, {});

    // Comes after every makeKnob call, as the entries carry the knobs' plain addresses.
    addPopupSliders (p, entries);

    tuneKnob->getKnob().setColour (LookAndFeel_Bassoria::knobTintColourId, juce::Colour (0xffff4040));
    punchKnob->getKnob().setColour (LookAndFeel_Bassoria::knobTintColourId, juce::Colour (0xff80ffa0));
    panKnob->getKnob().setColour (LookAndFeel_Bassoria::knobTintColourId, juce::Colour (0xff0080ff));
    levelKnob->getKnob().setColour (LookAndFeel_Bassoria::knobTintColourId, juce::Colour (0xffe07b1d));
    tuneKnob->enableTouchFineDrag();

    // The button was created with SymbolStyle::drawable, so its picture has to be supplied
    // separately. If no icon could be made, this step is skipped and the rest of the setup goes
    // on.
    if (auto icon = LoudnessIcon::createDrawable())
        loudnessButton->setSymbolDrawable (icon.get());

    enableButton->setTooltip ("Enable or disable this VCO");
    sineButton->setTooltip ("Set VCO waveform type to a sine wave");
    triangleButton->setTooltip ("Set VCO waveform type to a triangular wave");
    squareButton->setTooltip ("Set VCO waveform type to a square wave");
    waveformDropDown->setTooltip ("Select VCO waveform type");
    stereoButton->setTooltip ("Enable or disable full stereo unison synthesis, splitting unison voices over output channels");
    resetButton->setTooltip ("Enable or disable VCO phase reset upon key-on events");
    loudnessButton->setTooltip ("Enable or disable loudness-domain synthesis");
    syncButton->setTooltip ("Enable or disable hard sync of this VCO to VCO 1");
    tuneKnob->setTooltip ("Change the relative frequency of this VCO in semitones");
    pwmKnob->setTooltip ("Set the pulse-width modulation (PWM) value");
    fmKnob->setTooltip ("Set the frequency modulation depth");
    unisonKnob->setTooltip ("Set the unison effect amount");
    punchKnob->setTooltip ("Set the punch effect amount; a positive or negative value will shortly increase or decrease the frequency of this VCO at note onset");
    panKnob->setTooltip ("Set the stereo panorama value");
    levelKnob->setTooltip ("Set the VCO output level");

    for (auto* b : { enableButton.get(), sineButton.get(), triangleButton.get(), squareButton.get(), stereoButton.get(),
                     resetButton.get(), loudnessButton.get() })
        b->setBackgroundMode (BackgroundMode::never);
    syncButton->hideBackground();

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             enableButton.get(), sineButton.get(), triangleButton.get(), squareButton.get(), stereoButton.get(),
             resetButton.get(), loudnessButton.get(), waveformDropDown.get(), tuneKnob.get(), pwmKnob.get(), fmKnob.get(),
             unisonKnob.get(), punchKnob.get(), panKnob.get(), levelKnob.get() })
        addPanelChild (*c);

    // VCO 1 is the sync master: its sync switch exists and stays bound, but is never shown.
    syncButton->setOpaque (false);
    if (index > 0)
        addPanelChild (*syncButton);
}

// The toggle buttons are not reset here. They go with the other members after this body, when the
// component base they are children of is still intact.
VCOPanel::~VCOPanel()
{
    // Reverse order of creation; the drop-down goes before the menu it shows.
    levelKnob.reset();
    panKnob.reset();
    punchKnob.reset();
    unisonKnob.reset();
    fmKnob.reset();
    pwmKnob.reset();
    tuneKnob.reset();
    syncButton.reset();
    waveformDropDown.reset();
    waveformMenu.reset();
}

void VCOPanel::mouseUp (const juce::MouseEvent& e)
{
    // Unlike the noise panel, which sends a flag, this passes the index itself, counted from 0.
    if (isOwnRelease (e))
        host.showVcoPanel (index);
}

void VCOPanel::resized()
{
    const int u = sizeUnit, W = getWidth();

    enableButton->setBounds (u / 4, u / 4, 3 * u, u);
    juce::Component* waveButtons[] = { sineButton.get(), triangleButton.get(), squareButton.get() };
    // Starts at 15u / 4 and moves on by one and a half units. With u = 20 the buttons stand at 75,
    // 105 and 135, and the last ends at 155, one unit before the menu at 175. Multiplying before
    // dividing keeps the quarter units from being rounded away early.
    for (int i = 0; i < 3; ++i)
        waveButtons[i]->setBounds (u * (6 * i + 15) / 4, u / 4, u, u);
    waveformDropDown->setBounds (35 * u / 4, u / 4, 6 * u, u);

    // These four are measured from the right edge, so they stay with it when the width changes.
    // With u = 20 they start 150, 115, 80 and 45 before the edge, and the sync button, 40 wide,
    // stops 5 short of it.
    resetButton->setBounds (W - 30 * u / 4, u / 4, u, u);
    stereoButton->setBounds (W - 23 * u / 4, u / 4, u, u);
    loudnessButton->setBounds (W - 4 * u, u / 4, u, u);
    syncButton->setBounds (W - 9 * u / 4, u / 4, 2 * u, u);

    // What is left of the width after seven knobs of 3u. A seventh goes between neighbours and a
    // fourteenth to each end: W = 700 and u = 20 give l = 280, a first knob at 20 and steps of 40
    // + 60 = 100, so the last one covers 620 to 680.
    const int l = W - 21 * u;
    int x = l / 14;
    for (auto* knob : { tuneKnob.get(), pwmKnob.get(), fmKnob.get(), unisonKnob.get(), punchKnob.get(), panKnob.get(), levelKnob.get() })
    {
        knob->setBounds (x, 5 * u / 2, 3 * u, 5 * u);
        knob->setLabelHeight (u);
        x += l / 7 + 3 * u;
    }
}
