/*
 * Turns ring samples into cached bars and lines in two stages. On a timer tick the ring's read
 * index and writeHead, the number of points shown, move forward by whole points and redrawAll is
 * set. The next paint then rebuilds the shapes from the samples that end at the read index, and
 * later paints reuse them. A change to anything the shapes depend on therefore has to set
 * redrawAll, or the old shapes stay on screen.
 */
#include "ScrollGraph.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>

// samplesPerPoint is a divisor and the intervals feed a timer, so each is held to at least 1;
// pixelsPerPoint is kept as given and checked where it is used.
ScrollGraph::ScrollGraph (SampleRingSource* ringSource, int samplesPerPointToUse, int pixelsPerPointToUse,
                          int activeIntervalMs, int idleIntervalMs)
    : XYGraph (0.0f, 1.0f, -1.0f, 1.0f, linear),
      source (ringSource),
      samplesPerPoint (std::max (1, samplesPerPointToUse)),
      pixelsPerPoint (pixelsPerPointToUse),
      activeInterval (std::max (1, activeIntervalMs)),
      idleInterval (std::max (1, idleIntervalMs))
{
    const int channels = source != nullptr ? source->getNumChannels() : 0;
    displays.resize ((size_t) channels);
    if (source != nullptr)
        setIntervalMs (idleInterval);
}

ScrollGraph::~ScrollGraph()
{
    stopTimer();
}

//==============================================================================
int ScrollGraph::getNumVisiblePoints() const
{
    return getWidth() / (pixelsPerPoint > 0 ? pixelsPerPoint : 1);
}

void ScrollGraph::advance (int numSamples)
{
    // Once writeHead reaches the visible count it stays there, and the moving read index alone
    // makes the picture scroll. With pixelsPerPoint below 1 the head does not advance.
    if (pixelsPerPoint >= 1)
        writeHead = std::min (writeHead + numSamples / samplesPerPoint, getNumVisiblePoints());
}

// Shows a full width at once, taking whatever the ring holds behind the read index; slots never
// written are silent because the ring is cleared on construction.
void ScrollGraph::scrollToEnd()
{
    const int visible = getNumVisiblePoints();
    if (writeHead == visible)
        return;
    writeHead = visible;
    redrawAll = true;
    repaint();
}

void ScrollGraph::moveReadIndex (int numPoints)
{
    const auto mask = source->getMask();
    const auto read = source->readIndex.load();
    // A separate load and store are enough because only the graph writes this index. The mask
    // wraps it: in a ring of 1024, 1020 plus 8 becomes 4.
    source->readIndex.store ((read + (juce::uint32) (numPoints * samplesPerPoint)) & mask);
}

void ScrollGraph::setIntervalMs (int intervalMs)
{
    // Starting a running timer again would restart its countdown, so an unchanged interval is left
    // alone.
    if (intervalMs == currentInterval && isTimerRunning())
        return;
    currentInterval = intervalMs;
    startTimer (intervalMs);
}

void ScrollGraph::pullNewData()
{
    if (source == nullptr)
        return;

    // Only whole points count; a remainder stays in the ring until later samples complete it.
    const int available = (int) source->getNumWaiting() / samplesPerPoint;

    if (available == 0)
    {
        catchingUp = false;
        return;
    }

    // After the ring has been drained, reading resumes only when 12 points have gathered. That
    // reserve lets the following ticks take one point each instead of stopping at every short gap.
    if (! catchingUp && available < 12)
        return;

    if (available >= 12)
    {
        // With 20 points waiting, 17 are taken in one step and 3 remain for the next ticks.
        const int jump = available - 3;
        moveReadIndex (jump);
        advance (jump * samplesPerPoint);
        catchingUp = true;
        redrawAll = true;
        setIntervalMs (activeInterval);
    }
    else
    {
        moveReadIndex (1);
        advance (samplesPerPoint);
        redrawAll = true;
        // With 6 to 11 points left the interval shrinks by a tenth per tick, for instance from 120
        // to 108 ms, but not below 20.
        if (available <= 5)
            setIntervalMs (activeInterval);
        else
            setIntervalMs (std::max (20, (int) ((float) currentInterval * 0.9f)));
    }

    repaint();
}

