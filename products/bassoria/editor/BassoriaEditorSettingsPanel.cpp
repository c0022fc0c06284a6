/*
 * Lays out the effects, MIDI and master controls in five equal boxes inside a draggable popup.
 * Each control is bound to its parameter at construction, and the meters read straight from the
 * processor's readouts. getBoxBounds is the common geometry: resized places the controls by it and
 * paint draws the backgrounds by it, so the two stay aligned. paint also uses the BPM slider's
 * position to split the MIDI box, and a ticker keeps that slider's enabled state current.
 */
#include "BassoriaEditorSettingsPanel.h"

#include "LookAndFeel_Bassoria.h"

#include <bassoria/BassoriaProcessor.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

namespace
{
// The assertion catches a misspelled identifier in debug builds only; in a release build the
// caller receives the null.
PluginParameter* find (BassoriaProcessor& processor, const char* identifier)
{
    auto* p = processor.findParameter (identifier);
    jassert (p != nullptr);
    return p;
}
} // namespace

// The three play mode buttons share PlayMode with the values 0, 1 and 2, so together they form one
// choice. The meters get addresses inside the processor's readouts, so the processor has to
// outlive this panel.
BassoriaEditor::SettingsPanel::SettingsPanel (BassoriaProcessor& owner, BassoriaPanelHost& panelHost)
    : PopupPanel (false)
    , processor (owner)
    , host (panelHost)
    , channelSlider (find (owner, "MidiChannel"), "Channel")
    , transposeSlider (find (owner, "Transpose"), "Transpose")
    , tuneSlider (find (owner, "Tuning"), "Tune")
    , bpmSlider (find (owner, "BPM"), "BPM")
    , glideSlider (find (owner, "NoteGlide"), "Glide")
    , playModeOff ("Off", find (owner, "PlayMode"), 0, 0)
    , playModeLegato ("Legato", find (owner, "PlayMode"), 1, 1)
    , playModeOn ("On", find (owner, "PlayMode"), 2, 2)
    , masterLevel (find (owner, "MasterLevel"), "Level", nullptr, true, false)
    , outputMeter (&owner.getReadouts().outputMeter, -60.0f, 0.0f, 2)
    , limiterButton ("Limiter", find (owner, "LimEnabl"), 1, 0)
    , ecoModeButton ("Eco mode", find (owner, "EcoMode"), 1, 0)
    , limiterMeter (&owner.getReadouts().limiterMeter, -60.0f, 0.0f, 0)
    , chorusEnable (find (owner, "ChoEnabl"), "Chorus", SymbolStyle::power, 1, 0)
    , chorusLevel (find (owner, "ChoLevel"), "Level", nullptr, true, false)
    , chorusSpeed (find (owner, "ChoLFOFr"), "Speed", nullptr, true, false)
    , chorusHighPass (find (owner, "ChoHPF"), "HPF", nullptr, true, false)
    , chorusLowPass (find (owner, "ChoLPF"), "LPF", nullptr, true, false)
    , reverbEnable (find (owner, "RevEnabl"), "Reverb", SymbolStyle::power, 1, 0)
    , reverbLevel (find (owner, "RevLevel"), "Level", nullptr, true, false)
    , reverbDecay (find (owner, "RevDecay"), "Decay", nullptr, true, false)
    , reverbHighPass (find (owner, "RevHPF"), "HPF", nullptr, true, false)
    , reverbLowPass (find (owner, "RevLPF"), "LPF", nullptr, true, false)
    , delayEnable (find (owner, "DelEnabl"), "Delay", SymbolStyle::power, 1, 0)
    , delayLevel (find (owner, "DelLevel"), "Level", nullptr, true, false)
    , delayLength (find (owner, "DelLengt"), "Length", nullptr, true, false)
    , delayHighPass (find (owner, "DelHPF"), "HPF", nullptr, true, false)
    , delayLowPass (find (owner, "DelLPF"), "LPF", nullptr, true, false)
{
    outputMeter.setOpaqueAll (false);
    outputMeter.setMaxWarningLevel (0.0f);
    // The labels divide the meter's -60 to 0 range into thirds. The blanks before the 0 pad it to
    // the three characters of the others.
    outputMeter.addScaleLabel ({ 0.0f, "  0" });
    outputMeter.addScaleLabel ({ -20.0f, "-20" });
    outputMeter.addScaleLabel ({ -40.0f, "-40" });
    outputMeter.addScaleLabel ({ -60.0f, "-60" });
    limiterMeter.setOpaqueAll (false);

    for (auto* b : { &chorusEnable, &reverbEnable, &delayEnable })
        b->setBackgroundMode (BackgroundMode::never);

    // Only the four level knobs get this tint, which sets them apart from the knobs that shape the
    // sound of an effect.
    for (auto* knob : { &masterLevel, &chorusLevel, &reverbLevel, &delayLevel })
        knob->getKnob().setColour (LookAndFeel_Bassoria::knobTintColourId, juce::Colour (0xffe07b1d));

    channelSlider.setTooltip ("Set the MIDI channel that the synth will respond to; set to zero to respond to all MIDI channels");
    transposeSlider.setTooltip ("Transpose all MIDI data up or down by a specific number of semitones");
    tuneSlider.setTooltip ("Set the frequency of A-4");
    bpmSlider.setTooltip ("Set the tempo in beats per minute. This control will be disabled automatically if a BPM is provided by a host program");
    glideSlider.setTooltip ("Set the note-to-note glide time in milliseconds; set the value to zero to disable the glide effect");
    playModeOff.setTooltip ("Disable glide effects");
    playModeLegato.setTooltip ("Apply note glide if playing legato only");
    playModeOn.setTooltip ("Always apply note glide effects");
    masterLevel.setTooltip ("Set the master output level. The master output level is applied prior to the peak limiter (if enabled)");
    outputMeter.setTooltip ("VU meter showing output levels");
    limiterButton.setTooltip ("Enable or disable the integrated peak limiter to avoid clipping and digital overs");
    ecoModeButton.setTooltip ("Enable economy (low CPU load) mode");
    limiterMeter.setTooltip ("VU meter showing the attenuation applied by the peak limiter (if enabled)");
    chorusEnable.setTooltip ("Enable or disable the chorus effect");
    chorusLevel.setTooltip ("Set the chorus effect amount");
    chorusSpeed.setTooltip ("Set the modulation frequency of the chorus effect");
    chorusHighPass.setTooltip ("Set the chorus effect high-pass filter cut-off frequency");
    chorusLowPass.setTooltip ("Set the chorus effect low-pass filter cut-off frequency");
    reverbEnable.setTooltip ("Enable or disable the reverb effect");
    reverbLevel.setTooltip ("Set the reverb effect amount");
    reverbDecay.setTooltip ("Set the decay time of the reverb effect");
    reverbHighPass.setTooltip ("Set the reverb effect high-pass filter cut-off frequency");
    reverbLowPass.setTooltip ("Set the reverb effect low-pass filter cut-off frequency");
    delayEnable.setTooltip ("Enable or disable the delay effect");
    delayLevel.setTooltip ("Set the delay effect amount");
    delayLength.setTooltip ("Set the length of the delay time. The delay time will tempo sync automatically");
    delayHighPass.setTooltip ("Set the delay effect high-pass filter cut-off frequency");
    delayLowPass.setTooltip ("Set the delay effect low-pass filter cut-off frequency");

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &channelSlider, &transposeSlider, &tuneSlider, &bpmSlider, &glideSlider, &playModeOff, &playModeLegato,
             &playModeOn, &masterLevel, &outputMeter, &limiterButton, &ecoModeButton, &limiterMeter, &chorusEnable,
             &chorusLevel, &chorusSpeed, &chorusHighPass, &chorusLowPass, &reverbEnable, &reverbLevel, &reverbDecay,
             &reverbHighPass, &reverbLowPass, &delayEnable, &delayLevel, &delayLength, &delayHighPass, &delayLowPass })
    {
        c->setOpaque (false);
        addAndMakeVisible (c);
    }
    // Component::setOpaque() is not virtual, so the loop above reached only the base version.
    // Calling it through the knob type also reaches a version that the knob class declares itself.
    for (auto* knob : { &masterLevel, &chorusLevel, &chorusSpeed, &chorusHighPass, &chorusLowPass, &reverbLevel, &reverbDecay,
                        &reverbHighPass, &reverbLowPass, &delayLevel, &delayLength, &delayHighPass, &delayLowPass })
        knob->setOpaque (false);

    // Keeps at least 40 pixels of the panel within reach at each edge, so it cannot be dragged out
    // of sight.
    setMinimumOnscreenAmounts (40, 40, 40, 40);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    // Called once directly so that the BPM slider has the right state before the first tick.
    timerCallback();
    ticker.start (timerIntervalMs);
}

