#include "GradientFills.h"

#include <cmath>
#include <cstring>

namespace
{
using SoftwareState = juce::RenderingHelpers::SoftwareRendererSavedState;

// juce's software renderer keeps its transform and clip in a stack of saved
// states that it does not expose. A member pointer named through a derived
// class reads the current one; the class is never made.
struct SoftwareStateAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static SoftwareState* currentState (juce::LowLevelGraphicsContext& context)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);
        return renderer != nullptr ? &*(renderer->*(&SoftwareStateAccess::stack)) : nullptr;
    }
};

// While it lives, the graphics context's user space is its device space (the
// image's pixels) and its clip is unchanged; the context's state is restored
// afterwards. juce::Graphics saves a state only when the next call changes
// it, so a colour is set first to make the save happen before the transform
// is replaced.
class DeviceSpace
{
public:
    explicit DeviceSpace (juce::Graphics& graphics) : g (graphics)
    {
        g.saveState();
        g.setColour (juce::Colours::black);
        SoftwareStateAccess::currentState (g.getInternalContext())->transform = {};
    }
    ~DeviceSpace() { g.restoreState(); }

private:
    juce::Graphics& g;
};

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

// A vertical gradient has one colour per device row. juce paints the rows into
// a one-pixel column whose transform is the context's moved sideways (which
// leaves the row colours as they are), and the rows are drawn back as solid
// rectangles in device space.
void fillVertical (juce::Graphics& g, const juce::ColourGradient& gradient, juce::Rectangle<int> area,
                   const juce::AffineTransform& transform, juce::Rectangle<int> device, juce::Rectangle<int> visible)
{
    juce::Image column (juce::Image::RGB, 1, visible.getBottom(), false);
    {
        juce::Graphics cg (column);
        cg.addTransform (transform.translated ((float) -device.getX(), 0.0f));
        cg.setGradientFill (gradient);
        cg.fillRect (area);
    }
    const juce::Image::BitmapData pixels (column, juce::Image::BitmapData::readOnly);
    DeviceSpace deviceSpace (g);
    for (int y = visible.getY(); y < visible.getBottom();)
    {
        const auto colour = pixels.getPixelColour (0, y);
        int rows = 1;
        while (y + rows < visible.getBottom() && pixels.getPixelColour (0, y + rows) == colour)
            ++rows;
        g.setColour (colour);
        g.fillRect (visible.getX(), y, visible.getWidth(), rows);
        y += rows;
    }
}

// juce samples a radial gradient at device pixel centres. When the area's
// device rectangle is the exact image of the area (no edge pixel partly
// covered) and the gradient is centred on it, the pixels mirrored about its
// middle row and column have the same colour. The top-left quadrant is worked
// out the way juce's software renderer does it (its lookup table; the pixel
// centre taken back to user space by the inverse transform, or the gradient
// moved to device space when the transform is a translation; the distance in
// double precision rounded to a table entry) and the rest are mirrored copies.
void fillCentredRadial (juce::Graphics& g, juce::ColourGradient gradient, const juce::AffineTransform& transform,
                        juce::Rectangle<int> device)
{
    const int w = device.getWidth(), h = device.getHeight();
    const int qw = juce::jmin (w, w / 2 + 1), qh = juce::jmin (h, h / 2 + 1);

    auto sampling = transform.translated (-0.5f, -0.5f);
    if (sampling.isOnlyTranslation())
    {
        gradient.point1.applyTransform (sampling);
        gradient.point2.applyTransform (sampling);
        sampling = {};
    }
    juce::HeapBlock<juce::PixelARGB> table;
    const int entries = gradient.createLookupTable (sampling, table) - 1; // the last index
    const auto inverse = sampling.inverted();
    const auto difference = gradient.point1 - gradient.point2;
    const double maxDistance = difference.x * difference.x + difference.y * difference.y;
    const double inverseScale = entries / std::sqrt (maxDistance);
    const double centreX = gradient.point1.x, centreY = gradient.point1.y;
    const double xFromX = inverse.mat00, yFromX = inverse.mat10;

    juce::Image full (juce::Image::RGB, w, h, false);
    {
        const juce::Image::BitmapData pixels (full, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < qh; ++y)
        {
            const auto deviceY = (float) (device.getY() + y);
            const double rowX = inverse.mat01 * deviceY + inverse.mat02 - centreX;
            const double rowY = inverse.mat11 * deviceY + inverse.mat12 - centreY;
            auto* row = reinterpret_cast<juce::PixelRGB*> (pixels.getLinePointer (y));
            for (int x = 0; x < qw; ++x)
            {
                const double deviceX = device.getX() + x;
                const double dy = yFromX * deviceX + rowY;
                double distance = xFromX * deviceX + rowX;
                distance *= distance;
                distance += dy * dy;
                const auto& colour = table[distance >= maxDistance ? entries
                                                                   : juce::jmin (entries, juce::roundToInt (std::sqrt (distance) * inverseScale))];
                row[x].set (colour);
            }
            for (int x = qw; x < w; ++x)
                row[x] = row[w - 1 - x];
        }
        for (int y = qh; y < h; ++y)
            std::memcpy (pixels.getLinePointer (y), pixels.getLinePointer (h - 1 - y), (size_t) (w * pixels.pixelStride));
    }

    DeviceSpace deviceSpace (g);
    // Images are drawn at the current colour's opacity.
    g.setColour (juce::Colours::black);
    g.drawImageAt (full, device.getX(), device.getY());
}

bool isExactImage (juce::Rectangle<int> area, const juce::AffineTransform& transform, juce::Rectangle<int> device)
{
    const auto exact = area.toFloat().transformedBy (transform);
    constexpr float tolerance = 1.0e-3f;
    return std::abs (exact.getX() - (float) device.getX()) < tolerance
           && std::abs (exact.getY() - (float) device.getY()) < tolerance
           && std::abs (exact.getRight() - (float) device.getRight()) < tolerance
           && std::abs (exact.getBottom() - (float) device.getBottom()) < tolerance;
}
} // namespace

void fillRectWithGradient (juce::Graphics& g, const juce::ColourGradient& gradient, juce::Rectangle<int> area)
{
    auto* state = SoftwareStateAccess::currentState (g.getInternalContext());
    if (state == nullptr || state->clip == nullptr || state->transform.isRotated || area.isEmpty() || ! allOpaque (gradient))
        return fillDirectly (g, gradient, area);

    // The device rectangle juce fills for an integer rectangle.
    const auto& deviceTransform = state->transform;
    const auto transform = deviceTransform.getTransform();
    const auto device = deviceTransform.isOnlyTranslated ? area + deviceTransform.offset : area.transformedBy (transform);
    const auto visible = device.getIntersection (state->clip->getClipBounds());
    if (visible.isEmpty()
        || 2 * (juce::int64) visible.getWidth() * visible.getHeight() < (juce::int64) device.getWidth() * device.getHeight())
        return fillDirectly (g, gradient, area);

    if (! gradient.isRadial && gradient.point1.x == gradient.point2.x)
        return fillVertical (g, gradient, area, transform, device, visible);

    if (gradient.isRadial && gradient.point1 == area.toFloat().getCentre() && isExactImage (area, transform, device))
        return fillCentredRadial (g, gradient, transform, device);

    fillDirectly (g, gradient, area);
}
