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
        topRow = row;
        if (isShowingOnScreen (*this))
            repaint();
    }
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

    if (isOpaque())
        g.fillAll (lf->findColour (LookAndFeel_KR::backgroundColourId));

    if (getHeight() - topRow < 3 || getWidth() < 3)
        return;

    g.setColour (lf->findColour (LookAndFeel_KR::secondaryTextColourId));
    lf->fillRoundedArea (g, { 1, topRow, getWidth() - 2, getHeight() - topRow });
}
