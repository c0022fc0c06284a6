/*
 * Builds a random patch by writing the processor's live parameters, either section by section from
 * weighted draws or by mixing program files found on disk. A run first returns a range of
 * parameters to their defaults, then draws a strategy; the mix falls back to the layered strategy
 * when it can't gather enough programs. The built patch is driven by a shared plan, which is drawn
 * first, read by the section steps and used last to clear the sections it leaves out. Parameters
 * are reached through text identifiers mapped to list positions, and several resets rely on the
 * order of that list. Table choices and coin flips use one random generator, while the spread of
 * most continuous values uses another.
 */
#include "PatchRandomizer.h"

#include "BassoriaProcessor.h"
#include "PatchRandomizerRules.h"
#include "PatchRandomizerScratchProcessor.h"

#include <core/state/PluginState.h>
#include <core/state/ProgramFiles.h>

#include <algorithm>
#include <array>

using namespace PatchRandomizerRules;

namespace
{
// Joins the oscillator number and a suffix, so 2 and "Pan" give "V1VCO2Pan". Numbers start at 1
// here, unlike the zero-based oscillator arrays of the engine.
juce::String vcoId (int n, const char* suffix)
{
    return "V1VCO" + juce::String (n) + suffix;
}

juce::String lfoId (int l, const char* suffix)
{
    return "LFO" + juce::String (l) + suffix;
}

// Names a route from an LFO to a voice destination: 1 and "VCO2Pwm" give "V1LFO1VCO2Pwm".
juce::String lfoModulationId (int l, const juce::String& target)
{
    return "V1LFO" + juce::String (l) + target;
}

// Both ends are included, so evenRun (9, 13, 4.0f) gives five entries of weight 4. The values must
// fit in 8 bits because of the cast.
PatchRandomizer::WeightedTable evenRun (int first, int last, float weight)
{
    PatchRandomizer::WeightedTable entries;
    for (int v = first; v <= last; ++v)
        entries.push_back ({ (juce::uint8) v, weight });
    return entries;
}

// The two tables must be different objects, since a vector can't insert a range of its own
// elements into itself.
void append (PatchRandomizer::WeightedTable& table, const PatchRandomizer::WeightedTable& more)
{
    table.insert (table.end(), more.begin(), more.end());
}
} // namespace

//==============================================================================
PatchRandomizer::PatchRandomizer (BassoriaProcessor& owner)
    : processor (owner)
    , parameters (owner.getParameters())
{
    // Identifiers are mapped to list positions once, so the map holds only as long as the
    // parameter list keeps its order. Parameters without an identifier are left out, and a
    // repeated identifier would keep its last position.
    for (int i = 0; i < parameters.size(); ++i)
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters.getUnchecked (i)))
            positions.set (withId->paramID, i);

    // Weights are relative and need no fixed total. These add up to 66, so the program mix is
    // drawn half of the time, the layered and single-oscillator strategies about 24 % each and the
    // noise strategy about 1.5 %.
    strategyTable = { { layeredStrategy, 16.0f },
                      { singleOscillatorStrategy, 16.0f },
                      { noiseStrategy, 1.0f },
                      { programMixStrategy, 33.0f } };

    // Value 0 is absent, so an oscillator that the plan switches on never draws it. With the run
    // appended below the weights total 123, which gives waveforms 2 and 7 about 13 % each.
    vcoWaveTable = { { 1, 8.0f }, { 2, 16.0f }, { 3, 4.0f }, { 4, 4.0f }, { 5, 4.0f }, { 6, 2.0f }, { 7, 16.0f }, { 8, 8.0f }, { 9, 4.0f }, { 10, 2.0f }, { 11, 8.0f }, { 12, 4.0f }, { 13, 2.0f }, { 14, 2.0f }, { 15, 1.0f }, { 16, 2.0f }, { 17, 2.0f }, { 18, 2.0f }, { 19, 2.0f }, { 20, 4.0f }, { 21, 4.0f }, { 22, 4.0f } };
    append (vcoWaveTable, evenRun (23, 31, 2.0f));

    noiseWaveTable = { { 0, 1.0f }, { 1, 16.0f }, { 2, 16.0f }, { 3, 8.0f }, { 4, 4.0f }, { 5, 2.0f }, { 6, 2.0f } };

    // The full table weighs 178, of which the eight low-pass types hold 128, or about 72 %. The
    // group borders at 8 and 17 are used again by randomizeFilter to place the cutoff, so the two
    // must change together.
    filterTypeTable = { { 0, 2.0f } };
    append (filterTypeTable, evenRun (1, 8, 16.0f));  // lowpass
    append (filterTypeTable, evenRun (9, 13, 4.0f));  // bandpass
    append (filterTypeTable, evenRun (14, 17, 1.0f)); // notch
    append (filterTypeTable, evenRun (18, 20, 8.0f)); // highpass

    nonLinearityTable = { { 0, 1.0f }, { 1, 1.0f } };

    // With the runs below, the weights add up to 100 and can be read as percentages.
    lfoWaveTable = { { 1, 16.0f }, { 2, 16.0f }, { 3, 8.0f }, { 4, 8.0f }, { 5, 1.0f }, { 6, 16.0f } };
    append (lfoWaveTable, evenRun (7, 11, 1.0f));  // pulses
    append (lfoWaveTable, evenRun (12, 17, 2.0f)); // steps and random steps
    append (lfoWaveTable, evenRun (18, 27, 1.0f)); // pump and gates
    append (lfoWaveTable, { { 28, 4.0f }, { 29, 4.0f } });
}

