// The selected snapshot mapped onto the two sections, the snapshot copy and the
// offset value that equaliser graphs read.
#include <larynth/LarynthProcessor.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Gives the processor a transport position that the test sets by hand and that stays put until the
// test changes it.
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

struct MappingFixture : public ::testing::Test
{
    // Sets a value in the parameter's own units and reads it back. Parameters move in steps, so a
    // value between two steps would fail here and not later as a puzzling mapping error. A fatal
    // failure ends only this helper, not the calling test.
    void set (int snapshot, int offset, float realValue)
    {
        auto* parameter = processor.getSnapshotParameter (snapshot, offset);
        ASSERT_NE (parameter, nullptr);
        parameter->setRealValue (realValue);
        ASSERT_NEAR (parameter->getRealValue(), realValue, 1.0e-4f);
    }

    // Section 0 starts at sectionAOffset and section 1 lies parametersPerSection further on, so
    // the same offset addresses the same control in both.
    void setSection (int snapshot, int section, int offset, float realValue)
    {
        set (snapshot, LarynthProcessor::sectionAOffset + LarynthProcessor::parametersPerSection * section + offset, realValue);
    }

    // Seconds and beats are passed separately and need not agree with the tempo, so a test can
    // tell which of the two the LFO used. The sample time is derived from the seconds at 48 kHz: 7
    // s is 336000.
    void moveTo (double bpm, double seconds, double beats)
    {
        playHead.info.setBpm (bpm);
        playHead.info.setIsPlaying (true);
        playHead.info.setTimeInSeconds (seconds);
        playHead.info.setTimeInSamples ((juce::int64) (seconds * 48000.0));
        playHead.info.setPpqPosition (beats);
        processor.updatePositionInfo (&playHead, 48000.0, 0, 120.0);
    }

    LarynthProcessor processor;
    FixedPlayHead playHead;
};
} // namespace

TEST_F (MappingFixture, DryWetLawAtItsWorkedValues)
{
    struct Case
    {
        float mixPercent, dry, wet;
    };
    for (const auto& c : { Case { 0.0f, 1.0f, 0.0f }, Case { 50.0f, 0.75f, 0.75f }, Case { 100.0f, 0.0f, 1.0f } })
    {
        set (0, LarynthProcessor::dryWetMix, c.mixPercent);
        setSection (0, 0, LarynthProcessor::sectionEnable, 1.0f);
        setSection (0, 1, LarynthProcessor::sectionEnable, 1.0f);
        // A level of 100 percent is a gain of 1, so a section's level equals the wet gain alone.
        setSection (0, 0, LarynthProcessor::sectionLevel, 100.0f);
        setSection (0, 1, LarynthProcessor::sectionLevel, 100.0f);

        const auto a = processor.getSectionSettings (0);
        const auto b = processor.getSectionSettings (1);
        EXPECT_NEAR (a.dryLevel, c.dry, 1.0e-6f) << c.mixPercent;
        EXPECT_NEAR (a.level, c.wet, 1.0e-6f) << c.mixPercent;
        // If both sections carried it, the dry signal would be added twice.
        EXPECT_EQ (b.dryLevel, 0.0f) << "only section A carries the dry signal";
        EXPECT_NEAR (b.level, c.wet, 1.0e-6f) << c.mixPercent;
    }
}

TEST (ParameterMapping, DryWetLawStaysCloseToEqualPower)
{
    for (int percent = 0; percent <= 100; ++percent)
    {
        float dry = 0.0f, wet = 0.0f;
        LarynthProcessor::getDryWetGains ((float) percent / 100.0f, dry, wet);
        // Maps 0..100 percent onto a quarter turn. At 50 the angle is pi / 4 and both curves give
        // 0.707; the law's 0.75 is 0.043 away, inside the tolerance of 0.06.
        const double angle = 3.14159265358979 * percent / 200.0;
        EXPECT_NEAR (dry, std::cos (angle), 0.06) << percent;
        EXPECT_NEAR (wet, std::sin (angle), 0.06) << percent;
        EXPECT_GE (dry, 0.0f);
        EXPECT_LE (wet, 1.0f);
    }
}

