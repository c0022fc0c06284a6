/*
 * Passes audio through unchanged and measures it for the editor. Each block that is not bypassed
 * goes to a fifo and an analyser, and updates running averages of left power, right power and
 * their product; all of these live in readouts. The Slow parameter picks the averaging time for
 * both the analyser and the averages. After a state load, a flag asks the audio thread to reset
 * the analyser, so that the loading thread does not touch it.
 */
#include "PhasoscopeProcessor.h"

#include "editor/PhasoscopeEditor.h"

#include <core/ParameterRow.h>

#include <cmath>

namespace
{
// The factory bank. "Log" and "Slow" are absent, so every program holds their
// defaults (Log on, Slow off).
const char* const defaultBankXml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<kvx manufacturerCode="1263752274" pluginCode="1261523027" currentProgram="0">
  <Program0 Name="Default" Category="" Bypass="0" Line="5" FadeTime="4" BlurSize="1" Zoom="71"/>
  <Program1 Name="Fine detail" Category="" Bypass="0" Line="2" FadeTime="0" BlurSize="0" Zoom="75"/>
  <Program2 Name="Long fade time" Category="" Bypass="1" Line="1" FadeTime="10" BlurSize="1" Zoom="75"/>
  <Program3 Name="Faded blur" Category="" Bypass="0" Line="2" FadeTime="5" BlurSize="6" Zoom="75"/>
  <Program4 Name="Clear lines" Category="" Bypass="0" Line="7" FadeTime="0" BlurSize="0" Zoom="75"/>
  <Program5 Name="Where are my glasses" Category="" Bypass="0" Line="6" FadeTime="6" BlurSize="6" Zoom="75"/>
  <Program6 Name="200% zoom" Category="" Bypass="0" Line="0" FadeTime="5" BlurSize="1" Zoom="175"/>
  <Program7 Name="400% zoom" Category="" Bypass="0" Line="0" FadeTime="5" BlurSize="1" Zoom="375"/>
</kvx>
)xml";

constexpr float slowAveragingSeconds = 1.0f;
constexpr float fastAveragingSeconds = 0.2f;
} // namespace

const char* PhasoscopeProcessor::getDefaultBank()
{
    return defaultBankXml;
}

PhasoscopeProcessor::PhasoscopeProcessor()
    : PluginProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The rows must stay in slot order, since the loop below uses one index for both arrays. The
    // bank stores step positions, not real values: Zoom has 376 steps from 25 to 400, one percent
    // apart, so 175 in the bank means 200%, and FadeTime 5 means 0.5 s.
    static const ParameterRow rows[numSlots] = {
        { "Bypass", "Bypass", "", 2, 0.0f, 1.0f, 0.0f, 0 },
        { "Line", "Line", "", 11, 0.0f, 10.0f, 0.0f, 0 },
        { "FadeTime", "Time", "s", 21, 0.0f, 2.0f, 0.5f, 0 },
        { "BlurSize", "Blur", "", 11, 0.0f, 10.0f, 1.0f, 0 },
        { "Zoom", "Zoom", "%", 376, 25.0f, 400.0f, 100.0f, 1 },
        { "Log", "Log", "", 2, 0.0f, 1.0f, 1.0f, 0 },
        { "Slow", "Slow", "", 2, 0.0f, 1.0f, 0.0f, 0 },
    };

    for (int slot = 0; slot < numSlots; ++slot)
    {
        parameters[slot] = rows[slot].create();
        // The processor takes ownership here; the array only keeps pointers for quick access by
        // slot.
        addParameter (parameters[slot]);
    }

    StateSetup setup;
    setup.pluginCode = pluginCode;
    setup.manufacturerCode = manufacturerCode;
    setup.numPrograms = numPrograms;
    setup.defaultEditorWidth = 1000;
    setup.defaultEditorHeight = 480;
    setup.defaultColourTheme = 11;
    setup.defaultBank = defaultBankXml;
    createPluginState (setup).installFactoryPresets();

    // Reads the Slow parameter, so it can only run once the parameters have been created.
    syncAnalyzerSettings();
    reportLatency (0);
}

PhasoscopeProcessor::~PhasoscopeProcessor() = default;

juce::StringArray PhasoscopeProcessor::getAlternateDisplayNames() const
{
    return { getName(), "KR Phasoscope", "Phasoscope" };
}

juce::AudioProcessorParameter* PhasoscopeProcessor::getBypassParameter() const
{
    // With this parameter given to the host, the host's bypass switch and the test in processBlock
    // share one state.
    return parameters[bypassSlot];
}

// Runs at the start of each block that is not bypassed, so opening or closing the editor or
// switching Slow takes effect without a new prepareToPlay. The analyser is active only while the
// editor is showing.
void PhasoscopeProcessor::syncAnalyzerSettings()
{
    auto& analyzer = readouts.analyzer;
    analyzer.setActive (isEditorShowing());
    analyzer.setAveragingTime (parameters[slowSlot]->getStepIndex() != 0 ? slowAveragingSeconds
                                                                           : fastAveragingSeconds);
}

void PhasoscopeProcessor::prepareToPlay (double sampleRate, int)
{
    syncAnalyzerSettings();

    auto& analyzer = readouts.analyzer;
    // Two channels at most are shown, and without an input n is 0. The fifo and the analyser must
    // get the same count.
    const int n = juce::jmin (getMainBusNumInputChannels(), 2);
    readouts.fifo.setNumChannels (n);
    analyzer.setNumChannels (n);
    analyzer.reset();
    analyzer.setSampleRate ((float) sampleRate);
    analyzer.setMaxFrequency (20000.0f);

    // Starts the averages from silence, so a new run does not show levels from the last one.
    readouts.leftPower = 0.0f;
    readouts.rightPower = 0.0f;
    readouts.crossPower = 0.0f;
    // No latency, told anew like every product's after the host released it.
    reportLatency (0);
}

