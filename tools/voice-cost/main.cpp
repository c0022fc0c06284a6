// kr-voice-cost SCENARIO [SECONDS]: sets up one voice-cost situation (held, silent, heavy, eco,
// vco3, plain, open: the open synthesizer's default note, or open5: the heavy patch's five notes
// on it, when its library is there), then renders SECONDS (default 2) of 512-sample blocks at 48 kHz inside
// kr_voice_cost_measure, the one function voice-cost.sh has callgrind count. Prints the number
// of output samples rendered there.
#include <VoiceCostCase.h>

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

extern "C" __attribute__ ((noinline)) void kr_voice_cost_measure (VoiceCostCase& c, int numBlocks)
{
    c.renderBlocks (numBlocks);
}

int main (int argc, char** argv)
{
    VoiceCostCase::Scenario scenario;
    if (argc < 2 || ! VoiceCostCase::scenarioNamed (argv[1], scenario))
    {
        std::fprintf (stderr, "usage: kr-voice-cost held|silent|heavy|eco|vco3|plain|open|open5 [seconds]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof (argv[2]) : 2.0;
    if (! (seconds > 0.0 && seconds < 600.0))
    {
        std::fprintf (stderr, "kr-voice-cost: seconds must be above 0 and below 600\n");
        return 2;
    }

    // The processor installs its factory library into the home folder: give it a temporary one.
    const char* tmp = std::getenv ("TMPDIR");
    std::string home = std::string (tmp != nullptr ? tmp : "/tmp") + "/kr-voice-cost-XXXXXX";
    if (mkdtemp (home.data()) == nullptr)
        return 1;
    setenv ("HOME", home.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    int samples = 0, status = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        constexpr int blockSize = 512;
        VoiceCostCase c (scenario, blockSize);
        if (! c.isAvailable())
            std::fprintf (stderr, "kr-voice-cost: %s\n", c.describe().c_str());
        status = c.isAvailable() ? 0 : 3;
        const int numBlocks = std::max (1, (int) (seconds * VoiceCostCase::sampleRate) / blockSize);
        if (status == 0)
            kr_voice_cost_measure (c, numBlocks);
        samples = numBlocks * blockSize;
        if (status == 0)
            std::printf ("%s %d output samples, last %g, %s\n", VoiceCostCase::nameOf (scenario), samples, (double) c.lastSample(),
                     c.describe().c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return status;
}