TEST_F (MappingFixture, RatioFromShiftAndTune)
{
    struct Case
    {
        // Tune is in hundredths of a semitone and adds to the shift: 7 with 50 gives 7.5, and -3
        // with 25 gives -2.75. The sum divided by 12 is the exponent of 2.
        float semitones, tunePercent;
        double ratio;
    };
    for (const auto& c : { Case { -12.0f, -100.0f, std::pow (2.0, -13.0 / 12.0) }, Case { 12.0f, 100.0f, std::pow (2.0, 13.0 / 12.0) },
                           Case { 0.0f, 0.0f, 1.0 }, Case { 7.0f, 50.0f, std::pow (2.0, 7.5 / 12.0) },
                           Case { -3.0f, 25.0f, std::pow (2.0, -2.75 / 12.0) } })
    {
        setSection (0, 1, LarynthProcessor::sectionPitchShift, c.semitones);
        setSection (0, 1, LarynthProcessor::sectionPitchTune, c.tunePercent);
        // The tolerance scales with the ratio, so it is equally strict for ratios below and above
        // 1.
        EXPECT_NEAR (processor.getSectionSettings (1).pitchRatio, c.ratio, c.ratio * 1.0e-6);
        // The settings are only computed up to here; this call hands them to the engine, where the
        // same ratio must arrive.
        processor.applyParametersToEngine();
        EXPECT_NEAR (processor.getEngine().getSection (1).getPitchRatio(), c.ratio, c.ratio * 1.0e-6);
    }
}

TEST_F (MappingFixture, SectionValuesInEngineUnits)
{
    // Opposite pans in the two sections show both ends of the scale, -100 to 0 and 100 to 1, and
    // would reveal swapped sections.
    setSection (0, 0, LarynthProcessor::sectionPan, -100.0f);
    setSection (0, 1, LarynthProcessor::sectionPan, 100.0f);
    // Delays go from milliseconds to seconds, so 25 becomes 0.025. The formant, LFO tune, LFO pan
    // and LFO phase values are divided by 100 and keep their sign.
    setSection (0, 0, LarynthProcessor::sectionDelay, 25.0f);
    setSection (0, 0, LarynthProcessor::sectionFormantCor, 30.0f);
    setSection (0, 0, LarynthProcessor::sectionFreeze, 1.0f);
    setSection (0, 0, LarynthProcessor::sectionLfo2Tune, -150.0f);
    setSection (0, 0, LarynthProcessor::sectionLfo2Delay, 20.0f);
    setSection (0, 0, LarynthProcessor::sectionLfo2Pan, -40.0f);
    setSection (0, 0, LarynthProcessor::sectionLfoPhase, -25.0f);
    set (0, LarynthProcessor::eqPeqEnable, 1.0f);
    set (0, LarynthProcessor::eqPeqFreq, 2500.0f);
    set (0, LarynthProcessor::eqPeqGain, -6.0f);

    const auto a = processor.getSectionSettings (0);
    const auto b = processor.getSectionSettings (1);
    EXPECT_FLOAT_EQ (a.pan, 0.0f);
    EXPECT_FLOAT_EQ (b.pan, 1.0f);
    EXPECT_NEAR (a.delaySeconds, 0.025f, 1.0e-7f);
    EXPECT_NEAR (a.formantAmount, 0.3f, 1.0e-6f);
    EXPECT_TRUE (a.freeze);
    // Freeze was set for section A only, so a true here would mean that the sections share the
    // control.
    EXPECT_FALSE (b.freeze);
    EXPECT_NEAR (a.lfoTuneDepth, -1.5f, 1.0e-6f);
    EXPECT_NEAR (a.lfoDelayDepth, 0.02f, 1.0e-7f);
    EXPECT_NEAR (a.lfoPanDepth, -0.4f, 1.0e-6f);
    EXPECT_NEAR (a.lfoPhaseOffset, -0.25f, 1.0e-6f);

    // The equaliser belongs to the snapshot: both sections get the same bands.
    for (const auto& s : { a, b })
    {
        EXPECT_TRUE (s.eq[1].enabled);
        EXPECT_NEAR (s.eq[1].frequency, 2500.0f, 0.01f);
        EXPECT_NEAR (s.eq[1].gainDb, -6.0f, 1.0e-5f);
        // The first band was not touched, which shows that the enable switch reached the second
        // band alone.
        EXPECT_FALSE (s.eq[0].enabled);
    }
}

