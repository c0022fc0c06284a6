/*
 * Drives PhasoscopeProcessor directly, without the built bundle or an editor, and checks its
 * parameters, programs, audio pass-through, measurements and saved state. Expected values stand in
 * hand-written tables that the tests walk row by row. For audio tests, PreparedScope sets the bus
 * layout and prepares the processor, noise() makes repeatable input from a seed, and process()
 * feeds it in blocks, in place. What the audio thread measured is then read from getReadouts():
 * mean squares, the sample FIFO and the band analyser. Parameters and the editor-showing flag are
 * set before the blocks that should obey them.
 */
#include <phasoscope/PhasoscopeProcessor.h>

#include <core/state/StateDocument.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include <cmath>

namespace
{
// What one parameter must report to the host. Steps count both ends of the range, so one step is
// (maximum - minimum) / (steps - 1): 2.0 / 20 = 0.1 s for FadeTime and 375 / 375 = 1 % for Zoom.
struct ParameterRow
{
    // Also the parameter's index in the host's list.
    int slot;
    const char* identifier;
    const char* name;
    const char* unit;
    int steps;
    float minimum, maximum;
    // The parameter's own default, which may differ from the first program: Line defaults to step
    // 0 here, while program "Default" sets it to 5.
    int defaultStep;
    // Only a flag as far as steps go: Zoom is marked logarithmic, yet its steps stay 1 % apart, as
    // step 71 = 25 + 71 = 96 % in the programs below.
    bool logarithmic;
};

// Written out from the product's parameter list; default steps worked out by
// hand as (steps - 1) * (default - min) / (max - min).
const ParameterRow parameterRows[] = {
    { 0, "Bypass", "Bypass", "", 2, 0.0f, 1.0f, 0, false },
    { 1, "Line", "Line", "", 11, 0.0f, 10.0f, 0, false },
    { 2, "FadeTime", "Time", "s", 21, 0.0f, 2.0f, 5, false },
    { 3, "BlurSize", "Blur", "", 11, 0.0f, 10.0f, 1, false },
    { 4, "Zoom", "Zoom", "%", 376, 25.0f, 400.0f, 75, true },
    { 5, "Log", "Log", "", 2, 0.0f, 1.0f, 1, false },
    { 6, "Slow", "Slow", "", 2, 0.0f, 1.0f, 0, false },
};

// What selecting one program must set.
struct ProgramRow
{
    const char* name;
    // Step indices, not real values: fadeTime 4 means 4 x 0.1 = 0.4 s.
    int bypass, line, fadeTime, blurSize, zoom;
    // The real value that the zoom step must give, so the step and its conversion are both
    // checked.
    float zoomPercent;
};

// Rows stand in program order, since the test uses the program number as the row index.
const ProgramRow programRows[] = {
    { "Default", 0, 5, 4, 1, 71, 96.0f },
    { "Fine detail", 0, 2, 0, 0, 75, 100.0f },
    { "Long fade time", 1, 1, 10, 1, 75, 100.0f },
    { "Faded blur", 0, 2, 5, 6, 75, 100.0f },
    { "Clear lines", 0, 7, 0, 0, 75, 100.0f },
    { "Where are my glasses", 0, 6, 6, 6, 75, 100.0f },
    { "200% zoom", 0, 0, 5, 1, 175, 200.0f },
    { "400% zoom", 0, 0, 5, 1, 375, 400.0f },
};

// White noise from -1 to just under 1. Channels are filled one after another from one generator,
// so they differ from each other, and equal arguments give equal buffers.
juce::AudioBuffer<float> noise (int channels, int samples, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    return buffer;
}

// Runs the whole buffer through the processor in place. The last block takes what is left: 1234
// samples in blocks of 100 make twelve full blocks and one of 34. The block size must be above 0,
// or the loop would not advance.
void process (PhasoscopeProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const int n = juce::jmin (blockSize, buffer.getNumSamples() - start);
        // Refers to the caller's samples from start on and copies nothing, so the output lands in
        // the caller's buffer. The buffer needs as many channels as the wider of input and output.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        processor.processBlock (block, midi);
    }
}

