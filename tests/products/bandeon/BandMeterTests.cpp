// The band meters on a real processor: the makeup gain meter's range from the
// engine's gain records (read and marked consumed), its 40 dB/s return on a
// scripted wall clock, the compression meters fed from the same reading, the
// input bar's placement and level from a sine through processBlock, and the
// painting of input and output bars (with PNG files for a person to look at).
#include "SpectrumPartsFixture.h"

#include <bandeon/editor/CompressorGainMeter.h>
#include <bandeon/editor/OutputLevelMeter.h>

#include <ImageProbe.h>
#include <PngSheet.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using krtest::SpectrumPartsFixture;

// Decibels to a linear amplitude factor, which is what the records take: 0 dB gives 1, -12 dB
// about 0.251.
float gainOf (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

// The graph's column for a frequency, on a logarithmic axis from 20 Hz at 0 to 22 kHz at 767: 1000
// Hz gives ln 50 / ln 1100 * 767, about 428.5. Frequencies outside the graph clamp to its edges.
// The result is not rounded; callers add 0.5 and truncate.
float columnOf (float hz)
{
    const auto f = juce::jlimit (20.0f, 22000.0f, hz);
    return std::log (f / 20.0f) / std::log (22000.0f / 20.0f) * 767.0f;
}

// The graph's row for a level, from +30 dB at row 0 to -70 dB at row 258, so 2.58 rows per dB: 3
// dB gives 69.66 and row 70, -3 dB gives 85.14 and row 85.
int rowOf (float db)
{
    return (int) std::lround ((30.0f - db) / 100.0f * 258.0f);
}

TEST (MakeupGainMeter, ReadsBothGainRecordsAndMarksThemConsumed)
{
    // The fast logarithm is good to 0.05 dB; the floor is the fast 2^x of -70 dB.
    struct Row { float db; float expected; float tolerance; const char* why; };
    const Row rows[] = {
        { -3.0f, -3.0f, 0.051f, "a plain gain" },
        { 6.02f, 6.0f, 0.051f, "rounded to 0.1 dB" },
        { -90.0f, -70.0f, 0.11f, "floored at the graph's bottom" },
    };
    for (const auto& row : rows)
    {
        // A fresh record for each row, so no earlier level can mix with the one under test.
        LevelMeterData record (1, 1, 1);
        record.pushLevel (gainOf (row.db));
        const auto db = MakeupGainMeter::readGainDb (record);
        EXPECT_NEAR (db, row.expected, row.tolerance) << row.why;
        // Checked apart from the value, because the tolerance above would also accept an unrounded
        // 6.02.
        EXPECT_NEAR (db * 10.0f, std::round (db * 10.0f), 1.0e-3f) << "whole tenths";
    }

    // Without channels there is no level to push, so the reading has to come from the default
    // level.
    LevelMeterData noChannels (0, 1, 1);
    noChannels.setDefaultLevel (gainOf (-12.0f));
    EXPECT_NEAR (MakeupGainMeter::readGainDb (noChannels), -12.0f, 0.051f) << "the default level without channels";
}

TEST (MakeupGainMeter, MinusThreePlusThreeWithMakeupThreeShowsMinusSixDownAndZeroUp)
{
    SpectrumPartsFixture f;
    // One crossover makes two bands; band 1 is the top one, from 1000 Hz to the graph's edge.
    krtest::setCrossovers (*f.processor, { 1000.0f });
    auto& p = *f.processor;
    p.getBand (1).makeup->setRealValue (3.0f);
    // The parameter changes have to be delivered before the relayout, so that the parts are placed
    // for the new bands.
    krtest::deliverMessages();
    f.relayout();

    // The audio side of one meter frame.
    auto& minimum = p.getReadouts().getBandMinGainMeter (1);
    auto& maximum = p.getReadouts().getBandMaxGainMeter (1);
    minimum.pushLevel (gainOf (-3.0f));
    maximum.pushLevel (gainOf (3.0f));
    ASSERT_FALSE (minimum.isConsumed());

    auto& meter = *f.bands[1].meter;
    // One call does three things checked below: it returns both gains, marks both records consumed
    // and moves the meter to the new levels.
    const auto gains = meter.readBandGains();
    EXPECT_TRUE (minimum.isConsumed());
    EXPECT_TRUE (maximum.isConsumed());
    EXPECT_NEAR (gains.minimumDb, -3.0f, 0.051f);
    EXPECT_NEAR (gains.maximumDb, 3.0f, 0.051f);

    // The meter spans from +3 dB down to -3 dB across the band.
    const auto xL = (int) (columnOf (1000.0f) + 0.5f), xU = (int) (columnOf (22000.0f) + 0.5f);
    EXPECT_EQ (meter.getBounds(), juce::Rectangle<int> (xL, rowOf (3.0f), xU - xL, rowOf (-3.0f) - rowOf (3.0f)));

    // What the spectrum editor hands the band panel: gain less makeup.
    const auto makeup = p.getBand (1).makeup->getRealValue();
    // The records include the 3 dB of makeup, the compression meters must not: -3 - 3 = -6 dB for
    // the downward meter, 3 - 3 = 0 dB for the upward one.
    CompressorGainMeter downward (-60.0f, 0.0f, true), upward (0.0f, 60.0f, false);
    downward.setSize (6, 121);
    upward.setSize (6, 121);
    downward.setValue (gains.minimumDb - makeup);
    upward.setValue (gains.maximumDb - makeup);
    EXPECT_NEAR (downward.getValue(), -6.0f, 0.06f);
    EXPECT_NEAR (upward.getValue(), 0.0f, 0.06f);
    // 121 rows have 120 intervals for 60 dB, so 2 rows per dB. The downward meter has 0 dB at the
    // top, which puts -6 dB at row 12; the upward meter has 0 dB at the bottom, row 120.
    EXPECT_EQ (downward.getRowFor (downward.getValue()), 12) << "6 of 60 dB on 121 rows, from the top";
    EXPECT_EQ (upward.getRowFor (upward.getValue()), 120) << "only the last row";
}

TEST (MakeupGainMeter, ATwelveDecibelDropShowsAtOnceAndRecoversInThreeTenthsOfASecond)
{
    SpectrumPartsFixture f;
    f.relayout();
    auto& meter = *f.bands[0].meter;
    // A reference to the fixture's scripted time in milliseconds; adding to it is the only way
    // time passes for the meter here.
    auto& clock = f.host.nowMs;

    meter.setLevels (0.0f, 0.0f);
    EXPECT_EQ (meter.getHeight(), 0) << "no gain change: zero height";
    EXPECT_TRUE (meter.isVisible());

    // At 40 dB/s, 10 ms would allow a move of only 0.4 dB. Reaching -12 dB in this step shows that
    // the rate limits the return and not the drop.
    clock += 10;
    meter.setLevels (-12.0f, 0.0f);
    EXPECT_FLOAT_EQ (meter.getLowerLevel(), -12.0f) << "at once";
    EXPECT_EQ (meter.getBottom(), rowOf (-12.0f));

    // The gain is back at 0 dB; the meter returns at 40 dB/s, updated every 20 ms.
    for (int t = 20; t <= 300; t += 20)
    {
        clock += 20;
        meter.setLevels (0.0f, 0.0f);
        // 40 dB/s is 0.040 dB per millisecond: after 100 ms the level is -12 + 4 = -8 dB, after
        // 300 ms exactly 0. The jmin stops the expectation at 0 dB, which the meter may not
        // overshoot.
        const auto expected = juce::jmin (0.0f, -12.0f + 0.040f * (float) t);
        EXPECT_NEAR (meter.getLowerLevel(), expected, 1.0e-3f) << t << " ms";
    }
    EXPECT_FLOAT_EQ (meter.getLowerLevel(), 0.0f);
    EXPECT_EQ (meter.getHeight(), 0);

    // A rise shows at once and falls back just as slowly.
    clock += 20;
    meter.setLevels (0.0f, 8.0f);
    EXPECT_FLOAT_EQ (meter.getUpperLevel(), 8.0f);
    // 100 ms at 40 dB/s take 4 dB off the 8 dB.
    clock += 100;
    meter.setLevels (0.0f, 0.0f);
    EXPECT_NEAR (meter.getUpperLevel(), 4.0f, 1.0e-3f);
}

TEST (MakeupGainMeter, HiddenBeyondTheBandCountOrDisabledAndForgetsItsLevels)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 1000.0f });
    f.relayout();

    // One crossover leaves bands 0 and 1, so the part with index 2 is the first without a band.
    EXPECT_FALSE (f.bands[2].meter->isVisible());
    EXPECT_TRUE (f.bands[2].meter->getBounds().isEmpty());

    auto& meter = *f.bands[1].meter;
    // Both levels are moved away from 0 first, so the reset by setEnabled (false) can be seen on
    // either side.
    meter.setLevels (-10.0f, 5.0f);
    EXPECT_TRUE (meter.isVisible());
    meter.setEnabled (false);
    EXPECT_FALSE (meter.isVisible());
    EXPECT_FLOAT_EQ (meter.getLowerLevel(), 0.0f) << "back to the makeup value";
    EXPECT_FLOAT_EQ (meter.getUpperLevel(), 0.0f);
}

