/*
 * Turns the readings of a LevelMeterData into falling bars with held peak lines, beside an
 * optional decibel scale and a readout of the maximum. VuMeter owns these child components, lays
 * them out and runs the timer. On a fast tick VuBar converts readings to decibels, then to pixel
 * rows, and invalidates the rows that moved. Painting draws from those stored rows and does not
 * advance them. Mode 0 rests, mode 1 shows the level, mode 2 runs mirrored from the default row
 * downwards, and mode 3 adds a power bar.
 */
#include "VuMeter.h"

#include "VuMeterSlider.h"

#include <core/ApproximatelyEqual.h>
#include <gui/effects/DirectCachedImage.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>

namespace
{
constexpr float floorDb = -160.0f;
// Matches floorDb, as 20 * log10 (1e-8) is -160; silentPower is its square and reaches the same
// -160 through 10 * log10.
constexpr float silentReading = 1.0e-8f;
constexpr float silentPower = 1.0e-16f;

float toDb (float linear)
{
    return 20.0f * std::log10 (juce::jmax (linear, silentReading));
}

juce::Colour meterColour (juce::Component& c, bool accent)
{
    return c.findColour (accent ? LookAndFeel_KR::accentColourId : LookAndFeel_KR::secondaryTextColourId);
}
} // namespace

//==============================================================================
VuMeter::VuBase::VuBase (float bottom, float top)
    : bottomDb (bottom)
    , topDb (top)
    , inverseRange (top != bottom ? 1.0f / (top - bottom) : 0.0f)
{
    setOpaque (true);
}

int VuMeter::VuBase::dbToPixel (float db) const noexcept
{
    const auto h = getHeight();
    if (h <= 1)
        return 0;

    // Row 0 is topDb and row h - 1 is bottomDb: for -60..0 dB and 61 rows, -20 dB lands on row 20.
    // An empty range has inverseRange 0, so it maps to row 0. Values outside the range are clamped
    // to the edge rows.
    const auto row = (int) ((topDb - db) * (float) (h - 1) * inverseRange + 0.5f);
    return juce::jlimit (0, h - 1, row);
}

//==============================================================================
VuMeter::VuBar::VuBar (LevelMeterData* data, float bottom, float top, juce::uint8 barStyle)
    : VuBase (bottom, top)
    , style (barStyle)
{
    clock = []
    { return juce::Time::currentTimeMillis(); };
    setMeterData (data);
    setInterceptsMouseClicks (false, false);
    setOpaque (true);
}

int VuMeter::VuBar::channelsInUse() const
{
    // The cap at getMaxChannels keeps channel indices inside the vectors that setMeterData sized
    // by it.
    return meterData == nullptr ? 0 : juce::jmin (meterData->getNumChannels(), meterData->getMaxChannels());
}

void VuMeter::VuBar::setMeterData (LevelMeterData* data)
{
    if (data == meterData)
        return;

    meterData = data;
    if (meterData != nullptr)
    {
        // The vectors get their size only here, so getMaxChannels must not grow while the data is
        // attached.
        const auto n = (size_t) meterData->getMaxChannels();
        for (auto* v : { &levelDb, &powerDb, &peakDb, &holdTime })
            v->assign (n, 0.0f);
        for (auto* v : { &levelPixel, &powerPixel, &peakPixel })
            v->assign (n, 0);
        // Three rows per channel, in the order level, power, peak, as updateLevelsAndRepaint
        // stores them.
        previousRows.assign (3 * n, 0);
    }
    resetLevels();
}

float VuMeter::VuBar::getDefaultLevelDb() const
{
    return meterData == nullptr ? bottomDb : toDb (meterData->getDefaultLevel());
}

// Puts all channels back on the default level and returns whether a row moved, so callers can
// repaint only when the picture changes. Repeated calls at rest return false.
bool VuMeter::VuBar::resetLevels()
{
    if (meterData == nullptr)
        return false;

    const auto defaultDb = getDefaultLevelDb();
    const auto row = dbToPixel (defaultDb);
    bool changed = false;

    for (size_t i = 0; i < levelDb.size(); ++i)
    {
        levelDb[i] = powerDb[i] = peakDb[i] = defaultDb;
        holdTime[i] = 0.0f;
        changed = changed || levelPixel[i] != row || powerPixel[i] != row || peakPixel[i] != row;
        levelPixel[i] = powerPixel[i] = peakPixel[i] = row;
    }
    return changed;
}