// A processor ready for processBlock. It cannot be shared between cases without carrying over
// averages and FIFO contents, so the tests build a new one for each case.
struct PreparedScope
{
    explicit PreparedScope (double sampleRate = 48000.0, int inputs = 2, int outputs = 2)
    {
        // A copy of the current layout, edited and handed back as a whole, because input and
        // output have to be judged together.
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (inputs);
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (outputs);
        // The layout comes before prepareToPlay, as juce expects buses to change only while
        // processing is stopped. EXPECT is used because gtest's ASSERT returns from the function,
        // which a constructor does not allow.
        EXPECT_TRUE (processor.setBusesLayout (layout));
        processor.setRateAndBufferSizeDetails (sampleRate, 512);
        processor.prepareToPlay (sampleRate, 512);
    }

    // Dereferences without a check, so the slot must be one that exists.
    PluginParameter& parameter (int slot) { return *processor.getParameterForSlot (slot); }

    PhasoscopeProcessor processor;
};
} // namespace

TEST (PhasoscopeProcessor, ParametersAsListed)
{
    PhasoscopeProcessor processor;
    // ASSERT stops the test on a wrong count, before the loop below indexes the host list by slot.
    ASSERT_EQ (processor.getParameters().size(), 7);
    for (const auto& row : parameterRows)
    {
        auto* p = processor.getParameterForSlot (row.slot);
        // Checked first because the remaining lines of the loop dereference it.
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), row.identifier);
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getLabel(), row.unit) << row.identifier;
        EXPECT_EQ (p->numSteps, row.steps) << row.identifier;
        EXPECT_EQ (p->getMinimum(), row.minimum) << row.identifier;
        EXPECT_EQ (p->getMaximum(), row.maximum) << row.identifier;
        EXPECT_EQ (p->getDefaultStepIndex(), row.defaultStep) << row.identifier;
        EXPECT_EQ (p->isLogarithmic(), row.logarithmic) << row.identifier;
        EXPECT_FALSE (p->isGlobal()) << row.identifier;
        EXPECT_EQ (processor.getParameters()[row.slot], p) << "slot order is the host order";
    }
    // The host's bypass control and slot 0 must be the same object, so switching either one
    // switches both.
    EXPECT_EQ (processor.getBypassParameter(), processor.getParameterForSlot (0));
}

TEST (PhasoscopeProcessor, IdentityAndBuses)
{
    PhasoscopeProcessor processor;
    EXPECT_EQ (processor.getName(), "KR_Phasoscope_v1");
    EXPECT_EQ (processor.getAlternateDisplayNames(), juce::StringArray ({ "KR_Phasoscope_v1", "KR Phasoscope", "Phasoscope" }));
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);

    struct LayoutCase
    {
        juce::AudioChannelSet in, out;
        bool supported;
    };
    const LayoutCase cases[] = {
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::quadraphonic(), juce::AudioChannelSet::stereo(), false },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::create5point1(), false },
    };
    // The question alone is asked and the processor keeps its layout, so the cases do not affect
    // each other. All four pairings of mono and stereo pass, and one side that is wider is enough
    // for a refusal.
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (PhasoscopeProcessor, DefaultBankPrograms)
{
    PhasoscopeProcessor processor;
    ASSERT_EQ (processor.getNumPrograms(), 8);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Visit the programs from the last down, so every one is a real change.
    for (int index = 7; index >= 0; --index)
    {
        const auto& row = programRows[index];
        // No block is processed in this test, so the parameters have to change within this call.
        processor.setCurrentProgram (index);
        ASSERT_EQ (processor.getCurrentProgram(), index);
        EXPECT_EQ (processor.getProgramName (index), row.name);

        EXPECT_EQ (processor.getParameterForSlot (0)->getStepIndex(), row.bypass) << row.name;
        EXPECT_EQ (processor.getParameterForSlot (1)->getStepIndex(), row.line) << row.name;
        EXPECT_EQ (processor.getParameterForSlot (2)->getStepIndex(), row.fadeTime) << row.name;
        EXPECT_EQ (processor.getParameterForSlot (3)->getStepIndex(), row.blurSize) << row.name;
        EXPECT_EQ (processor.getParameterForSlot (4)->getStepIndex(), row.zoom) << row.name;
        EXPECT_NEAR (processor.getParameterForSlot (4)->getRealValue(), row.zoomPercent, 1e-3f) << row.name;
        EXPECT_EQ (processor.getParameterForSlot (5)->getStepIndex(), 1) << "Log is absent from the bank: default on";
        EXPECT_EQ (processor.getParameterForSlot (6)->getStepIndex(), 0) << "Slow is absent from the bank: default off";
    }
    // The index just past the last program and a negative one both give an empty name.
    EXPECT_EQ (processor.getProgramName (8), "");
    EXPECT_EQ (processor.getProgramName (-1), "");
}

