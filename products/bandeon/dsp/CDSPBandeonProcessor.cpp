/*
 * Splits the audio into frequency bands, scales each band by a gain derived from its own level or
 * the side chain, and sums the bands again. Host samples take the input gain and collect in
 * blockBuffers; each full block is split, widened, measured and summed in place, and its results
 * leave while the next block comes in, which costs one block of latency. The limiter, the output
 * meter and the bypass crossfade follow at the host rate. Setters mostly store values and ramp
 * targets, prepare derives lengths and coefficients from the rates, and reset jumps to the targets
 * and clears the signal state.
 */
#include "CDSPBandeonProcessor.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>
#include <dsp/SampleArrays.h>

#include <algorithm>
#include <cmath>

namespace CDSP
{
namespace
{
constexpr float detectorSmoothingSeconds = 0.0005f;

// Host blocks are processed in pieces of at most this many samples, so that the
// base's dry ring (16384 samples) always holds the delayed input of the piece.
constexpr uint32_t maxPieceLength = 8192;

// Computes 10^(db / 20) as a power of two, 3.321928 being log2 (10): -20 dB gives 2^-3.32, about
// 0.1.
float decibelsToGain (float db) noexcept
{
    return fastExp2 (db * 0.05f * 3.321928f);
}

float sumOfSquares (const float* samples, uint32_t n) noexcept
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        sum += samples[i] * samples[i];
    return sum;
}
} // namespace

// Brings the usual host rates to an internal 176.4 to 192 kHz: 48000 Hz runs at 4x, 96000 Hz at
// 2x, and 192000 Hz stays at 1x even in high quality.
uint32_t CDSPBandeonProcessor::oversamplingFor (float rate, bool hq) noexcept
{
    if (! hq)
        return 1;
    return rate < 50000.0f ? 4u : rate < 100000.0f ? 2u : 1u;
}

uint32_t CDSPBandeonProcessor::blockSizeFor (float rate, uint32_t factor) noexcept
{
    // About 1 ms at the host rate, then times the factor: every block holds whole
    // input samples, and no position of a block is left unprocessed.
    const auto perInputSample = (uint32_t) std::max (1.0f, std::floor (rate * 0.001f + 0.5f));
    // Clamping before the multiplication keeps the result both within maxBlockSize and a multiple
    // of the factor. 48000 Hz gives 48 input samples, so at 4x the block is 192 long if the
    // capacity allows it.
    const uint32_t capacity = maxBlockSize / factor;
    return std::min (perInputSample, capacity) * factor;
}

