// The display frame of the phase-scope editor: fade, draw what arrived, blur.

#include "PhasoscopeEditor.h"
#include "PhasoscopeEditorImageComponent.h"
#include "PhasoscopeGeometry.h"
#include "ScopeLineRasteriser.h"
#include "ScopeMapping.h"

#include "../PhasoscopeProcessor.h"

#include <gui/effects/BitScan.h>
#include <gui/effects/ImageEffects.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 // Enables the vector loop in takeChanges; without it the scalar loop there covers the whole row
 // with the same result.
 #define KR_PHASOSCOPE_DISPLAYS_SSE2 1
#endif

namespace
{
// Caps the time one frame may fade by, so after a long gap the picture fades by half a second at
// most instead of vanishing at once.
constexpr juce::int64 maxFrameGapMs = 500;
constexpr int maxUnsteppedPoints = 4096;

// Where the image differs from the copy (same size, rows packed) inside an
// area, and where inside it the image is lit; the copy takes the image's
// pixels there, so that it matches again. One pass, sixteen pixels at a time.
struct Changes
{
    juce::Rectangle<int> changed, lit;
};

// The area must lie inside the image, and the copy must hold width times height bytes. Pixels are
// indexed as single bytes, so this works for single-channel images only. Anything lit outside the
// area goes unreported.
Changes takeChanges (juce::Image& image, juce::uint8* copy, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const int w = pixels.width;
    const int from = area.getX(), to = area.getRight();
    struct Bounds
    {
        // A negative top marks bounds that are still empty. Rows are added from top to bottom, so
        // the first one sets the top and the latest one the bottom.
        int left = std::numeric_limits<int>::max(), right = -1, top = -1, bottom = -1;
        void add (int y, int first, int last)
        {
            left = std::min (left, first);
            right = std::max (right, last);
            if (top < 0)
                top = y;
            bottom = y;
        }
        juce::Rectangle<int> get() const
        {
            // Right and bottom are inclusive, hence the added one: columns 3 to 7 make a width of
            // 5.
            return top < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
        }
    } changed, lit;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto* row = pixels.getLinePointer (y);
        auto* kept = copy + (size_t) y * (size_t) w;
        int firstChange = -1, lastChange = -1, firstLit = -1, lastLit = -1;
        int x = from;
#if KR_PHASOSCOPE_DISPLAYS_SSE2
        const __m128i zero = _mm_setzero_si128();
        for (; x + 16 <= to; x += 16)
        {
            const __m128i now = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (row + x));
            auto* keptBytes = reinterpret_cast<__m128i*> (kept + x);
            // Each mask has one bit per pixel, set where the bytes are equal, so 0xffff means that
            // all sixteen match.
            const int same = _mm_movemask_epi8 (_mm_cmpeq_epi8 (now, _mm_loadu_si128 (keptBytes)));
            const int dark = _mm_movemask_epi8 (_mm_cmpeq_epi8 (now, zero));
            if (same != 0xffff)
            {
                _mm_storeu_si128 (keptBytes, now);
                // If only pixels 5 and 9 of the block at x = 32 differ, the mask is 0x220 and the
                // row's change runs from 37 to 41. The first position is kept from the earliest
                // block, while the last is overwritten by each later one.
                const int differing = ~same & 0xffff;
                if (firstChange < 0)
                    firstChange = x + lowestSetBit ((juce::uint32) differing);
                lastChange = x + highestSetBit ((juce::uint32) differing);
            }
            if (dark != 0xffff)
            {
                const int lighted = ~dark & 0xffff;
                if (firstLit < 0)
                    firstLit = x + lowestSetBit ((juce::uint32) lighted);
                lastLit = x + highestSetBit ((juce::uint32) lighted);
            }
        }
#endif
        // Finishes the fewer than sixteen pixels left over, carrying on with the same first and
        // last positions.
        for (; x < to; ++x)
        {
            if (row[x] != kept[x])
            {
                kept[x] = row[x];
                if (firstChange < 0)
                    firstChange = x;
                lastChange = x;
            }
            if (row[x] != 0)
            {
                if (firstLit < 0)
                    firstLit = x;
                lastLit = x;
            }
        }
        if (firstChange >= 0)
            changed.add (y, firstChange, lastChange);
        if (firstLit >= 0)
            lit.add (y, firstLit, lastLit);
    }
    return { changed.get(), lit.get() };
}

