/*
 * Renders audio through a hosted plug-in in one offline pass, and moves audio between WAV files
 * and memory. The order in run matters: request checks, bus layout, rate and block size, set-up,
 * then prepareToPlay. Inputs and MIDI are next built at full length, cut into blocks for
 * processBlock and joined again in the output. Channel counts are read after the layout is set,
 * because they size those buffers. Latency, peak and RMS are taken once the blocks are done.
 */
#include "RenderJob.h"

#include "HostedPlugin.h"
#include "HostedPrograms.h"
#include "OutputFile.h"
#include "PluginSetup.h"
#include "RenderRequestChecks.h"
#include "Resampler.h"
#include "TestSignals.h"
#include "WavDataChunk.h"

#include <cmath>
#include <limits>

namespace kr::render
{
namespace
{
// A WAV file at the render rate: resampled when it was recorded at another.
bool readInputFile (const juce::File& file, double sampleRate, juce::AudioBuffer<float>& read, double& fileRate, juce::String& errorMessage)
{
    if (! RenderJob::readWav (file, read, fileRate, errorMessage))
        return false;
    // fillInput clamps its channel index to the file's last channel, which would be -1 for a file
    // without channels.
    if (read.getNumChannels() == 0)
    {
        errorMessage = "The WAV file " + file.getFullPathName() + " has no channels";
        return false;
    }
    if (fileRate != sampleRate)
        read = Resampler::resample (read, fileRate, sampleRate);
    return true;
}

// "channel 3" or "channels 3-6", counted from 1 as users count them.
juce::String channelRange (int first, int last)
{
    return first == last ? "channel " + juce::String (first) : "channels " + juce::String (first) + "-" + juce::String (last);
}

// Files with more channels than the bus takes give it their first channels;
// the user is told which are used and which are dropped.
void noteDroppedChannels (const juce::File& file, int fileChannels, int busChannels, const char* bus, juce::StringArray& warnings)
{
    if (busChannels <= 0 || fileChannels <= busChannels)
        return;
    warnings.add (file.getFileName() + " has " + juce::String (fileChannels) + " channels and the plug-in's " + bus + " takes "
                  + juce::String (busChannels) + ": " + channelRange (1, busChannels) + (busChannels == 1 ? " is" : " are")
                  + " used, " + channelRange (busChannels + 1, fileChannels)
                  + (fileChannels - busChannels == 1 ? " is" : " are") + " dropped");
}

// Fills the buffer from the file's audio when there is some, otherwise from the signal text. A
// shorter file leaves silence after its end, which is why the buffer is cleared first; a longer
// one is cut. The audio must already be at the render rate, as readInputFile leaves it.
bool fillInput (const juce::AudioBuffer<float>* fileAudio,
                const juce::String& signal,
                juce::AudioBuffer<float>& buffer,
                double sampleRate,
                juce::String& errorMessage)
{
    if (fileAudio != nullptr)
    {
        const auto& read = *fileAudio;
        buffer.clear();
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            // Buffer channels beyond the file's repeat its last channel, so a mono file feeds both
            // sides of a stereo input.
            const int source = juce::jmin (c, read.getNumChannels() - 1);
            buffer.copyFrom (c, 0, read, source, 0, juce::jmin (buffer.getNumSamples(), read.getNumSamples()));
        }
        return true;
    }
    return TestSignals::generate (signal, buffer, sampleRate, errorMessage);
}

// Returns events stamped in samples from the start of the render. An empty buffer is also a valid
// result, so failure is told through ok and not through the return value.
juce::MidiBuffer loadMidi (const RenderOptions& options, juce::String& errorMessage, bool& ok)
{
    ok = true;
    if (options.midiFile == juce::File())
        return options.demoPhrase ? TestSignals::demoPhrase (options.sampleRate, options.seconds) : juce::MidiBuffer();

    juce::FileInputStream stream (options.midiFile);
    juce::MidiFile midiFile;
    if (! stream.openedOk() || ! midiFile.readFrom (stream))
    {
        ok = false;
        errorMessage = "Could not read MIDI file " + options.midiFile.getFullPathName();
        return {};
    }
    // Works the tempo events into the timestamps, so it must come before the loop that drops meta
    // events. Stamps are then in seconds: 0.5 s at 48000 Hz becomes sample 24000.
    midiFile.convertTimestampTicksToSeconds();

    juce::MidiBuffer midi;
    for (int t = 0; t < midiFile.getNumTracks(); ++t)
        for (const auto* event : *midiFile.getTrack (t))
            if (! event->message.isMetaEvent())
                midi.addEvent (event->message, (int) std::round (event->message.getTimeStamp() * options.sampleRate));
    return midi;
}
} // namespace