//==============================================================================
TEST (InputLevelMeter, SitsNearTheBandsUpperEdgeAndAgainstItInNarrowBands)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 200.0f, 2000.0f, 2100.0f });
    f.relayout();

    // The bar's width is 4.5 times u; multiplying first keeps the integer result exact: 9 * 14 / 2
    // = 63.
    const int u = 14, w = 9 * u / 2;
    struct Row { int band; float lowHz, highHz; const char* why; };
    const Row rows[] = {
        { 1, 200.0f, 2000.0f, "u left of the upper edge" },
        { 2, 2000.0f, 2100.0f, "a narrow band: ends at the upper edge" },
        { 3, 2100.0f, 22000.0f, "the top band, clamped to the graph" },
    };
    for (const auto& row : rows)
    {
        const auto xU = (int) (columnOf (row.highHz) + 0.5f), xL = (int) (columnOf (row.lowHz) + 0.5f);
        // The bar wants to end u left of the upper edge, to start at least u right of the lower
        // edge, and never to pass the upper edge; the outer jmin gives the last rule priority.
        // Band 1 covers columns 252 to 504: max (266, 427) = 427, below the limit of 441. Band 2
        // covers only 504 to 510: max (518, 433) = 518 is cut to 447, so the bar ends at 510 and
        // reaches left beyond its own band.
        const auto x = juce::jmin (xU - w, juce::jmax (xL + u, xU - u - w));
        EXPECT_EQ (f.bands[(size_t) row.band].input->getBounds(), juce::Rectangle<int> (x, 0, w, 258)) << row.why;
    }
    EXPECT_EQ (f.bands[2].input->getRight(), (int) (columnOf (2100.0f) + 0.5f));
    // Three crossovers make bands 0 to 3, so part 4 has no band to show.
    EXPECT_FALSE (f.bands[4].input->isVisible());
}

