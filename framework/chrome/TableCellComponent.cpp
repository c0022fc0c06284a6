/*
 * Draws a table cell and sorts mouse gestures into clicks, double clicks and row drags. A press is
 * held back until the release: mouseDrag may turn it into a drag, otherwise mouseUp passes the
 * gesture on to the row component. Return in the in-place editor hands the new text to
 * TableComponent::cellEdited. Ids and state flags come from
 * TableComponent::refreshComponentForCell, which reuses cells for different rows.
 */
#include "TableCellComponent.h"

#include "TableComponent.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

namespace
{
constexpr double cellToFontDivisor =
#if JUCE_IOS || JUCE_ANDROID
    2.0;
#else
    1.4;
#endif
} // namespace

TableCellComponent::TableCellComponent (TableComponent& tableOwner)
    : owner (tableOwner)
{
    setRepaintsOnMouseActivity (false);
    setInterceptsMouseClicks (true, false);
    setOpaque (false);
}

bool TableCellComponent::releaseClicks (juce::Point<int> offset, int cellHeight)
{
    // With a cell height of 16 the limit is 8: an offset of (6, 6) rounds to 8 and clicks, (7, 6)
    // rounds to 9 and does not.
    const auto distance = (int) std::lround (std::hypot ((double) offset.x, (double) offset.y));
    return distance <= cellHeight / 2.0;
}

bool TableCellComponent::moveStartsDrag (juce::Point<int> offset, int cellHeight)
{
    const int horizontal = std::abs (offset.x);
    return horizontal >= cellHeight && horizontal > std::abs (offset.y);
}

int TableCellComponent::getFontHeightFor (int cellHeight)
{
    // Adding 0.5 before the cast rounds to nearest: a height of 16 gives 11 with the divisor 1.4
    // and 8 with 2.0.
    return (int) (cellHeight / cellToFontDivisor + 0.5);
}

void TableCellComponent::openEditor()
{
    showEditor();

    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    // The editor exists only after showEditor. If no LookAndFeel_KR is found it stays open, just
    // without the styling below.
    auto* editor = getCurrentTextEditor();

    if (lookAndFeel == nullptr || editor == nullptr)
        return;

    const int f = getFontHeightFor (getHeight());
    const auto textColour = lookAndFeel->findColour (LookAndFeel_KR::textColourId);
    // The same indent of half the font height as in paint, so the text does not jump when editing
    // starts.
    editor->setBounds (f / 2, 0, getWidth() - f / 2, getHeight());
    editor->setJustification (juce::Justification::centredLeft);
    editor->setColour (juce::TextEditor::textColourId, textColour);
    editor->applyFontToAllText (lookAndFeel->getFontForIntHeight (f));
    // Setting textColourId affects text typed from now on; the text already in the editor has to
    // be recoloured separately.
    editor->applyColourToAllText (textColour);
}

void TableCellComponent::mouseDown (const juce::MouseEvent&)
{
    repaint();
}

void TableCellComponent::mouseDrag (const juce::MouseEvent& e)
{
    repaint();

    if (dragging || ! moveStartsDrag (e.getOffsetFromDragStart(), getHeight()))
        return;

    // Set even when no row drag can start below, so the release of such a move is not taken for a
    // click. It also lets one press start at most one drag; mouseUp clears it.
    dragging = true;

    if (owner.areRowsDraggable() && owner.getNumSelectedRows() == 1)
    {
        const auto selected = owner.getSelectedRows();
        const auto description = owner.getDragSourceDescription (selected);

        // TableComponent answers with an empty var when there is no row to drag, and with the row
        // id as an int otherwise.
        if (description.isInt() || description.isInt64())
        {
            // Otherwise the viewport would scroll with the same mouse movement that carries the
            // row.
            owner.getViewport()->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
            owner.startDragAndDrop (e.getEventRelativeTo (&owner), selected, description, false);
        }
    }
}

void TableCellComponent::mouseUp (const juce::MouseEvent& e)
{
    repaint();
    auto* parent = getParentComponent();

    if (dragging)
    {
        dragging = false;
        if (parent != nullptr)
            parent->mouseUp (e.getEventRelativeTo (parent));
        return;
    }

    if (parent == nullptr || ! releaseClicks (e.getOffsetFromDragStart(), getHeight()))
        return;

    // The row component acts on a release only when it counts as a click, which
    // JUCE's source denies to presses held longer than 300 ms; the cell has
    // already decided that this press is a click, so the parent hears one.
    const auto relative = e.getEventRelativeTo (parent);
    const juce::MouseEvent asClick (relative.source, relative.position, relative.mods, relative.pressure,
                                    relative.orientation, relative.rotation, relative.tiltX, relative.tiltY,
                                    parent, relative.originalComponent, relative.eventTime,
                                    relative.mouseDownPosition, relative.mouseDownTime,
                                    relative.getNumberOfClicks(), false);

    // Handling the press can run callbacks that delete the row component, so it is checked again
    // before the release is sent.
    juce::Component::SafePointer<juce::Component> safeParent (parent);

    // The first click of a pair has already gone out as a press and release; the second release
    // sends the double click alone.
    if (e.getNumberOfClicks() >= 2)
    {
        parent->mouseDoubleClick (asClick);
        return;
    }

    // The left button flag is added and the click count set to 1, so the row sees a plain single
    // press whatever the release event carried.
    const juce::MouseEvent asPress (relative.source, relative.position, relative.mods.withFlags (juce::ModifierKeys::leftButtonModifier),
                                    relative.pressure, relative.orientation, relative.rotation, relative.tiltX, relative.tiltY,
                                    parent, relative.originalComponent, relative.eventTime,
                                    relative.mouseDownPosition, relative.mouseDownTime, 1, false);
    parent->mouseDown (asPress);

    if (safeParent != nullptr)
        parent->mouseUp (asClick);
}

void TableCellComponent::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    const auto text = getText();

    if (lookAndFeel == nullptr || text.isEmpty() || isBeingEdited())
        return;

    bool buttonHeldHere = false;
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() == this)
            buttonHeldHere = true;

    // The current row keeps its accent colour even in a disabled table; the pressed and
    // highlighted colours need an enabled one.
    int colourId = LookAndFeel_KR::secondaryTextColourId;
    if (current)
        colourId = LookAndFeel_KR::accentColourId;
    else if (buttonHeldHere && isEnabled())
        colourId = LookAndFeel_KR::accentColourId;
    else if (highlighted && isEnabled())
        colourId = LookAndFeel_KR::textColourId;

    const int f = getFontHeightFor (getHeight());
    g.setColour (lookAndFeel->findColour (colourId));
    g.setFont (lookAndFeel->getFontForIntHeight (f));
    // Long text is squeezed to as little as half its width before it is shortened.
    g.drawFittedText (text, f / 2, 0, getWidth() - f / 2, getHeight(), juce::Justification::centredLeft, 1, 0.5f);
}

void TableCellComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (getCurrentTextEditor() == nullptr)
        return;

    // Copied first because closing the editor destroys it; the reference must not be used after
    // setText or hideEditor.
    const auto newText = editor.getText();
    juce::Component::SafePointer<TableCellComponent> safeThis (this);

    setText (newText, juce::dontSendNotification);
    // Passing true discards the editor's contents; nothing is lost, since the label received the
    // new text above.
    hideEditor (true);

    // A cell without a row has the id -1 and reports nothing. The pointer is checked because label
    // callbacks may have deleted the cell.
    if (safeThis != nullptr && rowId >= 0)
        owner.cellEdited (rowId, columnId, newText);
}
