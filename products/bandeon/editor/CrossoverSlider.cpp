/*
 * Ties a graph handle to one crossover slot and passes its removal to the spectrum editor by slot
 * index; without an editor, removal does nothing.
 */
#include "CrossoverSlider.h"

#include "BandeonSpectrumEditor.h"

CrossoverSlider::CrossoverSlider (PluginParameter* value, PluginParameter* enable, PluginParameter* remove,
                                  BandeonProcessor* owningProcessor, BandeonSpectrumEditor* owningEditor, int index)
    : XYGraphHorizontalSlider (value, enable, remove),
      processor (owningProcessor),
      editor (owningEditor),
      crossoverIndex (index)
{
}

void CrossoverSlider::removeSlider()
{
    if (editor != nullptr)
        editor->removeCrossover (crossoverIndex);
}