// Paused or not, watched by an editor or not, the audio must come out unchanged to the last bit.
TEST (PhasoscopeProcessor, TenSecondsOfStereoPassBitExact)
{
    struct Case
    {
        double sampleRate;
        bool bypass;
        bool editorShowing;
    };
    const Case cases[] = {
        { 44100.0, false, false }, { 44100.0, true, false }, { 48000.0, false, true }, { 48000.0, true, true },
    };
    // Taken in turn, 1 + 7 + 512 + 4096 + 333 = 4949 samples a round. 4096 is more than the 512
    // announced in prepareToPlay, so the larger block is covered as well.
    const int blockSizes[] = { 1, 7, 512, 4096, 333 };

    for (const auto& c : cases)
    {
        PreparedScope scope (c.sampleRate);
        scope.parameter (PhasoscopeProcessor::bypassSlot).setStepIndex (c.bypass ? 1 : 0);
        scope.processor.setEditorShowing (c.editorShowing);

        const int length = (int) (10.0 * c.sampleRate);
        const auto input = noise (2, length, (int) c.sampleRate);
        // A deep copy: the processor works in place, and the untouched input is needed for the
        // comparison.
        auto buffer = input;
        juce::MidiBuffer midi;
        for (int start = 0, b = 0; start < length; ++b)
        {
            // The remaining length limits the last block, so the loop ends exactly at the end of
            // the buffer.
            const int n = juce::jmin (blockSizes[b % 5], length - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, n);
            scope.processor.processBlock (block, midi);
            start += n;
        }
        // memcmp compares bits, not values, so even a zero that changed its sign would be found.
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (std::memcmp (buffer.getReadPointer (ch), input.getReadPointer (ch), sizeof (float) * (size_t) length), 0)
                << c.sampleRate << " Hz, bypass " << c.bypass << ", channel " << ch;
    }
}

TEST (PhasoscopeProcessor, MonoInputPlaysOnBothOutputsAndCorrelatesFully)
{
    PreparedScope scope (44100.0, 1, 2);
    auto buffer = noise (2, 4000, 3);
    juce::AudioBuffer<float> expected (1, 4000);
    // The first channel is kept before processing overwrites it.
    expected.copyFrom (0, 0, buffer, 0, 0, 4000);
    buffer.applyGain (1, 0, 4000, 1000.0f); // what the host left in the unused channel

    process (scope.processor, buffer, 512);
    for (int i = 0; i < 4000; ++i)
    {
        ASSERT_EQ (buffer.getSample (0, i), expected.getSample (0, i));
        ASSERT_EQ (buffer.getSample (1, i), expected.getSample (0, i));
    }

    // Above zero first, because three averages that never ran would also be equal. Exact equality
    // then holds because with l = r the products l * l, r * r and l * r are the same number at
    // each sample.
    const float left = scope.processor.getReadouts().leftPower.load();
    EXPECT_GT (left, 0.0f);
    EXPECT_EQ (scope.processor.getReadouts().rightPower.load(), left);
    EXPECT_EQ (scope.processor.getReadouts().crossPower.load(), left);
}