// Buffers and per-band arrays are sized for the maximum channel, band and block counts, so later
// changes of the current counts leave them where they are.
CDSPBandeonProcessor::CDSPBandeonProcessor (uint8_t numIns, uint8_t numOuts, uint8_t maxIns, uint8_t maxOuts,
                                            uint8_t bands, uint8_t curveCount, uint8_t sideChainChannels,
                                            uint8_t maxSideChain, bool desktop)
    : Processor (numIns, numOuts, maxIns, maxOuts)
    , maxBands (std::max<uint8_t> (1, bands))
    , curvesPerBand (curveCount)
    , maxSideChainChannels (maxSideChain)
    , maxCommonChannels (std::min (maxIns, maxOuts))
    , desktopSystem (desktop)
    , numSideChainChannels (std::min (sideChainChannels, maxSideChain))
{
    inputGainRamp.resetToUnity();

    analyzer = std::make_unique<FFTAnalyzer> (commonChannels(), maxCommonChannels);
    bank = std::make_unique<IIRFilterBank> (commonChannels(), maxCommonChannels, maxBands);
    bandBuffers = std::make_unique<BandBuffers> (maxBands, maxCommonChannels, maxBlockSize);

    blockStorage.assign ((size_t) maxCommonChannels * maxBlockSize, 0.0f);
    sideChainStorage.assign ((size_t) maxSideChainChannels * maxBlockSize, 0.0f);
    // These pointers lead into blockStorage, which must not be resized from here on.
    for (int c = 0; c < maxCommonChannels; ++c)
        blockBuffers.push_back (blockStorage.data() + (size_t) c * maxBlockSize);
    for (int c = 0; c < maxSideChainChannels; ++c)
        sideChainBuffers.push_back (sideChainStorage.data() + (size_t) c * maxBlockSize);
    gainScratch.assign (maxBlockSize, 0.0f);

    for (int b = 0; b < maxBands; ++b)
    {
        bandLevelMeters.push_back (std::make_unique<LevelMeterData> (1, 1, 1));
        bandMaxGainMeters.push_back (std::make_unique<LevelMeterData> (1, 1, 1));
        bandMinGainMeters.push_back (std::make_unique<LevelMeterData> (1, 1, 1));
    }
    outputMeter = std::make_unique<LevelMeterData> (numOutputs, maxOutputs, 3);
    limiterMeter = std::make_unique<LevelMeterData> (1, 1, 2);

    detectorTimes.resize (maxBands);
    curves.resize ((size_t) maxBands * curvesPerBand);

    widthRamps.resize (maxBands);
    for (auto& ramp : widthRamps)
    {
        ramp.setTarget (0.5f);
        ramp.jumpToTarget();
    }

    upsampler = std::make_unique<EllipticFilter> (commonChannels(), maxCommonChannels, 9);
    downsampler = std::make_unique<EllipticFilter> (commonChannels(), maxCommonChannels, 9);

    limiter = std::make_unique<PeakLimiter> (numOutputs);
    limiter->prepare();
    limiter->reset();
    limiter->setEnabled (false);
    limiter->reset();

    bandPower.assign (maxBands, 0.0f);
    bandOutputGain.assign (maxBands, 1.0f);
    peakWeight.assign (maxBands, 0.0f);
    bandWidth.assign (maxBands, 0.5f);
    saturationAmount.assign (maxBands, 0.0f);
    saturationDrive.assign (maxBands, 1.0f);
    externalSideChain.assign (maxBands, 0);
    detectorGainDb.assign (maxBands, 0.0f);
    detectorSpread.assign (maxBands, 0.0f);
    gainStage1.assign (maxBands, 1.0f);
    gainStage2.assign (maxBands, 1.0f);
    gainStage3.assign (maxBands, 1.0f);
    bandGainTarget.assign (maxBands, 1.0f);
    smoothedPower.assign (maxBands, 0.0f);

    for (auto& times : detectorTimes)
        times.setTimes (times.attack, times.release, detectorSmoothingSeconds);

    // One band until the crossovers are set, so that a fresh engine passes audio.
    bank->setCrossovers (sampleRate, nullptr, 0, IIRFilterBank::secondOrder);

    // The order matters: prepare sets the ramp targets, and reset then jumps to them.
    prepare();
    reset();
}

CDSPBandeonProcessor::~CDSPBandeonProcessor() = default;

//==============================================================================
void CDSPBandeonProcessor::configureAnalyzer()
{
    // Constant-Q bands for the spectrum editor, up to 20 kHz.
    analyzer->setSampleRate (sampleRate);
    if (analyzer->getBandType() != 1)
    {
        analyzer->setBandType (1);
        if (! analyzer->isEnabled())
            analyzer->reset();
    }
    analyzer->setMaxFrequency (20000.0f);
    analyzer->setBandQ (20.0f);
    analyzer->setHopSize (desktopSystem ? 1024 : 2048);
}

// Scales the stored amounts by the mix, so a mix of 0 sends an amount of 0. It reaches just the
// bands the bank has at the moment and therefore has to run again when the band count changes.
void CDSPBandeonProcessor::applyBankSaturation()
{
    for (int b = 0; b < bank->getNumBands(); ++b)
        bank->setSaturation ((uint8_t) b, saturationAmount[(size_t) b] * mix, saturationDrive[(size_t) b]);
}

