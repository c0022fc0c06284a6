#pragma once

#include "PitchShiftEngine.h"

#include <dsp/engine/Processor.h>

#include <memory>
#include <vector>

namespace CDSP
{
/** The voice pitch shifter's engine: a chain of pitch-shift sections run sample
    by sample over the host block. The first section writes the wet signal and the
    dry tap, every further one adds its wet signal.

    Keeps the frame of the engine base: denormals flushed for the whole block,
    the dry input stored first, a pending prepare run whether or not bypass is on,
    mono input spread to a stereo output, the 5 ms bypass crossfade to the input
    delayed by the latency. Blocks longer than the dry ring holds are cut into
    sub-blocks. Nothing is allocated after construction; inputs and outputs may be
    the same buffers.
*/
class CDSPLarynthProcessor : public Processor
{
public:
    CDSPLarynthProcessor (uint8_t numInputs, uint8_t numOutputs, uint8_t maxInputs, uint8_t maxOutputs, int sectionCount);
    ~CDSPLarynthProcessor() override;

    void reset() override;
    void process (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass) override;
    void prepare() override;
    int getLatencySamples() const override;
    void setNumChannels (uint8_t newNumInputs, uint8_t newNumOutputs) override;

    int getNumSections() const noexcept { return static_cast<int> (sections.size()); }
    PitchShiftEngine& getSection (int index) noexcept { return *sections[static_cast<size_t> (index)]; }
    const PitchShiftEngine& getSection (int index) const noexcept { return *sections[static_cast<size_t> (index)]; }

private:
    void processSubBlock (const float* const* inputs, float* const* outputs, uint32_t numSamples) noexcept;

    std::vector<std::unique_ptr<PitchShiftEngine>> sections;
    // The sub-block is run section by section in chunks of chunkSize samples: the input copied
    // first (inputs and outputs may be the same buffers), the sections' outputs gathered here.
    static constexpr uint32_t chunkSize = 1024;
    std::vector<float> inputChunk, outputChunk;
    std::vector<const float*> inputChunkPointers;
    std::vector<float*> outputChunkPointers;
    std::vector<const float*> subInputs;
    std::vector<float*> subOutputs;

    CDSPLarynthProcessor (const CDSPLarynthProcessor&) = delete;
    CDSPLarynthProcessor& operator= (const CDSPLarynthProcessor&) = delete;
};
} // namespace CDSP