// Moves the peak rows without asking for a repaint; the caller has to do that.
void VuMeter::VuBar::resetPeakHold()
{
    if (meterData == nullptr)
        return;

    const auto defaultDb = getDefaultLevelDb();
    for (size_t i = 0; i < peakDb.size(); ++i)
    {
        peakDb[i] = defaultDb;
        holdTime[i] = 0.0f;
        peakPixel[i] = dbToPixel (defaultDb);
    }
    meterData->resetReadings();
}

// Advances the levels, peaks and powers by the time since the last measured update and returns
// whether a row moved. Without data, channels or a mode it falls back to the rest state.
bool VuMeter::VuBar::updateLevels()
{
    const auto mode = meterData == nullptr ? 0 : meterData->getMode();
    const auto n = channelsInUse();
    if (meterData == nullptr || n == 0 || mode == 0)
        return resetLevels();

    const auto now = clock();
    // A wall clock set back would make dt negative and lift every level.
    const auto dt = (float) juce::jmax ((juce::int64) 0, now - lastUpdateMs) * 0.001f;
    lastUpdateMs = now;

    // Decibels per second, whatever the sign of the release time: a release time of 0.5 gives
    // about 17.4, so a 40 ms step falls by about 0.7 dB.
    const auto rate = std::abs (8.685889f / meterData->getReleaseTime());
    const auto fall = rate * dt;
    const bool enabled = isEnabled();
    bool changed = false;

    auto setRow = [&changed] (int& row, int value)
    {
        changed = changed || row != value;
        row = value;
    };

    for (int c = 0; c < n; ++c)
    {
        const auto i = (size_t) c;
        const auto reading = meterData->getPeak (c);
        // A silent reading, or any reading while disabled, counts as absent, so the level just
        // keeps moving at the release rate.
        const bool fresh = reading > silentReading && enabled;

        if (mode == 2)
        {
            // Mode 2 is mirrored: the level drops at once to a lower reading and climbs back
            // slowly. From -6 with a fall of 0.7, a reading of -10 gives -10, and one of -2 gives
            // -5.3.
            levelDb[i] = fresh ? juce::jmin (levelDb[i] + fall, toDb (reading)) : levelDb[i] + fall;
            levelDb[i] = juce::jmin (levelDb[i], topDb);
        }
        else
        {
            // Rises at once and falls slowly: from -10 with a fall of 0.7, a reading of -5 gives
            // -5, and one of -30 gives -10.7.
            levelDb[i] = juce::jmax (levelDb[i] - fall, fresh ? toDb (reading) : floorDb);
        }

        setRow (levelPixel[i], dbToPixel (levelDb[i]));
        holdTime[i] -= dt;

        // The peak stands still until its hold time has run out, then moves at the same rate as
        // the level.
        if (holdTime[i] < 0.0f)
        {
            peakDb[i] = mode == 2 ? juce::jmax (peakDb[i] + fall, floorDb) : juce::jmax (peakDb[i] - fall, floorDb);
            setRow (peakPixel[i], dbToPixel (peakDb[i]));
        }

        // A peak that meets the level, or is overtaken by it, sticks to it and starts a new hold.
        // Equality counts, so a steady level keeps renewing the hold. In mode 2 this also keeps
        // the rising peak from passing topDb, where the level is capped.
        if (mode == 2 ? peakDb[i] >= levelDb[i] : peakDb[i] <= levelDb[i])
        {
            peakDb[i] = levelDb[i];
            setRow (peakPixel[i], levelPixel[i]);
            holdTime[i] = peakHoldSeconds;
        }

        if (mode == 3)
        {
            // Power is already a squared quantity, hence the factor 10: a power of 0.25 gives -6
            // dB, the same as a level reading of 0.5. It has no held peak.
            const auto p = meterData->getPower (c);
            const bool freshPower = p > silentPower && enabled;
            powerDb[i] = juce::jmax (powerDb[i] - fall, freshPower ? 10.0f * std::log10 (p) : floorDb);
            setRow (powerPixel[i], dbToPixel (powerDb[i]));
        }
    }

    // Comes after the loop, so every channel in use has been read before the data is marked.
    meterData->markConsumed();
    return changed;
}