// An empty rectangle counts as nothing, wherever it lies, so a default one can start a running
// union.
juce::Rectangle<int> unionOf (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    return a.isEmpty() ? b : (b.isEmpty() ? a : a.getUnion (b));
}

// The pixels a line of this thickness from p to q can touch, with a pixel to
// spare for the anti-aliasing.
juce::Rectangle<int> lineArea (float px, float py, float qx, float qy, float thickness)
{
    // A line of thickness 3 has a reach of 3.5, so one from x = 10 to x = 20 covers columns 6 up
    // to but not including 24.
    const float reach = thickness * 0.5f + 2.0f;
    return juce::Rectangle<float>::leftTopRightBottom (std::min (px, qx) - reach, std::min (py, qy) - reach,
                                                       std::max (px, qx) + reach, std::max (py, qy) + reach)
        .getSmallestIntegerContainer();
}
// A line as g.drawLine draws it. The renderer makes a line's edge table over
// the whole clip, as tall as the picture: within the line's own area the same
// pixels cost far less.
void drawLineWithin (juce::Graphics& g, float x1, float y1, float x2, float y2, float thickness)
{
    // The saved state restores the clip on return; otherwise each line would be confined to the
    // areas of the lines before it.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (lineArea (x1, y1, x2, y2, thickness));
    g.drawLine (x1, y1, x2, y2, thickness);
}

} // namespace

// Zero pixels stay zero under a fade, so only the lit area is worked on.
void PhasoscopeEditor::fadeOrClear (DisplayRecord& record, juce::int64 dt, float fadeSeconds)
{
    // No fade happens when the clock has not moved on or has stepped back.
    if (dt <= 0 || record.lit.isEmpty())
        return;
    // Brightness falls to about 37% over fadeSeconds. With 0.5 seconds, a frame of 33 ms keeps
    // exp(-0.066), about 94%. Exponential steps multiply, so apart from rounding the fade does not
    // depend on the frame rate. Shorter fade times clear the area, which also avoids dividing by
    // zero.
    if (fadeSeconds >= 0.001f)
        fadeImageArea (record.image, record.lit, juce::Colours::transparentBlack, std::exp (-(float) dt * 0.001f / fadeSeconds),
                       FadeAmountRule::nonPositiveKeepsImage);
    else
        record.image.clear (record.lit);
}

// The blur of an image that is zero outside an area equals the blur of that
// area grown by the box's reach (one half box per pass) and a zero border
// pixel, which the border replication then spreads as the image's zeros.
void PhasoscopeEditor::blurDisplay (DisplayRecord& record)
{
    const float b = parameterValue (PhasoscopeProcessor::blurSizeSlot);
    // Both the fading remains and this frame's marks are blurred, so a display with no new data
    // keeps softening while it fades.
    const auto area = unionOf (record.lit, record.drawn).getIntersection (record.image.getBounds());
    if (b > 0.0f && ! area.isEmpty())
    {
        const int radius = (int) (b + 0.5f);
        // The half box is half of an odd box width: radius 4 gives width 5 and half 2, radius 5
        // gives width 7 and half 3. Above radius 1 it counts for two passes, so radius 4 spreads
        // by 2 * 2 + 1 = 5 pixels.
        const int halfBox = (((radius + 1) & ~1) | 1) / 2;
        const int spread = (radius > 1 ? 2 : 1) * halfBox + 1;
        const auto blurred = area.expanded (spread).getIntersection (record.image.getBounds());
        boxBlurImageArea (record.image, blurred, radius, &blurWorkBuffer);
        // The blur lights pixels beyond the marks, so the drawn area must grow with it or
        // finishFrame would miss them.
        record.drawn = unionOf (record.drawn, blurred);
    }
}