TEST (PhasoscopeProcessor, SmoothingCoefficientFollowsSlow)
{
    struct Case
    {
        bool slow;
        // The weight kept from the old average, exp (-2 / (N + 1)). At 48 kHz N is 48000 samples,
        // one second, with Slow on and 9600, a fifth of a second, with it off.
        double expectedA;
    };
    for (const auto& c : { Case { true, std::exp (-2.0 / 48001.0) }, Case { false, std::exp (-2.0 / 9601.0) } })
    {
        PreparedScope scope (48000.0);
        // Set before the first block, since the single sample below has to be averaged with the
        // chosen coefficient.
        scope.parameter (PhasoscopeProcessor::slowSlot).setStepIndex (c.slow ? 1 : 0);

        // One sample of 1 from rest gives a mean square of exactly 1 - a.
        juce::AudioBuffer<float> buffer (2, 1);
        buffer.setSample (0, 0, 1.0f);
        // Opposite signs give both squares +1 and the product -1, so the cross average must come
        // out as the negative of the other two.
        buffer.setSample (1, 0, -1.0f);
        process (scope.processor, buffer, 1);
        // 1 - a is about 4.17e-5 with Slow on and 2.08e-4 with it off, so a tolerance of 1e-7
        // tells the two apart clearly.
        EXPECT_NEAR (scope.processor.getReadouts().leftPower.load(), 1.0 - c.expectedA, 1e-7);
        EXPECT_NEAR (scope.processor.getReadouts().rightPower.load(), 1.0 - c.expectedA, 1e-7);
        EXPECT_NEAR (scope.processor.getReadouts().crossPower.load(), -(1.0 - c.expectedA), 1e-7);
    }
}

TEST (PhasoscopeProcessor, BypassPausesMeasurementButNotAudio)
{
    PreparedScope scope;
    // Moves the averages and the FIFO away from their starting values, so that a reset during
    // bypass would be noticed as well as an update.
    auto warmUp = noise (2, 1000, 5);
    process (scope.processor, warmUp, 256);

    const auto writePosition = scope.processor.getReadouts().fifo.getWritePosition();
    const float left = scope.processor.getReadouts().leftPower.load();
    const float cross = scope.processor.getReadouts().crossPower.load();

    scope.parameter (PhasoscopeProcessor::bypassSlot).setStepIndex (1);
    // Different noise from the warm-up, so averages that kept running would move.
    const auto input = noise (2, 3000, 6);
    auto buffer = input;
    process (scope.processor, buffer, 333);

    // The write position stands still, so nothing was added to the FIFO. The averages keep their
    // last values rather than falling to zero.
    EXPECT_EQ (scope.processor.getReadouts().fifo.getWritePosition(), writePosition);
    EXPECT_EQ (scope.processor.getReadouts().leftPower.load(), left);
    EXPECT_EQ (scope.processor.getReadouts().crossPower.load(), cross);
    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (1, i), input.getSample (1, i));
}

TEST (PhasoscopeProcessor, FifoReceivesEveryUnpausedSample)
{
    PreparedScope scope;
    auto buffer = noise (2, 1234, 7);
    // Copied before processing, so the FIFO is compared with what went in, not with what came out.
    const auto input = buffer;
    process (scope.processor, buffer, 100);

    auto& fifo = scope.processor.getReadouts().fifo;
    // All samples fit without loss. Since reading runs one behind writing, the newest sample,
    // input index 1233, would be at offset 1234, just past the ready range.
    ASSERT_EQ (fifo.getNumReady(), 1234u);
    // The first ready sample is the cleared value, the rest the input in order.
    for (uint32_t k = 1; k < 1234; ++k)
    {
        ASSERT_EQ (fifo.readSample (0, k), input.getSample (0, (int) k - 1));
        ASSERT_EQ (fifo.readSample (1, k), input.getSample (1, (int) k - 1));
    }
}

// A running average feeds its old value back in, so one NaN would stay in it for good. The bad
// values sit early in the block, and the zeros after them give the averages a chance to show
// whether they recovered.
TEST (PhasoscopeProcessor, NonFiniteInputDoesNotStickInTheAverages)
{
    PreparedScope scope;
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    buffer.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 20, std::numeric_limits<float>::infinity());
    process (scope.processor, buffer, 64);
    EXPECT_TRUE (std::isfinite (scope.processor.getReadouts().leftPower.load()));
    EXPECT_TRUE (std::isfinite (scope.processor.getReadouts().rightPower.load()));
    // The product suffers from either channel: NaN times 0 at sample 10 and 0 times infinity at
    // sample 20 are both NaN.
    EXPECT_TRUE (std::isfinite (scope.processor.getReadouts().crossPower.load()));
}

