/*
 * Checks the parameter table against a second, hand-written description of it. Text lines with
 * index letters are expanded into one expected row per parameter, and a separate list spells out
 * the host order by identifier. The tests compare both with a table built on a bare processor,
 * then look at uneven ranges, two-step parameters, groups and value labels. Two numberings run
 * through the code: the slot, which indexes the holder's slots, and the host index, which is the
 * position in the flat parameter list.
 */
#include "ParameterTableData.h"

#include <bassoria/BassoriaParameterTable.h>
#include <bassoria/GroupedChoiceLists.h>

#include <common/StubProcessor.h>
#include <core/PluginParameter.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
// A bare processor that only holds the table, so the table is tested on its own.
class TableHolder : public krtest::StubProcessor
{
public:
    // The labels go onto parameters that are found through the slots, so the parameters have to be
    // created first.
    TableHolder()
    {
        BassoriaParameterTable::createParameters (*this, slots);
        BassoriaParameterTable::attachValueLabels (slots);
    }

    // Starts out zeroed, so a slot that createParameters leaves out stays null and is caught by
    // the null check in the table test. The pointers refer to the same objects that the processor
    // lists in getParameters.
    BassoriaParameterTable::Slots slots {};
};

// What one parameter should look like after its table line is expanded. The slot is the key that
// pairs a row with the real parameter, while the identifier pairs it with the host order.
struct ExpectedRow
{
    int slot;
    juce::String identifier, name, unit;
    int steps;
    float minimum, maximum, defaultValue;
    bool logarithmic, global;
    int version;
};

struct Index
{
    char variable;
    int first, last;
};

// First and last value of an index letter, both inclusive: k runs 1 to 3, n 1 to 64, p 0 to 15. A
// letter without its own case runs 1 to 2, which is what l relies on, so a new letter with another
// range needs a case here.
int firstOf (char v) { return v == 'p' ? 0 : 1; }
int lastOf (char v) { return v == 'k' ? 3 : v == 'n' ? 64
                                        : v == 'p'   ? 15
                                                     : 2; }