TEST (InputLevelMeter, ShowsTheBandLevelOfASineFedThroughProcessBlock)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 200.0f });
    f.relayout();

    // A 1 kHz sine at -12 dBFS peak through the real processor, in stereo.
    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;
    double phase = 0.0;
    // 100 blocks of 480 samples are one second at 48 kHz, which gives the crossover filters and
    // the level time to settle.
    for (int block = 0; block < 100; ++block)
    {
        // The buffer is filled anew for each block because processBlock writes its output into it.
        // The phase runs on across blocks, so the sine has no jumps that would spread into the
        // other band.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = (float) (gainOf (-12.0f) * std::sin (phase));
            phase += juce::MathConstants<double>::twoPi * 1000.0 / 48000.0;
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        f.processor->processBlock (buffer, midi);
    }

    auto& bar = *f.bands[1].input;
    auto& record = f.processor->getReadouts().getBandLevelMeter (1);
    // The audio side must have left a fresh reading, or updateLevels() would have nothing new to
    // show.
    ASSERT_FALSE (record.isConsumed());
    bar.updateLevels();
    EXPECT_TRUE (record.isConsumed());
    const auto level = bar.getLevelDb (0);
    // The sine has a peak of -12 dB and an RMS level of about -15 dB. The window holds both and
    // leaves room for the crossover filter.
    EXPECT_GT (level, -20.0f) << "the band holds the sine";
    EXPECT_LT (level, -8.0f);
    // This scale has 257 pixels for 100 dB, one less than rowOf() uses: -15 dB gives 45 * 2.57 +
    // 0.5 = 116.15, so pixel 116.
    EXPECT_EQ (bar.getLevelPixel (0), (int) ((30.0f - level) * 257.0f / 100.0f + 0.5f));

    auto& quiet = *f.bands[0].input;
    quiet.updateLevels();
    // Compared with the other bar's reading and not with a fixed level, so it tests the separation
    // of the bands alone.
    EXPECT_LT (quiet.getLevelDb (0), level - 20.0f) << "the band below 200 Hz does not";
}

