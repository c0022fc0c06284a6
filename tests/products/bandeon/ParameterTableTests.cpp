// The parameter table of the multiband compressor against a table written out
// by hand, plus the pointer tables and loading of programs from older files.
#include "ParameterTableData.h"

#include <bandeon/BandeonProcessor.h>

#include <core/ApproximatelyEqual.h>

#include <gtest/gtest.h>

namespace
{
// Checks the processor's 297 parameters from several sides: a row-by-row comparison with a text
// table, default steps, labels, typed pointers and the loading of an older program. The text rows
// are parsed into this struct, and the slot number is the key that joins a row to its parameter.
// Each test builds its own processor, so no state passes between them. Identifiers and names count
// bands from 1, while the accessors count from 0.
struct ExpectedParameter
{
    int slot;
    juce::String identifier, name, label;
    int steps;
    // These are real values, not steps; the comparison turns the default into a step through the
    // parameter itself.
    float minimum, maximum, defaultValue;
    bool logarithmic;
};

// Cuts the text into lines and each line into nine fields, skipping blank lines. A malformed row
// is reported and left out, which also makes the row count checked by the caller fall short.
// ADD_FAILURE is used because the ASSERT macros return void and cannot stand in a function with a
// result.
std::vector<ExpectedParameter> readTable()
{
    std::vector<ExpectedParameter> rows;
    for (const auto& line : juce::StringArray::fromLines (bandeonParameterTable))
    {
        if (line.trim().isEmpty())
            continue;
        juce::StringArray f;
        // With no quote characters given, quotes are ordinary text. Two semicolons in a row still
        // yield an empty field, so a parameter without a label keeps its nine fields.
        f.addTokens (line, ";", "");
        if (f.size() != 9)
        {
            ADD_FAILURE() << "Malformed table row: " << line;
            continue;
        }
        rows.push_back ({ f[0].getIntValue(), f[1], f[2], f[3], f[4].getIntValue(), f[5].getFloatValue(),
                          f[6].getFloatValue(), f[7].getFloatValue(), f[8].getIntValue() != 0 });
    }
    return rows;
}
} // namespace

TEST (ParameterTable, EveryParameterMatchesTheHandWrittenTable)
{
    BandeonProcessor processor;
    const auto table = readTable();
    // The row count is pinned as well, since the loop below visits only slots that have a row.
    ASSERT_EQ (table.size(), 297u);
    ASSERT_EQ (processor.getParameters().size(), 297);

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.identifier.toStdString());
        auto* p = processor.getParameterForSlot (row.slot);
        // A missing parameter ends the test here, before the pointer is used.
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterIndex(), row.slot);
        EXPECT_EQ (p->paramID, row.identifier);
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getLabel(), row.label);
        EXPECT_EQ ((int) p->numSteps, row.steps);
        EXPECT_FLOAT_EQ (p->getMinimum(), row.minimum);
        EXPECT_FLOAT_EQ (p->getMaximum(), row.maximum);
        EXPECT_EQ (p->isLogarithmic(), row.logarithmic);
        EXPECT_FALSE (p->isGlobal());
        // Steps are compared exactly, because the real default may be rounded to the nearest step.
        EXPECT_EQ (p->getDefaultStepIndex(), p->getStepForRealValue (row.defaultValue));
        // The tolerance is relative with a floor: a default of 1000 may be off by 1, a default of
        // 0 by 0.001.
        EXPECT_NEAR (p->getDefaultRealValue(), row.defaultValue, 1e-3f * std::max (1.0f, std::abs (row.defaultValue)));
        // A new processor must start at its defaults.
        EXPECT_EQ (p->getStepIndex(), p->getDefaultStepIndex());
    }
}

