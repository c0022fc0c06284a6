// A timer laid onto the window's vertical blanks: started a few milliseconds
// off the blanks, its ticks come to fall in the same wake-ups as the blanks
// and keep their period (a tick due late in a frame in the next blank's); a
// period that is no whole number of frames is left where it was.
#include <gui/mixins/TimerOnVBlank.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** A window whose timer notes its ticks, and the blanks it sees itself. */
struct BlankWindow : public juce::Component,
                     public juce::Timer
{
    BlankWindow()
    {
        setOpaque (true);
        setSize (100, 60);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }
    ~BlankWindow() override
    {
        stopTimer();
        removeFromDesktop();
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void timerCallback() override
    {
        ticks.push_back (nowMs());
        if (aligner != nullptr)
            aligner->noteTick();
        // Taken out before it runs: it may set the timer again.
        if (auto once = std::exchange (afterNextTick, nullptr))
            once();
    }

    /** The usual distance between two blanks, in milliseconds. */
    double frameMs() const
    {
        std::vector<double> gaps;
        for (size_t i = 1; i < blanks.size(); ++i)
            gaps.push_back (blanks[i] - blanks[i - 1]);
        if (gaps.empty())
            return 0.0;
        std::nth_element (gaps.begin(), gaps.begin() + (long) gaps.size() / 2, gaps.end());
        return gaps[gaps.size() / 2];
    }

    /** The last blank before a moment (0 when there is none). */
    double blankBefore (double t) const
    {
        double last = 0.0;
        for (auto b : blanks)
            if (b < t)
                last = std::max (last, b);
        return last;
    }

    /** How far a moment lies from the nearest blank. */
    double distanceToBlank (double t) const
    {
        double best = 1.0e9;
        for (auto b : blanks)
            best = std::min (best, std::abs (b - t));
        return best;
    }

    std::vector<double> ticks, blanks;
    std::function<void()> onBlank;
    std::function<void()> afterNextTick; // called once, after the next tick
    juce::VBlankAttachment blankRecorder { this, [this] {
                                              blanks.push_back (nowMs());
                                              if (onBlank)
                                                  onBlank();
                                          } };
    std::unique_ptr<TimerOnVBlank> aligner;
};

enum class Ticks
{
    onBlanks, // a good part of the later ticks in the same wake-up as a blank
    anywhere  // not looked at
};

struct Case
{
    const char* name;
    int frames;   // period in frames (0: a period half a frame longer than 4 frames)
    bool aligned; // whether the helper is attached
    Ticks ticks;
    const char* why;
    // The timer first ticks late in a frame and then takes the period from
    // that tick, so its second tick falls due late in a frame too: the helper
    // holds it back to the next blank, and it comes in that blank's wake-up.
    bool tickHeldToABlank = false;
};

class TimerOnVBlankDisplay : public ::testing::TestWithParam<Case>
{
};

TEST_P (TimerOnVBlankDisplay, TicksStartedOffTheBlanks)
{
    const auto c = GetParam();
    BlankWindow window;
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return window.blanks.size() >= 20; })) << "no vertical blanks";
    const double frame = window.frameMs();
    ASSERT_GE (frame, 4.0);
    // Whole frames of the blank timer's own period: the blanks seen may come
    // late on a loaded machine, and their median gap with them.
    const int frameMs = TimerOnVBlank::getFrameMs (window);
    ASSERT_NEAR (frame, frameMs, 0.5 * frameMs);
    const int period = c.frames > 0 ? c.frames * frameMs : 4 * frameMs + frameMs / 2;
    if (c.aligned)
        window.aligner = std::make_unique<TimerOnVBlank> (window, window);

    // Start the timer half a frame after a blank, from a message of its own:
    // a timer started inside a timer callback counts from that callback's
    // wake-up, and so would start on the blank.
    bool started = false;
    int misread = 0; // blanks at which the interval did not read the period
    window.onBlank = [&]
    {
        if (started)
        {
            if (window.aligner != nullptr && window.isTimerRunning() && window.aligner->getInterval() != period)
                ++misread;
            return;
        }
        started = true;
        if (c.tickHeldToABlank)
        {
            // A timer started here counts from this blank's wake-up: a first
            // tick 0.8 frame after it, then the period from that tick.
            window.afterNextTick = [&window, period] { window.startTimer (period); };
            window.startTimer (juce::roundToInt (0.8 * frameMs));
            return;
        }
        const double until = nowMs() + 0.5 * frame;
        while (nowMs() < until)
        {
        }
        juce::MessageManager::callAsync ([&window, period] { window.startTimer (period); });
    };
    const int wanted = c.frames == 4 ? 20 : 12;
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return (int) window.ticks.size() >= wanted; }, 60 * period + 5000));
    window.stopTimer();
    window.onBlank = nullptr;
    // The blank of the last tick's wake-up, when it comes after the tick.
    krtest::pumpMessagesFor (3 * frameMs);

    // The first two ticks may still lie off the blanks. The blank timer
    // itself slips by a millisecond now and then, more often on a loaded
    // machine, so a tick can lie off until the next blank puts it right.
    // (Without the helper a third is rarely reached: JUCE starts a timer's
    // count at its timer thread's last wake-up, often a blank, but the ticks
    // then drift off the blanks as these slip.)
    EXPECT_EQ (misread, 0) << c.why << ": the interval reads the period, also while a tick is held back";

    if (c.tickHeldToABlank)
    {
        // In the wake-up of the blank it was held for. Only when that blank
        // came more than a millisecond late may the hold's own timer bring
        // the tick first, with no blank since the one the hold began at.
        const double held = window.ticks[1];
        const double sinceBlank = held - window.blankBefore (held);
        EXPECT_TRUE (window.distanceToBlank (held) < 0.5 || sinceBlank > frameMs + 1.0)
            << c.why << ": the held tick came " << window.distanceToBlank (held) << " ms off a blank, " << sinceBlank
            << " ms after the last one (frame " << frame << " ms)";
    }

    int onBlanks = 0;
    juce::String distances;
    for (int i = 2; i < wanted; ++i)
    {
        const double d = window.distanceToBlank (window.ticks[(size_t) i]);
        onBlanks += d < 0.5 ? 1 : 0;
        distances << juce::String (d, 2) << " ";
    }
    const int later = wanted - 2;
    if (c.ticks == Ticks::onBlanks)
        EXPECT_GE (onBlanks, later / 3) << c.why << " (frame " << frame << " ms, period " << period << " ms; ticks off the blanks by " << distances << "ms)";

    // The period is kept: a realignment moves one tick by less than a frame.
    const double mean = (window.ticks[(size_t) wanted - 1] - window.ticks[2]) / (wanted - 3);
    EXPECT_NEAR (mean, period, 0.3 * frame + 1.0) << c.why;
}

INSTANTIATE_TEST_SUITE_P (
    Periods,
    TimerOnVBlankDisplay,
    ::testing::Values (Case { "OneFrame", 1, true, Ticks::onBlanks, "one frame: moved onto the blanks" },
                       Case { "FourFrames", 4, true, Ticks::onBlanks, "four frames: moved onto the blanks" },
                       Case { "TwelveFrames", 12, true, Ticks::onBlanks, "twelve frames: moved onto the blanks" },
                       Case { "FourAndAHalfFrames", 0, true, Ticks::anywhere, "four and a half frames: no whole number, left alone" },
                       Case { "FourFramesDueLateInAFrame", 4, true, Ticks::onBlanks,
                              "four frames, due late in a frame: held back to the next blank", true }),
    [] (const ::testing::TestParamInfo<Case>& info) { return std::string (info.param.name); });
} // namespace
