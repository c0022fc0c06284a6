/*
 * Implements the editor's two section panels, the caption label and the backgrounds of the lower
 * and middle bands. Both panels follow one scheme: the constructor builds controls without
 * parameters and ends with bindToCurrentSnapshot(), which looks up the slots of the selected
 * snapshot and can be repeated. Sizes come in through setSizeUnit(), and resized() does nothing
 * until that unit is positive. The label and backgrounds hold no parameters; they take their
 * colours from the look and feel each time they paint.
 */
#include "LarynthEditor.h"

#include "../LarynthProcessor.h"

#include <gui/effects/GradientFills.h>

namespace
{
// Clamps the step index into the valid snapshots, so a negative value gives 0 and one too large
// gives the last snapshot. Without an index parameter, snapshot 0 is used.
int currentSnapshot (LarynthProcessor& processor)
{
    auto* index = processor.getSnapshotIndexParameter();
    return index != nullptr ? juce::jlimit (0, LarynthProcessor::numSnapshots - 1, (int) index->getStepIndex()) : 0;
}

// Adds a slot offset to the section's base within the snapshot. Section 0 uses the A block and any
// other number the B block, so one offset constant serves both sections. The snapshot is read anew
// on each call.
PluginParameter* sectionParameter (LarynthProcessor& processor, int section, int offset)
{
    const int base = section == 0 ? LarynthProcessor::sectionAOffset : LarynthProcessor::sectionBOffset;
    return processor.getSnapshotParameter (currentSnapshot (processor), base + offset);
}

void prepareWidget (PluginParameterPopupSliderWidget& widget, const char* tooltip)
{
    widget.setOpaque (false);
    // The knob is a component of its own, so clearing the widget's opaque flag does not cover it.
    widget.getKnob().setOpaque (false);
    widget.setTooltip (tooltip);
}

void prepareKnob (PluginParameterSlider& knob, const char* tooltip)
{
    knob.setOpaque (false);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTooltip (tooltip);
}
} // namespace

//==============================================================================
LarynthEditor::ButtonSection::ButtonSection (LarynthProcessor& p, int sectionIndex)
    : processor (p),
      section (sectionIndex),
      sectionButton (sectionIndex == 0 ? "Section A" : "Section B"),
      pitch (nullptr, "Pitch"),
      tune (nullptr, "Tune"),
      freezeButton ("Freeze"),
      formant (nullptr, "Formant"),
      delay (nullptr, "Delay"),
      pan (nullptr, "Pan")
{
    setOpaque (false);
    sectionButton.setTooltip ("Enable or disable this section");
    prepareWidget (pitch, "Set the amount of pitch shift in semitones");
    prepareWidget (tune, "Set the pitch offset in cents");
    freezeButton.setTooltip ("Enable the freeze function of this section");
    prepareWidget (formant, "Set the amount of formant correction of this section");
    prepareWidget (delay, "Set the delay of this section in milliseconds");
    prepareWidget (pan, "Set the output panning parameter for this section - only effective for stereo output configurations");
    for (auto* button : { &sectionButton, &freezeButton })
        button->setOpaque (false);

    for (juce::Component* child : std::initializer_list<juce::Component*> { &sectionButton, &pitch, &tune, &freezeButton, &formant, &delay, &pan })
        addAndMakeVisible (child);

    // Comes last, when the controls are set up and ready to receive their parameters.
    bindToCurrentSnapshot();
}

LarynthEditor::ButtonSection::~ButtonSection() = default;

// An unchanged unit costs no layout. A new one triggers it directly, since the bounds may stay as
// they are.
void LarynthEditor::ButtonSection::setSizeUnit (int newUnit)
{
    if (newUnit == unit)
        return;
    unit = newUnit;
    resized();
}

