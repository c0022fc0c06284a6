/*
 * Tests the meter from the recorded reading to the painted pixel. Blocks of constant level go into
 * a record, the bar reads that record at an update, turns it into dB with release and peak hold,
 * and maps the dB to rows. Time comes from a replaceable clock, so seconds of hold and release
 * pass in a few calls, and each test must advance the clock before the update that should see it.
 * The later tests add the surrounding meter: layout, axis, maximum display, timer rate and the
 * click that resets the hold.
 */
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/meters/VuMeter.h>

#include "ImageProbe.h"
#include "PeerMouse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float dbPerTick = 8.685889f / 0.3f * 0.02f; // 0.579 dB per 20 ms at T = 0.3 s

// A record fed by hand: each block is a constant absolute level per channel.
struct Record
{
    LevelMeterData data;
    explicit Record (int channels = 1, int mode = 1)
        : data (channels, channels, mode)
    {
    }

    void feed (std::vector<float> levels, int samples = 64)
    {
        // One buffer per entry in levels. Callers pass as many levels as the record has channels,
        // because the record is built for that number of buffers.
        std::vector<std::vector<float>> buffers;
        std::vector<const float*> pointers;
        for (auto level : levels)
            buffers.emplace_back ((size_t) samples, level);
        for (auto& b : buffers)
            pointers.push_back (b.data());
        data.process (pointers.data(), samples);
    }
};

// A bar on a scripted clock.
struct Bar
{
    Record record;
    juce::int64 now = 1'000'000;
    // Built from the address of record.data, so record has to be declared before it.
    VuMeter::VuBar bar;

    Bar (int channels, int mode, float bottomDb, float topDb, int height, juce::uint8 style = 2)
        : record (channels, mode)
        , bar (&record.data, bottomDb, topDb, style)
    {
        // The lambda holds this, so a copied or moved Bar would go on reading the clock of the old
        // object.
        bar.clock = [this] { return now; };
        bar.setSize (20, height);
    }

    // One 20 ms tick with the given block fed first.
    bool tick (std::vector<float> levels, int ms = 20)
    {
        // The order counts: the reading and the new time must both be in place when updateLevels()
        // runs, because it takes the elapsed time from the clock and the level from the record.
        record.feed (levels);
        now += ms;
        return bar.updateLevels();
    }
};

// Exposes the rows so that painting can be checked for exact row sets.
struct RowBar : VuMeter::VuBar
{
    using VuBar::VuBar;
    // Sets the rows of channel 0 directly, with no reading behind them. Such a bar is painted
    // without a call to updateLevels(), which would work out rows of its own.
    void setRows (int level, int power, int peak)
    {
        levelPixel[0] = level;
        powerPixel[0] = power;
        peakPixel[0] = peak;
    }
};
} // namespace

TEST (VuMeterBar, PixelRule)
{
    VuMeter::VuBar bar (nullptr, -60.0f, 0.0f, 2);
    struct Case
    {
        int height;
        float db;
        int row;
    };
    // The row is -dB x (height - 1) / 60, rounded and clamped to the bar. In 121 rows a row is 0.5
    // dB: -20 dB gives 40, -0.25 dB gives 0.5 and rounds up to 1, -0.24 dB gives 0.48 and stays at
    // 0. Values above 0 dB end on the top row and those below -60 dB on the bottom row. Heights of
    // 1 and 0 leave no span to divide and must give row 0.
    const Case cases[] = {
        { 121, -20.0f, 40 }, { 121, 0.0f, 0 }, { 121, 6.0f, 0 }, { 121, -60.0f, 120 },
        { 121, -160.0f, 120 }, { 121, -0.25f, 1 }, { 121, -0.24f, 0 }, { 1, -20.0f, 0 }, { 0, -20.0f, 0 },
    };
    for (auto& c : cases)
    {
        bar.setSize (10, c.height);
        EXPECT_EQ (bar.dbToPixel (c.db), c.row) << c.db << " dB in " << c.height << " rows";
    }
}

