/*
 * Checks how a scroll graph drains its sample ring, moves its write head and paints its history. A
 * test pushes samples into a SampleRingSource and lets the graph fetch them with pullNewData, or
 * moves the head directly with advance, then compares read index, head, timer interval or pixels.
 * Ring and graph share the read index, so it is noted before a pull and the difference measured
 * afterwards. Ticks are direct calls instead of waits for a timer, which makes the counts exact.
 */
#include "GraphTestSupport.h"

#include <ImageProbe.h>

#include <gui/graphs/DynamicScrollGraph.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <gtest/gtest.h>

namespace
{
constexpr int samplesPerPoint = 4;

// Feeds the same block to all channels. The count that push returns is dropped, so the caller must
// leave room in the ring or fewer points arrive than asked for.
void pushPoints (SampleRingSource& ring, int points, float value = 0.5f)
{
    std::vector<float> samples ((size_t) (points * samplesPerPoint), value);
    std::vector<const float*> channels ((size_t) ring.getNumChannels(), samples.data());
    ring.push (channels.data(), (int) samples.size());
}

// The mask undoes the wrap of the index: in a ring of 1024, going from 1023 to 35 gives 36
// samples, or 9 points. An incomplete point is dropped by the division.
juce::uint32 pointsRead (const SampleRingSource& ring, juce::uint32 readBefore)
{
    return ((ring.readIndex.load() - readBefore) & ring.getMask()) / (juce::uint32) samplesPerPoint;
}
} // namespace

// A requested size of 100 becomes 128, a power of two, so that a mask can wrap the indices. As
// read = write - 1 means empty, one slot stays unused and 127 samples are the most that fit.
TEST (SampleRingSource, StartsEmptyAndKeepsTheWaitingSamples)
{
    SampleRingSource ring (2, 100);
    EXPECT_EQ (ring.getSize(), 128u);
    EXPECT_EQ (ring.readIndex.load(), (ring.writeIndex.load() - 1u) & ring.getMask()) << "empty: read = write - 1";
    EXPECT_EQ (ring.getNumWaiting(), 0u);

    std::vector<float> samples (200, 1.0f);
    const float* channels[] = { samples.data(), samples.data() };
    EXPECT_EQ (ring.push (channels, 200), 127) << "a full ring takes no more";
    EXPECT_EQ (ring.getNumWaiting(), 127u);
    EXPECT_EQ (ring.push (channels, 1), 0);
}

// Up to 11 waiting points nothing is read; from 12 on the graph jumps to three points behind the
// newest, so 12 gives 9 and 40 gives 37. The three left over are the reserve for the single steps
// that follow.
TEST (ScrollGraph, WaitsForTwelvePointsThenJumpsByNine)
{
    struct Case
    {
        int waiting;
        juce::uint32 expectedRead;
        int expectedHead;
        bool catching;
    };
    for (const auto& c : { Case { 11, 0, 0, false }, Case { 12, 9, 9, true }, Case { 40, 37, 37, true } })
    {
        SampleRingSource ring (1, 1024);
        ScrollGraph graph (&ring, samplesPerPoint, 1);
        graph.setSize (200, 50);
        pushPoints (ring, c.waiting);
        const auto before = ring.readIndex.load();

        graph.pullNewData();
        EXPECT_EQ (pointsRead (ring, before), c.expectedRead) << c.waiting << " waiting";
        EXPECT_EQ (graph.getWriteHead(), c.expectedHead) << c.waiting << " waiting";
        EXPECT_EQ (graph.isCatchingUp(), c.catching) << c.waiting << " waiting";
    }
}