// Repeatable: it swaps parameters on the existing widgets and leaves their layout alone. It must
// be called after the snapshot index changes, because nothing in this class listens for that.
void LarynthEditor::ButtonSection::bindToCurrentSnapshot()
{
    sectionButton.setParameter (sectionParameter (processor, section, LarynthProcessor::sectionEnable));
    pitch.getKnob().setParameter (sectionParameter (processor, section, LarynthProcessor::sectionPitchShift));
    tune.getKnob().setParameter (sectionParameter (processor, section, LarynthProcessor::sectionPitchTune));
    freezeButton.setParameter (sectionParameter (processor, section, LarynthProcessor::sectionFreeze));
    formant.getKnob().setParameter (sectionParameter (processor, section, LarynthProcessor::sectionFormantCor));
    delay.getKnob().setParameter (sectionParameter (processor, section, LarynthProcessor::sectionDelay));
    pan.getKnob().setParameter (sectionParameter (processor, section, LarynthProcessor::sectionPan));
}

void LarynthEditor::ButtonSection::resized()
{
    if (unit <= 0)
        return;
    ++layoutCount;
    // Positions are taken from the bottom edge, so extra height appears above the controls. The
    // group is 15 units wide and 13 high: u = 20 needs 300 by 260 pixels.
    const int u = unit, h = getHeight();
    sectionButton.setBounds (11 * u / 2, h - 13 * u, 4 * u, u);
    // Centred at 7.5 units like the two buttons. Being 6 units wide, it reaches half a unit into
    // the columns on either side.
    pitch.setBounds (9 * u / 2, h - 11 * u, 6 * u, 8 * u);
    tune.setBounds (10 * u, h - 13 * u, 5 * u, 6 * u);
    formant.setBounds (0, h - 13 * u, 5 * u, 6 * u);
    delay.setBounds (0, h - 6 * u, 5 * u, 6 * u);
    pan.setBounds (10 * u, h - 6 * u, 5 * u, 6 * u);
    freezeButton.setBounds (11 * u / 2, h - u, 4 * u, u);
    for (auto* widget : { &pitch, &tune, &formant, &delay, &pan })
        widget->setLabelHeight (u);
}

//==============================================================================
LarynthEditor::DisplaySection::DisplaySection (LarynthProcessor& p, int sectionIndex, juce::Component& popupParent)
    : processor (p),
      readouts (&p.getReadouts()),
      section (sectionIndex),
      waveSelector (nullptr, &popupParent),
      speedKnob (nullptr),
      phaseKnob (nullptr),
      beatSyncButton (nullptr, {}, SymbolStyle::eighthNote),
      pitchAmountKnob (nullptr),
      delayAmountKnob (nullptr),
      panAmountKnob (nullptr),
      freezeAmountKnob (nullptr)
{
    setOpaque (false);
    prepareKnob (speedKnob, "Set the LFO frequency in cycles per second or in cycles per beat (if the beat sync function is enabled)");
    prepareKnob (phaseKnob, "Set the LFO phase offset");
    beatSyncButton.setOpaque (false);
    beatSyncButton.setTooltip ("Enable the beat sync functionality of this LFO. If enabled, the LFO will sync to the beat "
                               "and the speed is expressed in cycles per beat");
    waveSelector.setOpaque (false);
    waveSelector.setTooltip ("Select the LFO waveform");
    prepareKnob (pitchAmountKnob, "Set how much this LFO changes the pitch shift amount");
    prepareKnob (delayAmountKnob, "Set how much this LFO changes the delay amount");
    prepareKnob (panAmountKnob, "Set how much this LFO changes the panning parameter");
    prepareKnob (freezeAmountKnob, "Set how often this LFO triggers the freeze function");

    // Starts without parameters; binding supplies them. It must be created before the child list
    // below, which takes its raw pointer.
    visualizer = std::make_unique<LfoVisualizer> (nullptr, nullptr);
    visualizer->setOpaque (false);

    // Later children lie in front in JUCE, so this order decides what is on top where bounds
    // overlap, as with the wave selector and the two upper knobs.
    for (juce::Component* child : std::initializer_list<juce::Component*> { &speedKnob, &phaseKnob, &beatSyncButton, visualizer.get(), &waveSelector,
                                                                            &pitchAmountKnob, &delayAmountKnob, &panAmountKnob, &freezeAmountKnob })
        addAndMakeVisible (child);

    bindToCurrentSnapshot();
}

// The visualizer is destroyed before the controls, being the last member declared, and its
// destructor stops the timer that calls back into this panel.
LarynthEditor::DisplaySection::~DisplaySection() = default;

