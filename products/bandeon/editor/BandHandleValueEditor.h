#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The text field a band handle opens over its value box on a plain click: a
    label named "Value", hidden, disabled and deaf to the mouse until the handle
    opens it with open(). Its text editor has no border, the label's font
    height and the slider text-box colours of the look-and-feel. When the
    editor closes, a text that was edited is handed to onCommit (Return and
    focus loss commit; Escape puts the original text back first), and the label
    hides itself again. Message thread only. */
class BandHandleValueEditor : public juce::Label
{
public:
    BandHandleValueEditor();

    /** Shows the text (without notification), enables and shows the label and
        opens its text editor. */
    void open (const juce::String& text);

    bool isOpen() const { return getCurrentTextEditor() != nullptr; }

    /** Called with the editor's text when it closes after an edit. */
    std::function<void (const juce::String&)> onCommit;

protected:
    /** The owning handle keeps its mouse while the field is open, so that a
        second click makes a double click there. */
    bool canModalEventBeSentToComponent (const juce::Component* target) override;
    void editorShown (juce::TextEditor*) override;
    void editorAboutToBeHidden (juce::TextEditor*) override;

private:
    bool textChanged = false;
    juce::String openedText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandHandleValueEditor)
};