juce::AudioProcessorParameter* RenderJob::findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // The match is exact, including case, and the first parameter wins when two share a name.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}

// Settings are checked and set one at a time, so a failure leaves the earlier ones in place on the
// plug-in.
bool RenderJob::applyParameters (juce::AudioPluginInstance& plugin,
                                 const juce::StringPairArray& parameters,
                                 juce::String& errorMessage)
{
    for (const auto& name : parameters.getAllKeys())
    {
        auto* found = findParameter (plugin, name);
        if (found == nullptr)
        {
            errorMessage = "No parameter named \"" + name + "\"";
            return false;
        }
        // Asked before the conversion, because getValueForText returns a float for whatever text
        // it gets and cannot report that the text made no sense.
        if (! RenderRequestChecks::isValueText (*found, parameters[name], errorMessage))
            return false;
        found->setValueNotifyingHost (found->getValueForText (parameters[name].trim()));
    }
    return true;
}

RenderResult RenderJob::run (juce::AudioPluginInstance& plugin, const RenderOptions& options)
{
    RenderResult result;
    const bool hasInput = plugin.getBusCount (true) > 0;
    const bool wantsSideChain = options.sideChainSignal.isNotEmpty() || options.sideChainFile != juce::File();
    const int sideChannels = wantsSideChain ? options.inputChannels : 0;

    result.error = RenderRequestChecks::checkRequest (plugin, options);
    if (result.error.isNotEmpty())
        return result;

    if (! HostedPlugin::configureBuses (plugin, hasInput ? options.inputChannels : 0, options.outputChannels, sideChannels))
    {
        result.error = "The plug-in refuses the requested channel layout";
        return result;
    }

    // The plug-in is prepared for the largest block it will see: sizes 64, 512 and 128 give 512.
    // The block buffer below is allocated to the same size.
    const int maxBlock = options.blockSizes.empty() ? options.blockSize
                                                    : *std::max_element (options.blockSizes.begin(), options.blockSizes.end());
    plugin.setRateAndBufferSizeDetails (options.sampleRate, maxBlock);

    if (! PluginSetup::apply (plugin, options, result.error))
        return result;

    plugin.prepareToPlay (options.sampleRate, maxBlock);

    const int mainInputs = plugin.getMainBusNumInputChannels();

    juce::AudioBuffer<float> inputFileAudio, sideChainFileAudio;
    double sideChainRate = 0.0;
    const bool readsInputFile = mainInputs > 0 && options.inputFile != juce::File();
    if (readsInputFile && ! readInputFile (options.inputFile, options.sampleRate, inputFileAudio, result.inputFileRate, result.error))
        return result;
    if (wantsSideChain && options.sideChainFile != juce::File()
        && ! readInputFile (options.sideChainFile, options.sampleRate, sideChainFileAudio, sideChainRate, result.error))
        return result;

    const int totalInputs = plugin.getTotalNumInputChannels();
    const int totalOutputs = plugin.getTotalNumOutputChannels();

    if (readsInputFile)
        noteDroppedChannels (options.inputFile, inputFileAudio.getNumChannels(), mainInputs, "main input", result.warnings);
    if (wantsSideChain && options.sideChainFile != juce::File())
        noteDroppedChannels (options.sideChainFile, sideChainFileAudio.getNumChannels(), totalInputs - mainInputs,
                             "side-chain input", result.warnings);

    auto totalSamples = (int) std::round (options.seconds * options.sampleRate);
    if (readsInputFile && options.lengthFollowsInput)
    {
        // The whole file, then what the plug-in still puts out after it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        // Clamped because a plug-in may report an infinite tail, which gives no usable length. A
        // 48000-sample file at 48000 Hz with 256 samples of latency and a 1.5 s tail renders 48000
        // + 256 + 72000 = 120256 samples.
        const double tailSeconds = juce::jlimit (0.0, 30.0, plugin.getTailLengthSeconds());
        totalSamples = inputFileAudio.getNumSamples() + plugin.getLatencySamples()
                       + (int) std::round (tailSeconds * options.sampleRate);
    }

    juce::AudioBuffer<float> input (juce::jmax (1, mainInputs), totalSamples);
    juce::AudioBuffer<float> sideChain (juce::jmax (1, totalInputs - mainInputs), totalSamples);
    input.clear();
    sideChain.clear();
    if (mainInputs > 0 && ! fillInput (readsInputFile ? &inputFileAudio : nullptr, options.inputSignal, input, options.sampleRate, result.error))
        return result;
    if (wantsSideChain
        && ! fillInput (options.sideChainFile != juce::File() ? &sideChainFileAudio : nullptr, options.sideChainSignal, sideChain,
                        options.sampleRate, result.error))
        return result;

    bool midiOk = true;
    const auto midi = plugin.acceptsMidi() ? loadMidi (options, result.error, midiOk) : juce::MidiBuffer();
    if (! midiOk)
        return result;

    result.output.setSize (totalOutputs, totalSamples);
    result.output.clear();
    // processBlock works in place: inputs go in and outputs come back in the same channels, so the
    // block needs as many as the larger side.
    juce::AudioBuffer<float> block (juce::jmax (totalInputs, totalOutputs), maxBlock);
    juce::MidiBuffer blockMidi;

    size_t sizeIndex = 0;
    for (int position = 0; position < totalSamples;)
    {
        // Sizes repeat in turn, and the next line cuts the last block to what is left: 64 and 512
        // over 1000 samples give 64, 512, 64 and 360.
        int size = options.blockSizes.empty() ? options.blockSize : options.blockSizes[sizeIndex++ % options.blockSizes.size()];
        size = juce::jmin (size, totalSamples - position);

        // The block must report exactly this size to the plug-in. The last argument keeps the
        // allocation made for maxBlock, so changing sizes does not reallocate.
        block.setSize (block.getNumChannels(), size, false, false, true);
        block.clear();
        for (int c = 0; c < mainInputs; ++c)
            block.copyFrom (c, 0, input, c, position, size);
        // Side-chain channels follow the main ones: with two main inputs, block channel 2 takes
        // side-chain channel 0.
        for (int c = mainInputs; c < totalInputs; ++c)
            block.copyFrom (c, 0, sideChain, c - mainInputs, position, size);

        // The plug-in may have left its own MIDI output in this buffer, which must not come back
        // as input to the next block.
        blockMidi.clear();
        // Takes the events from position up to, but not including, position + size and makes their
        // times relative to the block: an event at sample 24000 lands at 448 in the 512-sample
        // block that starts at 23552.
        blockMidi.addEvents (midi, position, size, -position);

        plugin.processBlock (block, blockMidi);

        for (int c = 0; c < totalOutputs; ++c)
            result.output.copyFrom (c, position, block, c, 0, size);
        position += size;
    }
    plugin.releaseResources();

    // Latency can be reported after the message thread has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    result.latencySamples = plugin.getLatencySamples();

    double sumSquares = 0.0;
    for (int c = 0; c < result.output.getNumChannels(); ++c)
    {
        for (int i = 0; i < totalSamples; ++i)
        {
            const float value = result.output.getSample (c, i);
            // One NaN or infinity would spoil the peak and the sum, so such samples are counted
            // apart; they still count in the divisor of the RMS.
            if (! std::isfinite (value))
            {
                ++result.nonFiniteSamples;
                continue;
            }
            result.peak = juce::jmax (result.peak, std::abs (value));
            sumSquares += (double) value * value;
        }
    }
    // At least 1, so a render with no channels or no samples gives an RMS of 0 and no division by
    // zero.
    const auto count = (double) juce::jmax (1, result.output.getNumChannels() * totalSamples);
    result.rms = (float) std::sqrt (sumSquares / count);
    result.ok = true;
    return result;
}

