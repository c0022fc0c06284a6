/*
 * Renders the reverb sample by sample and turns settings into line lengths, gains and filters
 * between blocks. Many setters store a value and raise changed or resetPending; process acts on
 * these flags before it renders. render takes each sample through the diffuser, forms the wet
 * output from the line outputs kept from the sample before, and only then mixes those outputs back
 * into the four lines and reads the next ones. Settings and flags are plain members, so setters
 * must not run at the same time as process.
 */
#include "ReverbEffect.h"

#include "EffectMath.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>
#include <dsp/filters/BiquadType.h>
#include <dsp/LfoWave.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float highestSampleRate = 384000.0f;
constexpr float sqrtHalf = 0.70710677f;

int capacityFor (float seconds)
{
    // Rings are sized for the highest rate, so 2 s takes 768000 samples.
    return static_cast<int> (std::floor (seconds * highestSampleRate + 0.5f));
}

int bitsFor (int capacity)
{
    return DelayLine::ceilLog2 (static_cast<std::uint32_t> (std::max (capacity, 1)));
}

std::uint8_t clampChannels (int n, int upper)
{
    // Zero is a valid count: process then returns without touching the output.
    return static_cast<std::uint8_t> (std::clamp (n, 0, upper));
}

// Ramps of the network's loop and output gains: rising values glide over 25 ms,
// falling ones over 2 ms, so a shorter decay takes hold at once without a click.
void setGainTarget (LinearRamp& ramp, float target, float fs)
{
    ramp.setTarget (target);
    // At 44100 Hz this is 1103 samples upwards and 88 downwards.
    const float seconds = ramp.getCurrent() < target ? 0.025f : 0.002f;
    ramp.setRampLength (static_cast<int> (std::floor (seconds * fs + 0.5f)));
}
} // namespace

// Each line has room for the whole maxLineTime, because a large spread can hand nearly all of the
// size to one line. The diffuser gets 0.15 of it, the same share that updateParameters asks for.
// input and wet hold maxChannels entries, so changing the channel count later needs no allocation.
ReverbEffect::ReverbEffect (int numChannels, int maxChannelsToAllocate)
    : maxChannels (static_cast<std::uint8_t> (std::clamp (maxChannelsToAllocate, 1, 255)))
    , channels (clampChannels (numChannels, maxChannels))
    , input (maxChannels, 0.0f)
    , wet (maxChannels, 0.0f)
    , outputBank (channels, maxChannels, 3)
    , diffuser (channels, maxChannels, capacityFor (maxPreDelay), capacityFor (maxLineTime * 0.15f))
    , dampingFilter{ BiquadFilter (1, 1), BiquadFilter (1, 1), BiquadFilter (1, 1), BiquadFilter (1, 1) }
    , line{ DelayLine (1, 1, bitsFor (capacityFor (maxLineTime))), DelayLine (1, 1, bitsFor (capacityFor (maxLineTime))),
            DelayLine (1, 1, bitsFor (capacityFor (maxLineTime))), DelayLine (1, 1, bitsFor (capacityFor (maxLineTime))) }
{
    modulationDepth.setTarget (0.0006f);
    crossMix.setTarget (1.0f);
    wetLevel.setTarget (1.0f);
    dryLevel.setTarget (1.0f);
    setRampLength (256);

    lfo.setFrequency (modulationRate);
    updateParameters();
    reset();
}

void ReverbEffect::setEnabled (bool on) noexcept
{
    if (on == enabled)
        return;

    enabled = on;

    // While disabled, process leaves the lines as they are, with the old tail in them. Starting
    // from a reset keeps that tail from sounding when the effect comes back.
    if (on)
        resetPending = true;
}

void ReverbEffect::setNumChannels (int n) noexcept
{
    const auto newCount = clampChannels (n, maxChannels);

    // Rings of a channel that comes back still hold old sound: start clean.
    if (newCount != channels)
        resetPending = true;

    channels = newCount;
    changed = true;
}

