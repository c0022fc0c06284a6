// What the parameter application hands the engine, seen through the engine's
// readable state and through the audio it then produces.
#include <bandeon/BandeonProcessor.h>

#include <common/MessagePump.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Sets parameters on a prepared processor and checks what reaches the engine. Some tests call
// applyParameters and read the engine's curves, band count, analyser or latency; others render a
// signal through processBlock, which picks up changed parameters itself, and measure the result.
// Latency is the exception to this direct path, because the new value is reported later from the
// message thread and the test has to pump messages for it.
constexpr double testRate = 48000.0;

struct ApplicationFixture : ::testing::Test
{
    BandeonProcessor processor;

    // Runs before each test, so the engine has its rate and buffers before anything is applied or
    // rendered.
    void SetUp() override
    {
        processor.setRateAndBufferSizeDetails (testRate, 512);
        processor.prepareToPlay (testRate, 512);
    }

    // Runs a stereo sine through the processor and returns the RMS ratio of
    // output to input over the last half, after the gains have settled.
    double gainForSine (float frequency, float amplitude = 0.1f, double seconds = 0.4)
    {
        // 0.4 s is 19200 samples, rounded up by the loop to 38 blocks. Measuring begins with the
        // first block that starts at or after 9600, which is sample 9728.
        const int total = (int) (seconds * testRate);
        // Channels 0 and 1 carry the sine; 2 and 3 stay silent. The block is processed in place,
        // so it is cleared and refilled each time round.
        juce::AudioBuffer<float> block (4, 512);
        juce::MidiBuffer midi;
        double inSquares = 0.0, outSquares = 0.0;
        for (int position = 0; position < total; position += 512)
        {
            block.clear();
            for (int i = 0; i < 512; ++i)
            {
                // The phase comes from the absolute sample position, which keeps the sine
                // continuous across block borders; a jump there would add other frequencies.
                const float x = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (position + i) / testRate);
                block.setSample (0, i, x);
                block.setSample (1, i, x);
                // The input has to be summed before processBlock overwrites it. One channel is
                // counted on both sides, so the ratio stays that of a single channel.
                if (position >= total / 2)
                    inSquares += (double) x * x;
            }
            processor.processBlock (block, midi);
            if (position >= total / 2)
                for (int i = 0; i < 512; ++i)
                    outSquares += (double) block.getSample (0, i) * block.getSample (0, i);
        }
        // A ratio of energies ignores phase, so delay or phase shift from the filters does not
        // disturb the gain.
        return std::sqrt (outSquares / inSquares);
    }

    static void setReal (PluginParameter* p, float value) { p->setRealValue (value); }
};
} // namespace

TEST (ParameterApplication, DecibelConversionAtItsWorkedValues)
{
    EXPECT_EQ (BandeonProcessor::decibelsToGain (0.0f), 1.0f);
    EXPECT_NEAR (BandeonProcessor::decibelsToGain (6.0f), 1.9954f, 0.002f);
    EXPECT_NEAR (BandeonProcessor::decibelsToGain (-30.0f), 0.031623f, 0.0001f);
    EXPECT_NEAR (BandeonProcessor::decibelsToGain (-160.0f), 0.0f, 1e-7f);
    // Dividing by the exact value turns the tolerance into a relative one, 0.4 % over the whole
    // span, where an absolute one would be too loose at -40 dB.
    for (float db = -40.0f; db <= 40.0f; db += 0.7f)
        EXPECT_NEAR (BandeonProcessor::decibelsToGain (db) / std::pow (10.0f, db / 20.0f), 1.0f, 0.004f) << db;
}

TEST_F (ApplicationFixture, GainsReachTheEngineInDecibels)
{
    EXPECT_NEAR (gainForSine (1000.0f), 1.0, 0.002);

    setReal (processor.getBand (0).makeup, 6.0f);
    EXPECT_NEAR (gainForSine (1000.0f), 1.9954, 0.01);

    // Each gain returns to 0 dB before the next is tried, so one stage at a time accounts for the
    // measured factor.
    setReal (processor.getBand (0).makeup, 0.0f);
    setReal (processor.getInputGain(), -30.0f);
    EXPECT_NEAR (gainForSine (1000.0f), 0.031623, 0.0003);

    setReal (processor.getInputGain(), 0.0f);
    setReal (processor.getOutputGain(), 6.0f);
    EXPECT_NEAR (gainForSine (1000.0f), 1.9954, 0.01);

    // Amount 0 leaves the signal dry, whatever the band does.
    setReal (processor.getOutputGain(), 0.0f);
    setReal (processor.getBand (0).makeup, 12.0f);
    // Step 0 is 0 %. Fully wet, the 12 dB of makeup would show as a factor of about 4.
    processor.getAmount()->setStepIndex (0);
    EXPECT_NEAR (gainForSine (1000.0f), 1.0, 0.01);
}

