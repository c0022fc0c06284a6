// kr-render: renders audio through one of our VST3 plug-ins, loaded the way a
// DAW loads it, and prints latency, peak and RMS of the result.
#include "EditorPngCommand.h"
#include "EditorTheme.h"
#include "HostedPlugin.h"
#include "HostedPrograms.h"
#include "OutputFile.h"
#include "PluginSetup.h"
#include "RenderJob.h"
#include "TestSignals.h"

#include <iostream>
#include <utility>

namespace
{
void printUsage()
{
    std::cout <<
        "usage: kr-render PLUGIN.vst3 [options]\n"
        "  --out FILE.wav         write the rendered output (32-bit float WAV)\n"
        "  --rate HZ              sample rate (48000)\n"
        "  --block N              block size (512); --blocks 1,7,512 cycles sizes\n"
        "  --seconds S            length (4; an --input file is rendered whole plus the\n"
        "                         plug-in's tail unless --seconds is given)\n"
        "  --channels N           output channels (2); --inputs N input channels (2)\n"
        "  --program N            select program N of the plug-in's bank first\n"
        "  --preset LIB/CAT/NAME  load a program file of the plug-in's programs folder\n"
        "                         (e.g. \"Factory/Bass/Name\"; --list shows them) or FILE.xml\n"
        "  --state FILE           load a saved state chunk first\n"
        "  --save-state FILE      save the plug-in's state after rendering (for --state)\n"
        "  --param NAME=TEXT      set a parameter by name from a value text (repeatable)\n"
        "  --midi FILE.mid        play a MIDI file (instruments); default: a demo phrase\n"
        "  --no-demo              no MIDI at all\n"
        "  --input FILE.wav       process a WAV file (effects), resampled to --rate\n"
        "  --signal SPEC          process a test signal: sine:F[:dB], square:F[:dB],\n"
        "                         noise[:dB], impulse, silence, dc[:level], sweep[:dB],\n"
        "                         kick[:BPM[:dB]]\n"
        "  --sidechain FILE.wav|SPEC  feed the side-chain input (a file or a test signal)\n"
        "  --list                 list programs, program files and parameters, then stop\n"
              << kr::render::editorPngUsage() <<
        "Files written (--out, --save-state, --editor-png) are replaced whole when complete; a\n"
        "symbolic link is followed to the file it names (the link stays), and a path naming a\n"
        "directory, device, FIFO or socket is refused (exit 2) and left as it is. A WAV file that\n"
        "ends before its header says is refused (exit 2); channels of a WAV file beyond what the\n"
        "plug-in's input takes are dropped, which is said on stderr.\n"
        "Themes for --editor-theme:\n"
              << kr::render::EditorTheme::listThemes();
}

juce::File fileArgument (const juce::String& text)
{
    // A relative path is taken from the directory the tool was started in; an absolute path stands
    // as it is.
    return juce::File::getCurrentWorkingDirectory().getChildFile (text);
}
} // namespace