void ReverbEffect::setSampleRate (float newSampleRate) noexcept
{
    // At least 1 Hz, because updateParameters divides by the rate.
    newSampleRate = std::max (1.0f, newSampleRate);

    if (kr::approximatelyEqual (newSampleRate, sampleRate))
        return;

    sampleRate = newSampleRate;
    changed = true;
    // The lines hold sound recorded at the old rate, which would play back at the wrong pitch.
    resetPending = true;
}

void ReverbEffect::setRampLength (int numSamples) noexcept
{
    // Covers the user levels and the output filters. The loop and tap gains are not included,
    // since setGainTarget gives them their own times at each update.
    outputBank.setRampLength (static_cast<std::uint32_t> (std::max (numSamples, 0)));
    dryLevel.setRampLength (numSamples);
    wetLevel.setRampLength (numSamples);
    crossMix.setRampLength (numSamples);
    modulationDepth.setRampLength (numSamples);
}

void ReverbEffect::setModulationRate (float hz) noexcept
{
    if (kr::approximatelyEqual (hz, modulationRate))
        return;

    modulationRate = hz;
    // Reaches the oscillator at once and needs no pending update.
    lfo.setFrequency (hz);
}

void ReverbEffect::setDiffusion (float x) noexcept
{
    if (kr::approximatelyEqual (x, diffusion))
        return;

    diffusion = x;
    changed = true;
}

void ReverbEffect::setSpread (float x) noexcept
{
    if (kr::approximatelyEqual (x, spread))
        return;

    spread = x;
    changed = true;
}

void ReverbEffect::setDecayTime (float seconds) noexcept
{
    if (kr::approximatelyEqual (seconds, decayTime))
        return;

    decayTime = seconds;
    changed = true;
}

void ReverbEffect::setPreDelay (float seconds) noexcept
{
    seconds = seconds <= 0.0f ? 0.0f : std::min (seconds, maxPreDelay);

    if (kr::approximatelyEqual (seconds, preDelay))
        return;

    preDelay = seconds;
    changed = true;
}

void ReverbEffect::setSize (float seconds) noexcept
{
    // Size stays above zero, and updateParameters still raises each line to at least one sample.
    seconds = seconds <= 1.0e-8f ? 1.0e-8f : std::min (seconds, maxLineTime);

    if (kr::approximatelyEqual (seconds, size))
        return;

    size = seconds;
    changed = true;
}

void ReverbEffect::setDamping (float hz, float ratio, float q) noexcept
{
    hz = std::max (hz, 1.0e-8f);
    ratio = std::max (ratio, 1.0e-8f);
    // Above 0.7071 a shelf overshoots its plateau, and inside the feedback loop that bump would be
    // extra gain on every pass.
    q = q <= 1.0e-8f ? 1.0e-8f : std::min (q, sqrtHalf);

    if (dampingOn && kr::approximatelyEqual (hz, dampingFrequency) && kr::approximatelyEqual (ratio, hfDecayRatio)
        && kr::approximatelyEqual (q, dampingQ))
        return;

    dampingFrequency = hz;
    hfDecayRatio = ratio;
    dampingQ = q;
    dampingOn = true;
    changed = true;
}

void ReverbEffect::setHighPass (float hz, float q) noexcept
{
    hz = std::max (hz, 1.0e-8f);
    q = std::max (q, 1.0e-8f);

    if (highPassOn && kr::approximatelyEqual (hz, highPassFrequency) && kr::approximatelyEqual (q, highPassQ))
        return;

    highPassFrequency = hz;
    highPassQ = q;
    highPassOn = true;
    changed = true;
}

void ReverbEffect::setLowPass (float hz, float q) noexcept
{
    hz = std::max (hz, 1.0e-8f);
    q = std::max (q, 1.0e-8f);

    if (lowPassOn && kr::approximatelyEqual (hz, lowPassFrequency) && kr::approximatelyEqual (q, lowPassQ))
        return;

    lowPassFrequency = hz;
    lowPassQ = q;
    lowPassOn = true;
    changed = true;
}

