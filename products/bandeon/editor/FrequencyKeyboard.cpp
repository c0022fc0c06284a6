/*
 * Keeps the lit keys in step with the selected band and turns clicks into band selections or new
 * crossovers. A change message from a crossover or from the selection leads to updateHighlight,
 * which works the range out afresh from the processor's band edges. Mouse positions become notes
 * first and frequencies second, so a click counts as the key's own pitch wherever it lands on the
 * key.
 */
#include "FrequencyKeyboard.h"

#include "BandeonSpectrumHost.h"

#include <bandeon/BandeonProcessor.h>

#include <cmath>
#include <limits>

FrequencyKeyboard::FrequencyKeyboard (float lowest, float highest, BandeonProcessor& owner, BandeonSpectrumHost& spectrumHost)
    : PianoKeyboard (lowest, highest, reference),
      processor (owner),
      host (spectrumHost)
{
    setEdgeFade (edgeFade);
    setTooltip ("Piano keyboard showing which notes correspond to what frequency of the spectrum analyzer. "
                "Double click to create a new band crossover.");

    forEachListenedParameter ([this] (PluginParameter& p)
                              { p.addChangeListener (this); });
    updateHighlight();
}

FrequencyKeyboard::~FrequencyKeyboard()
{
    // Uses the same visitor as the constructor, so both walk the same parameters; a listener left
    // behind would be called after destruction.
    forEachListenedParameter ([this] (PluginParameter& p)
                              { p.removeChangeListener (this); });
}

template <typename Function>
void FrequencyKeyboard::forEachListenedParameter (Function&& function) const
{
    for (int slot = 0; slot < BandeonProcessor::numCrossovers; ++slot)
        for (auto* p : { processor.getCrossoverFrequency (slot), processor.getCrossoverEnable (slot) })
            if (p != nullptr)
                function (*p);

    if (auto* selected = processor.getSelectedBand())
        function (*selected);
}

void FrequencyKeyboard::updateHighlight()
{
    auto* selected = processor.getSelectedBand();
    if (selected == nullptr)
        return;

    // A selection left beyond the band count (the editor clamps it the same
    // way) shows the top band.
    const auto band = juce::jlimit (0, juce::jmax (0, processor.getNumBands() - 1), (int) selected->getStepIndex());
    // An edge at note 60.4 ends the lower band at key 60 and starts the upper one at key 61, so
    // neighbouring bands share no key.
    const auto lower = processor.getBandLowerFrequency (band);
    const auto upper = processor.getBandUpperFrequency (band);

    // The first key above the lower edge's note; band 0 starts below every key.
    const auto first = lower > 0.0f ? (int) (frequencyToNote (lower, reference) + 1.0f)
                                    : std::numeric_limits<int>::min();
    const auto last = upper > 0.0f ? (int) frequencyToNote (upper, reference) : first - 1;
    setHighlightedRange (first, last);
}

void FrequencyKeyboard::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateHighlight();
}

void FrequencyKeyboard::mouseUp (const juce::MouseEvent& e)
{
    PianoKeyboard::mouseUp (e);

    auto* selected = processor.getSelectedBand();
    if (selected == nullptr)
        return;

    const auto note = getNoteAtPosition (e.position.x, e.position.y);
    const auto frequency = noteToFrequency ((float) note, reference);

    const auto bands = processor.getNumBands();
    // Bands are tried from the lowest up, and the first whose upper edge reaches the frequency
    // wins: with edges at 200 and 2000 Hz, 500 Hz selects band 1. A frequency exactly on an edge
    // belongs to the lower band.
    for (int band = 0; band < bands; ++band)
    {
        if (processor.getBandUpperFrequency (band) >= frequency)
        {
            // Silent on purpose: the host is not told, so the audition stays.
            if (band != (int) selected->getStepIndex() && band < selected->numSteps)
                selected->setRealValueWithoutNotifyingHost (selected->getRealValueForStep (band));
            return;
        }
    }
}

void FrequencyKeyboard::mouseDoubleClick (const juce::MouseEvent& e)
{
    // JUCE calls mouseUp before this, so the click has already gone through the band selection.
    const auto note = getNoteAtPosition (e.position.x, e.position.y);
    host.addCrossoverAt (noteToFrequency ((float) note, reference));
}