int main (int argc, char** argv)
{
    // Declared first so that it is destroyed last: the plug-in loaded further down is gone before
    // JUCE shuts down.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Calling the tool with no arguments is a usage error and gives 1, while asking for help gives
    // 0. Help wins wherever it stands among the arguments.
    if (args.isEmpty() || args.contains ("--help") || args.contains ("-h"))
    {
        printUsage();
        return args.isEmpty() ? 1 : 0;
    }

    // Tested before the options are parsed, so its position does not matter. The other command
    // gets the whole argument list and its result becomes the exit code.
    if (args.contains ("--editor-png"))
        return kr::render::runEditorPngCommand (args);

    kr::render::RenderOptions options;
    // The first argument is taken as the plug-in's path whatever it looks like, which is why the
    // loop below starts at 1.
    juce::File pluginFile = fileArgument (args[0]);
    // A default-constructed File means that the option was not given; the target check and the
    // writing steps below compare against it.
    juce::File outFile, saveStateFile;
    bool listOnly = false;
    bool secondsGiven = false;

    for (int i = 1; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Reads the value after an option and moves i on, so that the loop does not take the value
        // for an option. With "--rate 44100" at 1 and 2, i becomes 2 here and 3 at the next turn.
        // Each option must call it exactly once. A value is taken even if it starts with dashes.
        const auto next = [&]() -> juce::String
        {
            if (i + 1 >= args.size())
            {
                std::cerr << "kr-render: " << arg << " needs a value\n";
                std::exit (1);
            }
            return args[++i];
        };

        if (arg == "--out") outFile = fileArgument (next());
        else if (arg == "--rate") options.sampleRate = next().getDoubleValue();
        else if (arg == "--block") options.blockSize = next().getIntValue();
        else if (arg == "--blocks")
            for (const auto& size : juce::StringArray::fromTokens (next(), ",", ""))
                options.blockSizes.push_back (size.getIntValue());
        else if (arg == "--seconds")
        {
            options.seconds = next().getDoubleValue();
            // Without this flag an explicit "--seconds 4" could not be told from the default
            // length; it decides lengthFollowsInput after the loop.
            secondsGiven = true;
        }
        else if (arg == "--channels") options.outputChannels = next().getIntValue();
        else if (arg == "--inputs") options.inputChannels = next().getIntValue();
        else if (arg == "--program" || arg == "--preset" || arg == "--state" || arg == "--param")
        {
            juce::String error;
            // Any answer other than taken stops the tool, so a bad value for one of these four
            // options ends the run before the plug-in is loaded.
            if (kr::render::PluginSetup::takeOption (arg, next(), options, error) != kr::render::PluginSetup::Taken::taken)
            {
                std::cerr << "kr-render: " << error << "\n";
                return 1;
            }
        }
        else if (arg == "--save-state") saveStateFile = fileArgument (next());
        else if (arg == "--midi") options.midiFile = fileArgument (next());
        else if (arg == "--no-demo") options.demoPhrase = false;
        else if (arg == "--input")
        {
            options.inputFile = fileArgument (next());
            options.inputGiven = true;
        }
        else if (arg == "--signal")
        {
            options.inputSignal = next();
            options.inputGiven = true;
        }
        else if (arg == "--sidechain")
        {
            // A test signal by its name, anything else is a file.
            const auto value = next();
            // An existing file wins over a signal of the same name: with a file called "noise" in
            // the current directory, "noise" means that file. A misspelt signal such as
            // "sinus:100" is treated as a file path.
            if (kr::render::TestSignals::isSignal (value) && ! fileArgument (value).existsAsFile())
                options.sideChainSignal = value;
            else
                options.sideChainFile = fileArgument (value);
        }
        else if (arg == "--list") listOnly = true;
        else if (arg.startsWith ("--editor-"))
        {
            // Reached only without --editor-png, since that option has already left main above.
            std::cerr << "kr-render: " << arg << " works only with --editor-png\n";
            return 1;
        }
        else
        {
            std::cerr << "kr-render: unknown option " << arg << "\n";
            printUsage();
            return 1;
        }
    }

    options.lengthFollowsInput = ! secondsGiven;

    // The limits themselves are allowed: 8000 and 768000 Hz pass. Text that is not a number reads
    // as 0 and is caught here for the rate, block size, length and output channels. Zero input
    // channels are valid, but at least one output channel is needed.
    const bool badNumbers = options.sampleRate < 8000.0 || options.sampleRate > 768000.0 || options.blockSize < 1
                            || options.seconds <= 0.0 || options.seconds > 3600.0 || options.outputChannels < 1
                            || options.outputChannels > 64 || options.inputChannels < 0 || options.inputChannels > 64;
    // The sizes from --blocks are checked one by one and before badNumbers is reported, so this
    // message comes first when both are wrong. An empty list passes.
    for (auto size : options.blockSizes)
        if (size < 1)
        {
            std::cerr << "kr-render: block sizes must be positive\n";
            return 1;
        }
    if (badNumbers)
    {
        std::cerr << "kr-render: rate, block, seconds or channel count out of range\n";
        return 1;
    }

    // Files the tool would write are checked before anything runs; what is
    // not a regular file is refused and left alone.
    for (const auto& [option, file] : { std::pair { "--out", outFile }, std::pair { "--save-state", saveStateFile } })
        if (file != juce::File())
            if (const auto refusal = kr::render::OutputFile::checkTarget (file); refusal.isNotEmpty())
            {
                std::cerr << "kr-render: " << option << ": " << refusal << "\n";
                return 2;
            }

    juce::String error;
    // Loading gets only the single block size; the list from --blocks travels in options to
    // RenderJob::run.
    auto plugin = kr::render::HostedPlugin::loadVst3 (pluginFile, options.sampleRate, options.blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "kr-render: " << error << "\n";
        return 2;
    }

    std::cout << "plug-in: " << plugin->getName() << "\n";
    // Listing needs the loaded plug-in but no render. The options for program, preset, state and
    // parameters have only been collected so far, so the values shown are those the plug-in has
    // right after loading. Nothing is written, even when --out is given.
    if (listOnly)
    {
        for (int p = 0; p < plugin->getNumPrograms(); ++p)
            std::cout << "program " << p << ": " << plugin->getProgramName (p) << "\n";
        for (const auto& program : kr::render::HostedPrograms::listPrograms (kr::render::HostedPrograms::programsFolder (*plugin)))
            std::cout << "preset: " << program << "\n";
        for (auto* parameter : plugin->getParameters())
            std::cout << "parameter " << parameter->getParameterIndex() << ": " << parameter->getName (1024)
                      << " = " << parameter->getCurrentValueAsText() << "\n";
        return 0;
    }

    // From here on the exit code 2 stands for a failed render or write, whereas 1 was for wrong
    // arguments.
    const auto result = kr::render::RenderJob::run (*plugin, options);
    if (! result.ok)
    {
        std::cerr << "kr-render: " << result.error << "\n";
        return 2;
    }

    // Warnings go to stderr and do not change the exit code, so stdout keeps only the results.
    for (const auto& warning : result.warnings)
        std::cerr << "kr-render: " << warning << "\n";
    // A rate of 0 gives no message, so the line appears only when a file's rate is known and
    // differs from the render rate.
    if (result.inputFileRate > 0.0 && result.inputFileRate != options.sampleRate)
        std::cout << "input resampled from " << result.inputFileRate << " Hz to " << options.sampleRate << " Hz\n";
    // Read after the render, so it shows the layout the plug-in ended up with. The test for an
    // empty bus list keeps a plug-in without inputs, as many instruments are, from getting an
    // input line.
    const auto layout = plugin->getBusesLayout();
    if (! layout.inputBuses.isEmpty() && ! layout.getMainInputChannelSet().isDisabled())
        std::cout << "input layout: " << layout.getMainInputChannelSet().getDescription() << "\n";
    std::cout << "output layout: " << layout.getMainOutputChannelSet().getDescription() << "\n";
    // The floor of -160 gives silence a finite figure: a peak of 0 prints as -160.00 dBFS, and a
    // peak of 0.5 as -6.02.
    std::cout << "latency: " << result.latencySamples << " samples\n"
              << "peak: " << juce::String (juce::Decibels::gainToDecibels (result.peak, -160.0f), 2) << " dBFS\n"
              << "rms: " << juce::String (juce::Decibels::gainToDecibels (result.rms, -160.0f), 2) << " dBFS\n"
              << "non-finite samples: " << result.nonFiniteSamples << "\n";

    if (outFile != juce::File())
    {
        // The audio is written before the state, and a failure here returns at once, so no state
        // file is saved in that case.
        if (! kr::render::RenderJob::writeWav (result.output, options.sampleRate, outFile, error))
        {
            std::cerr << "kr-render: --out: " << error << "\n";
            return 2;
        }
        std::cout << "wrote: " << outFile.getFullPathName() << "\n";
    }
    if (saveStateFile != juce::File())
    {
        juce::MemoryBlock state;
        // Taken after rendering, so it holds the state the plug-in has once the audio has run
        // through it.
        plugin->getStateInformation (state);
        // An empty state counts as a failure. The && then skips the write, so the target file is
        // not touched and error gains no new text. The lambda only fills the temporary file it is
        // handed.
        const auto written = ! state.isEmpty()
                             && kr::render::OutputFile::write (
                                 saveStateFile,
                                 [&state] (const juce::File& temporary, juce::String&)
                                 { return temporary.appendData (state.getData(), state.getSize()); },
                                 error);
        if (! written)
        {
            std::cerr << "kr-render: could not save the state to " << saveStateFile.getFullPathName()
                      << (error.isNotEmpty() ? ": " + error : juce::String()) << "\n";
            return 2;
        }
        std::cout << "saved state: " << saveStateFile.getFullPathName() << "\n";
    }
    // Comes last on purpose: the files are already written when NaN or infinite samples turn the
    // exit code into 3, so a script can notice them and the output can still be examined.
    return result.nonFiniteSamples > 0 ? 3 : 0;
}
