/*
 * Runs one editing session of a label that is otherwise hidden: open() shows it and starts the
 * text editor, and closing that editor delivers an edited text and hides the label again. The text
 * at opening is remembered to tell an edit from a mere look.
 */
#include "BandHandleValueEditor.h"

#include <gui/effects/DirectCachedImage.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

BandHandleValueEditor::BandHandleValueEditor()
    : juce::Label ("Value", "NA")
{
    // A single click edits, a double click does not, and losing the focus keeps the text instead
    // of discarding it.
    setEditable (true, false, false);
    setJustificationType (juce::Justification::centred);
    DirectCachedImage::bufferToImage (*this);
    setOpaque (false);
    setEnabled (false);
    setVisible (false);
    setInterceptsMouseClicks (false, false);
}

void BandHandleValueEditor::open (const juce::String& text)
{
    setText (text, juce::dontSendNotification);
    // Visible and enabled come before showEditor(), because JUCE gives no keyboard focus to a
    // component that is hidden or disabled.
    setVisible (true);
    setEnabled (true);
    showEditor();
}

bool BandHandleValueEditor::canModalEventBeSentToComponent (const juce::Component* target)
{
    return target != nullptr && target == getParentComponent();
}

void BandHandleValueEditor::editorShown (juce::TextEditor* editor)
{
    textChanged = false;

    if (editor != nullptr)
    {
        openedText = editor->getText();
        editor->setBorder ({});
        editor->setIndents (0, 0);
        editor->setBounds (0, 0, juce::jmax (0, getWidth() - 2), getHeight());
        editor->setJustification (getJustificationType());

        auto& lookAndFeel = getLookAndFeel();
        if (auto* kr = LookAndFeel_KR::find (lookAndFeel))
            editor->applyFontToAllText (kr->getFontForHeight ((float) getHeight()));
        editor->setColour (juce::TextEditor::backgroundColourId, lookAndFeel.findColour (juce::Slider::textBoxBackgroundColourId));
        editor->setColour (juce::TextEditor::textColourId, lookAndFeel.findColour (LookAndFeel_KR::secondaryTextColourId));
        editor->onTextChange = [this]
        { textChanged = true; };
    }

    juce::Label::editorShown (editor);
}

void BandHandleValueEditor::editorAboutToBeHidden (juce::TextEditor* editor)
{
    // Both the label's own callbacks and onCommit may delete this component, so the checker is
    // asked after each before a member is touched.
    juce::Component::BailOutChecker checker (this);
    juce::Label::editorAboutToBeHidden (editor);
    if (checker.shouldBailOut())
        return;

    // The editor reports edits asynchronously; a close that comes first
    // (focus loss) still sees the edit by its text.
    if (editor != nullptr && (textChanged || editor->getText() != openedText) && onCommit != nullptr)
        onCommit (editor->getText());
    textChanged = false;

    if (checker.shouldBailOut())
        return;
    setVisible (false);
    setEnabled (false);
}
