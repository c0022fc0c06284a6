#pragma once

#include <gui/buttons/CustomToggleButton.h>
#include <gui/controls/PluginParameterSlider.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** A rotary parameter knob with a floating window of further sliders: a
    right-click, Ctrl-click or long touch opens a PopupWindow beside the knob
    with one bar slider per extra parameter. A dot in the knob's corner tells
    that such sliders exist and lights while any counted one is away from 0.

    The window lives in the popup parent (normally the editor) while open and
    closes when the focus goes anywhere but the knob, the window or the
    on-screen keyboard, unless pinned. Without a popup parent the knob is a plain
    knob: no window, no dot.

    The on-screen keyboard is recognised by the component property
    onScreenKeyboardProperty (on it or an ancestor). Message thread only. */
class PluginParameterPopupSlider : public PluginParameterSlider,
                                   public juce::FocusChangeListener
{
public:
    /** The floating window: a grid of bar sliders with pin and reset buttons,
        an arrow toward the knob and, optionally, a blurred copy of what lies
        behind it. */
    class PopupWindow : public juce::Component,
                        public juce::ChangeBroadcaster
    {
    public:
        explicit PopupWindow (bool blurredBackdrop);
        ~PopupWindow() override;

        PluginParameterSlider* addSlider (PluginParameter* parameter, const juce::String& name);

        /** Stores the row unit and sizes the grid for the parent height; clears
            the unpinned flag and the pin in any case. */
        void setFontHeight (int fh, int parentHeight);

        /** 0 no arrow, 1 arrow on the left edge, 2 on the right edge. */
        void setArrow (int side, int y);

        bool isPinned() const { return isShowing() && pinButton.getToggleState(); }
        bool wasUnpinned() const noexcept { return unpinnedByUser; }

        /** Captures and blurs the parent's pixels under the window (only with the
            blurred backdrop, before the window is shown). */
        void updateBackdrop();

        /** Every slider with a parameter back to its default step. */
        void resetSliders();

        int getNumSliders() const noexcept { return (int) sliders.size(); }
        PluginParameterSlider* getSlider (int index) const { return sliders[(size_t) index].get(); }
        int getRowUnit() const noexcept { return rowUnit; }
        int getRows() const noexcept { return rows; }
        int getColumns() const noexcept { return columns; }
        int getArrowSide() const noexcept { return arrowSide; }
        int getArrowY() const noexcept { return arrowY; }
        const juce::Image& getBackdrop() const noexcept { return backdrop; }
        CustomToggleButton& getPinButton() noexcept { return pinButton; }
        CustomToggleButton& getResetButton() noexcept { return resetButton; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        const bool blurredBackdrop;
        CustomToggleButton pinButton{ {}, SymbolStyle::pin };
        CustomToggleButton resetButton{ {}, SymbolStyle::resetArrow };
        int rowUnit = 0;
        int rows = 0, columns = 0;
        int gridParentHeight = 0, gridSliders = 0;
        int arrowSide = 0;
        int arrowY = 0;
        bool unpinnedByUser = false;
        std::vector<std::unique_ptr<PluginParameterSlider>> sliders;
        juce::Image backdrop;
        std::unique_ptr<juce::DropShadower> shadower;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupWindow)
    };

    /** The property that marks the on-screen MIDI keyboard (or its strip). */
    static const juce::Identifier onScreenKeyboardProperty;

    PluginParameterPopupSlider (PluginParameter* parameter, const juce::String& name,
                                juce::Component* popupParent, bool blurredBackdrop, bool dotAtBottom);
    ~PluginParameterPopupSlider() override;

    /** A bar slider in the window; null without a window or parameter. */
    PluginParameterSlider* addPopupSlider (PluginParameter* parameter, const juce::String& name, bool countsForDot);

    void showPopup (bool shouldShow);
    void setPopupEnabled (bool shouldBeEnabled);
    bool isPopupEnabled() const noexcept { return popupEnabled; }
    bool isPopupOpen() const;

    /** Any counted extra parameter away from 0. */
    bool isPopupActive() const { return popupActiveTest ? popupActiveTest() : false; }

    /** Whether the knob paints its dot now. */
    bool showsDot();
    /** The dot's square in knob coordinates (empty when none is drawn). */
    juce::Rectangle<int> getDotBounds() const;

    PopupWindow* getPopupWindow() const noexcept { return popupWindow.get(); }

    /** The release rule of a touch or pen tap, with the press length given. */
    void handleTapRelease (juce::MouseInputSource::InputSourceType inputType, juce::int64 pressMs, float distance, int numClicks = 1);

    /** Keeps or closes the window after a change of focus. */
    void checkFocus (juce::Component* focused);

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    bool canTakeMouse() const;

    std::function<bool()> popupActiveTest;
    std::unique_ptr<PopupWindow> popupWindow;
    juce::Component::SafePointer<juce::Component> popupParent;
    const bool dotAtBottom;
    std::vector<std::pair<PluginParameter*, juce::uint8>> extraParameters;
    bool popupEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterPopupSlider)
};
