/*
 * Builds one section's lower-band controls and ties them to the parameters of the snapshot
 * selected at that moment. The constructor creates the knob widgets without parameters, makes all
 * the controls visible and then calls bindToCurrentSnapshot(), which can run again later to move
 * the same controls to another snapshot. Layout is separate: setSizeUnit() stores a pixel unit,
 * and resized() places everything in multiples of it, measured up from the bottom edge.
 */
#include "LarynthEditorButtonSection.h"

#include "LarynthSectionParameters.h"

using larynth::sectionParameter;

namespace
{
void prepareWidget (PluginParameterPopupSliderWidget& widget, const char* tooltip)
{
    widget.setOpaque (false);
    widget.getKnob().setOpaque (false);
    widget.setTooltip (tooltip);
}
} // namespace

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

    bindToCurrentSnapshot();
}

LarynthEditor::ButtonSection::~ButtonSection() = default;

// Calls resized() itself, because a new unit can arrive while the bounds stay the same, and JUCE
// would then not call it.
void LarynthEditor::ButtonSection::setSizeUnit (int newUnit)
{
    if (newUnit == unit)
        return;
    unit = newUnit;
    resized();
}

// Looks up each slot through sectionParameter(), which reads the snapshot index on every call. The
// panel does not watch that index, so this has to run again after it changes, or the controls stay
// on the previous snapshot's parameters.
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
    // JUCE can call this as soon as bounds are set, before any unit is known.
    if (unit <= 0)
        return;
    ++layoutCount;
    const int u = unit, h = getHeight();
    // Multiplying before halving keeps half units accurate: with u = 15, 11 * u / 2 gives 82,
    // while 11 * (u / 2) would give 77.
    sectionButton.setBounds (11 * u / 2, h - 13 * u, 4 * u, u);
    pitch.setBounds (9 * u / 2, h - 11 * u, 6 * u, 8 * u);
    tune.setBounds (10 * u, h - 13 * u, 5 * u, 6 * u);
    formant.setBounds (0, h - 13 * u, 5 * u, 6 * u);
    delay.setBounds (0, h - 6 * u, 5 * u, 6 * u);
    pan.setBounds (10 * u, h - 6 * u, 5 * u, 6 * u);
    freezeButton.setBounds (11 * u / 2, h - u, 4 * u, u);
    for (auto* widget : { &pitch, &tune, &formant, &delay, &pan })
        widget->setLabelHeight (u);
}