void ReverbEffect::setShimmer (bool on, float gain, float highPassHz, float lowPassHz, float highPassQShimmer,
                               float lowPassQShimmer, float pitchRatio)
{
    // Gain, pitch and filters go straight to the tap and do not wait for the next block.
    shimmer.setTapTargets (gain, pitchRatio);
    shimmer.setFilters (highPassHz, lowPassHz, highPassQShimmer, lowPassQShimmer);

    if (on == shimmerOn)
        return;

    shimmerOn = on;

    // Clearing on the way out means no old sound returns when shimmer is switched on again. The
    // targets were set above, so the glides jump to the new values.
    if (! on)
        shimmer.reset();
}

void ReverbEffect::setDecayAmount (float amount, float hfExponent, float modulation)
{
    // 3.321928 is log2(10), so this is 10^-hfExponent: an exponent of 0.5 gives a ratio of about
    // 0.316.
    const float ratio = std::max (fastExp2 (-hfExponent * 3.321928f), 1.0e-8f);

    if (! dampingOn || ! kr::approximatelyEqual (dampingFrequency, 750.0f) || ! kr::approximatelyEqual (hfDecayRatio, ratio)
        || ! kr::approximatelyEqual (dampingQ, 0.35f))
    {
        dampingFrequency = 750.0f;
        hfDecayRatio = ratio;
        dampingQ = 0.35f;
        dampingOn = true;
        changed = true;
    }

    setSize (0.4f);
    // Squaring the amount leaves more of the knob's travel to short decays: 0.5 gives 4.5 s, not
    // the midpoint of 7 s.
    setDecayTime (10.0f * amount * amount + 2.0f);
    setSpread (0.25f);
    setDiffusion (0.9f);
    setPreDelay (0.001f);

    modulationDepth.setTarget (0.002f * modulation * modulation);
    setModulationRate (0.8f + 1.2f * modulation * modulation);

    // This ends a running shimmer, so a caller who wants both has to call setShimmer afterwards.
    setShimmer (false, 1.0f, 100.0f, 6000.0f, 0.5f, 0.5f, 2.0f);
}