TEST (InputLevelMeter, PaintsStripesOnTheRightFromTheBottomUpToTheLevel)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 200.0f });
    f.relayout();
    auto& bar = *f.bands[1].input;
    auto& record = f.processor->getReadouts().getBandLevelMeter (1);
    record.pushLevel (gainOf (-20.0f));
    bar.updateLevels();

    const auto image = krtest::paintToImage (bar);
    const auto h = bar.getHeight(), w = bar.getWidth();
    const auto levelRow = bar.getLevelPixel (0);
    ASSERT_GT (levelRow, 0);
    // Both probes are columns in the bar's own coordinates: for a width of 63, right is 61.5,
    // inside the stripes, and left is 37.8, short of where they begin.
    const auto right = (float) w - 1.5f, left = 0.6f * (float) w;

    // Rows H-1, H-3, ... are lit; H-2 is not; nothing left of 70 % of the width.
    const auto litRow = h - 1 - 2 * ((h - 1 - (levelRow + 20)) / 2);
    EXPECT_GT (krtest::probe (image, right, (float) litRow + 0.5f).getAlpha(), 0) << litRow;
    EXPECT_EQ (krtest::probe (image, right, (float) litRow - 0.5f).getAlpha(), 0);
    EXPECT_EQ (krtest::probe (image, left, (float) litRow + 0.5f).getAlpha(), 0);
    // A few rows above the level row, so a rounding difference of one row in the level does not
    // decide the result.
    EXPECT_EQ (krtest::probe (image, right, (float) levelRow - 3.5f).getAlpha(), 0) << "above the level";
    // The gradient: stronger at the middle than near the bottom.
    const auto middle = h / 2 + ((h / 2) % 2 == (h - 1) % 2 ? 0 : 1);
    EXPECT_GT (krtest::probe (image, right, (float) middle + 0.5f).getAlpha(),
               krtest::probe (image, right, (float) (h - 1) + 0.5f).getAlpha());

    bar.setEnabled (false);
    const auto disabled = krtest::paintToImage (bar);
    EXPECT_LT (krtest::probe (disabled, right, (float) middle + 0.5f).getAlpha(),
               krtest::probe (image, right, (float) middle + 0.5f).getAlpha())
        << "dimmer when disabled";
}

