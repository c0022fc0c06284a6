/*
 * Turns one random draw, or a fixed rule, into one parameter write. The shaped rules work out a
 * centre and a width and end in randomizeParameter, which draws, writes and reads back the value;
 * randomizeBetween takes the same route with a uniform draw. The boolean, short-time and reset
 * rules write directly. Nothing is kept between calls except the state of the caller's generator,
 * so the order of calls decides which draw each parameter gets.
 */
#include "PatchRandomizerRules.h"

#include <algorithm>

namespace PatchRandomizerRules
{
namespace
{
float clampLowWins (float x, float lo, float hi) noexcept
{
    return std::max (lo, std::min (hi, x));
}

// The fourth power keeps widths near wLow until amount is high: with wLow 0.1 and wHigh 0.9, an
// amount of 0.5 gives 0.1 + 0.8 / 16 = 0.15.
float widthFor (float amount, float wLow, float wHigh) noexcept
{
    const float a2 = amount * amount;
    return wLow + (wHigh - wLow) * a2 * a2;
}
} // namespace

float randomizeParameter (CDSP::NoiseGenerator& random, PluginParameter* parameter, bool doIt, float centre,
                          float width, int mode, float lo, float hi)
{
    if (parameter == nullptr)
        return 0.0f;

    // Like the null check, this exit takes no draw, so a skipped parameter leaves the generator's
    // sequence where it was.
    if (! doIt)
    {
        parameter->setRealValue (parameter->getDefaultRealValue());
        return parameter->getValue();
    }

    if (mode == shapedMode)
    {
        // No clamp here: lo and hi go to the generator, which gets the bounds along with the
        // centre.
        parameter->setNormalisedValue (random.nextShapedRandom (centre, width, lo, hi));
    }
    else
    {
        const float offset = mode == gaussianMode ? random.nextGaussian() : random.nextUniform() - 0.5f;
        parameter->setNormalisedValue (clampLowWins (centre + offset * width, lo, hi));
    }

    return parameter->getValue();
}

float randomizeAroundDefault (CDSP::NoiseGenerator& random, PluginParameter* parameter, bool doIt, float amount,
                              float wLow, float offset, float wHigh, float lo, float hi)
{
    if (parameter == nullptr)
        return 0.0f;

    const float centre = parameter->stepToNormalised (parameter->getDefaultStepIndex()) + offset;
    return randomizeParameter (random, parameter, doIt, centre, widthFor (amount, wLow, wHigh), shapedMode, lo, hi);
}

float randomizeAroundCentre (CDSP::NoiseGenerator& random, PluginParameter* parameter, float amount, float wLow,
                             float centre, float wHigh, float lo, float hi)
{
    return randomizeParameter (random, parameter, true, centre, widthFor (amount, wLow, wHigh), shapedMode, lo, hi);
}

float randomizeBetween (CDSP::NoiseGenerator& random, PluginParameter* parameter, float a, float b)
{
    if (parameter == nullptr)
        return 0.0f;

    const float na = parameter->getNormalisedValueForRealValue (a);
    const float nb = parameter->getNormalisedValueForRealValue (b);
    // Normalised ends 0.2 and 0.6 give centre 0.4 and width 0.4, so the draw spans exactly those
    // ends. Swapped ends only make the width negative, which covers the same span.
    return randomizeParameter (random, parameter, true, 0.5f * (na + nb), nb - na, uniformMode, 0.0f, 1.0f);
}

bool randomizeBoolean (CDSP::NoiseGenerator& random, PluginParameter* parameter, float amount, float pLow,
                       float pHigh)
{
    if (parameter == nullptr)
        return false;

    // With pLow 0.2, pHigh 0.8 and amount 0.5 the threshold is 0.5.
    const bool on = random.nextUniform() <= pLow + (pHigh - pLow) * amount;
    parameter->setStepIndex (on ? 1 : 0);
    return on;
}

float randomizeShortTime (CDSP::NoiseGenerator& random, PluginParameter* parameter)
{
    if (parameter == nullptr)
        return 0.0f;

    // A draw of 0.3 gives -0.04 and is clamped to 0; a draw of 0.8 gives 0.06.
    parameter->setNormalisedValue (std::clamp ((random.nextUniform() - 0.5f) * 0.2f, 0.0f, 1.0f));
    return parameter->getValue();
}

void resetParameterToDefaultValue (PluginParameter* parameter)
{
    if (parameter != nullptr)
        parameter->setRealValue (parameter->getDefaultRealValue());
}

void setParameterToMinimum (PluginParameter* parameter)
{
    if (parameter != nullptr)
        parameter->setRealValue (parameter->minimum);
}
} // namespace PatchRandomizerRules
