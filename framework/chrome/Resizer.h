#pragma once

#include "PluginTitleBar.h"

#include <gui/selectors/ItemSelector.h>

/** The window-scale selector: resizes the editor to a percentage of the
    product's default size, from the presets or a typed percentage (25 % to
    400 %), and shows the editor's real scale after any resize, the host's
    included, without resizing again. A size is limited to what can be drawn
    at the editor's device scale (in proportion), then to a quarter of the
    default and the stored fields' range, and goes through the editor's own
    constrainer when it has one. Message thread only. */
class PluginTitleBar::Resizer : public ItemSelector,
                                public juce::ComponentListener
{
public:
    Resizer (PluginState* state, juce::Component* popupParent, juce::Component* editorToResize);
    ~Resizer() override;

    static constexpr int numPresets = 9;
    static float getPresetScale (int index);

    void applyScale (float scale);
    float getScale() const noexcept { return scale; }

    /** The window's scale from its stored size: min(w / w0, h / h0), at most 4. */
    float readWindowScale() const;

    void selectItem (int index) override;
    void positionPopup() override;
    juce::String getSelectedItemText() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

private:
    PluginState* state;
    juce::Component::SafePointer<juce::Component> editor;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Resizer)
};
