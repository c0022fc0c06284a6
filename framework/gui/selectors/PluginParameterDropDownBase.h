#pragma once

#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/lookandfeel/MouseCursorRole.h>
#include <gui/mixins/MouseEventAnimator.h>
#include <gui/mixins/PluginParameterManager.h>

/** The base of the one-line selectors: a text field showing the current choice,
    a "Decrement" and an "Increment" arrow at its two ends, an optional inline
    text editor for typed entry, and a popup that each subclass supplies.

    The arrows live on the control's parent, not inside the control, so they can
    reach beyond its edges; the control keeps them placed, shown and enabled in
    step with its own bounds, visibility and enablement, and takes them off
    whatever parent holds them when it goes away (in either order of
    destruction).

    What previous, next and select mean, and what the popup is, the subclasses
    decide. The constructor does not bind the parameter: each subclass binds it
    after its own set-up, so that its parameterAssigned runs.

    Message thread only.
*/
class PluginParameterDropDownBase : public juce::Component,
                                    public PluginParameterManager,
                                    public juce::Button::Listener,
                                    public juce::SettableTooltipClient,
                                    public juce::TextEditor::Listener,
                                    public MouseEventAnimator,
                                    public MouseCursorRole
{
public:
    /** One arrow: a triangle pointing left (direction 0) or right (1). */
    class NavigationButton : public juce::Button,
                             public MouseEventAnimator
    {
    public:
        NavigationButton (const juce::String& name, juce::uint8 direction);

        juce::uint8 getDirection() const noexcept { return direction; }

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    protected:
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        juce::uint8 direction;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NavigationButton)
    };

    PluginParameterDropDownBase (PluginParameter* parameterForSubclass, juce::Component* popupParent);
    ~PluginParameterDropDownBase() override;

    //==============================================================================
    /** Open or close the subclass's popup. */
    virtual void showPopup (bool show) = 0;

    /** Size and place the open popup. */
    virtual void positionPopup() = 0;

    virtual void selectPreviousItem() = 0;
    virtual void selectNextItem() = 0;

    /** The meaning of the index is the subclass's: a list index or a menu item id. */
    virtual void selectItem (int index) = 0;

    /** The text shown in the control. */
    virtual juce::String getSelectedItemText();

    /** A pointing hand, by the look-and-feel's cursor rule. */
    juce::MouseCursor::StandardCursorType getCursorRole() const override { return juce::MouseCursor::PointingHandCursor; }

    //==============================================================================
    /** Allows typed entry (a double click or setEditing opens the inline editor). */
    void enableTextEditing();

    /** Shows the inline editor over the text (all selected, focused) when typed
        entry is allowed and the look-and-feel is ours; false hides it. */
    void setEditing (bool editing);

    /** Adds, removes, shows, enables and places the two arrows on the parent. */
    void updateArrowButtons();

    /** Takes both arrows away for good. */
    void hideArrowButtons();

    void setTextJustification (juce::Justification justification);

    /** The same as setTextJustification. */
    void setJustification (juce::Justification justification) { setTextJustification (justification); }

    juce::Justification getTextJustification() const noexcept { return textJustification; }

    //==============================================================================
    // Read by the owner and by tests.
    juce::Component* getPopupParent() const noexcept { return popupParent.getComponent(); }
    NavigationButton& getDecrementButton() noexcept { return decrementButton; }
    NavigationButton& getIncrementButton() noexcept { return incrementButton; }
    /** The inline editor, made on first use. A live juce::TextEditor listens
        to the whole desktop's mouse and keeps JUCE polling the pointer, so the
        control holds one only while typed entry is open: a closed one goes
        with the next message. */
    juce::TextEditor& getTextEditor();
    bool isTextEditingEnabled() const noexcept { return textEditingMode == 1; }
    bool isEditing() const noexcept { return editor != nullptr && editor->isVisible(); }
    bool isDecrementShown() const noexcept { return showDecrement; }
    bool isIncrementShown() const noexcept { return showIncrement; }

    /** The area in which the selected text is painted. */
    juce::Rectangle<int> getTextArea() const;

    /** The area that the inline editor takes while editing. */
    juce::Rectangle<int> getEditorArea() const;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void resized() override;
    void moved() override;
    void parentSizeChanged() override;
    void enablementChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;

    void buttonClicked (juce::Button*) override;

    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

protected:
    /** Closes the inline editor and lets the arrows take clicks again; the
        typed text is dropped. */
    void endEditing();

    /** Whether the control and its parent are enabled (input is ignored otherwise). */
    bool isControlEnabled() const;

    /** Not owned; held safely, so a popup parent deleted first is seen as none. */
    juce::Component::SafePointer<juce::Component> popupParent;
    NavigationButton decrementButton { "Decrement", 0 };
    NavigationButton incrementButton { "Increment", 1 };
    std::unique_ptr<juce::TextEditor> editor;
    juce::uint8 textEditingMode = 0;
    bool showDecrement = true;
    bool showIncrement = true;
    juce::Justification textJustification { juce::Justification::centred };

private:
    void setArrowsTakeClicks (bool takeClicks);
    void closeEverything();
    void hideEditor();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterDropDownBase)
};