TEST (VuMeterBar, ReadingsOfPointOneAndOneAndAboveGiveRows40And0)
{
    // 0.1 is -20 dB and 1.0 is 0 dB; 2.0 is about +6 dB and is clamped to the top row. A rise
    // shows in full at the first update, with no attack time.
    for (auto [reading, row] : { std::pair<float, int> { 0.1f, 40 }, { 1.0f, 0 }, { 2.0f, 0 } })
    {
        Bar b (1, 1, -60.0f, 0.0f, 121);
        b.tick ({ reading });
        EXPECT_EQ (b.bar.getLevelPixel (0), row) << reading;
        EXPECT_EQ (b.bar.getPeakPixel (0), row) << reading;
        EXPECT_TRUE (b.record.data.isConsumed()) << "the reading is marked consumed";
    }
}

TEST (VuMeterBar, TheLevelFallsAtTheReleaseRateAndThePeakHoldsFiveSeconds)
{
    Bar b (1, 1, -60.0f, 0.0f, 121);
    b.tick ({ 1.0f });
    ASSERT_FLOAT_EQ (b.bar.getLevelDb (0), 0.0f);

    // Each silent tick lowers the level by the same 0.579 dB, so after ten ticks it stands at
    // about -5.79 dB.
    for (int i = 1; i <= 10; ++i)
    {
        b.tick ({ 0.0f });
        EXPECT_NEAR (b.bar.getLevelDb (0), -dbPerTick * (float) i, 1.0e-3f) << "tick " << i;
    }
    EXPECT_NEAR (dbPerTick, 0.58f, 0.005f);

    // The hold: 5 s after the capture at t = 0 it is still there ...
    for (int i = 11; i <= 249; ++i)
        b.tick ({ 0.0f });
    // The 249 silent ticks of 20 ms since the capture make 4.98 s, one tick short of the hold
    // time. The level itself has long been falling.
    EXPECT_FLOAT_EQ (b.bar.getPeakDb (0), 0.0f) << "4.98 s after the capture";

    // ... and then falls at the release rate.
    b.tick ({ 0.0f }); // 5.00 s: hold left 0, not below
    b.tick ({ 0.0f }); // 5.02 s
    b.tick ({ 0.0f }); // 5.04 s
    // Two ticks lie past the end of the hold, so the fall is at most about 1.16 dB. The bound of
    // three ticks, 1.74 dB, leaves room for rounding but would catch a peak that makes up for the
    // whole hold time at once.
    EXPECT_LT (b.bar.getPeakDb (0), 0.0f);
    EXPECT_GT (b.bar.getPeakDb (0), -3.0f * dbPerTick);

    // A higher level captures the peak at once and holds it again.
    b.tick ({ 0.99f });
    // 0.99 is -0.087 dB: lower than the first peak at 0 dB, yet higher than the point to which the
    // peak has fallen by now, so it is captured.
    EXPECT_NEAR (b.bar.getPeakDb (0), 20.0f * std::log10 (0.99f), 1.0e-4f);
}

TEST (VuMeterBar, ASilentChannelFallsToTheFloorAndSitsOnTheBottomRow)
{
    Bar b (1, 1, -60.0f, 0.0f, 121);
    b.tick ({ 0.5f });
    // One minute in a single step covers both the 5 s hold and a fall of more than 1700 dB, so
    // level and peak must stop at the floor of -160 dB.
    b.now += 60'000;
    b.tick ({ 0.0f });
    EXPECT_FLOAT_EQ (b.bar.getLevelDb (0), -160.0f);
    EXPECT_FLOAT_EQ (b.bar.getPeakDb (0), -160.0f);
    // The floor is far below the scale's -60 dB and is clamped to the last row, 120.
    EXPECT_EQ (b.bar.getLevelPixel (0), 120);
    EXPECT_EQ (b.bar.getPeakPixel (0), 120);
}