bool VuMeter::VuBar::updateLevelsAndRepaint()
{
    const auto n = levelPixel.size();
    if (previousRows.size() < 3 * n)
        previousRows.assign (3 * n, 0);
    // updateLevels overwrites the rows in place, so the old ones must be copied first to know what
    // to invalidate.
    for (size_t i = 0; i < n; ++i)
    {
        previousRows[3 * i] = levelPixel[i];
        previousRows[3 * i + 1] = powerPixel[i];
        previousRows[3 * i + 2] = peakPixel[i];
    }

    if (! updateLevels())
        return false;

    // Another mode or channel count lays the columns out anew.
    const auto mode = meterData == nullptr ? 0 : (int) meterData->getMode();
    const auto channels = channelsInUse();
    if (mode != rowsRepaintedMode || channels != rowsRepaintedChannels)
    {
        rowsRepaintedMode = mode;
        rowsRepaintedChannels = channels;
        repaint();
        return true;
    }

    // A run of rows between two positions of a boundary changes; a row more
    // on each side covers the bar's clamping of the level row.
    const auto repaintBetween = [this] (int a, int b)
    {
        // A move from row 10 to row 14 changes rows 10 to 13 and repaints rows 9 to 14.
        if (a != b)
            repaintRows (juce::jmin (a, b) - 1, std::abs (a - b) + 2);
    };
    const auto repaintMoved = [this] (int a, int b)
    {
        // The peak is a line one row high, so its old and new rows are enough, however far apart
        // they are.
        if (a != b)
        {
            repaintRows (a, 1);
            repaintRows (b, 1);
        }
    };

    for (size_t i = 0; i < n; ++i)
    {
        repaintBetween (previousRows[3 * i], levelPixel[i]);
        repaintBetween (previousRows[3 * i + 1], powerPixel[i]);
        repaintMoved (previousRows[3 * i + 2], peakPixel[i]);
    }
    return true;
}

void VuMeter::VuBar::repaintRows (int first, int count)
{
    repaint (0, first, getWidth(), count);
}

float VuMeter::VuBar::getMaxLevel() const
{
    if (meterData == nullptr)
        return 0.0f;

    // Starting from the default level means an idle meter reports that level. Modes 1 and 3 take
    // the highest held peak, mode 2 the lowest, because its bars grow downwards.
    auto result = getDefaultLevelDb();
    const auto mode = meterData->getMode();
    const auto n = channelsInUse();

    for (int c = 0; c < n; ++c)
    {
        if (mode == 1 || mode == 3)
            result = juce::jmax (result, peakDb[(size_t) c]);
        else if (mode == 2)
            result = juce::jmin (result, peakDb[(size_t) c]);
    }
    return result;
}

juce::String VuMeter::VuBar::getMaxText() const
{
    const auto x = (double) getMaxLevel();
    const auto r0 = std::lround (x);
    const auto r1 = std::lround (10.0 * x);
    const auto r2 = std::lround (100.0 * x);

    // Keeps about three significant digits: -123.4 becomes -123, -12.34 becomes -12.3 and -3.456
    // becomes -3.46. The tests use the rounded values, so 9.996 gives 10.0 and not 10.00.
    if (std::abs (r0) >= 100)
        return juce::String (r0);
    if (std::abs (r1) >= 100)
        return juce::String ((double) r1 / 10.0, 1);
    return juce::String ((double) r2 / 100.0, 2);
}

VuMeter::VuBar::Columns VuMeter::VuBar::layoutColumns (int n, int w)
{
    Columns columns;
    if (n <= 0)
        return columns;

    // The gap is about a fifth of a channel's share and a column is at least one pixel wide.
    // Pixels left by the integer divisions go to the columns or the gaps if they divide evenly: 2
    // channels in 23 pixels start with gap 2 and width 10, and the spare pixel makes the gap 3.
    auto gap = juce::jmax (w / (5 * n), 0);
    auto c = juce::jmax ((w - (n - 1) * gap) / n, 1);
    const auto rest = w - (n - 1) * gap - n * c;

    if (n > 1)
    {
        if (rest % n == 0)
            c += rest / n;
        else if (rest % (n - 1) == 0)
            gap += rest / (n - 1);
    }

    columns.width = c;
    columns.gap = gap;
    // Above three channels an undistributed rest is split between both sides: 4 channels in 21
    // pixels leave 2, so the first column starts at x = 1. Up to three channels start at the left
    // edge.
    columns.x0 = n > 3 ? (w - (c + gap) * (n - 1) - c) / 2 : 0;
    return columns;
}