void ReverbEffect::updateParameters()
{
    const float fs = sampleRate;

    outputBank.setNumChannels (channels);

    if (highPassOn)
        outputBank.setFilterParameters (0, fs, BiquadType::highPass, highPassFrequency, highPassQ, 1.0f, 0.0f);
    else
        outputBank.setFilterParameters (0, fs, BiquadType::highPass, 20.0f, sqrtHalf, 1.0f, 0.0f);

    // With the low-pass off, its section stays at 16 kHz or at 0.4 of the sample rate if that is
    // lower. At 32000 Hz that is 12800 Hz, which is below half the rate.
    if (lowPassOn)
        outputBank.setFilterParameters (1, fs, BiquadType::lowPass, lowPassFrequency, lowPassQ, 1.0f, 0.0f);
    else
        outputBank.setFilterParameters (1, fs, BiquadType::lowPass, std::min (16000.0f, 0.4f * fs), sqrtHalf, 1.0f, 0.0f);

    outputBank.setFilterParameters (2, fs, toneOn ? BiquadType::peakConstantSkirt : BiquadType::pass, toneFrequency, toneQ, 1.0f, toneGainDb);

    const float preDelayPosition = preDelay * fs + 0.5f;
    preDelaySamples = std::floor (preDelayPosition);
    diffuser.setPreDelaySamples (static_cast<int> (std::min (preDelaySamples, static_cast<float> (diffuser.getPreDelayLength() - 1))));

    // The default size of 0.5 s at 44100 Hz gives a base of 3308 samples for the five stages
    // together.
    diffuser.setStageDelays (static_cast<int> (std::floor (size * 0.15f * fs + 0.5f)));
    diffuser.setCoefficient (std::clamp (0.8f * diffusion, -1.0f, 1.0f));
    diffuser.setNumChannels (channels);

    std::array<float, numLines> spreadWeights{};
    float weightSum = 0.0f;

    // Each line's weight is 3^-spread times the one before. A spread of 0 makes all lines equal,
    // and a negative one makes the last line the longest.
    for (int i = 0; i < numLines; ++i)
    {
        spreadWeights[static_cast<size_t> (i)] = std::pow (3.0f, -static_cast<float> (i) * spread);
        weightSum += spreadWeights[static_cast<size_t> (i)];
    }

    // A decay time of zero or less has no finite loop gain; the shortest decay
    // kept is 1 ms, and each gain stays above 1e-6 so the output taps (R / g)
    // remain finite however fast the decay.
    const float decay = std::max (decayTime, 0.001f);
    std::array<float, numLines> attenuationDb{};
    std::array<float, numLines> gains{};
    float gainPowerSum = 0.0f;

    for (int i = 0; i < numLines; ++i)
    {
        const auto index = static_cast<size_t> (i);
        // The size is the total of all four lines. With the defaults at 44100 Hz, 22050 samples
        // split by the weights 1, 0.760, 0.577 and 0.439 into 7943, 6036, 4586 and 3485.
        const float length = std::max (1.0f, std::floor (size * spreadWeights[index] * fs / std::max (1.0e-8f, weightSum) + 0.5f));
        lineLength[index] = std::floor (length + 0.5f);
        line[index].setDelay (static_cast<int> (std::min (lineLength[index], static_cast<float> (line[index].getLength() - 1))));

        // The loss per pass grows with the line's length, so long and short lines fade at the same
        // pace and reach -60 dB after the decay time. 7943 samples at 2 s give about -5.40 dB, a
        // gain of 0.537.
        attenuationDb[index] = -60.0f * length / (fs * decay);
        gains[index] = std::max (std::pow (10.0f, attenuationDb[index] / 20.0f), 1.0e-6f);
        gainPowerSum += gains[index] * gains[index];
    }

    // One minus the mean square of the loop gains. Gains near 1 let energy build up in the
    // network, and the small factor they give here offsets that.
    const float normalisation = std::sqrt (std::max (0.0f, 1.0f - gainPowerSum / 4.0f));
    const auto coefficientRamp = static_cast<std::uint32_t> (std::floor (0.025f * fs + 0.5f));

    for (int i = 0; i < numLines; ++i)
    {
        const auto index = static_cast<size_t> (i);
        // The line outputs in render already carry half the loop gain. Dividing by the gain here
        // cancels it, so a tap amounts to the line's read value times normalisation / 2.
        setGainTarget (outputGain[index], normalisation / gains[index], fs);
        // The half belongs to the mixing matrix in render, whose rows of four +1 or -1 entries
        // have length 2.
        setGainTarget (feedbackGain[index], gains[index] / 2.0f, fs);

        // The shelf supplies only the difference between the treble loss and the broadband loss.
        // With -5.40 dB and a ratio of 0.5 it is -10.80 + 5.40 = -5.40 dB, so the treble fades
        // twice as fast. A ratio above 1 gives a boosting shelf, yet the total, attenuation /
        // ratio, stays negative.
        const float shelfDb = attenuationDb[index] / std::max (1.0e-8f, hfDecayRatio) - attenuationDb[index];
        dampingFilter[index].setRampLength (coefficientRamp);
        dampingFilter[index].setParameters (fs, dampingOn ? BiquadType::highShelf : BiquadType::pass, dampingFrequency, dampingQ, 1.0f, shelfDb);
    }

    lfo.setType (LfoWave::sine);

    if (! lfo.setSampleRate (fs))
        lfo.updateCoefficients();

    lfo.setFrequency (modulationRate);
    shimmer.setSampleRate (fs);
    changed = false;
}

void ReverbEffect::reset() noexcept
{
    outputBank.reset();
    lfo.reset();
    diffuser.clear();

    for (int i = 0; i < numLines; ++i)
    {
        const auto index = static_cast<size_t> (i);
        lineOutput[index] = 0.0f;
        dampingFilter[index].reset();
        line[index].clear();
        // Jumps to whatever updateParameters set last, so pending changes have to be worked in
        // before a reset or the gains would still glide afterwards.
        feedbackGain[index].jumpToTarget();
        outputGain[index].jumpToTarget();
    }

    dryLevel.jumpToTarget();
    wetLevel.jumpToTarget();
    crossMix.jumpToTarget();
    modulationDepth.jumpToTarget();
    std::fill (wet.begin(), wet.end(), 0.0f);
    std::fill (input.begin(), input.end(), 0.0f);
    shimmer.reset();
    resetPending = false;
}