TEST (OutputLevelMeter, DrawsEvenRowsAndFadesTheLeftEdgeIntoTheBackground)
{
    LevelMeterData record (2, 2, 1);
    OutputLevelMeter bar (&record, -70.0f, 30.0f);
    LookAndFeel_Bandeon lookAndFeel;
    lookAndFeel.setTheme (0);
    bar.setLookAndFeel (&lookAndFeel);
    bar.setSize (30, 259);
    EXPECT_EQ (bar.getTooltip(), "Output VU meter");

    // A single sample per channel is enough: 0.5 is about -6 dB on both sides.
    const float stereo[2][1] = { { 0.5f }, { 0.5f } };
    const float* channels[2] = { stereo[0], stereo[1] };
    record.process (channels, 1);
    bar.updateLevels();
    EXPECT_TRUE (record.isConsumed());

    const auto image = krtest::paintToImage (bar);
    const auto background = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    const auto columns = VuMeter::VuBar::layoutColumns (2, 30);
    // The middle of the second, right-hand column: the centre of the first one, moved on by one
    // column width and one gap.
    const auto x = (float) (columns.x0 + columns.width / 2) + 0.5f + (float) (columns.width + columns.gap);
    // With 100 dB over rows 0 to 258, row 100 stands for about -8.8 dB. That is below the level of
    // -6 dB, so its line has to be lit.
    const auto row = 100;
    EXPECT_FALSE (krtest::coloursMatch (krtest::probe (image, x, (float) row + 0.5f), background, 4)) << "even row lit";
    EXPECT_TRUE (krtest::coloursMatch (krtest::probe (image, x, (float) row + 1.5f), background, 4)) << "odd row clear";

    // The left edge is faded toward the (dark) background; the right column is not.
    const auto atLeft = krtest::probe (image, 0.5f, (float) row + 0.5f);
    const auto inRightColumn = krtest::probe (image, x, (float) row + 0.5f);
    // The margin of 0.05 asks for a clear fade and not just a rounding difference between the two
    // probes.
    EXPECT_LT (atLeft.getBrightness() + 0.05f, inRightColumn.getBrightness())
        << krtest::argbText (atLeft) << " " << krtest::argbText (inRightColumn);
    EXPECT_GT (atLeft.getBrightness(), background.getBrightness()) << "faded, not covered";
    // The look and feel is declared after the bar and so is destroyed first; the bar has to let go
    // of it before that.
    bar.setLookAndFeel (nullptr);
}

// The stripes come from an image of the full-scale bar: a new accent, the
// disabled alpha, another height (the stripes count from the bottom row) and
// the display scale must each show at the next paint. Above the middle the
// gradient is flat: the accent at 0.6 of its alpha (0.2 disabled).
TEST (InputLevelMeter, ItsCachedStripesFollowTheAccentTheEnablementTheHeightAndTheScale)
{
    SpectrumPartsFixture f;
    krtest::setCrossovers (*f.processor, { 200.0f });
    f.relayout();
    auto& bar = *f.bands[1].input;
    f.processor->getReadouts().getBandLevelMeter (1).pushLevel (gainOf (0.0f));
    bar.updateLevels();

    const auto h = bar.getHeight();
    const auto x = (float) bar.getWidth() - 1.5f;
    // A row about 10 below the level with the parity of the bottom row, as in the painting test.
    // At 0 dB the level is near row 77, so the probed row lies well above the middle, where the
    // gradient is flat.
    const auto litRow = h - 1 - 2 * ((h - 1 - (bar.getLevelPixel (0) + 10)) / 2);
    ASSERT_LT (litRow, h / 2) << "a lit row in the flat upper half";
    // Paints the bar anew on each call and reads the accent at that moment, so the expectation
    // follows the change made just before it.
    const auto expectLit = [&] (const char* why, float alpha)
    {
        const auto accent = bar.findColour (LookAndFeel_KR::accentColourId);
        EXPECT_TRUE (krtest::pixelMatches (krtest::paintToImage (bar), x, (float) litRow + 0.5f,
                                           accent.withMultipliedAlpha (alpha), 3))
            << why;
    };

    expectLit ("first paint", 0.6f);
    auto& lookAndFeel = dynamic_cast<LookAndFeel_KR&> (bar.getLookAndFeel());
    const auto before = bar.findColour (LookAndFeel_KR::accentColourId);
    // Turns the hue by half a circle; taking off the floor wraps it back into 0..1, for example
    // 0.7 + 0.5 = 1.2 becomes 0.2.
    lookAndFeel.setAccentHue (before.getHue() + 0.5f - std::floor (before.getHue() + 0.5f), 0.2f, 1.0f);
    bar.sendLookAndFeelChange();
    // Without a real change of colour the next check would pass even with a stale image.
    ASSERT_NE (bar.findColour (LookAndFeel_KR::accentColourId).getARGB(), before.getARGB());
    expectLit ("a new accent", 0.6f);
    bar.setEnabled (false);
    expectLit ("disabled", 0.2f);
    bar.setEnabled (true);

    // One more row flips the parity of the lit rows. With the old height row h - 1 was the lit
    // bottom row; now row h is lit and h - 1 is a gap, so an image kept from the old height fails
    // both probes.
    bar.setSize (bar.getWidth(), h + 1);
    const auto image = krtest::paintToImage (bar);
    EXPECT_GT (krtest::probe (image, x, (float) h + 0.5f).getAlpha(), 0) << "the new bottom row is lit";
    EXPECT_EQ (krtest::probe (image, x, (float) h - 0.5f).getAlpha(), 0) << "the row above it is not";

    // At scale 2 a stripe is two device rows, the gap too.
    const auto doubled = krtest::paintToImage (bar, 2.0f);
    // At scale 2 the offsets 0.25 and 0.75 hit the two device rows of one logical row. Both rows
    // of the stripe have to be lit and both rows of the gap clear; single device rows in turn
    // would fail.
    EXPECT_GT (krtest::probe (doubled, x, (float) h + 0.25f, 2.0f).getAlpha(), 0);
    EXPECT_GT (krtest::probe (doubled, x, (float) h + 0.75f, 2.0f).getAlpha(), 0);
    EXPECT_EQ (krtest::probe (doubled, x, (float) h - 0.25f, 2.0f).getAlpha(), 0);
    EXPECT_EQ (krtest::probe (doubled, x, (float) h - 0.75f, 2.0f).getAlpha(), 0);
}