TEST_F (ApplicationFixture, DisabledBandIsNeutralButKeepsItsSettingsInTheEngine)
{
    // No crossover is on, so band 0 spans the whole spectrum and its settings affect the test
    // tone.
    auto& band = processor.getBand (0);
    setReal (band.threshold[0], -50.0f);
    band.ratio[0]->setStepIndex (190); // 20:1
    setReal (band.knee[0], 6.0f);
    setReal (band.range[0], 30.0f);
    setReal (band.makeup, 12.0f);
    setReal (band.midSide, 100.0f);
    setReal (band.saturationAmount, 100.0f);
    setReal (band.saturationDrive, 20.0f);

    processor.applyParameters();
    EXPECT_FLOAT_EQ (processor.getEngine().getCurve (0, 0).ratio, 20.0f);
    // Shows that the settings do alter the signal; without this, the unity gain measured after
    // disabling would prove little.
    EXPECT_LT (gainForSine (1000.0f, 0.5f), 0.9);

    band.enable->setStepIndex (0);
    processor.applyParameters();
    const auto& curve = processor.getEngine().getCurve (0, 0);
    // Disabling replaces the ratio by 1:1, which compresses nothing, while threshold, knee and
    // range pass through unchanged.
    EXPECT_FLOAT_EQ (curve.ratio, 1.0f);
    EXPECT_FLOAT_EQ (curve.threshold, -50.0f);
    EXPECT_FLOAT_EQ (curve.knee, 6.0f);
    EXPECT_FLOAT_EQ (curve.range, 30.0f);
    EXPECT_FLOAT_EQ (processor.getEngine().getCurve (0, 1).ratio, 1.0f);
    EXPECT_NEAR (gainForSine (1000.0f, 0.5f), 1.0, 0.005);
}

TEST_F (ApplicationFixture, CrossoversFollowTheEnabledSlots)
{
    processor.applyParameters();
    EXPECT_EQ (processor.getEngine().getFilterBank().getNumBands(), 1);

    // Switched on out of order: slots 2, 6 and 9 stand at 3000, 7000 and 10000 Hz and divide the
    // spectrum into four bands.
    for (int slot : { 6, 2, 9 })
        processor.getCrossoverEnable (slot)->setStepIndex (1);
    processor.applyParameters();
    EXPECT_EQ (processor.getEngine().getFilterBank().getNumBands(), 4);

    // Band positions follow frequency, not slots: position 0 is below 3000 Hz
    // (slot 2), position 3 above 10000 Hz (slot 9).
    setReal (processor.getBand (0).makeup, 6.0f);
    EXPECT_NEAR (gainForSine (200.0f), 1.9954, 0.02);
    EXPECT_NEAR (gainForSine (18000.0f), 1.0, 0.02);
    setReal (processor.getBand (0).makeup, 0.0f);
    setReal (processor.getBand (3).makeup, -6.0f);
    EXPECT_NEAR (gainForSine (200.0f), 1.0, 0.02);
    EXPECT_NEAR (gainForSine (18000.0f), 0.5012, 0.02);

    for (int slot = 0; slot < 11; ++slot)
        processor.getCrossoverEnable (slot)->setStepIndex (0);
    processor.applyParameters();
    EXPECT_EQ (processor.getEngine().getFilterBank().getNumBands(), 1);
}

TEST_F (ApplicationFixture, AuditionDefaultHearsEverythingAndABandAloneOtherwise)
{
    processor.getCrossoverEnable (0)->setStepIndex (1); // 1000 Hz
    EXPECT_NEAR (gainForSine (8000.0f), 1.0, 0.02);

    // The range starts at -1, so step 0 means no audition and step n selects band n - 1.
    processor.getAudition()->setStepIndex (1); // band 0, below 1000 Hz
    EXPECT_LT (gainForSine (8000.0f), 0.05);
    EXPECT_NEAR (gainForSine (100.0f), 1.0, 0.05);
}

