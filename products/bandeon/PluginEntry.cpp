/*
 * Hands the host wrapper a new processor, which the caller then owns.
 */
#include "BandeonProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BandeonProcessor();
}