// Clamping keeps the array access in range: 4 or more returns the freeze knob, and a negative
// index the pitch knob.
PluginParameterSlider& LarynthEditor::DisplaySection::getAmountKnob (int index) noexcept
{
    PluginParameterSlider* knobs[] = { &pitchAmountKnob, &delayAmountKnob, &panAmountKnob, &freezeAmountKnob };
    return *knobs[juce::jlimit (0, 3, index)];
}

void LarynthEditor::DisplaySection::setSizeUnit (int newUnit)
{
    if (newUnit == unit)
        return;
    unit = newUnit;
    resized();
}

// Points the controls, the curve and the dot at the same snapshot. These belong together: leaving
// out the callback would make the dot test the previous snapshot's wave.
void LarynthEditor::DisplaySection::bindToCurrentSnapshot()
{
    auto bind = [this] (PluginParameterSlider& knob, int offset, const char* name)
    {
        knob.setParameter (sectionParameter (processor, section, offset));
        knob.setName (name);
    };
    bind (speedKnob, LarynthProcessor::sectionLfoFreq, "Speed");
    bind (phaseKnob, LarynthProcessor::sectionLfoPhase, "Phase");
    beatSyncButton.setParameter (sectionParameter (processor, section, LarynthProcessor::sectionLfoBeatSync));
    // Looked up once and used three times, so selector, curve and callback share one parameter.
    // The callback keeps the raw pointer, which must stay valid until the next binding or the end
    // of the panel.
    auto* wave = sectionParameter (processor, section, LarynthProcessor::sectionLfoWave);
    visualizer->setWaveParameter (wave);
    visualizer->setPhaseParameter (sectionParameter (processor, section, LarynthProcessor::sectionLfoPhase));
    waveSelector.setParameter (wave);
    bind (pitchAmountKnob, LarynthProcessor::sectionLfo2Tune, "Pitch");
    bind (delayAmountKnob, LarynthProcessor::sectionLfo2Delay, "Delay");
    bind (panAmountKnob, LarynthProcessor::sectionLfo2Pan, "Pan");
    bind (freezeAmountKnob, LarynthProcessor::sectionLfo2Freeze, "Freeze");

    // The dot follows the engine's LFO phase unless this snapshot's LFO is off.
    visualizer->cursorCallback = [this, wave]
    {
        // Runs on the visualizer's timer while it is showing. The readouts pointer is read through
        // this panel each time, whereas the wave pointer is fixed at binding.
        const float phase = readouts->lfoPhase[(size_t) section].load (std::memory_order_relaxed);
        if (wave != nullptr && wave->getStepIndex() != 0)
            visualizer->setCursor (phase, 0.3f);
        else
            visualizer->setCursor (0.0f, 0.0f);
    };
}

// Takes the height left between the wave selector, which ends at 5.5 units, and the amount knobs,
// with half a unit free above the knobs. For u = 10 and a height of 150, y0 is 118 and the area is
// 58 high, from 55 to 113.
juce::Rectangle<int> LarynthEditor::DisplaySection::getVisualizerArea() const noexcept
{
    const int u = unit, t = 4 * u / 5, y0 = getHeight() - 4 * u + t;
    return { 2 * u, 11 * u / 2, 21 * u / 2, y0 - 6 * u };
}

void LarynthEditor::DisplaySection::resized()
{
    if (unit <= 0)
        return;
    ++layoutCount;
    const int u = unit, h = getHeight();
    // The amount knobs use a text box of four fifths of a unit. For u = 20 this makes t 16 and y0
    // h - 64, so knobs 60 high end 4 pixels above the bottom.
    const int t = 4 * u / 5, y0 = h - 4 * u + t;

    for (auto* knob : { &speedKnob, &phaseKnob })
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 5 * u, u);
    speedKnob.setBounds (u / 2, 0, 5 * u, 5 * u);
    phaseKnob.setBounds (9 * u, 0, 5 * u, 5 * u);
    // The top row shares a centre line at 7.25 units: the button spans 6.75 to 7.75, midway
    // between the two large knobs.
    beatSyncButton.setBounds (27 * u / 4, 3 * u / 2, u, u);
    waveSelector.setBounds (4 * u, 9 * u / 2, 13 * u / 2, u);

    int index = 0;
    for (auto* knob : { &pitchAmountKnob, &delayAmountKnob, &panAmountKnob, &freezeAmountKnob })
    {
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 3 * u, t);
        // Four knobs of three units with half-unit gaps end at 14 units, level with the right edge
        // of the phase knob.
        knob->setBounds (u / 2 + index * (3 * u + u / 2), y0, 3 * u, 3 * u);
        ++index;
    }

    visualizer->setBounds (getVisualizerArea());
    visualizer->setLabelFontHeight (u);
    // Below about 14 pixels per unit the scaled width would fall under one pixel, so it is held at
    // 1.0.
    visualizer->setSeriesLineWidth (0, juce::jmax (0.07f * (float) u, 1.0f));
    visualizer->setAlpha (0.7f);
}

