/*
 * Checks patch randomization from the outside: each test builds a rig, steers it through its two
 * random generators, runs it and reads the parameters back. The choice generator picks the
 * strategy and the plan of sections, while the value generator fills in parameter values, so a
 * test seeds whichever one it needs to pin down. Several tests point the programs folder at a
 * temporary path so that the file mix does not get applied. The helpers repeat the generator's
 * arithmetic and the strategy weights, and must change together with them.
 */
#include "PatchRandomizerTestHelpers.h"

#include <common/MessagePump.h>

#include <vector>

using namespace PatchRandomizerTesting;

namespace
{
// The parameters a randomization must leave alone: the performance settings
// before the range and the arpeggiator after it.
const char* const outsideIdentifiers[] = { "MidiChannel", "Transpose", "Tuning", "KeyboardOct", "EcoMode",
                                           "ArpEnable", "ArpMode", "ArpDur", "Arp1Beg", "Arp64Vel" };

// Moves every parameter outside the range off its default.
std::map<juce::String, int> moveOutsideParameters (RandomizerRig& rig)
{
    // Records each moved step by identifier, so a caller can later prove that the parameter was
    // left alone.
    std::map<juce::String, int> moved;
    const auto& list = rig.processor->getParameters();

    for (int i = 0; i < list.size(); ++i)
    {
        // Positions 5 to 288 are the randomized range, from BPM up to the one before ArpEnable.
        // The range test below pins both ends, so these numbers must move with it.
        if (i >= 5 && i < 289)
            continue;

        auto* p = rig.flat (i);
        // Picks a step that differs from the default whatever the default is: 0 becomes 1,
        // anything else becomes 0.
        const int target = p->getDefaultStepIndex() == 0 ? 1 : 0;
        p->setStepIndex ((juce::uint16) target);
        moved[p->paramID] = target;
    }

    return moved;
}

// Draws for the next uniform of a generator in the state given by a seed.
float firstUniform (std::uint32_t seed)
{
    // Unsigned arithmetic wraps at 32 bits, which this generator relies on. Bits 16 to 30 of the
    // new state then give a value from 0 up to but not including 1. Seed 1 becomes 2745024, whose
    // upper bits are 41, so the draw is 41 / 32768, about 0.00125.
    seed = seed * 214013u + 2531011u;
    return (float) ((seed >> 16) & 0x7fffu) / 32768.0f;
}

// A choiceRandom seed, the first from a start, whose first draw picks the given strategy.
std::uint32_t seedDrawing (int strategy, std::uint32_t from = 1)
{
    // Running totals of the strategy weights 16, 16, 1 and 33 over their sum of 66. Strategy 2
    // owns only 0.4848 to 0.5, so it would rarely turn up without a chosen seed. The strategy must
    // be 0 to 3, since the entry after it is read too.
    const float bounds[] = { 0.0f, 16.0f / 66.0f, 32.0f / 66.0f, 33.0f / 66.0f, 1.0f };

    for (std::uint32_t seed = from; seed < from + 1000000; ++seed)
    {
        const float u = firstUniform (seed);
        // The small margin keeps the draw off the borders, where float rounding in the
        // randomizer's own sums could tip it into the neighbouring strategy.
        if (u >= bounds[strategy] + 1e-4f && u < bounds[strategy + 1] - 1e-4f)
            return seed;
    }

    // The failure is recorded but does not stop the test, which goes on with a usable seed.
    ADD_FAILURE() << "no seed found";
    return 1;
}
} // namespace

//==============================================================================
TEST (PatchRandomizer, RangeRunsFromBpmToJustBeforeTheArpeggiator)
{
    RandomizerRig rig;
    // Other tests use 5 and 289 as literal positions, so a shift in the parameter list shows up
    // here first.
    EXPECT_EQ (rig.positionOf ("BPM"), 5);
    EXPECT_EQ (rig.positionOf ("ArpEnable"), 289);
    EXPECT_EQ (rig.positionOf ("EcoMode"), 4);
    EXPECT_EQ (rig.positionOf ("LimEnabl"), 24);
}

