#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gui/mixins/TimerOnVBlank.h>

#include <functional>
#include <memory>

/** Shows the tooltip of the component under the mouse as a child of the
    editor instead of a desktop window: background-coloured text on a
    text-coloured box, faded in and out, sized by the text height.

    It polls every 100 ms (reading the pointer's position only while the
    pointer is over one of the program's windows or a tip is up): a tip appears when the mouse has rested (within 20
    pixels) over one enabled component for the hover delay, while no text editor
    and nothing in the hovered component has the keyboard focus and this process
    is in the foreground; it goes when the mouse leaves, moves, presses, enters
    the tip, or the parent is resized.

    What the poll reads of the system (component and position under the mouse,
    the clock, the focused component, the foreground test) goes through
    Environment, which tests replace. Message thread only. */
class LocalTooltipWindow : public juce::Component,
                           private juce::Timer
{
public:
    struct Environment
    {
        std::function<juce::Component*()> componentUnderMouse;
        std::function<juce::Point<float>()> mousePosition; // screen coordinates
        std::function<juce::uint32()> nowMs;
        std::function<juce::Component*()> focusedComponent;
        std::function<bool()> isForegroundProcess;
        std::function<bool (juce::Component*)> isOverOrInside;  // the mouse is over the component or a child
                                                                // (the system's: at the position mousePosition read last)
        std::function<bool (juce::Component*)> isPressedOver;   // a button is down over it or a child
    };

    /** The live system: JUCE's main mouse source, approximate millisecond counter,
        current focus and process foreground test. */
    static Environment systemEnvironment();

    explicit LocalTooltipWindow (juce::Component* parent);
    ~LocalTooltipWindow() override;

    void setEnvironment (Environment newEnvironment) { environment = std::move (newEnvironment); }

    void setTooltipsEnabled (bool shouldBeEnabled);
    bool areTooltipsEnabled() const noexcept { return enabled; }

    void setTextHeight (int newHeight);
    int getTextHeight() const noexcept { return textHeight; }

    /** Shows or hides the tip of the last component; the editor also calls it
        after a resize. */
    void updateTip();

    /** Fades the tip out (under LookAndFeel_KR), else hides it at once. */
    void hideTip();

    /** Hidden at once, any fade stopped: for popups that capture the editor's pixels. */
    void hideTipNow();

    /** The tip text of a component under the current rules. */
    juce::String getTipFor (juce::Component* component) const;

    bool isTipShown() const noexcept { return shown; }
    const juce::String& getTipText() const noexcept { return tipText; }
    juce::Component* getLastComponent() const noexcept { return lastComponent.getComponent(); }
    bool isPolling() const noexcept { return isTimerRunning(); }

    static constexpr int pollIntervalMs = 100;
    static constexpr float moveThreshold = 20.0f;
    int hoverDelayMs = 1500;

    /** The poll; public so that tests can script it. */
    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void parentSizeChanged() override;

private:
    void layoutTip();
    void forget (juce::uint32 now, juce::Point<float> position);

    juce::Component* parent;
    std::unique_ptr<juce::DropShadower> shadower;
    bool enabled = true;
    juce::Component::SafePointer<juce::Component> lastComponent;
    juce::uint32 lastChangeTime = 0;
    juce::Point<float> lastMousePosition;
    bool shown = false;
    int textHeight = 16;
    juce::String tipText;
    juce::TextLayout textLayout;
    Environment environment;
    // The poll's ticks ride the window's vertical blanks where they can.
    TimerOnVBlank pollOnVBlank { *this, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalTooltipWindow)
};
