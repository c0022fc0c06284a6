// kr-render run as its users run it, for the end-to-end tests: the built
// program with its arguments, against the built VST3 bundles.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#if defined(KR_RENDER) && defined(KR_VST3_Bassoria) && defined(KR_VST3_Bandeon) && defined(KR_VST3_Larynth) && defined(KR_VST3_Phasoscope)
#define KR_HAVE_ALL_PLUGINS 1

namespace kr::render::testing
{
struct Run
{
    int exitCode = -1;
    juce::String output; // what the streams asked for carried
};

// The bundle folder of a product's VST3 ("Bassoria", "Bandeon", ...).
juce::String bundle (const juce::String& product);

// Runs kr-render to its end; by default its standard output and error together.
Run runKrRender (const juce::StringArray& arguments,
                 int streams = juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);

// Runs kr-render under a virtual X display of its own (3200 x 2400), as the
// display tests do; exit code 77 when no virtual display can be had.
Run runKrRenderWithDisplay (const juce::StringArray& arguments);

// A folder for the tests' files in the test's home folder.
juce::File temporaryFolder();

// A sine of 0.5 in every channel, written as a 32-bit float WAV file there.
juce::File writeSine (const juce::String& name, double rate, double frequency, double seconds, int channels = 1);

// The frequency of a steady tone from its rising zero crossings, each placed
// between its two samples by linear interpolation.
double measuredFrequency (const float* x, int count, double rate);
} // namespace kr::render::testing
#endif