TEST (VuMeterBar, GainReductionModeDrawsDownFromZero)
{
    Bar b (1, 2, -60.0f, 0.0f, 121);
    // Mode 2 rests at 0 dB instead of -160 dB, because a gain of 1 means no reduction.
    EXPECT_FLOAT_EQ (b.bar.getDefaultLevelDb(), 0.0f);
    b.record.data.pushLevel (0.5f);
    b.now += 20;
    b.bar.updateLevels();
    EXPECT_NEAR (b.bar.getLevelDb (0), -6.0206f, 1.0e-3f);
    // 6.02 dB at two rows per dB is 12.04, rounded to row 12.
    EXPECT_EQ (b.bar.getLevelPixel (0), 12);
    // In this mode the hold keeps the lowest value, so the text shows the deepest reduction.
    EXPECT_EQ (b.bar.getMaxText(), "-6.02") << "the smallest held gain";

    // No reduction: the level recovers at the release rate and stops at the top.
    b.record.data.pushLevel (1.0f);
    b.now += 20;
    b.bar.updateLevels();
    // Release runs upwards here: -6.02 + 0.58 gives about -5.44 dB.
    EXPECT_NEAR (b.bar.getLevelDb (0), -6.0206f + dbPerTick, 1.0e-3f);
    // Ten seconds would add almost 290 dB, so this checks the stop at 0 dB. No new reading is
    // pushed before the update.
    b.now += 10'000;
    b.bar.updateLevels();
    EXPECT_FLOAT_EQ (b.bar.getLevelDb (0), 0.0f);
}

TEST (VuMeterBar, MaximumTexts)
{
    struct Case
    {
        float db;
        const char* text;
    };
    // Texts keep three significant digits, and the number of decimals follows from the rounded
    // value: 9.995 becomes 10.0 rather than 10.00, and 99.96 becomes 100 rather than 100.0.
    const Case cases[] = {
        { -7.456f, "-7.46" }, { -12.34f, "-12.3" }, { -123.4f, "-123" }, { 99.96f, "100" }, { -1.234f, "-1.23" }, { 9.995f, "10.0" },
    };
    for (auto& c : cases)
    {
        Bar b (2, 1, -60.0f, 0.0f, 121);
        // The dB value is turned back into a linear level, for example -12.34 dB into about 0.24.
        // The second channel stays silent, so the maximum has to be taken over both channels.
        b.tick ({ std::pow (10.0f, c.db / 20.0f), 0.0f });
        EXPECT_EQ (b.bar.getMaxText(), juce::String (c.text)) << c.db;
    }

    Bar silent (1, 1, -60.0f, 0.0f, 121);
    // Before the first update the maximum is the rest level of the mode.
    EXPECT_EQ (silent.bar.getMaxText(), "-160");
    // A bar without a record must still answer, and gives 0.
    VuMeter::VuBar none (nullptr, -60.0f, 0.0f, 2);
    EXPECT_FLOAT_EQ (none.getMaxLevel(), 0.0f);
}

TEST (VuMeterBar, ColumnLayout)
{
    struct Case
    {
        int channels, width, x0, columnWidth, gap;
        const char* why;
    };
    // Columns and gaps must add up to the width where they can. For 2 channels in 41 px, 41 - 4
    // leaves 37, so two columns of 18 and a rest of 1 that widens the gap to 5. For 4 channels in
    // 56 px, three gaps of 2 leave 50, so columns of 12 and a rest of 2, too little for three gaps
    // or four columns; the block of 54 px then starts at x = 1. In 57 px the rest of 3 gives each
    // gap one pixel more.
    const Case cases[] = {
        { 1, 20, 0, 20, 4, "one column over the whole width" },
        { 2, 41, 0, 18, 5, "gap 4, columns 18, rest 1 goes into the gap" },
        { 2, 42, 0, 19, 4, "rest 2 goes into the columns" },
        { 3, 40, 0, 12, 2, "rest 0" },
        { 4, 56, 1, 12, 2, "rest 2 fits neither: the block is centred" },
        { 4, 57, 0, 12, 3, "rest 3 goes into the three gaps" },
    };
    for (auto& c : cases)
    {
        const auto columns = VuMeter::VuBar::layoutColumns (c.channels, c.width);
        EXPECT_EQ (columns.x0, c.x0) << c.why;
        EXPECT_EQ (columns.width, c.columnWidth) << c.why;
        EXPECT_EQ (columns.gap, c.gap) << c.why;
    }
}