PatchRandomizer::~PatchRandomizer() = default;

std::unique_ptr<PatchRandomizer> PatchRandomizer::createForProcessor (BassoriaProcessor& owner)
{
    auto randomizer = std::make_unique<PatchRandomizer> (owner);
    // The range starts at the first slot and stops just before the second: its users loop up to,
    // but not including, the position of the last parameter.
    randomizer->setRange (owner.getParameterForSlot (BassoriaSlots::bpm),
                          owner.getParameterForSlot (BassoriaSlots::arpEnable));
    return randomizer;
}

void PatchRandomizer::setRange (juce::AudioProcessorParameter* first, juce::AudioProcessorParameter* last)
{
    rangeFirst = first;
    rangeLast = last;
}

juce::File PatchRandomizer::getProgramsFolderToSearch() const
{
    // A default-constructed File means that no folder has been set, and the standard programs
    // folder is used.
    return programsFolder == juce::File() ? getProgramsFolder() : programsFolder;
}

//==============================================================================
PluginParameter* PatchRandomizer::find (const juce::String& identifier)
{
    // Returns nullptr both for an unknown identifier and for a parameter that isn't a
    // PluginParameter, so callers test the result before they use it. Only the unknown identifier
    // is recorded, and just once.
    const int position = positionOf (identifier);

    if (position < 0)
    {
        missingIdentifiers.addIfNotAlreadyThere (identifier);
        return nullptr;
    }

    return dynamic_cast<PluginParameter*> (parameters.getUnchecked (position));
}

int PatchRandomizer::positionOf (const juce::String& identifier) const
{
    // The contains test is needed because HashMap returns a default value of 0 for an absent key,
    // which would pass for the first parameter.
    return positions.contains (identifier) ? positions[identifier] : -1;
}

int PatchRandomizer::positionOf (const juce::AudioProcessorParameter* parameter) const
{
    // The cast only satisfies the element type of the array; the pointer is compared and never
    // written through.
    return parameter == nullptr ? -1 : parameters.indexOf (const_cast<juce::AudioProcessorParameter*> (parameter));
}

bool PatchRandomizer::coin (float probability)
{
    // The draw is compared strictly, so a probability of 0 can't succeed as long as draws aren't
    // negative.
    return choiceRandom.nextUniform() < probability;
}

int PatchRandomizer::weightedChoice (const WeightedTable& table)
{
    if (table.empty())
        return 0;

    float sum = 0.0f;
    for (const auto& entry : table)
        sum += entry.weight;

    const float u = choiceRandom.nextUniform();
    float running = 0.0f;

    for (const auto& entry : table)
    {
        running += entry.weight / sum;
        if (running > u)
            return entry.value;
    }

    // Reached when rounding leaves the running sum at or just below a draw close to 1; the last
    // entry then stands for the remainder.
    return table.back().value;
}

