#pragma once

#include <core/PluginParameter.h>
#include <dsp/NoiseGenerator.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class BassoriaProcessor;

/** Makes a new sound for the current program, or resets the parameters to
    their defaults; both run on the message thread, started by the editor.

    A randomization resets the range set by setRange to defaults, then applies
    one of four weighted strategies: three build the patch section by section
    (oscillators, noise, amplifier, filter, LFOs, envelope, gate, effects), the
    fourth mixes the values of program files from the user's programs folder.
    Every change goes through the parameters' own setters, so the host, the
    editor and the undo history see it. Nothing outside the range is touched,
    and the limiter is always left on.

    Two generators: choiceRandom (seed 8 at construction) draws the strategy,
    the plan, the weighted choices, the modulation coins and the file picks, so
    that sequence repeats from one instance to the next; valueRandom (seeded by
    the clock) draws the parameter values. */
class PatchRandomizer
{
public:
    enum Strategy
    {
        layeredStrategy = 0,
        singleOscillatorStrategy = 1,
        noiseStrategy = 2,
        programMixStrategy = 3
    };

    struct WeightedEntry
    {
        juce::uint8 value;
        float weight;
    };

    using WeightedTable = std::vector<WeightedEntry>;

    /** Which sections a strategy uses; kept from the last randomization. */
    struct Plan
    {
        juce::uint8 vcoCount = 0;
        juce::uint8 noiseCount = 0;
        bool keepFilter = false;
        juce::uint8 lfoCount = 0;
        juce::uint8 envelopeCount = 0;
        bool keepGate = false;
        bool chorusOn = false, reverbOn = false, delayOn = false, limiterOn = false;
    };

    /** Reads the owner's flat parameter list, so the owner's parameters must
        all exist. The range is empty until setRange. */
    explicit PatchRandomizer (BassoriaProcessor& owner);
    ~PatchRandomizer();

    /** A randomizer over the synthesizer's range: from "BPM" up to, not
        including, "ArpEnable", so the performance settings before it and the
        arpeggiator after it are never randomized. */
    static std::unique_ptr<PatchRandomizer> createForProcessor (BassoriaProcessor& owner);

    /** The randomized range: the flat parameter list from first up to, not
        including, last. */
    void setRange (juce::AudioProcessorParameter* first, juce::AudioProcessorParameter* last);

    /** Resets the range, applies a weighted strategy, names the program
        "Randomized" (category "Default") and tells the host and listeners. */
    void randomize();

    /** Resets to defaults every parameter from the first of the list (fromStart)
        or of the range, to the end of the list (toEnd) or of the range; names
        the program "Default" and tells the host and listeners. */
    void resetToDefaults (bool fromStart, bool toEnd);

    /** The file mix on its own: seven picks (repeats allowed) from the program
        files, each row of the range set to a middle-ranked value of the loaded
        ones. False, changing nothing, with no state, fewer than 20 files, fewer
        than three that load, or an unusable range. */
    bool mixProgramFiles();

    /** One draw from choiceRandom over a table; the last value when rounding
        leaves the running sum at or below the draw. */
    int weightedChoice (const WeightedTable& table);

    //==============================================================================
    const Plan& getPlan() const noexcept { return plan; }

    /** The strategy drawn by the last randomization, and the one that ran (a
        file mix that fails runs the layered strategy). -1 before the first. */
    int getLastDrawnStrategy() const noexcept { return lastDrawnStrategy; }
    int getLastAppliedStrategy() const noexcept { return lastAppliedStrategy; }

    CDSP::NoiseGenerator& getChoiceRandom() noexcept { return choiceRandom; }
    CDSP::NoiseGenerator& getValueRandom() noexcept { return valueRandom; }

    /** The folder searched for program files; the user's programs folder unless
        one was set. */
    void setProgramsFolder (const juce::File& folder) { programsFolder = folder; }
    juce::File getProgramsFolderToSearch() const;

    /** Identifiers the randomizer asked for that name no parameter; empty for
        a processor with the full table. */
    const juce::StringArray& getMissingIdentifiers() const noexcept { return missingIdentifiers; }

    const WeightedTable& getStrategyTable() const noexcept { return strategyTable; }
    const WeightedTable& getVcoWaveTable() const noexcept { return vcoWaveTable; }
    const WeightedTable& getNoiseWaveTable() const noexcept { return noiseWaveTable; }
    const WeightedTable& getFilterTypeTable() const noexcept { return filterTypeTable; }
    const WeightedTable& getNonLinearityTable() const noexcept { return nonLinearityTable; }
    const WeightedTable& getLfoWaveTable() const noexcept { return lfoWaveTable; }

    static constexpr int minimumProgramFiles = 20;
    static constexpr int mixedFiles = 7;

private:
    PluginParameter* find (const juce::String& identifier);
    int positionOf (const juce::String& identifier) const;
    int positionOf (const juce::AudioProcessorParameter* parameter) const;

    bool coin (float probability);
    void drawPlan (int strategy);
    void randomizeOscillators (int strategy);
    void randomizeNoise (int strategy);
    void randomizeAmplifier();
    void randomizeFilter (int strategy);
    void randomizeLfos (int strategy);
    void randomizeModulationEnvelope (int strategy);
    void randomizeEffects();
    void resetSpareSections();
    void resetParameterRange (const juce::String& firstIdentifier, const juce::String& lastIdentifier);
    void renameProgram (const char* name);

    // Randomizes one of the three section-built strategies, then the effects
    // and the left-out sections.
    void buildPatch (int strategy);

    BassoriaProcessor& processor;
    juce::Array<juce::AudioProcessorParameter*> parameters;
    juce::HashMap<juce::String, int> positions;

    CDSP::NoiseGenerator valueRandom;
    CDSP::NoiseGenerator choiceRandom { 8 };

    Plan plan;
    int lastDrawnStrategy = -1;
    int lastAppliedStrategy = -1;

    juce::AudioProcessorParameter* rangeFirst = nullptr;
    juce::AudioProcessorParameter* rangeLast = nullptr;

    WeightedTable strategyTable, vcoWaveTable, noiseWaveTable, filterTypeTable, nonLinearityTable, lfoWaveTable;

    juce::File programsFolder;
    juce::StringArray missingIdentifiers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchRandomizer)
};