TEST (VuMeterBar, ModeThreePaintsPowerFullAndPeakDimmedInStripes)
{
    LookAndFeel_KR lookAndFeel;
    Record record (1, 3);
    RowBar bar (&record.data, -60.0f, 0.0f, 2);
    bar.setLookAndFeel (&lookAndFeel);
    bar.setSize (20, 121);
    // Level at row 40, power at row 80 and the held peak at row 30. Power is the lower of the two
    // values and so has the higher row number; the rows between 40 and 80 are the part where the
    // peak exceeds it.
    bar.setRows (40, 80, 30);

    const auto image = krtest::paintToImage (bar);
    const auto background = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    const auto secondary = lookAndFeel.findColour (LookAndFeel_KR::secondaryTextColourId);
    // The fraction is the way towards the background: 0.3 stays close to the text colour, 0.7 is
    // mostly background.
    const auto full = secondary.interpolatedWith (background, 0.3f);
    const auto dimmed = secondary.interpolatedWith (background, 0.7f);

    struct Probe
    {
        int row;
        juce::Colour colour;
        const char* why;
    };
    const Probe probes[] = {
        { 20, background, "above the peak" },
        { 30, secondary, "the peak-hold line" },
        { 39, background, "above the level" },
        { 40, background, "level row 40 is even: stripes start below it" },
        { 41, dimmed, "the dimmed peak part" },
        { 42, background, "every second row" },
        { 79, dimmed, "last dimmed stripe" },
        { 80, background, "power row 80 is even" },
        { 81, full, "the power part" },
        { 82, background, "every second row" },
        { 119, full, "the last stripe" },
        { 120, background, "the default row is even" },
    };
    // Adding 0.5 aims at the middle of a pixel row. The two x values are the first and last pixel
    // columns, since one channel fills the whole width of 20.
    for (auto& p : probes)
        for (float x : { 0.5f, 19.5f })
            EXPECT_TRUE (krtest::pixelMatches (image, x, (float) p.row + 0.5f, p.colour)) << p.why << " (row " << p.row << ")";
    bar.setLookAndFeel (nullptr);
}

TEST (VuMeterBar, ModeTwoPaintsFromTheTopDownToTheReduction)
{
    LookAndFeel_KR lookAndFeel;
    Bar b (1, 2, -60.0f, 0.0f, 121);
    b.bar.setLookAndFeel (&lookAndFeel);
    b.record.data.pushLevel (0.5f); // -6.02 dB: row 12
    b.now += 20;
    b.bar.updateLevels();

    const auto image = krtest::paintToImage (b.bar);
    const auto background = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    const auto secondary = lookAndFeel.findColour (LookAndFeel_KR::secondaryTextColourId);
    const auto full = secondary.interpolatedWith (background, 0.3f);

    // Here the stripes fall on the even rows: counting starts at row 0, the rest level, and runs
    // down to the reduction at row 12.
    for (int row = 0; row < 12; ++row)
        EXPECT_TRUE (krtest::pixelMatches (image, 10.0f, (float) row + 0.5f, row % 2 == 0 ? full : background)) << "row " << row;
    // The held line has the undimmed text colour, which tells it from a stripe on the same even
    // row.
    EXPECT_TRUE (krtest::pixelMatches (image, 10.0f, 12.5f, secondary)) << "the held reduction";
    EXPECT_TRUE (krtest::pixelMatches (image, 10.0f, 13.5f, background));
    EXPECT_TRUE (krtest::pixelMatches (image, 10.0f, 60.5f, background));

    // No reduction: only row 0.
    b.now += 60'000;
    // The minute added above lets the level recover in this one update, so the bar is back at row
    // 0.
    b.tick ({ 1.0f });
    // Puts the held value on the rest level of this mode, so the line is drawn on row 0 and hides
    // the stripe there.
    b.bar.resetPeakHold();
    const auto rest = krtest::paintToImage (b.bar);
    EXPECT_TRUE (krtest::pixelMatches (rest, 10.0f, 0.5f, secondary)) << "peak line on row 0 over the segment";
    EXPECT_TRUE (krtest::pixelMatches (rest, 10.0f, 1.5f, background));
    EXPECT_TRUE (krtest::pixelMatches (rest, 10.0f, 2.5f, background));
    b.bar.setLookAndFeel (nullptr);
}