// Audio runs after each change of the flag and before each check, because the analyser may be
// switched by the block rather than by the setter.
TEST (PhasoscopeProcessor, AnalyserRunsOnlyWhileTheEditorShows)
{
    PreparedScope scope (44100.0);
    auto buffer = noise (2, 8192, 8);
    process (scope.processor, buffer, 512);
    EXPECT_FALSE (scope.processor.getReadouts().analyzer.isEnabled());

    scope.processor.setEditorShowing (true);
    process (scope.processor, buffer, 512);
    EXPECT_TRUE (scope.processor.getReadouts().analyzer.isEnabled());

    scope.processor.setEditorShowing (false);
    process (scope.processor, buffer, 512);
    EXPECT_FALSE (scope.processor.getReadouts().analyzer.isEnabled());
}

// Equal channels must correlate at +1 and inverted ones at -1 in each band checked. The sign does
// not change the level, so the level difference is about 0 both times.
TEST (PhasoscopeProcessor, BandCorrelationsOfIdenticalAndOppositeChannels)
{
    struct Case
    {
        float rightSign;
        float expectedCorrelation;
    };
    for (const auto& c : { Case { 1.0f, 1.0f }, Case { -1.0f, -1.0f } })
    {
        PreparedScope scope (44100.0);
        scope.processor.setEditorShowing (true);

        // One second of noise, over ten times the 4096 samples of one analysis. The right
        // channel's own noise is replaced by the signed left channel.
        auto buffer = noise (2, 44100, 9);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (1, i, c.rightSign * buffer.getSample (0, i));
        process (scope.processor, buffer, 512);

        auto& analyzer = scope.processor.getReadouts().analyzer;
        const float* correlations = analyzer.getCorrelations();
        const float* differences = analyzer.getLevelDifferences();
        const float* centres = analyzer.getBandFrequencies();
        // Keeps the loop from passing only because there were no bands to check.
        ASSERT_GT (analyzer.getNumBands(), 30);
        for (int band = 0; band < analyzer.getNumBands(); ++band)
        {
            // Leaves out the lowest bands: at this rate 3 of the 41, as BandLayoutPerSampleRate
            // counts 38 from 30 Hz up.
            if (centres[band] < 30.0f)
                continue;
            EXPECT_NEAR (correlations[band], c.expectedCorrelation, 1e-4f) << "band " << band;
            EXPECT_NEAR (differences[band], 0.0f, 1e-2f) << "band " << band;
        }
    }
}

TEST (PhasoscopeProcessor, BandLayoutPerSampleRate)
{
    struct Case
    {
        double sampleRate;
        int bands;
        // The lowest centre is half the spacing of the 4096-point analysis: 44100 / 4096 / 2 =
        // 5.38 Hz and 48000 / 4096 / 2 = 5.86 Hz.
        float lowest, highest;
        // -1 means the count is not checked for that rate.
        int bandsFrom30HzTo20kHz;
    };
    // Band counts and centre ranges of constant-Q bands with Q = 3 over a
    // 4096-point analysis limited to 20 kHz, worked out for these rates.
    const Case cases[] = {
        { 44100.0, 41, 5.38f, 18179.0f, 38 },
        { 48000.0, 40, 5.86f, 17339.0f, -1 },
        { 96000.0, 40, 5.86f, 17339.0f, -1 }, // decimated by 2: the 48 kHz layout
    };
    for (const auto& c : cases)
    {
        PreparedScope scope (c.sampleRate);
        scope.processor.setEditorShowing (true);
        // One short block is enough, since only the layout is read here and no analysis result.
        auto buffer = noise (2, 512, 1);
        process (scope.processor, buffer, 512);

        auto& analyzer = scope.processor.getReadouts().analyzer;
        const float* centres = analyzer.getBandFrequencies();
        // ASSERT, because the highest centre is read at index bands - 1 and must exist.
        ASSERT_EQ (analyzer.getNumBands(), c.bands) << c.sampleRate;
        EXPECT_NEAR (centres[0], c.lowest, 0.01f) << c.sampleRate;
        EXPECT_NEAR (centres[c.bands - 1], c.highest, 1.0f) << c.sampleRate;
        if (c.bandsFrom30HzTo20kHz >= 0)
        {
            int inRange = 0;
            for (int band = 0; band < c.bands; ++band)
                inRange += centres[band] >= 30.0f && centres[band] <= 20000.0f ? 1 : 0;
            EXPECT_EQ (inRange, c.bandsFrom30HzTo20kHz);
        }
    }
}

