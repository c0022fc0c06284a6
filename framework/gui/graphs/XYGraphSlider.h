#pragma once

#include <core/PluginParameter.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/mixins/MouseEventAnimator.h>

class XYGraph;

/** A handle that lives as a child of an XYGraph and moves along one of its axes,
    bound to up to three parameters: the value it shows, an enable switch (the
    slider is dimmed while it is 0) and a remove switch (the slider exists while
    it is not 0; it fades in and out with it).

    A remove button (a cross) and an enable button (the power symbol) stand on the
    slider when their parameters are given. A click without dragging opens a text
    field; a typed value applies only when Return confirms it, rounded to the
    nearest step. A press opens a host gesture on the value parameter and the
    release closes it; a double-click resets the value unless switched off. The
    slider moves when the value parameter's change message arrives, never by
    itself. This base class ignores drags: XYGraphHorizontalSlider and
    XYGraphVerticalSlider move the value. Message thread only.
*/
class XYGraphSlider : public juce::Component,
                      public juce::ChangeListener,
                      public MouseEventAnimator,
                      public juce::SettableTooltipClient
{
public:
    XYGraphSlider (PluginParameter* valueParameter, PluginParameter* enableParameter, PluginParameter* removeParameter);
    ~XYGraphSlider() override;

    //==============================================================================
    /** Keeps a proposed top-left position inside the part of the graph the value
        parameter can reach; nothing in the base class. */
    virtual void constrainPosition (juce::Point<int>& position);

    /** Places the slider at its value on the graph; nothing in the base class. */
    virtual void updatePosition();

    /** The remove button's action: enable parameter to 0 (when given); without
        a remove parameter the slider hides. */
    virtual void removeSlider();

    /** Fades the slider out (at once when not showing or without LookAndFeel_KR). */
    virtual void hideSlider();

    /** Shows the slider at full opacity at its value. */
    virtual void showSlider();

    /** Opens the text field with the value parameter's current text. */
    virtual void showValueEditor();

    //==============================================================================
    void setUnitSize (int newUnitSize);
    int getUnitSize() const noexcept { return unitSize; }
    void setResetOnDoubleClick (bool shouldReset) noexcept { resetOnDoubleClick = shouldReset; }
    bool getResetOnDoubleClick() const noexcept { return resetOnDoubleClick; }

    /** Insets of the drawn line from the slider's ends, set by derived sliders. */
    void setLineInsets (int left, int right);

    PluginParameter* getValueParameter() const noexcept { return valueParameter; }
    PluginParameter* getEnableParameter() const noexcept { return enableParameter; }
    PluginParameter* getRemoveParameter() const noexcept { return removeParameter; }
    PluginParameterToggleButton* getRemoveButton() const noexcept { return removeButton.get(); }
    PluginParameterToggleButton* getEnableButton() const noexcept { return enableButton.get(); }
    juce::Label& getValueLabel() noexcept;
    bool isEditingValue() const noexcept;

    /** True unless the enable parameter exists and stands at 0. */
    bool isSliderEnabled() const noexcept;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void resized() override;
    void moved() override;
    void parentSizeChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    /** The graph axis a variant moves along. The placement, the drag and the
        painting below are written once for both axes; a variant passes its
        axis and says where its parts stand. */
    enum class Axis
    {
        x, ///< moves left and right, drawn as a vertical bar
        y  ///< moves up and down, drawn as a horizontal bar
    };

    /** Where a variant draws its handle. "Along" runs the way the dashed line
        does (down the bar of an x slider, right along the bar of a y slider),
        in the slider's own pixels; the line stands at the middle of the bar. */
    struct HandleGeometry
    {
        float lineStart, lineEnd;       ///< the dashed line, drawn only when it has length
        float fadeStart, fadeEnd;       ///< the fill fades to transparent between these
        float triangleTip, triangleBase; ///< the triangle, u wide at its base
        float enabledAlpha;             ///< the content colour's alpha while on (0.3 while off)
        juce::Rectangle<int> valueBox;  ///< the hovered value's box
    };

    /** The bar (thickness across its axis, the graph's full extent along the
        other) centred on the pixel of the value, which is limited to the graph's
        range on that axis; then constrainPosition. */
    void placeOnAxis (Axis axis, int thickness);

    /** Keeps the bar's centre between the pixels of the part of the graph's
        range the value parameter can reach; the other coordinate becomes 0.
        Nothing when that part is empty. */
    void constrainOnAxis (Axis axis, juce::Point<int>& position);

    /** The drag by DragRule::handle: right and up raise the value; the bar's
        centre follows the pointer, or with Shift the normalised value moves by
        0.0005 per pixel. The anchor moves only when the step changes. */
    void dragOnAxis (Axis axis, const juce::MouseEvent& event);

    /** Paints the handle (needs LookAndFeel_KR and a value parameter). */
    void paintHandle (Axis axis, juce::Graphics& g, const HandleGeometry& geometry);

    /** Both buttons' background mode (BackgroundMode). */
    void setButtonsBackgroundMode (juce::uint8 mode);

    XYGraph* getGraph() const;

    /** The pointer in the top-level component's coordinates. */
    juce::Point<int> getTopLevelPosition (const juce::MouseEvent& event) const;

    /** The hover level the painting uses: 1 while editing, else |animation value|. */
    float getHighlightLevel() const noexcept;

    PluginParameter* const valueParameter;
    PluginParameter* const enableParameter;
    PluginParameter* const removeParameter;
    std::unique_ptr<PluginParameterToggleButton> removeButton;
    std::unique_ptr<PluginParameterToggleButton> enableButton;
    juce::Point<int> lastPointerPosition;
    int unitSize = 12;
    bool resetOnDoubleClick = true;
    bool valueAccepted = false;
    int leftInset = 0, rightInset = 0;

private:
    class ValueLabel;

    void valueEditorShown();
    void valueEditorHidden();

    std::unique_ptr<ValueLabel> valueLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYGraphSlider)
};