// Expands one line of the hand-written table into its rows.
void expandLine (const juce::String& line, std::vector<ExpectedRow>& rows)
{
    // Nine fields separated by bars: slot, identifier, name, unit, steps, minimum, maximum,
    // default and a kind word. They are trimmed so that the table can be laid out in columns.
    auto fields = juce::StringArray::fromTokens (line, "|", "");
    for (auto& f : fields)
        f = f.trim();
    // Fields 0 to 8 are read below. A failed assertion leaves just this function, so the bad line
    // adds no rows and the count of 557 fails later as well. Such assertions need a void function,
    // which is why the rows come back through a parameter.
    ASSERT_EQ (fields.size(), 9) << line;

    // The slot: a base and terms like "2k" or "l".
    auto terms = juce::StringArray::fromTokens (fields[0], "+", "");
    // The base is the slot of the row in which each index has its first value, not the slot for an
    // index of zero.
    const int base = terms[0].getIntValue();
    std::vector<std::pair<int, char>> coefficients;
    for (int i = 1; i < terms.size(); ++i)
    {
        // The last character is the index letter and the digits before it are the step between
        // slots. "2k" gives 2 and 'k', while a lone "l" has no digits and counts as 1.
        const auto t = terms[i].trim();
        const char v = (char) t.getLastCharacter();
        const int c = t.length() > 1 ? t.dropLastCharacters (1).getIntValue() : 1;
        coefficients.push_back ({ c, v });
    }

    std::vector<char> variables;
    for (auto& c : coefficients)
        variables.push_back (c.second);

    // All combinations of the row's indices.
    std::vector<std::map<char, int>> combinations { {} };
    // Each letter multiplies the combinations found so far by its own range, so k with l gives 3 *
    // 2 = 6 rows. The list starts with one empty map rather than empty, so a line without letters
    // still gives one row.
    for (char v : variables)
    {
        std::vector<std::map<char, int>> next;
        for (auto& c : combinations)
            for (int i = firstOf (v); i <= lastOf (v); ++i)
            {
                auto d = c;
                d[v] = i;
                next.push_back (d);
            }
        combinations = next;
    }

    // A field holds either one value shared by the whole line or a list separated by semicolons. A
    // list is indexed by the last letter of the slot field, so it needs at least one letter there.
    // With k as that letter, "-12;0;0" gives -12 for k = 1 and 0 for k = 2 and 3.
    const auto perIndex = [&] (const juce::String& field, const std::map<char, int>& c) -> float
    {
        auto values = juce::StringArray::fromTokens (field, ";", "");
        if (values.size() == 1)
            return values[0].getFloatValue();
        const char v = variables.back();
        return values[c.at (v) - firstOf (v)].getFloatValue();
    };

    for (auto& c : combinations)
    {
        ExpectedRow r;
        r.slot = base;
        // Subtracting the first value makes the offset start at zero. For "24+k" the rows k = 1,
        // 2, 3 land on slots 24, 25 and 26.
        for (auto& [coefficient, v] : coefficients)
            r.slot += coefficient * (c.at (v) - firstOf (v));
        r.identifier = fields[1];
        r.name = fields[2];
        for (auto& [v, i] : c)
        {
            // Identifier and name carry the letter in braces, so "V1VCO{k}Pan" becomes "V1VCO2Pan"
            // for k = 2. The inserted text is a plain number and can't form another placeholder,
            // so the order of the replacements doesn't matter.
            const juce::String placeholder = juce::String ("{") + juce::String::charToString (v) + "}";
            r.identifier = r.identifier.replace (placeholder, juce::String (i));
            r.name = r.name.replace (placeholder, juce::String (i));
        }
        // A dash stands for a parameter without a unit.
        r.unit = fields[3] == "-" ? juce::String() : fields[3];
        r.steps = fields[4].getIntValue();
        r.minimum = perIndex (fields[5], c);
        r.maximum = perIndex (fields[6], c);
        r.defaultValue = perIndex (fields[7], c);
        // One word decides the scale, the global flag and the version hint, so a line can set just
        // one of them. A word not listed here means linear, not global and version 1.
        r.logarithmic = fields[8] == "log";
        r.global = fields[8] == "global";
        r.version = fields[8] == "v2" ? 2 : fields[8] == "v3" ? 3
                                                              : 1;
        rows.push_back (r);
    }
}

std::vector<ExpectedRow> loadExpectedTable()
{
    juce::StringArray lines;
    lines.addLines (handWrittenParameterTable);
    std::vector<ExpectedRow> rows;
    // Blank lines and lines starting with # are skipped. The # is looked for in the untrimmed
    // line, so a comment has to start in the first column.
    for (auto& line : lines)
        if (line.trim().isNotEmpty() && ! line.startsWith ("#"))
            expandLine (line, rows);
    return rows;
}

