#pragma once

#include <gui/graphs/XYGraphHorizontalSlider.h>

class BandeonProcessor;
class BandeonSpectrumEditor;

/** The vertical handle of one crossover slot on the spectrum graph: bound to
    the slot's frequency (value) and on/off switch (existence), it stands at the
    crossover frequency, fades in and out with the switch and moves the
    frequency when dragged. Its remove button does not flip the switch itself:
    it asks the spectrum editor to merge the two bands, which moves the band
    settings and then switches the slot off. Message thread only. */
class CrossoverSlider : public XYGraphHorizontalSlider
{
public:
    CrossoverSlider (PluginParameter* valueParameter, PluginParameter* enableParameter, PluginParameter* removeParameter,
                     BandeonProcessor* processor, BandeonSpectrumEditor* editor, int crossoverIndex);

    int getCrossoverIndex() const noexcept { return crossoverIndex; }

    void removeSlider() override;

private:
    BandeonProcessor* const processor;
    BandeonSpectrumEditor* const editor;
    const int crossoverIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossoverSlider)
};
