#include "GradientFills.h"

#include <cmath>
#include <cstring>

namespace
{
bool allOpaque (const juce::ColourGradient& gradient)
{
    for (int i = 0; i < gradient.getNumColours(); ++i)
        if (! gradient.getColour (i).isOpaque())
            return false;
    return true;
}

void fillDirectly (juce::Graphics& g, const juce::ColourGradient& gradient, juce::Rectangle<int> area)
{
    g.saveState();
    g.setGradientFill (gradient);
    g.fillRect (area);
    g.restoreState();
}

// The row colours of a vertical gradient over the area, painted by juce into a
// one-pixel column and drawn back row by row as solid rectangles.
void fillVertical (juce::Graphics& g, juce::ColourGradient gradient, juce::Rectangle<int> area)
{
    juce::Image column (juce::Image::RGB, 1, area.getHeight(), false);
    {
        juce::Graphics cg (column);
        gradient.point1 -= area.getPosition().toFloat();
        gradient.point2 -= area.getPosition().toFloat();
        cg.setGradientFill (gradient);
        cg.fillAll();
    }
    const juce::Image::BitmapData pixels (column, juce::Image::BitmapData::readOnly);
    g.saveState();
    for (int y = 0; y < area.getHeight(); ++y)
    {
        g.setColour (pixels.getPixelColour (0, y));
        g.fillRect (area.getX(), area.getY() + y, area.getWidth(), 1);
    }
    g.restoreState();
}

// juce samples a gradient at pixel centres, so a radial gradient centred on
// the area has the same colour at (x, y), (w - 1 - x, y), (x, h - 1 - y) and
// (w - 1 - x, h - 1 - y) of the area. The top-left quadrant is worked out the
// way juce's software renderer does it (its lookup table, the distance from
// the pixel centre in double precision, rounded to a table entry) and the rest
// are mirrored copies of it.
void fillCentredRadial (juce::Graphics& g, juce::ColourGradient gradient, juce::Rectangle<int> area)
{
    const int w = area.getWidth(), h = area.getHeight();
    const int qw = juce::jmin (w, w / 2 + 1), qh = juce::jmin (h, h / 2 + 1);

    gradient.point1 -= area.getPosition().toFloat() + juce::Point<float> (0.5f, 0.5f);
    gradient.point2 -= area.getPosition().toFloat() + juce::Point<float> (0.5f, 0.5f);
    juce::HeapBlock<juce::PixelARGB> table;
    const int entries = gradient.createLookupTable (juce::AffineTransform(), table) - 1; // the last index
    const auto difference = gradient.point1 - gradient.point2;
    const double maxDistance = difference.x * difference.x + difference.y * difference.y;
    const double inverseScale = entries / std::sqrt (maxDistance);
    const double centreX = gradient.point1.x, centreY = gradient.point1.y;

    juce::Image full (juce::Image::RGB, w, h, false);
    {
        const juce::Image::BitmapData pixels (full, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < qh; ++y)
        {
            double dy = y - centreY;
            dy *= dy;
            auto* row = reinterpret_cast<juce::PixelRGB*> (pixels.getLinePointer (y));
            for (int x = 0; x < qw; ++x)
            {
                double distance = x - centreX;
                distance *= distance;
                distance += dy;
                const auto& colour = table[distance >= maxDistance ? entries : juce::roundToInt (std::sqrt (distance) * inverseScale)];
                row[x].set (colour);
            }
            for (int x = qw; x < w; ++x)
                row[x] = row[w - 1 - x];
        }
        for (int y = qh; y < h; ++y)
            std::memcpy (pixels.getLinePointer (y), pixels.getLinePointer (h - 1 - y), (size_t) (w * pixels.pixelStride));
    }

    // Images are drawn at the current colour's opacity.
    g.saveState();
    g.setColour (juce::Colours::black);
    g.drawImageAt (full, area.getX(), area.getY());
    g.restoreState();
}
} // namespace

void fillRectWithGradient (juce::Graphics& g, const juce::ColourGradient& gradient, juce::Rectangle<int> area)
{
    const auto visible = area.getIntersection (g.getClipBounds());
    const bool shortcut = ! visible.isEmpty()
                          && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f
                          && allOpaque (gradient)
                          && 2 * (juce::int64) visible.getWidth() * visible.getHeight() >= (juce::int64) area.getWidth() * area.getHeight();
    if (! shortcut)
        return fillDirectly (g, gradient, area);

    if (! gradient.isRadial && gradient.point1.x == gradient.point2.x)
        return fillVertical (g, gradient, area);

    const auto centre = area.toFloat().getCentre();
    if (gradient.isRadial && gradient.point1 == centre)
        return fillCentredRadial (g, gradient, area);

    fillDirectly (g, gradient, area);
}
