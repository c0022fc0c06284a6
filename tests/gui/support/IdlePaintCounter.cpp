/*
 * Counts how often the components of a tree ask to be repainted and are painted, by giving each
 * one a cached image that counts. IdlePaintCounter walks the tree once and keeps a record per
 * component; CountingImage writes to that record when JUCE calls it for invalidation and painting.
 * IdlePaintWindow puts content on the desktop, lets it settle and then measures over a given time.
 * The last invalidated component and its area are static and shared by all counters, so that a
 * child's repaint passed up to its parents can be recognised.
 */
#include "IdlePaintCounter.h"

#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>

namespace krtest
{
namespace
{
juce::String className (const juce::Component* component)
{
    if (component == nullptr)
        return "-";
    const char* mangled = typeid (*component).name();
    int status = 0;
    char* plain = abi::__cxa_demangle (mangled, nullptr, nullptr, &status);
    juce::String text (status == 0 && plain != nullptr ? plain : mangled);
    // __cxa_demangle allocates its result with malloc; text already holds a copy, and freeing null
    // is harmless.
    std::free (plain);
    return text;
}

/** The component whose cached image was invalidated last, and the area, in
    its own coordinates: a parent's invalidation that follows it over the same
    area is JUCE passing the child's repaint on. */
juce::Component::SafePointer<juce::Component>& lastInvalidated()
{
    // A SafePointer, as the component may be deleted before the next invalidation compares against
    // it.
    static juce::Component::SafePointer<juce::Component> component;
    return component;
}

juce::Rectangle<int>& lastInvalidatedArea()
{
    static juce::Rectangle<int> area;
    return area;
}

/** Visible up to a window on the desktop (Component::isShowing would ask the
    X server whether the window is minimised, a request of its own). */
bool canReachTheScreen (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return component.getTopLevelComponent()->isOnDesktop();
}
} // namespace

struct IdlePaintCounter::Record
{
    juce::Component::SafePointer<juce::Component> component;
    juce::String name;
    juce::CachedComponentImage* image = nullptr; // owned by the component
    bool wasBuffered = false;
    int requests = 0;
    int paints = 0;
};

namespace
{
/** Counts the owner's repaint requests and paints; keeps an image of the
    owner when it was buffered before, so that what is painted stays the same. */
class CountingImage : public juce::CachedComponentImage
{
public:
    CountingImage (juce::Component& ownerToUse, IdlePaintCounter::Record& recordToUse, bool buffered)
        : owner (ownerToUse), record (recordToUse), keepsImage (buffered)
    {
    }

    void paint (juce::Graphics& g) override
    {
        // An unbuffered owner is painted straight through, with its alpha applied by JUCE, and
        // each call counts.
        if (! keepsImage)
        {
            ++record.paints;
            owner.paintEntireComponent (g, false);
            return;
        }

        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto bounds = owner.getLocalBounds();
        // The image is kept in physical pixels: a width of 100 at scale 1.5 gives 150. The minimum
        // of 1 gives an empty component a valid image too.
        const int width = juce::jmax (1, juce::roundToInt ((float) bounds.getWidth() * scale));
        const int height = juce::jmax (1, juce::roundToInt ((float) bounds.getHeight() * scale));
        if (image.isNull() || image.getWidth() != width || image.getHeight() != height)
        {
            image = juce::Image (owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, width, height, ! owner.isOpaque());
            dirty = bounds;
        }

        dirty.clipTo (bounds);
        if (! dirty.isEmpty())
        {
            ++record.paints;
            juce::Graphics imageGraphics (image);
            imageGraphics.addTransform (juce::AffineTransform::scale (scale));
            imageGraphics.reduceClipRegion (dirty);
            if (! owner.isOpaque())
            {
                imageGraphics.getInternalContext().setFill (juce::Colours::transparentBlack);
                // true replaces the pixels; blending a transparent colour would leave the old ones
                // in place.
                imageGraphics.getInternalContext().fillRect (bounds, true);
                imageGraphics.setColour (juce::Colours::black);
            }
            // true leaves the owner's alpha out here because it is applied when the image is drawn
            // below; applied twice, 0.5 would show as 0.25.
            owner.paintEntireComponent (imageGraphics, true);
            dirty.clear();
        }

        g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
        g.drawImageTransformed (image, juce::AffineTransform::scale ((float) bounds.getWidth() / (float) width,
                                                                     (float) bounds.getHeight() / (float) height));
    }

    bool invalidateAll() override
    {
        // JUCE hands a child's repaint to the parent as an area, through invalidate, so a call
        // here is the owner's own request.
        noteRequest (owner.getLocalBounds(), false);
        dirty = owner.getLocalBounds();
        // true lets JUCE carry the repaint on to the parents and the window.
        return true;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        noteRequest (area, true);
        dirty.add (area);
        return true;
    }

