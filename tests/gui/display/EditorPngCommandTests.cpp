// kr-render --editor-png as a user runs it, in a child process that has no
// display (DISPLAY removed), whatever display this test program has.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#if defined(KR_RENDER_EXE) && defined(KR_VST3_BUNDLE_Phasoscope)
namespace
{
// Starts the render program through env and judges it only by its exit code, its printed text and
// the file it leaves. Exit code 2 goes with the missing display, 1 with refused arguments.
struct Run
{
    int exitCode;
    juce::String output;
};

Run runWithoutDisplay (juce::StringArray arguments)
{
    // Each insert goes to the front, so the command reads backwards from here: /usr/bin/env -u
    // DISPLAY, the program, then the arguments.
    arguments.insert (0, KR_RENDER_EXE);
    arguments.insert (0, "DISPLAY");
    arguments.insert (0, "-u");
    arguments.insert (0, "/usr/bin/env");
    juce::ChildProcess process;
    // No test expects -1, so a failed start shows up at the exit code check.
    if (! process.start (arguments))
        return { -1, "could not start" };
    // Reading comes before waiting, since a child whose output pipe is full would block and never
    // finish.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (30000);
    return { (int) process.getExitCode(), output };
}
} // namespace

TEST (EditorPngCommand, WithoutADisplayItFailsWithAClearMessage)
{
    // This only picks an unused name and creates no file, so the last check sees just what the
    // command did.
    const auto png = juce::File::createTempFile (".png");
    const auto run = runWithoutDisplay ({ KR_VST3_BUNDLE_Phasoscope, "--editor-png", png.getFullPathName() });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("no X display")) << run.output;
    EXPECT_TRUE (run.output.contains ("xvfb-run -a")) << run.output;
    EXPECT_FALSE (png.existsAsFile());
}

TEST (EditorPngCommand, BadArgumentsAreRefusedBeforeAnythingOpens)
{
    struct Row
    {
        juce::StringArray arguments;
        const char* message;
    };
    const Row rows[] = {
        { { KR_VST3_BUNDLE_Phasoscope, "--editor-png" }, "--editor-png needs a value" },
        { { KR_VST3_BUNDLE_Phasoscope, "--editor-png", "out.png", "--editor-scale", "9" }, "--editor-scale takes a number from 0.5 to 4" },
        { { KR_VST3_BUNDLE_Phasoscope, "--editor-png", "out.png", "--editor-scale", "x" }, "--editor-scale takes a number from 0.5 to 4" },
        { { KR_VST3_BUNDLE_Phasoscope, "--editor-png", "out.png", "--rate", "48000" }, "--rate cannot be combined with --editor-png" },
    };
    for (const auto& row : rows)
    {
        const auto run = runWithoutDisplay (row.arguments);
        // The child has no display either, so 1 rather than 2 shows that the arguments are checked
        // first.
        EXPECT_EQ (run.exitCode, 1) << row.arguments.joinIntoString (" ");
        EXPECT_TRUE (run.output.contains (row.message)) << run.output;
    }
}
#endif
