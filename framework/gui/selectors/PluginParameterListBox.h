#pragma once

#include <gui/lookandfeel/MouseCursorRole.h>
#include <gui/mixins/PluginParameterManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A list box that is its own model: one ListBoxRowComponent per text. Bound to
    a PluginParameter its rows are the parameter's value labels and the current
    row (the highlighted one, drawn with a tick) follows the parameter's step.

    It never writes to the parameter: Return, Escape, a row click and the loss
    of keyboard focus only broadcast a change message, and the owner decides.
    Its selection (the row under the mouse or moved by the arrow keys) is
    separate from the highlighted row.

    It listens to its own keys (a key listener on itself): key listeners are
    asked before juce::ListBox's own handler.

    Message thread only.
*/
class PluginParameterListBox : public juce::ListBox,
                               public juce::ChangeBroadcaster,
                               public juce::ListBoxModel,
                               public juce::KeyListener,
                               public PluginParameterManager,
                               public MouseCursorRole
{
public:
    PluginParameterListBox();
    ~PluginParameterListBox() override;

    /** The row's text; empty outside the rows. */
    virtual juce::String getRowText (int index) const;

    /** Selects a row (scrolled into view, the others deselected) when it is a
        row and not already the first selected one. */
    virtual void setSelectedRow (int index);

    /** The first selected row, -1 when none. */
    virtual int getSelectedRowIndex() const;

    /** Marks the current choice: selected, and the rows refreshed. */
    void setHighlightedRow (int row);
    int getHighlightedRow() const noexcept { return highlightedRow; }

    void setTextHeight (int height);
    int getTextHeight() const noexcept { return textHeight; }

    /** Sets one row's text, growing the rows when needed. */
    void setRowText (const juce::String& text, int index);

    /** Removes every row. */
    void clearRows();

    /** Whether hovering selects rows (switched off by the arrow keys, on again
        by the next mouse click on a row). */
    bool isMouseMoveSelecting() const noexcept { return mouseMoveSelects; }

    juce::MouseCursor::StandardCursorType getCursorRole() const override { return juce::MouseCursor::PointingHandCursor; }

    //==============================================================================
    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void parameterAssigned() override;

    void paint (juce::Graphics&) override;
    void lookAndFeelChanged() override {}
    void focusLost (FocusChangeType) override;

    using juce::ListBox::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;

private:
    void setMouseMoveSelecting (bool shouldSelect);

    std::vector<juce::String> rowTexts;
    int textHeight = 16;
    int highlightedRow = -1;
    bool mouseMoveSelects = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterListBox)
};
