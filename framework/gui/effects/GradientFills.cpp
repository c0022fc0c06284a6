#include "GradientFills.h"
#include "SoftwareRendererTarget.h"

#include <cmath>
#include <cstring>

namespace
{
using SoftwareState = SoftwareRendererTarget::SavedState;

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
        SoftwareRendererTarget::currentState (g.getInternalContext())->transform = {};
    }
    ~DeviceSpace() { g.restoreState(); }

private:
    juce::Graphics& g;
};

// True when the clip is a list of rectangles that holds the whole area: then
// the pixels can be written straight into the context's image.
bool clipHoldsAll (SoftwareState& state, juce::Rectangle<int> device)
{
    auto* rectangles = dynamic_cast<SoftwareState::RectangleListRegionType*> (state.clip.get());
    return rectangles != nullptr && rectangles->clip.containsRectangle (device) && state.image.getBounds().contains (device);
}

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

// Writes each row of the pixels in the colour of the column's pixel at the
// same row (from firstRow on): a row like the one above is a copy of it, any
// other one pixel widened by doubling copies. The colours are opaque, so
// writing them is what juce's blend of them does.
template <typename PixelType>
void writeRows (const juce::Image::BitmapData& pixels, const juce::Image::BitmapData& column, int firstRow)
{
    const auto rowBytes = (size_t) pixels.width * (size_t) pixels.pixelStride;
    const auto pixelBytes = (size_t) pixels.pixelStride;
    for (int y = 0; y < pixels.height; ++y)
    {
        auto* row = pixels.getLinePointer (y);
        const auto& colour = *reinterpret_cast<const juce::PixelRGB*> (column.getPixelPointer (0, firstRow + y));
        if (y > 0 && std::memcmp (&colour, column.getPixelPointer (0, firstRow + y - 1), sizeof (juce::PixelRGB)) == 0)
        {
            std::memcpy (row, pixels.getLinePointer (y - 1), rowBytes);
            continue;
        }
        reinterpret_cast<PixelType*> (row)->set (colour);
        for (auto filled = pixelBytes; filled < rowBytes; filled *= 2)
            std::memcpy (row + filled, row, juce::jmin (filled, rowBytes - filled));
    }
}