TEST (VuMeterBar, ResetPeakHoldClearsTheHoldsAndTheRecord)
{
    Bar b (2, 1, -60.0f, 0.0f, 121);
    b.tick ({ 0.5f, 0.25f });
    // Fed without an update, so the record holds a reading the bar has not seen. The reset has to
    // drop it, or 0.9 would show up as a new peak at the next update.
    b.record.feed ({ 0.9f, 0.9f });
    b.bar.resetPeakHold();
    EXPECT_FLOAT_EQ (b.bar.getPeakDb (0), -160.0f);
    EXPECT_FLOAT_EQ (b.bar.getPeakDb (1), -160.0f);
    EXPECT_EQ (b.bar.getPeakPixel (0), 120);
    EXPECT_FLOAT_EQ (b.record.data.getPeak (0), 0.0f);
    EXPECT_FLOAT_EQ (b.record.data.getPeak (1), 0.0f);
    // A cleared record counts as unread, although its peaks are 0.
    EXPECT_FALSE (b.record.data.isConsumed());
}

//==============================================================================
TEST (VuMeter, LayoutWithAxisAndMaxDisplay)
{
    Record record (2, 1);
    struct Case
    {
        juce::uint8 axis, display;
        juce::Rectangle<int> bar, axisBounds, maxDisplay;
    };
    // Sizes for 60 x 200: the axis takes 22 px and one px of space, leaving 60 - 23 = 37 for the
    // bar; the maximum display takes 16 rows and one row of space, leaving 183. Axis 1 is left, 2
    // is right and 0 is none, display 1 is on top and 2 at the bottom. The axis spans the same
    // rows as the bar, so its ticks line up with the levels.
    const Case cases[] = {
        { 2, 1, { 0, 17, 37, 183 }, { 38, 17, 22, 183 }, { 0, 0, 37, 16 } },
        { 1, 1, { 23, 17, 37, 183 }, { 0, 17, 22, 183 }, { 23, 0, 37, 16 } },
        { 2, 2, { 0, 0, 37, 183 }, { 38, 0, 22, 183 }, { 0, 184, 37, 16 } },
        { 0, 1, { 0, 17, 60, 183 }, {}, { 0, 0, 60, 16 } },
        { 0, 0, { 0, 0, 60, 200 }, {}, {} },
    };
    for (auto& c : cases)
    {
        VuMeter meter (&record.data, -60.0f, 0.0f, c.axis);
        meter.setMaxDisplayPosition (c.display);
        meter.setSize (60, 200);
        EXPECT_EQ (meter.getBar()->getBounds(), c.bar) << (int) c.axis << "/" << (int) c.display;
        // With axis 0 there is no axis object and the pointer is null.
        if (meter.getAxis() != nullptr)
        {
            EXPECT_EQ (meter.getAxis()->getBounds(), c.axisBounds);
            EXPECT_EQ (meter.getAxis()->getLabelHeight(), 16);
        }
        if (c.display == 1 || c.display == 2)
            EXPECT_EQ (meter.getMaxDisplay()->getBounds(), c.maxDisplay);
    }
}