BassoriaEditor::SettingsPanel::~SettingsPanel()
{
    // Ends the polling before the slider that timerCallback() uses is destroyed.
    ticker.stop();
}

void BassoriaEditor::SettingsPanel::timerCallback()
{
    // The slider is usable only while the host supplies no tempo. The flag is read alone, so
    // relaxed order is enough. Hidden or not, the panel follows it, and the state is already right
    // when the popup appears.
    bpmSlider.setEnabled (! processor.getReadouts().hostTempoKnown.load (std::memory_order_relaxed));
}

void BassoriaEditor::SettingsPanel::updateBounds()
{
    auto* parent = getParentComponent();
    // The centring below is meant for the popup parent; under any other parent the bounds are left
    // alone.
    if (parent == nullptr || parent != host.getPopupParent())
        return;

    const int u = getSizeUnit();
    // Centred below the first 4u of the parent: with a width of 1100 and u = 19 the panel is 1026
    // wide and starts at x = 37. A narrower parent gives a negative x, so the panel overhangs
    // equally on both sides.
    setBounds ((parent->getWidth() - 54 * u) / 2, 4 * u, 54 * u, 18 * u);
}

// Box k, from 0 to 4, in panel coordinates. Five boxes of 10u and two side margins of u use 52u;
// the rest is shared by the four gaps. With u = 20 the panel is 1080 wide, so s = 10, box 1 starts
// at 230 and box 4 at 860, ending one margin before the edge.
juce::Rectangle<int> BassoriaEditor::SettingsPanel::getBoxBounds (int k) const
{
    const int u = getSizeUnit(), W = getWidth();
    const int s = (W - 52 * u) / 4;
    const int top = 5 * u / 2;
    return { u + k * (10 * u + s), top, 10 * u, getHeight() - u - top };
}