void ReverbEffect::process (const float* const* in, float* const* out, int numSamples) noexcept
{
    // Parameters come first because the reset below jumps the gains to their targets. Both steps
    // stand before the early returns, so an empty block or a disabled effect still takes up
    // pending changes.
    if (changed)
        updateParameters();

    if (resetPending)
        reset();

    if (numSamples <= 0 || channels == 0)
        return;

    if (! enabled)
    {
        // Channels that are processed in place are skipped, as std::copy does not allow the
        // destination to start inside the source range.
        for (int c = 0; c < channels; ++c)
            if (in[c] != out[c])
                std::copy (in[c], in[c] + numSamples, out[c]);

        return;
    }

    if (channels == 1)
        renderLayout<Layout::mono> (in, out, numSamples);
    else if (channels == 2)
        renderLayout<Layout::stereo> (in, out, numSamples);
    else
        renderLayout<Layout::multiChannel> (in, out, numSamples);
}

template <ReverbEffect::Layout layout>
void ReverbEffect::renderLayout (const float* const* in, float* const* out, int numSamples) noexcept
{
    // Layout and shimmer are picked once per block and become template arguments, so the sample
    // loop needs no run-time test for them.
    if (shimmerOn)
        render<layout, true> (in, out, numSamples);
    else
        render<layout, false> (in, out, numSamples);
}

