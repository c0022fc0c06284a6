#pragma once

#include "OpenSynthCase.h"
#include "PlainReferenceVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <string>

class BassoriaProcessor;

/** One of the voice-cost situations, set up and brought to its steady state, ready to render
    blocks at 48 kHz stereo: Bassoria's default program with one held note (also in Economy mode
    and with the third oscillator on), nothing sounding after a note's tail, the heavy patch with
    five notes, and the plain reference voice. Shared by the benchmarks and the instruction-count
    tool, so both measure the same thing.
*/
class VoiceCostCase
{
public:
    enum Scenario
    {
        defaultHeld,
        silentAfterTail,
        heavyFiveNotes,
        economyHeld,
        threeOscillatorsHeld,
        plainVoiceHeld,
        openSynthHeld,
        openSynthFiveNotes // the heavy patch's five notes on the open synthesizer
    };

    static constexpr double sampleRate = 48000.0;

    VoiceCostCase (Scenario scenario, int blockSize);
    ~VoiceCostCase();

    /** False only for the open synthesizer when its library is not there (describe says why). */
    bool isAvailable() const noexcept { return openSynth == nullptr || openSynth->isLoaded(); }
    /** What plays: the open synthesizer's library and version, else the situation's name. */
    std::string describe() const;

    /** Renders numBlocks blocks (the part to measure). */
    void renderBlocks (int numBlocks) noexcept;

    int getBlockSize() const noexcept { return blockSize; }
    float lastSample() const noexcept
    {
        return openSynth != nullptr ? openSynth->lastSample() : buffer.getReadPointer (buffer.getNumChannels() - 1)[blockSize - 1];
    }

    static bool scenarioNamed (const std::string& name, Scenario& out);
    /** The notes the heavy patch plays, all held together. */
    static constexpr int heavyNotes[] = { 33, 40, 47, 54, 61 };
    /** The heavy patch: five voices, three oscillators of twelve unison voices each with FM and
        stereo spread, noise, a four-stage filter with drive, envelope, LFO and gate modulation,
        chorus, reverb, delay and the limiter. */
    static void makeHeavyPatch (BassoriaProcessor& processor);
    static const char* nameOf (Scenario s) noexcept;

private:
    Scenario scenario;
    int blockSize;
    std::unique_ptr<BassoriaProcessor> processor;
    std::unique_ptr<PlainReferenceVoice> plainVoice;
    std::unique_ptr<OpenSynthCase> openSynth;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};
