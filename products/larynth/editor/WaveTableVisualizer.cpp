/*
 * Draws one cycle of a wave table as a graph series and puts a dot on it at a given phase. The
 * setters skip values that have not changed; a new wave type or phase offset goes through
 * updateCurve, while a new cursor repaints only the areas around the dot. getCursorCentre finds
 * the dot for both paint and getCursorAreas, and these two must keep the same size and wrap rules,
 * or parts of an old dot would stay on screen.
 */
#include "WaveTableVisualizer.h"

#include <core/ApproximatelyEqual.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

WaveTableVisualizer::WaveTableVisualizer()
    : DataGraph (0.0f, 1.0f, -1.2f, 1.2f, 0),
      xPoints (WaveTable::defaultTableSize)
{
    // The x positions do not depend on wave type or offset, so they are filled once and
    // updateCurve reuses them.
    xPoints.fillSpaced (0.0f, 1.0f, CurveBuffer::linearSpacing);
    setSeriesStyle (0, SeriesStyle::line);
    setSeriesData (xPoints.getData(), getTable(), getTableSize(), 0u, (juce::uint32) getTableSize(), 0, true);
}

WaveTableVisualizer::~WaveTableVisualizer() = default;

juce::uint32 WaveTableVisualizer::getCurveStart() const noexcept
{
    const int n = getTableSize();
    // Rounds the offset to the nearest entry, and the mask wraps it, which needs a table size that
    // is a power of two. With 256 entries, 0.25 gives 64 and 1.0 wraps to 0. A negative offset is
    // first raised by one cycle, so -0.25 gives 192; this covers offsets down to -1.
    const auto s = (int) ((float) n * phaseOffset + 0.5f + (phaseOffset < 0.0f ? (float) n : 0.0f));
    return (juce::uint32) s & (juce::uint32) (n - 1);
}

void WaveTableVisualizer::updateCurve()
{
    const int n = getTableSize();
    setSeriesData (xPoints.getData(), getTable(), n, getCurveStart(), (juce::uint32) n, 0, true);
}

void WaveTableVisualizer::setWaveType (juce::uint8 newType)
{
    if (newType == getType())
        return;
    setType (newType);
    // Has to follow setType, because it reads the table pointer and size again.
    updateCurve();
}

void WaveTableVisualizer::setPhaseOffset (float offsetCycles)
{
    if (kr::approximatelyEqual (offsetCycles, phaseOffset))
        return;
    phaseOffset = offsetCycles;
    updateCurve();
}

void WaveTableVisualizer::setCursor (float phase, float size)
{
    if (kr::approximatelyEqual (phase, cursorPhase) && kr::approximatelyEqual (size, cursorSize))
        return;
    // getCursorAreas works from the stored phase and size, so the old areas must be repainted
    // before the new values are stored and the new areas after. While hidden, the values are only
    // stored.
    const bool visible = isVisible();
    if (visible)
        for (const auto& area : getCursorAreas())
            repaint (area);
    cursorPhase = phase;
    cursorSize = size;
    if (visible)
        for (const auto& area : getCursorAreas())
            repaint (area);
}

std::array<juce::Rectangle<int>, 2> WaveTableVisualizer::getCursorAreas() const
{
    std::array<juce::Rectangle<int>, 2> areas;
    if (cursorSize <= 0.0f)
        return areas;

    // As paint draws it: the dot, its outline centred on its edge, one more
    // pixel of antialiasing, and the copy when the dot crosses an end.
    const auto centre = getCursorCentre();
    const float u = (float) getLabelFontHeight() * cursorSize;
    // For a label height of 10 and a size of 0.5, the radius is 5 and the outline 1 wide, so the
    // reach is 5 + 0.5 + 1 = 6.5 pixels.
    const float reach = u + 0.5f * juce::jmax (0.5f, 0.2f * u) + 1.0f;
    const juce::Rectangle<float> dot (centre.x - reach, centre.y - reach, 2.0f * reach, 2.0f * reach);
    const float w = (float) getWidth();
    areas[0] = dot.getSmallestIntegerContainer();
    // Tests the bare radius, not the reach, because paint decides on the copy in the same way.
    if (centre.x + u > w)
        areas[1] = dot.translated (-w, 0.0f).getSmallestIntegerContainer();
    else if (centre.x - u < 0.0f)
        areas[1] = dot.translated (w, 0.0f).getSmallestIntegerContainer();
    for (auto& area : areas)
        area = area.getIntersection (getLocalBounds());
    return areas;
}

void WaveTableVisualizer::lookAndFeelChanged()
{
    DataGraph::lookAndFeelChanged();
    if (LookAndFeel_KR::find (*this) != nullptr)
        setSeriesColour (findColour (LookAndFeel_KR::accentColourId).withAlpha ((juce::uint8) 204), 0);
}

juce::Point<float> WaveTableVisualizer::getCursorCentre() const
{
    const int n = getTableSize();
    // f is the place along the x axis and e the table position, which is shifted by the offset
    // just as the curve is. With 256 entries, phase 0.9 and offset 0.25, the dot sits at x = 0.9
    // and e is 0.15 * 256 = 38.4. Using floor keeps negative phases in the cycle: -0.25 becomes
    // 0.75.
    const float f = cursorPhase - std::floor (cursorPhase);
    float e = f + phaseOffset;
    e = (e - std::floor (e)) * (float) n;
    const float* table = getTable();
    float v;
    if (isInterpolated())
    {
        const int i = (int) std::floor (e);
        const float t = e - (float) i;
        // Blends the two neighbours, 60% of entry 38 and 40% of entry 39 for e = 38.4. The modulo
        // joins the last entry to the first.
        v = (1.0f - t) * table[i % n] + t * table[(i + 1) % n];
    }
    else
    {
        v = table[(int) (e + 0.5f) % n];
    }
    return { xToPixel (f, false, false), yToPixel (v, true, false) };
}

void WaveTableVisualizer::paint (juce::Graphics& g)
{
    const bool krLook = LookAndFeel_KR::find (*this) != nullptr;
    const auto background = krLook ? findColour (LookAndFeel_KR::backgroundColourId) : juce::Colours::black;
    if (isOpaque())
        g.fillAll (background);

    paintCurves (g);
    paintEdgeFade (g);
    paintGrid (g);

    if (cursorSize <= 0.0f)
        return;

    const auto centre = getCursorCentre();
    const float u = (float) getLabelFontHeight() * cursorSize;
    const auto fill = (getNumSeries() > 0 ? getSeries (0).colour : juce::Colours::black).withAlpha ((juce::uint8) 217);
    const auto outline = background.withAlpha ((juce::uint8) 204);
    const float w = (float) getWidth();
    juce::Rectangle<float> dots[2] = { { centre.x - u, centre.y - u, 2.0f * u, 2.0f * u }, {} };
    int count = 1;
    // A dot that crosses one end is drawn again one width away: at 198 in a width of 200 with
    // radius 5, the copy is centred at -2 and shows its right part at the left edge.
    if (centre.x + u > w)
        dots[count++] = dots[0].translated (-w, 0.0f);
    else if (centre.x - u < 0.0f)
        dots[count++] = dots[0].translated (w, 0.0f);

    for (int i = 0; i < count; ++i)
    {
        g.setColour (fill);
        g.fillEllipse (dots[i]);
        g.setColour (outline);
        g.drawEllipse (dots[i], juce::jmax (0.5f, 0.2f * u));
    }
}