//==============================================================================
LarynthEditor::DisplayLabel::DisplayLabel (const juce::String& labelText, juce::Justification labelJustification)
    : text (labelText), justification (labelJustification)
{
    // The text is drawn into an image that JUCE reuses until the component is repainted or
    // resized.
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
}

void LarynthEditor::DisplayLabel::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;
    // A component is not opaque by default, so the background shows through the label. An owner
    // that marks it opaque gets the fill JUCE then requires.
    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId));
    g.setFont (lookAndFeel->getFontForHeight ((float) getHeight()));
    g.drawText (text, getLocalBounds(), justification, true);
}

//==============================================================================
LarynthEditor::ButtonAreaShader::ButtonAreaShader()
{
    // Opaque promises JUCE that paint() covers every pixel, so each path there begins with a full
    // fill.
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void LarynthEditor::ButtonAreaShader::paint (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
    {
        g.fillAll (juce::Colour (0xff000000));
        return;
    }
    const auto background = findColour (LookAndFeel_KR::backgroundColourId);
    const auto panel = findColour (LookAndFeel_KR::panelColourId);
    const float w = (float) getWidth(), h = (float) getHeight();
    // A radial gradient from the centre to the bottom-right corner, so its radius is half the
    // diagonal: 250 for an area of 400 by 300. The colour moves from 10 percent background in the
    // middle to 80 percent at the corners.
    fillRectWithGradient (g, juce::ColourGradient (panel.interpolatedWith (background, 0.1f), w / 2.0f, h / 2.0f,
                                                   panel.interpolatedWith (background, 0.8f), w, h, true),
                          getLocalBounds());
    if (getWidth() > 0)
    {
        // Halves each colour channel by integer division, 45 becoming 22, and keeps the alpha.
        // This dark row above a row in the panel colour forms the bevel, and both are drawn after
        // the gradient so that they stay visible.
        const auto edge = juce::Colour ((juce::uint8) (background.getRed() / 2), (juce::uint8) (background.getGreen() / 2),
                                          (juce::uint8) (background.getBlue() / 2), background.getAlpha());
        g.setColour (edge);
        g.fillRect (0, 0, getWidth(), 1);
        g.setColour (panel);
        g.fillRect (0, 1, getWidth(), 1);
    }
}

//==============================================================================
LarynthEditor::DisplayAreaShader::DisplayAreaShader()
{
    // Painted straight into the window: its rows cost no more than a cached
    // picture's copy, and a picture of it would be resampled wherever its top
    // edge falls inside a physical pixel (an odd position at scale 1.5).
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void LarynthEditor::DisplayAreaShader::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
    {
        // Fills the area even without a look and feel, because the component is declared opaque.
        g.fillAll (juce::Colour (0xff000000));
        return;
    }
    const auto background = findColour (LookAndFeel_KR::backgroundColourId);
    if (lookAndFeel->isDarkTheme())
    {
        // Both end points have x = 0, so the colour varies with height alone, and both ends are
        // plain background.
        juce::ColourGradient gradient (background, 0.0f, 0.0f, background, 0.0f, (float) getHeight(), false);
        // The middle stop is nine tenths background and one tenth accent: channels of 200 and 20
        // mix to about 38.
        gradient.addColour (0.5, findColour (LookAndFeel_KR::accentColourId).interpolatedWith (background, 0.9f));
        fillRectWithGradient (g, gradient, getLocalBounds());
    }
    else
    {
        g.fillAll (background);
    }
}
