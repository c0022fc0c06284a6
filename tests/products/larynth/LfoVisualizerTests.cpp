/*
 * Checks how an LFO curve and its moving dot are drawn and how they follow the parameters. The
 * first tests use a bare WaveTableVisualizer, setting the phase offset and cursor directly and
 * comparing curve values, dot positions and pixels. The fixture builds a processor and its editor,
 * then replaces the source of the phases with its own store, so a test can publish a phase and
 * call the cursor callback by hand. Parameter changes are delivered synchronously or by running
 * the message loop before they are checked.
 */
#include <larynth/LarynthProcessor.h>
#include <larynth/editor/LarynthEditor.h>
#include <larynth/editor/LarynthEditorDisplaySection.h>
#include <larynth/editor/LarynthEditorLfoVisualizer.h>

#include <ImageProbe.h>
#include <MessageLoop.h>
#include <PngSheet.h>

#include <dsp/LfoWave.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One full cycle in radians; the curve has 128 entries per cycle, so entry n stands for the angle
// twoPi x n / 128.
constexpr float twoPi = 6.28318530717958647692f;

TEST (LarynthWaveTableVisualizer, PhaseOffsetRotatesTheCurve)
{
    WaveTableVisualizer visualizer;
    ASSERT_EQ (visualizer.getType(), LfoWave::sine);
    struct Row
    {
        // The start entry is the fractional part of the offset times 128: 0.25 gives 32, and -0.25
        // wraps to 0.75 and gives 96.
        float offset;
        juce::uint32 start;
        float firstValue; // sin (2 pi start / 128)
    } rows[] = {
        { 0.0f, 0, 0.0f },
        { 0.25f, 32, 1.0f },  // starts at the peak
        { 0.75f, 96, -1.0f },
        { -0.25f, 96, -1.0f }, // the same as 0.75
        { 0.5f, 64, 0.0f },
    };
    for (const auto& row : rows)
    {
        visualizer.setPhaseOffset (row.offset);
        EXPECT_EQ (visualizer.getCurveStart(), row.start) << row.offset;
        const auto series = visualizer.getSeries (0);
        EXPECT_NEAR (series.getY (0), row.firstValue, 1.0e-3f) << row.offset;
        // Works the value out again from the start entry, so the two hand-written columns of the
        // table are checked against each other as well.
        EXPECT_NEAR (series.getY (0), std::sin (twoPi * (float) row.start / 128.0f), 1.0e-3f);
    }
}

TEST (LarynthWaveTableVisualizer, CursorSitsOnTheCurveAtTheFractionOfItsPhase)
{
    WaveTableVisualizer visualizer;
    visualizer.setBounds (0, 0, 200, 100);
    // Whole cycles drop out: phase 3.6 counts as 0.6, and 0.6 x 128 = 76.8 is the table position
    // used below.
    visualizer.setCursor (3.6f, 0.3f);
    const auto centre = visualizer.getCursorCentre();
    EXPECT_FLOAT_EQ (centre.x, visualizer.xToPixel (0.6f, false, false));
    // Between entries 76 and 77 (e = 76.8): interpolated, 0.2 / 0.8.
    const float* table = visualizer.getTable();
    const float expected = 0.2f * table[76] + 0.8f * table[77];
    EXPECT_FLOAT_EQ (centre.y, visualizer.yToPixel (expected, true, false));

    // A square wave reads the nearest entry: e = 63.6 rounds to 64, the low half.
    visualizer.setWaveType ((juce::uint8) LfoWave::square);
    ASSERT_FALSE (visualizer.isInterpolated());
    // 63.6 lies just before the step of the square wave, so cutting it to 63 would read the other
    // half and put the dot on the wrong level.
    visualizer.setCursor (63.6f / 128.0f, 0.3f);
    EXPECT_FLOAT_EQ (visualizer.getCursorCentre().y, visualizer.yToPixel (visualizer.getTable()[64], true, false));
}

TEST (LarynthWaveTableVisualizer, DotNearTheRightEdgeWrapsToTheLeft)
{
    LookAndFeel_KR lookAndFeel;
    WaveTableVisualizer visualizer;
    visualizer.setLookAndFeel (&lookAndFeel);
    // At 200 px wide, phase 0.999 puts the centre at 199.8, so a dot of radius 10 runs to 209.8.
    // The 9.8 px beyond the right edge must appear from x = 0, where the probe at 3 finds them.
    visualizer.setBounds (0, 0, 200, 100);
    visualizer.setLabelFontHeight (20);
    visualizer.setWaveType ((juce::uint8) LfoWave::off); // a flat line through the middle
    visualizer.setCursor (0.999f, 0.5f);                    // radius 10 px around x = 200
    const auto image = krtest::paintToImage (visualizer);
    // A cursor of size 0 draws no dot, which gives a reference image with the same flat curve.
    visualizer.setCursor (0.0f, 0.0f);
    const auto hidden = krtest::paintToImage (visualizer);
    // 5 px below the centre: inside the dot, off the line.
    const float y = visualizer.getCursorCentre().y + 5.0f;
    auto differs = [&] (float x) { return krtest::probe (image, x, y).getARGB() != krtest::probe (hidden, x, y).getARGB(); };
    EXPECT_TRUE (differs (3.0f));    // the wrapped copy
    EXPECT_TRUE (differs (196.0f));  // the dot itself
    EXPECT_FALSE (differs (100.0f)); // nothing mid-way
    visualizer.setLookAndFeel (nullptr);
}