// Follows one backlog from start to end with an active interval of 40 ms and an idle one of 120
// ms. With 3 points waiting the period stays at 40; with 8 and then 7 it shrinks by a tenth per
// tick, 40 to 36 to 32, the fraction of 32.4 being dropped.
TEST (ScrollGraph, CatchesUpOnePointPerTick)
{
    SampleRingSource ring (1, 1024);
    ScrollGraph graph (&ring, samplesPerPoint, 1, 40, 120);
    graph.setSize (200, 50);
    EXPECT_EQ (graph.getCurrentIntervalMs(), 120) << "starts idle";

    pushPoints (ring, 12);
    graph.pullNewData(); // jump by 9, 3 left
    EXPECT_EQ (graph.getCurrentIntervalMs(), 40) << "back to the active interval";

    auto before = ring.readIndex.load();
    graph.pullNewData();
    EXPECT_EQ (pointsRead (ring, before), 1u) << "catching up with 3 waiting: one point";
    EXPECT_EQ (graph.getCurrentIntervalMs(), 40);

    pushPoints (ring, 6); // 8 waiting: one point and a 10 % shorter period
    before = ring.readIndex.load();
    graph.pullNewData();
    EXPECT_EQ (pointsRead (ring, before), 1u);
    EXPECT_EQ (graph.getCurrentIntervalMs(), 36);
    graph.pullNewData();
    EXPECT_EQ (graph.getCurrentIntervalMs(), 32);

    // Ends only because a pull takes at least one point while catching up. Emptying the ring does
    // not end that state; the next pull, which finds nothing, does.
    while (ring.getNumWaiting() > 0)
        graph.pullNewData();
    EXPECT_TRUE (graph.isCatchingUp());
    graph.pullNewData();
    EXPECT_FALSE (graph.isCatchingUp()) << "nothing waiting ends the catching up";
    // The jump, three single steps and the six left for the loop add up to the 12 + 6 points
    // pushed.
    EXPECT_EQ (graph.getWriteHead(), 9 + 1 + 1 + 1 + 6);
}

TEST (ScrollGraph, TimerFollowsEnablementAndVisibility)
{
    // The graph is never put on a desktop, so it does not count as showing. Its 20 waiting points
    // would be enough for a jump if the tick did read.
    SampleRingSource ring (1, 1024);
    ScrollGraph graph (&ring, samplesPerPoint, 1, 20, 120);
    graph.setSize (200, 50);

    pushPoints (ring, 20);
    graph.timerCallback(); // not showing: keeps the idle interval, reads nothing
    EXPECT_EQ (graph.getWriteHead(), 0);
    EXPECT_EQ (graph.getCurrentIntervalMs(), 120);

    graph.setEnabled (false);
    graph.timerCallback();
    graph.setEnabled (true);
    EXPECT_EQ (graph.getCurrentIntervalMs(), 120) << "enabling starts the idle interval";

    // A graph without a source must get through a tick, a pull and a paint. The paint has no
    // expectation: completing it is the check.
    ScrollGraph sourceless (nullptr, samplesPerPoint, 1);
    sourceless.setSize (100, 20);
    sourceless.timerCallback();
    sourceless.pullNewData();
    EXPECT_EQ (sourceless.getWriteHead(), 0);
    krtest::paintToImage (sourceless);
}

// The head counts whole points: 3 x 4 + 3 = 15 samples move it by 3, and 101 pixels at 2 per point
// show 50. Making the graph narrower pulls the head back to the new limit.
TEST (ScrollGraph, AdvanceAndScrollToEnd)
{
    SampleRingSource ring (1, 1024);
    ScrollGraph graph (&ring, samplesPerPoint, 2);
    graph.setSize (101, 50);
    EXPECT_EQ (graph.getNumVisiblePoints(), 50);
    graph.advance (3 * samplesPerPoint + 3);
    EXPECT_EQ (graph.getWriteHead(), 3) << "whole points only";
    graph.advance (1000 * samplesPerPoint);
    EXPECT_EQ (graph.getWriteHead(), 50) << "never past the visible points";
    graph.setSize (41, 50);
    EXPECT_EQ (graph.getWriteHead(), 20);

    ScrollGraph zeroWidthPoints (&ring, samplesPerPoint, 0);
    zeroWidthPoints.setSize (30, 10);
    EXPECT_EQ (zeroWidthPoints.getNumVisiblePoints(), 30) << "0 pixels per point counts as 1";
    zeroWidthPoints.scrollToEnd();
    EXPECT_EQ (zeroWidthPoints.getWriteHead(), 30);
}

