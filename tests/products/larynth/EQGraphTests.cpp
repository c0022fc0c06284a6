#include <larynth/editor/EQGraph.h>
#include <larynth/editor/LookAndFeel_Larynth_DisplayArea.h>

#include <core/PluginParameter.h>
#include <dsp/filters/BiquadFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// One band's four parameters with fine linear steps.
struct Band
{
    PluginParameter frequency { "f", "Frequency", "Hz", 21001, 0.0f, 21000.0f, 1000.0f };
    PluginParameter fineFrequency { "ff", "Frequency", "Hz", 1001, 0.0f, 100.0f, 50.0f };
    PluginParameter gain { "g", "Gain", "dB", 1201, -60.0f, 60.0f, 0.0f };
    PluginParameter q { "q", "Q", "", 1001, 0.0f, 10.0f, 0.7f };
    PluginParameter enable { "e", "Enable", "", 2, 0.0f, 1.0f, 1.0f };
};

int nearestGridPoint (const EQGraph& graph, float f)
{
    int best = 0;
    for (int k = 1; k < EQGraph::gridSize; ++k)
        if (std::abs (std::log (graph.getGrid().getData()[k] / f)) < std::abs (std::log (graph.getGrid().getData()[best] / f)))
            best = k;
    return best;
}

// The peak at 1 kHz, Q 0.7: 10 log10 of the closed-form power at f / 88200.
double peakPowerDb (float f, float q, float gainDb, float at)
{
    BiquadFilter filter (1, 1, 1);
    filter.setParameters (88200.0f, 8, f, q, 1.0f, gainDb);
    return 10.0 * std::log10 (std::max ((double) filter.getPowerResponse (at / 88200.0f), 1.0e-16));
}

class EQGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.addNode (1, 4);
        graph.addNode (3, 8);
        graph.addNode (2, 5);
        graph.setBounds (0, 0, 300, 174);
    }

    // The parameters outlive the graph that listens to them.
    Band peak, shelf, highShelf;
    EQGraph graph { 50.0f, 21000.0f, -30.0f, 30.0f };
};

TEST_F (EQGraphTest, TwelveDecibelPeakReadsItsGainAtTheNearestGridPoint)
{
    peak.gain.setRealValue (12.0f);
    peak.q.setRealValue (0.7f);
    graph.setNodeParameters (1, &peak.frequency, &peak.gain, &peak.q, &peak.enable);
    const auto& response = graph.getNode (1).response;
    const int k = nearestGridPoint (graph, 1000.0f);
    EXPECT_NEAR (response[(size_t) k], 12.0f, 0.05f);
    // Away from the centre the band follows its closed form: a peak is
    // symmetric on a log axis, about +6 dB an octave and a bit away.
    EXPECT_LT (response[0], 1.0f);
    EXPECT_NEAR (response[(size_t) k + 40], peakPowerDb (1000.0f, 0.7f, 12.0f, graph.getGrid().getData()[k + 40]), 1.0e-3);
    // The sum is the band alone (the shelves are unbound, so flat).
    EXPECT_NEAR (graph.getSum()[(size_t) k], response[(size_t) k], 1.0e-3f);
}

TEST_F (EQGraphTest, ZeroDecibelPeakIsFlat)
{
    graph.setNodeParameters (1, &peak.frequency, &peak.gain, &peak.q, &peak.enable);
    for (float v : graph.getNode (1).response)
        ASSERT_NEAR (v, 0.0f, 1.0e-3f);
}