//==============================================================================
class LarynthLfoTest : public ::testing::Test
{
protected:
    // The processor comes first because the editor is built on it. Both sections' phases are then
    // read from the fixture's store, so the engine's own values can't disturb a test.
    void SetUp() override
    {
        processor = std::make_unique<LarynthProcessor>();
        editor = std::make_unique<LarynthEditor> (*processor);
        for (int section = 0; section < LarynthProcessor::numSections; ++section)
            editor->getDisplaySection (section).readPhasesFrom (published);
    }
    // The editor goes first, while the processor it was built on and the phase store are still
    // there.
    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }
    PluginParameter* sectionA (int snapshot, int offset)
    {
        return processor->getSnapshotParameter (snapshot, LarynthProcessor::sectionAOffset + offset);
    }
    // Writes only the store; a visualizer picks the phase up when its cursor callback runs.
    void setPhase (int section, float phase)
    {
        published.lfoPhase[(size_t) section].store (phase);
    }

    // The LFO phases as the audio thread would publish them.
    LarynthProcessor::Readouts published;
    std::unique_ptr<LarynthProcessor> processor;
    std::unique_ptr<LarynthEditor> editor;
};

TEST_F (LarynthLfoTest, PhaseParameterGivesTheOffsetInCycles)
{
    auto& visualizer = editor->getDisplaySection (0).getVisualizer();
    auto* phase = sectionA (0, LarynthProcessor::sectionLfoPhase);
    ASSERT_EQ (visualizer.getPhaseParameter(), phase);
    // The parameter is in percent of a cycle, so 25 becomes 0.25 and the ends of -100..100 become
    // one full cycle either way.
    const float cases[][2] = { { -100.0f, -1.0f }, { 0.0f, 0.0f }, { 100.0f, 1.0f }, { 25.0f, 0.25f } };
    for (const auto& c : cases)
    {
        phase->setRealValue (c[0]);
        // Listeners are called before this returns, so the offset can be checked without running
        // the message loop.
        phase->sendSynchronousChangeMessage();
        EXPECT_NEAR (visualizer.getPhaseOffset(), c[1], 1.0e-6f) << c[0];
    }
}

TEST_F (LarynthLfoTest, AnOffLfoHidesTheDotAtTheNextTick)
{
    // Two snapshots get different waves, so switching between them later turns the LFO off without
    // touching either wave parameter again.
    sectionA (0, LarynthProcessor::sectionLfoWave)->setStepIndex (LfoWave::sine);
    sectionA (2, LarynthProcessor::sectionLfoWave)->setStepIndex (LfoWave::off);
    // Lets pending change messages arrive, so the visualizer shows the sine before the dot is
    // checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    auto& visualizer = editor->getDisplaySection (0).getVisualizer();
    setPhase (0, 0.4f);
    // Called directly in place of waiting for a timer, which makes the tick happen at a known
    // point.
    visualizer.cursorCallback();
    EXPECT_FLOAT_EQ (visualizer.getCursorPhase(), 0.4f);
    EXPECT_FLOAT_EQ (visualizer.getCursorSize(), 0.3f);

    processor->getSnapshotIndexParameter()->setStepIndex (2);
    processor->getSnapshotIndexParameter()->sendSynchronousChangeMessage();
    // Selecting the snapshot must bind the visualizer to that snapshot's own wave parameter; the
    // checks below mean nothing otherwise.
    ASSERT_EQ (visualizer.getWaveParameter(), sectionA (2, LarynthProcessor::sectionLfoWave));
    setPhase (0, 0.6f); // the engine keeps running
    visualizer.cursorCallback();
    EXPECT_FLOAT_EQ (visualizer.getCursorSize(), 0.0f);
    EXPECT_EQ (visualizer.getType(), LfoWave::off);
}

TEST (LarynthLfoVisualizer, AHiddenVisualizerTicksSlowlyAndCallsNothing)
{
    // Built without parameters and never put on screen, which is the hidden state that the test
    // needs.
    LarynthEditor::LfoVisualizer visualizer (nullptr, nullptr);
    int calls = 0;
    visualizer.cursorCallback = [&calls] { ++calls; };
    EXPECT_EQ (visualizer.getTimerInterval(), LarynthEditor::LfoVisualizer::slowIntervalMs);
    // Two ticks by hand: neither may reach the callback, and the interval must still be the slow
    // one afterwards.
    visualizer.timerCallback();
    visualizer.timerCallback();
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (visualizer.getTimerInterval(), 200);
}

TEST_F (LarynthLfoTest, SettingTheSameWaveParameterAgainDoesNotReapplyIt)
{
    auto& visualizer = editor->getDisplaySection (1).getVisualizer();
    auto* wave = visualizer.getWaveParameter();
    ASSERT_NE (wave, nullptr);
    // Sets the shown wave behind the parameter's back, so a second reading of the parameter would
    // undo it and be noticed.
    visualizer.setWaveType ((juce::uint8) LfoWave::triangle); // differs from the parameter
    visualizer.setWaveParameter (wave);
    EXPECT_EQ (visualizer.getType(), LfoWave::triangle);
}
} // namespace