// Runs one frame in a fixed order: fade the old picture, draw and blur the new marks, then compare
// with what the screen has. Drawing after the fade leaves new marks at full strength, and the
// comparison must come last to see the finished pixels.
void PhasoscopeEditor::renderDisplays()
{
    const juce::int64 now = clock();
    const juce::int64 dt = juce::jmin (now - lastFrameTime, maxFrameGapMs);
    lastFrameTime = now;

    frameRepaintArea.clear();
    const float fadeSeconds = parameterValue (PhasoscopeProcessor::fadeTimeSlot);
    for (auto* record : { &scope, &pan, &correlation })
    {
        record->drawn = {};
        if (! record->image.isValid())
        {
            // The image is created cleared and its copy zeroed, so the two agree from the start,
            // as takeChanges needs. The whole component is repainted because whatever it showed
            // before is gone.
            record->image = juce::Image (juce::Image::SingleChannel, record->width, record->height, true);
            record->shown.calloc ((size_t) record->width * (size_t) record->height);
            record->lit = record->shownLit = {};
            frameRepaintArea.add (record->component->getBounds());
        }
        else
        {
            // The lit area is found before fading, so it still includes pixels that the fade turns
            // to zero.
            record->lit = findLitArea (record->image, record->image.getBounds());
            fadeOrClear (*record, dt, fadeSeconds);
        }
    }

    drawScope();
    drawPan();
    drawCorrelation();

    for (auto* record : { &scope, &pan, &correlation })
    {
        finishFrame (*record);
        // The changed area is in image pixels; it is converted to component pixels and then moved
        // to the component's place in the editor.
        const auto showing = record->component->getAreaShowing (record->changed);
        if (! showing.isEmpty())
            frameRepaintArea.add (showing + record->component->getPosition());
    }
    noteMovedArcs();
}

// Only the lit area before the frame and what the frame drew or blurred can
// differ from the picture the screen has; the record's copy of that picture
// tells which of those pixels did.
void PhasoscopeEditor::finishFrame (DisplayRecord& record)
{
    // The area last shown as lit is included because pixels that have gone dark since then must be
    // repainted too. Everything outside the three areas is zero both in the image and in the copy.
    const auto area = unionOf (unionOf (record.lit, record.drawn), record.shownLit).getIntersection (record.image.getBounds());
    const auto changes = area.isEmpty() ? Changes() : takeChanges (record.image, record.shown.get(), area);
    record.changed = changes.changed;
    // Nothing is lit outside the examined area, so this result holds for the whole image.
    record.lit = changes.lit;
    record.shownLit = record.lit;
}

