/*
 * Maps a gain in dB to a pixel row and draws one-pixel lines on alternate rows from the top or
 * bottom edge up to that row. setValue and paint both take the row from getRowFor, so the strip
 * that setValue invalidates holds the lines paint will add or drop.
 */
#include "CompressorGainMeter.h"

#include <core/ApproximatelyEqual.h>
#include <gui/effects/DirectCachedImage.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

CompressorGainMeter::CompressorGainMeter (float bottom, float top, bool fillFromTop)
    : bottomDb (bottom),
      topDb (top),
      fromTop (fillFromTop),
      reciprocalRange (top > bottom ? 1.0f / (top - bottom) : 0.0f)
{
    setOpaque (false);
    DirectCachedImage::bufferToImage (*this);
}

void CompressorGainMeter::setValue (float newValueDb)
{
    if (kr::approximatelyEqual (newValueDb, valueDb))
        return;

    // The lines end at the value's row: only the rows between the old and the new end change.
    const int oldRow = getRowFor (valueDb);
    valueDb = newValueDb;
    const int newRow = getRowFor (valueDb);
    if (newRow != oldRow)
        repaint (0, juce::jmin (oldRow, newRow), getWidth(), std::abs (newRow - oldRow) + 1);
}

int CompressorGainMeter::getRowFor (float value) const noexcept
{
    // A single row has no span to scale over, and a NaN or infinity must not reach the cast to
    // int.
    const int height = getHeight();
    if (height < 2 || ! std::isfinite (value))
        return 0;

    // Adding 0.5 before the cast rounds to the nearest row: with -60..0 dB over 61 rows, -15 dB
    // gives 15.5 and so row 15.
    const auto row = (int) ((topDb - value) * (float) (height - 1) * reciprocalRange + 0.5f);
    return juce::jlimit (0, height - 1, row);
}

void CompressorGainMeter::paint (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) == nullptr || getHeight() <= 0)
        return;

    g.setColour (getLookAndFeel().findColour (LookAndFeel_KR::secondaryTextColourId));
    const int row = getRowFor (valueDb);
    const int width = getWidth();

    if (fromTop)
        for (int y = 0; y <= row; y += 2)
            g.fillRect (0, y, width, 1);
    else
        for (int y = getHeight() - 1; y >= row; y -= 2)
            g.fillRect (0, y, width, 1);
}
