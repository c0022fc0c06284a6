/*
 * Feeds a juce::ListBox from a vector of texts, with row components that are reused as the list
 * scrolls. A click or Return moves the highlighted row before the change message goes out, so a
 * listener reads the new choice from getHighlightedRow; parameter changes move the same row
 * through changeListenerCallback. Edits to the texts are followed by updateContent, because the
 * list box keeps its own row count and row components. Selection and highlight can differ while
 * the user browses, and only the highlight carries the choice.
 */
#include "PluginParameterListBox.h"

#include "ListBoxRowComponent.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

PluginParameterListBox::PluginParameterListBox()
    : juce::ListBox ({}, nullptr)
{
    // The base gets no model in the initialiser list because rowTexts doesn't exist yet at that
    // point; here getNumRows can already answer.
    setModel (this);
    // Selecting on release rather than on press leaves a drag free to scroll the list without
    // changing the selection.
    setRowSelectedOnMouseDown (false);
    setMouseMoveSelecting (true);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);

    if (auto* viewport = getViewport())
    {
        viewport->setScrollBarsShown (true, false);
        viewport->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    }

    setOpaque (true);
    setBufferedToImage (true);
    addKeyListener (this);
}

PluginParameterListBox::~PluginParameterListBox()
{
    rowTexts.clear();
    removeKeyListener (this);

    // The parameter may outlive the list, so its listener entry has to go before this object does.
    if (parameter != nullptr)
        parameter->removeChangeListener (this);
    parameter = nullptr;

    // The rows are asked for again while the list box winds down; there are none.
    setModel (nullptr);
}

//==============================================================================
juce::String PluginParameterListBox::getRowText (int index) const
{
    return juce::isPositiveAndBelow (index, (int) rowTexts.size()) ? rowTexts[(size_t) index] : juce::String();
}

void PluginParameterListBox::setSelectedRow (int index)
{
    if (index < (int) rowTexts.size() && index != getSelectedRow (0))
        selectRow (index);
}

int PluginParameterListBox::getSelectedRowIndex() const
{
    return getSelectedRow (0);
}

// highlightedRow is stored before the calls below because refreshComponentForRow compares rows
// with it; updateContent then refreshes both the row that lost the tick and the one that gained
// it. An unchanged row returns early and leaves the selection alone: with row 2 highlighted and 5
// selected, passing 2 keeps 5 selected.
void PluginParameterListBox::setHighlightedRow (int row)
{
    if (row == highlightedRow)
        return;

    highlightedRow = row;
    selectRow (row);
    updateContent();
}

void PluginParameterListBox::setTextHeight (int height)
{
    if (height == textHeight)
        return;

    textHeight = height;
    updateContent();
}

void PluginParameterListBox::setRowText (const juce::String& text, int index)
{
    if (index < 0)
        return;

    if ((size_t) index >= rowTexts.size())
    {
        // Skipped rows come out empty: index 4 in a list of two makes five rows, with 2 and 3
        // blank. The update is needed here because an empty text equals the new row's content and
        // skips the block below.
        rowTexts.resize ((size_t) index + 1);
        updateContent();
    }

    if (rowTexts[(size_t) index] != text)
    {
        rowTexts[(size_t) index] = text;
        repaintRow (index);
        updateContent();
    }
}

void PluginParameterListBox::clearRows()
{
    // highlightedRow keeps its value, so a row added later at that index gets the tick.
    rowTexts.clear();
    updateContent();
}

void PluginParameterListBox::setMouseMoveSelecting (bool shouldSelect)
{
    mouseMoveSelects = shouldSelect;
    setMouseMoveSelectsRows (shouldSelect);
}

//==============================================================================
int PluginParameterListBox::getNumRows()
{
    return (int) rowTexts.size();
}

juce::Component* PluginParameterListBox::refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing)
{
    auto* rowComponent = dynamic_cast<ListBoxRowComponent*> (existing);

    if (rowComponent == nullptr)
    {
        // The list box hands over ownership of the existing component: it must be returned or
        // deleted here. The list box owns whatever is returned.
        delete existing;
        rowComponent = new ListBoxRowComponent();
    }

    if (juce::isPositiveAndBelow (row, (int) rowTexts.size()))
        rowComponent->setRow (rowTexts[(size_t) row], textHeight, isRowSelected, row == highlightedRow);
    else
        rowComponent->setRow ({}, textHeight, false, false);

    rowComponent->setOpaque (false);
    return rowComponent;
}

void PluginParameterListBox::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    // The highlight moves before the message is sent, as the message carries no row and listeners
    // have to ask for it.
    setHighlightedRow (row);
    sendChangeMessage();

    // Only a real mouse brings hover selection back; a touch has no hovering pointer.
    if (e.source.isMouse() && ! mouseMoveSelects)
        setMouseMoveSelecting (true);
}

//==============================================================================
void PluginParameterListBox::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (parameter == nullptr || source != parameter)
        return;

    const auto step = (int) parameter->getStepIndex();
    if (step != highlightedRow)
        setHighlightedRow (step);
}

void PluginParameterListBox::parameterAssigned()
{
    if (parameter != nullptr)
    {
        setName (parameter->getName (1024));
        setComponentID (parameter->getParameterID());

        rowTexts.clear();
        const auto count = parameter->getNumValueLabels();
        for (int i = 0; i < count; ++i)
            rowTexts.push_back (parameter->getValueLabel (i));

        updateContent();

        const auto step = (int) parameter->getStepIndex();
        // Selected separately because setHighlightedRow returns early when the step equals the old
        // highlighted row, for instance when the former and the new parameter are both at step 2.
        setSelectedRow (step);
        setHighlightedRow (step);
    }
    else
    {
        rowTexts.clear();
        updateContent();
    }

    setEnabled (parameter != nullptr);
    repaint();
}

//==============================================================================
void PluginParameterListBox::paint (juce::Graphics& g)
{
    if (auto* lf = LookAndFeel_KR::find (*this))
        lf->drawPanelBackground (g, getLocalBounds(), 0, 0);
}

void PluginParameterListBox::focusLost (FocusChangeType)
{
    // The highlight is unchanged here, and the message looks the same as one from a click.
    // Messages are delivered later and merged, so a click followed by a loss of focus can arrive
    // as one.
    sendChangeMessage();
}

bool PluginParameterListBox::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return juce::ListBox::keyPressed (key);

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        // With no row selected the current choice stays as it is.
        const auto selected = getSelectedRow (0);
        if (selected >= 0 && selected != highlightedRow)
            setHighlightedRow (selected);
        sendChangeMessage();
        // Returning true keeps juce::ListBox from handling the same key again.
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        sendChangeMessage();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::upKey))
    {
        // Hover selection would otherwise pull the selection back to the row under a resting
        // pointer when the list scrolls.
        setMouseMoveSelecting (false);
        selectRow (juce::jmax (0, getSelectedRow (0) - 1));
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::downKey))
    {
        setMouseMoveSelecting (false);
        // Starts at row 0 when nothing is selected (-1 + 1) and stops at the end: with three rows
        // and row 2 selected, the smaller of 2 and 3 is 2. An empty list gives -1.
        selectRow (juce::jmin ((int) rowTexts.size() - 1, getSelectedRow (0) + 1));
        return true;
    }

    return juce::ListBox::keyPressed (key);
}