void BassoriaEditor::SettingsPanel::resized()
{
    PopupPanel::resized();

    const int u = getSizeUnit(), W = getWidth(), b = u / 2, top = 5 * u / 2;
    if (u <= 0)
        return;

    // Row k of both tables belongs to box k. The order of the four knobs is fixed by the loop: top
    // left, top right, bottom left, bottom right.
    PluginParameterToggleButton* toggles[] = { &chorusEnable, &reverbEnable, &delayEnable };
    PluginParameterPopupSliderWidget* knobs[3][4] = { { &chorusLevel, &chorusSpeed, &chorusHighPass, &chorusLowPass },
                                                      { &reverbLevel, &reverbDecay, &reverbHighPass, &reverbLowPass },
                                                      { &delayLevel, &delayLength, &delayHighPass, &delayLowPass } };
    for (int k = 0; k < 3; ++k)
    {
        const int x = getBoxBounds (k).getX();
        toggles[k]->setBounds (x + b, top + u / 4, 4 * u, u);
        // The two knob columns mirror each other inside the box: with u = 20 they span 10 to 90
        // and 110 to 190 of its 200 pixels. The lower row starts one unit below the upper one and
        // ends at top + 14u, half a unit above the box's bottom edge.
        knobs[k][0]->setBounds (x + b, 2 * u + top, 4 * u, 22 * u / 4);
        knobs[k][1]->setBounds (x + 6 * u - b, 2 * u + top, 4 * u, 22 * u / 4);
        knobs[k][2]->setBounds (x + b, 22 * u / 4 + top + 3 * u, 4 * u, 22 * u / 4);
        knobs[k][3]->setBounds (x + 6 * u - b, 22 * u / 4 + top + 3 * u, 4 * u, 22 * u / 4);
        for (auto* knob : knobs[k])
            knob->setLabelHeight (u);
    }

    const int x3 = getBoxBounds (3).getX();
    const int sliderWidth = 10 * u - 2 * b;
    // Rows are 2u apart, except for 3u before the glide slider. That wider step leaves room for
    // the split that paint() puts one unit below the BPM slider, at top + 10u.
    const std::pair<PluginParameterUpDownSlider*, int> rows[] = { { &channelSlider, 2 * u + top }, { &transposeSlider, top + 4 * u },
                                                                 { &tuneSlider, top + 6 * u },    { &bpmSlider, top + 8 * u },
                                                                 { &glideSlider, top + 11 * u } };
    for (const auto& [slider, y] : rows)
    {
        slider->setBounds (x3 + b, y, sliderWidth, u);
        slider->setSizeUnit (u);
    }
    const int playRow = top + 13 * u;
    // With widths of 2u, 3u and 2u the buttons start at 0.5u, 3.5u and 7.5u, which leaves one unit
    // between neighbours and half a unit at each end.
    playModeOff.setBounds (x3 + b, playRow, 2 * u, u);
    playModeLegato.setBounds (x3 + 5 * u - 3 * u / 2, playRow, 3 * u, u);
    playModeOn.setBounds (x3 + 10 * u - 2 * u - b, playRow, 2 * u, u);

    const int x4 = getBoxBounds (4).getX();
    masterLevel.setBounds (x4 + b, 2 * u + top, 4 * u, 22 * u / 4);
    masterLevel.setLabelHeight (u);
    // These two buttons share the heights of the glide slider and the play mode row in the MIDI
    // box, so changes there should be matched here.
    ecoModeButton.setBounds (x4 + b, top + 11 * u, 4 * u, u);
    limiterButton.setBounds (x4 + b, top + 13 * u, 4 * u, u);
    // The limiter meter covers 5u to 6.5u of the box and the output meter 7u to 9.5u. Both end at
    // top + 14u, level with the limiter button.
    limiterMeter.setBounds (x4 + 10 * u - 9 * u / 2 - b, 2 * u + top, 3 * u / 2, 12 * u);
    outputMeter.setBounds (x4 + 10 * u - 5 * u / 2 - b, 2 * u + top, 5 * u / 2, 12 * u);
    // A new text height changes the meter's inner layout even when its bounds stay the same, so
    // that layout is redone by hand. The comparison saves this work on resizes that leave the unit
    // unchanged.
    for (auto* meter : { &limiterMeter, &outputMeter })
        if (meter->getTextHeight() != 3 * u / 4)
        {
            meter->setTextHeight (3 * u / 4);
            meter->resized();
            meter->sendLookAndFeelChange();
        }

    getCloseButton().setBounds (W - 5 * u / 2, 3 * u / 4, 3 * u / 2, 3 * u / 2);
    if (auto* pin = getPinButton())
        pin->setBounds (W - 2 * u, 3 * u, u, u);
}