void VuMeter::VuBar::drawSegment (juce::Rectangle<int> area, bool dimmed, juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr || area.isEmpty())
        return;

    // The blend is the share of the background, so a dimmed segment lies closer to it.
    const auto blend = dimmed ? 0.7f : 0.3f;
    const auto background = findColour (LookAndFeel_KR::backgroundColourId);

    if (! isEnabled())
    {
        g.setColour (findColour (LookAndFeel_KR::panelColourId).interpolatedWith (background, blend));
        g.fillRect (area);
        return;
    }

    const auto colour = meterColour (*this, useAccentColour).interpolatedWith (background, blend);

    switch (style)
    {
        case 0:
            g.setColour (colour);
            g.fillRect (area);
            break;

        case 1:
        {
            // The gradient is anchored to the bar's own scale, not to the area, so a given row
            // keeps its colour while the level moves.
            const auto top = (float) dbToPixel (-20.0f);
            g.setGradientFill (juce::ColourGradient (colour, 0.0f, top, background, 0.0f, (float) getHeight(), false));
            g.fillRect (area);
            break;
        }

        default:
        {
            auto row = area.getY();
            const auto mode = meterData == nullptr ? 0 : meterData->getMode();
            // Starting on an odd row keeps the stripes in place while the segment's top moves with
            // the level. Mode 2 segments start at the default row, which does not follow the
            // level, so they need no shift.
            if (row % 2 == 0 && mode != 2 && meterData != nullptr)
                ++row;

            g.setColour (colour);
            for (; row < area.getBottom(); row += 2)
                g.fillRect (area.getX(), row, area.getWidth(), 1);
            break;
        }
    }
}

void VuMeter::VuBar::paint (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return;

    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));

    const auto n = channelsInUse();
    if (! isEnabled() || meterData == nullptr || meterData->getMode() == 0 || n == 0)
        return;

    const auto mode = meterData->getMode();
    const auto columns = layoutColumns (n, getWidth());
    // Row of the default level, the fixed end of the segments; the moving end comes from the
    // stored rows.
    const auto d = dbToPixel (getDefaultLevelDb());
    const auto peakColour = meterColour (*this, useAccentColour);

    // Rows first..last inclusive of column x.
    auto rows = [&columns] (int x, int first, int last)
    { return juce::Rectangle<int> (x, first, columns.width, juce::jmax (0, last - first + 1)); };

    for (int c = 0; c < n; ++c)
    {
        const auto i = (size_t) c;
        const auto x = columns.x0 + (columns.width + columns.gap) * c;
        // Row 0 is never filled by the level segment, though the peak line can still reach it.
        const auto level = juce::jmax (1, levelPixel[i]);

        if (mode == 1)
        {
            drawSegment (rows (x, level, d), false, g);
        }
        else if (mode == 3)
        {
            // Power fills from its row to the default row, and the dimmed part covers what the
            // level adds above it. If the power row is at or above the level row, the second
            // rectangle is empty and drawSegment skips it.
            drawSegment (rows (x, powerPixel[i], d), false, g);
            drawSegment (rows (x, level, powerPixel[i] - 1), true, g);
        }
        else if (mode == 2)
        {
            drawSegment (rows (x, d, level - 1), false, g);
        }

        // Drawn after the segments so that the line stays visible on top of them.
        g.setColour (peakColour);
        g.fillRect (x, peakPixel[i], columns.width, 1);
    }
}

void VuMeter::VuBar::resized()
{
    updateLevels();
    // updateLevels leaves a held peak's row alone, so after a change of height it must be worked
    // out again from the decibel value.
    for (size_t i = 0; i < peakDb.size(); ++i)
        peakPixel[i] = dbToPixel (peakDb[i]);
}

void VuMeter::VuBar::enablementChanged()
{
    repaint();
}

//==============================================================================
VuMeter::VuAxis::VuAxis (float bottom, float top)
    : VuBase (bottom, top)
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true);
    DirectCachedImage::bufferToImage (*this);
}

void VuMeter::VuAxis::setLabelHeight (int h)
{
    if (h == labelHeight)
        return;
    labelHeight = h;
    repaint();
}

void VuMeter::VuAxis::addLabel (const ScaleLabel& label)
{
    // The same text at the same level is added once; another text at that level is kept as a
    // separate label.
    for (auto& existing : labels)
        if (kr::approximatelyEqual (existing.db, label.db) && existing.text == label.text)
            return;

    labels.push_back (label);
    repaint();
}

