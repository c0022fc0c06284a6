#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TableComponent;

/** One cell of a TableComponent: a label that paints its own text in the
    table's state colours, can be edited in place, turns a press into a click
    on its row and starts dragging its row after a mainly horizontal move of at
    least its own height. Paints nothing under another look-and-feel than
    LookAndFeel_KR. Message thread only. */
class TableCellComponent : public juce::Label
{
public:
    explicit TableCellComponent (TableComponent& owner);

    int getRowId() const noexcept { return rowId; }
    void setRowId (int id) noexcept { rowId = id; }
    int getColumnId() const noexcept { return columnId; }
    void setColumnId (int id) noexcept { columnId = id; }
    bool isCurrent() const noexcept { return current; }
    void setCurrent (bool isCurrentRow) noexcept { current = isCurrentRow; }
    bool isHighlighted() const noexcept { return highlighted; }
    void setHighlighted (bool isHighlightedRow) noexcept { highlighted = isHighlightedRow; }

    /** A release this far from the press (pixels, rounded Euclidean) still
        clicks when it is at most half the cell height. */
    static bool releaseClicks (juce::Point<int> offsetFromPress, int cellHeight);

    /** A move starts a row drag when its rounded horizontal distance is at
        least the cell height and larger than the vertical distance. */
    static bool moveStartsDrag (juce::Point<int> offsetFromPress, int cellHeight);

    /** The font height of the cell text for a cell height. */
    static int getFontHeightFor (int cellHeight);

    /** Opens the editor styled like the cell text. */
    void openEditor();

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

private:
    TableComponent& owner;
    bool highlighted = false;
    bool current = false;
    int rowId = -1;
    int columnId = -1;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableCellComponent)
};