// The output bar's lines also come from a cached image: another theme shows
// at the next paint. Above 70 % of the height a line is the secondary text
// colour at 0.8 of its alpha over the background.
TEST (OutputLevelMeter, ItsCachedLinesFollowTheThemeAndTheScale)
{
    LevelMeterData record (2, 2, 1);
    OutputLevelMeter bar (&record, -70.0f, 30.0f);
    LookAndFeel_Bandeon lookAndFeel;
    bar.setLookAndFeel (&lookAndFeel);
    bar.setSize (30, 259);
    // 0.9 is about -0.9 dB, high enough for the level to lie above the probed row, which the
    // assertion below makes sure of.
    const float stereo[2][1] = { { 0.9f }, { 0.9f } };
    const float* channels[2] = { stereo[0], stereo[1] };
    record.process (channels, 1);
    bar.updateLevels();

    const auto columns = VuMeter::VuBar::layoutColumns (2, 30);
    const auto x = (float) (columns.x0 + columns.width + columns.gap + columns.width / 2) + 0.5f;
    const auto row = 100;
    ASSERT_LT (bar.getLevelPixel (1), row);
    // A lambda and not a value, because the colours have to be looked up again after each change
    // of theme.
    const auto expected = [&]
    {
        return bar.findColour (LookAndFeel_KR::backgroundColourId)
            .overlaidWith (bar.findColour (LookAndFeel_KR::secondaryTextColourId).withMultipliedAlpha (0.8f));
    };

    // Never attached to the bar; it only supplies the other theme's colour, to show that the loop
    // below can tell the two themes apart.
    LookAndFeel_Bandeon light;
    light.setTheme (13);
    lookAndFeel.setTheme (0);
    ASSERT_NE (lookAndFeel.findColour (LookAndFeel_KR::secondaryTextColourId).getARGB(),
               light.findColour (LookAndFeel_KR::secondaryTextColourId).getARGB())
        << "the two themes differ";

    // Going back to theme 0 also catches a cache that is renewed only once.
    for (int theme : { 0, 13, 0 })
    {
        lookAndFeel.setTheme (theme);
        bar.sendLookAndFeelChange();
        EXPECT_TRUE (krtest::pixelMatches (krtest::paintToImage (bar), x, (float) row + 0.5f, expected(), 3)) << theme;
    }
    const auto doubled = krtest::paintToImage (bar, 2.0f);
    // Logical row 100 covers device rows 200 and 201. The probe at 100.75 hits the second of them,
    // and the one at 101.25 the first device row of the clear row 101.
    EXPECT_TRUE (krtest::pixelMatches (doubled, x, (float) row + 0.75f, expected(), 3, 2.0f));
    EXPECT_TRUE (krtest::pixelMatches (doubled, x, (float) row + 1.25f, bar.findColour (LookAndFeel_KR::backgroundColourId), 3, 2.0f))
        << "the odd row stays clear at scale 2";
    // As above, the bar outlives the look and feel and must not keep pointing to it.
    bar.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (BandMeters, PngSheetOfTheSpectrumPartsWithLevels)
{
    krtest::PngSheet sheet ("bandeon-band-meters", 2);
    // Two themes at two scales make four rounds. Each adds the graph and an output bar, so the
    // sheet gets eight images. Nothing is asserted here.
    for (int theme : { 0, 13 })
        for (int scale : { 1, 2 })
        {
            SpectrumPartsFixture f (48000.0, scale, theme);
            krtest::setCrossovers (*f.processor, { 150.0f, 800.0f, 3000.0f });
            auto& p = *f.processor;
            // Each band gets its own values, so that mixed-up bands show in the picture:
            // thresholds of -18, -22, -26 and -30 dB and makeups of 0, 2, 4 and 6 dB.
            for (int b = 0; b < 4; ++b)
            {
                p.getBand (b).ratio[0]->setStepIndex (30);
                p.getBand (b).threshold[0]->setRealValue (-18.0f - 4.0f * (float) b);
                p.getBand (b).makeup->setRealValue (2.0f * (float) b);
            }
            // Only band 2 gets this second ratio; it is also the only band whose maximum gain is
            // pushed above its makeup below.
            p.getBand (2).ratio[1]->setStepIndex (30);
            krtest::deliverMessages();
            f.relayout();

            const float levels[] = { -14.0f, -22.0f, -31.0f, -45.0f };
            for (int b = 0; b < 4; ++b)
            {
                auto& readouts = p.getReadouts();
                readouts.getBandLevelMeter (b).pushLevel (gainOf (levels[b]));
                // The gain records include the makeup, so the compression is added to it: band 3
                // has 6 dB of makeup and 12 dB of reduction, which gives a minimum of -6 dB and a
                // maximum of 6 dB.
                const auto m = p.getBand (b).makeup->getRealValue();
                readouts.getBandMinGainMeter (b).pushLevel (gainOf (m - 3.0f * (float) (b + 1)));
                readouts.getBandMaxGainMeter (b).pushLevel (gainOf (m + (b == 2 ? 2.5f : 0.0f)));
                f.bands[(size_t) b].input->updateLevels();
                const auto g = f.bands[(size_t) b].meter->readBandGains();
                // Uses the gains just returned and does not read the records again, since
                // readBandGains() has marked them consumed.
                f.bands[(size_t) b].makeup->updateHolds (g.minimumDb, g.maximumDb);
            }

            const auto image = krtest::paintToImage (f.host.graph);
            const auto label = juce::String ("theme ") + juce::String (theme) + " x" + juce::String (scale);
            sheet.add (label, image);
            krtest::writePng (image, "bandeon-band-meters-" + label.replace (" ", "-"));

            // The output bar beside the graph, stereo at -6 dB peak with a lower power.
            auto& output = p.getReadouts().getOutputMeter();
            std::vector<float> left (480), right (480);
            for (size_t i = 0; i < left.size(); ++i)
            {
                // The amplitudes give peaks of about -6 dB on the left and -10.5 dB on the right,
                // so the two columns differ in height.
                left[i] = 0.5f * (float) std::sin (0.13 * (double) i);
                right[i] = 0.3f * (float) std::sin (0.13 * (double) i);
            }
            const float* channels[2] = { left.data(), right.data() };
            output.process (channels, (int) left.size());
            OutputLevelMeter bar (&output, -70.0f, 30.0f);
            bar.setLookAndFeel (&f.lookAndFeel);
            // The bar stands alone, without the fixture's scaling, so its size is multiplied here
            // and it is painted at the default scale.
            bar.setSize (30 * scale, 259 * scale);
            bar.updateLevels();
            const auto barImage = krtest::paintToImage (bar);
            sheet.add ("output " + label, barImage);
            krtest::writePng (barImage, "bandeon-output-bar-" + label.replace (" ", "-"));
            bar.setLookAndFeel (nullptr);
        }
    // Written once after the loops, when the images of all rounds are on the sheet.
    sheet.write();
}
} // namespace
