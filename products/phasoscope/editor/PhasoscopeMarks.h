#pragma once

#include <juce_graphics/juce_graphics.h>

/** The marks the LOG and SLOW toggles and the "PAUSED" tag share: the corner
    marks and the small marker before the text. Message thread. */
namespace phasoscope
{
// Corner marks b long along every corner of a w x h component.
inline void drawCornerMarks (juce::Graphics& g, int w, int h, float b)
{
    if (! (b > 0.0f))
        return;
    const float fw = (float) w, fh = (float) h;
    g.fillRect (0.0f, 0.0f, b, 1.0f);
    g.fillRect (fw - b, 0.0f, b, 1.0f);
    g.fillRect (0.0f, fh - 1.0f, b, 1.0f);
    g.fillRect (fw - b, fh - 1.0f, b, 1.0f);
    g.fillRect (0.0f, 0.0f, 1.0f, b);
    g.fillRect (0.0f, fh - b, 1.0f, b);
    g.fillRect (fw - 1.0f, 0.0f, 1.0f, b);
    g.fillRect (fw - 1.0f, fh - b, 1.0f, b);
}

inline void drawMarker (juce::Graphics& g, int u)
{
    g.fillRect (u / 2, 3 * u / 4 - u / 4, u / 4, u / 2);
}
} // namespace phasoscope
