/*
 * Builds the label's editor and gives it a copy of the label's onReturn. On Return that callback
 * runs first, then the base class's own handling of the key.
 */
#include "XYGraphSliderValueLabel.h"

namespace
{
struct ValueEditor : public juce::TextEditor
{
    using juce::TextEditor::TextEditor;
    std::function<void()> onReturnPressed;

    void returnPressed() override
    {
        if (onReturnPressed != nullptr)
            onReturnPressed();
        juce::TextEditor::returnPressed();
    }
};
} // namespace

XYGraphSlider::ValueLabel::ValueLabel()
    : juce::Label ("Value", "NA")
{
}

juce::TextEditor* XYGraphSlider::ValueLabel::createEditorComponent()
{
    auto* editor = new ValueEditor (getName());
    // A callback set on the label later reaches the next editor, not this one.
    editor->onReturnPressed = onReturn;
    editor->applyFontToAllText (getLookAndFeel().getLabelFont (*this));
    copyAllExplicitColoursTo (*editor);
    return editor;
}
