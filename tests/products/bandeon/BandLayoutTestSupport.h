#pragma once

// Setting up band layouts on a Bandeon processor for the tests of its band
// edits and of the editor that calls them.
#include <bandeon/BandeonProcessor.h>

#include <juce_events/juce_events.h>

#include <initializer_list>

namespace krtest
{
/** Enables the first crossover slots at these frequencies (in slot order),
    switches every other slot off and delivers the change messages to whatever
    listens. */
inline void setCrossovers (BandeonProcessor& processor, std::initializer_list<float> frequencies)
{
    int slot = 0;
    for (float f : frequencies)
    {
        processor.getCrossoverFrequency (slot)->setRealValue (f);
        processor.getCrossoverEnable (slot)->setStepIndex (1);
        ++slot;
    }
    for (; slot < BandeonProcessor::numCrossovers; ++slot)
        processor.getCrossoverEnable (slot)->setStepIndex (0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

/** Gives every band block a makeup step of its own, 100 + band, so that a
    block's settings can be followed as they move. */
inline void markBands (BandeonProcessor& processor)
{
    for (int b = 0; b < BandeonProcessor::numBands; ++b)
        processor.getBand (b).makeup->setStepIndex ((juce::uint16) (100 + b));
}

/** The band whose settings block sits at this position now (see markBands). */
inline int makeupMark (BandeonProcessor& processor, int band)
{
    return processor.getBand (band).makeup->getStepIndex() - 100;
}
} // namespace krtest