TEST (PhasoscopeProcessor, At96kHzTheBandsAreThoseOf48kHz)
{
    std::vector<float> centres[2];
    int index = 0;
    for (double rate : { 48000.0, 96000.0 })
    {
        PreparedScope scope (rate);
        scope.processor.setEditorShowing (true);
        auto buffer = noise (2, 512, 1);
        process (scope.processor, buffer, 512);
        auto& analyzer = scope.processor.getReadouts().analyzer;
        const float* c = analyzer.getBandFrequencies();
        // The centres are copied out because the analyser goes away with its scope at the end of
        // each pass.
        centres[index++].assign (c, c + analyzer.getNumBands());
    }
    // Equal sizes are needed before the loop can use one index for both lists.
    ASSERT_EQ (centres[0].size(), centres[1].size());
    for (size_t band = 0; band < centres[0].size(); ++band)
        EXPECT_FLOAT_EQ (centres[1][band], centres[0][band]) << "band " << band;
}

// With no signal on the right, a level ratio or a correlation could divide by zero. Both checks
// also fail on NaN, so the analyser has to give a large positive difference, meaning left is
// louder, and a correlation of about 0.
TEST (PhasoscopeProcessor, SilentRightChannelReadsAsLeftFarLouder)
{
    PreparedScope scope (44100.0);
    scope.processor.setEditorShowing (true);
    auto buffer = noise (2, 44100, 11);
    buffer.clear (1, 0, buffer.getNumSamples());
    process (scope.processor, buffer, 512);

    auto& analyzer = scope.processor.getReadouts().analyzer;
    const float* correlations = analyzer.getCorrelations();
    const float* differences = analyzer.getLevelDifferences();
    const float* centres = analyzer.getBandFrequencies();
    for (int band = 0; band < analyzer.getNumBands(); ++band)
    {
        if (centres[band] < 30.0f)
            continue;
        EXPECT_GT (differences[band], 100.0f) << "band " << band;
        EXPECT_NEAR (correlations[band], 0.0f, 1e-3f) << "band " << band;
    }
}

// Loading a state must not touch the analyser's data while the audio thread may be using it, so
// the reset waits for the next processed block.
TEST (PhasoscopeProcessor, StateLoadLeavesTheAnalyserResetToTheAudioThread)
{
    PreparedScope scope (44100.0);
    scope.processor.setEditorShowing (true);
    auto buffer = noise (2, 8192, 12);
    process (scope.processor, buffer, 512);
    auto& analyzer = scope.processor.getReadouts().analyzer;
    // 8192 samples are two analysis lengths, so there is a result to lose. Without this check the
    // last one could pass on an analyser that never ran.
    ASSERT_FALSE (analyzer.isSilent());

    juce::MemoryBlock saved;
    scope.processor.getStateInformation (saved);
    // Loading the processor's own state is enough to ask for a reset, though no setting differs.
    scope.processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FALSE (analyzer.isSilent()) << "the message thread must not reset the analyser";

    // The next block carries out the reset; too short for a new frame.
    juce::AudioBuffer<float> shortBlock (2, 64);
    shortBlock.clear();
    process (scope.processor, shortBlock, 64);
    EXPECT_TRUE (analyzer.isSilent());
}