TEST (ParameterTable, DefaultStepsAsWorkedOut)
{
    BandeonProcessor processor;
    // Finds a parameter by identifier rather than by slot. The base class knows no steps, hence
    // the cast. An unknown identifier fails the test and returns -1, which matches no expected
    // step.
    const auto stepOf = [&] (const juce::String& id) -> int
    {
        for (auto* p : processor.getParameters())
            if (auto* stepped = dynamic_cast<PluginParameter*> (p); stepped != nullptr && stepped->paramID == id)
                return stepped->getDefaultStepIndex();
        ADD_FAILURE() << "no parameter " << id;
        return -1;
    };

    // The offset of 30 agrees with the loading test below, where step 470 of XFreq1 reads as 500
    // Hz.
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ (stepOf ("XFreq" + juce::String (n)), 1000 * n - 30);

    const struct
    {
        // Most entries use band 3 as the sample. In an identifier such as Thrb3c2 the digits are
        // the band and the curve, both counted from 1.
        const char* id;
        int step;
    } cases[] = {
        { "Makeup3", 400 },
        { "Attack3", 29 },
        { "Release3", 70 },
        { "MidSide3", 100 },
        { "SatAmount3", 100 },
        { "ComLink3", 100 },
        { "SatDrive3", 400 },
        { "ComDrive3", 200 },
        { "Thrb3c1", 400 },
        { "Thrb3c2", 200 },
        { "Ratb3c1", 0 },
        { "Ratb3c2", 0 },
        { "Rngb3c1", 200 },
        { "Rngb3c2", 100 },
        { "Modb3c1", 0 },
        { "Modb3c2", 1 },
        { "Kneb3c1", 30 },
        { "Kneb3c2", 30 },
        { "Audition", 0 },
        { "InputGain", 300 },
        { "OutputGain", 300 },
        { "Amount", 100 },
        { "Filterbank", 1 },
        { "AutoRel3", 1 },
        { "Enable3", 1 },
        { "Curve3", 0 },
        { "ExtSideChain3", 0 },
        { "XEnable4", 0 },
        { "Bypass", 0 },
        { "HqMode", 0 },
        { "LimiterEnable", 0 },
        { "BandControlLink", 0 },
        { "SelectedBand", 0 },
        { "SpectrumAnalyzerMode", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (stepOf (c.id), c.step) << c.id;

    // Step 0 of this parameter stands for the real value -1, so step and value differ by one here.
    EXPECT_FLOAT_EQ (processor.getAudition()->getRealValue(), -1.0f);
    // With no crossover enabled there is a single band.
    EXPECT_EQ (processor.getNumBands(), 1);
}

TEST (ParameterTable, ValueLabelsAndComposedNames)
{
    BandeonProcessor processor;
    auto* filterbank = processor.getFilterbank();
    // Goes from the normalised default to text; the default is step 1, so the label differs from
    // that of step 0 below.
    EXPECT_EQ (filterbank->getText (filterbank->getDefaultValue(), 0), "4th order");
    EXPECT_EQ (filterbank->getValueLabel (0), "2nd order");
    EXPECT_EQ (processor.getSpectrumAnalyzerMode()->getValueLabel (4), "Off");
    EXPECT_EQ (processor.getSpectrumAnalyzerMode()->getValueLabel (0), "Fill");

    // Index 4 gives the name ending in 5. For thresholds both indices shift: band 6, curve 1 is
    // Thrb7c2.
    EXPECT_EQ (processor.getBand (4).saturationDrive->getName (100), "Saturation drive5");
    EXPECT_EQ (processor.getBand (11).compLink->getName (100), "Comp band link12");
    EXPECT_EQ (processor.getBand (6).threshold[1]->getName (100), "Thrb7c2");
}

TEST (ParameterTable, TypedPointersAddressTheSlotsOfTheirBand)
{
    BandeonProcessor processor;
    for (int i = 0; i < 11; ++i)
    {
        // Frequency and enable alternate, so the 11 crossovers fill slots 0 to 21.
        EXPECT_EQ (processor.getCrossoverFrequency (i)->getParameterIndex(), 2 * i);
        EXPECT_EQ (processor.getCrossoverEnable (i)->getParameterIndex(), 2 * i + 1);
    }
    // One past the end and one below the start must both give null.
    EXPECT_EQ (processor.getCrossoverFrequency (11), nullptr);
    EXPECT_EQ (processor.getCrossoverEnable (-1), nullptr);

    for (int b = 0; b < 12; ++b)
    {
        const auto& band = processor.getBand (b);
        SCOPED_TRACE (b);
        EXPECT_EQ (band.bandIndex, b);
        EXPECT_EQ (band.numCurves, 2);
        EXPECT_TRUE (band.isComplete());
        // Each band owns 20 slots after the 22 of the crossovers: band 1 starts at 42, and band 11
        // covers 242 to 261.
        const int base = 22 + 20 * b;
        // The order of this array is the slot order within a band, as the loop below relies on it.
        const PluginParameter* singles[] = { band.makeup, band.attack, band.release, band.autoRelease,
                                             band.curveSelect, band.enable, band.midSide, band.saturationAmount,
                                             band.saturationDrive, band.externalSideChain };
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (singles[i]->getParameterIndex(), base + i);
        // The two curves follow the ten single parameters with five slots each, so the last knee
        // lies at base + 19.
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_EQ (band.threshold[(size_t) k]->getParameterIndex(), base + 10 + 5 * k);
            EXPECT_EQ (band.ratio[(size_t) k]->getParameterIndex(), base + 11 + 5 * k);
            EXPECT_EQ (band.range[(size_t) k]->getParameterIndex(), base + 12 + 5 * k);
            EXPECT_EQ (band.mode[(size_t) k]->getParameterIndex(), base + 13 + 5 * k);
            EXPECT_EQ (band.knee[(size_t) k]->getParameterIndex(), base + 14 + 5 * k);
        }
        // These two lie outside the band's block, behind the globals: band 0 has 272 and 273, band
        // 11 has 294 and 295.
        EXPECT_EQ (band.compDrive->getParameterIndex(), 272 + 2 * b);
        EXPECT_EQ (band.compLink->getParameterIndex(), 273 + 2 * b);
    }

    const std::pair<PluginParameter*, int> globals[] = {
        { processor.getAudition(), 262 },
        { processor.getSelectedBand(), 263 },
        { processor.getFilterbank(), 264 },
        { processor.getBypass(), 265 },
        { processor.getInputGain(), 266 },
        { processor.getOutputGain(), 267 },
        { processor.getAmount(), 268 },
        { processor.getHqMode(), 269 },
        { processor.getSpectrumAnalyzerMode(), 270 },
        { processor.getLimiterEnable(), 271 },
        { processor.getBandControlLink(), 296 },
    };
    for (const auto& [parameter, slot] : globals)
        EXPECT_EQ (parameter->getParameterIndex(), slot);
    // The bypass handed to the host must be the very same object, not a second parameter.
    EXPECT_EQ (processor.getBypassParameter(), processor.getBypass());
}

TEST (ParameterTable, ProgramWithoutTheLastSlotsLoadsWithDefaultsForThem)
{
    BandeonProcessor processor;
    // All four are moved off their defaults first; otherwise the checks at the end would pass even
    // if loading left them alone. They cover slots 271, 272, 295 and 296, the first and last two
    // behind SpectrumAnalyzerMode at 270.
    processor.getLimiterEnable()->setStepIndex (1);
    processor.getBand (0).compDrive->setStepIndex (350);
    processor.getBand (11).compLink->setStepIndex (0);
    processor.getBandControlLink()->setStepIndex (1);

    // A current-program chunk as older versions wrote it: attributes in slot
    // order, ending at SpectrumAnalyzerMode.
    juce::XmlElement root ("ProgramData");
    root.setAttribute ("manufacturerCode", BandeonProcessor::manufacturerCode);
    root.setAttribute ("pluginCode", BandeonProcessor::pluginCode);
    root.setAttribute ("currentProgram", 0);
    auto* program = root.createNewChildElement ("Program0");
    program->setAttribute ("Name", "Old two bands");
    program->setAttribute ("Category", "Tests");
    // Program attributes hold step indices, not real values.
    program->setAttribute ("XFreq1", 470);
    program->setAttribute ("XEnable1", 1);
    program->setAttribute ("Makeup2", 460);
    program->setAttribute ("Ratb2c1", 30);
    program->setAttribute ("SpectrumAnalyzerMode", 2);

    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (root, chunk);
    processor.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (processor.getProgramName (0), "Old two bands");
    // One enabled crossover splits the range into two bands.
    EXPECT_EQ (processor.getNumBands(), 2);
    EXPECT_FLOAT_EQ (processor.getBandUpperFrequency (0), 500.0f);
    EXPECT_EQ (processor.getBand (1).makeup->getStepIndex(), 460);
    EXPECT_EQ (processor.getBand (1).ratio[0]->getStepIndex(), 30);
    EXPECT_EQ (processor.getSpectrumAnalyzerMode()->getStepIndex(), 2);

    // Absent attributes must bring back the defaults, replacing the 1, 350, 0 and 1 set above.
    EXPECT_EQ (processor.getLimiterEnable()->getStepIndex(), 0);
    EXPECT_EQ (processor.getBand (0).compDrive->getStepIndex(), 200);
    EXPECT_EQ (processor.getBand (11).compLink->getStepIndex(), 100);
    EXPECT_EQ (processor.getBandControlLink()->getStepIndex(), 0);
}