TEST (VuMeter, DbToYAndBack)
{
    Record record (1, 1);
    VuMeter meter (&record.data, -60.0f, 0.0f, 2);
    meter.setSize (60, 138); // bar 121 rows from y = 17
    // dbToY() works in meter coordinates and adds the bar's offset of 17 to the bar's own row.
    EXPECT_EQ (meter.dbToY (-20.0f), 17 + 40);
    EXPECT_EQ (meter.dbToY (0.0f), 17);
    EXPECT_FLOAT_EQ (meter.yToDb (17), 0.0f);
    EXPECT_FLOAT_EQ (meter.yToDb (17 + 40), -20.0f);
    EXPECT_FLOAT_EQ (meter.yToDb (17 + 120), -60.0f);
    // Rows above or below the bar give the nearest end of the scale, so a pointer outside the bar
    // still yields a level within the range.
    EXPECT_FLOAT_EQ (meter.yToDb (500), -60.0f);
    EXPECT_FLOAT_EQ (meter.yToDb (-5), 0.0f);
}

TEST (VuMeter, AMeterWithoutDataStartsNoTimer)
{
    VuMeter none (nullptr, -60.0f, 0.0f, 2);
    EXPECT_FALSE (none.isTimerRunning());

    Record record (1, 1);
    VuMeter fed (&record.data, -60.0f, 0.0f, 2);
    // A meter with data starts at the slow rate and waits for a tick that finds it showing.
    EXPECT_TRUE (fed.isTimerRunning());
    EXPECT_EQ (fed.getTimerInterval(), VuMeter::slowIntervalMs);
}

TEST (VuMeter, ScaleLabelsAreDeDuplicatedByValueAndText)
{
    Record record (1, 1);
    VuMeter meter (&record.data, -60.0f, 0.0f, 2);
    meter.addScaleLabel ({ -20.0f, "-20" });
    meter.addScaleLabel ({ -20.0f, "-20" });
    EXPECT_EQ (meter.getAxis()->getNumLabels(), 1);
    // One float step from -20, about 0.000002, still counts as the same value. The comparison has
    // to work for negative numbers too, where a tolerance scaled by the signed value would turn
    // negative.
    meter.addScaleLabel ({ std::nextafter (-20.0f, 0.0f), "-20" });
    EXPECT_EQ (meter.getAxis()->getNumLabels(), 1) << "about the same negative value";
    meter.addScaleLabel ({ -20.0f, "-20 dB" });
    EXPECT_EQ (meter.getAxis()->getNumLabels(), 2);

    VuMeter noAxis (&record.data, -60.0f, 0.0f, 0);
    // Without an axis the label has nowhere to go, and the call must do nothing.
    noAxis.addScaleLabel ({ 0.0f, "0" });
    EXPECT_EQ (noAxis.getAxis(), nullptr);
}

TEST (VuMeter, TheSwitchToTheFastRateDiscardsTheReadingsAndUpdatesTheMaxDisplay)
{
    Record record (1, 1);
    VuMeter meter (&record.data, -60.0f, 0.0f, 2);
    meter.setSize (60, 200);
    juce::int64 now = 1'000'000;
    meter.getBar()->clock = [&] { return now; };
    // Captured by reference, so the test can hide and show the meter between ticks.
    bool showing = false;
    meter.showingTest = [&] { return showing; };
    meter.setMaxWarningLevel (-10.0f);

    // Accumulated while hidden: thrown away at the switch.
    record.feed ({ 0.5f });
    meter.timerCallback();
    EXPECT_EQ (meter.getTimerInterval(), VuMeter::slowIntervalMs);
    // The reading stays in the record while the meter is hidden, which is why the switch below has
    // something to discard.
    EXPECT_FLOAT_EQ (record.data.getPeak (0), 0.5f) << "hidden: the record is not read";

    showing = true;
    // This tick finds the meter showing, clears the bar and the record, and goes to the fast rate.
    // Without the clearing, the old 0.5 would flash up as if it were current.
    meter.timerCallback();
    EXPECT_EQ (meter.getTimerInterval(), VuMeter::fastIntervalMs);
    EXPECT_FLOAT_EQ (meter.getBar()->getLevelDb (0), -160.0f) << "starts from rest";
    EXPECT_EQ (meter.getMaxDisplay()->getText(), "-160");
    EXPECT_FALSE (meter.getMaxDisplay()->isOverLimit());

    // Fresh readings now show, and one over the warning level turns it red.
    record.feed ({ 0.5f });
    now += 20;
    meter.timerCallback();
    EXPECT_NEAR (meter.getBar()->getLevelDb (0), -6.02f, 0.01f);
    EXPECT_EQ (meter.getMaxDisplay()->getText(), "-6.02");
    // -6.02 dB is above the warning level of -10 dB set at the start.
    EXPECT_TRUE (meter.getMaxDisplay()->isOverLimit());

    // Hidden again: slow rate and the bar at rest.
    showing = false;
    // One tick after hiding, the bar is already back at rest and does not wait for the release.
    meter.timerCallback();
    EXPECT_EQ (meter.getTimerInterval(), VuMeter::slowIntervalMs);
    EXPECT_FLOAT_EQ (meter.getBar()->getLevelDb (0), -160.0f);
}

