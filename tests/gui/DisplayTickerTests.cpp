// The display ticker: when its ticks fall on vertical blanks at the refresh
// rates of real screens (each tick within half a frame of its due time, the
// interval kept on average, a stall restarting the count), and its timer
// standing in while its component is on no window.
#include <gui/mixins/DisplayTicker.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** The blank times at which the schedule ticks, blanks every framePeriodMs
    from before the restart at 0 until untilMs. */
std::vector<double> ticksAtBlanks (double framePeriodMs, int intervalMs, double untilMs, double firstBlankMs = -50.0)
{
    DisplayTicker::Schedule schedule;
    std::vector<double> ticks;
    bool restarted = false;
    for (int k = 0;; ++k)
    {
        const double t = firstBlankMs + framePeriodMs * k;
        if (t > untilMs)
            break;
        if (! restarted && t >= 0.0)
        {
            schedule.restart (0.0, intervalMs);
            restarted = true;
        }
        if (schedule.blank (t) && restarted)
            ticks.push_back (t);
    }
    return ticks;
}
} // namespace

TEST (DisplayTickerSchedule, EachTickWithinHalfAFrameOfItsDueTimeAtCommonRefreshRates)
{
    struct Case
    {
        double hz;
        int intervalMs;
    };
    const Case cases[] = { { 60.0, 20 }, { 100.0, 20 }, { 144.0, 20 }, { 50.0, 20 }, { 60.0, 40 }, { 75.0, 40 },
                           { 60.0, 120 }, { 100.0, 240 }, { 240.0, 20 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hz) + " Hz, " + juce::String (c.intervalMs) + " ms");
        const double frame = 1000.0 / c.hz;
        const double until = 3000.0;
        const auto ticks = ticksAtBlanks (frame, c.intervalMs, until);

        // Due at 1, 2, 3 ... intervals; the last one that a blank can still
        // bring lies half a frame past the last blank at most.
        const int expected = (int) std::floor ((until + 0.5 * frame) / c.intervalMs);
        ASSERT_NEAR ((double) ticks.size(), (double) expected, 1.0);
        for (size_t k = 0; k < ticks.size(); ++k)
            EXPECT_LE (std::abs (ticks[k] - (double) (k + 1) * c.intervalMs), 0.5 * frame + 1.0e-6) << "tick " << k;
    }
}

TEST (DisplayTickerSchedule, AStallLongerThanAnIntervalRestartsTheCountAtTheNextBlank)
{
    DisplayTicker::Schedule schedule;
    for (double t = -30.0; t < 0.0; t += 10.0)
        schedule.blank (t);
    schedule.restart (0.0, 20);
    EXPECT_FALSE (schedule.blank (0.0));
    EXPECT_FALSE (schedule.blank (10.0));
    EXPECT_TRUE (schedule.blank (20.0));
    // No blank for 95 ms (a busy message thread): one tick, not a burst.
    EXPECT_TRUE (schedule.blank (115.0));
    EXPECT_FALSE (schedule.blank (125.0));
    EXPECT_TRUE (schedule.blank (135.0)) << "one interval after the late tick";
}

TEST (DisplayTickerSchedule, AStoppedScheduleNeverTicks)
{
    DisplayTicker::Schedule schedule;
    for (double t = 0.0; t < 500.0; t += 10.0)
        EXPECT_FALSE (schedule.blank (t));
}

// Off any window its own timer ticks at the interval; stopped, it is quiet.
TEST (DisplayTicker, OffAnyWindowItsTimerTicks)
{
    juce::Component component;
    int ticks = 0;
    DisplayTicker ticker (component, [&] { ++ticks; });
    EXPECT_EQ (ticker.getInterval(), 0);

    ticker.start (20);
    EXPECT_EQ (ticker.getInterval(), 20);
    EXPECT_FALSE (ticker.isOnVerticalBlank());
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ticks >= 3; }));

    ticker.stop();
    EXPECT_EQ (ticker.getInterval(), 0);
    const int stoppedAt = ticks;
    krtest::pumpMessagesFor (100);
    EXPECT_EQ (ticks, stoppedAt);
}