// Rederives what depends on the sample rate, the quality mode or the mix. It does not clear the
// block buffers or jump the ramps; that is left to reset.
void CDSPBandeonProcessor::prepare()
{
    prepareNeeded = false;

    configureAnalyzer();

    oversampling = oversamplingFor (sampleRate, highQuality);
    if (highQuality)
    {
        // The cutoff is a fraction of the internal rate: 20 kHz at 48000 Hz and 4x is 20000 /
        // 192000, about 0.104.
        const float cutoff = 20000.0f / ((float) oversampling * sampleRate);
        upsampler->setParameters (1, 0.1f, 80.0f, cutoff, 8);
        downsampler->setParameters (1, 0.1f, 80.0f, cutoff, 8);
    }
    else
    {
        upsampler->setParameters (0, 0.1f, 80.0f, 0.5f, 8);
        downsampler->setParameters (0, 0.1f, 80.0f, 0.5f, 8);
    }

    // Fades the gain towards 1 as the mix falls: an input gain of 2 at a mix of 0.25 acts as 1.25.
    inputGainRamp.setTarget (mix * inputGain + (1.0f - mix));
    inputGainRamp.setRampLength ((int) (sampleRate * 0.01f + 0.5f));

    blockSize = blockSizeFor (sampleRate, oversampling);
    inverseBlockSize = 1.0f / (float) blockSize;
    // A block that became shorter can leave the position beyond its end, so filling starts over.
    if (blockPosition >= blockSize)
        blockPosition = 0;

    const float internalRate = sampleRate * (float) oversampling;
    bank->setSampleRate (internalRate);
    bank->setRampLength ((uint32_t) (sampleRate * 0.01f * (float) oversampling + 0.5f));

    // Meters and detectors receive one value per block, so they run at the block rate: 192000 Hz
    // in blocks of 192 makes 1000 values a second.
    const float blockRate = internalRate / (float) blockSize;
    for (int b = 0; b < maxBands; ++b)
    {
        bandLevelMeters[(size_t) b]->setSampleRate (blockRate);
        bandMaxGainMeters[(size_t) b]->setSampleRate (blockRate);
        bandMinGainMeters[(size_t) b]->setSampleRate (blockRate);
        bandMinGainMeters[(size_t) b]->setMode (2);
        bandMaxGainMeters[(size_t) b]->setMode (1);
        bandMinGainMeters[(size_t) b]->setDefaultLevel (bandOutputGain[(size_t) b]);
        bandMaxGainMeters[(size_t) b]->setDefaultLevel (bandOutputGain[(size_t) b]);
        detectorTimes[(size_t) b].setSampleRate (blockRate);
    }
    outputMeter->setSampleRate (sampleRate);

    // Applied once per block, this is a time constant of 0.2 s for any block size; at 1000 blocks
    // a second it is exp (-0.005), about 0.995.
    powerSmoothing = std::exp (-2.0f * (float) blockSize / (0.4f * internalRate));
    // Applied once per internal sample: over a whole block one stage keeps exp (-2), about 14 %,
    // of its distance to the target.
    gainSmoothing = std::exp (-2.0f / (float) blockSize);

    // Width ramps advance per internal sample and the input gain ramp per host sample, hence the
    // extra factor: 10 ms at 48000 Hz and 4x is 1920 steps here and 480 there.
    const int widthRampLength = (int) (sampleRate * 0.01f * (float) oversampling + 0.5f);
    for (int b = 0; b < maxBands; ++b)
    {
        widthRamps[(size_t) b].setTarget (bandWidth[(size_t) b] * mix);
        widthRamps[(size_t) b].setRampLength (widthRampLength);
    }

    applyBankSaturation();

    // The limiter works after the downsampling, so it gets the host rate, and just when that rate
    // has changed.
    if (! kr::approximatelyEqual (limiter->getSampleRate(), sampleRate))
        limiter->setSampleRate (sampleRate);

    limiterMeter->setSampleRate (sampleRate);
}

void CDSPBandeonProcessor::clearBlockBuffers()
{
    for (int c = 0; c < commonChannels(); ++c)
        std::fill (blockBuffers[(size_t) c], blockBuffers[(size_t) c] + maxBlockSize, 0.0f);
    for (int c = 0; c < numSideChainChannels; ++c)
        std::fill (sideChainBuffers[(size_t) c], sideChainBuffers[(size_t) c] + maxBlockSize, 0.0f);
}

