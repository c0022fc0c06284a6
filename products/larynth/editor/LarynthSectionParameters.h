#pragma once

#include "../LarynthProcessor.h"

/** Where the section panels find their parameters: the slots of one section
    in the snapshot that SnapShotIndex selects, read at call time. Message
    thread. */
namespace larynth
{
inline int currentSnapshot (LarynthProcessor& processor)
{
    auto* index = processor.getSnapshotIndexParameter();
    return index != nullptr ? juce::jlimit (0, LarynthProcessor::numSnapshots - 1, (int) index->getStepIndex()) : 0;
}

inline PluginParameter* sectionParameter (LarynthProcessor& processor, int section, int offset)
{
    const int base = section == 0 ? LarynthProcessor::sectionAOffset : LarynthProcessor::sectionBOffset;
    return processor.getSnapshotParameter (currentSnapshot (processor), base + offset);
}
} // namespace larynth
