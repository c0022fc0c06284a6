#include "XYGraphSlider.h"

#include <gui/graphs/XYGraph.h>
#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

// Return confirms a typed value. The label closes its editor the same way on
// Return and on a loss of focus, so the confirmation is taken where only the
// Return key arrives: the editor's own returnPressed.
class XYGraphSlider::ValueLabel : public juce::Label
{
public:
    ValueLabel() : juce::Label ("Value", "NA") {}

    std::function<void()> onReturn;

protected:
    juce::TextEditor* createEditorComponent() override
    {
        auto* editor = new ValueEditor (getName());
        editor->onReturnPressed = onReturn;
        editor->applyFontToAllText (getLookAndFeel().getLabelFont (*this));
        copyAllExplicitColoursTo (*editor);
        return editor;
    }

private:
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
};

XYGraphSlider::XYGraphSlider (PluginParameter* value, PluginParameter* enable, PluginParameter* remove)
    : valueParameter (value), enableParameter (enable), removeParameter (remove)
{
    setOpaque (false);
    setRepaintsOnMouseActivity (false);
    setBufferedToImage (true);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (false);
    intervalMs = 40;

    for (auto* parameter : { valueParameter, enableParameter, removeParameter })
        if (parameter != nullptr)
            parameter->addChangeListener (this);

    if (removeParameter != nullptr)
    {
        removeButton = std::make_unique<PluginParameterToggleButton> (removeParameter, juce::String(), SymbolStyle::cross);
        removeButton->setTooltip ("Remove this slider");
        removeButton->setClickingTogglesState (false);
        removeButton->onClick = [this] { removeSlider(); };
        addAndMakeVisible (*removeButton);
    }

    if (enableParameter != nullptr)
    {
        enableButton = std::make_unique<PluginParameterToggleButton> (enableParameter, juce::String(), SymbolStyle::power);
        enableButton->setTooltip ("Enable or disable this slider");
        addAndMakeVisible (*enableButton);
    }

    valueLabel = std::make_unique<ValueLabel>();
    valueLabel->setEditable (true, false, false);
    valueLabel->setJustificationType (juce::Justification::centred);
    valueLabel->setBufferedToImage (true);
    valueLabel->setOpaque (false);
    valueLabel->setInterceptsMouseClicks (false, false);
    valueLabel->setEnabled (false);
    valueLabel->onEditorShow = [this] { valueEditorShown(); };
    valueLabel->onEditorHide = [this] { valueEditorHidden(); };
    valueLabel->onReturn = [this] { valueAccepted = true; };
    addChildComponent (*valueLabel);
}

XYGraphSlider::~XYGraphSlider()
{
    for (auto* parameter : { valueParameter, enableParameter, removeParameter })
        if (parameter != nullptr)
            parameter->removeChangeListener (this);

    valueLabel.reset();
    removeButton.reset();
    enableButton.reset();
}

//==============================================================================
XYGraph* XYGraphSlider::getGraph() const
{
    return dynamic_cast<XYGraph*> (getParentComponent());
}

juce::Point<int> XYGraphSlider::getTopLevelPosition (const juce::MouseEvent& event) const
{
    auto* top = getTopLevelComponent();
    return top->getLocalPoint (nullptr, event.getScreenPosition());
}

juce::Label& XYGraphSlider::getValueLabel() noexcept
{
    return *valueLabel;
}

bool XYGraphSlider::isEditingValue() const noexcept
{
    return valueLabel->isBeingEdited();
}

bool XYGraphSlider::isSliderEnabled() const noexcept
{
    return enableParameter == nullptr || enableParameter->getStepIndex() != 0;
}

float XYGraphSlider::getHighlightLevel() const noexcept
{
    return isEditingValue() ? 1.0f : std::abs (getAnimationValue());
}

void XYGraphSlider::setUnitSize (int newUnitSize)
{
    if (newUnitSize == unitSize)
        return;
    unitSize = newUnitSize;
    resized();
}

void XYGraphSlider::setLineInsets (int left, int right)
{
    leftInset = left;
    rightInset = right;
    repaint();
}

//==============================================================================
void XYGraphSlider::constrainPosition (juce::Point<int>&)
{
}

void XYGraphSlider::updatePosition()
{
}

void XYGraphSlider::removeSlider()
{
    if (enableParameter != nullptr)
        enableParameter->setStepIndex (0);
    if (removeParameter == nullptr)
        hideSlider();
}

