#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// The hand-over record between the audio thread, which measures blocks, and a
// level meter that polls it on the message thread. The audio side accumulates a
// per-channel peak (mode 1), minimum (mode 2, gain reduction) or peak and
// smoothed power (mode 3) and publishes each value atomically; the reader marks
// a reading consumed, after which the next audio call starts a new one. So each
// reading covers exactly the samples since the previous one, however irregular
// the polling. No locks, no waiting, no allocation after construction.
class LevelMeterData
{
public:
    enum Mode : std::uint8_t
    {
        off = 0,
        peakMode = 1,
        minimumMode = 2,
        peakAndPowerMode = 3
    };

    LevelMeterData (int numChannels, int maxChannels, int mode);

    // Audio side ----------------------------------------------------------

    // channels holds numChannels sample pointers.
    void process (const float* const* channels, int numSamples) noexcept;

    // The single-sample form for channel 0 (the published power is the filter
    // state itself, with no maximum).
    void processSample (float x) noexcept;

    // Folds one value (a gain, a level) into channel 0's reading.
    void pushLevel (float x) noexcept;

    void setSampleRate (float newSampleRate) noexcept;
    void setReleaseTime (float seconds) noexcept;
    void updatePowerCoefficient() noexcept;

    // Limited to maxChannels; a change resets the record.
    void setNumChannels (int n) noexcept;

    // A change sets the default level (1 for mode 2, else 0) and resets.
    void setMode (int newMode) noexcept;

    // The level a new reading starts from (a gain meter's neutral gain, say);
    // takes effect at the next reset or new reading.
    void setDefaultLevel (float level) noexcept { defaultLevel.store (level); }

    // Power state and readings cleared, peaks to the default level.
    void reset() noexcept;

    // Reader side ---------------------------------------------------------

    float getPeak (int channel) const noexcept;
    float getPower (int channel) const noexcept;
    float getDefaultLevel() const noexcept { return defaultLevel.load (std::memory_order_relaxed); }
    int getMode() const noexcept { return mode.load (std::memory_order_relaxed); }
    int getMaxChannels() const noexcept { return maxChannels; }
    int getNumChannels() const noexcept { return numChannels.load (std::memory_order_relaxed); }
    float getReleaseTime() const noexcept { return releaseTime; }
    float getSampleRate() const noexcept { return sampleRate; }

    // How fast (dB per second) a display lets a falling reading decay.
    float getReleaseDbPerSecond() const noexcept { return 8.685889f / releaseTime; }

    // Called by the reader after it has taken its values.
    void markConsumed() noexcept { consumed.exchange (1); }
    bool isConsumed() const noexcept { return consumed.load() != 0; }

    // Readings back to the start (power 0, peaks to the default level); the
    // power smoothing itself runs on.
    void resetReadings() noexcept;

    // The smoothing state, for checks of its float classification.
    float getPowerState (int channel) const noexcept { return powerState[channel]; }

private:
    // Clears the consumed flag; true when the next values start a new reading.
    bool startNewReadingIfConsumed() noexcept;

    // The settings the reader also looks at are atomic too, so that a change of
    // mode or channel count on the audio thread is never a data race.
    std::uint8_t maxChannels;
    std::atomic<std::uint8_t> numChannels;
    float releaseTime = 0.3f;
    std::atomic<std::uint8_t> mode;
    float sampleRate = 44100.0f;
    std::atomic<float> defaultLevel;
    std::unique_ptr<std::atomic<float>[]> peak;
    std::unique_ptr<std::atomic<float>[]> power;
    float powerCoeff = 0.0f;
    std::unique_ptr<float[]> powerState;
    std::atomic<std::uint8_t> consumed{ 0 };
};
