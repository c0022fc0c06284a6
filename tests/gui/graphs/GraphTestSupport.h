/*
 * Flattens a JUCE path into a vector of its elements in drawing order, so that a test can index
 * points instead of stepping an iterator.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace graphtest
{
struct PathElement
{
    juce::Path::Iterator::PathElementType type;
    juce::Point<float> end; // the element's end point (moveTo/lineTo point, cubic end)
    // A quadratic fills control1 alone; a cubic fills both.
    juce::Point<float> control1, control2;
};

inline std::vector<PathElement> elementsOf (const juce::Path& path)
{
    std::vector<PathElement> elements;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        // Points that an element kind lacks stay at 0, 0, so the end of a closePath is not a
        // position on the path.
        PathElement e { it.elementType, {}, {}, {} };
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
            case juce::Path::Iterator::lineTo:        e.end = { it.x1, it.y1 }; break;
            case juce::Path::Iterator::quadraticTo:   e.control1 = { it.x1, it.y1 }; e.end = { it.x2, it.y2 }; break;
            case juce::Path::Iterator::cubicTo:       e.control1 = { it.x1, it.y1 }; e.control2 = { it.x2, it.y2 }; e.end = { it.x3, it.y3 }; break;
            case juce::Path::Iterator::closePath:     break;
        }
        elements.push_back (e);
    }
    return elements;
}
} // namespace graphtest
