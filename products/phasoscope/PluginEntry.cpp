/*
 * Hands the plugin host a newly allocated processor, which the host owns.
 */
#include "PhasoscopeProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PhasoscopeProcessor();
}
