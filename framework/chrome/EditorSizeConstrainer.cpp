#include "EditorSizeConstrainer.h"

#include <cmath>
#include <utility>

namespace
{
float sanitisedScale (double scale)
{
    return std::isfinite (scale) && scale > 0.0 ? (float) scale : 1.0f;
}
} // namespace

EditorSizeConstrainer::EditorSizeConstrainer (juce::Component& editorToConstrain, const PluginState& stateToUse)
    : editor (editorToConstrain),
      state (stateToUse)
{
    updateSizeLimits();
    editor.addComponentListener (this);
}

EditorSizeConstrainer::~EditorSizeConstrainer()
{
    cancelPendingUpdate();
    editor.removeComponentListener (this);
}

void EditorSizeConstrainer::applySizeRule (juce::Rectangle<int>&) const {}

//==============================================================================
float EditorSizeConstrainer::getDeviceScaleOf (const juce::Component& component)
{
    double scale = 1.0;
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (c->isTransformed())
            scale *= std::sqrt (std::abs (c->getTransform().getDeterminant()));

    scale *= (double) juce::Desktop::getInstance().getGlobalScaleFactor();

    if (auto* peer = component.getPeer())
        scale *= peer->getPlatformScaleFactor();
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        scale *= display->scale;

    return sanitisedScale (scale);
}

float EditorSizeConstrainer::getDeviceScale() const
{
    return getDeviceScaleOf (editor);
}

int EditorSizeConstrainer::getMaximumSide (float deviceScale)
{
    const double s = (double) sanitisedScale (deviceScale);
    auto side = (juce::int64) std::floor (std::sqrt (maximumDevicePixels) / s);
    // Rounding must never give a square past the limit.
    while (side > 1 && (double) side * (double) side * s * s > maximumDevicePixels)
        --side;
    return (int) juce::jlimit ((juce::int64) 1, (juce::int64) largestStoredSide, side);
}

bool EditorSizeConstrainer::isDrawable (int width, int height, float deviceScale)
{
    const int side = getMaximumSide (deviceScale);
    return width <= side && height <= side;
}

juce::Rectangle<int> EditorSizeConstrainer::limitToDrawable (juce::Rectangle<int> bounds, float deviceScale)
{
    const juce::int64 w = bounds.getWidth(), h = bounds.getHeight();
    const juce::int64 side = getMaximumSide (deviceScale);
    if (w <= 0 || h <= 0 || (w <= side && h <= side))
        return bounds;

    // The longer side becomes the largest drawable one, the other follows in
    // proportion; with both sides within it the area is within the limit too.
    const auto shorter = [side] (juce::int64 other, juce::int64 longer) { return (int) juce::jmax ((juce::int64) 1, other * side / longer); };
    if (w >= h)
        return bounds.withSize ((int) side, shorter (h, w));
    return bounds.withSize (shorter (w, h), (int) side);
}

//==============================================================================
void EditorSizeConstrainer::updateSizeLimits()
{
    const int minimumWidth = juce::jmax (0, state.getDefaultGuiWidth() / 4);
    const int minimumHeight = juce::jmax (0, state.getDefaultGuiHeight() / 4);
    const int side = getMaximumSide (getDeviceScale());
    setSizeLimits (minimumWidth, minimumHeight, juce::jmax (minimumWidth, side), juce::jmax (minimumHeight, side));
}

void EditorSizeConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                         const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                         bool isStretchingBottom, bool isStretchingRight)
{
    updateSizeLimits();
    const float s = getDeviceScale();

    // A new size keeps the edges that are not being dragged where they were.
    const auto limited = [&] (juce::Rectangle<int> r)
    {
        auto sized = limitToDrawable (r, s);
        if (isStretchingLeft)
            sized.setX (r.getRight() - sized.getWidth());
        if (isStretchingTop)
            sized.setY (r.getBottom() - sized.getHeight());
        return sized;
    };

    bounds = limited (bounds);
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);
    applySizeRule (bounds);
    bounds = limited (bounds);
}

