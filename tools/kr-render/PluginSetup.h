#pragma once

#include "RenderJob.h"

namespace kr::render
{
// What sets a hosted plug-in up before it renders or shows its editor, from
// the command line: a saved state (--state), a program of its bank
// (--program), a program file (--preset) and parameter values (--param),
// always applied in that order, so a render and an editor picture of the same
// options start from the same plug-in state.
struct PluginSetup
{
    enum class Taken
    {
        notASetupOption, // the option is none of the four
        taken,           // stored into the options
        refused          // a value the option cannot take; the reason is in errorMessage
    };

    // Stores one of the four options with its value (files relative to the
    // working folder).
    static Taken takeOption (const juce::String& option, const juce::String& value, RenderOptions& options,
                             juce::String& errorMessage);

    // Applies the options' state, program, program file and parameters to the
    // plug-in, each step reaching the plug-in's audio side before the next is
    // set (a program change that more set-up follows is delivered with an
    // empty block, which prepares and releases the plug-in once); false with the reason at the first step
    // that cannot be applied. Call before prepareToPlay.
    static bool apply (juce::AudioPluginInstance& plugin, const RenderOptions& options, juce::String& errorMessage);
};
} // namespace kr::render