void VuMeter::VuAxis::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    if (labels.empty())
        return;

    const auto lh = labelHeight;
    g.setFont (lookAndFeel->getFontForHeight ((float) lh));
    g.setColour (isEnabled() ? meterColour (*this, useAccentColour).interpolatedWith (findColour (LookAndFeel_KR::panelColourId), 0.3f)
                             : findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 76));

    const auto w = (float) getWidth();
    for (auto& label : labels)
    {
        // dbToPixel would clamp such a label to an edge row and show it at a wrong level.
        if (label.db < bottomDb || label.db > topDb)
            continue;

        // The half pixel centres the thin tick within its row.
        const auto y = dbToPixel (label.db);
        g.drawLine (w - 1.2f * (float) lh, (float) y + 0.5f, w, (float) y + 0.5f, 0.5f);

        if (label.text.isNotEmpty())
        {
            // Text sits above its tick, or below it where the top leaves no room: with height 12,
            // a tick at 40 puts the text at 28, and one at 5 puts it at 5.
            const auto textY = y < lh ? y : y - lh;
            g.drawText (label.text, 0, textY, getWidth(), lh, juce::Justification::bottomRight, true);
        }
    }
}

void VuMeter::VuAxis::enablementChanged()
{
    repaint();
}

//==============================================================================
VuMeter::MaxDisplay::MaxDisplay()
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true);
    DirectCachedImage::bufferToImage (*this);
}

void VuMeter::MaxDisplay::setText (const juce::String& newText, bool over)
{
    // Called on each fast tick with the readout visible, so unchanged text must not cause a
    // repaint.
    if (newText == text && over == overLimit)
        return;

    text = newText;
    overLimit = over;
    // Text set while disabled is stored without a repaint; enablementChanged repaints when the
    // display is enabled again.
    if (isEnabled())
        repaint();
}

void VuMeter::MaxDisplay::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    if (! isEnabled())
        return;

    if (overLimit)
    {
        g.setColour (juce::Colour (0x50ff0000));
        lookAndFeel->fillRoundedArea (g, getLocalBounds());
    }

    g.setColour (meterColour (*this, useAccentColour));
    g.setFont (lookAndFeel->getFontForHeight ((float) getHeight()));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}

void VuMeter::MaxDisplay::enablementChanged()
{
    repaint();
}

//==============================================================================
VuMeter::VuMeter (LevelMeterData* meterData, float bottomDb, float topDb, juce::uint8 axisPos)
    : axisPosition (axisPos)
{
    showingTest = [this]
    { return isShowingOnScreen (*this); };

    // Style 2 selects the striped drawing in drawSegment.
    bar = std::make_unique<VuBar> (meterData, bottomDb, topDb, (juce::uint8) 2);
    addAndMakeVisible (*bar);

    if (axisPosition != 0)
    {
        axis = std::make_unique<VuAxis> (bottomDb, topDb);
        addAndMakeVisible (*axis);
    }

    maxDisplay = std::make_unique<MaxDisplay>();
    addAndMakeVisible (*maxDisplay);

    // Needs the bar and the readout to exist, since it uses both without a null check.
    setOpaqueAll (true);

    if (meterData != nullptr)
        startTimer (slowIntervalMs);
}

VuMeter::~VuMeter()
{
    // timerCallback works on the children, so the timer stops before they are destroyed.
    stopTimer();
    maxDisplay.reset();
    axis.reset();
    bar.reset();
}

void VuMeter::addScaleLabel (const ScaleLabel& label)
{
    if (axis != nullptr)
        axis->addLabel (label);
}

void VuMeter::setOpaqueAll (bool shouldBeOpaque)
{
    bar->setOpaque (shouldBeOpaque);
    if (axis != nullptr)
        axis->setOpaque (shouldBeOpaque);
    maxDisplay->setOpaque (shouldBeOpaque);
    setOpaque (shouldBeOpaque);
}

void VuMeter::setTextHeight (int h)
{
    if (h == textHeight)
        return;
    textHeight = h;
    resized();
    repaint();
}

void VuMeter::setMaxDisplayPosition (juce::uint8 position)
{
    if (position == maxDisplayPosition)
        return;
    maxDisplayPosition = position;
    // Any other position hides the readout, and resized then gives the bar the full height.
    maxDisplay->setVisible (position == 1 || position == 2);
    resized();
}

int VuMeter::dbToY (float db) const
{
    if (bar == nullptr)
        return 0;
    if (bar->getHeight() <= 1)
        return bar->getY();
    // Adds the bar's offset, so the result is in the meter's own coordinates.
    return bar->dbToPixel (db) + bar->getY();
}