TEST (DynamicScrollGraph, HeadReturnsToAQuarterAndNeverBelow)
{
    SampleRingSource ring (1, 1024);
    DynamicScrollGraph graph (&ring, samplesPerPoint, 1);
    graph.setSize (400, 50);

    int lowest = 1000;
    bool reachedEnd = false, reachedQuarter = false;
    for (int tick = 0; tick < 2000; ++tick)
    {
        graph.advance (samplesPerPoint);
        if (graph.getWriteHead() == 400)
            reachedEnd = true;
        // The head starts at 0, so the minimum counts only after the first arrival at the end;
        // otherwise the first run would hide the floor of 400 / 4 = 100.
        if (reachedEnd)
        {
            lowest = std::min (lowest, graph.getWriteHead());
            reachedQuarter = reachedQuarter || graph.getWriteHead() == 100;
        }
    }
    EXPECT_TRUE (reachedEnd);
    EXPECT_TRUE (reachedQuarter);
    EXPECT_EQ (lowest, 100);

    // The swing is fastest in the middle of the way back.
    DynamicScrollGraph swing (&ring, samplesPerPoint, 1);
    swing.setSize (400, 50);
    swing.advance (400 * samplesPerPoint);
    ASSERT_TRUE (swing.isReturning());
    std::vector<int> steps;
    int previous = swing.getWriteHead();
    while (swing.isReturning())
    {
        swing.advance (samplesPerPoint);
        steps.push_back (previous - swing.getWriteHead());
        previous = swing.getWriteHead();
    }
    // Guards front() and max_element below, which need a list that is not empty.
    ASSERT_GT (steps.size(), 4u);
    EXPECT_EQ (steps.front(), 1) << "slow at the start";
    EXPECT_GT (*std::max_element (steps.begin(), steps.end()), 15) << "(400 - 100) x 0.07 + 1 in the middle";
}

TEST (ScrollGraph, DisplayTypesPaintWhereTheyShould)
{
    LookAndFeel_KR lookAndFeel;
    SampleRingSource ring (1, 4096);
    ScrollGraph graph (&ring, samplesPerPoint, 2);
    graph.setLookAndFeel (&lookAndFeel);
    graph.setSize (200, 101); // y -1..1: row = (1 - v) * 50
    const auto colour = juce::Colour (0xff30c060);
    const auto background = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);

    // Points alternate between samples in -0.2..0.4 (rows 30..60).
    std::vector<float> samples;
    // The four values form exactly one point, so each point has minimum -0.2 and maximum 0.4,
    // whichever order the samples come in.
    for (int p = 0; p < 60; ++p)
        for (float v : { -0.2f, 0.1f, 0.4f, 0.0f })
            samples.push_back (v);
    const float* channels[] = { samples.data() };
    ring.push (channels, (int) samples.size());
    graph.pullNewData(); // jumps by 57 points

    struct Case
    {
        juce::uint8 type;
        int paintedRow, emptyRow;
    };
    // The rows follow from the extremes at 30 and 60: row 20 lies above the maximum and row 80
    // below the minimum.
    const Case cases[] = {
        { ScrollGraph::minMaxBars, 45, 20 },
        { ScrollGraph::barsFromMaximum, 35, 20 },
        { ScrollGraph::barsToMinimum, 20, 80 },
        { ScrollGraph::plainBars, 90, 20 },
    };
    for (const auto& c : cases)
    {
        graph.setDisplay (0, c.type, colour, 1.0f);
        const auto image = krtest::paintToImage (graph);
        EXPECT_NE (image.getPixelAt (50, c.paintedRow), background) << "type " << (int) c.type;
        EXPECT_EQ (image.getPixelAt (50, c.emptyRow), background) << "type " << (int) c.type;
        // The head stands at 57 points x 2 pixels = column 114, so column 50 has history and
        // column 150 has none.
        EXPECT_EQ (image.getPixelAt (150, c.paintedRow), background) << "right of the head nothing yet";
    }

    graph.setDisplay (0, ScrollGraph::minimumLine, colour, 2.0f);
    auto image = krtest::paintToImage (graph);
    EXPECT_NE (image.getPixelAt (50, 60), background) << "the line of minima at row 60";
    // Row 30 is where the maxima lie, so its being empty shows that the line follows the minima
    // alone.
    EXPECT_EQ (image.getPixelAt (50, 30), background);

    graph.setDisplay (0, 9, colour);
    image = krtest::paintToImage (graph);
    EXPECT_EQ (image.getPixelAt (50, 45), background) << "an unknown type draws nothing";
    graph.setLookAndFeel (nullptr);
}
