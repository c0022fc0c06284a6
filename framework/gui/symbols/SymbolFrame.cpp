/*
 * Maps symbol geometry from a unit square to pixels and passes it to juce::Graphics. The
 * constructor fixes the square once; after that the add methods append converted shapes to a path
 * owned by the caller, and the stroke, fill, line and outline methods draw at once. Positions go
 * through at(), while lengths and radii are multiplied by the size alone, because the origin must
 * not be added to them.
 */
#include <gui/symbols/SymbolFrame.h>

// The origins are computed from size, which works because size is declared before them in the
// class. An area of 40 x 20 at (10, 5) gives size 20, originX 10 + (40 - 20) * 0.5 = 20 and
// originY 5.
SymbolFrame::SymbolFrame (juce::Graphics& graphics,
                          juce::Rectangle<int> symbolArea,
                          juce::Colour colour,
                          juce::Colour secondColour,
                          bool isToggledOn)
    : g (graphics),
      area (symbolArea),
      symbolColour (colour),
      detailColour (secondColour),
      toggled (isToggledOn),
      size ((float) juce::jmin (symbolArea.getWidth(), symbolArea.getHeight())),
      originX ((float) symbolArea.getX() + ((float) symbolArea.getWidth() - size) * 0.5f),
      originY ((float) symbolArea.getY() + ((float) symbolArea.getHeight() - size) * 0.5f)
{
    // The drawing methods use whatever colour g holds at the time, so a painter that switches
    // colour must set it again before drawing further parts in this one.
    g.setColour (symbolColour);
}

juce::Point<float> SymbolFrame::at (float u, float v) const noexcept
{
    return { originX + u * size, originY + v * size };
}

float SymbolFrame::lineWidth (float factor, float minimumPixels) const noexcept
{
    // With factor 0.08 and a minimum of 0.5, a square of 16 pixels gives 1.28 and one of 5 pixels
    // gives 0.5 instead of 0.4.
    return juce::jmax (factor * size, minimumPixels);
}

juce::AffineTransform SymbolFrame::rotationAboutCentre (float radians) const noexcept
{
    const auto centre = at (0.5f, 0.5f);
    return juce::AffineTransform::rotation (radians, centre.x, centre.y);
}

void SymbolFrame::addPolyline (juce::Path& path, std::initializer_list<juce::Point<float>> points) const
{
    // The first point must open a new sub-path; otherwise the polyline would be joined to whatever
    // the path already contains. An empty list leaves the path unchanged.
    bool first = true;

    for (const auto& p : points)
    {
        if (first)
            path.startNewSubPath (at (p));
        else
            path.lineTo (at (p));

        first = false;
    }
}

void SymbolFrame::addClosedPolygon (juce::Path& path, std::initializer_list<juce::Point<float>> points) const
{
    addPolyline (path, points);
    // Closes the most recent sub-path, so the list must not be empty: otherwise a line added
    // earlier by the caller would be closed instead.
    path.closeSubPath();
}

void SymbolFrame::addArc (juce::Path& path, float cx, float cy, float rx, float ry,
                          float fromDegrees, float toDegrees, bool startNewSubPath) const
{
    const auto centre = at (cx, cy);
    path.addCentredArc (centre.x, centre.y, rx * size, ry * size, 0.0f,
                        juce::degreesToRadians (fromDegrees),
                        juce::degreesToRadians (toDegrees),
                        startNewSubPath);
}

void SymbolFrame::addRectangle (juce::Path& path, float x, float y, float w, float h) const
{
    const auto topLeft = at (x, y);
    path.addRectangle (topLeft.x, topLeft.y, w * size, h * size);
}

void SymbolFrame::addRoundedRectangle (juce::Path& path, float x, float y, float w, float h, float corner) const
{
    const auto topLeft = at (x, y);
    path.addRoundedRectangle (topLeft.x, topLeft.y, w * size, h * size, corner * size);
}

void SymbolFrame::addEllipse (juce::Path& path, float x, float y, float w, float h) const
{
    const auto topLeft = at (x, y);
    path.addEllipse (topLeft.x, topLeft.y, w * size, h * size);
}

void SymbolFrame::addStar (juce::Path& path, float cx, float cy, float innerRadius, float outerRadius) const
{
    path.addStar (at (cx, cy), 4, innerRadius * size, outerRadius * size, 0.0f);
}

void SymbolFrame::stroke (const juce::Path& path, float thickness) const
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void SymbolFrame::fill (const juce::Path& path) const
{
    g.fillPath (path);
}

void SymbolFrame::line (float u1, float v1, float u2, float v2, float thickness) const
{
    g.drawLine (juce::Line<float> (at (u1, v1), at (u2, v2)), thickness);
}

void SymbolFrame::rectOutline (float x, float y, float w, float h, float thickness) const
{
    const auto topLeft = at (x, y);
    g.drawRect (juce::Rectangle<float> (topLeft.x, topLeft.y, w * size, h * size), thickness);
}

void SymbolFrame::ellipseOutline (float x, float y, float w, float h, float thickness) const
{
    const auto topLeft = at (x, y);
    // Half the thickness lies outside the given box, so an outline needs that much room around it,
    // unlike rectOutline.
    g.drawEllipse (juce::Rectangle<float> (topLeft.x, topLeft.y, w * size, h * size), thickness);
}