TEST_F (EQGraphTest, DisabledBandDrawsNothingAndLeavesTheSum)
{
    shelf.gain.setRealValue (6.0f);
    graph.setNodeParameters (0, &shelf.frequency, &shelf.gain, &shelf.q, &shelf.enable);
    const auto sumWithShelf = graph.getSum();

    peak.gain.setRealValue (12.0f);
    peak.enable.setStepIndex (0);
    graph.setNodeParameters (1, &peak.frequency, &peak.gain, &peak.q, &peak.enable);
    EXPECT_EQ (graph.getSeries (1).numPoints, 0);
    for (int k = 0; k < EQGraph::gridSize; ++k)
        ASSERT_NEAR (graph.getSum()[(size_t) k], sumWithShelf[(size_t) k], 1.0e-4f) << k;

    peak.enable.setStepIndex (1);
    peak.enable.sendSynchronousChangeMessage();
    EXPECT_EQ (graph.getSeries (1).numPoints, EQGraph::gridSize);
    EXPECT_GT (graph.getSum()[(size_t) nearestGridPoint (graph, 1000.0f)], sumWithShelf[(size_t) nearestGridPoint (graph, 1000.0f)] + 10.0f);
}

TEST (EQGraphResponse, PowerToDecibelsFloorsAtMinus160)
{
    const double cases[][2] = { { 1.0, 0.0 }, { 100.0, 20.0 }, { 0.25, -6.0206 }, { 1.0e-16, -160.0 }, { 1.0e-30, -160.0 }, { 0.0, -160.0 } };
    for (const auto& c : cases)
        EXPECT_NEAR (EQGraph::responseDb (c[0]), c[1], 1.0e-3) << c[0];

    // A notch's centre is the deepest point it has, and never below the floor.
    EQGraph notch (50.0f, 21000.0f, -30.0f, 30.0f);
    notch.addNode (0, 17); // unbound: 1000 Hz, Q 0.707
    const auto& response = notch.getNode (0).response;
    const auto deepest = std::min_element (response.begin(), response.end());
    EXPECT_EQ ((int) (deepest - response.begin()), nearestGridPoint (notch, 1000.0f));
    EXPECT_LT (*deepest, -100.0f);
    EXPECT_GE (*deepest, -160.0f);
}

TEST_F (EQGraphTest, CentrePointIsSkippedMoreThanHalfAStepBelowTheRange)
{
    // Grid step ratio (21000 / 50)^(1/511) = 1.0119: half a step below 50 Hz is 49.70 Hz.
    peak.gain.setRealValue (12.0f);
    peak.q.setRealValue (10.0f);
    struct Row
    {
        float frequency;
        bool centreSet;
    } rows[] = { { 49.0f, false }, { 49.9f, true } };
    for (const auto& row : rows)
    {
        peak.fineFrequency.setRealValue (row.frequency);
        graph.setNodeParameters (1, &peak.fineFrequency, &peak.gain, &peak.q, &peak.enable);
        const float f = peak.fineFrequency.getRealValue();
        const double atCentre = peakPowerDb (f, 10.0f, 12.0f, f);
        const double atGrid = peakPowerDb (f, 10.0f, 12.0f, graph.getGrid().getData()[0]);
        ASSERT_GT (std::abs (atCentre - atGrid), 0.01);
        EXPECT_NEAR (graph.getNode (1).response[0], row.centreSet ? atCentre : atGrid, 1.0e-3) << row.frequency;
        graph.setNodeParameters (1, nullptr, nullptr, nullptr, nullptr);
    }
}

TEST_F (EQGraphTest, SameParametersAgainIsANoOp)
{
    graph.setNodeParameters (1, &peak.frequency, &peak.gain, &peak.q, &peak.enable);
    const int count = graph.getComputeCount();
    graph.setNodeParameters (1, &peak.frequency, &peak.gain, &peak.q, &peak.enable);
    EXPECT_EQ (graph.getComputeCount(), count);
    graph.setNodeParameters (7, &peak.frequency, &peak.gain, &peak.q, &peak.enable);
    EXPECT_EQ (graph.getComputeCount(), count);
}

