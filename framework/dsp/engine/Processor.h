#pragma once

#include <core/DenormController.h>

#include <cstdint>
#include <vector>

namespace CDSP
{
/** Base of the product DSP engines: channel counts bounded by maxima fixed at
    construction, a sample rate applied lazily by prepare, a latency reported to
    the host, and a click-free bypass that crossfades over 5 ms to the dry input
    delayed by the engine's latency.

    Guarantees: no allocation after construction (the dry rings are sized for the
    maximum layout); flush-to-zero and denormals-are-zero are on for the whole of
    a non-empty process call and the caller's bits come back after it; the
    bypassed output is the input delayed by the latency for host blocks of any
    length (processBlock cuts blocks that would not fit the dry ring).

    The base itself is a pass-through. Engines override process, prepare, reset,
    setNumChannels and getLatencySamples; their process keeps the frame of the
    base: saveAndSetDenormalBits, storeDryInput, a pending prepare, their own
    processing, spreadOutputChannels, applyBypassCrossfade, restoreDenormalBits.
*/
class Processor : public DenormController
{
public:
    static constexpr uint32_t ringSize = 16384;

    Processor (uint8_t numInputs, uint8_t numOutputs, uint8_t maxInputs, uint8_t maxOutputs);
    virtual ~Processor();

    /** Stores max(1, fs) and schedules prepare; false when the rate is unchanged. */
    virtual bool setSampleRate (float fs);

    /** Clears the dry rings of the active channels and runs a pending prepare. */
    virtual void reset();

    /** One block; inputs and outputs may be the same buffers. The block should fit
        the dry ring with the latency (see processBlock); the base cuts its own. */
    virtual void process (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass);

    virtual void prepare();
    virtual float getSampleRate() const { return sampleRate; }
    virtual int getLatencySamples() const { return 0; }

    /** Clamped to the maxima; any change clears the rings and runs prepare. */
    virtual void setNumChannels (uint8_t newNumInputs, uint8_t newNumOutputs);

    virtual uint8_t getMaxNumInputs() const { return maxInputs; }
    virtual uint8_t getMaxNumOutputs() const { return maxOutputs; }
    virtual uint8_t getNumInputs() const { return numInputs; }
    virtual uint8_t getNumOutputs() const { return numOutputs; }
    virtual uint8_t getNumCommonChannels() const { return numInputs < numOutputs ? numInputs : numOutputs; }

    /** What a host callback calls: process, in sub-blocks short enough that the
        delayed dry signal is always still in the ring. numInputPointers is the
        length of the inputs array when an engine takes more inputs than
        numInputs (a side chain); by default numInputs. */
    void processBlock (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass,
                       int numInputPointers = -1);

    /** The longest block whose delayed dry signal the ring holds at the current latency. */
    uint32_t getMaxSubBlockSize() const;

    float getBypassMix() const noexcept { return bypassMix; }
    bool isPrepareNeeded() const noexcept { return prepareNeeded; }

protected:
    void saveAndSetDenormalBits() noexcept { setDenormalModeForBlock(); }
    void restoreDenormalBits() noexcept { restoreDenormalMode(); }

    void storeDryInput (const float* const* inputs, uint32_t numSamples) noexcept;
    void spreadOutputChannels (float* const* outputs, uint32_t numSamples) noexcept;
    void applyBypassCrossfade (float* const* outputs, uint32_t numSamples, bool bypass) noexcept;

    uint8_t maxInputs = 0;
    uint8_t maxOutputs = 0;
    uint8_t numInputs = 0;
    uint8_t numOutputs = 0;
    float sampleRate = 44100.0f;
    bool prepareNeeded = false;
    std::vector<std::vector<float>> dryRings;
    uint32_t ringWriteIndex = 0;
    float bypassMix = 0.0f;

private:
    void clearRings() noexcept;
    void processPassThrough (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass);

    static constexpr int maxPointers = 256;
};
} // namespace CDSP