// Expects the ramp targets to be current, because it jumps to them; a caller that changes rates or
// quality runs prepare first.
void CDSPBandeonProcessor::reset()
{
    Processor::reset();

    inputGainRamp.jumpToTarget();
    analyzer->reset();
    bank->reset();
    upsampler->reset();
    downsampler->reset();
    blockPosition = 0;
    clearBlockBuffers();

    for (int b = 0; b < maxBands; ++b)
    {
        bandLevelMeters[(size_t) b]->reset();
        bandMaxGainMeters[(size_t) b]->reset();
        bandMinGainMeters[(size_t) b]->reset();
        detectorTimes[(size_t) b].reset();
        widthRamps[(size_t) b].jumpToTarget();
    }
    outputMeter->reset();

    for (int b = 0; b < maxBands; ++b)
    {
        // Target and all three smoothing stages take the same value, so no remnant of an earlier
        // gain fades through the next block.
        bandGainTarget[(size_t) b] = gainStage1[(size_t) b] = gainStage2[(size_t) b] = gainStage3[(size_t) b] = bandOutputGain[(size_t) b];
        smoothedPower[(size_t) b] = 0.0f;
        bandPower[(size_t) b] = 0.0f;
    }

    limiter->reset();
    limiterMeter->reset();
    newData = false;
}

// The base class has to take the new counts first, since commonChannels is read after it. The
// limiter and the output meter follow numOutputs instead, because they run after the common
// channels have been spread over the outputs.
void CDSPBandeonProcessor::setNumChannels (uint8_t newNumInputs, uint8_t newNumOutputs)
{
    Processor::setNumChannels (newNumInputs, newNumOutputs);

    const uint8_t common = commonChannels();
    analyzer->setNumChannels (common);
    bank->setNumChannels (common);
    outputMeter->setNumChannels (numOutputs);
    upsampler->setNumChannels (common);
    downsampler->setNumChannels (common);
    limiter->setNumChannels (numOutputs);
}

// One block converted to host samples, plus the limiter's share. When oversampling, 16 more
// internal samples count: a block of 192 at 4x gives 208 / 4 = 52 host samples, against 48 without
// oversampling.
int CDSPBandeonProcessor::getLatencySamples() const
{
    const int blockLatency = oversampling < 2 ? (int) blockSize : (int) ((blockSize + 16) / oversampling);
    return blockLatency + limiter->getLatencySamples();
}

//==============================================================================
void CDSPBandeonProcessor::setInputGain (float gain)
{
    inputGain = gain;
    inputGainRamp.setTarget (mix * gain + (1.0f - mix));
}

// Needs no ramp of its own: computeBandGains reads the value at the next internal block, and the
// gain stages in sumBands smooth the step.
void CDSPBandeonProcessor::setOutputGain (float gain)
{
    outputGain = gain;
}

// The mix is folded into the input gain, the width and the saturation, so each of them is
// refreshed here. The band gains pick it up at the next internal block.
void CDSPBandeonProcessor::setMix (float newMix)
{
    if (kr::approximatelyEqual (mix, newMix))
        return;

    mix = newMix;
    inputGainRamp.setTarget (mix * inputGain + (1.0f - mix));
    for (int b = 0; b < maxBands; ++b)
        widthRamps[(size_t) b].setTarget (bandWidth[(size_t) b] * mix);
    applyBankSaturation();
}

void CDSPBandeonProcessor::setBandWidth (int band, float width)
{
    if (! validBand (band))
        return;

    bandWidth[(size_t) band] = width;
    widthRamps[(size_t) band].setTarget (width * mix);
}

void CDSPBandeonProcessor::setBandSaturation (int band, float amount, float drive)
{
    if (! validBand (band))
        return;

    // Values are kept even for a band the bank does not have yet; setCrossovers sends them on once
    // the band count changes.
    saturationAmount[(size_t) band] = amount;
    saturationDrive[(size_t) band] = drive;
    if (band < bank->getNumBands())
        bank->setSaturation ((uint8_t) band, amount * mix, drive);
}

// The meters' default level moves along with the gain, matching what computeBandGains pushes for
// bands that are unused or muted by the audition.
void CDSPBandeonProcessor::setBandOutputGain (int band, float gain)
{
    if (! validBand (band) || kr::approximatelyEqual (bandOutputGain[(size_t) band], gain))
        return;

    bandOutputGain[(size_t) band] = gain;
    bandMaxGainMeters[(size_t) band]->setDefaultLevel (gain);
    bandMinGainMeters[(size_t) band]->setDefaultLevel (gain);
}