void BassoriaEditor::SettingsPanel::paint (juce::Graphics& g)
{
    PopupPanel::paint (g);
    // Without the product's look-and-feel there are no colours for the boxes, and only the base
    // popup is drawn.
    if (LookAndFeel_KR::find (*this) == nullptr)
        return;

    const int u = getSizeUnit();
    // The effect boxes pass no title because their power buttons, which carry the effect names,
    // sit in the header strip.
    for (int k = 0; k < 3; ++k)
        drawSectionBox (g, {}, getBoxBounds (k), 0.0f, 0);
    // The split is taken from the slider's real position, so it follows the rows when resized()
    // moves them.
    drawSectionBox (g, "MIDI", getBoxBounds (3), 0.3f, bpmSlider.getBottom() + u);
    drawSectionBox (g, "Master", getBoxBounds (4), 0.6f, 0);
}

// Draws a header of 1.5u, a gap of 2 pixels and a body. A positive p is a y position in the panel,
// not in the box, at which the body is split by another 2 pixel gap; 0 or less leaves it whole.
void BassoriaEditor::SettingsPanel::drawSectionBox (juce::Graphics& g, const juce::String& title, juce::Rectangle<int> R, float hueShift, int p)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const int u = getSizeUnit();
    const float corner = 0.2f * (float) u;
    const auto accent = lf->findColour (LookAndFeel_KR::accentColourId);
    // The hue is a fraction of the colour circle and wraps around: an accent at 0.7 shifted by 0.6
    // ends at 0.3. As only 2 percent of the tint is mixed into the background, the boxes differ
    // just slightly.
    const auto tint = accent.withHue (accent.getHue() + hueShift);
    const auto fill = lf->findColour (LookAndFeel_KR::backgroundColourId).interpolatedWith (tint, 0.02f).withAlpha ((juce::uint8) 0xCC);

    g.setColour (fill);
    g.fillRoundedRectangle (juce::Rectangle<int> (R.getX(), R.getY(), R.getWidth(), juce::jmax (0, 3 * u / 2)).toFloat(), corner);

    // With u = 20 the MIDI box runs from y = 50 to 340: the header ends at 80 and the body starts
    // at 82. Its split p is 250, so the body is filled from 82 to 249 and from 251 to 340.
    const int y0 = R.getY() + 3 * u / 2 + 2;
    if (p <= 0)
        g.fillRoundedRectangle (juce::Rectangle<int> (R.getX(), juce::jmin (y0, R.getBottom()), R.getWidth(),
                                                      juce::jmax (0, R.getBottom() - y0)).toFloat(), corner);
    else
    {
        // The clamps keep the heights from turning negative when the box is too low for its header
        // or its split.
        g.fillRoundedRectangle (juce::Rectangle<int> (R.getX(), juce::jmin (y0, p - 1), R.getWidth(), juce::jmax (0, p - 1 - y0)).toFloat(), corner);
        g.fillRoundedRectangle (juce::Rectangle<int> (R.getX(), juce::jmin (p + 1, R.getBottom()), R.getWidth(),
                                                      juce::jmax (0, R.getBottom() - (p + 1))).toFloat(), corner);
    }

    if (title.isNotEmpty())
    {
        g.setColour (lf->findColour (LookAndFeel_KR::textColourId).withAlpha ((juce::uint8) 0x99));
        g.setFont (lf->getFontForHeight ((float) u));
        // The y value is the text's baseline, not its top, so one unit down puts the title inside
        // the 1.5u header.
        g.drawSingleLineText (title, R.getX() + u / 2, R.getY() + u, juce::Justification::left);
    }
}

void BassoriaEditor::SettingsPanel::mouseDown (const juce::MouseEvent& e)
{
    // Only presses on the panel's own surface arrive here; those on a slider or knob go to that
    // control. The stored grab offset is what mouseDrag() works from.
    dragger.startDraggingComponent (this, e);
}

void BassoriaEditor::SettingsPanel::mouseDrag (const juce::MouseEvent& e)
{
    // The panel is its own constrainer, which brings in the onscreen margins set in the
    // constructor.
    dragger.dragComponent (this, e, this);
}