void PhasoscopeEditor::drawScope()
{
    auto& fifo = phaso.getReadouts().fifo;
    const int channels = fifo.getNumChannels();
    // The count is taken once and the same number is consumed at the end, so samples that arrive
    // during drawing wait for the next frame.
    const juce::uint32 n = fifo.getNumReady();
    auto& image = scope.image;

    if (channels > 0 && n > 0)
    {
        // Large backlogs are thinned out: 10000 samples give a step of 2 and about 5000 points.
        // Since the step is rounded down, the number of points can exceed 4096 but stays below
        // 8192.
        const juce::uint32 step = n <= (juce::uint32) maxUnsteppedPoints ? 1u : (n >> 12);
        // The zoom value is a percentage: 100 gives a scale of 0.25, 200 gives 0.5.
        const float s = parameterValue (PhasoscopeProcessor::zoomSlot) * 0.01f * 0.25f;
        const bool logMode = parameterValue (PhasoscopeProcessor::logSlot) >= 0.5f;
        const float w = (float) scope.width, h = (float) scope.height;
        // With one channel, both coordinates are computed from the same samples.
        const int rightChannel = channels < 2 ? 0 : 1;

        const ScopeMapping mapping { s, w, h, logMode };
        // Image position of sample k; false for a silent sample in Log mode
        // (drawn at the centre).
        const auto position = [&] (juce::uint32 k, float& x, float& y) {
            return mapping.position (fifo.readSample (0, k), fifo.readSample (rightChannel, k), x, y);
        };

        const float lineValue = parameterValue (PhasoscopeProcessor::lineSlot);
        if (lineValue > 0.0f)
        {
            ScopeLineRasteriser lines (image);
            float px, py;
            position (0, px, py);
            px += 0.5f;
            py += 0.5f;
            lines.startAt (px, py, lineValue * 0.5f);
            // The positions of a batch of samples at a time, four in the lanes.
            constexpr int batch = 256;
            float lefts[batch], rights[batch], xs[batch], ys[batch];
            // Only the inner loop advances k, which carries over from batch to batch. With n = 600
            // and a step of 1, the batches hold 256, 256 and 87 samples.
            for (juce::uint32 k = 1; k < n;)
            {
                int count = 0;
                for (; count < batch && k < n; ++count, k += step)
                {
                    lefts[count] = fifo.readSample (0, k);
                    rights[count] = fifo.readSample (rightChannel, k);
                }
                mapping.positions (lefts, rights, count, xs, ys);
                for (int i = 0; i < count; ++i)
                {
                    const float qx = xs[i] + 0.5f, qy = ys[i] + 0.5f;
                    // A point is used only if it lies more than two pixels from the last one used,
                    // in x or in y. As px and py stay put otherwise, slow movement adds up: from x
                    // = 10, points at 11 and 12 are skipped and one at 12.5 gets a line straight
                    // from 10. Infinite and NaN positions are dropped, so they never become the
                    // start of a line.
                    if ((std::abs (qx - px) > 2.0f || std::abs (qy - py) > 2.0f) && std::isfinite (qx) && std::isfinite (qy))
                    {
                        lines.lineTo (qx, qy);
                        px = qx;
                        py = qy;
                    }
                }
            }
            scope.drawn = unionOf (scope.drawn, lines.getTouchedArea());
        }
        else
        {
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
            int lastX = -1, lastY = -1;
            for (juce::uint32 k = 0; k < n; k += step)
            {
                float x, y;
                int ix, iy;
                if (position (k, x, y))
                {
                    // Converting a float beyond the range of int is undefined, so non-finite and
                    // huge positions are skipped before the casts below.
                    if (! (std::isfinite (x) && std::isfinite (y)) || std::abs (x) > 1.0e6f || std::abs (y) > 1.0e6f)
                        continue;
                    ix = (int) (x + 0.5f);
                    iy = (int) (y + 0.5f);
                }
                else
                {
                    ix = (scope.width + 1) / 2;
                    iy = (scope.height + 1) / 2;
                }
                // Points outside the picture are dropped, since the write below goes straight to
                // memory. A point on the same pixel as the one before is skipped as well, as the
                // pixel is already at full value.
                if (ix >= 0 && ix < scope.width && iy >= 0 && iy < scope.height && (ix != lastX || iy != lastY))
                {
                    *pixels.getPixelPointer (ix, iy) = 255;
                    lastX = ix;
                    lastY = iy;
                    scope.drawn = unionOf (scope.drawn, { ix, iy, 1, 1 });
                }
            }
        }

        // All the counted samples are consumed, including those that the step passed over.
        fifo.advanceRead (n);
    }

    // Runs even when no samples arrived, so the remaining trail is still blurred.
    blurDisplay (scope);
}

// Draws level difference across and band frequency upwards, either as one connected line or as
// separate bars. Band 0 is never drawn itself, and the bars also leave out the last band because
// each needs a neighbour on both sides.
void PhasoscopeEditor::drawPan()
{
    auto& analyzer = phaso.getReadouts().analyzer;
    const float* frequencies = analyzer.getBandFrequencies();
    const float* differences = analyzer.getLevelDifferences();
    const int n = analyzer.getNumBands();
    const int w = pan.width, h = pan.height, m = pan.margin;

    if (n >= 2 && frequencies != nullptr && differences != nullptr)
    {
        juce::Graphics g (pan.image);
        g.setColour (juce::Colours::white);
        const float lineValue = parameterValue (PhasoscopeProcessor::lineSlot);
        if (lineValue > 0.0f)
        {
            // The added pixel keeps even the finest line at least one pixel thick: a line value of
            // 2 gives 2 pixels, 0.5 gives 1.25.
            const float thickness = lineValue * 0.5f + 1.0f;
            float px = phasoscope::panX (differences[1], w, m), py = phasoscope::panY (frequencies[1], h, m);
            for (int k = 2; k < n; ++k)
            {
                const float qx = phasoscope::panX (differences[k], w, m), qy = phasoscope::panY (frequencies[k], h, m);
                drawLineWithin (g, qx, qy, px, py, thickness);
                pan.drawn = unionOf (pan.drawn, lineArea (px, py, qx, qy, thickness));
                px = qx;
                py = qy;
            }
        }
        else
        {
            for (int k = 1; k < n - 1; ++k)
            {
                const float yk = phasoscope::panY (frequencies[k], h, m);
                const float yUp = phasoscope::panY (frequencies[k + 1], h, m);
                const float yDown = phasoscope::panY (frequencies[k - 1], h, m);
                // Higher bands must lie strictly higher up. Bands that share a position, or whose
                // position is NaN, fail the test and get no bar.
                if (! (yUp < yk && yk < yDown))
                    continue;
                // Bars snap to a grid of 5 pixels and are 4 wide, so neighbouring columns stay one
                // pixel apart. A position of 52 gives 10.9, rounded to 11, and the bar runs from
                // 53 to 57.
                const float x = 5.0f * phasoscope::roundHalfAway (phasoscope::panX (differences[k], w, m) / 5.0f + 0.5f) - 2.0f;
                const float top = (yk + yUp) * 0.5f;
                // A bar reaches halfway to each neighbour, less one pixel as a gap. With yUp = 90,
                // yk = 100 and yDown = 112, the top is 95 and the height 106 - 95 - 1 = 10. Bands
                // too close together get a height of 0 rather than a negative one.
                const float height = juce::jmax (0.0f, (yDown + yk) * 0.5f - top - 1.0f);
                g.fillRect (x, top, 4.0f, height);
                // Bar edges can fall between pixels, so the recorded area is rounded outwards and
                // given one more pixel on each side.
                pan.drawn = unionOf (pan.drawn, juce::Rectangle<float> (x, top, 4.0f, height).getSmallestIntegerContainer().expanded (1));
            }
        }
    }

    blurDisplay (pan);
}