void CDSPBandeonProcessor::setBandCurve (int band, int curveIndex, bool upward, float kneeDb, float ratio,
                                         float thresholdDb, float depth, float rangeDb)
{
    if (! validBand (band) || curveIndex < 0 || curveIndex >= curvesPerBand)
        return;

    // Curves lie band by band: with 2 curves per band, curve 1 of band 3 is entry 7.
    auto& curve = curves[(size_t) band * curvesPerBand + (size_t) curveIndex];
    if (upward)
        curve.setUpward (kneeDb, ratio, thresholdDb, depth, rangeDb, 0.0f);
    else
        curve.setParameters (kneeDb, ratio, thresholdDb, depth, rangeDb, 0.0f);
}

void CDSPBandeonProcessor::setBandTimes (int band, float attackSeconds, float releaseSeconds, float newPeakWeight)
{
    if (! validBand (band))
        return;

    detectorTimes[(size_t) band].setTimes (attackSeconds, releaseSeconds, detectorSmoothingSeconds);
    peakWeight[(size_t) band] = newPeakWeight;
}

void CDSPBandeonProcessor::setBandDetectorGain (int band, float gainDb)
{
    if (validBand (band))
        detectorGainDb[(size_t) band] = gainDb;
}

void CDSPBandeonProcessor::setBandDetectorSpread (int band, float spread)
{
    if (validBand (band))
        detectorSpread[(size_t) band] = spread;
}

void CDSPBandeonProcessor::setBandSideChain (int band, bool on)
{
    if (validBand (band))
        externalSideChain[(size_t) band] = on ? 1 : 0;
}

// From the next call on, process expects this many side-chain pointers after the numInputs main
// ones.
void CDSPBandeonProcessor::setSideChainChannels (uint8_t count)
{
    const auto clamped = std::min (count, maxSideChainChannels);
    // Channels that join in the middle of a block start silent, so samples left from an earlier
    // use do not reach the detectors.
    if (clamped > numSideChainChannels)
        for (int c = numSideChainChannels; c < clamped; ++c)
            std::fill (sideChainBuffers[(size_t) c], sideChainBuffers[(size_t) c] + maxBlockSize, 0.0f);
    numSideChainChannels = clamped;
}

void CDSPBandeonProcessor::setCrossovers (const float* frequencies, uint8_t count, uint8_t type)
{
    const uint8_t bandsBefore = bank->getNumBands();
    // The bank runs on oversampled audio, so the crossovers are set against the internal rate.
    bank->setCrossovers (sampleRate * (float) oversampling, frequencies, count, type);
    if (bank->getNumBands() != bandsBefore)
        applyBankSaturation();
}

// A negative band turns the audition off; otherwise the other bands get a target gain of 0.
void CDSPBandeonProcessor::setAuditionBand (int band)
{
    auditionBand = band;
}

// Returns true when the mode changed, in which case getLatencySamples may give a new value.
bool CDSPBandeonProcessor::setHighQuality (bool on)
{
    if (on == highQuality)
        return false;

    highQuality = on;
    // The bank's rate and the block length change together: start from clean
    // filters and an empty block rather than from a block of the old length.
    prepare();
    reset();
    return true;
}

// Returns true when the state changed; limiter and meter then start afresh, and the latency has to
// be read again.
bool CDSPBandeonProcessor::setLimiterEnabled (bool on)
{
    if (! limiter->setEnabled (on))
        return false;

    limiter->reset();
    limiterMeter->reset();
    return true;
}

//==============================================================================
void CDSPBandeonProcessor::process (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass)
{
    if (numSamples == 0)
        return;

    // Pointer arrays for the pieces of a long host block; sized for the maxima.
    const float* pieceInputs[256 + 256];
    float* pieceOutputs[256];
    const int numInputPointers = numInputs + numSideChainChannels;

    // A host block of 20000 samples runs as pieces of 8192, 8192 and 3616.
    for (uint32_t offset = 0; offset < numSamples; offset += maxPieceLength)
    {
        const uint32_t n = std::min (maxPieceLength, numSamples - offset);
        // Null pointers stay null instead of being offset, because processPiece tests the
        // side-chain inputs for null.
        for (int c = 0; c < numInputPointers; ++c)
            pieceInputs[c] = inputs[c] != nullptr ? inputs[c] + offset : nullptr;
        for (int c = 0; c < numOutputs; ++c)
            pieceOutputs[c] = outputs[c] != nullptr ? outputs[c] + offset : nullptr;

        processPiece (pieceInputs, pieceOutputs, n, bypass);
    }
}