TEST (PatchRandomizer, ResetToDefaultPatchResetsEveryParameterAndNamesTheProgram)
{
    RandomizerRig rig;
    // Parameters both outside and inside the range are moved, so a reset that covered only one of
    // the two groups would fail.
    moveOutsideParameters (rig);
    rig.parameter ("V1VCO1Level").setStepIndex (3);
    rig.parameter ("LimEnabl").setStepIndex (0);
    rig.parameter ("Gat1pos15Level").setStepIndex (7);

    rig.randomizer->resetToDefaults (true, true);

    const auto& list = rig.processor->getParameters();
    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ (rig.flat (i)->getStepIndex(), rig.flat (i)->getDefaultStepIndex()) << rig.flat (i)->paramID;

    EXPECT_EQ (rig.programName(), "Default");
    EXPECT_EQ (rig.programCategory(), "Default");
}

TEST (PatchRandomizer, RandomizeLeavesPerformanceAndArpeggiatorAloneAndTheLimiterOn)
{
    RandomizerRig rig;
    const auto moved = moveOutsideParameters (rig);
    // The limiter lies inside the range and starts switched off, so the first run has to turn it
    // on and the later ones have to keep it on.
    rig.parameter ("LimEnabl").setStepIndex (0);

    // One counter per strategy, indexed by the strategy's number.
    std::vector<int> applied (4, 0);

    for (int i = 0; i < 60; ++i)
    {
        // Only the value generator is reseeded. The choice generator runs on from one pass to the
        // next, which is what lets 60 passes reach different strategies.
        rig.randomizer->getValueRandom().setSeed ((std::uint32_t) (1000 + i));
        rig.randomizer->randomize();
        ++applied[(size_t) rig.randomizer->getLastAppliedStrategy()];

        ASSERT_EQ (rig.step ("LimEnabl"), 1) << "randomization " << i;
        for (const auto& [identifier, value] : moved)
            ASSERT_EQ (rig.step (identifier), value) << identifier << " after randomization " << i;

        ASSERT_EQ (rig.programName(), "Randomized");
        ASSERT_EQ (rig.programCategory(), "Default");
    }

    // The factory library gives the file mix enough files to run.
    EXPECT_GT (applied[PatchRandomizer::programMixStrategy], 0);
    EXPECT_GT (applied[PatchRandomizer::layeredStrategy], 0);
    EXPECT_GT (applied[PatchRandomizer::singleOscillatorStrategy], 0);
    EXPECT_TRUE (rig.randomizer->getMissingIdentifiers().isEmpty())
        << rig.randomizer->getMissingIdentifiers().joinIntoString (", ");
}

TEST (PatchRandomizer, WeightedTablesCarryTheirWeights)
{
    RandomizerRig rig;
    auto& r = *rig.randomizer;

    const auto weightOf = [] (const PatchRandomizer::WeightedTable& table, int value)
    {
        // Adds up every matching entry, so a value listed twice would count with its combined
        // weight and a value not listed gives 0.
        float w = 0.0f;
        for (const auto& e : table)
            if (e.value == value)
                w += e.weight;
        return w;
    };

    const auto sumOf = [] (const PatchRandomizer::WeightedTable& table)
    {
        float s = 0.0f;
        for (const auto& e : table)
            s += e.weight;
        return s;
    };

    struct Case
    {
        // Points at a table the randomizer returns by reference; the rig outlives the cases.
        const PatchRandomizer::WeightedTable* table;
        float sum;
        std::size_t entries;
        // Pairs of value and expected weight. Only the strategy table is sampled in full (16 + 16
        // + 1 + 33 = 66); for the others the sum and the entry count guard the entries not
        // sampled.
        std::vector<std::pair<int, float>> samples;
    };

    const Case cases[] = {
        { &r.getStrategyTable(), 66.0f, 4, { { 0, 16.0f }, { 1, 16.0f }, { 2, 1.0f }, { 3, 33.0f } } },
        { &r.getVcoWaveTable(), 123.0f, 31, { { 1, 8.0f }, { 2, 16.0f }, { 7, 16.0f }, { 15, 1.0f }, { 22, 4.0f }, { 23, 2.0f }, { 31, 2.0f } } },
        { &r.getNoiseWaveTable(), 49.0f, 7, { { 0, 1.0f }, { 1, 16.0f }, { 3, 8.0f }, { 6, 2.0f } } },
        { &r.getFilterTypeTable(), 178.0f, 21, { { 0, 2.0f }, { 1, 16.0f }, { 8, 16.0f }, { 9, 4.0f }, { 14, 1.0f }, { 17, 1.0f }, { 18, 8.0f }, { 20, 8.0f } } },
        { &r.getNonLinearityTable(), 2.0f, 2, { { 0, 1.0f }, { 1, 1.0f } } },
        { &r.getLfoWaveTable(), 100.0f, 29, { { 1, 16.0f }, { 5, 1.0f }, { 6, 16.0f }, { 11, 1.0f }, { 12, 2.0f }, { 17, 2.0f }, { 18, 1.0f }, { 27, 1.0f }, { 29, 4.0f } } },
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (sumOf (*c.table), c.sum);
        EXPECT_EQ (c.table->size(), c.entries);
        for (const auto& [value, weight] : c.samples)
            EXPECT_FLOAT_EQ (weightOf (*c.table, value), weight) << "value " << value << " of the table summing to " << c.sum;
    }
}

