#include <gui/symbols/EditSymbols.h>

void EditSymbols::power (const SymbolFrame& f)
{
    juce::Path p;
    f.addArc (p, 0.5f, 0.5f, 0.3f, 0.3f,
              juce::radiansToDegrees (0.6f), juce::radiansToDegrees (juce::MathConstants<float>::twoPi - 0.6f));
    f.addPolyline (p, { { 0.5f, 0.15f }, { 0.5f, 0.45f } });
    f.stroke (p, f.lineWidth (0.1f, 0.5f));
}

void EditSymbols::cross (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.25f, 0.25f }, { 0.75f, 0.75f } });
    f.addPolyline (p, { { 0.75f, 0.25f }, { 0.25f, 0.75f } });
    f.stroke (p, f.lineWidth (0.1f, 0.5f));
}

void EditSymbols::pin (const SymbolFrame& f)
{
    juce::Path p;
    f.addRoundedRectangle (p, 0.35f, 0.15f, 0.3f, 0.3f, 0.01f);
    f.addRoundedRectangle (p, 0.25f, 0.45f, 0.5f, 0.2f, 0.05f);
    f.addRectangle (p, 0.45f, 0.65f, 0.1f, 0.2f);
    // Upright pin turned so that its head is at the upper right.
    p.applyTransform (f.rotationAboutCentre (juce::MathConstants<float>::pi * 0.25f));
    f.fill (p);
}

void EditSymbols::copy (const SymbolFrame& f)
{
    juce::Path p;
    f.addRectangle (p, 0.25f, 0.35f, 0.4f, 0.45f);
    f.addPolyline (p, { { 0.35f, 0.25f }, { 0.8f, 0.25f }, { 0.8f, 0.75f } });
    f.stroke (p, f.lineWidth (0.06f, 0.5f));
}

void EditSymbols::paste (const SymbolFrame& f)
{
    juce::Path p;
    f.addRectangle (p, 0.25f, 0.35f, 0.5f, 0.45f);
    f.addRectangle (p, 0.3f, 0.3f, 0.4f, 0.05f);
    f.addRectangle (p, 0.45f, 0.25f, 0.1f, 0.05f);
    f.stroke (p, f.lineWidth (0.06f, 0.5f));
}

void EditSymbols::cropFrame (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.2f, 0.3f }, { 0.8f, 0.3f } });
    f.addPolyline (p, { { 0.2f, 0.7f }, { 0.8f, 0.7f } });
    f.addPolyline (p, { { 0.3f, 0.2f }, { 0.3f, 0.8f } });
    f.addPolyline (p, { { 0.7f, 0.2f }, { 0.7f, 0.8f } });
    f.stroke (p, f.lineWidth (0.07f, 0.5f));
}

void EditSymbols::trianglesAtHorizontalLine (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.2f, 0.5f }, { 0.8f, 0.5f } });
    f.addClosedPolygon (p, { { 0.4f, 0.25f }, { 0.6f, 0.25f }, { 0.5f, 0.4f } });
    f.addClosedPolygon (p, { { 0.4f, 0.75f }, { 0.6f, 0.75f }, { 0.5f, 0.6f } });
    f.stroke (p, f.lineWidth (0.07f, 0.5f));
}

void EditSymbols::magnifier (const SymbolFrame& f)
{
    juce::Path p;
    f.addEllipse (p, 0.35f, 0.3f, 0.35f, 0.35f);
    f.addPolyline (p, { { 0.45f, 0.6f }, { 0.3f, 0.8f } });
    f.stroke (p, f.lineWidth (0.08f, 0.5f));
}

void EditSymbols::trianglesAtVerticalLine (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.5f, 0.2f }, { 0.5f, 0.8f } });
    f.addClosedPolygon (p, { { 0.2f, 0.3f }, { 0.4f, 0.5f }, { 0.2f, 0.7f } });
    f.addClosedPolygon (p, { { 0.8f, 0.3f }, { 0.6f, 0.5f }, { 0.8f, 0.7f } });
    f.stroke (p, f.lineWidth (0.08f));
}