void CDSPBandeonProcessor::processPiece (const float* const* inputs, float* const* outputs, uint32_t numSamples, bool bypass)
{
    saveAndSetDenormalBits();
    // The dry input has to be stored before anything is written, since the outputs may be the same
    // buffers as the inputs.
    storeDryInput (inputs, numSamples);

    if (prepareNeeded)
        prepare();

    const int c = commonChannels();

    // Input gain, from the inputs into the outputs.
    if (inputGainRamp.isRunning())
    {
        for (uint32_t i = 0; i < numSamples; ++i)
        {
            // One step per sample frame, so all channels share the same gain and the ramp length
            // does not depend on the channel count.
            const float gain = inputGainRamp.advance();
            for (int ch = 0; ch < c; ++ch)
                outputs[ch][i] = inputs[ch][i] * gain;
        }
    }
    else
    {
        const float gain = inputGainRamp.getCurrent();
        const bool unity = kr::approximatelyEqual (gain, 1.0f);
        for (int ch = 0; ch < c; ++ch)
        {
            if (unity)
                copySamples (outputs[ch], inputs[ch], (int) numSamples);
            else
                for (uint32_t i = 0; i < numSamples; ++i)
                    outputs[ch][i] = inputs[ch][i] * gain;
        }
    }

    // The analyser sees the signal after the input gain and before the band processing.
    analyzer->process (outputs, (int) numSamples);

    // The internal block: each output sample takes the result of the previous block
    // at the position where its input is stored.
    const float sideChainGain = inputGainRamp.getTarget();
    const float* const* sideChainInputs = inputs + numInputs;
    const uint32_t factor = oversampling;

    for (uint32_t j = 0; j < numSamples; ++j)
    {
        if (! highQuality)
        {
            // The swap hands out the finished sample and stores the new input in its place. That
            // input comes back processed when the position is reached again, exactly blockSize
            // samples later.
            for (int ch = 0; ch < c; ++ch)
                std::swap (outputs[ch][j], blockBuffers[(size_t) ch][blockPosition]);
        }
        else
        {
            const auto scale = (float) factor;
            for (int ch = 0; ch < c; ++ch)
            {
                float* block = blockBuffers[(size_t) ch];
                const float x = outputs[ch][j];
                // The old result must be read before the new input overwrites the position.
                outputs[ch][j] = downsampler->processSample (block[blockPosition], ch);
                // Stuffing factor - 1 zeros after each sample lowers the level by the factor,
                // which the scale makes up for.
                block[blockPosition] = scale * upsampler->processSample (x, ch);

                // The other positions of this input sample: zeros in, outputs dropped.
                for (uint32_t k = 1; k < factor; ++k)
                {
                    // The dropped outputs still have to be computed, because the filter state must
                    // advance by every internal sample.
                    downsampler->processSample (block[blockPosition + k], ch);
                    block[blockPosition + k] = scale * upsampler->processSample (0.0f, ch);
                }
            }
        }

        for (int k = 0; k < numSideChainChannels; ++k)
        {
            // A missing side-chain input counts as silence. The gain is the ramp's target, so it
            // applies at once, and the value is held over all positions of the input sample
            // instead of being interpolated.
            const float value = sideChainInputs[k] != nullptr ? sideChainGain * sideChainInputs[k][j] : 0.0f;
            for (uint32_t p = 0; p < factor; ++p)
                sideChainBuffers[(size_t) k][blockPosition + p] = value;
        }

        // blockSize is a multiple of the factor, so the position lands exactly on the block's end.
        blockPosition += factor;
        if (blockPosition >= blockSize)
        {
            blockPosition = 0;
            processInternalBlock();
        }
    }

    // Comes before the limiter and the output meter, which handle all numOutputs channels.
    spreadOutputChannels (outputs, numSamples);

    limiter->process (outputs, outputs, (int) numSamples);
    limiterMeter->pushLevel (limiter->getMinGain());
    outputMeter->process (outputs, (int) numSamples);

    // The crossfade follows the limiter and the meter, so the output meter shows the processed
    // signal even in bypass.
    applyBypassCrossfade (outputs, numSamples, bypass);
    restoreDenormalBits();
}