//==============================================================================
void PatchRandomizer::randomize()
{
    // Starting from defaults matters because many later steps only touch a parameter by chance or
    // for one strategy. Without it, values of the previous patch would remain. The name "Default"
    // set here is replaced at the end.
    resetToDefaults (false, false);

    const int strategy = weightedChoice (strategyTable);
    lastDrawnStrategy = strategy;

    // A failed mix returns before it has written any live parameter, so the fallback still starts
    // from the defaults. The drawn strategy is then the program mix while the applied one is the
    // layered strategy.
    if (strategy == programMixStrategy && mixProgramFiles())
        lastAppliedStrategy = programMixStrategy;
    else
        buildPatch (strategy == programMixStrategy ? layeredStrategy : strategy);

    renameProgram ("Randomized");
}

// The plan has to be drawn before the section steps, which read its counts, and the spare sections
// have to be cleared after them, since that step undoes filter settings the plan doesn't keep. The
// steps share their random generators, so changing their order also changes which draw each one
// gets.
void PatchRandomizer::buildPatch (int strategy)
{
    lastAppliedStrategy = strategy;

    drawPlan (strategy);
    randomizeOscillators (strategy);
    randomizeNoise (strategy);
    randomizeAmplifier();
    randomizeFilter (strategy);
    randomizeLfos (strategy);
    randomizeModulationEnvelope (strategy);
    randomizeEffects();
    resetSpareSections();
}

// Resets from the start of the range, or of the whole list, up to but not including the end
// position. When a needed range end is unset or not in the list, its position is -1 and nothing is
// changed, not even the program name.
void PatchRandomizer::resetToDefaults (bool fromStart, bool toEnd)
{
    const int first = fromStart ? 0 : positionOf (rangeFirst);
    const int end = toEnd ? parameters.size() : positionOf (rangeLast);

    if (first < 0 || end < 0)
        return;

    for (int i = first; i < end; ++i)
        if (auto* parameter = dynamic_cast<PluginParameter*> (parameters.getUnchecked (i)))
            parameter->resetToDefault();

    renameProgram ("Default");
}

// The name and category are stored only if a program exists, but the host and the listeners are
// told in either case. The state's lock is released before these notifications, so they don't run
// while this method holds it.
void PatchRandomizer::renameProgram (const char* name)
{
    auto& state = processor.getPluginState();
    if (state.getNumPrograms() > 0)
    {
        {
            const juce::ScopedLock sl (state.getLock());
            state.setCurrentProgramName (name);
        }
        {
            const juce::ScopedLock sl (state.getLock());
            state.setCurrentProgramCategory ("Default");
        }
    }

    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
    processor.sendChangeMessage();
}

//==============================================================================
void PatchRandomizer::drawPlan (int strategy)
{
    // Clears the plan of the previous run; the limiter flag is then set for all strategies.
    plan = {};
    plan.limiterOn = true;

    if (strategy == layeredStrategy)
    {
        plan.vcoCount = (juce::uint8) choiceRandom.nextInt (2, 3);
        plan.noiseCount = coin (0.5f) ? 1 : 0;
        plan.keepFilter = coin (0.95f);
        // Two separate 20 % flips are added, which gives no LFO in 64 % of the patches, one in 32
        // % and two in 4 %.
        plan.lfoCount = (juce::uint8) ((coin (0.2f) ? 1 : 0) + (coin (0.2f) ? 1 : 0));
        plan.envelopeCount = coin (0.75f) ? 1 : 0;
        plan.keepGate = false;
        plan.chorusOn = coin (0.7f);
        plan.reverbOn = coin (0.7f);
        plan.delayOn = coin (0.7f);
    }
    else if (strategy == singleOscillatorStrategy)
    {
        plan.vcoCount = 1;
        plan.noiseCount = coin (0.3f) ? 1 : 0;
        plan.keepFilter = coin (0.975f);
        plan.lfoCount = (juce::uint8) choiceRandom.nextInt (0, 1);
        // Both bounds are 0, so this strategy gets no modulation envelope and resetSpareSections
        // switches it off.
        plan.envelopeCount = (juce::uint8) choiceRandom.nextInt (0, 0);
        plan.keepGate = false;
        plan.chorusOn = coin (0.33f);
        plan.reverbOn = coin (0.33f);
        plan.delayOn = coin (0.33f);
    }
    else
    {
        // Noise is the only sound source here, so it is switched on without a draw and the filter
        // is kept.
        plan.vcoCount = 0;
        plan.noiseCount = 1;
        plan.keepFilter = true;
        plan.lfoCount = (juce::uint8) choiceRandom.nextInt (0, 2);
        plan.envelopeCount = (juce::uint8) choiceRandom.nextInt (0, 1);
        plan.keepGate = choiceRandom.nextInt (0, 1) == 1; // a 50 % draw
        plan.chorusOn = false;
        plan.reverbOn = coin (0.5f);
        plan.delayOn = coin (0.1f);
    }
}