// The host order, written out group by group.
juce::StringArray expectedHostOrder()
{
    // The position of an identifier in this list is the host index it must have. Changing the
    // order of the calls or loops below therefore changes what is expected of the parameters after
    // that point.
    juce::StringArray ids;
    const auto add = [&ids] (std::initializer_list<const char*> list)
    {
        for (auto* s : list)
            ids.add (s);
    };
    const auto n = [] (int i)
    { return juce::String (i); };

    // These 25 entries take host indices 0 to 24, and the first LFO starts at 25.
    add ({ "MidiChannel", "Transpose", "Tuning", "KeyboardOct", "EcoMode", "BPM", "PlayMode", "NoteGlide",
           "MasterLevel", "ChoEnabl", "ChoLevel", "ChoLFOFr", "ChoHPF", "ChoLPF", "RevEnabl", "RevLevel", "RevDecay",
           "RevHPF", "RevLPF", "DelEnabl", "DelLevel", "DelLengt", "DelHPF", "DelLPF", "LimEnabl" });
    for (int l = 1; l <= 2; ++l)
    {
        for (auto* s : { "Enbl", "Sped", "SpdD", "Wave", "Sync", "Phse", "KeyT", "UniP", "EnvI", "Dela", "Cycl", "Cont" })
            ids.add ("LFO" + n (l) + s);
        ids.add ("LFO" + n (l) + "LFO1Speed");
        ids.add ("LFO" + n (l) + "LFO2Speed");
        ids.add ("MW2LFO" + n (l) + "Speed");
    }
    add ({ "Env1Enable", "Env1Delay", "Env1Attack", "Env1Decay", "Env1Sustain", "Env1Release", "Env1Looping" });
    add ({ "Gat1Enable", "Gat1SpdD", "Gat1Sync", "Gat1Sped", "Gat1Length", "Gat1KeyT", "Gat1Duty" });
    // The gate positions count from 0, unlike the other numbered parts, and shape and level
    // alternate for each position.
    for (int p = 0; p < 16; ++p)
    {
        ids.add ("Gat1pos" + n (p) + "Shape");
        ids.add ("Gat1pos" + n (p) + "Level");
    }
    for (int k = 1; k <= 3; ++k)
        for (auto* s : { "Enabl", "Wavef", "Loudn", "Level", "Pan", "TuneO", "Pulsw", "Unisn", "UnisS", "UniNp", "Punch",
                         "PuncT", "Stereo", "Sync", "Reset", "FMFreq", "FMDepth", "Vel2Lev", "Vel2Pwm", "Vel2FmD",
                         "Vel2Pun" })
            ids.add ("V1VCO" + n (k) + s);
    add ({ "V1VCN1Enabl", "V1VCN1Wavef", "V1VCN1Level", "V1VCN1Pan", "V1VCN1TuneO", "V1VCN1QO", "V1VCN1Burst",
           "V1VCN1Stereo", "V1VCN1Punch", "V1VCN1PuncT", "V1VCN1Vel2Lev" });
    add ({ "V1VCAAttck", "V1VCADecay", "V1VCASustn", "V1VCARelse" });
    add ({ "V1VCFConfg", "V1VCFNote", "V1VCFQ", "V1VCFDrive", "V1VCFNLType", "V1VCFSuper", "V1VCFNTrck", "V1VCFVeloN",
           "V1VCFVeloQ" });
    for (int l = 1; l <= 2; ++l)
    {
        for (int k = 1; k <= 3; ++k)
            for (auto* s : { "Note", "Pwm", "FM", "Level", "Pan" })
                ids.add ("V1LFO" + n (l) + "VCO" + n (k) + s);
        for (auto* s : { "VCN1Level", "VCN1Pan", "VCFNote", "VCFQ" })
            ids.add ("V1LFO" + n (l) + s);
    }
    // The gate, envelope and LFO amounts list their targets in different orders, and the gate
    // spells "PWM" where the others have "Pwm". Lookups are case-sensitive, so these loops can't
    // be merged into one.
    for (int k = 1; k <= 3; ++k)
        for (auto* s : { "Level", "Pan", "PWM", "FM", "Note" })
            ids.add ("V1Gat1VCO" + n (k) + s);
    add ({ "V1Gat1VCN1Level", "V1Gat1VCN1Pan", "V1Gat1VCFNote", "V1Gat1VCFQ" });
    add ({ "V1Env1VCFNote", "V1Env1VCFQ" });
    for (int k = 1; k <= 3; ++k)
        for (auto* s : { "Level", "Pwm", "Pan", "Note", "FM" })
            ids.add ("V1Env1VCO" + n (k) + s);
    // This call crosses a group border: the first two belong to the envelope amounts, the two
    // wheel amounts sit directly in the Mod group at indices 264 and 265.
    add ({ "V1Env1VCN1Level", "V1Env1VCN1Pan", "V1VCFMw2Note", "V1VCFMw2Q" });
    for (int k = 1; k <= 3; ++k)
        for (auto* s : { "LFO1MW2Note", "LFO2MW2Note", "MW2Pwm", "MW2FM" })
            ids.add ("V1VCO" + n (k) + s);
    add ({ "V1VCO1PB2Note", "V1VCO2PB2Note", "V1VCO3PB2Note", "V1VCN1PB2Note", "V1VCFCp2Note", "V1VCFCp2Q",
           "V1VCO1Rnd2Note", "V1VCO2Rnd2Note", "V1VCO3Rnd2Note", "V1VCN1Rnd2Note", "V1VCFRnd2Note" });
    add ({ "ArpEnable", "ArpMode", "ArpZmMode", "ArpMono", "ArpDur", "ArpSnap", "ArpGridSz", "ArpVelDrag", "ArpVpXMin",
           "ArpVpXMax", "ArpVpYMin", "ArpVpYMax" });
    for (int i = 1; i <= 64; ++i)
        for (auto* s : { "Beg", "End", "Off", "Vel" })
            ids.add ("Arp" + n (i) + s);
    return ids;
}

