/*
 * Builds the mirrored parameter list once, in the constructor, by walking the source in order and
 * adding one new parameter per entry, which the base class then owns.
 */
#include "PatchRandomizerScratchProcessor.h"

#include <core/PluginParameter.h>

PatchRandomizerScratchProcessor::PatchRandomizerScratchProcessor (
    const juce::Array<juce::AudioProcessorParameter*>& source)
    : juce::AudioProcessor (BusesProperties())
{
    int index = 0;

    for (auto* parameter : source)
    {
        // The index in the placeholder's identifier keeps several placeholders distinct within one
        // processor.
        if (auto* p = dynamic_cast<PluginParameter*> (parameter))
            addParameter (new PluginParameter (p->paramID, p->getName (1024), p->getLabel(), p->numSteps, p->minimum,
                                               p->maximum, p->getDefaultRealValue(), p->scale, p->global,
                                               p->getVersionHint()));
        else
            addParameter (new juce::AudioParameterFloat (juce::ParameterID ("scratchPlaceholder" + juce::String (index), 1),
                                                         "Placeholder", 0.0f, 1.0f, 0.0f));
        ++index;
    }
}