void PatchRandomizer::randomizeOscillators (int strategy)
{
    auto& random = valueRandom;

    if (strategy == noiseStrategy)
    {
        for (int n = 1; n <= 3; ++n)
            if (auto* enable = find (vcoId (n, "Enabl")))
                enable->setRealValue (0.0f);
        return;
    }

    // Oscillators are used from number 1 upwards; those above the count are left for
    // resetSpareSections to clear.
    const int count = plan.vcoCount;

    for (int n = 1; n <= count; ++n)
    {
        if (auto* enable = find (vcoId (n, "Enabl")))
            enable->setRealValue (1.0f);
        if (auto* wave = find (vcoId (n, "Wavef")))
            wave->setRealValue ((float) weightedChoice (vcoWaveTable));
    }

    if (strategy == layeredStrategy)
    {
        // A detuned, spread pair: one draw for the spread, one for the detune.
        const float u1 = choiceRandom.nextUniform();
        // One draw serves both oscillators with opposite signs, which keeps the pair centred. For
        // example, 0.8 tunes them to -0.2 and 0.2, and a spread draw of 0.5 pans them to -50 and
        // 50.
        const float u2 = choiceRandom.nextUniform();

        if (auto* p = find ("V1VCO1TuneO"))
            p->setRealValue (-0.25f * u2);
        if (auto* p = find ("V1VCO2TuneO"))
            p->setRealValue (0.25f * u2);
        if (auto* p = find ("V1VCO1Pan"))
            p->setRealValue (-100.0f * u1);
        if (auto* p = find ("V1VCO2Pan"))
            p->setRealValue (100.0f * u1);

        if (count >= 3)
        {
            // The third oscillator stays at offset 0 in half of the cases, goes up 12 in 37.5 %
            // and 24 in 12.5 %.
            float octaveUp = 0.0f;
            if (coin (0.5f))
                octaveUp = coin (0.25f) ? 24.0f : 12.0f;

            if (auto* p = find ("V1VCO3TuneO"))
                p->setRealValue (octaveUp);
            randomizeAroundDefault (random, find ("V1VCO3Pan"), true, 0.0f, 0.2f, 0.0f, 0.2f);
        }
    }

    for (int n = 1; n <= count; ++n)
    {
        // Tuning and panning are varied here only for the single oscillator. Doing it for the
        // layered strategy would overwrite the symmetrical pair and the octave set above.
        if (strategy == singleOscillatorStrategy)
        {
            randomizeAroundDefault (random, find (vcoId (n, "TuneO")), true, 0.0f, 0.01f, 0.0f, 0.01f);
            randomizeAroundDefault (random, find (vcoId (n, "Pan")), true, 0.0f, 0.1f, 0.0f, 0.1f);
        }

        randomizeBoolean (random, find (vcoId (n, "Loudn")), 0.0f, 0.5f, 0.5f);
        randomizeAroundDefault (random, find (vcoId (n, "Level")), true, 0.0f, 0.1f, 0.0f, 0.1f);

        for (const char* suffix : { "Unisn", "UnisS", "UniNp" })
        {
            if (strategy == layeredStrategy)
                randomizeParameter (random, find (vcoId (n, suffix)), true, 0.75f, 0.25f, shapedMode);
            else
                randomizeAroundDefault (random, find (vcoId (n, suffix)), true, 0.0f, 0.5f, 0.0f, 0.5f);
        }

        if (auto* stereo = find (vcoId (n, "Stereo")))
            stereo->setRealValue (1.0f);

        randomizeAroundDefault (random, find (vcoId (n, "Pulsw")), true, 0.0f, 0.5f, 0.0f, 0.5f);
        randomizeAroundDefault (random, find (vcoId (n, "Punch")), true, 0.0f, 0.2f, 0.0f, 0.2f);
        randomizeShortTime (random, find (vcoId (n, "PuncT")));

        if (strategy == singleOscillatorStrategy)
        {
            randomizeAroundDefault (random, find (vcoId (n, "FMDepth")), true, 0.0f, 0.5f, 0.0f, 0.5f);
            randomizeAroundDefault (random, find (vcoId (n, "FMFreq")), true, 0.0f, 0.25f, 0.0f, 0.25f);
        }

        for (const char* suffix : { "Vel2Lev", "Vel2Pwm", "Vel2FmD" })
            randomizeAroundDefault (random, find (vcoId (n, suffix)), true, 0.0f, 0.1f, 0.0f, 0.1f);
    }
}