// The test framework builds a new fixture for each test, so each one starts with a fresh table
// whose parameters have not been moved.
class ParameterTable : public ::testing::Test
{
protected:
    TableHolder holder;
};
} // namespace

TEST_F (ParameterTable, EveryParameterMatchesTheHandWrittenTable)
{
    const auto rows = loadExpectedTable();
    ASSERT_EQ (rows.size(), 557u);

    const auto hostOrder = expectedHostOrder();
    ASSERT_EQ (hostOrder.size(), 557);
    const auto& flat = holder.getParameters();
    ASSERT_EQ (flat.size(), 557);

    // With 557 rows, no slot outside the range and no slot listed twice, the rows must cover each
    // slot exactly once.
    std::vector<bool> seen (557, false);
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.identifier.toStdString());
        ASSERT_TRUE (r.slot >= 0 && r.slot < 557);
        EXPECT_FALSE (seen[(size_t) r.slot]) << "slot " << r.slot << " listed twice";
        seen[(size_t) r.slot] = true;

        const auto* p = holder.slots[(size_t) r.slot];
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), r.identifier);
        EXPECT_EQ (p->getName (100), r.name);
        EXPECT_EQ (p->getLabel(), r.unit);
        EXPECT_EQ ((int) p->numSteps, r.steps);
        // The limits are compared exactly, but the default may be rounded to the nearest step. It
        // is therefore checked by its step and then by value, with a tolerance that grows with its
        // size: 1e-4 up to a default of 1, and 0.01 for a default of 100.
        EXPECT_EQ (p->getMinimum(), r.minimum);
        EXPECT_EQ (p->getMaximum(), r.maximum);
        EXPECT_EQ (p->getDefaultStepIndex(), p->getStepForRealValue (r.defaultValue));
        EXPECT_NEAR (p->getDefaultRealValue(), r.defaultValue, 1.0e-4f * juce::jmax (1.0f, std::abs (r.defaultValue)));
        EXPECT_EQ (p->isLogarithmic(), r.logarithmic);
        EXPECT_EQ (p->isGlobal(), r.global);
        EXPECT_EQ (p->getVersionHint(), r.version);
        // Nothing has moved the parameter since it was built, so it must still stand at its
        // default.
        EXPECT_EQ (p->getStepIndex(), p->getDefaultStepIndex());

        // A missing identifier gives -1, which has to stop the test before it is used to index the
        // flat list.
        const int hostIndex = hostOrder.indexOf (r.identifier);
        ASSERT_GE (hostIndex, 0);
        EXPECT_EQ (p->getParameterIndex(), hostIndex);
        EXPECT_EQ (flat[hostIndex], p);
    }
}

TEST_F (ParameterTable, SlotsAndHostIndicesAtTheEdges)
{
    EXPECT_EQ (holder.slots[0]->getParameterID(), "MidiChannel");
    EXPECT_EQ (holder.slots[556]->getParameterID(), "LimEnabl");
    // Slot order and host order differ, so the two numbers are not interchangeable: slot 541 is
    // host index 9, while slot 9 is host index 101. The latter follows 25 master, 30 LFO, 7
    // envelope and 39 gate parameters.
    EXPECT_EQ (holder.slots[541]->getParameterID(), "ChoEnabl");
    EXPECT_EQ (holder.slots[541]->getParameterIndex(), 9);
    EXPECT_EQ (holder.slots[9]->getParameterID(), "V1VCO1Enabl");
    EXPECT_EQ (holder.slots[9]->getParameterIndex(), 101);
}

