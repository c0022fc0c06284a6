/*
 * Runs one section's LFO panel: knobs, wave selector, beat sync button and a visualizer with a
 * moving dot. Binding gives the controls the current snapshot's parameters and installs a callback
 * that the visualizer's timer uses to fetch the LFO phase from the readouts. The wave and phase
 * parameters are shared, so a change made with a control also reaches the drawn curve. Layout
 * fixes the upper controls to the top edge and the amount knobs to the bottom, and the visualizer
 * takes the height between.
 */
#include "LarynthEditorDisplaySection.h"

#include "LarynthEditorLfoVisualizer.h"
#include "LarynthSectionParameters.h"

using larynth::sectionParameter;

namespace
{
void prepareKnob (PluginParameterSlider& knob, const char* tooltip)
{
    knob.setOpaque (false);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTooltip (tooltip);
}
} // namespace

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

    // Has to exist before bindToCurrentSnapshot() runs at the end of the constructor, since that
    // call dereferences it.
    visualizer = std::make_unique<LfoVisualizer> (nullptr, nullptr);
    visualizer->setOpaque (false);

    for (juce::Component* child : std::initializer_list<juce::Component*> { &speedKnob, &phaseKnob, &beatSyncButton, visualizer.get(), &waveSelector,
                                                                            &pitchAmountKnob, &delayAmountKnob, &panAmountKnob, &freezeAmountKnob })
        addAndMakeVisible (child);

    bindToCurrentSnapshot();
}

// Defined here because destroying the unique_ptr needs the complete LfoVisualizer type, which this
// file includes.
LarynthEditor::DisplaySection::~DisplaySection() = default;

// Index 0 to 3 runs left to right as laid out. Values outside are clamped, so -1 gives the pitch
// knob and 9 the freeze knob.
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

void LarynthEditor::DisplaySection::bindToCurrentSnapshot()
{
    auto bind = [this] (PluginParameterSlider& knob, int offset, const char* name)
    {
        knob.setParameter (sectionParameter (processor, section, offset));
        // Set after the parameter, so the short fixed name is the one that stands after each
        // rebind.
        knob.setName (name);
    };
    bind (speedKnob, LarynthProcessor::sectionLfoFreq, "Speed");
    bind (phaseKnob, LarynthProcessor::sectionLfoPhase, "Phase");
    beatSyncButton.setParameter (sectionParameter (processor, section, LarynthProcessor::sectionLfoBeatSync));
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
        // Goes through this->readouts on each tick, so readPhasesFrom() takes effect without
        // rebinding. Relaxed order is enough for a single value that guards no other data. The
        // section number indexes the array directly and must be in its range.
        const float phase = readouts->lfoPhase[(size_t) section].load (std::memory_order_relaxed);
        // The wave pointer was captured at binding time, which is why each rebind must install a
        // new callback.
        if (wave != nullptr && wave->getStepIndex() != 0)
            visualizer->setCursor (phase, 0.3f);
        else
            visualizer->setCursor (0.0f, 0.0f);
    };
}

juce::Rectangle<int> LarynthEditor::DisplaySection::getVisualizerArea() const noexcept
{
    // With u = 20 and a height of 300, t is 16 and y0 is 236, giving an area at (40, 110) of 210
    // by 116. It ends at 226, half a unit above the amount knobs. The y0 formula must match the
    // one in resized().
    const int u = unit, t = 4 * u / 5, y0 = getHeight() - 4 * u + t;
    return { 2 * u, 11 * u / 2, 21 * u / 2, y0 - 6 * u };
}

void LarynthEditor::DisplaySection::resized()
{
    if (unit <= 0)
        return;
    ++layoutCount;
    const int u = unit, h = getHeight();
    const int t = 4 * u / 5, y0 = h - 4 * u + t;

    for (auto* knob : { &speedKnob, &phaseKnob })
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 5 * u, u);
    speedKnob.setBounds (u / 2, 0, 5 * u, 5 * u);
    phaseKnob.setBounds (9 * u, 0, 5 * u, 5 * u);
    beatSyncButton.setBounds (27 * u / 4, 3 * u / 2, u, u);
    // Overlaps the lower corners of both upper knobs by half a unit in height; it was added after
    // them, so it lies in front.
    waveSelector.setBounds (4 * u, 9 * u / 2, 13 * u / 2, u);

    int index = 0;
    for (auto* knob : { &pitchAmountKnob, &delayAmountKnob, &panAmountKnob, &freezeAmountKnob })
    {
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 3 * u, t);
        // The step is three and a half units: u = 20 puts the knobs at x = 10, 80, 150 and 220.
        knob->setBounds (u / 2 + index * (3 * u + u / 2), y0, 3 * u, 3 * u);
        ++index;
    }

    visualizer->setBounds (getVisualizerArea());
    visualizer->setLabelFontHeight (u);
    // The line grows with the unit but stays at least one pixel wide: u = 20 gives 1.4, u = 10
    // gives 1.0.
    visualizer->setSeriesLineWidth (0, juce::jmax (0.07f * (float) u, 1.0f));
    visualizer->setAlpha (0.7f);
}
