#pragma once

#include <core/state/PluginState.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** The sizes a product editor may take, in one place for every editor and
    every way a size comes in (host, resize corner, scale selector, stored
    preferences, a host's content scale):

    1. at least a quarter of the product's default size each way;
    2. the product's own rule (applySizeRule, empty here);
    3. last, no more than the software renderer can draw: width x height x s^2
       at most 2^28 device pixels, s the device scale the window is drawn at
       (display scale times the editor's scale factor), the proportions kept.
       As size limits this is 16384 / s each way, what hosts are told.

    Sizes set on the editor without passing checkBounds (a VST3 host's onSize,
    a wrapper applying a content scale, a plain setBounds) are brought to the
    rules from here: a size past the drawable limit at once, so the editor is
    never laid out or drawn at it (editors call limitToDrawableSize first in
    resized), and a size that only breaks the product's rule on the next
    message-loop turn, so that the plug-in wrapper hears of the change and asks
    the host window for it. A host that puts back the very size that was
    corrected keeps it (the drawable limit still holds), so a host that refuses
    the request and a size that keeps the rules end the exchange.

    Usable as an editor's base (an editor that is its own constrainer and
    overrides applySizeRule) or as a member given the editor. The stored size
    fields keep their own range; this class limits what is applied. Message
    thread only. */
class EditorSizeConstrainer : public juce::ComponentBoundsConstrainer,
                              private juce::ComponentListener,
                              private juce::AsyncUpdater
{
public:
    /** The largest drawable area in device pixels: images over 2^31 bytes
        (about 23170 x 23170 ARGB pixels) cannot be drawn, 2^28 leaves room. */
    static constexpr double maximumDevicePixels = 268435456.0;

    /** The stored size fields' largest value. */
    static constexpr int largestStoredSide = 32767;

    EditorSizeConstrainer (juce::Component& editor, const PluginState& state);
    ~EditorSizeConstrainer() override;

    /** The product's rule on a proposed size, after the size limits and
        before the drawable limit. Does nothing here. */
    virtual void applySizeRule (juce::Rectangle<int>& bounds) const;

    /** Size limits, then applySizeRule, then the drawable limit. A request
        past the drawable limit is scaled down in proportion before the limits
        clip it, so its proportions are kept where the limits allow. */
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    /** The proposed bounds as checkBounds leaves them, at the same position. */
    juce::Rectangle<int> constrain (juce::Rectangle<int> proposed);

    /** Minimum a quarter of the default size; maximum the drawable limit at
        the editor's device scale (never below the minimum). */
    void updateSizeLimits();

    /** Brings the editor to the size stored in the state through checkBounds
        when it has another size, after updating the limits. True when the
        editor was resized. */
    bool applyStoredSize();

    /** When the editor's size is more than can be drawn at its device scale,
        sets the constrained size at once (its resized runs for that size) and
        has the editor's parent told on the next turn; true then, and the
        caller's resized stops. */
    bool limitToDrawableSize();

    /** The device scale the editor is drawn at: its transform and its
        parents', the desktop's global scale and the display's scale (its
        window's, else the main display's). 1 for anything not positive. */
    float getDeviceScale() const;

    static float getDeviceScaleOf (const juce::Component& component);

    /** The largest side of a square that can be drawn at the device scale:
        16384 at 1, 8192 at 2; at most the stored fields' range. */
    static int getMaximumSide (float deviceScale);

    /** The bounds scaled down in proportion (rounded down, at least 1 pixel)
        until each side is at most getMaximumSide and width x height x s^2 is
        at most maximumDevicePixels; the position stays. */
    static juce::Rectangle<int> limitToDrawable (juce::Rectangle<int> bounds, float deviceScale);

    static bool isDrawable (int width, int height, float deviceScale);

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void handleAsyncUpdate() override;

    /** Brings a size set past checkBounds to the rules, as described above. */
    void followEditorSize();
    /** Sets the constrained size of a size that cannot be drawn, now. */
    void takeOverSize (juce::Rectangle<int> current);

    juce::Component& editor;
    const PluginState& state;
    bool applyingSize = false;
    bool parentMustHear = false;
    juce::Point<int> lastCorrectedSize; // the last size from outside that was corrected
    juce::Point<int> ownSize;           // the last size set from here

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorSizeConstrainer)
};
