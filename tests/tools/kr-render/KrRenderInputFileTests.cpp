// kr-render's input files (--input, --sidechain): a WAV file whose data ends
// before its header says is refused, saying where the data ends; channels
// beyond what the plug-in's input takes are named on stderr as dropped.
#include "KrRenderRun.h"

#include <RenderJob.h>

#include <gtest/gtest.h>

#include <cmath>

#ifdef KR_HAVE_ALL_PLUGINS
using namespace kr::render::testing;

namespace
{
void appendTag (juce::MemoryOutputStream& out, const char* tag)
{
    out.write (tag, 4);
}

// A 16-bit PCM WAV file written byte by byte, so where its data starts is
// known without any WAV reader: 12 bytes of RIFF header, the 24 bytes of the
// "fmt " chunk, an optional "LIST" chunk of listBytes (padded to even), then
// the "data" chunk's 8-byte header. Channel c carries a sine of
// 300 * (c + 1) Hz at half scale.
juce::MemoryBlock handWrittenWav (int channels, int frames, int listBytes = 0)
{
    const int dataBytes = channels * 2 * frames;
    const int listChunk = listBytes > 0 ? 8 + listBytes + (listBytes & 1) : 0;
    juce::MemoryOutputStream out;
    appendTag (out, "RIFF");
    out.writeInt (4 + 24 + listChunk + 8 + dataBytes);
    appendTag (out, "WAVE");
    appendTag (out, "fmt ");
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort ((short) channels);
    out.writeInt (48000);
    out.writeInt (48000 * channels * 2);
    out.writeShort ((short) (channels * 2));
    out.writeShort (16);
    if (listBytes > 0)
    {
        appendTag (out, "LIST");
        out.writeInt (listBytes);
        for (int i = 0; i < listBytes + (listBytes & 1); ++i)
            out.writeByte ('x');
    }
    appendTag (out, "data");
    out.writeInt (dataBytes);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.writeShort ((short) std::lround (16383.0 * std::sin (juce::MathConstants<double>::twoPi * 300.0 * (c + 1) * i / 48000.0)));
    return out.getMemoryBlock();
}

juce::File writeFile (const juce::String& name, const juce::MemoryBlock& bytes)
{
    const auto file = temporaryFolder().getChildFile (name);
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    return file;
}
} // namespace

