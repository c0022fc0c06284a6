#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace kr::render
{
// One render through a hosted plug-in: what goes in, how it is cut into blocks
// and what comes out, with the measurements the tool prints.
struct RenderOptions
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double seconds = 4.0;
    int outputChannels = 2;
    int inputChannels = 2;                 // ignored for plug-ins without inputs
    int program = -1;                      // -1 keeps the plug-in's current program
    juce::File stateFile;                  // a chunk saved by getStateInformation
    juce::File midiFile;                   // a standard MIDI file, for instruments
    bool demoPhrase = true;                // used when no MIDI file is given
    juce::File inputFile;                  // a WAV file for effects
    juce::String inputSignal = "sine:1000"; // used when no input file is given
    juce::File sideChainFile;
    juce::String sideChainSignal;          // empty: no side chain
    juce::StringPairArray parameters;      // parameter name -> text value
    std::vector<int> blockSizes;           // when set, cycles through these sizes
    bool inputGiven = false;               // audio input was asked for (refused by instruments)
    bool lengthFollowsInput = false;       // an input file is rendered whole plus the tail, not cut to seconds
    juce::String preset;                   // "Library/Category/Name" in the programs folder, or a program file
};

struct RenderResult
{
    juce::AudioBuffer<float> output;
    int latencySamples = 0;
    float peak = 0.0f;
    float rms = 0.0f;
    int nonFiniteSamples = 0;
    double inputFileRate = 0.0;            // the input file's own rate (resampled when it differs)
    juce::StringArray warnings;            // what the user should know of a render that went ahead (stderr)
    bool ok = false;
    juce::String error;
};

class RenderJob
{
public:
    // Renders through an already loaded plug-in (buses are configured here).
    static RenderResult run (juce::AudioPluginInstance& plugin, const RenderOptions& options);

    // The plug-in's parameter of that display name, or nullptr.
    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

    // Applies "name=text" settings by parameter name; returns false and names
    // the first unknown parameter, or text that is no value of it, in errorMessage.
    static bool applyParameters (juce::AudioPluginInstance& plugin,
                                 const juce::StringPairArray& parameters,
                                 juce::String& errorMessage);

    static bool writeWav (const juce::AudioBuffer<float>& buffer,
                          double sampleRate,
                          const juce::File& file,
                          juce::String& errorMessage);

    static bool readWav (const juce::File& file,
                         juce::AudioBuffer<float>& buffer,
                         double& sampleRate,
                         juce::String& errorMessage);
};
} // namespace kr::render
