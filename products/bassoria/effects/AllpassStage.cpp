/*
 * Sizes the delay line and stores a clamped coefficient that process() never reads itself.
 */
#include "AllpassStage.h"

#include <algorithm>

AllpassStage::AllpassStage (int numChannels, int maxChannels, int lengthBits)
    : line (numChannels, maxChannels, lengthBits)
{
}

void AllpassStage::setCoefficient (float g) noexcept
{
    coefficient = std::clamp (g, -1.0f, 1.0f);
}