void PatchRandomizer::randomizeNoise (int strategy)
{
    // Nothing needs switching off here, because resetSpareSections resets and disables the noise
    // section for the same count.
    if (plan.noiseCount == 0)
        return;

    auto& random = valueRandom;

    if (auto* enable = find ("V1VCN1Enabl"))
        enable->setRealValue (1.0f);
    if (auto* wave = find ("V1VCN1Wavef"))
        wave->setRealValue ((float) weightedChoice (noiseWaveTable));
    randomizeAroundDefault (random, find ("V1VCN1TuneO"), true, 0.0f, 0.2f, 0.0f, 0.2f);

    // The level is drawn here or in the noise branch below, never in both; in a layered patch this
    // method leaves it alone.
    if (strategy == singleOscillatorStrategy)
        randomizeAroundDefault (random, find ("V1VCN1Level"), true, 0.0f, 0.25f, 0.0f, 0.25f);

    if (strategy == noiseStrategy)
    {
        randomizeAroundDefault (random, find ("V1VCN1QO"), true, 0.0f, 0.4f, 0.0f, 0.4f);
        randomizeAroundDefault (random, find ("V1VCN1Level"), true, 0.0f, 0.25f, 0.0f, 0.25f);
        randomizeBetween (random, find ("V1VCN1Pan"), 0.0f, 0.1f); // both ends are the centre step
        if (auto* stereo = find ("V1VCN1Stereo"))
            stereo->setRealValue (1.0f);
        randomizeAroundDefault (random, find ("V1VCN1Punch"), true, 0.0f, 0.2f, 0.0f, 0.2f);
        randomizeShortTime (random, find ("V1VCN1PuncT"));
        randomizeAroundDefault (random, find ("V1VCN1Vel2Lev"), true, 0.0f, 0.2f, 0.0f, 0.2f);
    }
}

void PatchRandomizer::randomizeAmplifier()
{
    auto& random = valueRandom;
    randomizeAroundDefault (random, find ("V1VCAAttck"), true, 0.0f, 0.1f, 0.0f, 0.1f);
    randomizeAroundDefault (random, find ("V1VCADecay"), true, 0.0f, 0.15f, 0.0f, 0.15f);
    randomizeAroundDefault (random, find ("V1VCASustn"), true, 0.0f, 0.25f, 0.0f, 0.25f);
    randomizeAroundDefault (random, find ("V1VCARelse"), true, 0.0f, 0.15f, 0.0f, 0.15f);
}

void PatchRandomizer::randomizeFilter (int strategy)
{
    auto& random = valueRandom;

    // The type is drawn before the cutoff because it decides the cutoff centre: type 5 gives 0.7,
    // type 10 gives 0.5 and type 19 gives 0.3. Type 0 falls into the first group. All this is also
    // done when the plan doesn't keep the filter, and is then undone by resetSpareSections.
    const int type = weightedChoice (filterTypeTable);
    if (auto* config = find ("V1VCFConfg"))
        config->setRealValue ((float) type);

    // Low-pass types open higher, high-pass types lower, so the patch stays audible.
    const float cutoffCentre = type <= 8 ? 0.7f : (type <= 17 ? 0.5f : 0.3f);
    randomizeParameter (random, find ("V1VCFNote"), true, cutoffCentre, 0.2f, shapedMode);
    randomizeAroundDefault (random, find ("V1VCFQ"), true, 0.0f, 0.2f, 0.0f, 0.2f);
    randomizeAroundDefault (random, find ("V1VCFDrive"), true, 0.0f, 0.2f, 0.0f, 0.2f);

    if (auto* nonLinearity = find ("V1VCFNLType"))
        nonLinearity->setRealValue ((float) weightedChoice (nonLinearityTable));

    randomizeBoolean (random, find ("V1VCFSuper"), 0.0f, 0.5f, 0.5f);

    // In the other strategies this method leaves note tracking as it was.
    if (strategy == layeredStrategy)
        randomizeBoolean (random, find ("V1VCFNTrck"), 0.0f, 0.5f, 0.5f);

    randomizeAroundDefault (random, find ("V1VCFVeloN"), true, 0.0f, 0.2f, 0.0f, 0.2f);
    randomizeAroundDefault (random, find ("V1VCFVeloQ"), true, 0.0f, 0.2f, 0.0f, 0.2f);
}

