// A section that takes its filtered input from another (followInputOf) must sound exactly as an
// independent section fed the same input, through resets of either one, resets of both, a
// changed channel count, the low-latency switch and freezing.
#include <larynth/dsp/PitchShiftEngine.h>

#include "SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace larynthtest;

namespace
{
struct Pair
{
    // Declared before the follower and therefore destroyed after it, so a linked follower never
    // outlives its leader.
    PitchShiftEngine leader { 2, 2 };
    PitchShiftEngine follower { 2, 2 };
};

void configure (PitchShiftEngine& e, float ratio)
{
    e.setPitchRatio (ratio);
    e.setLevel (1.0f);
    e.setFormantAmount (0.5f);
    e.setLfo (1, 3.0f, 0.0f);
    e.setLfoTuneDepth (0.3f);
    // The reset comes last, so both pairs start from a reset made with the same settings.
    e.reset();
}

bool sameBits (float a, float b)
{
    // Stricter than ==: 0.0f and -0.0f count as different, while two NaNs with the same bits count
    // as equal.
    return std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace

TEST (SectionInputSharing, FollowerSoundsAsAnIndependentSectionThroughResetsAndChanges)
{
    // Events at sample positions, applied to both pairs alike.
    struct Event
    {
        // Positions must rise through the table, because the loop only looks at the next event
        // that is still waiting.
        int at;
        const char* what;
        std::function<void (Pair&)> apply;
    };
    const Event events[] = {
        { 3000, "the leader alone is reset", [] (Pair& p) { p.leader.reset(); } },
        { 9000, "the follower alone is reset", [] (Pair& p) { p.follower.reset(); } },
        { 15000, "both are reset together", [] (Pair& p) { p.leader.reset(); p.follower.reset(); } },
        { 21000, "the follower freezes", [] (Pair& p) { p.follower.setFreeze (true); } },
        { 24000, "the follower thaws", [] (Pair& p) { p.follower.setFreeze (false); } },
        { 27000, "both go low-latency", [] (Pair& p) { p.leader.setLowLatency (true); p.follower.setLowLatency (true); } },
        { 33000, "both go mono", [] (Pair& p) { p.leader.setNumChannels (1); p.follower.setNumChannels (1); } },
        { 39000, "the leader alone changes its rate", [] (Pair& p) { p.leader.setSampleRate (48000.0f); } },
    };

    Pair linked, independent;
    // The only difference between the pairs. Everything after this is done to both alike, so any
    // differing output comes from the sharing.
    linked.follower.followInputOf (linked.leader);
    for (auto* p : { &linked, &independent })
    {
        configure (p->leader, 1.25f);
        configure (p->follower, 0.8f);
    }

    // The last event is at 39000, which leaves 6000 samples to show its effects.
    const auto noise = whiteNoise (45000, 5);
    float in[2], outLinked[2], outIndependent[2];
    const float* inputs[2] = { &in[0], &in[1] };
    float* linkedOutputs[2] = { &outLinked[0], &outLinked[1] };
    float* independentOutputs[2] = { &outIndependent[0], &outIndependent[1] };

    size_t next = 0;
    for (int i = 0; i < (int) noise.size(); ++i)
    {
        // A loop rather than a single test, so that several events at one position would all apply
        // before that sample is processed.
        while (next < std::size (events) && events[next].at == i)
        {
            events[next].apply (linked);
            events[next].apply (independent);
            ++next;
        }
        const char* phase = next == 0 ? "from the start" : events[next - 1].what;

        in[0] = noise[(size_t) i] * 0.3f;
        in[1] = std::sin (0.01f * (float) i) * 0.3f;
        // The leader goes first on each sample, so the follower that takes its input finds this
        // sample already handled.
        linked.leader.processSample (inputs, linkedOutputs);
        independent.leader.processSample (inputs, independentOutputs);
        ASSERT_TRUE (sameBits (outLinked[0], outIndependent[0])) << "leader, sample " << i << ", " << phase;

        // Clears what the leader wrote, so the follower's comparison starts from equal values in
        // both pairs.
        outLinked[0] = outLinked[1] = outIndependent[0] = outIndependent[1] = 0.0f;
        linked.follower.processSample (inputs, linkedOutputs);
        independent.follower.processSample (inputs, independentOutputs);
        // The bound follows the channel count, so after the change to mono at 33000 only channel 0
        // is compared.
        for (int ch = 0; ch < linked.follower.getNumChannels(); ++ch)
            ASSERT_TRUE (sameBits (outLinked[ch], outIndependent[ch]))
                << "follower, channel " << ch << ", sample " << i << ", " << phase;
    }
    // Fails if an event lies beyond the end of the noise and was never applied.
    EXPECT_EQ (next, std::size (events));
}