// A vertical gradient has one colour per device row. juce paints the rows into
// a one-pixel column whose transform is the context's moved sideways (which
// leaves the row colours as they are), and the rows are written into the
// context's image when the clip holds them all, else drawn back as solid
// rectangles in device space.
void fillVertical (juce::Graphics& g, SoftwareState& state, const juce::ColourGradient& gradient, juce::Rectangle<int> area,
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

    const auto format = state.image.getFormat();
    if (clipHoldsAll (state, visible) && (format == juce::Image::RGB || format == juce::Image::ARGB))
    {
        const juce::Image::BitmapData target (state.image, visible.getX(), visible.getY(), visible.getWidth(), visible.getHeight(),
                                              juce::Image::BitmapData::readWrite);
        if (format == juce::Image::RGB)
            writeRows<juce::PixelRGB> (target, pixels, visible.getY());
        else
            writeRows<juce::PixelARGB> (target, pixels, visible.getY());
        return;
    }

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

// juce samples a radial gradient at device pixel centres the way this does:
// its lookup table; the pixel centre taken back to user space by the inverse
// transform, or the gradient moved to device space when the transform is a
// translation; the distance in double precision rounded to a table entry.
class RadialSampler
{
public:
    RadialSampler (juce::ColourGradient gradient, const juce::AffineTransform& transform)
    {
        sampling = transform.translated (-0.5f, -0.5f);
        if (sampling.isOnlyTranslation())
        {
            gradient.point1.applyTransform (sampling);
            gradient.point2.applyTransform (sampling);
            sampling = {};
        }
        entries = gradient.createLookupTable (sampling, table) - 1; // the last index
        inverse = sampling.inverted();
        const auto difference = gradient.point1 - gradient.point2;
        maxDistance = difference.x * difference.x + difference.y * difference.y;
        inverseScale = entries / std::sqrt (maxDistance);
        centreX = gradient.point1.x;
        centreY = gradient.point1.y;
        xFromX = inverse.mat00;
        yFromX = inverse.mat10;
    }

    // The first count pixels of device row y from device column x0.
    template <typename PixelType>
    void sampleRow (PixelType* row, int x0, int y, int count) const noexcept
    {
        const auto deviceY = (float) y;
        const double rowX = inverse.mat01 * deviceY + inverse.mat02 - centreX;
        const double rowY = inverse.mat11 * deviceY + inverse.mat12 - centreY;
        for (int x = 0; x < count; ++x)
        {
            const double deviceX = x0 + x;
            const double dy = yFromX * deviceX + rowY;
            double distance = xFromX * deviceX + rowX;
            distance *= distance;
            distance += dy * dy;
            row[x].set (table[distance >= maxDistance ? entries : juce::jmin (entries, juce::roundToInt (std::sqrt (distance) * inverseScale))]);
        }
    }

private:
    juce::AffineTransform sampling, inverse;
    juce::HeapBlock<juce::PixelARGB> table;
    int entries = 0;
    double maxDistance = 0.0, inverseScale = 0.0, centreX = 0.0, centreY = 0.0, xFromX = 1.0, yFromX = 0.0;
};

// A radial gradient centred on a device rectangle whose edges are on pixel
// edges has the same colour in the pixels mirrored about its middle row and
// column: the top-left quadrant is sampled, the rest are mirrored copies. The
// pixels hold the device rectangle from their top left; the colours are
// opaque, so writing them is what juce's blend of them does.
template <typename PixelType>
void writeMirrored (const juce::Image::BitmapData& pixels, const RadialSampler& sampler, juce::Rectangle<int> device)
{
    const int w = device.getWidth(), h = device.getHeight();
    const int qw = juce::jmin (w, w / 2 + 1), qh = juce::jmin (h, h / 2 + 1);
    for (int y = 0; y < qh; ++y)
    {
        auto* row = reinterpret_cast<PixelType*> (pixels.getLinePointer (y));
        sampler.sampleRow (row, device.getX(), device.getY() + y, qw);
        for (int x = qw; x < w; ++x)
            row[x] = row[w - 1 - x];
    }
    for (int y = qh; y < h; ++y)
        std::memcpy (pixels.getLinePointer (y), pixels.getLinePointer (h - 1 - y), (size_t) (w * pixels.pixelStride));
}

void fillCentredRadial (juce::Graphics& g, SoftwareState& state, const juce::ColourGradient& gradient,
                        const juce::AffineTransform& transform, juce::Rectangle<int> device)
{
    const RadialSampler sampler (gradient, transform);
    const auto format = state.image.getFormat();
    if (clipHoldsAll (state, device) && (format == juce::Image::RGB || format == juce::Image::ARGB))
    {
        const juce::Image::BitmapData pixels (state.image, device.getX(), device.getY(), device.getWidth(), device.getHeight(),
                                              juce::Image::BitmapData::readWrite);
        if (format == juce::Image::RGB)
            writeMirrored<juce::PixelRGB> (pixels, sampler, device);
        else
            writeMirrored<juce::PixelARGB> (pixels, sampler, device);
        return;
    }

    // Under any other clip the pixels are painted into an image that juce draws.
    juce::Image full (juce::Image::RGB, device.getWidth(), device.getHeight(), false);
    {
        const juce::Image::BitmapData pixels (full, juce::Image::BitmapData::writeOnly);
        writeMirrored<juce::PixelRGB> (pixels, sampler, device);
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
    auto* state = SoftwareRendererTarget::currentState (g.getInternalContext());
    if (state == nullptr || state->clip == nullptr || state->transform.isRotated || area.isEmpty() || ! allOpaque (gradient))
        return fillDirectly (g, gradient, area);

    // The device rectangle juce fills for an integer rectangle.
    const auto& deviceTransform = state->transform;
    const auto transform = deviceTransform.getTransform();
    const auto device = deviceTransform.isOnlyTranslated ? area + deviceTransform.offset : area.transformedBy (transform);
    const auto visible = device.getIntersection (state->clip->getClipBounds());
    if (visible.isEmpty())
        return;

    // The rows cost one column pixel each down to the visible ones, so any
    // part of a vertical gradient is cheaper by rows; the mirrored quadrants
    // pay off only when most of the area is seen.
    if (! gradient.isRadial && gradient.point1.x == gradient.point2.x)
        return fillVertical (g, *state, gradient, area, transform, device, visible);

    if (2 * (juce::int64) visible.getWidth() * visible.getHeight() < (juce::int64) device.getWidth() * device.getHeight())
        return fillDirectly (g, gradient, area);

    if (gradient.isRadial && gradient.point1 == area.toFloat().getCentre() && isExactImage (area, transform, device))
        return fillCentredRadial (g, *state, gradient, transform, device);

    fillDirectly (g, gradient, area);
}
