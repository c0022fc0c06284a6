// The display frame of the phase-scope editor: fade, draw what arrived, blur.

#include "PhasoscopeEditor.h"
#include "PhasoscopeGeometry.h"
#include "ScopeLineRasteriser.h"

#include "../PhasoscopeProcessor.h"

#include <dsp/FastMath.h>
#include <gui/effects/ImageEffects.h>

#include <cmath>

namespace
{
constexpr juce::int64 maxFrameGapMs = 500;
constexpr float silenceEnergy = 1e-8f;
constexpr int maxUnsteppedPoints = 4096;
} // namespace

void PhasoscopeEditor::fadeOrClear (juce::Image& image, juce::int64 dt, float fadeSeconds)
{
    if (dt <= 0)
        return;
    if (fadeSeconds >= 0.001f)
        fadeImage (image, juce::Colours::transparentBlack, std::exp (-(float) dt * 0.001f / fadeSeconds),
                   FadeAmountRule::nonPositiveKeepsImage);
    else
        image.clear (image.getBounds());
}

void PhasoscopeEditor::blurDisplay (juce::Image& image)
{
    const float b = parameterValue (PhasoscopeProcessor::blurSizeSlot);
    if (b > 0.0f)
        blurImage (image, (int) (b + 0.5f), BlurKind::box, &blurWorkBuffer);
}

void PhasoscopeEditor::renderDisplays()
{
    const juce::int64 now = clock();
    const juce::int64 dt = juce::jmin (now - lastFrameTime, maxFrameGapMs);
    lastFrameTime = now;

    const float fadeSeconds = parameterValue (PhasoscopeProcessor::fadeTimeSlot);
    for (auto* record : { &scope, &pan, &correlation })
    {
        if (! record->image.isValid())
        {
            record->image = juce::Image (juce::Image::SingleChannel, record->width, record->height, true);
            record->component->repaint();
        }
        else
            fadeOrClear (record->image, dt, fadeSeconds);
    }

    drawScope();
    drawPan();
    drawCorrelation();
}

void PhasoscopeEditor::drawScope()
{
    auto& fifo = phaso.getReadouts().fifo;
    const int channels = fifo.getNumChannels();
    const juce::uint32 n = fifo.getNumReady();
    auto& image = scope.image;

    if (channels > 0 && n > 0)
    {
        const juce::uint32 step = n <= (juce::uint32) maxUnsteppedPoints ? 1u : (n >> 12);
        const float s = parameterValue (PhasoscopeProcessor::zoomSlot) * 0.01f * 0.25f;
        const bool logMode = parameterValue (PhasoscopeProcessor::logSlot) >= 0.5f;
        const float w = (float) scope.width, h = (float) scope.height;
        const int rightChannel = channels < 2 ? 0 : 1;

        // Image position of sample k; false for a silent sample in Log mode
        // (drawn at the centre).
        const auto position = [&] (juce::uint32 k, float& x, float& y) {
            const float l = fifo.readSample (0, k);
            const float r = fifo.readSample (rightChannel, k);
            float q = 1.0f;
            if (logMode)
            {
                const float e = (l * l + r * r) * 0.5f;
                if (! (e > silenceEnergy))
                {
                    x = w * 0.5f;
                    y = h * 0.5f;
                    return false;
                }
                q = fastPow (e, -0.25f);
            }
            x = ((r - l) * q * s + 0.5f) * w;
            y = (0.5f - (l + r) * q * s) * h;
            return true;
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
            for (juce::uint32 k = 1; k < n; k += step)
            {
                float qx, qy;
                position (k, qx, qy);
                qx += 0.5f;
                qy += 0.5f;
                if ((std::abs (qx - px) > 2.0f || std::abs (qy - py) > 2.0f) && std::isfinite (qx) && std::isfinite (qy))
                {
                    lines.lineTo (qx, qy);
                    px = qx;
                    py = qy;
                }
            }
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
                if (ix >= 0 && ix < scope.width && iy >= 0 && iy < scope.height && (ix != lastX || iy != lastY))
                {
                    *pixels.getPixelPointer (ix, iy) = 255;
                    lastX = ix;
                    lastY = iy;
                }
            }
        }

        fifo.advanceRead (n);
    }

    blurDisplay (image);
}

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
            const float thickness = lineValue * 0.5f + 1.0f;
            float px = phasoscope::panX (differences[1], w, m), py = phasoscope::panY (frequencies[1], h, m);
            for (int k = 2; k < n; ++k)
            {
                const float qx = phasoscope::panX (differences[k], w, m), qy = phasoscope::panY (frequencies[k], h, m);
                g.drawLine (qx, qy, px, py, thickness);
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
                if (! (yUp < yk && yk < yDown))
                    continue;
                const float x = 5.0f * phasoscope::roundHalfAway (phasoscope::panX (differences[k], w, m) / 5.0f + 0.5f) - 2.0f;
                const float top = (yk + yUp) * 0.5f;
                const float height = juce::jmax (0.0f, (yDown + yk) * 0.5f - top - 1.0f);
                g.fillRect (x, top, 4.0f, height);
            }
        }
    }

    blurDisplay (pan.image);
}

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
                g.drawLine (qx, qy, px, py, thickness);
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
                if (! (xLeft < xk && xk < xRight))
                    continue;
                const float y = 5.0f * phasoscope::roundHalfAway (phasoscope::correlationY (correlations[k], h, m) / 5.0f + 0.5f) - 4.5f;
                const float left = (xk + xLeft) * 0.5f;
                const float width = juce::jmax (0.0f, (xRight + xk) * 0.5f - left - 1.0f);
                g.fillRect (left, y, width, 4.0f);
            }
        }
    }

    blurDisplay (correlation.image);
}