void EditSymbols::battery (const SymbolFrame& f)
{
    juce::Path outline;
    f.addRoundedRectangle (outline, 0.2f, 0.33f, 0.53f, 0.34f, 0.06f);
    f.addRoundedRectangle (outline, 0.73f, 0.4f, 0.1f, 0.2f, 0.06f);
    f.stroke (outline, f.lineWidth (0.06f, 1.0f));

    juce::Path charge;
    f.addRoundedRectangle (charge, 0.3f, 0.4f, 0.15f, 0.2f, 0.015f);
    f.fill (charge);
}

void EditSymbols::die (const SymbolFrame& f)
{
    // The die has a square of its own, 0.7 of the symbol square, centred in the area.
    const auto area = f.getArea();
    const auto d = 0.7f * f.getSize();
    const auto dieX = ((float) area.getWidth() - d) * 0.5f + (float) area.getX();
    const auto dieY = ((float) area.getHeight() - d) * 0.5f + (float) area.getY();
    const auto at = [&] (float u, float v) { return juce::Point<float> (dieX + u * d, dieY + v * d); };

    juce::Path hexagon;
    hexagon.startNewSubPath (at (0.0f, 0.2f));
    hexagon.lineTo (at (0.5f, 0.0f));
    hexagon.lineTo (at (1.0f, 0.2f));
    hexagon.lineTo (at (1.0f, 0.8f));
    hexagon.lineTo (at (0.5f, 1.0f));
    hexagon.lineTo (at (0.0f, 0.8f));
    hexagon.closeSubPath();
    f.fill (hexagon.createPathWithRoundedCorners (0.12f * d));

    // Dots: one circle, squashed and turned onto each visible face.
    const auto r = juce::jmax (0.07f * f.getSize(), 1.0f);
    juce::Path dot;
    dot.addEllipse (-r, -r, 2.0f * r, 2.0f * r);

    juce::Path dots;
    const auto addDot = [&] (const juce::AffineTransform& face, float u, float v)
    {
        const auto centre = at (u, v);
        dots.addPath (dot, face.translated (centre.x, centre.y));
    };

    const auto pi3 = juce::MathConstants<float>::pi / 3.0f;
    const auto topFace = juce::AffineTransform::scale (1.0f, 0.5f);
    const auto rightFace = juce::AffineTransform::scale (0.9f, 0.6f).rotated (-pi3);
    const auto leftFace = juce::AffineTransform::scale (0.9f, 0.6f).rotated (pi3);

    addDot (topFace, 0.5f, 0.2f);
    addDot (rightFace, 0.68f, 0.53f);
    addDot (rightFace, 0.82f, 0.67f);
    addDot (leftFace, 0.35f, 0.5f);
    addDot (leftFace, 0.25f, 0.6f);
    addDot (leftFace, 0.15f, 0.7f);

    auto& g = f.getGraphics();
    g.setColour (f.getDetailColour());
    g.fillPath (dots);

    juce::Path edges;
    edges.startNewSubPath (at (0.0f, 0.2f));
    edges.lineTo (at (0.5f, 0.4f));
    edges.lineTo (at (1.0f, 0.2f));
    edges.startNewSubPath (at (0.5f, 0.4f));
    edges.lineTo (at (0.5f, 1.0f));
    f.stroke (edges, 1.0f);
}

void EditSymbols::openPadlock (const SymbolFrame& f)
{
    juce::Path body;
    f.addRoundedRectangle (body, 0.25f, 0.45f, 0.5f, 0.35f, 0.07f);
    f.fill (body);

    // The shackle: up from its left foot and over the top, open on the right.
    juce::Path shackle;
    shackle.startNewSubPath (f.at (0.35f, 0.4f));
    f.addArc (shackle, 0.5f, 0.325f, 0.15f, 0.125f, -90.0f, 90.0f, false);
    f.stroke (shackle, f.lineWidth (0.06f, 1.0f));
}

void EditSymbols::share (const SymbolFrame& f)
{
    juce::Path dots;
    f.addEllipse (dots, 0.2f, 0.4f, 0.2f, 0.2f);
    f.addEllipse (dots, 0.6f, 0.2f, 0.2f, 0.2f);
    f.addEllipse (dots, 0.6f, 0.6f, 0.2f, 0.2f);
    f.fill (dots);

    juce::Path links;
    f.addPolyline (links, { { 0.4f, 0.5f }, { 0.6f, 0.3f } });
    f.addPolyline (links, { { 0.4f, 0.5f }, { 0.6f, 0.7f } });
    f.stroke (links, f.lineWidth (0.06f, 1.0f));
}