void ScrollGraph::timerCallback()
{
    if (! isEnabled() || source == nullptr)
    {
        // enablementChanged() starts the timer again.
        stopTimer();
        return;
    }

    // Nothing is read while off screen, so the ring may fill up and push() then drops samples. The
    // timer keeps running to notice when the graph shows again, and a large backlog is then jumped
    // over.
    if (! isShowingOnScreen (*this))
    {
        setIntervalMs (idleInterval);
        return;
    }

    pullNewData();
}

void ScrollGraph::setDisplay (int channel, juce::uint8 type, juce::Colour colour, float lineWidth, float yOffset)
{
    if (! juce::isPositiveAndBelow (channel, (int) displays.size()))
        return;
    auto& d = displays[(size_t) channel];
    d.type = type;
    d.colour = colour;
    d.lineWidth = lineWidth;
    d.yOffset = yOffset;
    redrawAll = true;
    repaint();
}

//==============================================================================
void ScrollGraph::rebuildDisplays()
{
    const float height = (float) getHeight();
    const float bottom = height;
    const auto mask = source->getMask();
    const auto read = source->readIndex.load();
    // This is the sample just before the oldest point, hence the inner loop from 1. With read 10,
    // 4 samples per point and 2 points it is 2: the points cover 3 to 6 and 7 to 10, ending on the
    // read index. Unsigned wrap-around is harmless because the mask is applied on access.
    const juce::uint32 firstSample = read - (juce::uint32) (samplesPerPoint * writeHead);
    const float pointWidth = (float) std::max (1, pixelsPerPoint);

    for (int c = 0; c < (int) displays.size(); ++c)
    {
        auto& d = displays[(size_t) c];
        d.rectangles.clear();
        d.path.clear();
        // The old shapes are cleared first, so a channel switched to a hidden type leaves nothing
        // behind.
        if (d.type < minMaxBars || d.type > plainBars)
            continue;

        const float* samples = source->getChannel (c);
        bool inPath = false;
        float restartRow = -1.0f; // the edge a line left the range through

        for (int point = 0; point < writeHead; ++point)
        {
            float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
            const juce::uint32 start = firstSample + (juce::uint32) (point * samplesPerPoint);
            for (int i = 1; i <= samplesPerPoint; ++i)
            {
                const float v = samples[(start + (juce::uint32) i) & mask];
                lo = std::min (lo, v);
                hi = std::max (hi, v);
            }
            lo += d.yOffset;
            hi += d.yOffset;

            const float x = (float) (point * pixelsPerPoint);
            // Rows may lie one pixel outside the component, which keeps far-off values from
            // producing huge shapes.
            const float rowOfMax = juce::jlimit (-1.0f, height + 1.0f, yToPixel (hi, false, false));
            const float rowOfMin = juce::jlimit (-1.0f, height + 1.0f, yToPixel (lo, false, false));
            const float barWidth = std::max (d.lineWidth, pointWidth);

            switch (d.type)
            {
                case minMaxBars:
                    // With rows 40 and 60 and a line width of 1 the bar starts at 39 and is 22
                    // high. A constant signal still gets a bar two line widths high.
                    d.rectangles.emplace_back (x, rowOfMax - d.lineWidth, barWidth, rowOfMin - rowOfMax + 2.0f * d.lineWidth);
                    break;
                case barsFromMaximum:
                case plainBars:
                    d.rectangles.emplace_back (x, rowOfMax, barWidth, std::max (0.0f, bottom - rowOfMax));
                    break;
                case barsToMinimum:
                    d.rectangles.emplace_back (x, 0.0f, barWidth, std::max (0.0f, rowOfMin));
                    break;
                case minimumLine:
                case maximumLine:
                {
                    const float value = d.type == minimumLine ? lo : hi;
                    const float row = d.type == minimumLine ? rowOfMin : rowOfMax;
                    const float centre = x + pointWidth * 0.5f;
                    // An out-of-range value takes the line to the top or bottom edge and breaks it
                    // there. The first value back in range starts a new piece at that edge, in its
                    // own column, so no line runs along the edge in between.
                    if (value < yMin || value > yMax || std::isnan (value))
                    {
                        const float edge = value > yMax ? 0.0f : bottom;
                        if (inPath)
                            d.path.lineTo (centre, edge);
                        inPath = false;
                        restartRow = edge;
                    }
                    else if (! inPath)
                    {
                        if (restartRow >= 0.0f)
                        {
                            d.path.startNewSubPath (centre, restartRow);
                            d.path.lineTo (centre, row);
                        }
                        else
                        {
                            d.path.startNewSubPath (centre, row);
                        }
                        inPath = true;
                    }
                    else
                    {
                        d.path.lineTo (centre, row);
                    }
                    break;
                }
                default:
                    break;
            }
        }
    }
}