TEST_F (ParameterTable, DefaultStepsOfUnevenRanges)
{
    // The default step counts from the minimum in units of one step. The six unison counts are 2,
    // 4, 6, 8, 10 and 12, so 6 is step 2; the FM ratios begin 0.5, 1, 1.5, 2, so 2 is step 3.
    struct Case
    {
        int slot;
        int defaultStep;
    } cases[] = {
        { 24, 1200 }, // oscillator 1 tune spans -12..12
        { 25, 0 },    // oscillators 2 and 3 span 0..24
        { 26, 0 },
        { 36, 2 },    // six unison counts 2..12, default 6
        { 54, 3 },    // FM ratio 0.5..32 in 0.5, default 2
        { 209, 0 },   // pattern begin -1 is step 0
        { 211, 127 }, // pattern offset 0 is the middle step
        { 491, 0 },   // LFO envelope index -1
    };
    for (auto c : cases)
        EXPECT_EQ (holder.slots[(size_t) c.slot]->getDefaultStepIndex(), c.defaultStep) << "slot " << c.slot;

    // With -1 at step 0, index 0 is one step up, so a step number can't be used directly as the
    // envelope index.
    EXPECT_EQ (holder.slots[491]->getRealValueForStep (1), 0.0f);
}

TEST_F (ParameterTable, BooleansAreExactlyTheTwoStepParameters)
{
    int booleans = 0;
    for (auto* p : holder.slots)
    {
        // Checked in both directions: two steps must mean boolean, and another step count must
        // not. The total below also catches a parameter that gains or loses its second step, which
        // this line would accept.
        EXPECT_EQ (p->isBoolean(), p->numSteps == 2) << p->getParameterID();
        if (p->isBoolean())
        {
            EXPECT_TRUE (p->isDiscrete());
            ++booleans;
        }
    }
    EXPECT_EQ (booleans, 47);
}

TEST_F (ParameterTable, GroupsCarryTheirNamesAndSeparators)
{
    const auto& tree = holder.getParameterTree();
    struct Case
    {
        const char *id, *name, *separator;
    } cases[] = {
        { "Master", "Master", " - " },
        { "LFO1", "xLFO1", " - " },
        { "LFO2", "xLFO2", " - " },
        { "Env1", "Env1", " - " },
        { "Gate1", "Gate1", " - " },
        { "VCO1", "VCO1", " - " },
        { "VCO2", "VCO2", " - " },
        { "VCO3", "VCO3", " - " },
        { "VCN", "VCN", " - " },
        { "VCA", "VCA", " - " },
        { "VCF", "VCF", " - " },
        { "Mod", "Mod", " - " },
        { "ModLFO1", "LFO1", " ' " },
        { "ModLFO2", "LFO2", " ' " },
        { "ModGate", "Gate", " ' " },
        { "ModEnv", "Env", " ' " },
        { "ModMW", "MW", " - " },
        { "ModPB", "PB", " - " },
        { "ModChP", "ChP", " - " },
        { "ModRnd", "Rnd", " - " },
        { "Arp", "Arp", " - " },
    };

    std::map<juce::String, const juce::AudioProcessorParameterGroup*> groups;
    // Includes nested groups. Two groups sharing an id would overwrite each other here and bring
    // the size below 21, which is made up of 13 top groups and 8 inside Mod.
    for (auto* g : tree.getSubgroups (true))
        groups[g->getID()] = g;
    EXPECT_EQ (groups.size(), 21u);
    EXPECT_EQ (tree.getSubgroups (false).size(), 13);

    for (auto c : cases)
    {
        // Must come before the lookups below, because operator[] on a map would insert a null
        // pointer for a missing id and the next line would follow it.
        ASSERT_EQ (groups.count (c.id), 1u) << c.id;
        EXPECT_EQ (groups[c.id]->getName(), c.name);
        EXPECT_EQ (groups[c.id]->getSeparator(), c.separator);
    }
    // Counts direct members without those of subgroups: four wheel amounts for each of three
    // oscillators make 12.
    EXPECT_EQ (groups["ModMW"]->getParameters (false).size(), 12);
    EXPECT_EQ (groups["Mod"]->getParameters (false).size(), 2); // the two filter wheel amounts
}