TEST (PatchRandomizer, WeightedChoiceFollowsTheWeights)
{
    RandomizerRig rig;
    auto& r = *rig.randomizer;
    // A fixed seed makes the counts the same on each run, so the statistical limits below cannot
    // fail by chance.
    r.getChoiceRandom().setSeed (12345);

    const auto& table = r.getFilterTypeTable();
    std::map<int, int> counts;
    // 400 draws per unit of weight: a type of weight 1 is expected 400 times, one of weight 16
    // 6400 times.
    const int draws = 178 * 400;

    for (int i = 0; i < draws; ++i)
        ++counts[r.weightedChoice (table)];

    for (const auto& e : table)
    {
        const double expected = draws * e.weight / 178.0;
        // The limit grows with the square root of the expected count, as random scatter does: 400
        // may be off by 102, 6400 by 402. A type's whole count is compared with a single entry's
        // weight, so this needs each type listed once.
        EXPECT_NEAR (counts[e.value], expected, 5.0 * std::sqrt (expected) + 2.0) << "filter type " << (int) e.value;
    }
}

TEST (PatchRandomizer, FirstStrategyOfAnInstanceFollowsSeedEight)
{
    // Seed 8 gives a first draw of 64 / 32768, inside the layered strategy's share.
    ASSERT_LT (firstUniform (8), 16.0f / 66.0f);

    RandomizerRig rig;
    // No seed is set here, because the generator's starting state is the very thing under test.
    rig.randomizer->setProgramsFolder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("empty"));
    rig.randomizer->randomize();
    // Reads the drawn strategy, not the applied one, so the result does not hang on what happens
    // after the draw.
    EXPECT_EQ (rig.randomizer->getLastDrawnStrategy(), PatchRandomizer::layeredStrategy);
}

