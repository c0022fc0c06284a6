#pragma once

#include <gui/buttons/CustomToggleButton.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The base of the floating panels an editor opens over its own content: a
    child component (not a window) with the panel background, a drop shadow, a
    close button in its top right corner and, with auto-close, a pin button.

    With auto-close the panel closes when the keyboard focus moves elsewhere in
    the window, unless it is pinned; a move into a drop-down's list, and the one
    change that follows it, leave it open. Derived panels place themselves by
    overriding updateBounds and may replace resized. Message thread only. */
class PopupPanel : public juce::Component,
                   public juce::FocusChangeListener
{
public:
    explicit PopupPanel (bool autoClose);
    ~PopupPanel() override;

    std::function<void()> onClose;
    std::function<void()> onOpen;

    /** Stores the unit and re-places the panel when it changed. */
    void setSizeUnit (int u);
    int getSizeUnit() const noexcept { return sizeUnit; }

    /** Default: a 10u x 11u box in the parent's bottom right corner, margins of
        u/2 on the right and 3u/2 at the bottom. Nothing without a parent. */
    virtual void updateBounds();

    /** Places, shows, brings to front and focuses the panel, then onOpen; with
        animate, fades it in over 150 ms when it is on screen. Only re-places a
        panel that is already fully visible. */
    void showPanel (bool animate);

    /** Fades out (under LookAndFeel_KR), hides, then onClose (also when the
        panel was already hidden). */
    void hidePanel();

    /** Nothing (false) while the panel is animated; hides a visible panel
        (false) or shows a hidden one without animation (true). */
    bool togglePanel();

    bool hasAutoClose() const noexcept { return autoClose; }
    bool isPinned() const noexcept { return pinButton != nullptr && pinButton->getToggleState(); }
    CustomToggleButton& getCloseButton() noexcept { return *closeButton; }
    CustomToggleButton* getPinButton() noexcept { return pinButton.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void parentSizeChanged() override;
    void globalFocusChanged (juce::Component* focusedComponent) override;

private:
    const bool autoClose;
    bool focusInList = false;
    int sizeUnit = 0;
    std::unique_ptr<CustomToggleButton> closeButton;
    std::unique_ptr<CustomToggleButton> pinButton;
    std::unique_ptr<juce::DropShadower> shadower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupPanel)
};
