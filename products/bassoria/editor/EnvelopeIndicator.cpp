/*
 * Turns a level into the top pixel row of a bar and repaints as little as possible when that row
 * moves. setLevel computes the row, getChangedArea the rows to redraw, and paint reads only the
 * cached topRow, so the cache must follow both the level and the height.
 */
#include "EnvelopeIndicator.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>
#include <limits>

EnvelopeIndicator::EnvelopeIndicator()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

EnvelopeIndicator::~EnvelopeIndicator() = default;

int EnvelopeIndicator::computeTopRow() const noexcept
{
    // Maps level 1 to row 1 and level 0 to the last row, rounding to the nearest. At height 102,
    // level 0.25 gives 0.75 * 100 + 0.5 = 75.5, cut to 75, plus 1 = row 76.
    return (int) ((1.0f - level) * (float) (getHeight() - 2) + 0.5f) + 1;
}

void EnvelopeIndicator::setLevel (float v)
{
    const float difference = std::abs (v - level);
    if (difference < std::numeric_limits<float>::min()
        || difference <= std::numeric_limits<float>::epsilon() * juce::jmax (std::abs (v), std::abs (level)))
        return;

    level = v;
    const int row = computeTopRow();
    if (row != topRow)
    {
        const auto changed = getChangedArea (topRow, row);
        // Updated even while off screen, so the next paint draws the current bar.
        topRow = row;
        if (isShowingOnScreen (*this))
            repaint (changed);
    }
}

juce::Rectangle<int> EnvelopeIndicator::getChangedArea (int fromTopRow, int toTopRow) const noexcept
{
    const int h = getHeight(), barWidth = getWidth() - 2;
    const int upper = juce::jmin (fromTopRow, toTopRow), lower = juce::jmax (fromTopRow, toTopRow);
    // A bar under 3 rows is not drawn at all.
    if (h - lower < juce::jmax (barWidth, 3))
        return { 0, upper, getWidth(), h - upper };
    const int cornerRows = barWidth / 2 + 1;
    return juce::Rectangle<int> (0, upper, getWidth(), lower - upper + cornerRows).getIntersection (getLocalBounds());
}

void EnvelopeIndicator::resized()
{
    topRow = computeTopRow();
}

void EnvelopeIndicator::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    // EnvPanel adds the indicator as non-opaque, and then the panel behind supplies the
    // background.
    if (isOpaque())
        g.fillAll (lf->findColour (LookAndFeel_KR::backgroundColourId));

    if (getHeight() - topRow < 3 || getWidth() < 3)
        return;

    g.setColour (lf->findColour (LookAndFeel_KR::secondaryTextColourId));
    lf->fillRoundedArea (g, { 1, topRow, getWidth() - 2, getHeight() - topRow });
}
