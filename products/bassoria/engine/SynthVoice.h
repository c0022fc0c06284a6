#pragma once

#include "EnvelopeGenerator.h"
#include "VoiceLayer.h"

#include <dsp/LinearRamp.h>

#include <cstdint>
#include <memory>
#include <vector>

/** One voice of the synth engine: its key state, one VoiceLayer per layer, its modulation
    envelopes, the glide ramp over note numbers and the random offsets of its last note event.
    Plain data owned and driven by SynthEngine; allocates only at construction.
*/
struct SynthVoice
{
    VoiceKeyState key;
    std::vector<std::unique_ptr<VoiceLayer>> layers;
    std::vector<std::unique_ptr<EnvelopeGenerator>> envelopes;
    LinearRamp glide;
    float controlRate = 44100.0f;
    float glideTime = 0.0f;
    // Per layer: one offset per oscillator, one per noise source, one for the filter (semitones).
    std::vector<float> randomOffsets;
    // Per layer: the moving inputs of its last matrix evaluation (glide note, modulation envelope
    // outputs, then the layer's own control inputs) and the engine epoch they belong to (0: none).
    std::vector<float> matrixInputs;
    std::vector<uint32_t> matrixEpochs;

    /** At least one layer's amplifier envelope is running. */
    bool isSounding() const noexcept
    {
        for (const auto& layer : layers)
            if (! layer->getAmpEnvelope().isIdle())
                return true;
        return false;
    }
};