TEST (VuMeterBar, AWallClockThatStepsBackDoesNotRaiseTheLevel)
{
    Bar b (1, 1, -60.0f, 0.0f, 121);
    b.tick ({ 0.5f });
    // The next tick sees a negative elapsed time. Used as it is, the release of 28.95 dB per
    // second would turn into a rise of over 100,000 dB.
    b.now -= 3'600'000; // the system clock set back an hour
    b.tick ({ 0.0f });
    EXPECT_NEAR (b.bar.getLevelDb (0), 20.0f * std::log10 (0.5f), 1.0e-4f) << "held, not raised";
    // The bar now measures from the set-back time, so this tick is an ordinary 20 ms of release,
    // down to about -6.60 dB.
    b.tick ({ 0.0f });
    EXPECT_NEAR (b.bar.getLevelDb (0), 20.0f * std::log10 (0.5f) - dbPerTick, 1.0e-3f);
}

TEST (VuMeter, AClickResetsThePeakHold)
{
    Record record (1, 1);
    VuMeter meter (&record.data, -60.0f, 0.0f, 2);
    juce::int64 now = 1'000'000;
    meter.getBar()->clock = [&] { return now; };
    // The meter needs a window of its own, since the mouse events are sent through its peer.
    krtest::ScopedOnDesktop onDesktop (meter, { 0, 0, 60, 200 });
    record.feed ({ 0.5f });
    meter.getBar()->updateLevels();
    // Makes sure there is a held peak, otherwise the checks after the click would prove nothing.
    ASSERT_NEAR (meter.getBar()->getPeakDb (0), -6.02f, 0.01f);

    krtest::PeerMouse mouse (meter);
    mouse.click ({ 10.0f, 100.0f });
    EXPECT_FLOAT_EQ (meter.getBar()->getPeakDb (0), -160.0f);
    EXPECT_FLOAT_EQ (meter.getBar()->getMaxLevel(), -160.0f);
}

TEST (VuMeter, AxisPaintsTicksAndLabelsMaxDisplayTurnsRedOverTheLimit)
{
    LookAndFeel_KR lookAndFeel;
    Record record (1, 1);
    VuMeter meter (&record.data, -60.0f, 0.0f, 2);
    meter.setLookAndFeel (&lookAndFeel);
    // 138 rows less 17 for the maximum display leave 121, or 0.5 dB per row, which puts the -20 dB
    // tick on row 40 of the axis.
    meter.setSize (60, 138);
    meter.addScaleLabel ({ -20.0f, "-20" });

    const auto background = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    const auto axisImage = krtest::paintToImage (*meter.getAxis());
    const auto tick = krtest::probe (axisImage, 21.0f, 40.5f);
    EXPECT_FALSE (krtest::coloursMatch (tick, background, 8)) << "the tick at row 40";
    EXPECT_TRUE (krtest::pixelMatches (axisImage, 21.0f, 80.5f, background)) << "no tick at row 80";

    // The flag is passed in directly, so the colour is tested without a reading or a warning
    // level.
    meter.getMaxDisplay()->setText ("-3.00", true);
    const auto red = krtest::probe (krtest::paintToImage (*meter.getMaxDisplay()), 2.0f, 8.0f);
    EXPECT_GT (red.getRed(), background.getRed()) << "a red wash under the text";
    meter.setLookAndFeel (nullptr);
}
