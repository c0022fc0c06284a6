// The 182 parameters against the table typed in by hand (ParameterTableData.h).
#include <larynth/LarynthProcessor.h>

#include "ParameterTableData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One expected parameter in the form the tests compare: the eight cells of a table row plus what
// the row alone cannot tell. The slot is the position in the processor's parameter list. The group
// lists run from the outermost group inwards and stay empty for a parameter that sits outside any
// group.
struct ExpectedParameter
{
    int slot;
    juce::String identifier, name, unit;
    int steps;
    float minimum, maximum, defaultValue;
    bool logarithmic;
    juce::StringArray groupIds, groupNames;
};

// Cuts the text at line ends and each line at the bars. An empty unit still counts as a cell, so
// "LowLatency|Low latency||2|0|1|0|no" gives eight. A wrong count is recorded with EXPECT_EQ
// because the ASSERT macros need a function returning void; parsing then carries on, as
// juce::StringArray answers an index outside its range with an empty string.
std::vector<ExpectedParameter> parseRows (const char* text)
{
    std::vector<ExpectedParameter> rows;
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        // The raw strings begin and end with a line break, so without this skip their blank lines
        // would fail the cell count.
        if (line.trim().isEmpty())
            continue;
        const auto cells = juce::StringArray::fromTokens (line, "|", "");
        EXPECT_EQ (cells.size(), 8) << line;
        ExpectedParameter row;
        // Marks a row that has no place yet; expectedTable() numbers the rows once their order is
        // complete.
        row.slot = -1;
        row.identifier = cells[0];
        row.name = cells[1];
        row.unit = cells[2];
        row.steps = cells[3].getIntValue();
        row.minimum = cells[4].getFloatValue();
        row.maximum = cells[5].getFloatValue();
        row.defaultValue = cells[6].getFloatValue();
        row.logarithmic = cells[7] == "yes";
        rows.push_back (row);
    }
    return rows;
}

/** The full list in slot order, built from the three tables by the naming rules. */
std::vector<ExpectedParameter> expectedTable()
{
    const auto top = parseRows (larynthtest::topLevelRows);
    const auto snapshot = parseRows (larynthtest::snapshotRows);
    const auto section = parseRows (larynthtest::sectionRows);
    EXPECT_EQ (top.size(), 2u);
    EXPECT_EQ (snapshot.size(), 13u);
    EXPECT_EQ (section.size(), 16u);

    // The order of the push_back calls is the slot order: slot 0 is the snapshot index, the
    // zero-based snapshot s starts at 1 + 45 * s, and low latency comes last. That makes 1 + 4 *
    // (13 + 2 * 16) + 1 = 182 rows.
    std::vector<ExpectedParameter> all;
    auto first = top[0];
    first.groupIds = { "Main" };
    first.groupNames = { "Main" };
    all.push_back (first);

    for (int s = 1; s <= 4; ++s)
    {
        const juce::String prefix = "Snapshot" + juce::String (s);
        // The row is taken by value, so each snapshot puts its prefix on a fresh copy instead of
        // piling prefixes onto the shared table.
        for (auto row : snapshot)
        {
            row.identifier = prefix + row.identifier;
            row.name = prefix + row.name;
            row.groupIds = { "Main", prefix };
            row.groupNames = { "Main", prefix };
            all.push_back (row);
        }
        for (int sec = 0; sec < 2; ++sec)
        {
            const juce::String sectionName = sec == 0 ? "SectionA" : "SectionB";
            for (auto row : section)
            {
                row.identifier = prefix + sectionName + row.identifier;
                row.name = prefix + sectionName + row.name;
                // Section group identifiers count snapshot and section from zero, while the prefix
                // counts from one. Section B of "Snapshot2" therefore has the group identifier
                // "Snapshot1Section1" and the group name "SectionB".
                row.groupIds = { "Main", prefix, "Snapshot" + juce::String (s - 1) + "Section" + juce::String (sec) };
                row.groupNames = { "Main", prefix, sectionName };
                all.push_back (row);
            }
        }
    }
    all.push_back (top[1]);

    for (size_t i = 0; i < all.size(); ++i)
        all[i].slot = (int) i;
    return all;
}
} // namespace

