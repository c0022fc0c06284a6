#pragma once

#include <gui/keyboard/PianoKeyboard.h>

class BandeonProcessor;
class BandeonSpectrumHost;

/** The piano strip under the spectrum graph: its keys span the graph's
    frequency axis on the same logarithmic scale, the keys of the selected band
    are lit, and both ends fade out over 8 % of the width.

    A click selects the band that holds the key's frequency by a silent write
    of "SelectedBand" (the host is not told, and the audition does not follow);
    a double click asks the host for a crossover at the key's frequency.
    Listens to every crossover and to "SelectedBand". Message thread only. */
class FrequencyKeyboard : public PianoKeyboard,
                          public juce::SettableTooltipClient,
                          public juce::ChangeListener
{
public:
    FrequencyKeyboard (float lowestFrequency, float highestFrequency, BandeonProcessor& processor, BandeonSpectrumHost& host);
    ~FrequencyKeyboard() override;

    static constexpr float reference = 440.0f;
    static constexpr float edgeFade = 0.08f;

    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void updateHighlight();
    template <typename Function>
    void forEachListenedParameter (Function&&) const;

    BandeonProcessor& processor;
    BandeonSpectrumHost& host;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyKeyboard)
};