bool RenderJob::writeWav (const juce::AudioBuffer<float>& buffer,
                          double sampleRate,
                          const juce::File& file,
                          juce::String& errorMessage)
{
    return OutputFile::write (
        file,
        [&] (const juce::File& temporary, juce::String& error)
        {
            auto stream = std::make_unique<juce::FileOutputStream> (temporary);
            if (! stream->openedOk())
            {
                error = "Could not write " + file.getFullPathName() + ": " + stream->getStatus().getErrorMessage();
                return false;
            }
            juce::WavAudioFormat wav;
            // With 32 bits JUCE's WAV writer stores floating-point samples, so peaks above 1.0 are
            // kept and not clipped.
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
                                                                                  (unsigned int) buffer.getNumChannels(),
                                                                                  32, {}, 0));
            if (writer == nullptr)
            {
                error = "Could not create a WAV writer for " + file.getFullPathName();
                return false;
            }
            // A created writer owns the stream, so the unique_ptr must let go of it or it would be
            // deleted twice. The plain pointer stays valid until writer.reset().
            auto* written = stream.release();
            bool ok = writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
            written->flush();
            // The flush before this pushes buffered samples out, so a failed write shows in the
            // status. It has to be read before the reset, which deletes the stream.
            ok = written->getStatus().wasOk() && ok;
            writer.reset(); // completes the header and closes the file
            if (! ok)
                error = "Could not write " + file.getFullPathName();
            return ok;
        },
        errorMessage);
}