void PhasoscopeProcessor::reset()
{
    readouts.fifo.clear (0.0f);
    readouts.analyzer.reset();
}

void PhasoscopeProcessor::fillMissingOutputs (juce::AudioBuffer<float>& buffer, int numInputs, int numOutputs) noexcept
{
    // Output channels without an input of their own would carry whatever the
    // host left in them: they repeat the last input (mono plays on both sides),
    // or are silent when there is no input at all.
    const int channels = juce::jmin (numOutputs, buffer.getNumChannels());
    // With one input and two outputs, only channel 1 is filled, from channel 0; with no input, the
    // loop starts at 0 and clears every output. Channels that have an input are never written. The
    // limit taken from the buffer keeps the loop within the channels that exist.
    for (int c = juce::jmax (0, numInputs); c < channels; ++c)
    {
        if (numInputs > 0)
            buffer.copyFrom (c, 0, buffer, numInputs - 1, 0, buffer.getNumSamples());
        else
            buffer.clear (c, 0, buffer.getNumSamples());
    }
}

void PhasoscopeProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    fillMissingOutputs (buffer, getMainBusNumInputChannels(), getMainBusNumOutputChannels());
}

void PhasoscopeProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numInputs = getMainBusNumInputChannels();
    const int numChannels = juce::jmin (numInputs, getMainBusNumOutputChannels(), buffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();
    auto* const* channels = buffer.getArrayOfWritePointers();

    // Comes before the bypass test, so that a mono input plays on both sides when bypassed too.
    fillMissingOutputs (buffer, numInputs, getMainBusNumOutputChannels());

    if (parameters[bypassSlot]->getStepIndex() != 0)
        return;

    syncAnalyzerSettings();
    // Reads and clears the flag in one step, so a request made at the same moment is kept for the
    // next block, not lost. While bypassed, the request waits until the first block that is
    // processed.
    if (analyzerResetPending.exchange (false))
        readouts.analyzer.reset();
    const ScopedBlock denormalMode (*this);

    if (numSamples < 1 || numChannels < 1)
        return;

    // The fifo keeps the channel count from prepareToPlay, so a buffer with fewer channels is left
    // out of the display.
    if (buffer.getNumChannels() >= readouts.fifo.getNumChannels())
        readouts.fifo.write (channels, numSamples);

    const double fs = getSampleRate() > 0.0 ? getSampleRate() : 44100.0;
    const float averagingTime = parameters[slowSlot]->getStepIndex() != 0 ? slowAveragingSeconds : fastAveragingSeconds;
    // Weight of the old average for each sample. At 44100 Hz and 0.2 s this is exp(-2 / 8821),
    // about 0.99977, so after 0.2 s about 14% (e to the power -2) of the old value is left. The
    // 1.0 keeps the divisor above zero.
    const float a = std::exp (-2.0f / (float) (fs * (double) averagingTime + 1.0));
    const float b = 1.0f - a;

    const float* left = channels[0];
    // A single channel is used for both sides, so all three averages get the same updates and the
    // signal reads as fully correlated.
    const float* right = numChannels >= 2 ? channels[1] : channels[0];
    // Works on local copies and stores them once at the end, so the editor sees one update per
    // block, not every sample.
    float leftPower = readouts.leftPower.load();
    float rightPower = readouts.rightPower.load();
    float crossPower = readouts.crossPower.load();

    int i = 0;
    // Takes the samples in groups of four and leaves the rest to the next loop: 10 samples are
    // split into 8 and 2. Both loops must apply the same formula, or the result would depend on
    // the block size.
    for (; i + 4 <= numSamples; i += 4)
    {
        for (int k = i; k < i + 4; ++k)
        {
            const float l = left[k], r = right[k];
            leftPower = a * leftPower + b * l * l;
            rightPower = a * rightPower + b * r * r;
            crossPower = a * crossPower + b * l * r;
        }
    }
    for (; i < numSamples; ++i)
    {
        const float l = left[i], r = right[i];
        leftPower = a * leftPower + b * l * l;
        rightPower = a * rightPower + b * r * r;
        crossPower = a * crossPower + b * l * r;
    }

    // A non-finite input must not stick in the displayed averages.
    const auto finiteOrZero = [] (float v) { return std::isfinite (v) ? v : 0.0f; };
    readouts.leftPower.exchange (finiteOrZero (leftPower));
    readouts.rightPower.exchange (finiteOrZero (rightPower));
    readouts.crossPower.exchange (finiteOrZero (crossPower));

    readouts.analyzer.processSamples (channels, numSamples);
}

juce::AudioProcessorEditor* PhasoscopeProcessor::createEditor()
{
    // The caller owns the new editor.
    return new PhasoscopeEditor (*this);
}

void PhasoscopeProcessor::afterStateLoad()
{
    // The audio thread may be feeding the analyser right now: its settings sync
    // and reset are left to the next block.
    analyzerResetPending = true;
}

bool PhasoscopeProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    // Accepts 0, 1 or 2 channels on each side in any mix. Where there are more outputs than
    // inputs, fillMissingOutputs supplies the rest.
    return in.size() <= 2 && out.size() <= 2;
}
