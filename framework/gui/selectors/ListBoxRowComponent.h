#pragma once

#include <gui/lookandfeel/MouseCursorRole.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** One row of a PluginParameterListBox: its text, a translucent band while the
    row is the list's selection (under the mouse or moved by the arrow keys), a
    tick box while it is the current choice (highlighted).

    A press that moves by more than half a row is a drag, which the list's
    viewport turns into scrolling; only a press released close to where it went
    down is handed on to the list as a click.
*/
class ListBoxRowComponent : public juce::Component,
                            public juce::SettableTooltipClient,
                            public MouseCursorRole
{
public:
    ListBoxRowComponent();

    /** Sets what the row shows and repaints when any of it changed. */
    void setRow (const juce::String& text, int heightOfText, bool selected, bool highlighted);

    const juce::String& getRowText() const noexcept { return rowText; }
    int getTextHeight() const noexcept { return textHeight; }
    bool getIsSelected() const noexcept { return isSelected; }
    bool getIsHighlighted() const noexcept { return isHighlighted; }

    /** The horizontal text indent for a text height: 1.35 text heights, rounded. */
    static int getTextIndentFor (int heightOfText);

    juce::MouseCursor::StandardCursorType getCursorRole() const override { return juce::MouseCursor::PointingHandCursor; }

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::String rowText;
    int textHeight = 16;
    bool isSelected = false;
    bool isHighlighted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListBoxRowComponent)
};
