/*
 * Carries out the --editor-png request from the command line to the finished picture. The
 * arguments are read first, and the theme, the target file and the display are checked before the
 * plug-in is loaded, so that simple mistakes fail early. The plug-in then gets its state and
 * settings, next the theme, and last, if a signal was asked for, one second of audio. While the
 * editor is open, the capture calls back into the signal feeder, which processes as many blocks as
 * the clock demands. All of this runs on one thread, so audio and editor take turns.
 */
#include "EditorPngCommand.h"

#include "EditorCapture.h"
#include "EditorTheme.h"
#include "HostedPlugin.h"
#include "OutputFile.h"
#include "PluginSetup.h"
#include "TestSignals.h"

#include <iostream>

namespace kr::render
{
juce::String editorPngUsage()
{
    return juce::String (
               "  --editor-png FILE.png  open the editor as a host does and save its screen image\n"
               "                         (needs an X display: xvfb-run -a kr-render ...); --state,\n"
               "                         --program, --preset and --param apply first, as before a render\n"
               "  --editor-scale S       the editor's scale factor for --editor-png (1)\n"
               "  --editor-signal SPEC   feed a second of a signal before opening and keep feeding it\n"
               "                         in real time while the editor is open: stereo (440 Hz left,\n"
               "                         554 Hz right at -6 dBFS, noise at -26 dBFS) or a --signal SPEC\n"
               "  --editor-theme THEME   the colour theme the editor opens in, by number or name (letter\n"
               "                         case ignored), set in the plug-in's state as a host project\n"
               "                         carries it; the settings file is not touched (themes below)\n");
}

namespace
{
// Used for loading, preparing and feeding alike; the pacing against the clock is right only while
// all of them agree on the rate.
constexpr double feedRate = 48000.0;
constexpr int feedBlock = 512;

// Plays a looped two-second signal through the plug-in as a host's audio
// thread would, on the calling thread.
class SignalFeeder
{
public:
    // Fills the loop and sizes the work block; it must come before play or keepUp. The plug-in is
    // held by pointer and has to outlive the feeder. It returns false with a message when the
    // signal text cannot be generated.
    bool prepare (juce::AudioPluginInstance& pluginToFeed, const juce::String& spec, juce::String& error)
    {
        plugin = &pluginToFeed;
        const int length = (int) (2.0 * feedRate);
        signal.setSize (2, length);
        if (spec == "stereo")
        {
            // A fixed seed gives the same noise on every run, so pictures can be compared.
            juce::Random random (1);
            // The gains are about 0.5 and 0.05, so the sum peaks near 0.55 and does not clip. In
            // two seconds 440 Hz makes 880 whole periods and 554 Hz makes 1108, so the sines loop
            // without a jump.
            const float sine = juce::Decibels::decibelsToGain (-6.0f), noise = juce::Decibels::decibelsToGain (-26.0f);
            for (int i = 0; i < length; ++i)
            {
                const double t = (double) i / feedRate;
                signal.setSample (0, i, sine * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t) + noise * (random.nextFloat() * 2.0f - 1.0f));
                signal.setSample (1, i, sine * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 554.0 * t) + noise * (random.nextFloat() * 2.0f - 1.0f));
            }
        }
        else
        {
            juce::AudioBuffer<float> mono (1, length);
            if (! TestSignals::generate (spec, mono, feedRate, error))
                return false;
            // Both channels get the same generated signal: the channel index is limited to the
            // last one the source has, which for a single channel is 0.
            for (int c = 0; c < 2; ++c)
                signal.copyFrom (c, 0, mono, juce::jmin (c, mono.getNumChannels() - 1), 0, juce::jmin (length, mono.getNumSamples()));
        }
        // Wide enough for all inputs and outputs of the plug-in, as processBlock replaces the
        // inputs with the outputs in the same buffer.
        block.setSize (juce::jmax (2, plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), feedBlock);
        return true;
    }

    void play (juce::int64 samples)
    {
        // Whole blocks only, so the amount is rounded up: 48000 samples take 94 blocks, which is
        // 48128 samples.
        for (juce::int64 done = 0; done < samples; done += feedBlock)
            playBlock();
    }

    // Catches up with the wall clock since the first call.
    void keepUp()
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        // The first call sets the reference for time and for samples played, so audio played in
        // advance does not count as a lead over the clock.
        if (startMs < 0.0)
        {
            startMs = now;
            startPlayed = played;
        }
        // After 10 ms 480 samples are due and one block of 512 covers them; after 15 ms it is 720
        // and a second block follows. After a long pause the loop plays all missed blocks in one
        // go.
        const auto due = startPlayed + (juce::int64) ((now - startMs) * 0.001 * feedRate);
        while (played < due)
            playBlock();
    }

private:
    void playBlock()
    {
        // The buffer holds the output of the last call, and channels beyond the first two must be
        // silent.
        block.clear();
        for (int c = 0; c < juce::jmin (2, block.getNumChannels()); ++c)
            for (int i = 0; i < feedBlock; ++i)
                block.setSample (c, i, signal.getSample (c, (int) ((position + i) % signal.getNumSamples())));
        position = (position + feedBlock) % signal.getNumSamples();
        plugin->processBlock (block, midi);
        played += feedBlock;
    }

    juce::AudioPluginInstance* plugin = nullptr;
    juce::AudioBuffer<float> signal, block;
    juce::MidiBuffer midi;
    juce::int64 position = 0, played = 0, startPlayed = 0;
    double startMs = -1.0;
};
} // namespace