TEST (PatchRandomizer, StrategiesAndPlansRepeatFromTheChoiceSeedWhileValuesFollowTheValueSeed)
{
    // a and b share a value seed and must stay identical; c has another one and may differ in
    // values only. None of them seeds the choice generator, so all three start it from the same
    // state.
    RandomizerRig a, b, c;

    a.randomizer->getValueRandom().setSeed (77);
    b.randomizer->getValueRandom().setSeed (77);
    c.randomizer->getValueRandom().setSeed (78);

    int differingRuns = 0, valueDrawingRuns = 0;

    for (int i = 0; i < 16; ++i)
    {
        a.randomizer->randomize();
        b.randomizer->randomize();
        c.randomizer->randomize();

        // Holding this over 16 runs also shows that values do not disturb the choice generator: if
        // the amount drawn from it depended on them, c would drift away from a.
        ASSERT_EQ (a.randomizer->getLastDrawnStrategy(), c.randomizer->getLastDrawnStrategy());
        const auto& pa = a.randomizer->getPlan();
        const auto& pc = c.randomizer->getPlan();
        if (a.randomizer->getLastAppliedStrategy() != PatchRandomizer::programMixStrategy)
        {
            EXPECT_EQ (pa.vcoCount, pc.vcoCount);
            EXPECT_EQ (pa.noiseCount, pc.noiseCount);
            EXPECT_EQ (pa.lfoCount, pc.lfoCount);
            EXPECT_EQ (pa.envelopeCount, pc.envelopeCount);
            EXPECT_EQ (pa.keepFilter, pc.keepFilter);
            EXPECT_EQ (pa.reverbOn, pc.reverbOn);
        }

        bool differs = false;
        const auto& list = a.processor->getParameters();
        for (int k = 0; k < list.size(); ++k)
        {
            // Checked after each run and for file mixes as well, since a and b share both seeds.
            ASSERT_EQ (a.flat (k)->getStepIndex(), b.flat (k)->getStepIndex()) << a.flat (k)->paramID << " run " << i;
            // One differing parameter is enough to tell a from c.
            differs = differs || a.flat (k)->getStepIndex() != c.flat (k)->getStepIndex();
        }
        // The file mix draws only from choiceRandom, so only the other strategies differ.
        if (a.randomizer->getLastAppliedStrategy() != PatchRandomizer::programMixStrategy)
        {
            ++valueDrawingRuns;
            differingRuns += differs ? 1 : 0;
        }
    }

    // Guards against an empty proof: if nearly all runs were file mixes, the comparison below
    // would say little.
    EXPECT_GT (valueDrawingRuns, 3);
    EXPECT_EQ (differingRuns, valueDrawingRuns);
}