TEST_F (MappingFixture, DisabledSectionIsSilentButKeepsTheDryTap)
{
    set (0, LarynthProcessor::dryWetMix, 0.0f);
    setSection (0, 0, LarynthProcessor::sectionEnable, 0.0f);
    setSection (0, 0, LarynthProcessor::sectionLevel, 200.0f);
    const auto a = processor.getSectionSettings (0);
    EXPECT_EQ (a.level, 0.0f);
    // Section A carries the dry signal for both, so turning the section off must not take the dry
    // signal with it.
    EXPECT_FLOAT_EQ (a.dryLevel, 1.0f);

    set (0, LarynthProcessor::dryWetMix, 100.0f);
    setSection (0, 0, LarynthProcessor::sectionEnable, 1.0f);
    // The 200 percent set earlier still stands: a gain of 2 times a wet gain of 1 gives 2.
    EXPECT_FLOAT_EQ (processor.getSectionSettings (0).level, 2.0f);
}

TEST_F (MappingFixture, FreezeThresholdFromTheLfoDepth)
{
    struct Case
    {
        // Above zero the threshold is 1 - percent / 100, so 1 gives 0.99 and 100 gives 0. At zero
        // it is infinity, not the 1 the formula would give, so no finite LFO value can reach it.
        float percent, threshold;
    };
    for (const auto& c : { Case { 0.0f, std::numeric_limits<float>::infinity() }, Case { 1.0f, 0.99f },
                           Case { 50.0f, 0.5f }, Case { 100.0f, 0.0f } })
    {
        setSection (0, 1, LarynthProcessor::sectionLfo2Freeze, c.percent);
        const float threshold = processor.getSectionSettings (1).lfoFreezeThreshold;
        // Infinity needs its own check, since infinity minus infinity is not a number and
        // EXPECT_NEAR would fail even on a correct result. The sign is checked too.
        if (std::isinf (c.threshold))
            EXPECT_TRUE (std::isinf (threshold) && threshold > 0.0f);
        else
            EXPECT_NEAR (threshold, c.threshold, 1.0e-6f) << c.percent;
    }
}

TEST_F (MappingFixture, SyncedLfoRateAndPhaseFollowTheHost)
{
    setSection (0, 0, LarynthProcessor::sectionLfoWave, 1.0f);
    setSection (0, 0, LarynthProcessor::sectionLfoFreq, 1.0f);
    setSection (0, 0, LarynthProcessor::sectionLfoBeatSync, 1.0f);
    // At 120 BPM one cycle per beat is 2 Hz, and 2.25 beats leave a phase of 0.25. The 7 seconds
    // would give 14 whole cycles and a phase of 0, so using the wrong clock is noticed.
    moveTo (120.0, 7.0, 2.25);

    const auto synced = processor.getSectionSettings (0);
    EXPECT_NEAR (synced.lfoRate, 2.0f, 1.0e-6f);
    EXPECT_NEAR (synced.lfoPosition, 2.25, 1.0e-9);
    processor.applyParametersToEngine();
    EXPECT_NEAR (processor.getEngine().getSection (0).getLfoPhase(), 0.25f, 1.0e-5f);

    // Free running: the rate is the frequency and the phase comes from the seconds.
    setSection (0, 0, LarynthProcessor::sectionLfoBeatSync, 0.0f);
    setSection (0, 0, LarynthProcessor::sectionLfoFreq, 0.5f);
    // 3.5 s at 0.5 Hz is 1.75 cycles, a phase of 0.75. The 5.25 beats would lead elsewhere, so
    // they can't be mistaken for the source.
    moveTo (90.0, 3.5, 5.25);
    const auto free = processor.getSectionSettings (0);
    EXPECT_NEAR (free.lfoRate, 0.5f, 1.0e-6f);
    EXPECT_NEAR (free.lfoPosition, 1.75, 1.0e-6);
    processor.applyParametersToEngine();
    EXPECT_NEAR (processor.getEngine().getSection (0).getLfoPhase(), 0.75f, 1.0e-5f);

    // Synced at another tempo: one cycle per beat at 90 BPM is 1.5 Hz.
    setSection (0, 0, LarynthProcessor::sectionLfoBeatSync, 1.0f);
    setSection (0, 0, LarynthProcessor::sectionLfoFreq, 1.0f);
    EXPECT_NEAR (processor.getSectionSettings (0).lfoRate, 1.5f, 1.0e-6f);
}