float VuMeter::yToDb (int y) const
{
    if (bar == nullptr || bar->getHeight() <= 1)
        return 0.0f;

    const auto h = bar->getHeight();
    // Inverse of dbToY, counted in rows from the bottom. For a bar at y 13 with 61 rows and -60..0
    // dB, y = 33 gives t = 40 and so -20 dB. Positions outside the bar clamp to its ends.
    const auto t = juce::jlimit (0, h - 1, bar->getY() + h - y - 1);
    return bar->getBottomDb() + (bar->getTopDb() - bar->getBottomDb()) * (float) t / (float) (h - 1);
}

void VuMeter::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    bar->setTooltip (text);
    if (axis != nullptr)
        axis->setTooltip (text);
}

void VuMeter::paint (juce::Graphics& g)
{
    if (! isOpaque())
        return;

    if (LookAndFeel_KR::find (*this) != nullptr)
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    else
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

void VuMeter::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto t = textHeight;

    // One free pixel separates readout and bar: with text height 12 and height 100, position 1
    // puts an 87-pixel bar at y 13, and position 2 puts the readout at y 88.
    int displayY = 0, barY = 0, barH = h;
    if (maxDisplayPosition == 1)
    {
        barY = t + 1;
        barH = h - t - 1;
    }
    else if (maxDisplayPosition == 2)
    {
        displayY = h - t;
        barH = h - t - 1;
    }
    barH = juce::jmax (0, barH);

    if (axisPosition == 0 || axis == nullptr)
    {
        if (axisPosition != 0)
            return;
        bar->setBounds (0, barY, w, barH);
        maxDisplay->setBounds (0, displayY, w, t);
        return;
    }

    // The scale takes 1.4 text heights: for text height 12 and width 60 that is 17, with a gap of
    // 1 and 42 left for the bar. Position 1 puts the scale on the left, any other nonzero position
    // on the right, and the readout keeps to the bar's width.
    const auto a = (int) (1.4f * (float) t + 0.5f);
    const auto gap = juce::jmax (1, (int) (0.05f * (float) t + 0.5f));
    const auto b = juce::jmax (0, w - gap - a);
    const auto barX = axisPosition == 1 ? a + gap : 0;
    const auto axisX = axisPosition == 1 ? 0 : w - a;

    bar->setBounds (barX, barY, b, barH);
    axis->setBounds (axisX, barY, a, barH);
    axis->setLabelHeight (t);
    maxDisplay->setBounds (barX, displayY, b, t);
}

void VuMeter::timerCallback()
{
    auto* data = bar == nullptr ? nullptr : bar->getMeterData();
    if (data == nullptr)
    {
        if (getTimerInterval() != slowIntervalMs)
            startTimer (slowIntervalMs);
        return;
    }

    if (showingTest() && isEnabled() && data->getMode() != 0)
    {
        // A slow interval here means the meter has just become active, so old readings are dropped
        // and the bar starts from rest.
        if (getTimerInterval() != fastIntervalMs)
        {
            startTimer (fastIntervalMs);
            data->resetReadings();
            bar->resetLevels();
        }

        bar->updateLevelsAndRepaint();

        if ((maxDisplayPosition == 1 || maxDisplayPosition == 2) && maxDisplay != nullptr)
            maxDisplay->setText (bar->getMaxText(), bar->getMaxLevel() > maxWarningLevel);
        return;
    }

    if (getTimerInterval() != slowIntervalMs)
        startTimer (slowIntervalMs);
    // Only the first idle tick that moves a row repaints; later ones find the bar at rest.
    if (bar->resetLevels())
        bar->repaint();
}

// A click closes the editors of any slider children and clears the held peaks; resetPeakHold
// leaves the repaint to this method.
void VuMeter::mouseDown (const juce::MouseEvent&)
{
    for (auto* child : getChildren())
        if (auto* slider = dynamic_cast<VuMeterSlider*> (child))
            slider->closeEditor();

    bar->resetPeakHold();
    bar->repaint();
}

void VuMeter::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    for (auto* child : getChildren())
    {
        if (auto* slider = dynamic_cast<VuMeterSlider*> (child))
        {
            slider->closeEditor();
            // The first slider child gets the wheel, with the position converted to its
            // coordinates. Without one, the base class handles the event.
            slider->mouseWheelMove (e.getEventRelativeTo (slider), wheel);
            return;
        }
    }
    juce::Component::mouseWheelMove (e, wheel);
}

void VuMeter::visibilityChanged()
{
    // The null check covers calls that arrive while no bar exists.
    if (bar != nullptr && bar->resetLevels())
        repaint();
}

void VuMeter::enablementChanged()
{
    if (bar != nullptr && bar->resetLevels())
        repaint();
}