//==============================================================================
// The plan decides which sections sound; the parameters must say the same.
TEST (PatchRandomizer, SectionsFollowThePlan)
{
    RandomizerRig rig;
    // With no program files to mix, a draw of the file mix has to end in one of the three
    // section-built strategies, which the range check below relies on.
    rig.randomizer->setProgramsFolder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("none"));

    std::vector<int> seen (3, 0);

    // For i = 12 the remainder is 2, so the search for a strategy 2 seed starts at 1 + 7919 * 12 =
    // 95029. Moving the start along gives forced runs different seeds and so a chance of different
    // plans.
    for (int i = 0; i < 150; ++i)
    {
        // Three runs in ten are forced to each section-built strategy, the rest follow on.
        if (i % 10 < 3)
            rig.randomizer->getChoiceRandom().setSeed (seedDrawing (i % 10, 1u + 7919u * (std::uint32_t) i));
        rig.randomizer->getValueRandom().setSeed ((std::uint32_t) (5 + i));

        // Left-out sections must end at their defaults even when moved before.
        rig.parameter ("V1VCO3Vel2Pun").setStepIndex (5);
        rig.parameter ("V1VCO3Level").setStepIndex (5);

        rig.randomizer->randomize();

        // The applied strategy is the one that built the plan; the drawn one may still be the file
        // mix here.
        const int strategy = rig.randomizer->getLastAppliedStrategy();
        ASSERT_GE (strategy, 0);
        ASSERT_LE (strategy, 2);
        ++seen[(size_t) strategy];

        const auto& plan = rig.randomizer->getPlan();
        const juce::String where = "run " + juce::String (i) + ", strategy " + juce::String (strategy);

        switch (strategy)
        {
            case 0:
                // A layered patch has two or three oscillators, so oscillator 3 is the optional
                // one.
                EXPECT_TRUE (plan.vcoCount == 2 || plan.vcoCount == 3) << where;
                EXPECT_LE (plan.lfoCount, 2) << where;
                EXPECT_FALSE (plan.keepGate) << where;
                break;
            case 1:
                EXPECT_EQ (plan.vcoCount, 1) << where;
                EXPECT_LE (plan.lfoCount, 1) << where;
                EXPECT_EQ (plan.envelopeCount, 0) << where;
                EXPECT_FALSE (plan.keepGate) << where;
                break;
            // Only strategy 2 gets here, as the assertions above limit the value to 0 to 2. It
            // sounds noise alone, through a filter that must be kept.
            default:
                EXPECT_EQ (plan.vcoCount, 0) << where;
                EXPECT_EQ (plan.noiseCount, 1) << where;
                EXPECT_TRUE (plan.keepFilter) << where;
                EXPECT_FALSE (plan.chorusOn) << where;
                EXPECT_EQ (rig.step ("V1VCN1Pan"), rig.parameter ("V1VCN1Pan").getDefaultStepIndex()) << "noise centred";
                break;
        }

        // Oscillators are switched on from the first upwards: a count of 2 means 1 and 2 on, 3
        // off.
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ (rig.step ("V1VCO" + juce::String (n) + "Enabl"), n <= plan.vcoCount ? 1 : 0) << where;

        // The count is compared directly with the on/off step, which works only while a plan holds
        // at most one noise source. The envelope check below relies on the same.
        EXPECT_EQ (rig.step ("V1VCN1Enabl"), plan.noiseCount) << where;
        EXPECT_EQ (rig.step ("LFO1Enbl"), plan.lfoCount >= 1 ? 1 : 0) << where;
        EXPECT_EQ (rig.step ("LFO2Enbl"), plan.lfoCount >= 2 ? 1 : 0) << where;
        EXPECT_EQ (rig.step ("Env1Enable"), plan.envelopeCount) << where;
        // Tested in one direction only: a dropped gate must be off, but a kept one is not required
        // to be on.
        if (! plan.keepGate)
            EXPECT_EQ (rig.step ("Gat1Enable"), 0) << where;
        EXPECT_EQ (rig.step ("ChoEnabl"), plan.chorusOn ? 1 : 0) << where;
        EXPECT_EQ (rig.step ("RevEnabl"), plan.reverbOn ? 1 : 0) << where;
        EXPECT_EQ (rig.step ("DelEnabl"), plan.delayOn ? 1 : 0) << where;
        EXPECT_EQ (rig.step ("LimEnabl"), 1) << where;

        // Being switched off is not enough. A dropped section must also have its settings back at
        // their defaults, so nothing from an earlier run lingers.
        if (! plan.chorusOn)
            EXPECT_EQ (rig.step ("ChoLPF"), rig.parameter ("ChoLPF").getDefaultStepIndex()) << where;

        if (! plan.keepFilter)
            for (const char* id : { "V1VCFConfg", "V1VCFNote", "V1VCFQ", "V1VCFVeloQ" })
                EXPECT_EQ (rig.step (id), rig.parameter (id).getDefaultStepIndex()) << id << ", " << where;

        // Oscillator 3 was moved to step 5 before the run, so passing here needs a real reset and
        // not just untouched parameters.
        if (plan.vcoCount < 3)
        {
            EXPECT_EQ (rig.step ("V1VCO3Level"), rig.parameter ("V1VCO3Level").getDefaultStepIndex()) << where;
            EXPECT_EQ (rig.step ("V1VCO3Vel2Pun"), rig.parameter ("V1VCO3Vel2Pun").getDefaultStepIndex()) << where;
        }

        if (plan.lfoCount == 0)
            EXPECT_EQ (rig.step ("LFO1Wave"), rig.parameter ("LFO1Wave").getDefaultStepIndex()) << where;
    }

    // The forced runs alone give each strategy 15 of the 150, so these limits do not depend on how
    // the free runs fall.
    EXPECT_GT (seen[0], 10);
    EXPECT_GT (seen[1], 10);
    EXPECT_GE (seen[2], 15);
    EXPECT_TRUE (rig.randomizer->getMissingIdentifiers().isEmpty())
        << rig.randomizer->getMissingIdentifiers().joinIntoString (", ");
}