TEST_F (MappingFixture, OnlyTheSelectedSnapshotDrivesTheEngine)
{
    // Gives the four snapshots shifts of 1 to 4 semitones before any is selected, so the ratio
    // alone tells which one is in use: about 1.059 for the first and 1.260 for the last.
    for (int s = 0; s < 4; ++s)
    {
        setSection (s, 0, LarynthProcessor::sectionPitchShift, (float) (s + 1));
        setSection (s, 0, LarynthProcessor::sectionPitchTune, 0.0f);
    }

    for (int s = 0; s < 4; ++s)
    {
        processor.getSnapshotIndexParameter()->setStepIndex ((juce::uint16) s);
        processor.applyParametersToEngine();
        EXPECT_NEAR (processor.getEngine().getSection (0).getPitchRatio(), std::pow (2.0, (s + 1) / 12.0), 1.0e-5) << s;
    }
}

TEST_F (MappingFixture, LowLatencySwitchReachesBothSectionsAndTheHostLater)
{
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 2048);

    // Counts change messages from the processor. It is a local object, so it must be removed from
    // the processor before the test ends.
    struct Counter : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } changes;
    processor.addChangeListener (&changes);

    // Setting the switch is not enough for the engine: the checks that follow come after a
    // processed block, which takes the new mode over.
    processor.getLowLatencyParameter()->setStepIndex (1);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (processor.getEngine().getSection (0).isLowLatency());
    EXPECT_TRUE (processor.getEngine().getSection (1).isLowLatency());
    // The engine already reports no delay while the processor still reports 2048, so the two
    // figures differ until the message loop runs.
    EXPECT_EQ (processor.getEngine().getLatencySamples(), 0);
    EXPECT_EQ (processor.getLatencySamples(), 2048) << "reported from the message thread only";

    // Waits for both effects, since the new latency may be visible before its change message has
    // been delivered.
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return processor.getLatencySamples() == 0 && changes.count > 0; }));
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (changes.count, 1) << "the editor hears of the new latency";

    // The way back goes through the same steps, so the delay has to return to 2048 as well.
    processor.getLowLatencyParameter()->setStepIndex (0);
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return processor.getLatencySamples() == 2048; }));
    processor.removeChangeListener (&changes);
}