// Turns the collected inputs in blockBuffers into the results that the next block's samples will
// be exchanged for. The steps depend on their order: the gains are measured on the widened bands,
// and summing overwrites the input block.
void CDSPBandeonProcessor::processInternalBlock()
{
    bank->process (blockBuffers.data(), *bandBuffers, blockSize);
    applyBandWidth();
    computeBandGains();
    sumBands();

    // A non-finite input would otherwise stay in the filter and detector states for
    // good: drop the block and start the band processing afresh.
    float check = 0.0f;
    // Multiplying by 0 gives 0 for finite samples and NaN for infinities and NaN, and a NaN
    // survives the sum, so one test covers the whole block.
    for (int ch = 0; ch < commonChannels(); ++ch)
        for (uint32_t i = 0; i < blockSize; ++i)
            check += blockBuffers[(size_t) ch][i] * 0.0f;

    if (! std::isfinite (check))
    {
        bank->reset();
        upsampler->reset();
        downsampler->reset();
        for (int b = 0; b < maxBands; ++b)
        {
            detectorTimes[(size_t) b].reset();
            smoothedPower[(size_t) b] = 0.0f;
            // The gain stages feed back on themselves and would keep a NaN, so they restart from
            // the static band gain.
            gainStage1[(size_t) b] = gainStage2[(size_t) b] = gainStage3[(size_t) b] = bandGainTarget[(size_t) b] = bandOutputGain[(size_t) b];
        }
        clearBlockBuffers();
    }

    newData.exchange (true);
}

// Works on the first two channels and leaves others alone. Positive d raises the side and lowers
// the mid: at d = 0.5, left 1 and right 0 become 1.125 and -0.375. At d = -1 the side vanishes and
// the band is mono, and at d = 0 the signal is unchanged.
void CDSPBandeonProcessor::applyBandWidth()
{
    if (commonChannels() < 2)
        return;

    for (int b = 0; b < bank->getNumBands(); ++b)
    {
        if (bandWidth[(size_t) b] == 0.0f)
            continue;

        auto& ramp = widthRamps[(size_t) b];
        float* left = bandBuffers->getChannel (b, 0);
        float* right = bandBuffers->getChannel (b, 1);

        for (uint32_t i = 0; i < blockSize; ++i)
        {
            const float d = ramp.getCurrent();
            const float side = (left[i] - right[i]) * (1.0f + d) * 0.5f;
            const float mid = (left[i] + right[i]) * (1.0f - d * 0.5f) * 0.5f;
            left[i] = mid + side;
            right[i] = mid - side;
            ramp.advance();
        }
    }
}

