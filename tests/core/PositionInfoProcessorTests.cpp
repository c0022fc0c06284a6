/*
 * Checks how the processor works out tempo and song position for each block, from a fake play head
 * or without one. Each test calls updatePositionInfo once per block and then reads the getters,
 * which describe the start of that block. While the host plays, its values are used as they are; a
 * value it leaves out, or a host that is stopped or absent, makes the position move on by the
 * length of the previous block. Results therefore depend on the order of the calls and on the
 * block sizes passed earlier, so a call added or removed in the middle of a test shifts the sums
 * after it.
 */
#include <core/PositionInfoProcessor.h>

#include <gtest/gtest.h>

namespace
{
// Hands out whatever a test has put into info, so host behaviour can be changed between two
// blocks.
struct FakePlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        return info;
    }

    // When false, getPosition returns an empty Optional: a play head exists but has nothing to
    // report.
    bool hasPosition = true;
    PositionInfo info;
};
} // namespace

TEST (PositionInfoProcessor, BeforeTheFirstBlock)
{
    PositionInfoProcessor position;
    EXPECT_FLOAT_EQ (position.getBpm(), 120.0f);
    EXPECT_DOUBLE_EQ (position.getPositionSampleRate(), 44100.0);
    EXPECT_EQ (position.getTimeInSamples(), 0);
    EXPECT_EQ (position.getTimeInSeconds(), 0.0);
    EXPECT_EQ (position.getPpqPosition(), 0.0f);
    // Before any block the host counts as playing, while recording and looping start as false.
    EXPECT_TRUE (position.isHostPlaying());
    EXPECT_FALSE (position.isHostRecording());
    EXPECT_FALSE (position.isHostLooping());
}

TEST (PositionInfoProcessor, WithoutAPlayHeadThePositionAdvancesByThePreviousBlock)
{
    PositionInfoProcessor position;

    // The result is false here and in the other cases below where the tempo has to come from the
    // default argument.
    EXPECT_FALSE (position.updatePositionInfo (nullptr, 48000.0, 480, 100.0));
    EXPECT_EQ (position.getTimeInSamples(), 0) << "the first block starts at zero";
    EXPECT_FLOAT_EQ (position.getBpm(), 100.0f);

    EXPECT_FALSE (position.updatePositionInfo (nullptr, 48000.0, 960, 150.0));
    // The step is the 480 samples of the first block, not the 960 of the current one. At 48000 Hz
    // that is 0.01 s.
    EXPECT_EQ (position.getTimeInSamples(), 480);
    EXPECT_DOUBLE_EQ (position.getTimeInSeconds(), 0.01);
    // 10 ms at the new default of 150 BPM: 0.025 quarter notes.
    EXPECT_NEAR (position.getPpqPosition(), 0.025, 1e-7);
    EXPECT_FLOAT_EQ (position.getBpm(), 150.0f) << "the tempo follows the default on every block";

    position.updatePositionInfo (nullptr, 48000.0, 480, 150.0);
    // 480 + 960 = 1440 samples, and 1440 / 48000 = 0.03 s.
    EXPECT_EQ (position.getTimeInSamples(), 1440);
    EXPECT_DOUBLE_EQ (position.getTimeInSeconds(), 0.03);

    FakePlayHead silent;
    silent.hasPosition = false;
    EXPECT_FALSE (position.updatePositionInfo (&silent, 48000.0, 480, 150.0));
    EXPECT_EQ (position.getTimeInSamples(), 1920) << "a play head without a position counts as none";
}