TEST (PatchRandomizer, LayeredPairIsDetunedAndSpreadSymmetrically)
{
    RandomizerRig rig;
    rig.randomizer->setProgramsFolder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("none"));

    for (int i = 0; i < 20; ++i)
    {
        // Reseeding on each pass makes the first draw land on the layered strategy; the moving
        // start varies the seed found.
        rig.randomizer->getChoiceRandom().setSeed (seedDrawing (0, 1u + 4099u * (std::uint32_t) i));
        rig.randomizer->getValueRandom().setSeed ((std::uint32_t) (300 + i));
        rig.randomizer->randomize();
        ASSERT_EQ (rig.randomizer->getLastAppliedStrategy(), PatchRandomizer::layeredStrategy);

        const float tune1 = rig.parameter ("V1VCO1TuneO").getRealValue();
        const float tune2 = rig.parameter ("V1VCO2TuneO").getRealValue();
        const float pan1 = rig.parameter ("V1VCO1Pan").getRealValue();
        const float pan2 = rig.parameter ("V1VCO2Pan").getRealValue();

        EXPECT_LE (tune1, 0.0f);
        EXPECT_GE (tune1, -0.25f);
        // The two tunings mirror each other, for example -0.12 and 0.12. The tolerance, like the
        // wider one for pan, leaves room for values being held as whole steps.
        EXPECT_NEAR (tune1 + tune2, 0.0f, 0.011f);
        EXPECT_NEAR (pan1 + pan2, 0.0f, 1.01f);
        EXPECT_LE (pan1, 0.0f);
        EXPECT_EQ (rig.step ("V1VCO1Stereo"), 1);
    }
}

namespace
{
// Counts what reaches the host's listener interface and what reaches change listeners, as the two
// arrive by different routes.
struct ProgramChangeCounter : public juce::AudioProcessorListener, public juce::ChangeListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // The same callback also reports other changes, such as latency, which must not count as a
        // program change.
        programChanges += details.programChanged ? 1 : 0;
    }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changeMessages; }

    int programChanges = 0, changeMessages = 0;
};
} // namespace

TEST (PatchRandomizer, HostAndListenersHearOfBothOperations)
{
    RandomizerRig rig;
    rig.randomizer->setProgramsFolder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("none"));
    ProgramChangeCounter counter;
    rig.processor->addListener (&counter);
    rig.processor->addChangeListener (&counter);

    rig.randomizer->resetToDefaults (true, true);
    // Checked before any messages are pumped, so the host has to be told during the call itself.
    EXPECT_GE (counter.programChanges, 1);
    // Change messages are delivered later by the message loop, so the test has to run it until one
    // arrives.
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return counter.changeMessages > 0; }));
    EXPECT_GE (counter.changeMessages, 1);

    // Clears the counts in place; the object keeps its address, so both registrations still hold.
    counter = {};
    rig.randomizer->randomize();
    EXPECT_GE (counter.programChanges, 1);
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return counter.changeMessages > 0; }));
    EXPECT_GE (counter.changeMessages, 1);

    // The counter is destroyed before the rig, so it has to be unregistered while it still exists.
    rig.processor->removeChangeListener (&counter);
    rig.processor->removeListener (&counter);
}

TEST (PatchRandomizer, WithoutARangeTheRangeResetDoesNothing)
{
    RandomizerRig rig;
    // Built directly and not through createForProcessor, so it has been given no range.
    PatchRandomizer unranged (*rig.processor);
    rig.parameter ("V1VCO1Level").setStepIndex (77);
    {
        // The inner block releases the lock before the reset runs.
        const juce::ScopedLock sl (rig.processor->getPluginState().getLock());
        rig.processor->getPluginState().setCurrentProgramName ("Mine");
    }

    // With the first flag false the reset is confined to the range. There is none here, so the
    // moved step and the program name must both survive.
    unranged.resetToDefaults (false, false);
    EXPECT_EQ (rig.step ("V1VCO1Level"), 77);
    EXPECT_EQ (rig.programName(), "Mine");

    // The whole list needs no range.
    unranged.resetToDefaults (true, true);
    EXPECT_EQ (rig.step ("V1VCO1Level"), rig.parameter ("V1VCO1Level").getDefaultStepIndex());
    EXPECT_EQ (rig.programName(), "Default");
}