TEST_F (ParameterTable, ValueLabels)
{
    // The text is asked for by normalised value, as a host does it, so the step is converted
    // first.
    const auto textAt = [this] (int slot, int step)
    {
        auto* p = holder.slots[(size_t) slot];
        return p->getText (p->stepToNormalised (step), 0);
    };

    EXPECT_EQ (textAt (0, 0), "Midi: Omni");
    EXPECT_EQ (textAt (0, 1), "Midi: 1");
    EXPECT_EQ (textAt (0, 16), "Midi: 16");
    EXPECT_EQ (textAt (6, 0), "Glide off");
    EXPECT_EQ (textAt (6, 1), "Glide legato");
    EXPECT_EQ (textAt (6, 2), "Glide on");
    EXPECT_EQ (textAt (13, 0), "Saw");
    EXPECT_EQ (textAt (13, 26), "Square pls 16");
    EXPECT_EQ (textAt (12, 1), "Square");
    EXPECT_EQ (textAt (14, 30), "Saw full pls 9");
    EXPECT_EQ (textAt (61, 0), "White");
    EXPECT_EQ (textAt (61, 6), "HP12dB");
    // A step beyond the named choices shows its plain number. The noise list has 7 names for steps
    // 0 to 6, and the filter list 21 for steps 0 to 20, so steps 7 and 21 are the first without a
    // name.
    EXPECT_EQ (textAt (61, 7), "7");
    EXPECT_EQ (textAt (87, 0), "Passthrough");
    EXPECT_EQ (textAt (87, 1), "LPF12");
    EXPECT_EQ (textAt (87, 20), "HPF24");
    EXPECT_EQ (textAt (87, 21), "21");
    // The LFO labels are shifted by one against getLfoWaveName, where 0 is "Off" and 1 is "Sine".
    // Step 0 therefore reads "Sine", and step 28 gives the name at 29.
    EXPECT_EQ (textAt (477, 0), "Sine");
    EXPECT_EQ (textAt (478, 28), "Noise Gauss");
    EXPECT_EQ (textAt (198, 0), "Asynchronous");
    EXPECT_EQ (textAt (198, 1), "Synchronous");
    EXPECT_EQ (textAt (199, 1), "Warped");
    EXPECT_EQ (textAt (200, 0), "Poly");
    EXPECT_EQ (textAt (200, 1), "Mono");

    // Every waveform of the 31 has its own label.
    juce::StringArray names;
    // A label that repeats isn't added again, so two waveforms with the same text would leave
    // fewer than 31 names.
    for (int s = 0; s < 31; ++s)
        names.addIfNotAlreadyThere (textAt (14, s));
    EXPECT_EQ (names.size(), 31);

    auto* midi = holder.slots[0];
    // Typing a label back in must give the value it was made from.
    EXPECT_EQ (midi->getValueForText ("Midi: 3"), midi->stepToNormalised (3));
}