TEST (ParameterTable, EveryParameterMatchesTheHandWrittenTable)
{
    LarynthProcessor processor;
    const auto expected = expectedTable();
    const auto& parameters = processor.getParameters();
    // Both sizes are asserted before anything is indexed, since a short list would make the spot
    // checks and the loop read out of range.
    ASSERT_EQ (expected.size(), 182u);
    ASSERT_EQ (parameters.size(), 182);

    // Two spot checks of the naming rules, straight from the product's examples.
    EXPECT_EQ (expected[1].identifier, "Snapshot1DryWetMix");
    EXPECT_EQ (expected[1].name, "Snapshot1Dry wet mix");
    // Snapshot 2 starts at slot 46; 13 skips its own rows, 16 skips section A and 1 picks the
    // second row of section B, which gives slot 76.
    EXPECT_EQ (expected[46 + 13 + 16 + 1].identifier, "Snapshot2SectionBPitchShift");
    EXPECT_EQ (expected[46 + 13 + 16 + 1].name, "Snapshot2SectionBPitch");

    for (const auto& row : expected)
    {
        SCOPED_TRACE ("slot " + juce::String (row.slot) + " " + row.identifier);
        // The list holds pointers to the JUCE base class. The cast yields null for any other
        // parameter type, and the assertion stops the test before that null is used.
        auto* parameter = dynamic_cast<PluginParameter*> (parameters[row.slot]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (processor.getParameterForSlot (row.slot), parameter);
        EXPECT_EQ (parameter->getParameterIndex(), row.slot);
        EXPECT_EQ (parameter->paramID, row.identifier);
        // The argument is the longest length allowed; 1024 is far above any name in the table, so
        // no name is cut.
        EXPECT_EQ (parameter->getName (1024), row.name);
        EXPECT_EQ (parameter->getLabel(), row.unit);
        EXPECT_EQ ((int) parameter->numSteps, row.steps);
        EXPECT_FLOAT_EQ (parameter->getMinimum(), row.minimum);
        EXPECT_FLOAT_EQ (parameter->getMaximum(), row.maximum);
        EXPECT_NEAR (parameter->getDefaultRealValue(), row.defaultValue, 1.0e-5f);
        EXPECT_EQ (parameter->isLogarithmic(), row.logarithmic);
        EXPECT_FALSE (parameter->isGlobal());

        // The expected list is {"Main"} for slot 0 and empty for slot 181, where the size check
        // alone does the work and the loop body does not run.
        const auto groups = processor.getParameterTree().getGroupsForParameter (parameter);
        ASSERT_EQ (groups.size(), row.groupIds.size());
        for (int g = 0; g < groups.size(); ++g)
        {
            EXPECT_EQ (groups[g]->getID(), row.groupIds[g]);
            EXPECT_EQ (groups[g]->getName(), row.groupNames[g]);
            EXPECT_EQ (groups[g]->getSeparator(), " - ");
        }
    }
}

TEST (ParameterTable, GroupTreeHoldsMainThenLowLatency)
{
    LarynthProcessor processor;
    const auto& tree = processor.getParameterTree();
    const auto top = tree.getSubgroups (false);
    ASSERT_EQ (top.size(), 1);
    EXPECT_EQ (top[0]->getID(), "Main");

    const auto snapshots = top[0]->getSubgroups (false);
    ASSERT_EQ (snapshots.size(), 4);
    for (int s = 0; s < 4; ++s)
    {
        EXPECT_EQ (snapshots[s]->getID(), "Snapshot" + juce::String (s + 1));
        // Without recursion the count covers the snapshot's own 13 parameters; with recursion it
        // adds two sections of 16, which makes 45.
        EXPECT_EQ (snapshots[s]->getParameters (false).size(), 13);
        EXPECT_EQ (snapshots[s]->getParameters (true).size(), 45);
        const auto sections = snapshots[s]->getSubgroups (false);
        ASSERT_EQ (sections.size(), 2);
        EXPECT_EQ (sections[0]->getID(), "Snapshot" + juce::String (s) + "Section0");
        EXPECT_EQ (sections[1]->getID(), "Snapshot" + juce::String (s) + "Section1");
    }

    // The top level: the "Main" group, then LowLatency outside any group.
    int index = 0;
    for (const auto* node : tree)
    {
        if (index == 0)
            EXPECT_NE (node->getGroup(), nullptr);
        else
            EXPECT_EQ (node->getParameter(), processor.getLowLatencyParameter());
        ++index;
    }
    EXPECT_EQ (index, 2);
}

TEST (ParameterTable, WaveParametersCarryOneLabelPerStep)
{
    LarynthProcessor processor;
    // The trim removes the line breaks at both ends of the raw string, which would otherwise stick
    // to "Off" and "Noise Gauss". Cutting at the bar alone keeps labels such as "Gate 10/20"
    // whole.
    const auto labels = juce::StringArray::fromTokens (juce::String (larynthtest::waveLabels).trim(), "|", "");
    ASSERT_EQ (labels.size(), 30);

    for (int s = 0; s < 4; ++s)
    {
        for (int section = 0; section < 2; ++section)
        {
            auto* wave = processor.getSnapshotParameter (s, LarynthProcessor::sectionAOffset + 16 * section
                                                                + LarynthProcessor::sectionLfoWave);
            ASSERT_NE (wave, nullptr);
            EXPECT_TRUE (wave->paramID.endsWith ("LFOWave"));
            for (int step = 0; step < 30; ++step)
            {
                EXPECT_EQ (wave->getValueLabel (step), labels[step]);
                EXPECT_EQ (wave->getText (wave->stepToNormalised (step), 0), labels[step]);
            }
        }
    }
}

TEST (ParameterTable, SnapshotTablesFollowTheSlotOrder)
{
    LarynthProcessor processor;
    // The last pair, snapshot 3 and offset 44, lands on slot 1 + 135 + 44 = 180, just before low
    // latency.
    for (int s = 0; s < 4; ++s)
        for (int offset = 0; offset < 45; ++offset)
            EXPECT_EQ (processor.getSnapshotParameter (s, offset), processor.getParameterForSlot (1 + 45 * s + offset));
    EXPECT_EQ (processor.getSnapshotParameter (4, 0), nullptr);
    // By the slot formula, offset 45 of snapshot 0 would be slot 46, the first parameter of the
    // next snapshot. The lookup has to refuse it rather than run on.
    EXPECT_EQ (processor.getSnapshotParameter (0, 45), nullptr);
    EXPECT_EQ (processor.getParameterForSlot (182), nullptr);
    EXPECT_EQ (processor.getParameterForSlot (-1), nullptr);
    EXPECT_EQ (processor.getParameterForSlot (0), processor.getSnapshotIndexParameter());
    EXPECT_EQ (processor.getParameterForSlot (181), processor.getLowLatencyParameter());
}