void PatchRandomizer::randomizeLfos (int strategy)
{
    auto& random = valueRandom;

    // Flips a coin for each route, so most routes stay untouched. The flip and the amount come
    // from different generators.
    const auto modulate = [&] (const juce::String& identifier, float probability, float width)
    {
        if (coin (probability))
            randomizeAroundDefault (random, find (identifier), true, 0.0f, width, 0.0f, width);
    };

    for (int l = 1; l <= plan.lfoCount; ++l)
    {
        if (auto* enable = find (lfoId (l, "Enbl")))
            enable->setRealValue (1.0f);
        if (auto* wave = find (lfoId (l, "Wave")))
            wave->setRealValue ((float) weightedChoice (lfoWaveTable));
        randomizeParameter (random, find (lfoId (l, "Sped")), true, 0.25f, 0.2f, shapedMode);
        randomizeAroundDefault (random, find (lfoId (l, "Phse")), true, 0.0f, 0.4f, 0.0f, 0.4f);

        if (strategy != noiseStrategy)
        {
            // Only oscillators in the plan get routes. With two of them, each LFO has eight
            // oscillator routes to flip for, plus the two filter routes below.
            for (int n = 1; n <= plan.vcoCount; ++n)
            {
                const juce::String vco = "VCO" + juce::String (n);
                modulate (lfoModulationId (l, vco + "Note"), 0.05f, 0.05f);
                modulate (lfoModulationId (l, vco + "Pwm"), 0.1f, 0.25f);
                modulate (lfoModulationId (l, vco + "Level"), 0.05f, 0.2f);
                modulate (lfoModulationId (l, vco + "Pan"), 0.1f, 0.1f);
            }
        }

        modulate (lfoModulationId (l, "VCFNote"), 0.1f, 0.2f);
        modulate (lfoModulationId (l, "VCFQ"), 0.1f, 0.2f);

        if (strategy == noiseStrategy && plan.noiseCount == 1)
        {
            modulate (lfoModulationId (l, "VCN1Level"), 0.1f, 0.2f);
            modulate (lfoModulationId (l, "VCN1Pan"), 0.1f, 0.2f);
        }
    }
}

void PatchRandomizer::randomizeModulationEnvelope (int strategy)
{
    if (plan.envelopeCount == 0)
        return;

    auto& random = valueRandom;

    if (auto* enable = find ("Env1Enable"))
        enable->setRealValue (1.0f);

    randomizeAroundDefault (random, find ("Env1Attack"), true, 0.0f, 0.1f, 0.0f, 0.1f);
    randomizeAroundDefault (random, find ("Env1Decay"), true, 0.0f, 0.15f, 0.0f, 0.15f);
    randomizeAroundDefault (random, find ("Env1Sustain"), true, 0.0f, 0.25f, 0.0f, 0.25f);
    randomizeAroundDefault (random, find ("Env1Release"), true, 0.0f, 0.15f, 0.0f, 0.15f);

    // Works like the helper in randomizeLfos, but with one fixed chance of 10 % and one fixed
    // width for all targets.
    const auto modulate = [&] (const char* identifier)
    {
        if (coin (0.1f))
            randomizeAroundDefault (random, find (identifier), true, 0.0f, 0.2f, 0.0f, 0.2f);
    };

    modulate ("V1Env1VCFNote");
    modulate ("V1Env1VCFQ");

    if (strategy == noiseStrategy)
    {
        modulate ("V1Env1VCN1Level");
        modulate ("V1Env1VCN1Pan");
    }
}