// Works like drawPan with the axes exchanged: frequency runs from left to right and the
// correlation sets the height. The same bands are left out.
void PhasoscopeEditor::drawCorrelation()
{
    auto& analyzer = phaso.getReadouts().analyzer;
    const float* frequencies = analyzer.getBandFrequencies();
    const float* correlations = analyzer.getCorrelations();
    const int n = analyzer.getNumBands();
    const int w = correlation.width, h = correlation.height, m = correlation.margin;

    if (n >= 2 && frequencies != nullptr && correlations != nullptr)
    {
        juce::Graphics g (correlation.image);
        g.setColour (juce::Colours::white);
        const float lineValue = parameterValue (PhasoscopeProcessor::lineSlot);
        if (lineValue > 0.0f)
        {
            const float thickness = lineValue * 0.5f + 1.0f;
            float px = phasoscope::correlationX (frequencies[1], w, m), py = phasoscope::correlationY (correlations[1], h, m);
            for (int k = 2; k < n; ++k)
            {
                const float qx = phasoscope::correlationX (frequencies[k], w, m);
                const float qy = phasoscope::correlationY (correlations[k], h, m);
                // Each segment clips to its own area, and that area joins the drawn one, so the
                // blur and the comparison cover the whole curve.
                drawLineWithin (g, qx, qy, px, py, thickness);
                correlation.drawn = unionOf (correlation.drawn, lineArea (px, py, qx, qy, thickness));
                px = qx;
                py = qy;
            }
        }
        else
        {
            for (int k = 1; k < n - 1; ++k)
            {
                const float xk = phasoscope::correlationX (frequencies[k], w, m);
                const float xLeft = phasoscope::correlationX (frequencies[k - 1], w, m);
                const float xRight = phasoscope::correlationX (frequencies[k + 1], w, m);
                // Positions must rise strictly with the band number here, as frequency increases
                // to the right.
                if (! (xLeft < xk && xk < xRight))
                    continue;
                // The same 5-pixel grid as in drawPan, with a different offset: a position of 52
                // gives 55 - 4.5 = 50.5, so the bar covers 50.5 to 54.5 and its upper and lower
                // edges are anti-aliased.
                const float y = 5.0f * phasoscope::roundHalfAway (phasoscope::correlationY (correlations[k], h, m) / 5.0f + 0.5f) - 4.5f;
                const float left = (xk + xLeft) * 0.5f;
                // With neighbours at 40 and 64 around 50, the bar starts at 45 and is 57 - 45 - 1
                // = 11 wide.
                const float width = juce::jmax (0.0f, (xRight + xk) * 0.5f - left - 1.0f);
                g.fillRect (left, y, width, 4.0f);
                correlation.drawn = unionOf (correlation.drawn, juce::Rectangle<float> (left, y, width, 4.0f).getSmallestIntegerContainer().expanded (1));
            }
        }
    }

    blurDisplay (correlation);
}
