// The spectrum editor's refresh on a real processor fed through processBlock
// at 48 kHz: the curve per analyser mode (a sine shows its peak where it is,
// "Off" and silence show none except where a trail fades), the poll rate
// while showing and hidden, the band panel's input level against the sine's
// known peak, the gain records marked read, and the enablement of each band's
// controls by its switch and the audition.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonSpectrumEditor.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>

#include <PeerMouse.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
// At 48 kHz a block lasts 10 ms, so one tick after every second block comes each 20 ms of audio.
constexpr int blockSize = 480;

void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// Like a plugin host and its window: audio goes in block by block, the editor sits on the desktop
// so that it counts as showing, and refreshes are called by hand, which ties them to audio time
// instead of the clock.
struct RefreshFixture
{
    explicit RefreshFixture (double rate = 48000.0)
        : sampleRate (rate)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setEditorShowing (true);
        lf.setTheme (0);
        editor = std::make_unique<BandeonSpectrumEditor> (processor.getReadouts().getAnalyzer(), processor);
        editor->setLookAndFeel (&lf);
        editor->setLabelFontHeight (12);
        editor->setUnitSize (14);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (*editor, juce::Rectangle<int> (0, 0, 768, 259));
        // JUCE reports an interval of 0 for a stopped timer, so an interval read after play was
        // set by a later refresh and is not left over from construction.
        editor->stopTimer(); // the test drives the ticks
    }
    // The desktop window refers to the editor and has to go first; then the look-and-feel is
    // detached while both objects still exist.
    ~RefreshFixture()
    {
        desktop.reset();
        editor->setLookAndFeel (nullptr);
        editor.reset();
    }

    // The steps are 0 Fill, 1 Stroke, 2 Blur, 3 Fade and 4 Off.
    void setMode (int step)
    {
        processor.getSpectrumAnalyzerMode()->setStepIndex ((juce::uint16) step);
        deliverMessages();
    }

    /** Plays a sine (amplitude 0 for silence) on both channels for a while,
        one refresh tick after every 20 ms. */
    void play (double seconds, float amplitude, double hz = 1000.0)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // Rounds up to whole blocks: 0.6 s at 48 kHz gives 60 blocks and 30 ticks.
        const int blocks = (int) std::ceil (seconds * sampleRate / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            // The buffer is filled afresh for each block because processBlock writes its output
            // into it. The phase runs on across blocks and calls, so consecutive plays join
            // without a jump that would spread energy over the spectrum.
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) phase++ / sampleRate);
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }
            processor.processBlock (buffer, midi);
            if (b % 2 == 1)
                editor->timerCallback();
        }
    }

    // The series count is checked first, since an empty graph may have no series 0 to ask for.
    int curvePoints() const { return editor->getNumSeries() > 0 ? editor->getSeries (0).numPoints : 0; }

    /** Frequency of the curve's highest point. */
    float peakFrequency() const
    {
        // Needs at least one point, which callers assert beforehand. Larger y means a higher level
        // here, not a lower pixel, and among equal points the lowest frequency wins.
        const auto s = editor->getSeries (0);
        int best = 0;
        for (int i = 1; i < s.numPoints; ++i)
            if (s.getY (i) > s.getY (best))
                best = i;
        return s.xValues[best];
    }

    // Declared first so that it is initialised before the members built after it; the constructor
    // and play both rely on it.
    const double sampleRate;
    BandeonProcessor processor;
    LookAndFeel_Bandeon lf;
    std::unique_ptr<BandeonSpectrumEditor> editor;
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
    juce::int64 phase = 0;
};
} // namespace

TEST (BandeonSpectrumRefresh, ASineShowsItsPeakInEveryDrawnMode)
{
    for (int mode : { 0, 1, 2, 3 })
    {
        RefreshFixture f;
        f.setMode (mode);
        f.play (0.6, 0.5f, 1000.0);

        ASSERT_GT (f.curvePoints(), 100) << "mode " << mode;
        // The difference is taken in octaves, where a semitone is 1/12, so the tolerance is the
        // same ratio above and below 1 kHz.
        EXPECT_NEAR (std::log2 (f.peakFrequency() / 1000.0f), 0.0f, 1.0f / 12.0f) << "mode " << mode << ": within a semitone of the sine";
    }
}

