/*
 * Starts kr-render as a child process and supplies the files and measurements its tests need. Both
 * run functions put the program before the caller's arguments and end in runToEnd, which turns the
 * child's output and exit code into a Run; the display variant puts a bash runner script in front.
 * Files go into one folder that outlives a run, so a name used twice means the same file.
 */
#include "KrRenderRun.h"

#include <RenderJob.h>

#include <gtest/gtest.h>

#include <cmath>

#ifdef KR_HAVE_ALL_PLUGINS
namespace kr::render::testing
{
namespace
{
juce::File bundleOf (const char* binary)
{
    // A VST3 binary lies three levels down, as in X.vst3/Contents/x86_64-linux/X.so, so three
    // parents up is the bundle.
    return juce::File (binary).getParentDirectory().getParentDirectory().getParentDirectory();
}

Run runToEnd (const juce::StringArray& command, int streams)
{
    juce::ChildProcess process;
    Run run;
    // A command that can't be started keeps the exit code of -1 and empty output.
    if (! process.start (command, streams))
        return run;
    // Read before waiting: a child that fills its output pipe would block until someone empties
    // it.
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    run.exitCode = (int) process.getExitCode();
    return run;
}
} // namespace

juce::String bundle (const juce::String& product)
{
    // Any name not listed here gives Phasoscope.
    const char* binary = product == "Bassoria" ? KR_VST3_Bassoria
                         : product == "Bandeon" ? KR_VST3_Bandeon
                         : product == "Larynth" ? KR_VST3_Larynth
                                                : KR_VST3_Phasoscope;
    return bundleOf (binary).getFullPathName();
}

Run runKrRender (const juce::StringArray& arguments, int streams)
{
    juce::StringArray command { KR_RENDER };
    command.addArray (arguments);
    return runToEnd (command, streams);
}

Run runKrRenderWithDisplay (const juce::StringArray& arguments)
{
    // The display tests' own runner: a free display number even while other
    // tests start displays of their own.
#ifdef KR_DISPLAY_RUNNER
    const juce::File runner (KR_DISPLAY_RUNNER);
#else
    const juce::File runner;
#endif
    // Without KR_DISPLAY_RUNNER the file is empty and ends here too.
    if (! runner.existsAsFile())
        return { 77, "no display runner at " + runner.getFullPathName() };
    juce::StringArray command { "/bin/bash", runner.getFullPathName(), KR_RENDER };
    command.addArray (arguments);
    return runToEnd (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
}

juce::File temporaryFolder()
{
    static const juce::File folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("kr-render-tests");
        f.createDirectory();
        return f;
    }();
    return folder;
}

juce::File writeSine (const juce::String& name, double rate, double frequency, double seconds, int channels)
{
    juce::AudioBuffer<float> buffer (channels, (int) std::round (seconds * rate));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));
    const auto file = temporaryFolder().getChildFile (name);
    juce::String error;
    EXPECT_TRUE (kr::render::RenderJob::writeWav (buffer, rate, file, error)) << error;
    return file;
}

double measuredFrequency (const float* x, int count, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = 1; i < count; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Samples -0.25 and 0.75 give (i - 1) + 0.25; the condition above keeps the divisor
            // below zero.
            const double position = (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = position;
            last = position;
            ++crossings;
        }
    // n crossings span n - 1 periods: at 48000 Hz, crossings at 10, 170 and 330 give 2 * 48000 /
    // 320 = 300. Fewer than two give 0.
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}
} // namespace kr::render::testing
#endif