void PatchRandomizer::randomizeEffects()
{
    auto& random = valueRandom;

    struct Around
    {
        const char* identifier;
        float width, offset;
    };

    // Sets the switch of one effect, then either varies its four settings or resets them. The
    // reset uses only the first and last entry as the ends of a span in the parameter list, so the
    // entries must be given in list order; if the last came before the first, nothing would be
    // reset. Parameters lying between the two are reset as well, even if they aren't named here.
    const auto effect = [&] (const char* enableId, bool on, std::array<Around, 4> settings)
    {
        if (auto* enable = find (enableId))
            enable->setStepIndex (on ? 1 : 0);

        if (on)
        {
            for (const auto& s : settings)
                randomizeAroundDefault (random, find (s.identifier), true, 0.0f, s.width, s.offset, s.width);
        }
        else
        {
            resetParameterRange (settings.front().identifier, settings.back().identifier);
        }
    };

    effect ("ChoEnabl", plan.chorusOn,
            { { { "ChoLevel", 0.2f, 0.0f }, { "ChoLFOFr", 0.2f, 0.0f }, { "ChoHPF", 0.3f, -0.1f }, { "ChoLPF", 0.3f, 0.1f } } });
    effect ("RevEnabl", plan.reverbOn,
            { { { "RevLevel", 0.1f, -0.1f }, { "RevDecay", 0.1f, 0.0f }, { "RevHPF", 0.3f, -0.1f }, { "RevLPF", 0.3f, 0.1f } } });
    effect ("DelEnabl", plan.delayOn,
            { { { "DelLevel", 0.1f, -0.25f }, { "DelLengt", 0.2f, 0.0f }, { "DelHPF", 0.3f, -0.1f }, { "DelLPF", 0.3f, 0.1f } } });

    if (auto* limiter = find ("LimEnabl"))
        limiter->setStepIndex (plan.limiterOn ? 1 : 0);
}

// Resets all parameters from the first to the last position, both included, unlike
// resetToDefaults, which stops before its end. The caller depends on a section's parameters
// standing together in the list.
void PatchRandomizer::resetParameterRange (const juce::String& firstIdentifier, const juce::String& lastIdentifier)
{
    const int first = positionOf (firstIdentifier);
    const int last = positionOf (lastIdentifier);

    // Both identifiers are checked before returning, so two missing names are both recorded. A
    // missing last one has position -1, which is below any valid first position and also ends the
    // method.
    if (first < 0)
        missingIdentifiers.addIfNotAlreadyThere (firstIdentifier);
    if (last < 0)
        missingIdentifiers.addIfNotAlreadyThere (lastIdentifier);
    if (first < 0 || last < first)
        return;

    for (int i = first; i <= last; ++i)
        resetParameterToDefaultValue (dynamic_cast<PluginParameter*> (parameters.getUnchecked (i)));
}

void PatchRandomizer::resetSpareSections()
{
    // With one oscillator in the plan, this clears numbers 2 and 3. The switch is set to its
    // minimum after the reset, since the reset alone would leave it at its default, whatever that
    // is.
    for (int n = plan.vcoCount + 1; n <= 3; ++n)
    {
        resetParameterRange (vcoId (n, "Enabl"), vcoId (n, "Vel2Pwm"));
        setParameterToMinimum (find (vcoId (n, "Enabl")));
    }

    if (plan.noiseCount == 0)
    {
        resetParameterRange ("V1VCN1Enabl", "V1VCN1Vel2Lev");
        setParameterToMinimum (find ("V1VCN1Enabl"));
    }

    // The filter has no step that sets a switch to its minimum: leaving it out of the plan means
    // default settings.
    if (! plan.keepFilter)
        resetParameterRange ("V1VCFConfg", "V1VCFVeloQ");

    for (int l = plan.lfoCount + 1; l <= 2; ++l)
    {
        resetParameterRange (lfoId (l, "Enbl"), lfoId (l, "LFO2Speed"));
        setParameterToMinimum (find (lfoId (l, "Enbl")));
    }

    if (plan.envelopeCount == 0)
    {
        resetParameterRange ("Env1Enable", "Env1Looping");
        setParameterToMinimum (find ("Env1Enable"));
    }

    // No step here randomizes the gate, so keeping it only means that its parameters stay as
    // resetToDefaults left them.
    if (! plan.keepGate)
    {
        resetParameterRange ("Gat1Enable", "Gat1pos15Level");
        setParameterToMinimum (find ("Gat1Enable"));
    }
}