TEST (BandeonSpectrumRefresh, OffEmptiesTheCurveAndTheNextFrameBringsItBack)
{
    RefreshFixture f;
    f.play (0.4, 0.5f);
    ASSERT_GT (f.curvePoints(), 0);

    f.setMode (4);
    // The signal keeps playing while the mode is off, so an empty curve comes from the mode and
    // not from silence. The second stretch catches a curve that returns on later ticks.
    f.play (0.2, 0.5f);
    EXPECT_EQ (f.curvePoints(), 0);
    f.play (0.2, 0.5f);
    EXPECT_EQ (f.curvePoints(), 0) << "and stays empty";

    f.setMode (0);
    f.play (0.1, 0.5f);
    EXPECT_GT (f.curvePoints(), 0);
}

TEST (BandeonSpectrumRefresh, SilenceShowsNoCurveExceptAFadingTrail)
{
    struct Row
    {
        int mode;
        bool curve;
        const char* why;
    };
    const Row rows[] = {
        { 0, false, "Fill: no line on the floor" },
        { 1, false, "Stroke: no line on the floor" },
        { 2, true, "Blur: the trail keeps being fed" },
        { 3, true, "Fade: the trail keeps being fed" },
    };
    for (const auto& row : rows)
    {
        RefreshFixture f;
        f.setMode (row.mode);
        f.play (0.3, 0.5f);
        ASSERT_GT (f.curvePoints(), 0) << row.why;
        // Three seconds let the analyser's own levels decay. The assertion that follows confirms
        // it, so a curve still present must be a trail and not the end of the sine.
        f.play (3.0, 0.0f);
        ASSERT_LE (f.processor.getReadouts().getAnalyzer().getMaxBandLevelDb (0), -70.0f) << "the silence reached the analyser";
        EXPECT_EQ (f.curvePoints() > 0, row.curve) << row.why;
    }
}

TEST (BandeonSpectrumRefresh, PollsFastWhileShowingAndIdlesHiddenWithNoCurves)
{
    RefreshFixture f;
    f.play (0.3, 0.5f);
    ASSERT_GT (f.curvePoints(), 0);
    // 48 kHz: a frame every 1024 samples (21.3 ms) polls at 10 ms.
    EXPECT_EQ (f.editor->getTimerInterval(), 10);

    // Nothing changes until the next tick notices the hidden state, hence the short play before
    // the checks; that tick both clears the curve and slows the timer.
    f.editor->setVisible (false);
    f.play (0.1, 0.5f);
    EXPECT_EQ (f.editor->getTimerInterval(), BandeonSpectrumEditor::idleIntervalMs);
    EXPECT_EQ (f.curvePoints(), 0);

    f.editor->setVisible (true);
    f.play (0.2, 0.5f);
    EXPECT_EQ (f.editor->getTimerInterval(), 10);
    EXPECT_GT (f.curvePoints(), 0);

    // The editor is visible again at this point, so being disabled is the only reason left for it
    // to idle.
    f.editor->setEnabled (false);
    f.play (0.1, 0.5f);
    EXPECT_EQ (f.editor->getTimerInterval(), BandeonSpectrumEditor::idleIntervalMs) << "a disabled editor idles too";
    EXPECT_EQ (f.curvePoints(), 0);
}