TEST (PositionInfoProcessor, APlayingHostGivesThePosition)
{
    FakePlayHead host;
    host.info.setBpm (90.0);
    host.info.setIsPlaying (true);
    host.info.setIsRecording (true);
    host.info.setIsLooping (true);
    host.info.setTimeInSamples (96000);
    host.info.setTimeInSeconds (2.0);
    host.info.setPpqPosition (3.0);

    PositionInfoProcessor position;
    EXPECT_TRUE (position.updatePositionInfo (&host, 48000.0, 512, 120.0));
    EXPECT_FLOAT_EQ (position.getBpm(), 90.0f);
    EXPECT_EQ (position.getTimeInSamples(), 96000);
    EXPECT_DOUBLE_EQ (position.getTimeInSeconds(), 2.0);
    EXPECT_FLOAT_EQ (position.getPpqPosition(), 3.0f);
    EXPECT_TRUE (position.isHostRecording());
    EXPECT_TRUE (position.isHostLooping());
    EXPECT_DOUBLE_EQ (position.getPositionSampleRate(), 48000.0);

    // 90 BPM is 1.5 beats per second, so 3 beats last 2 s and 2 s hold 3 beats. Zero or negative
    // beats give 0 s.
    EXPECT_FLOAT_EQ (position.secondsForBeats (3.0f), 2.0f);
    EXPECT_FLOAT_EQ (position.beatsForSeconds (2.0f), 3.0f);
    EXPECT_FLOAT_EQ (position.secondsForBeats (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (position.secondsForBeats (-1.0f), 0.0f);
    // 5 Hz over the 2 s of the current position make 10 cycles.
    EXPECT_FLOAT_EQ (position.cyclesForFrequency (5.0f), 10.0f);
    EXPECT_EQ (*position.getBpmAddress(), 90.0);
}

TEST (PositionInfoProcessor, AStoppedHostIsExtrapolatedNotFrozen)
{
    FakePlayHead host;
    host.info.setBpm (120.0);
    host.info.setIsPlaying (true);
    host.info.setTimeInSamples (44100);
    host.info.setTimeInSeconds (1.0);
    host.info.setPpqPosition (2.0);

    PositionInfoProcessor position;
    position.updatePositionInfo (&host, 44100.0, 441, 120.0);

    host.info.setIsPlaying (false); // the host keeps reporting its stop position
    position.updatePositionInfo (&host, 44100.0, 441, 120.0);
    EXPECT_FALSE (position.isHostPlaying());
    // The host still reports 44100, so the extra 441 samples come from the processor's own count.
    // They last 0.01 s, which at 120 BPM is 0.02 quarter notes.
    EXPECT_EQ (position.getTimeInSamples(), 44100 + 441);
    EXPECT_DOUBLE_EQ (position.getTimeInSeconds(), 1.01);
    EXPECT_NEAR (position.getPpqPosition(), 2.02, 1e-6);

    position.updatePositionInfo (&host, 44100.0, 441, 120.0);
    // The second stopped block adds another 441 to the extrapolated position. Starting again from
    // the host's stop position would give 44541 twice.
    EXPECT_EQ (position.getTimeInSamples(), 44100 + 882);
}

TEST (PositionInfoProcessor, AHostWithoutTempoOrSomePositions)
{
    FakePlayHead host;
    host.info.setIsPlaying (true);
    host.info.setTimeInSamples (1000); // no seconds, no quarter notes, no tempo

    PositionInfoProcessor position;
    EXPECT_FALSE (position.updatePositionInfo (&host, 1000.0, 100, 60.0));
    EXPECT_FLOAT_EQ (position.getBpm(), 60.0f);
    // The missing tempo doesn't discard the rest: the sample position is still taken from the
    // host.
    EXPECT_EQ (position.getTimeInSamples(), 1000);

    // At 1000 Hz the previous block of 100 samples lasts 0.1 s, and 60 BPM is one beat per second,
    // so seconds and quarter notes both reach 0.1. The first block started them at 0.
    EXPECT_FALSE (position.updatePositionInfo (&host, 1000.0, 100, 60.0));
    EXPECT_DOUBLE_EQ (position.getTimeInSeconds(), 0.1) << "what the host leaves out advances by the block";
    EXPECT_NEAR (position.getPpqPosition(), 0.1, 1e-7);

    host.info.setBpm (0.0);
    EXPECT_FALSE (position.updatePositionInfo (&host, 1000.0, 100, 75.0)) << "a tempo of 0 is no tempo";
    EXPECT_FLOAT_EQ (position.getBpm(), 75.0f);
}

TEST (PositionInfoProcessor, SampleRateChangesAndReset)
{
    PositionInfoProcessor position;
    position.updatePositionInfo (nullptr, 0.0, 64, 120.0);
    EXPECT_DOUBLE_EQ (position.getPositionSampleRate(), 44100.0) << "a rate of 0 is ignored";

    for (double rate : { 22050.0, 96000.0, 384000.0 })
    {
        position.updatePositionInfo (nullptr, rate, 64, 120.0);
        EXPECT_DOUBLE_EQ (position.getPositionSampleRate(), rate);
    }

    position.reset();
    EXPECT_EQ (position.getTimeInSamples(), 0);
    EXPECT_DOUBLE_EQ (position.getPositionSampleRate(), 44100.0);
    position.updatePositionInfo (nullptr, 44100.0, 64, 120.0);
    // If the previous block were remembered, its 64 samples would be added here.
    EXPECT_EQ (position.getTimeInSamples(), 0) << "reset forgets the previous block";
}
