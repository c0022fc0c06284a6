#pragma once

#include "XYGraphSlider.h"

#include <functional>

/** The slider's value label ("Value", text "NA" until a value is typed), whose
    editor reports Return. The label closes its editor the same way on Return
    and on a loss of focus, so the confirmation of a typed value is taken where
    only the Return key arrives: the editor's own returnPressed. */
class XYGraphSlider::ValueLabel : public juce::Label
{
public:
    ValueLabel();

    /** Called when Return is pressed in the editor, before it closes. */
    std::function<void()> onReturn;

protected:
    juce::TextEditor* createEditorComponent() override;
};