// Returns 0 on success, 1 for arguments that cannot be used, including a bad signal text, and 2
// when the theme, the target, the display, the plug-in or the capture fails.
int runEditorPngCommand (const juce::StringArray& args)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::File pluginFile, pngFile;
    float scale = 1.0f;
    juce::String signalSpec, themeText;
    RenderOptions setup;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (i == 0)
        {
            pluginFile = cwd.getChildFile (arg);
            continue;
        }
        // Every option here takes a value, so an option in last place is an error. The step over
        // the value happens at the end of the loop body.
        if (i + 1 >= args.size())
        {
            std::cerr << "kr-render: " << arg << " needs a value\n";
            return 1;
        }

        const auto value = args[i + 1];
        juce::String error;
        // The shared set-up options get the first look. Refused means a known option with a bad
        // value; anything neither refused nor taken falls through to the editor's own options.
        const auto taken = PluginSetup::takeOption (arg, value, setup, error);
        if (taken == PluginSetup::Taken::refused)
        {
            std::cerr << "kr-render: " << error << "\n";
            return 1;
        }
        if (taken == PluginSetup::Taken::taken)
        {
            ++i;
            continue;
        }

        if (arg == "--editor-png")
            pngFile = cwd.getChildFile (value);
        else if (arg == "--editor-signal")
            signalSpec = value;
        else if (arg == "--editor-theme")
            themeText = value;
        else if (arg == "--editor-scale")
        {
            // The character test keeps out signs, exponents and trailing text, which getFloatValue
            // would partly accept. An empty value passes that test but reads as 0, so the range
            // refuses it.
            if (! value.containsOnly ("0123456789.") || ! (value.getFloatValue() >= 0.5f && value.getFloatValue() <= 4.0f))
            {
                std::cerr << "kr-render: --editor-scale takes a number from 0.5 to 4\n";
                return 1;
            }
            scale = value.getFloatValue();
        }
        else
        {
            std::cerr << "kr-render: " << arg << " cannot be combined with --editor-png\n";
            return 1;
        }
        ++i;
    }

    if (pluginFile == juce::File() || pngFile == juce::File())
    {
        std::cerr << "kr-render: usage: kr-render PLUGIN.vst3 --editor-png FILE.png [--editor-scale S] [--editor-signal SPEC]"
                     " [--editor-theme THEME] [--state FILE] [--program N] [--preset NAME] [--param NAME=TEXT]\n";
        return 1;
    }

    // -1 stands for no theme asked for, and the theme step below is skipped for it.
    int theme = -1;
    juce::String error;
    if (themeText.isNotEmpty() && ! EditorTheme::parse (themeText, theme, error))
    {
        std::cerr << "kr-render: " << error;
        return 2;
    }
    if (const auto refusal = OutputFile::checkTarget (pngFile); refusal.isNotEmpty())
    {
        std::cerr << "kr-render: --editor-png: " << refusal << "\n";
        return 2;
    }
    if (! EditorCapture::displayAvailable())
    {
        std::cerr << "kr-render: no X display to open the editor on; run it as xvfb-run -a kr-render ...\n";
        return 2;
    }

    auto plugin = HostedPlugin::loadVst3 (pluginFile, feedRate, feedBlock, error);
    if (plugin == nullptr)
    {
        std::cerr << "kr-render: " << error << "\n";
        return 2;
    }
    std::cout << "plug-in: " << plugin->getName() << "\n";

    // Without a signal the bus layout stays as loaded, so plug-ins that cannot take stereo input
    // can still be captured.
    if (signalSpec.isNotEmpty() && ! HostedPlugin::configureBuses (*plugin, 2, 2, 0))
    {
        std::cerr << "kr-render: the plug-in takes no stereo input for --editor-signal\n";
        return 2;
    }

    // The same set-up as before a render, then the theme over whatever the
    // state brought.
    if (! PluginSetup::apply (*plugin, setup, error) || (theme >= 0 && ! EditorTheme::apply (*plugin, theme, error)))
    {
        std::cerr << "kr-render: " << error << "\n";
        return 2;
    }

    SignalFeeder feeder;
    if (signalSpec.isNotEmpty())
    {
        // Prepared only after state and theme are in place, and before the first block, as
        // processBlock requires. Without a signal no audio is processed here at all.
        plugin->prepareToPlay (feedRate, feedBlock);
        if (! feeder.prepare (*plugin, signalSpec, error))
        {
            std::cerr << "kr-render: --editor-signal: " << error << "\n";
            return 1;
        }
        feeder.play ((juce::int64) feedRate);
    }

    // The lambda refers to the local feeder, which is fine because capture calls it only until it
    // returns. The feeder is also declared after the plug-in and so is destroyed before it.
    const auto result = signalSpec.isNotEmpty() ? EditorCapture::capture (*plugin, scale, [&feeder] { feeder.keepUp(); })
                                                : EditorCapture::capture (*plugin, scale);
    if (! result.ok)
    {
        std::cerr << "kr-render: " << result.error << "\n";
        return 2;
    }
    if (! EditorCapture::writePng (result.image, pngFile, error))
    {
        std::cerr << "kr-render: " << error << "\n";
        return 2;
    }

    // The size printed is that of the captured picture in screen pixels, so it already includes
    // the effect of the scale.
    std::cout << "editor: " << result.image.getWidth() << " x " << result.image.getHeight() << " px at scale " << scale << "\n"
              << "opened in: " << juce::String (result.openMilliseconds, 1) << " ms\n"
              << "wrote: " << pngFile.getFullPathName() << "\n";
    return 0;
}
} // namespace kr::render