void ScrollGraph::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    // The colour id is looked up only when the matching look and feel is found; otherwise black is
    // used.
    const auto background = lookAndFeel != nullptr ? findColour (LookAndFeel_KR::backgroundColourId) : juce::Colours::black;
    if (isOpaque())
        g.fillAll (background);

    if (source != nullptr)
    {
        if (redrawAll)
            rebuildDisplays();
        redrawAll = false;

        const float height = (float) getHeight();
        for (const auto& d : displays)
        {
            switch (d.type)
            {
                case minMaxBars:
                case barsToMinimum:
                case plainBars:
                    g.setColour (d.colour);
                    for (const auto& r : d.rectangles)
                        g.fillRect (r);
                    break;
                case barsFromMaximum:
                    // The gradient runs from half height to the bottom, so the upper half has the
                    // plain colour.
                    g.setGradientFill (juce::ColourGradient (d.colour, 0.0f, height * 0.5f, background, 0.0f, height, false));
                    for (const auto& r : d.rectangles)
                        g.fillRect (r);
                    break;
                case minimumLine:
                case maximumLine:
                    g.setColour (d.colour);
                    g.strokePath (d.path, juce::PathStrokeType (d.lineWidth, juce::PathStrokeType::beveled));
                    break;
                default:
                    break;
            }
        }
    }

    // Drawn last, so the grid lies over the shapes and appears even without a source.
    paintGrid (g);
}

//==============================================================================
bool ScrollGraph::setRange (float newXMin, float newXMax, float newYMin, float newYMax, juce::uint8 newScaleMode)
{
    if (! XYGraph::setRange (newXMin, newXMax, newYMin, newYMax, newScaleMode))
        return false;
    // Rows are computed from the range, so an accepted change makes the cached shapes stale.
    redrawAll = true;
    return true;
}

void ScrollGraph::resized()
{
    XYGraph::resized();
    // A narrower graph drops its oldest points; a wider one keeps its count and grows again from
    // the left.
    writeHead = std::min (writeHead, getNumVisiblePoints());
    redrawAll = true;
}

void ScrollGraph::setVisible (bool shouldBeVisible)
{
    if (shouldBeVisible && ! isVisible())
        redrawAll = true;
    XYGraph::setVisible (shouldBeVisible);
}

void ScrollGraph::enablementChanged()
{
    XYGraph::enablementChanged();
    if (isEnabled() && source != nullptr)
    {
        // Zero matches no valid interval, so the next call is sure to start the timer.
        currentInterval = 0;
        setIntervalMs (idleInterval);
    }
    else
    {
        stopTimer();
    }
}
