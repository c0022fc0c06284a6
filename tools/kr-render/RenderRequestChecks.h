#pragma once

#include "RenderJob.h"

namespace kr::render
{
// What kr-render refuses before it renders: requests the plug-in cannot take,
// texts that are not values, files that are not what they claim. Each check
// returns false (or an error text) with a message that names the problem, so
// a wrong request never renders as if it had succeeded.
struct RenderRequestChecks
{
    // Empty when the plug-in can take the request; otherwise what it cannot
    // take: audio input for an instrument, MIDI for an effect, a side chain
    // without a side-chain input, input or side-chain files that do not exist.
    static juce::String checkRequest (juce::AudioPluginInstance& plugin, const RenderOptions& options);

    // True when the text names a value of the parameter: one of its value
    // texts (ignoring case), or a number within its range, optionally followed
    // by its unit. Otherwise false with the reason in errorMessage.
    static bool isValueText (juce::AudioProcessorParameter& parameter, const juce::String& text, juce::String& errorMessage);

    // A program number: digits only, 0 or more.
    static bool parseProgramNumber (const juce::String& text, int& program);

    // Reads a state file as a hosted plug-in takes it. Accepted: a VST3 host's
    // state (as getStateInformation of a hosted VST3 writes it) and a plug-in's
    // own state document (gzip-compressed or plain XML, root "AllData" or
    // "ProgramData"), which is wrapped as the plug-in's component state.
    static bool readStateChunk (const juce::File& file, juce::MemoryBlock& chunk, juce::String& errorMessage);

    // A plug-in state document wrapped as a VST3 host's state of the component.
    static juce::MemoryBlock hostStateHolding (const juce::MemoryBlock& componentState);
};
} // namespace kr::render