template <ReverbEffect::Layout layout, bool withShimmer>
void ReverbEffect::render (const float* const* in, float* const* out, int numSamples) noexcept
{
    const int n = channels;
    // Scales the wet sound and the shimmer return by 1 / sqrt(n), so four channels give 0.5.
    const float channelScale = layout == Layout::mono ? 1.0f : (layout == Layout::stereo ? sqrtHalf : 1.0f / std::sqrt (static_cast<float> (n)));
    const int wetChannels = layout == Layout::mono ? 1 : 2;
    // Which channel's diffused input each line takes: all channel 0 in mono,
    // alternating left/right in stereo.
    std::array<int, numLines> lineInputChannel{};

    // The mask cannot exceed n - 1, so the index stays valid for any channel count. Four channels
    // give 0, 1, 2, 3, while three give 0, 0, 2, 2.
    for (int k = 0; k < numLines; ++k)
        lineInputChannel[static_cast<size_t> (k)] = (n - 1) & k;

    const float fs = sampleRate;
    const bool useLowPass = outputBank.getFilter (1).getType() != BiquadType::pass;
    const bool useTone = outputBank.getFilter (2).getType() != BiquadType::pass;
    auto& bankHighPass = outputBank.getFilter (0);
    auto& bankLowPass = outputBank.getFilter (1);
    auto& bankTone = outputBank.getFilter (2);
    auto& y = lineOutput;

    for (int sample = 0; sample < numSamples; ++sample)
    {
        for (int c = 0; c < n; ++c)
        {
            const float x = in[c][sample];

            if constexpr (layout == Layout::mono)
                input[static_cast<size_t> (c)] = diffuser.processChannel<false> (c, x);
            else
                input[static_cast<size_t> (c)] = diffuser.processChannel<true> (c, x);
        }

        diffuser.advance();

        const float m = wetLevel.getCurrent() * channelScale;
        const float o = crossMix.getCurrent();
        const float c0 = outputGain[0].getCurrent() * y[0];
        const float c1 = outputGain[1].getCurrent() * y[1];
        const float c2 = outputGain[2].getCurrent() * y[2];
        const float c3 = outputGain[3].getCurrent() * y[3];

        if (m > 1.0e-8f)
        {
            const float t0 = 0.25f * input[0];
            wet[0] = m * (o * (t0 + c0 + c1 + c2) + (1.0f - o) * (t0 + c1 + c2 + c3));

            if constexpr (layout != Layout::mono)
            {
                const float t1 = 0.25f * input[1];
                // With o at 1 the sides differ: c0 is added on the left and subtracted on the
                // right, c2 is only on the left and c3 only on the right. With o at 0 both sides
                // take c1 + c2 + c3 and differ only in their diffused input.
                wet[1] = m * (o * (t1 - c0 + c1 + c3) + (1.0f - o) * (t1 + c1 + c2 + c3));
            }
        }
        else
        {
            // The output filters still run on this silence and the network keeps going, so a tail
            // is still there if the wet level rises again.
            wet[0] = 0.0f;

            if constexpr (layout != Layout::mono)
                wet[1] = 0.0f;
        }

        const float dry = dryLevel.getCurrent();

        for (int c = 0; c < wetChannels; ++c)
        {
            float w = bankHighPass.processSample (wet[static_cast<size_t> (c)], c);

            if (useLowPass)
                w = bankLowPass.processSample (w, c);

            if (useTone)
                w = bankTone.processSample (w, c);

            // Each dry sample is read just before its own output is written, which makes in-place
            // work possible. Crossed buffers would not do: with out[0] equal to in[1], channel 1
            // would read the finished output of channel 0.
            out[c][sample] = flushTiny (in[c][sample] * dry + w);
        }

        if constexpr (layout == Layout::multiChannel)
            for (int c = wetChannels; c < n; ++c)
                out[c][sample] = flushTiny (in[c][sample] * dry);

        if constexpr (withShimmer)
        {
            // The wet sum above is already taken, so the shifted sound is heard only after it has
            // passed through the lines. It is added to every channel's input, so each line
            // receives it whichever channel it takes.
            const float returned = channelScale * shimmer.process (0.5f * (y[0] + y[1] + y[2] + y[3]));

            for (int c = 0; c < n; ++c)
                input[static_cast<size_t> (c)] += returned;
        }

        // The four sign rows are orthogonal, so with the halved feedback gains the mix itself
        // neither adds nor removes energy: outputs 1, 0, 0, 0 become 1, -1, -1, 1, whose energy of
        // 4 the half brings back to 1. All four sums are formed before the loop below overwrites
        // any y.
        std::array<float, numLines> v{
            y[0] + y[1] + y[2] + y[3] + input[static_cast<size_t> (lineInputChannel[0])],
            -y[0] + y[1] - y[2] + y[3] + input[static_cast<size_t> (lineInputChannel[1])],
            -y[0] - y[1] + y[2] + y[3] + input[static_cast<size_t> (lineInputChannel[2])],
            y[0] - y[1] - y[2] + y[3] + input[static_cast<size_t> (lineInputChannel[3])]
        };

        const float l = lfo.advance (1.0f);
        // The default depth of 0.0006 s is about 26.5 samples at 44100 Hz.
        const float depthSamples = modulationDepth.getCurrent() * fs;

        for (int i = 0; i < numLines; ++i)
        {
            const auto index = static_cast<size_t> (i);
            auto& filter = dampingFilter[index];
            filter.advanceCoefficientRamp();
            auto& delay = line[index];
            delay.write (0, flushTiny (filter.processSample (v[index], 0)));
            // Even and odd lines swing in opposite directions. For l between -1 and 1 the added
            // delay runs from 0 to twice the depth, so modulation lengthens a line but does not
            // take it below lineLength.
            const float direction = (i & 1) == 0 ? 1.0f : -1.0f;
            const float read = delay.readFractional (0, lineLength[index] + (1.0f + direction * l) * depthSamples);
            delay.advanceWriteIndex();
            // Kept in the lineOutput member, so the loop carries on across block borders.
            y[index] = flushTiny (read * feedbackGain[index].advance());
            outputGain[index].advance();
        }

        // The level ramps step once per sample after all channels have used them, so every channel
        // gets the same gain.
        dryLevel.advance();
        wetLevel.advance();
        crossMix.advance();
        modulationDepth.advance();
        outputBank.advanceCoefficientRamps();
    }
}
