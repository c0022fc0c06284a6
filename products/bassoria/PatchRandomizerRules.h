#pragma once

#include <core/PluginParameter.h>
#include <dsp/NoiseGenerator.h>

/** The per-parameter rules the patch randomizer is built from. Every rule draws
    from the generator it is given, writes through the parameter's own setters
    (so the host, the editor and the undo history see the change) and does
    nothing for a null parameter.

    Values are normalised (0..1) unless a rule says real values. Widths follow
    wLow + (wHigh - wLow) * amount^4, so an amount of 0 gives wLow. */
namespace PatchRandomizerRules
{
enum Mode
{
    uniformMode = 0,  // centre + (u - 0.5) * width
    gaussianMode = 1, // centre + gaussian * width
    shapedMode = 2    // the generator's shaped draw around centre
};

/** doIt false: the real value of the default step. Modes 0 and 1 are clamped
    to [lo, hi] (lo wins when they cross). Returns the normalised value after. */
float randomizeParameter (CDSP::NoiseGenerator& random, PluginParameter* parameter, bool doIt, float centre,
                          float width, int mode, float lo = 0.0f, float hi = 1.0f);

/** Shaped draw around the normalised default step plus an offset. */
float randomizeAroundDefault (CDSP::NoiseGenerator& random, PluginParameter* parameter, bool doIt, float amount,
                              float wLow, float offset, float wHigh, float lo = 0.0f, float hi = 1.0f);

/** Shaped draw around a given normalised centre. */
float randomizeAroundCentre (CDSP::NoiseGenerator& random, PluginParameter* parameter, float amount, float wLow,
                             float centre, float wHigh, float lo = 0.0f, float hi = 1.0f);

/** Uniform between the normalised values of the real values a and b. */
float randomizeBetween (CDSP::NoiseGenerator& random, PluginParameter* parameter, float a, float b);

/** Step 1 when u <= pLow + (pHigh - pLow) * amount, else step 0. Returns the step set. */
bool randomizeBoolean (CDSP::NoiseGenerator& random, PluginParameter* parameter, float amount, float pLow,
                       float pHigh);

/** A short time: half of the draws give the minimum, the rest fall in (0, 0.1]. */
float randomizeShortTime (CDSP::NoiseGenerator& random, PluginParameter* parameter);

void resetParameterToDefaultValue (PluginParameter* parameter);
void setParameterToMinimum (PluginParameter* parameter);
} // namespace PatchRandomizerRules
