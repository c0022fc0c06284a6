#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

/** The square in which one button symbol is drawn, and the shape kinds the
    symbols are made of.

    The square has side s = min (area width, area height) and is centred in the
    area. Symbol geometry is given in units of s, (0, 0) at the square's top-left
    corner, y downwards; every path is built directly in pixels (origin + u·s),
    so line widths given to the strokes are pixel widths and never get scaled
    with the path. Arc angles are degrees clockwise from twelve o'clock.

    Painting allocates only the small paths of the symbol being drawn.
*/
class SymbolFrame
{
public:
    /** Sets the symbol colour on g. The detail colour is the second colour of
        symbols that have one (the die's dots and edges). */
    SymbolFrame (juce::Graphics& g,
                 juce::Rectangle<int> area,
                 juce::Colour symbolColour,
                 juce::Colour detailColour,
                 bool toggled);

    juce::Graphics& getGraphics() const noexcept { return g; }
    juce::Rectangle<int> getArea() const noexcept { return area; }
    juce::Colour getSymbolColour() const noexcept { return symbolColour; }
    juce::Colour getDetailColour() const noexcept { return detailColour; }

    /** The button's toggle state; only the two double chevrons read it. */
    bool isToggled() const noexcept { return toggled; }

    /** Side of the square in pixels. */
    float getSize() const noexcept { return size; }

    /** The pixel position of a point given in units of the square. */
    juce::Point<float> at (float u, float v) const noexcept;
    juce::Point<float> at (juce::Point<float> unitPoint) const noexcept { return at (unitPoint.x, unitPoint.y); }

    /** Line width in pixels: factor·s, never below minimumPixels. */
    float lineWidth (float factor, float minimumPixels = 0.0f) const noexcept;

    /** A rotation about the square's centre; positive angles turn clockwise on screen. */
    juce::AffineTransform rotationAboutCentre (float radians) const noexcept;

    //==============================================================================
    // Path elements, all in units of the square.

    /** A new open sub-path through the points. */
    void addPolyline (juce::Path& path, std::initializer_list<juce::Point<float>> points) const;

    /** A new sub-path through the points, closed back to its start. */
    void addClosedPolygon (juce::Path& path, std::initializer_list<juce::Point<float>> points) const;

    /** An elliptical arc from fromDegrees to toDegrees about (cx, cy); it starts a
        new sub-path unless startNewSubPath is false, in which case a straight line
        joins it to the current end of the path. */
    void addArc (juce::Path& path, float cx, float cy, float rx, float ry,
                 float fromDegrees, float toDegrees, bool startNewSubPath = true) const;

    void addRectangle (juce::Path& path, float x, float y, float w, float h) const;
    void addRoundedRectangle (juce::Path& path, float x, float y, float w, float h, float corner) const;
    void addEllipse (juce::Path& path, float x, float y, float w, float h) const;

    /** A four-pointed star whose first point is straight above its centre. */
    void addStar (juce::Path& path, float cx, float cy, float innerRadius, float outerRadius) const;

    //==============================================================================
    // Shape kinds.

    /** Strokes a pixel path: mitered joints, flat ends. */
    void stroke (const juce::Path& path, float thickness) const;

    /** Fills a pixel path with the current colour (non-zero winding). */
    void fill (const juce::Path& path) const;

    /** A straight segment drawn as a filled rectangle with flat ends. */
    void line (float u1, float v1, float u2, float v2, float thickness) const;

    /** A rectangle outline lying inside the rectangle. */
    void rectOutline (float x, float y, float w, float h, float thickness) const;

    /** An ellipse outline centred on the ellipse. */
    void ellipseOutline (float x, float y, float w, float h, float thickness) const;

private:
    juce::Graphics& g;
    const juce::Rectangle<int> area;
    const juce::Colour symbolColour;
    const juce::Colour detailColour;
    const bool toggled;
    const float size;
    const float originX;
    const float originY;
};