TEST_F (ApplicationFixture, AutomaticReleaseIgnoresTheReleaseParameter)
{
    auto& band = processor.getBand (0);
    setReal (band.threshold[0], -40.0f);
    band.ratio[0]->setStepIndex (190);

    const auto render = [this]
    {
        // Clears what the previous render left behind; the runs are compared sample by sample, so
        // they must start from the same state.
        processor.reset();
        // A loud burst, then a quiet tail in which the release shows.
        juce::AudioBuffer<float> block (4, 480);
        juce::MidiBuffer midi;
        std::vector<float> out;
        for (int n = 0; n < 40; ++n)
        {
            block.clear();
            // 100 ms at 0.8 (about -2 dB), then 300 ms at 0.05 (-26 dB). Both exceed the -40 dB
            // threshold, but the tail needs less reduction, so the gain has to recover at the
            // release speed.
            const float amplitude = n < 10 ? 0.8f : 0.05f;
            for (int i = 0; i < 480; ++i)
            {
                const float x = amplitude * (float) std::sin (0.13 * (n * 480 + i));
                block.setSample (0, i, x);
                block.setSample (1, i, x);
            }
            processor.processBlock (block, midi);
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + 480);
        }
        return out;
    };

    band.autoRelease->setStepIndex (1);
    setReal (band.release, 30.0f);
    const auto fastSetting = render();
    setReal (band.release, 1000.0f);
    const auto slowSetting = render();
    EXPECT_EQ (fastSetting, slowSetting);

    band.autoRelease->setStepIndex (0);
    // The release parameter is still at 1000 ms from the last automatic run.
    const auto slowRelease = render();
    setReal (band.release, 30.0f);
    const auto fastRelease = render();
    EXPECT_NE (slowRelease, fastRelease);
}

TEST_F (ApplicationFixture, OnlyHqModeAndLimiterStartALatencyUpdate)
{
    processor.applyParameters();
    // A pending report goes out on a message-thread timer, late on a loaded machine.
    krtest::pumpMessagesUntil ([&] { return ! processor.isLatencyReportPending(); }, 5000);
    // A report left over from preparation would make every check in the loop below fail for the
    // wrong reason.
    ASSERT_FALSE (processor.isLatencyReportPending());

    for (int slot = 0; slot < BandeonProcessor::numParameters; ++slot)
    {
        if (slot == BandeonProcessor::hqModeSlot || slot == BandeonProcessor::limiterEnableSlot)
            continue;
        auto* p = processor.getParameterForSlot (slot);
        const auto original = p->getStepIndex();
        // Moves to a neighbouring step and wraps at the top, so the value changes even for a
        // parameter at its maximum: Amount goes from step 100 to 0.
        p->setStepIndex ((juce::uint16) ((original + 1) % p->numSteps));
        processor.applyParameters();
        EXPECT_FALSE (processor.isLatencyReportPending()) << p->paramID;
        // Restored and applied again so that each parameter is tested against the defaults and
        // changes do not pile up.
        p->setStepIndex (original);
        processor.applyParameters();
    }

    // HQ mode stays on while the limiter is tested, so the second round must change the latency on
    // top of the first.
    for (auto* p : { processor.getHqMode(), processor.getLimiterEnable() })
    {
        SCOPED_TRACE (p->paramID);
        const int before = processor.getLatencySamples();
        p->setStepIndex (1);
        processor.applyParameters();
        EXPECT_TRUE (processor.isLatencyReportPending());
        EXPECT_EQ (processor.getLatencySamples(), before); // only the message thread reports it

        EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ! processor.isLatencyReportPending(); }));
        EXPECT_EQ (processor.getLatencySamples(), processor.getEngine().getLatencySamples());
        EXPECT_NE (processor.getLatencySamples(), before);
    }
}

TEST_F (ApplicationFixture, SpectrumVisibilitySwitchesTheAnalyser)
{
    auto& analyzer = processor.getEngine().getAnalyzer();
    EXPECT_FALSE (analyzer.isEnabled());

    processor.setEditorShowing (true);
    processor.applyParameters();
    EXPECT_TRUE (analyzer.isEnabled());

    // Consumes the flag first, so that new data seen after switching off can only stem from the
    // switch itself.
    analyzer.takeNewData();
    processor.setEditorShowing (false);
    processor.applyParameters();
    EXPECT_FALSE (analyzer.isEnabled());
    EXPECT_TRUE (analyzer.hasNewData()); // the reader redraws the cleared spectrum
}