    void releaseResources() override { image = {}; }

private:
    void noteRequest (juce::Rectangle<int> area, bool mayComeFromChild)
    {
        auto& last = lastInvalidated();
        bool fromChild = false;
        if (mayComeFromChild && last != nullptr && last->getParentComponent() == &owner)
        {
            // Example: a child at (10, 20) sized 50 by 30 repaints itself, and the owner is then
            // asked for (10, 20, 50, 30). That equals the converted area, so the request is put
            // down to the child.
            const auto passedOn = owner.getLocalArea (last.getComponent(), lastInvalidatedArea())
                                      .getIntersection (owner.getLocalBounds());
            fromChild = passedOn == area || last->getBoundsInParent().contains (area);
        }

        // A repaint that cannot reach the screen (a hidden owner) costs nothing.
        if (! fromChild && canReachTheScreen (owner))
            ++record.requests;

        // Stored even when nothing was counted: the owner's parent then finds the owner here and
        // can discount the same repaint one level further up.
        last = &owner;
        lastInvalidatedArea() = area;
    }

    juce::Component& owner;
    IdlePaintCounter::Record& record;
    const bool keepsImage;
    juce::Image image;
    juce::RectangleList<int> dirty;
};
} // namespace

IdlePaintCounter::IdlePaintCounter (juce::Component& root)
{
    install (root);
}

IdlePaintCounter::~IdlePaintCounter()
{
    for (auto& record : records)
    {
        auto* component = record->component.getComponent();
        // A deleted component needs nothing, and an image that has since been replaced by another
        // is left alone.
        if (component == nullptr || component->getCachedComponentImage() != record->image)
            continue;
        component->setCachedComponentImage (nullptr);
        if (record->wasBuffered)
            component->setBufferedToImage (true);
    }
}

void IdlePaintCounter::install (juce::Component& component)
{
    // On the heap because CountingImage keeps a reference to the record, which must stay at its
    // address while the vector grows.
    auto record = std::make_shared<Record>();
    record->component = &component;
    record->name = className (&component);
    if (component.getName().isNotEmpty())
        record->name << " \"" << component.getName() << "\"";
    record->name << " in " << className (component.getParentComponent());

    // Buffered components (and only they) have a cached image here.
    record->wasBuffered = component.getCachedComponentImage() != nullptr;
    if (record->wasBuffered)
        component.setCachedComponentImage (nullptr);
    auto* image = new CountingImage (component, *record, record->wasBuffered);
    record->image = image;
    component.setCachedComponentImage (image);
    records.push_back (std::move (record));

    for (auto* child : component.getChildren())
        install (*child);
}

void IdlePaintCounter::reset()
{
    for (auto& record : records)
        record->requests = record->paints = 0;
}

int IdlePaintCounter::repaintRequests() const
{
    int total = 0;
    for (auto& record : records)
        total += record->requests;
    return total;
}

int IdlePaintCounter::paints() const
{
    int total = 0;
    for (auto& record : records)
        total += record->paints;
    return total;
}

juce::String IdlePaintCounter::report() const
{
    std::vector<const Record*> active;
    for (auto& record : records)
        if (record->requests > 0 || record->paints > 0)
            active.push_back (record.get());
    // Busiest first, by requests and paints together; components without either were left out
    // above.
    std::sort (active.begin(), active.end(), [] (const Record* a, const Record* b) {
        return a->requests + a->paints > b->requests + b->paints;
    });

    juce::String text;
    for (auto* record : active)
        text << record->name << ": " << record->requests << " repaint requests, " << record->paints << " paints\n";
    return text;
}

//==============================================================================
struct IdlePaintWindow::Host : public juce::Component
{
    void paint (juce::Graphics&) override { ++paints; }
    int paints = 0;
};

IdlePaintWindow::IdlePaintWindow (juce::Component& content, juce::Point<int> topLeft)
    : host (std::make_unique<Host>())
{
    host->setBounds (juce::Rectangle<int> (content.getWidth(), content.getHeight()).withPosition (topLeft));
    content.setTopLeftPosition (0, 0);
    host->addAndMakeVisible (content);
    host->setVisible (true);
    host->addToDesktop (0);

    // The pointer rests outside the window: nothing is hovered.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (
        host->getScreenBounds().getBottomRight().toFloat() + juce::Point<float> (40.0f, 40.0f));

    // Made last, since the counter only covers components that are already in the tree; children
    // added later go uncounted.
    counter = std::make_unique<IdlePaintCounter> (*host);
}

IdlePaintWindow::~IdlePaintWindow()
{
    // First the counting images come off, then the content, which the window does not own, is
    // taken out of the host.
    counter.reset();
    while (host->getNumChildComponents() > 0)
        host->removeChildComponent (0);
    host->removeFromDesktop();
}

void IdlePaintWindow::measure (int settleMs, int measureMs, const std::function<void()>& change)
{
    // Repaints caused by opening the window run off here and are dropped by the reset, so they do
    // not enter the totals.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
    counter->reset();
    host->paints = 0;
    const auto requestsBefore = xRequestsSoFar();
    // Runs after the counters are cleared, so what the change causes is measured. An empty
    // function is skipped; calling it would throw.
    if (change)
        change();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (measureMs);
    xRequestCount = xRequestsSoFar() - requestsBefore;
}

int IdlePaintWindow::repaintRequests() const
{
    return counter->repaintRequests();
}

int IdlePaintWindow::paints() const
{
    return counter->paints() + host->paints;
}

juce::String IdlePaintWindow::report() const
{
    juce::String text = counter->report();
    if (host->paints > 0)
        text << "the window itself: " << host->paints << " paints\n";
    return text;
}
} // namespace krtest
