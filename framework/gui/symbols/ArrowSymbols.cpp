#include <gui/symbols/ArrowSymbols.h>

void ArrowSymbols::play (const SymbolFrame& f)
{
    juce::Path p;
    f.addClosedPolygon (p, { { 0.75f, 0.5f }, { 0.3f, 0.25f }, { 0.3f, 0.75f } });
    f.fill (p);
}

void ArrowSymbols::resetArrow (const SymbolFrame& f)
{
    juce::Path p;
    f.addArc (p, 0.5f, 0.5f, 0.25f, 0.25f, 0.0f, 270.0f);
    // The arrowhead on the arc's left end, pointing up.
    f.addPolyline (p, { { 0.15f, 0.6f }, { 0.25f, 0.45f }, { 0.35f, 0.6f } });
    f.stroke (p, f.lineWidth (0.1f));
}

void ArrowSymbols::chevronsUpDown (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.25f, 0.4f }, { 0.5f, 0.25f }, { 0.75f, 0.4f } });
    f.addPolyline (p, { { 0.25f, 0.6f }, { 0.5f, 0.75f }, { 0.75f, 0.6f } });
    f.stroke (p, f.lineWidth (0.1f));
}

void ArrowSymbols::chevronsLeftRight (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.4f, 0.25f }, { 0.25f, 0.5f }, { 0.4f, 0.75f } });
    f.addPolyline (p, { { 0.6f, 0.25f }, { 0.75f, 0.5f }, { 0.6f, 0.75f } });
    f.stroke (p, f.lineWidth (0.1f));
}

void ArrowSymbols::skipToEnd (const SymbolFrame& f)
{
    juce::Path triangle;
    f.addClosedPolygon (triangle, { { 0.3f, 0.25f }, { 0.7f, 0.5f }, { 0.3f, 0.75f } });
    f.fill (triangle);

    juce::Path bar;
    f.addPolyline (bar, { { 0.75f, 0.25f }, { 0.75f, 0.75f } });
    f.stroke (bar, f.lineWidth (0.1f));
}

void ArrowSymbols::doubleChevronRight (const SymbolFrame& f)
{
    // One chevron, stroked twice: 0.1 to the left of its middle position, then 0.1 to the right.
    juce::Path chevron;

    if (f.isToggled())
        f.addPolyline (chevron, { { 0.6f, 0.3f }, { 0.4f, 0.5f }, { 0.6f, 0.7f } });
    else
        f.addPolyline (chevron, { { 0.4f, 0.3f }, { 0.6f, 0.5f }, { 0.4f, 0.7f } });

    const auto t = f.lineWidth (0.1f, 0.5f);
    const auto step = 0.1f * f.getSize();

    chevron.applyTransform (juce::AffineTransform::translation (-step, 0.0f));
    f.stroke (chevron, t);
    chevron.applyTransform (juce::AffineTransform::translation (2.0f * step, 0.0f));
    f.stroke (chevron, t);
}

void ArrowSymbols::eject (const SymbolFrame& f)
{
    juce::Path p;
    f.addClosedPolygon (p, { { 0.25f, 0.6f }, { 0.75f, 0.6f }, { 0.5f, 0.25f } });
    f.addRectangle (p, 0.25f, 0.75f, 0.5f, 0.1f);
    f.fill (p);
}

void ArrowSymbols::undoArrow (const SymbolFrame& f)
{
    juce::Path p;
    f.addArc (p, 0.5f, 0.575f, 0.25f, 0.225f, 0.0f, 270.0f);
    f.addClosedPolygon (p, { { 0.4f, 0.35f }, { 0.5f, 0.3f }, { 0.5f, 0.4f } });
    f.stroke (p, f.lineWidth (0.09f, 0.5f));
}

void ArrowSymbols::redoArrow (const SymbolFrame& f)
{
    juce::Path p;
    f.addArc (p, 0.5f, 0.575f, 0.25f, 0.225f, 90.0f, 360.0f);
    f.addClosedPolygon (p, { { 0.6f, 0.35f }, { 0.5f, 0.3f }, { 0.5f, 0.4f } });
    f.stroke (p, f.lineWidth (0.09f, 0.5f));
}

void ArrowSymbols::doubleChevronDown (const SymbolFrame& f)
{
    juce::Path chevron;

    if (f.isToggled())
        f.addPolyline (chevron, { { 0.3f, 0.6f }, { 0.5f, 0.4f }, { 0.7f, 0.6f } });
    else
        f.addPolyline (chevron, { { 0.3f, 0.4f }, { 0.5f, 0.6f }, { 0.7f, 0.4f } });

    const auto t = f.lineWidth (0.1f, 0.5f);
    const auto step = 0.1f * f.getSize();

    chevron.applyTransform (juce::AffineTransform::translation (0.0f, -step));
    f.stroke (chevron, t);
    chevron.applyTransform (juce::AffineTransform::translation (0.0f, 2.0f * step));
    f.stroke (chevron, t);
}

void ArrowSymbols::loop (const SymbolFrame& f)
{
    juce::Path p;
    f.addRoundedRectangle (p, 0.2f, 0.35f, 0.6f, 0.3f, 0.1f);
    f.addClosedPolygon (p, { { 0.35f, 0.35f }, { 0.4f, 0.3f }, { 0.4f, 0.4f } });
    f.addClosedPolygon (p, { { 0.65f, 0.65f }, { 0.6f, 0.6f }, { 0.6f, 0.7f } });
    f.stroke (p, f.lineWidth (0.08f));
}

void ArrowSymbols::caret (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.2f, 0.7f }, { 0.5f, 0.3f }, { 0.8f, 0.7f } });
    f.stroke (p, f.lineWidth (0.09f, 1.0f));
}

void ArrowSymbols::triangleUp (const SymbolFrame& f)
{
    juce::Path p;
    f.addClosedPolygon (p, { { 0.2f, 0.7f }, { 0.5f, 0.3f }, { 0.8f, 0.7f } });
    f.fill (p);
}

void ArrowSymbols::triangleDown (const SymbolFrame& f)
{
    juce::Path p;
    f.addClosedPolygon (p, { { 0.2f, 0.35f }, { 0.5f, 0.75f }, { 0.8f, 0.35f } });
    f.fill (p);
}

void ArrowSymbols::trianglesUpDown (const SymbolFrame& f)
{
    juce::Path p;
    f.addClosedPolygon (p, { { 0.5f, 0.2f }, { 0.3f, 0.45f }, { 0.7f, 0.45f } });
    f.addClosedPolygon (p, { { 0.5f, 0.8f }, { 0.3f, 0.55f }, { 0.7f, 0.55f } });
    f.fill (p);
}

void ArrowSymbols::triangleLeft (const SymbolFrame& f)
{
    juce::Path p;
    f.addClosedPolygon (p, { { 0.65f, 0.2f }, { 0.25f, 0.5f }, { 0.65f, 0.8f } });
    f.fill (p);
}

void ArrowSymbols::triangleRight (const SymbolFrame& f)
{
    juce::Path p;
    f.addClosedPolygon (p, { { 0.35f, 0.2f }, { 0.75f, 0.5f }, { 0.35f, 0.8f } });
    f.fill (p);
}