TEST (PhasoscopeProcessor, StateRoundTripAndRefusedChunks)
{
    juce::MemoryBlock saved;
    {
        PhasoscopeProcessor processor;
        processor.setCurrentProgram (3);
        // Zoom 200 and Slow 1 both differ from what program 3 holds in the bank, 75 and 0, so
        // finding them in the second processor proves that they came from the chunk.
        processor.getParameterForSlot (PhasoscopeProcessor::zoomSlot)->setStepIndex (200);
        processor.getParameterForSlot (PhasoscopeProcessor::slowSlot)->setStepIndex (1);
        processor.getStateInformation (saved);
    }

    PhasoscopeProcessor processor;
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (processor.getParameterForSlot (PhasoscopeProcessor::zoomSlot)->getStepIndex(), 200);
    EXPECT_EQ (processor.getParameterForSlot (PhasoscopeProcessor::slowSlot)->getStepIndex(), 1);
    EXPECT_EQ (processor.getProgramName (3), "Faded blur");

    // Garbage, an empty block and a null pointer change nothing.
    const char garbage[] = "not a state chunk at all";
    processor.setStateInformation (garbage, (int) sizeof (garbage));
    // The size claims 100 bytes although there is no data, so the pointer itself has to be
    // checked. The next call is the reverse, a valid pointer with size 0.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (garbage, 0);
    processor.setCurrentProgramStateInformation (garbage, (int) sizeof (garbage));
    EXPECT_EQ (processor.getCurrentProgram(), 3);

    // A well-formed chunk of another plug-in is refused as a whole.
    auto xml = getXmlFromStateChunk (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("pluginCode", 1261523028);
    // Each program in the chunk gets another zoom, so the change would show whichever program
    // became current.
    for (auto* program : xml->getChildIterator())
        program->setAttribute ("Zoom", 10);
    juce::MemoryBlock foreign;
    ASSERT_TRUE (compressXmlToBlock (*xml, foreign));
    processor.setStateInformation (foreign.getData(), (int) foreign.getSize());
    EXPECT_EQ (processor.getParameterForSlot (PhasoscopeProcessor::zoomSlot)->getStepIndex(), 200);
    EXPECT_EQ (processor.getParameterForSlot (PhasoscopeProcessor::zoomSlot)->getStepIndex(), 200);
}

// A chunk saved from one program can be loaded into another. Program 4 has Line at step 7 in the
// bank, so step 9 can only come from the chunk.
TEST (PhasoscopeProcessor, CurrentProgramChunkLoadsIntoTheCurrentProgram)
{
    juce::MemoryBlock chunk;
    {
        PhasoscopeProcessor processor;
        processor.getParameterForSlot (PhasoscopeProcessor::lineSlot)->setStepIndex (9);
        processor.getCurrentProgramStateInformation (chunk);
    }
    PhasoscopeProcessor processor;
    processor.setCurrentProgram (4);
    processor.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (processor.getParameterForSlot (PhasoscopeProcessor::lineSlot)->getStepIndex(), 9);
}

TEST (PhasoscopeProcessor, DisplayReadsWhileTheAudioThreadFeeds)
{
    // The editor's reads (FIFO, mean squares, band results) race the audio
    // thread by design; they must stay lock-free, finite and in range.
    PreparedScope scope (44100.0);
    scope.processor.setEditorShowing (true);
    std::atomic<bool> done { false };
    // A plain bool is enough: only the display thread touches it while that thread runs, and the
    // test reads it after join().
    bool readsInRange = true;

    // From here to join() nothing may return early, as an ASSERT would, because destroying a
    // thread that is still joinable ends the program.
    std::thread display ([&]
    {
        auto& analyzer = scope.processor.getReadouts().analyzer;
        auto& fifo = scope.processor.getReadouts().fifo;
        while (! done)
        {
            const float* correlations = analyzer.getCorrelations();
            // The small allowance above 1 is for float rounding in the correlation.
            for (int band = 0; band < analyzer.getNumBands(); ++band)
                readsInRange = readsInRange && std::isfinite (correlations[band]) && std::abs (correlations[band]) <= 1.001f;
            // The count is taken once, so samples that arrive during the loop wait for the next
            // round, and advanceRead releases exactly those that were read.
            const auto n = fifo.getNumReady();
            // The noise stays within -1 to 1 and the cleared value is 0, so a larger reading would
            // mean a damaged sample.
            for (uint32_t k = 0; k < n; ++k)
                readsInRange = readsInRange && std::abs (fifo.readSample (0, k)) <= 1.0f;
            fifo.advanceRead (n);
            readsInRange = readsInRange && std::isfinite (scope.processor.getReadouts().crossPower.load());
            std::this_thread::yield();
        }
    });

    // Two seconds of audio, 345 blocks, run on the test's own thread in the role of the audio
    // thread.
    auto buffer = noise (2, 88200, 13);
    process (scope.processor, buffer, 256);
    done = true;
    // Waits for the reader to leave its loop, before the result is read and before the locals it
    // refers to are destroyed.
    display.join();
    EXPECT_TRUE (readsInRange);
}