TEST (GroupedChoiceLists, ListsMatchTheirFixedContents)
{
    VcoWaveformChoices waves;
    makeVcoWaveformChoices (waves);
    ASSERT_EQ (waves.getNumChoices(), 31);
    EXPECT_EQ (waves.getNumGroups(), 4);
    // The ids start at 1, so entry 0 stays unused. 31 entries with distinct ids from 1 to 31 use
    // each id once.
    std::vector<bool> idSeen (32, false);
    for (auto& e : waves.entries)
    {
        ASSERT_TRUE (e.valueId >= 1 && e.valueId <= 31);
        EXPECT_FALSE (idSeen[(size_t) e.valueId]);
        idSeen[(size_t) e.valueId] = true;
    }
    EXPECT_EQ (waves.getChoice (0).name, "Square");
    // The list order is not the id order: position 6 holds id 1. The oscillator label for step 0
    // is "Saw", yet the first choice is "Square", so a list position must not be taken for a step.
    EXPECT_EQ (waves.getChoice (6).valueId, 1);
    EXPECT_EQ (waves.groupNames[(size_t) waves.getChoice (20).groupIndex], "Saw half");
    // One past the end gives the first choice instead of failing. The filter list does the same
    // for 21 and for -1.
    EXPECT_EQ (waves.getChoice (31).name, "Square");

    NoiseTypeChoices noise;
    makeNoiseTypeChoices (noise);
    ASSERT_EQ (noise.getNumChoices(), 7);
    // A group index of -1 marks a choice that stands outside the groups, so it must not be used to
    // index groupNames.
    EXPECT_EQ (noise.getChoice (0).groupIndex, -1);
    EXPECT_EQ (noise.getChoice (6).name, "HP12dB");
    EXPECT_EQ (noise.groupNames[(size_t) noise.getChoice (5).groupIndex], "Lowpass");

    VcfTypeChoices filters;
    makeVcfTypeChoices (filters);
    ASSERT_EQ (filters.getNumChoices(), 21);
    // Unlike the waveforms, the filter ids are equal to their positions in the list.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ (filters.getChoice (i).valueId, i);
    EXPECT_EQ (filters.getChoice (21).name, "Passthrough");
    EXPECT_EQ (filters.getChoice (-1).name, "Passthrough");
    EXPECT_EQ (filters.groupNames[(size_t) filters.getChoice (19).groupIndex], "Highpass");

    EXPECT_STREQ (getLfoWaveName (0), "Off");
    EXPECT_STREQ (getLfoWaveName (1), "Sine");
    EXPECT_STREQ (getLfoWaveName (29), "Noise Gauss");
    EXPECT_STREQ (getLfoWaveName (30), "N/A");
}

TEST_F (ParameterTable, EveryParameterSitsInItsGroup)
{
    // A run of host indices, both ends included, that share one group path. Adding or moving a
    // parameter shifts the runs after it.
    struct Range
    {
        int first, last;
        const char* path; // group ids from the top, joined by '/'
    } ranges[] = {
        { 0, 24, "Master" },
        { 25, 39, "LFO1" },
        { 40, 54, "LFO2" },
        { 55, 61, "Env1" },
        { 62, 100, "Gate1" },
        { 101, 121, "VCO1" },
        { 122, 142, "VCO2" },
        { 143, 163, "VCO3" },
        { 164, 174, "VCN" },
        { 175, 178, "VCA" },
        { 179, 187, "VCF" },
        { 188, 206, "Mod/ModLFO1" },
        { 207, 225, "Mod/ModLFO2" },
        { 226, 244, "Mod/ModGate" },
        { 245, 263, "Mod/ModEnv" },
        { 264, 265, "Mod" },
        { 266, 277, "Mod/ModMW" },
        { 278, 281, "Mod/ModPB" },
        { 282, 283, "Mod/ModChP" },
        { 284, 288, "Mod/ModRnd" },
        { 289, 556, "Arp" },
    };

    const auto& flat = holder.getParameters();
    int checked = 0;
    for (auto r : ranges)
        for (int i = r.first; i <= r.last; ++i)
        {
            juce::StringArray path;
            // The groups come from the outermost inwards, which gives paths such as "Mod/ModLFO1".
            for (auto* g : holder.getParameterTree().getGroupsForParameter (flat[i]))
                path.add (g->getID());
            EXPECT_EQ (path.joinIntoString ("/"), r.path) << "host index " << i;
            ++checked;
        }
    // Guards the table of runs itself, since a run left out or cut short would otherwise just
    // check fewer parameters.
    EXPECT_EQ (checked, 557);
}