TEST_F (EQGraphTest, SelectedBandIsAccentOthersSecondary)
{
    LookAndFeel_Larynth_DisplayArea lookAndFeel;
    graph.setLookAndFeel (&lookAndFeel);
    // Only a graph with the node panel marks its selected band.
    graph.setInfoDisplayEnabled (true);
    graph.selectNode (2);
    const auto accent = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    const auto secondary = lookAndFeel.findColour (LookAndFeel_KR::secondaryTextColourId);
    for (int i = 0; i < 3; ++i)
    {
        const auto colour = graph.getSeries (i).colour;
        EXPECT_EQ (colour.getAlpha(), i == 2 ? 204 : 102) << i;
        EXPECT_EQ (colour.withAlpha ((juce::uint8) 255).getARGB(), (i == 2 ? accent : secondary).withAlpha ((juce::uint8) 255).getARGB()) << i;
    }
    EXPECT_EQ (graph.getSeries (3).colour.getARGB(), accent.getARGB()); // the sum
    graph.selectNode (-1);
    EXPECT_EQ (graph.getSeries (2).colour.getAlpha(), 102);
    graph.setLookAndFeel (nullptr);
}

TEST_F (EQGraphTest, ANodeWithoutGainSitsOnTheZeroRow)
{
    graph.setNodeParameters (1, &peak.frequency, nullptr, &peak.q, &peak.enable);
    // Nodes sit on whole pixels: the row of 0 dB rounded.
    EXPECT_NEAR (graph.getNodeCentre (1).y, graph.yToPixel (0.0f, false, true), 0.5f);
}
} // namespace

#include <MessageLoop.h>
#include <PeerMouse.h>

namespace
{
TEST_F (EQGraphTest, NodeDragWritesFrequencyAndGainAndButtonsSwitchTheBand)
{
    // The shelves bound away from the peak, so that the press lands on it.
    shelf.frequency.setRealValue (100.0f);
    highShelf.frequency.setRealValue (10000.0f);
    graph.setNodeParameters (0, &shelf.frequency, &shelf.gain, &shelf.q, &shelf.enable);
    graph.setNodeParameters (1, &peak.frequency, &peak.gain, &peak.q, &peak.enable);
    graph.setNodeParameters (2, &highShelf.frequency, &highShelf.gain, &highShelf.q, &highShelf.enable);
    graph.setInfoDisplayEnabled (true);
    krtest::ScopedOnDesktop onDesktop (graph, { 100, 100, 300, 174 });
    krtest::PeerMouse mouse (graph);
    mouse.stepMs = 15;

    // The node takes the pointer once it has moved significantly (6 px) and
    // from then on moves with it, keeping its offset to the pointer.
    const auto centre = graph.getNodeCentre (1);
    mouse.press (centre);
    krtest::runMessageLoopUntil ([this] { return graph.getSelectedIndex() == 1; }, 500);
    EXPECT_EQ (graph.getSelectedIndex(), 1);
    mouse.dragTo (centre + juce::Point<float> (6.0f, -6.0f));
    mouse.dragTo (centre + juce::Point<float> (36.0f, -35.0f));
    mouse.release (centre + juce::Point<float> (36.0f, -35.0f));
    // Up means more gain (row to dB through the graph's own mapping), right more frequency.
    EXPECT_NEAR (peak.gain.getRealValue(), graph.pixelToY (centre.y - 29.0f), 0.1f);
    EXPECT_GT (peak.gain.getRealValue(), 5.0f);
    EXPECT_GT (peak.frequency.getRealValue(), 1000.0f);

    // A right press switches the band off, a left press on again.
    const auto moved = graph.getNodeCentre (1);
    mouse.press (moved, juce::ModifierKeys::rightButtonModifier);
    mouse.release (moved);
    EXPECT_EQ (peak.enable.getStepIndex(), 0);
    mouse.click (moved);
    EXPECT_EQ (peak.enable.getStepIndex(), 1);

    // A press on empty space selects nothing.
    mouse.click ({ 5.0f, 5.0f });
    EXPECT_EQ (graph.getSelectedIndex(), -1);
}
} // namespace
