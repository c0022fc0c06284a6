/*
 * Hands the host a newly allocated processor, which the caller must delete.
 */
#include "LarynthProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LarynthProcessor();
}
