#pragma once

#include <gui/buttons/PluginParameterTextButton.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The framework's in-window message: a box drawn inside the plug-in window
    with a title, up to three lines of text, "OK", an optional "Cancel" and an
    optional third button. It never blocks: the caller goes on at once and hears
    the answer through the callbacks.

    The owner keeps the box in a unique pointer; showing the next box replaces
    (and so destroys) the previous one. A click runs the button's callback and
    then dismisses the box (unless clearDismissOnClick), which only detaches it
    from its parent. A callback may make its owner replace this very box: the
    box notices that it is gone and touches nothing afterwards.

    Paints only under LookAndFeel_KR; under another look-and-feel it draws
    nothing and dismissal hides it at once. Message thread only. */
class MessageBox : public juce::Component,
                   public juce::Button::Listener
{
public:
    /** Shows itself at once in the parent (never null), centred, 20u x 9u. An
        empty third-button text means no third button. */
    MessageBox (const juce::String& title, const juce::String& message, int sizeUnit,
                juce::Component* parent, bool hasCancel, const juce::String& thirdButtonText = {});
    ~MessageBox() override;

    std::function<void()> onOk;
    std::function<void()> onCancel;
    std::function<void()> onThirdButton;

    void setTitle (const juce::String& newTitle);
    void setMessage (const juce::String& newMessage);
    void hideCancelButton();
    void clearDismissOnClick() noexcept { dismissOnClick = false; }

    /** Places the box in the middle of its parent (integer division). */
    void centreInParent();

    /** Fades the box out (under LookAndFeel_KR) and removes it from its parent. */
    void dismiss();

    juce::Button* getOkButton() const noexcept { return okButton.get(); }
    juce::Button* getCancelButton() const noexcept { return cancelButton.get(); }
    juce::Button* getThirdButton() const noexcept { return thirdButton.get(); }

    void paint (juce::Graphics&) override;
    void parentSizeChanged() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<PluginParameterTextButton> makeButton (const juce::String& text, juce::Rectangle<int> bounds);

    juce::String title, message;
    int sizeUnit;
    juce::Component* parent;
    bool dismissOnClick = true;
    std::unique_ptr<juce::DropShadower> shadower;
    std::unique_ptr<PluginParameterTextButton> okButton, cancelButton, thirdButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageBox)
};
