/*
 * Gives the plugin wrapper a new processor, which the caller owns.
 */
#include "BassoriaProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BassoriaProcessor();
}