TEST (BandeonSpectrumRefresh, PollIntervalByFrameInterval)
{
    // Frames come every 1024 samples of the analyser's input, which is
    // decimated by two while that keeps 20 kHz below its Nyquist frequency.
    struct Row
    {
        double rate;
        int intervalMs;
        const char* why;
    };
    // Halving 96 kHz leaves a Nyquist frequency of 24 kHz, above 20 kHz, so frames come every 1024
    // / 48000 = 21.3 ms. Halving 64 kHz would leave 16 kHz, so it stays undivided: 1024 / 64000 =
    // 16 ms, and the slower poll applies.
    const Row rows[] = {
        { 44100.0, 10, "23.2 ms frames" },
        { 48000.0, 10, "21.3 ms frames" },
        { 64000.0, 20, "16 ms frames: below 20 ms" },
        { 96000.0, 10, "decimated by 2: 21.3 ms frames" },
    };
    for (const auto& row : rows)
    {
        RefreshFixture f (row.rate);
        f.play (0.2, 0.5f);
        EXPECT_EQ (f.editor->getTimerInterval(), row.intervalMs) << row.rate << " Hz: " << row.why;
    }
}

TEST (BandeonSpectrumRefresh, BandPanelShowsTheSelectedBandsInputLevel)
{
    RefreshFixture f;
    // One band: its input is the whole signal, a sine of peak 0.5 (-6.02 dB).
    f.play (0.5, 0.5f);
    const float shown = f.editor->getInfoDisplay()->graph->getInputLevel();
    EXPECT_NEAR (shown, -6.02f, 1.5f);

    // No crossover is switched on, so this covers just band 0. A consumed record means that a
    // refresh has read it.
    for (int n = 0; n < f.processor.getNumBands(); ++n)
    {
        EXPECT_TRUE (f.processor.getReadouts().getBandMinGainMeter (n).isConsumed());
        EXPECT_TRUE (f.processor.getReadouts().getBandMaxGainMeter (n).isConsumed());
    }
}

TEST (BandeonSpectrumRefresh, BandControlsFollowTheBandSwitchAndTheAudition)
{
    RefreshFixture f;
    // Crossovers at 300 and 3000 Hz make the three bands that the table's columns stand for.
    for (int slot : { 0, 1 })
    {
        f.processor.getCrossoverFrequency (slot)->setRealValue (slot == 0 ? 300.0f : 3000.0f);
        f.processor.getCrossoverEnable (slot)->setStepIndex (1);
    }
    deliverMessages();

    struct Row
    {
        int disabledBand; // band whose "Enable" is off, -1 none
        int audition;     // "Audition" step
        bool enabled[3];
        const char* why;
    };
    // A band's controls are enabled when its own switch is on and the audition is either 0 or that
    // band's index plus one. Step 3 thus leaves only band 2, and with band 2 switched off nothing
    // remains enabled.
    const Row rows[] = {
        { -1, 0, { true, true, true }, "all on, no audition" },
        { 1, 0, { true, false, true }, "band 1 switched off" },
        { -1, 3, { false, false, true }, "auditioning band 2" },
        { 2, 3, { false, false, false }, "auditioning a band that is off" },
    };
    for (const auto& row : rows)
    {
        // The fixture is shared by the rows, so all three switches are written each time;
        // otherwise a band switched off by one row would stay off in the next.
        for (int n = 0; n < 3; ++n)
            f.processor.getBand (n).enable->setStepIndex (n == row.disabledBand ? 0 : 1);
        f.processor.getAudition()->setStepIndex ((juce::uint16) row.audition);
        deliverMessages();
        f.play (0.1, 0.5f);

        for (int n = 0; n < 3; ++n)
        {
            const bool expected = row.enabled[n];
            EXPECT_EQ (f.editor->getInputMeter (n)->isEnabled(), expected) << row.why << ", band " << n;
            EXPECT_EQ (f.editor->getMakeupMeter (n)->isEnabled(), expected) << row.why << ", band " << n;
            EXPECT_EQ (f.editor->getMakeupHandle (n)->isEnabled(), expected) << row.why << ", band " << n;
            // Each band has two threshold handles, and both must follow the same rule as its
            // meters.
            for (int curve : { 0, 1 })
                EXPECT_EQ (f.editor->getThresholdHandle (n, curve)->isEnabled(), expected) << row.why << ", band " << n;
        }
    }
}
