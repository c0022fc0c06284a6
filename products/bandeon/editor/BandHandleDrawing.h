#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Text and painting shared by the band handles on the spectrum graph and by
    the graph itself: the gain text beside a makeup handle and the soft glow of
    a handle's value box in dark themes. Stateless; message thread only. */
struct BandHandleDrawing
{
    /** A gain in dB with one decimal, a sign and two integer digits: "+03.0",
        "- 12.5", "+00.0". The sign and the padding follow the rounded value,
        so -0.04 reads "+00.0" and 9.96 reads "+10.0". */
    static juce::String formatGainText (float gainDb);

    /** Inside the box less one pixel: a rounded rectangle (corner 0.2 x box
        height) filled with an elliptic radial gradient, clear at the centre and
        the colour at alpha x 0.2 at the box corners, then its outline (1 pixel)
        at alpha x 0.4. Nothing for an empty box. */
    static void drawValueBoxHighlight (juce::Graphics& g, juce::Colour colour, juce::Rectangle<int> box);
};