void XYGraphSlider::hideSlider()
{
    if (isShowing() && LookAndFeel_KR::find (*this) != nullptr)
    {
        setEnabled (false);
        setVisibleWithFade (*this, false);
        return;
    }

    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    setVisible (false);
    setEnabled (false);
}

void XYGraphSlider::showSlider()
{
    if (! isVisible() || getAlpha() < 1.0f)
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
        setEnabled (true);
        setVisible (true);
        setAlpha (1.0f);
        updatePosition();
        repaint();
    }

    for (auto* button : { removeButton.get(), enableButton.get() })
        if (button != nullptr)
            button->fadeToRest (0);
    if (removeButton != nullptr)
        removeButton->setToggleState (false, juce::dontSendNotification);
}

void XYGraphSlider::showValueEditor()
{
    if (valueParameter == nullptr)
        return;

    valueLabel->setText (valueParameter->getCurrentValueAsText(), juce::dontSendNotification);
    valueLabel->setVisible (true);
    valueLabel->setEnabled (true);
    valueLabel->showEditor();
}

void XYGraphSlider::valueEditorShown()
{
    valueAccepted = false;
    auto* editor = valueLabel->getCurrentTextEditor();
    if (editor == nullptr)
        return;

    editor->setBorder ({});
    editor->setBounds (0, 0, valueLabel->getWidth() - 2, valueLabel->getHeight());
    editor->setIndents (0, 0);
    editor->setJustification (valueLabel->getJustificationType());

    if (auto* lookAndFeel = LookAndFeel_KR::find (*this))
    {
        editor->applyFontToAllText (lookAndFeel->getFontForHeight ((float) valueLabel->getHeight()));
        editor->setColour (juce::TextEditor::backgroundColourId, lookAndFeel->findColour (juce::Slider::textBoxBackgroundColourId));
        editor->setColour (juce::TextEditor::textColourId, lookAndFeel->findColour (LookAndFeel_KR::secondaryTextColourId));
        editor->applyColourToAllText (lookAndFeel->findColour (LookAndFeel_KR::secondaryTextColourId));
    }
}

void XYGraphSlider::valueEditorHidden()
{
    if (valueParameter != nullptr && valueAccepted)
        valueParameter->setRealValue (valueParameter->getRealValueForText (valueLabel->getText()));

    valueAccepted = false;
    valueLabel->setVisible (false);
    valueLabel->setEnabled (false);
    repaint();
}

//==============================================================================
void XYGraphSlider::mouseEnter (const juce::MouseEvent& event)
{
    startFromMouseEvent (hover, 150, event);
}

void XYGraphSlider::mouseExit (const juce::MouseEvent& event)
{
    startFromMouseEvent (rest, 300, event);
}

void XYGraphSlider::mouseDown (const juce::MouseEvent& event)
{
    startFromMouseEvent (press, 0, event);
    lastPointerPosition = getTopLevelPosition (event);
    if (valueParameter != nullptr)
        valueParameter->beginChangeGesture();
}

void XYGraphSlider::mouseDrag (const juce::MouseEvent&)
{
}

void XYGraphSlider::mouseUp (const juce::MouseEvent& event)
{
    startFromMouseEvent (release, 150, event);
    if (valueParameter != nullptr)
        valueParameter->endChangeGesture();
    if (! event.mouseWasDraggedSinceMouseDown())
        showValueEditor();
}

void XYGraphSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (valueParameter != nullptr && resetOnDoubleClick)
        valueParameter->resetToDefault();
}

void XYGraphSlider::resized()
{
    updatePosition();
    repaint();
}

void XYGraphSlider::moved()
{
    repaint();
}

void XYGraphSlider::parentSizeChanged()
{
    updatePosition();
}

void XYGraphSlider::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (valueParameter != nullptr && source == static_cast<juce::ChangeBroadcaster*> (valueParameter))
    {
        updatePosition();
    }
    else if (removeParameter != nullptr && source == static_cast<juce::ChangeBroadcaster*> (removeParameter))
    {
        if (removeParameter->getStepIndex() != 0)
            showSlider();
        else
            hideSlider();
    }
    else if (enableParameter != nullptr && source == static_cast<juce::ChangeBroadcaster*> (enableParameter))
    {
        if (enableParameter->getStepIndex() != 0 && removeParameter != nullptr)
            removeParameter->setStepIndex (1);
        resized();
    }
}