void EditSymbols::compass (const SymbolFrame& f)
{
    f.ellipseOutline (0.2f, 0.2f, 0.6f, 0.6f, f.lineWidth (0.06f, 1.0f));

    juce::Path needle;
    f.addClosedPolygon (needle, { { 0.3f, 0.7f }, { 0.45f, 0.45f }, { 0.55f, 0.55f } });
    f.addClosedPolygon (needle, { { 0.7f, 0.3f }, { 0.45f, 0.45f }, { 0.55f, 0.55f } });
    f.fill (needle);
}

void EditSymbols::smallTrianglesAtVerticalLine (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.5f, 0.2f }, { 0.5f, 0.8f } });
    f.addClosedPolygon (p, { { 0.75f, 0.4f }, { 0.75f, 0.6f }, { 0.6f, 0.5f } });
    f.addClosedPolygon (p, { { 0.25f, 0.4f }, { 0.25f, 0.6f }, { 0.4f, 0.5f } });
    f.stroke (p, f.lineWidth (0.07f, 0.5f));
}

void EditSymbols::cornerBrackets (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.2f, 0.4f }, { 0.2f, 0.2f }, { 0.4f, 0.2f } });
    f.addPolyline (p, { { 0.8f, 0.4f }, { 0.8f, 0.2f }, { 0.6f, 0.2f } });
    f.addPolyline (p, { { 0.2f, 0.6f }, { 0.2f, 0.8f }, { 0.4f, 0.8f } });
    f.addPolyline (p, { { 0.8f, 0.6f }, { 0.8f, 0.8f }, { 0.6f, 0.8f } });
    f.stroke (p, f.lineWidth (0.08f, 1.0f));
}

void EditSymbols::boxBetweenBars (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.25f, 0.2f }, { 0.25f, 0.8f } });
    f.addPolyline (p, { { 0.75f, 0.2f }, { 0.75f, 0.8f } });
    // Ends where it began without closing: the flat ends leave a notch at that corner.
    f.addPolyline (p, { { 0.4f, 0.45f }, { 0.6f, 0.45f }, { 0.6f, 0.55f }, { 0.4f, 0.55f }, { 0.4f, 0.45f } });
    f.stroke (p, f.lineWidth (0.06f, 1.0f));
}

void EditSymbols::fourBars (const SymbolFrame& f)
{
    juce::Path p;

    for (const auto x : { 0.2f, 0.5f, 0.7f, 0.8f })
        f.addPolyline (p, { { x, 0.2f }, { x, 0.8f } });

    f.stroke (p, f.lineWidth (0.07f, 1.0f));
}

void EditSymbols::folder (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.2f, 0.25f }, { 0.4f, 0.25f }, { 0.5f, 0.35f }, { 0.8f, 0.35f },
                        { 0.8f, 0.8f }, { 0.2f, 0.8f }, { 0.2f, 0.25f } });
    f.stroke (p, f.lineWidth (0.07f, 1.0f));
}

void EditSymbols::levelBarsWithCaps (const SymbolFrame& f)
{
    juce::Path p;
    f.addRectangle (p, 0.3f, 0.3f, 0.15f, 0.5f);
    f.addRectangle (p, 0.3f, 0.2f, 0.15f, 0.05f);
    f.addRectangle (p, 0.55f, 0.5f, 0.15f, 0.3f);
    f.addRectangle (p, 0.55f, 0.4f, 0.15f, 0.05f);
    f.fill (p);
}

void EditSymbols::screenOnBaseLine (const SymbolFrame& f)
{
    const auto t = f.lineWidth (0.08f, 1.0f);
    f.rectOutline (0.28f, 0.28f, 0.46f, 0.4f, t);
    f.line (0.2f, 0.8f, 0.8f, 0.8f, t);
}

void EditSymbols::pencil (const SymbolFrame& f)
{
    juce::Path p;
    f.addClosedPolygon (p, { { 0.75f, 0.75f }, { 0.7f, 0.6f }, { 0.35f, 0.25f }, { 0.25f, 0.35f },
                             { 0.6f, 0.7f }, { 0.75f, 0.75f } });
    f.addPolyline (p, { { 0.7f, 0.6f }, { 0.6f, 0.7f } });
    f.stroke (p, f.lineWidth (0.07f, 1.0f));
}