bool RenderJob::readWav (const juce::File& file,
                         juce::AudioBuffer<float>& buffer,
                         double& sampleRate,
                         juce::String& errorMessage)
{
    // A missing file gives a null stream and ends in the same message as a file that is no WAV.
    auto stream = file.existsAsFile() ? file.createInputStream() : nullptr;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (stream != nullptr ? wav.createReaderFor (stream.release(), true) : nullptr);
    if (reader == nullptr)
    {
        errorMessage = "Could not read WAV file " + file.getFullPathName();
        return false;
    }

    // JUCE's reader trusts the header's data size and reads silence past the
    // end of a file cut short; such a file is refused, saying where it ends.
    const int bytesPerFrame = (int) reader->numChannels * (int) reader->bitsPerSample / 8;
    // Opens the file a second time, since the first stream belongs to the reader. A stereo 24-bit
    // file has 2 * 24 / 8 = 6 bytes per frame; the test above 0 keeps the divisions below valid.
    if (auto check = file.createInputStream(); check != nullptr && bytesPerFrame > 0)
    {
        const auto data = WavDataChunk::locate (*check);
        if (data.isCutShort())
        {
            errorMessage = "The WAV file " + file.getFullPathName() + " is cut short: its header declares "
                           + juce::String ((juce::int64) (data.declaredBytes / (juce::uint64) bytesPerFrame)) + " frames ("
                           + juce::String ((juce::int64) data.declaredBytes) + " bytes of data from byte offset "
                           + juce::String (data.start) + "), but its data ends at byte offset " + juce::String (data.fileBytes)
                           + ", after " + juce::String (data.presentBytes() / bytesPerFrame) + " complete frames";
            return false;
        }
    }
    // AudioBuffer counts samples in int, so a longer length would not survive the casts that
    // follow.
    if (reader->lengthInSamples > (juce::int64) std::numeric_limits<int>::max())
    {
        errorMessage = "The WAV file " + file.getFullPathName() + " is too long to render";
        return false;
    }

    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}
} // namespace kr::render
