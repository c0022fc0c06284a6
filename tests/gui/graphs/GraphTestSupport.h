#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace graphtest
{
/** Paints a component (and its children) into a fresh ARGB image of its size. */
inline juce::Image paintToImage (juce::Component& component, float scale = 1.0f)
{
    const int w = juce::roundToInt ((float) component.getWidth() * scale);
    const int h = juce::roundToInt ((float) component.getHeight() * scale);
    juce::Image image (juce::Image::ARGB, std::max (1, w), std::max (1, h), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

inline bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

struct PathElement
{
    juce::Path::Iterator::PathElementType type;
    juce::Point<float> end; // the element's end point (moveTo/lineTo point, cubic end)
    juce::Point<float> control1, control2;
};

inline std::vector<PathElement> elementsOf (const juce::Path& path)
{
    std::vector<PathElement> elements;
    juce::Path::Iterator it (path);
    while (it.next())
    {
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
