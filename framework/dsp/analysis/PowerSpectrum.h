#pragma once

#include <dsp/fft/IppRealFft.h>
#include <dsp/fft/RealFft.h>
#include <dsp/filters/EllipticFilter.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace CDSP
{
/** Averaged power spectrum of up to maxChannels channels.

    The input is stored in a ring per channel (low-passed by an order-6 elliptic
    filter and decimated when the maximum frequency lies well below half the
    rate); every hop a Blackman-Harris-windowed frame of the last N stored
    samples is transformed and each bin's power (|X|^2, doubled except DC) is
    averaged exponentially. Silent frames skip the FFT and let the averages decay.

    Threads: the audio thread feeds samples and computes frames; readers on the
    message thread see the published values through relaxed atomics (a reading may
    combine two frames). Everything is allocated at construction.
*/
class PowerSpectrum
{
public:
    /** Which transform the frames use: the FFTW layer or the framework's own. */
    enum class FftEngine
    {
        fftwLayer,
        builtIn
    };

    PowerSpectrum (int numChannels, int maxChannels, int fftSize = 4096, FftEngine engine = FftEngine::fftwLayer);
    virtual ~PowerSpectrum();

    PowerSpectrum (const PowerSpectrum&) = delete;
    PowerSpectrum& operator= (const PowerSpectrum&) = delete;

    /** Rings, frames, averages and the decimator cleared; marks new data. */
    virtual void reset();

    /** Decimation, decimator design, analysed bins and averaging coefficient. */
    virtual void updateSettings();

    /** False when unchanged; else stores max(1, fs), updateSettings and reset. */
    virtual bool setSampleRate (float fs);

    virtual void prepareFftInput();
    /** One frame: FFT, averages, new-data flag; returns the flag's old value. */
    virtual bool calculate();
    virtual void performFft();
    virtual void updateAverages();

    /** Audio thread: stores the samples of every active channel; nothing while inactive. */
    void process (const float* const* channels, int numSamples);
    void processSamples (const float* const* channels, int numSamples) { process (channels, numSamples); }

    /** Switching on runs updateSettings and reset; off runs reset and marks new
        data so a display redraws the cleared spectrum. Returns the flag. */
    bool setEnabled (bool on);
    bool setActive (bool on) { return setEnabled (on); }
    bool isEnabled() const noexcept { return active.load(); }

    void setNumChannels (int n);
    /** Ignored unless a power of two from 1 to N that differs from the current hop. */
    void setHopSize (int n);
    void setMaxFrequency (float hz);
    void setAveragingTime (float seconds);
    void setSilenceThreshold (float threshold) noexcept { silenceThreshold = threshold; }

    /** Seconds between frames, -1 while inactive. */
    float getFrameInterval() const noexcept;

    uint32_t getNumBins() const noexcept { return fftSize / 2; }
    uint32_t getNumActiveBins() const noexcept { return numBins.load(); }
    uint32_t getFftSize() const noexcept { return fftSize; }
    uint32_t getHopSize() const noexcept { return hopSize.load(); }
    uint32_t getDecimation() const noexcept { return decimation.load(); }
    float getSampleRate() const noexcept { return sampleRate.load(); }
    float getMaxFrequency() const noexcept { return maxFrequency.load(); }
    float getAveragingTime() const noexcept { return averagingTime; }
    float getAveragingCoefficient() const noexcept { return averagingCoeff; }
    int getNumChannels() const noexcept { return numChannels.load(); }
    int getMaxChannels() const noexcept { return maxChannels; }
    bool isSilent() const noexcept { return silent; }
    const EllipticFilter& getDecimator() const noexcept { return decimator; }

    bool hasNewData() const noexcept { return newData.load(); }
    /** Reader side: takes the flag (true when a frame or a reset happened since). */
    bool takeNewData() noexcept { return newData.exchange (false); }

    float getAveragedPower (int channel, int bin) const noexcept
    {
        return averagedPower[static_cast<size_t> (channel) * (fftSize / 2) + static_cast<size_t> (bin)].load (std::memory_order_relaxed);
    }

    /** The analysis window: w[i] = (2/N) (0.35875 - 0.48829 cos (2 pi (i + 0.5)/N)
        + 0.14128 cos (4 pi (i + 0.5)/N) - 0.01168 cos (6 pi (i + 0.5)/N)). */
    static void fillBlackmanHarrisWindow (float* values, int count);

protected:
    float* frame (int channel) noexcept { return fftBuffer.data() + static_cast<size_t> (channel) * fftSize; }
    std::atomic<float>* powerRow (int channel) noexcept { return averagedPower.get() + static_cast<size_t> (channel) * (fftSize / 2); }

    std::atomic<float> sampleRate { 44100.0f };
    std::atomic<bool> active { false };
    std::atomic<uint32_t> decimation { 1 };
    std::atomic<bool> newData { false };
    std::unique_ptr<std::atomic<float>[]> averagedPower;
    uint32_t fftSize = 4096;
    std::atomic<int> numChannels { 0 };
    std::atomic<uint32_t> numBins { 0 };
    std::atomic<float> maxFrequency { 20000.0f };
    uint8_t maxChannels = 0;
    std::unique_ptr<IppRealFft> fftwTransform;
    std::unique_ptr<RealFft> ownTransform;
    float silenceThreshold = 1e-8f;
    bool silent = true;
    EllipticFilter decimator;
    float averagingTime = 0.3f;
    std::vector<float> inputRing;
    std::vector<float> fftBuffer;
    std::vector<float> window;
    uint32_t writePosition = 0;
    uint32_t decimationCounter = 0;
    float averagingCoeff = 0.0f;
    std::atomic<uint32_t> hopSize { 2048 };
};
} // namespace CDSP