// Measures each band once per block and leaves one target gain per band for sumBands. The first
// loop has to finish before the second, since the detector spread needs the total over all bands.
void CDSPBandeonProcessor::computeBandGains()
{
    const int c = commonChannels();
    const int numBands = bank->getNumBands();

    float total = 0.0f;
    for (int b = 0; b < numBands; ++b)
    {
        float power = 0.0f;
        for (int ch = 0; ch < c; ++ch)
            power += sumOfSquares (bandBuffers->getChannel (b, ch), blockSize);
        // A mean over time but a sum over channels, so two equal channels read twice the power of
        // one.
        bandPower[(size_t) b] = power * inverseBlockSize;
        total += bandPower[(size_t) b];
    }

    float sideChainEnergy = 0.0f;
    for (int k = 0; k < numSideChainChannels; ++k)
        sideChainEnergy += sumOfSquares (sideChainBuffers[(size_t) k], blockSize);

    for (int b = 0; b < numBands; ++b)
    {
        const auto i = (size_t) b;
        float w;
        if (externalSideChain[i] != 0)
        {
            // Every band set to the external side chain follows the same unfiltered energy of all
            // side-chain channels.
            w = sideChainEnergy * inverseBlockSize;
        }
        else
        {
            w = bandPower[i];
            const float a = detectorSpread[i];
            // A positive spread mixes in the other bands: with w = 1 and a total of 5, a = 0.5
            // gives 2 and a = 1 gives the total, 5. A negative one also fades out the band itself:
            // a = -0.5 gives 1.75, and a = -1 leaves the others alone, 4. The clamp keeps the
            // square root below from getting a negative value.
            if (a > 0.0f)
                w = w + a * a * (total - w);
            else if (a < 0.0f)
                w = std::max (0.0f, w + a * a * (total - 2.0f * w));
        }

        smoothedPower[i] = w + (smoothedPower[i] - w) * powerSmoothing;
        // The slow average acts as a floor under the block's power. With w = 0.01 and an average
        // of 0.04, a weight of 1 yields a level of 0.2 and a weight of 0 yields 0.1, before the
        // detector gain.
        const float level = std::sqrt (std::max (w, peakWeight[i] * smoothedPower[i])) * decibelsToGain (detectorGainDb[i]);
        bandLevelMeters[i]->pushLevel (level);
        // The detector also follows in bands muted by the audition, so their envelopes are current
        // when it ends.
        const float smoothed = detectorTimes[i].follow (level);

        if (auditionBand < 0 || auditionBand == b)
        {
            float gain = bandOutputGain[i];
            // The curves multiply and share one detector level: gains of 0.5 and 0.8 make 0.4.
            for (int k = 0; k < curvesPerBand; ++k)
                gain *= curves[i * curvesPerBand + (size_t) k].getGain (smoothed);

            bandMinGainMeters[i]->pushLevel (gain);
            bandMaxGainMeters[i]->pushLevel (gain);
            // The dry share is the band's own signal, so it has the same delay as the processed
            // part. A gain of 0.25 at unity output gain and a mix of 0.5 becomes 0.625; at a mix
            // of 0 the target is 1. The meters above show the gain before this blend.
            bandGainTarget[i] = gain * outputGain * mix + (1.0f - mix);
        }
        else
        {
            bandMinGainMeters[i]->pushLevel (bandOutputGain[i]);
            bandMaxGainMeters[i]->pushLevel (bandOutputGain[i]);
            bandGainTarget[i] = 0.0f;
        }
    }

    // Bands beyond the current count rest at their static gain with cleared detectors, so a band
    // added later does not start from an old envelope.
    for (int b = numBands; b < maxBands; ++b)
    {
        const auto i = (size_t) b;
        bandMinGainMeters[i]->pushLevel (bandOutputGain[i]);
        bandMaxGainMeters[i]->pushLevel (bandOutputGain[i]);
        bandLevelMeters[i]->reset();
        detectorTimes[i].reset();
        bandGainTarget[i] = bandOutputGain[i];
    }
}

void CDSPBandeonProcessor::sumBands()
{
    const int c = commonChannels();
    // The block's input can be dropped here because the bank has already written the split signal
    // to bandBuffers.
    for (int ch = 0; ch < c; ++ch)
        std::fill (blockBuffers[(size_t) ch], blockBuffers[(size_t) ch] + blockSize, 0.0f);

    float* gains = gainScratch.data();
    for (int b = 0; b < bank->getNumBands(); ++b)
    {
        const auto i = (size_t) b;
        // The target is constant for the block and jumps at its edges. Three one-pole stages in
        // series, each fed by the one before, turn the jumps into a curve without corners.
        const float target = bandGainTarget[i];
        float g1 = gainStage1[i], g2 = gainStage2[i], g3 = gainStage3[i];
        for (uint32_t j = 0; j < blockSize; ++j)
        {
            g1 = target + (g1 - target) * gainSmoothing;
            g2 = g1 + (g2 - g1) * gainSmoothing;
            g3 = g2 + (g3 - g2) * gainSmoothing;
            gains[j] = g3;
        }
        // The stages carry over to the next block, which makes the gain continuous across block
        // edges.
        gainStage1[i] = g1;
        gainStage2[i] = g2;
        gainStage3[i] = g3;

        // The channels share the gain curve computed above, so the balance between them is kept.
        for (int ch = 0; ch < c; ++ch)
        {
            const float* band = bandBuffers->getChannel (b, ch);
            float* block = blockBuffers[(size_t) ch];
            for (uint32_t j = 0; j < blockSize; ++j)
                block[j] += band[j] * gains[j];
        }
    }
}
} // namespace CDSP