juce::Rectangle<int> EditorSizeConstrainer::constrain (juce::Rectangle<int> proposed)
{
    auto bounds = proposed;
    checkBounds (bounds, editor.getBounds(), {}, false, false, false, false);
    return bounds;
}

bool EditorSizeConstrainer::applyStoredSize()
{
    updateSizeLimits();
    const int width = state.getGuiWidth(), height = state.getGuiHeight();
    const auto before = editor.getBounds();
    if (before.getWidth() == width && before.getHeight() == height)
        return false;

    setBoundsForComponent (&editor, { 0, 0, width, height }, false, false, false, false);
    return editor.getBounds() != before;
}

//==============================================================================
bool EditorSizeConstrainer::limitToDrawableSize()
{
    if (applyingSize)
        return false;

    const auto current = editor.getBounds();
    if (current.isEmpty() || isDrawable (current.getWidth(), current.getHeight(), getDeviceScale()))
        return false;

    takeOverSize (current);
    return true;
}

void EditorSizeConstrainer::takeOverSize (juce::Rectangle<int> current)
{
    const auto target = constrain (current);
    ownSize = { target.getWidth(), target.getHeight() };
    {
        const juce::ScopedValueSetter<bool> scope (applyingSize, true);
        editor.setBounds (target);
    }

    // The wrapper that set the size does not see a change made while it sets
    // it: the parent hears of it on the next turn, once per size put back.
    const juce::Point<int> size (current.getWidth(), current.getHeight());
    if (size != lastCorrectedSize)
    {
        lastCorrectedSize = size;
        parentMustHear = true;
        triggerAsyncUpdate();
    }
}

void EditorSizeConstrainer::followEditorSize()
{
    if (applyingSize)
        return;

    const auto current = editor.getBounds();
    if (current.isEmpty())
        return;

    const juce::Point<int> size (current.getWidth(), current.getHeight());
    const auto ruled = constrain (current);
    if (ruled.getWidth() == size.x && ruled.getHeight() == size.y)
    {
        // A size from outside that keeps the rules: a later size breaking them
        // is a new request, even one equal to the last corrected size.
        if (size != ownSize)
            lastCorrectedSize = ownSize = {};
        return;
    }

    if (! isDrawable (size.x, size.y, getDeviceScale()))
    {
        takeOverSize (current);
        return;
    }

    // The size that was corrected, put back: the host keeps it.
    if (size == lastCorrectedSize)
        return;

    lastCorrectedSize = size;
    triggerAsyncUpdate();
}

void EditorSizeConstrainer::handleAsyncUpdate()
{
    const bool tellParent = std::exchange (parentMustHear, false);
    const auto current = editor.getBounds();
    if (current.isEmpty())
        return;

    const auto ruled = constrain (current);
    if (ruled != current)
    {
        // Set outside the wrapper's own resize, so that it passes the size on
        // to the host window.
        ownSize = { ruled.getWidth(), ruled.getHeight() };
        const juce::ScopedValueSetter<bool> scope (applyingSize, true);
        editor.setBounds (ruled);
    }
    else if (tellParent)
    {
        if (auto* parent = editor.getParentComponent())
            parent->childBoundsChanged (&editor);
    }
    else
    {
        return;
    }

    // The editor's own repaint above was clipped to the window as it was
    // before the host resized it; the part the window gained is painted now.
    editor.repaint();
}

void EditorSizeConstrainer::componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized)
{
    // Both flags clear: the transform changed, and with it the device scale.
    if (wasMoved && ! wasResized)
        return;

    updateSizeLimits();
    followEditorSize();
}

void EditorSizeConstrainer::componentParentHierarchyChanged (juce::Component&)
{
    // Another window, perhaps on a display of another scale.
    updateSizeLimits();
    followEditorSize();
}