namespace
{
// Records the host index of each parameter notification in the order of arrival, so a test can
// check how many came and in which range.
struct ParameterChangeCounter : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { indices.add (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    juce::Array<int> indices;
};
} // namespace

TEST_F (MappingFixture, CopySnapshotCopiesEveryStepAndTellsTheHost)
{
    // Source steps that differ from the destination's, with odd steps on the
    // logarithmic parameters, which must land on exactly the same step.
    for (int offset = 0; offset < 45; ++offset)
    {
        auto* from = processor.getSnapshotParameter (0, offset);
        auto* to = processor.getSnapshotParameter (3, offset);
        // Linear parameters take the step after the destination's, wrapping at the end, so a
        // two-step switch at 1 becomes 0. Logarithmic ones get a scattered step from the offset,
        // to reach values away from round numbers.
        const int step = from->isLogarithmic() ? (offset * 7919 + 1237) % from->numSteps : (to->getStepIndex() + 1) % from->numSteps;
        // If the scattered step happens to equal the destination's, the next one is taken, so each
        // of the 45 copies has something to change.
        from->setStepIndex ((juce::uint16) (step == to->getStepIndex() ? (step + 1) % from->numSteps : step));
    }
    // Selects a snapshot that is neither source nor destination, to show that copying leaves the
    // selection alone.
    processor.getSnapshotIndexParameter()->setStepIndex (2);
    const auto untouched = processor.getSnapshotParameter (1, 20)->getStepIndex();

    ParameterChangeCounter counter;
    // The listener joins only after the set-up, so the changes made above are not counted.
    processor.addListener (&counter);
    processor.copySnapshot (0, 3);
    processor.removeListener (&counter);

    for (int offset = 0; offset < 45; ++offset)
        EXPECT_EQ (processor.getSnapshotParameter (3, offset)->getStepIndex(), processor.getSnapshotParameter (0, offset)->getStepIndex())
            << processor.getSnapshotParameter (3, offset)->paramID;
    // One notification for each copied parameter. Snapshot 3 starts at 1 + 3 x 45 = 136 and ends
    // 44 later at 180, so the first and last index show that no other snapshot was reported.
    EXPECT_EQ (counter.indices.size(), 45);
    EXPECT_EQ (counter.indices.getFirst(), 136);
    EXPECT_EQ (counter.indices.getLast(), 180);
    EXPECT_EQ (processor.getSnapshotIndexParameter()->getStepIndex(), 2);
    EXPECT_EQ (processor.getSnapshotParameter (1, 20)->getStepIndex(), untouched);
}

TEST_F (MappingFixture, EveryStepSurvivesTheNormalisedRoundTrip)
{
    // The snapshot copy and the host both pass normalised values: every step of
    // every parameter, logarithmic ones included, must come back as itself.
    for (int slot = 0; slot < LarynthProcessor::numParameters; ++slot)
    {
        const auto* parameter = processor.getParameterForSlot (slot);
        // Goes through the steps one by one, and stops at the first mismatch so that one bad
        // mapping doesn't flood the log.
        for (int step = 0; step < parameter->numSteps; ++step)
            ASSERT_EQ (parameter->getStepForNormalisedValue (parameter->stepToNormalised (step)), step) << parameter->paramID;
    }
}

TEST_F (MappingFixture, CopySnapshotIgnoresEqualAndOutOfRangeIndices)
{
    processor.getSnapshotParameter (0, 5)->setStepIndex (1);
    // Keeps the steps of all 182 slots, not just the snapshots named below, so a stray write
    // anywhere would be found.
    juce::Array<juce::uint16> before;
    for (int slot = 0; slot < 182; ++slot)
        before.add (processor.getParameterForSlot (slot)->getStepIndex());

    ParameterChangeCounter counter;
    processor.addListener (&counter);
    // The snapshots run from 0 to 3, so 4 is the first index past the end; it is tried as source
    // and as destination, and -1 as source. With 45 parameters each, an unchecked 4 would begin at
    // slot 181, outside the four snapshots.
    processor.copySnapshot (0, 0);
    processor.copySnapshot (4, 1);
    processor.copySnapshot (1, 4);
    processor.copySnapshot (-1, 2);
    processor.removeListener (&counter);

    EXPECT_TRUE (counter.indices.isEmpty());
    for (int slot = 0; slot < 182; ++slot)
        EXPECT_EQ (processor.getParameterForSlot (slot)->getStepIndex(), before[slot]) << slot;
}

TEST (ParameterMapping, OffsetRealValueMovesByWholeStepsOnly)
{
    // Has 101 steps from 0 to 100, one per percent. Offsets are fractions of the whole range, so
    // 0.01 moves 50 to 51 and -0.1 moves it to 40, while offsets of 3 and -3 stop at the ends.
    PluginParameter mix ("Mix", "Mix", "%", 101, 0.0f, 100.0f, 50.0f);
    EXPECT_FLOAT_EQ (mix.getOffsetRealValue (0.0004f), 50.0f) << "less than half a step (0.00495)";
    EXPECT_FLOAT_EQ (mix.getOffsetRealValue (-0.0049f), 50.0f);
    EXPECT_FLOAT_EQ (mix.getOffsetRealValue (0.01f), 51.0f);
    EXPECT_FLOAT_EQ (mix.getOffsetRealValue (-0.1f), 40.0f);
    EXPECT_FLOAT_EQ (mix.getOffsetRealValue (3.0f), 100.0f);
    EXPECT_FLOAT_EQ (mix.getOffsetRealValue (-3.0f), 0.0f);
    EXPECT_EQ (mix.getStepIndex(), 50) << "the parameter itself does not move";

    // With only two steps an offset of 0.2 is too small to leave the lower one, while 0.5 reaches
    // the upper.
    PluginParameter toggle ("On", "On", "", 2, 0.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ (toggle.getOffsetRealValue (0.2f), 0.0f);
    EXPECT_FLOAT_EQ (toggle.getOffsetRealValue (0.5f), 1.0f);

    // Logarithmic: a positive offset moves up through the logarithmic mapping.
    PluginParameter frequency ("F", "F", "Hz", 17901, 100.0f, 18000.0f, 200.0f, 1);
    // Only the direction and the limits are checked for these offsets, as the exact frequency
    // depends on the logarithmic curve.
    const float up = frequency.getOffsetRealValue (0.1f);
    const float down = frequency.getOffsetRealValue (-0.01f);
    EXPECT_GT (up, 200.0f);
    EXPECT_LT (down, 200.0f);
    EXPECT_GE (down, 100.0f);
    // A full-range offset from any starting value ends at the top of the range and goes no
    // further.
    EXPECT_FLOAT_EQ (frequency.getOffsetRealValue (1.0f), 18000.0f);
}
