/*
 * Hands the write head to the base class or, in dynamic mode, swings it between a quarter of the
 * visible width and the full width; a resize pulls it back into the visible range.
 */
#include "DynamicScrollGraph.h"

#include <cmath>

void DynamicScrollGraph::advance (int numSamples)
{
    if (! dynamic)
    {
        ScrollGraph::advance (numSamples);
        return;
    }

    const int points = numSamples / samplesPerPoint;
    if (points < 1)
        return;

    const int visible = getNumVisiblePoints();
    const int quarter = visible / 4;

    if (! returning)
    {
        writeHead += points;
        if (writeHead >= visible)
        {
            writeHead = visible;
            returning = true;
        }
        return;
    }

    const float fraction = juce::jlimit (0.0f, 1.0f, (float) (writeHead - quarter) / (float) std::max (1, visible - quarter));
    // With 400 visible points and the head at 250, fraction is 0.5 and step 21, so the head moves
    // 22 times points; near both ends step is 0 and it still moves by points.
    const int step = (int) ((float) (visible - quarter) * 0.07f * std::sin (juce::MathConstants<float>::pi * fraction));
    writeHead -= step < 0 ? points : points * (step + 1);
    if (writeHead <= quarter)
    {
        writeHead = quarter;
        returning = false;
    }
}

void DynamicScrollGraph::resized()
{
    ScrollGraph::resized();
    writeHead = juce::jlimit (0, getNumVisiblePoints(), writeHead);
}
