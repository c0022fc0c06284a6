#pragma once

#include <juce_core/juce_core.h>

/** One labelled grid line of an XYGraph: an anchor (x, y), optional lines through
    it and a label that stands right or left of its column with its baseline on
    its row.

    A pinned marker (the "y-marker flag") is drawn whatever its y and its label
    row stays inside the graph. With a spacing of 1 or more (in y units) a
    marker whose next grid step would crowd its label is skipped. */
struct GridMarker
{
    enum XLineStyle : juce::uint8
    {
        noXLine = 0,
        xTick = 1,     // a tick of the label's height above the row
        xFullLine = 2  // a translucent line over the full height
    };

    enum YLineStyle : juce::uint8
    {
        noYLine = 0,
        yTick = 1,     // a short tick at the label's side
        yFullLine = 2  // a translucent line over the full width
    };

    enum LabelSide : juce::uint8
    {
        labelRight = 0,
        labelLeft = 1
    };

    GridMarker() = default;

    /** Label right of the column, not pinned, no crowding test. */
    GridMarker (float x, float y, const juce::String& label, juce::uint8 xLineStyle, juce::uint8 yLineStyle);

    GridMarker (float x, float y, const juce::String& label, juce::uint8 xLineStyle, juce::uint8 yLineStyle,
                juce::uint8 labelSide, juce::uint8 pinned, int spacing);

    bool isPinned() const noexcept { return pinned != 0; }
    bool isYMarker() const noexcept { return isPinned(); }

    /** Approximately equal anchor and identical label, styles, side, pin and spacing. */
    bool isSameAs (const GridMarker& other) const;

    float x = 0.0f;
    float y = 0.0f;
    juce::String label;
    juce::uint8 xLineStyle = noXLine;
    juce::uint8 yLineStyle = noYLine;
    juce::uint8 labelSide = labelRight;
    juce::uint8 pinned = 0;
    int spacing = -1;
};
