#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kr::render
{
// Converts audio between sample rates with a Kaiser-windowed sinc kernel
// (64 zero crossings each side, about 100 dB stop-band). The pass band reaches
// 90 % of the lower of the two Nyquist frequencies; going down in rate the
// kernel widens, so nothing above the new Nyquist frequency folds back.
// Offline use only: it allocates.
class Resampler
{
public:
    static juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& input, double inputRate, double outputRate);
};
} // namespace kr::render