TEST (KrRenderInputFiles, AWavFileCutShortIsRefusedSayingWhereItsDataEnds)
{
    struct Case
    {
        int channels, frames, listBytes;
        int cutTo;              // the bytes kept of the file
        int dataStart;          // worked out from the layout above
        int completeFrames;     // (cutTo - dataStart) / (2 * channels), rounded down
    };
    const Case cases[] = {
        { 1, 144000, 0, 1000, 44, 478 },   // 3 s of mono cut to 1,000 bytes
        { 2, 144000, 0, 1001, 44, 239 },   // cut inside a frame
        { 2, 48000, 25, 500, 78, 105 },    // a chunk before the data: 12 + 24 + (8 + 26) + 8 = 78
        { 1, 48000, 0, 44, 44, 0 },        // nothing after the data header
    };

    for (const auto& c : cases)
    {
        for (const juce::String product : { "Phasoscope", "Bandeon" })
        {
            const bool sideChain = product == "Bandeon";
            SCOPED_TRACE (juce::String (c.channels) + " channels cut to " + juce::String (c.cutTo) + " bytes, "
                          + (sideChain ? "--sidechain" : "--input"));
            const auto whole = handWrittenWav (c.channels, c.frames, c.listBytes);
            ASSERT_GT ((int) whole.getSize(), c.cutTo);
            const auto file = writeFile ("cut.wav", juce::MemoryBlock (whole.getData(), (size_t) c.cutTo));
            const auto out = temporaryFolder().getChildFile ("cut-render.wav");
            out.deleteFile();

            const auto run = runKrRender (sideChain ? juce::StringArray { bundle (product), "--signal", "noise", "--sidechain",
                                                                          file.getFullPathName(), "--seconds", "0.2", "--out",
                                                                          out.getFullPathName() }
                                                    : juce::StringArray { bundle (product), "--input", file.getFullPathName(),
                                                                          "--out", out.getFullPathName() });
            EXPECT_EQ (run.exitCode, 2) << run.output;
            EXPECT_TRUE (run.output.contains ("is cut short")) << run.output;
            EXPECT_TRUE (run.output.contains ("declares " + juce::String (c.frames) + " frames")) << run.output;
            EXPECT_TRUE (run.output.contains ("from byte offset " + juce::String (c.dataStart))) << run.output;
            EXPECT_TRUE (run.output.contains ("data ends at byte offset " + juce::String (c.cutTo) + ", after "
                                              + juce::String (c.completeFrames) + " complete frames"))
                << run.output;
            EXPECT_FALSE (out.exists()) << "a refused input was rendered";
        }
    }

    // The whole files render, with a chunk before the data or after it.
    auto withTrailer = handWrittenWav (2, 4800, 25);
    withTrailer.append ("LIST\4\0\0\0abcd", 12);
    for (const auto& bytes : { handWrittenWav (1, 4800), handWrittenWav (2, 4800, 25), withTrailer })
    {
        const auto file = writeFile ("whole.wav", bytes);
        const auto run = runKrRender ({ bundle ("Phasoscope"), "--input", file.getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.output;
    }
}

TEST (KrRenderInputFiles, ChannelsBeyondThePluginsInputAreNamedOnStderr)
{
    // Six channels into the stereo phase scope, which passes its audio
    // unchanged: channels 1 and 2 come out, 300 and 600 Hz.
    const auto six = writeFile ("six.wav", handWrittenWav (6, 24000));
    const auto out = temporaryFolder().getChildFile ("six-render.wav");
    const auto run = runKrRender ({ bundle ("Phasoscope"), "--input", six.getFullPathName(), "--out", out.getFullPathName() },
                                  juce::ChildProcess::wantStdErr);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("six.wav has 6 channels and the plug-in's main input takes 2: channels 1-2 are used, "
                                      "channels 3-6 are dropped"))
        << run.output;

    juce::AudioBuffer<float> rendered;
    double rate = 0.0;
    juce::String error;
    ASSERT_TRUE (kr::render::RenderJob::readWav (out, rendered, rate, error)) << error;
    ASSERT_EQ (rendered.getNumChannels(), 2);
    EXPECT_NEAR (measuredFrequency (rendered.getReadPointer (0) + 2400, 19200, rate), 300.0, 0.1);
    EXPECT_NEAR (measuredFrequency (rendered.getReadPointer (1) + 2400, 19200, rate), 600.0, 0.1);

    struct Case
    {
        juce::StringArray arguments;
        const char* said; // on stderr; empty: nothing is said of channels
    };
    const auto three = writeFile ("three.wav", handWrittenWav (3, 9600));
    const auto two = writeFile ("two.wav", handWrittenWav (2, 9600));
    const auto mono = writeFile ("mono.wav", handWrittenWav (1, 9600));
    const Case cases[] = {
        { { bundle ("Bandeon"), "--signal", "noise", "--sidechain", three.getFullPathName(), "--seconds", "0.2" },
          "three.wav has 3 channels and the plug-in's side-chain input takes 2: channels 1-2 are used, channel 3 is dropped" },
        { { bundle ("Larynth"), "--inputs", "1", "--channels", "1", "--input", two.getFullPathName() },
          "two.wav has 2 channels and the plug-in's main input takes 1: channel 1 is used, channel 2 is dropped" },
        { { bundle ("Phasoscope"), "--input", two.getFullPathName() }, "" },
        { { bundle ("Phasoscope"), "--input", mono.getFullPathName() }, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto said = runKrRender (c.arguments, juce::ChildProcess::wantStdErr);
        EXPECT_EQ (said.exitCode, 0) << said.output;
        if (juce::String (c.said).isEmpty())
            EXPECT_FALSE (said.output.contains ("channel")) << said.output;
        else
            EXPECT_TRUE (said.output.contains (c.said)) << said.output;
    }
}
#endif
