#pragma once

#include <gui/mixins/MouseEventAnimator.h>
#include <gui/mixins/PluginParameterManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VuMeter;

/** A fader handle on a VuMeter's scale, bound to a parameter whose real value
    is a level in dB. It covers its meter and takes clicks only on its handle,
    which sits beside the bar on the axis side (left for an axis on the left,
    else right) with a pointer and a line across the bar at the parameter's level.

    Drags follow DragRule::handle: a plain drag moves the handle within the rows
    of the parameter's range and writes the level of its row; a Shift drag moves
    the normalised value by 0.0005 per pixel. A click without movement opens a
    text editor (Return applies the typed value, limited to the range); the
    wheel moves ten steps (vertical) or, with Shift, one step (horizontal). Geometry: the handle is
    13u/6 wide and u high, u the size unit. Message thread only. */
class VuMeterSlider : public juce::Component,
                      public juce::SettableTooltipClient,
                      public juce::TextEditor::Listener,
                      public MouseEventAnimator,
                      public PluginParameterManager
{
public:
    explicit VuMeterSlider (PluginParameter* parameter);
    ~VuMeterSlider() override;

    void setSizeUnit (int u);
    int getSizeUnit() const noexcept { return sizeUnit; }

    /** The handle in this component's (= the meter's) coordinates. */
    juce::Rectangle<int> getHandleBounds() const;
    /** Rows of the parameter's maximum and minimum. */
    juce::Range<int> getDragLimits() const;

    bool isEditorOpen() const noexcept { return editor != nullptr && editor->isVisible(); }
    void closeEditor();
    juce::TextEditor* getEditor() const noexcept { return editor.get(); }

    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;
    void parentHierarchyChanged() override;
    void parentSizeChanged() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void parameterAssigned() override;

private:
    VuMeter* getMeter() const;
    void placeHandle();
    void openEditor();
    void setLevel (float db);

    int sizeUnit = 16;
    int handleCentreY = 0;
    int dragStartCentreY = 0;
    int previousY = 0;
    bool dragging = false;
    bool moved = false;
    bool gestureOpen = false;
    std::unique_ptr<juce::TextEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuMeterSlider)
};