//==============================================================================
bool PatchRandomizer::mixProgramFiles()
{
    // Loads randomly picked program files into a scratch state and gives each parameter in the
    // range one of the values found in them. Everything that can fail comes before the first write
    // to a live parameter, so a false result leaves the patch unchanged for the fallback.
    auto* state = &processor.getPluginState();

    const auto files = getProgramsFolderToSearch().findChildFiles (juce::File::findFiles, true, "*.xml");
    if (files.size() < minimumProgramFiles)
        return false;

    int pluginCode = 0, manufacturerCode = 0, numPrograms = 0, width = 0, height = 0, theme = 0;
    {
        // The settings are copied under the lock, which is released before the slow file loading
        // starts. At least one program is requested, even if the live state has none.
        const juce::ScopedLock sl (state->getLock());
        pluginCode = state->getPluginCode();
        manufacturerCode = state->getManufacturerCode();
        numPrograms = juce::jmax (1, state->getNumPrograms());
        width = state->getDefaultGuiWidth();
        height = state->getDefaultGuiHeight();
        theme = state->getGuiColourTheme();
    }

    const int numValues = parameters.size();
    // One row per parameter and one column per loaded program. Columns from k upwards hold only
    // the initial zeros and must stay out of the sort below.
    std::vector<std::array<juce::uint16, mixedFiles>> rows ((size_t) numValues);
    int k = 0;

    {
        // The scratch state stands on mirror parameters, so it neither listens
        // to nor writes the live ones; it is gone before they are written.
        PatchRandomizerScratchProcessor mirror (parameters);
        PluginState scratch (pluginCode, manufacturerCode, &mirror, numPrograms, width, height, theme, nullptr,
                             false, false);

        for (int pick = 0; pick < mixedFiles; ++pick)
        {
            // Files are picked with replacement, so the same one can be loaded twice and then
            // counts twice.
            const auto& file = files.getReference (choiceRandom.nextInt (0, files.size() - 1));

            // A file that fails to load, or holds no program, uses up a pick without advancing k.
            // The next good one takes the same column, which keeps the columns below k free of
            // gaps.
            if (! scratch.loadFromFile (PluginState::singleProgramMode, false, false, file))
                continue;

            const juce::ScopedLock sl (scratch.getLock());
            const auto* program = scratch.getFirstProgram();
            if (program == nullptr)
                continue;

            const auto stored = (int) program->getNumValues();
            // Values are matched by list position, not by identifier. Where a program stores fewer
            // values than there are parameters, the rest count as step 0.
            for (int i = 0; i < numValues; ++i)
                rows[(size_t) i][(size_t) k] = i < stored ? (juce::uint16) program->getValue ((unsigned int) i) : 0;

            ++k;
        }
    }

    // At least three programs must have loaded for a mix.
    if (k <= 2)
        return false;

    const int first = positionOf (rangeFirst);
    const int last = positionOf (rangeLast);
    if (first < 0 || last < 0 || first >= last)
        return false;

    // Looked up once and compared by pointer in the loop. If it is missing, the comparison never
    // matches, because the parameter tested there isn't null.
    auto* limiter = find ("LimEnabl");

    for (int i = first; i < last; ++i)
    {
        // With five or more programs, the smallest and the largest value are excluded. For 9, 3,
        // 7, 3, 5 the sorted order is 3, 3, 5, 7, 9 and r runs from 1 to 3, so the result is 3, 5
        // or 7. With three or four programs any of them can be chosen. Each parameter draws its
        // own r, so neighbouring values can come from different files.
        const int r = k >= 5 ? choiceRandom.nextInt (1, k - 2) : choiceRandom.nextInt (0, k - 1);

        // The r-th smallest of the k loaded values (insertion sort of at most 7).
        auto values = rows[(size_t) i];
        for (int a = 1; a < k; ++a)
            for (int b = a; b > 0 && values[(size_t) b] < values[(size_t) (b - 1)]; --b)
                std::swap (values[(size_t) b], values[(size_t) (b - 1)]);

        // Writes a step that occurred in one of the loaded programs, or the 0 that fills in for an
        // absent value, rather than an average, which could fall between the choices of a stepped
        // parameter. The limiter is the exception and is set to step 1 whatever the files hold.
        if (auto* parameter = dynamic_cast<PluginParameter*> (parameters.getUnchecked (i)))
            parameter->setStepIndex (parameter == limiter ? 1 : values[(size_t) r]);
    }

    return true;
}
