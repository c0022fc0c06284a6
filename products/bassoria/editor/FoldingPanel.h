#pragma once

#include "BassoriaPanelHost.h"

#include <gui/controls/PluginParameterPopupSliderWidget.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class BassoriaProcessor;
class PluginParameter;

/** The base of the editor's section panels: an opaque panel with a header band
    of 3u/2 and, when unfolded (taller than 2u), a translucent rounded body.
    Everything inside is laid out in the integer size unit u, 0 until the
    editor's first layout. Message thread only. */
class FoldingPanel : public juce::Component
{
public:
    explicit FoldingPanel (BassoriaPanelHost& host);
    ~FoldingPanel() override;

    /** Stores a changed unit and lays the panel out again. */
    void setSizeUnit (int u);
    int getSizeUnit() const noexcept { return sizeUnit; }

    bool isUnfolded() const noexcept { return getHeight() > 2 * sizeUnit; }

    void paint (juce::Graphics&) override;

protected:
    /** Children are made non-opaque and added visible. */
    void addPanelChild (juce::Component& child);

    /** The parameter by identifier, asserting that it exists. */
    static PluginParameter* parameter (BassoriaProcessor& processor, const juce::String& identifier);

    /** A knob with its popup in the editor over a blurred backdrop. */
    std::unique_ptr<PluginParameterPopupSliderWidget> makeKnob (BassoriaProcessor& processor, const juce::String& identifier,
                                                                const juce::String& caption, bool dotAtBottom);

    /** One extra slider of a knob's popup, with an optional section link run
        when the slider is pressed. */
    struct PopupSliderEntry
    {
        PluginParameterPopupSliderWidget* knob;
        juce::String text;
        juce::String identifier;
        bool countsForDot;
        std::function<void()> link;
    };
    static void addPopupSliders (BassoriaProcessor& processor, const std::vector<PopupSliderEntry>& entries);

    /** True when the release landed on the panel itself, not on a child. */
    bool isOwnRelease (const juce::MouseEvent& e) const noexcept { return e.eventComponent == this; }

    BassoriaPanelHost& host;
    int sizeUnit = 0;

private:
    // A plain component at rest, never shown: the header band's state colours.
    juce::Component headerProxy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FoldingPanel)
};
