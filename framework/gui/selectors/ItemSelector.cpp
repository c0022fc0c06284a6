/*
 * Keeps the item texts, the selected index, the list's rows and the bound parameter's step in
 * line. Choices by arrows, list or parameter change go through selectItem, which stores the index
 * before passing it on, so a change message coming back finds it equal and stops there. showPopup
 * attaches the list to popupParent and detaches it again; positionPopup derives its bounds from
 * the control's height and place.
 */
#include "ItemSelector.h"

#include <gui/lookandfeel/ComponentFades.h>

#include <cmath>

namespace
{
// These must equal MouseEventAnimator::press and MouseEventAnimator::release.
constexpr juce::uint8 animationPress = 2;
constexpr juce::uint8 animationRelease = 3;

// The list's frame around its rows, on each side.
constexpr int listFrame = 3;
} // namespace

ItemSelector::ItemSelector (PluginParameter* parameterToBind, juce::Component* popupParentToUse)
    : PluginParameterDropDownBase (parameterToBind, popupParentToUse),
      shadower (makeDropShadow (1))
{
    shadower.setOwner (&listBox);
    listBox.addChangeListener (this);

    // A virtual call from a base constructor would not reach this class's parameterAssigned, so
    // the call is made here, where listBox already exists.
    if (parameterToBind != nullptr)
        setParameter (parameterToBind);
}

ItemSelector::~ItemSelector()
{
    itemTexts.clear();
    listBox.removeChangeListener (this);
    listBox.setLookAndFeel (nullptr);

    if (auto* holder = listBox.getParentComponent())
        holder->removeChildComponent (&listBox);
}

//==============================================================================
void ItemSelector::showPopup (bool show)
{
    if (show)
    {
        if (itemTexts.size() < 2 || popupParent == nullptr)
            return;

        positionPopup();
        listBox.setOpaque (true);
        listBox.setAlpha (1.0f);
        listBox.setVisible (true);
        popupParent->addChildComponent (listBox);
        listBox.toFront (false);
        listBox.grabKeyboardFocus();
        return;
    }

    // Closing always works, also when the items have gone below two while open.
    if (LookAndFeel_KR::find (*this) != nullptr)
        setVisibleWithFade (listBox, false);
    else
        listBox.setVisible (false);

    // isPopupOpen also requires a parent, so the list counts as closed from here on.
    if (auto* holder = listBox.getParentComponent())
        holder->removeChildComponent (&listBox);
}

void ItemSelector::positionPopup()
{
    if (LookAndFeel_KR::find (*this) == nullptr || popupParent == nullptr)
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    // The control may sit deeper in the hierarchy, so its origin is converted to popupParent's
    // coordinates, in which the list is placed.
    const auto topLeft = popupParent->getLocalPoint (this, juce::Point<int>());
    const auto x = topLeft.x;
    const auto y = topLeft.y;
    const auto parentHeight = popupParent->getHeight();
    const auto itemCount = (int) itemTexts.size();

    // Rows are 1.4 times the control's height, rounded: 20 gives 28. The minimum of 1 keeps the
    // divisions below valid.
    const auto r = juce::jmax (1, (int) std::floor (h * 1.4 + 0.5));

    int top = 0;
    int rows = 0;

    if (y < parentHeight / 2)
    {
        // Below the control: with a parent height of 400, y 50 and r 28, (400 - 56 - 50) / 28
        // leaves 10 rows at most. The list then starts at 78 and ends at 364.
        rows = juce::jmax (0, juce::jmin ((parentHeight - 2 * r - y) / r, itemCount));
        top = y + r;
    }
    else
    {
        // Above the control: with y 300 and r 28 at most 9 rows fit, and the list, 258 high with
        // its frame, runs from 42 down to the control's top edge.
        rows = juce::jmax (0, juce::jmin ((y - r) / r, itemCount));
        top = y - (r * rows + 2 * listFrame);
    }

    const auto height = r * rows + 2 * listFrame;
    listBox.setBounds (x, top, w, height);

    const auto textHeight = juce::jmax (h, 1);
    listBox.setRowHeight (r);
    listBox.setTextHeight (textHeight);

    if (auto* viewport = listBox.getViewport())
    {
        viewport->setScrollBarThickness ((int) std::floor (2.0 * textHeight / 3.0));
        viewport->setBounds (listFrame, listFrame, juce::jmax (0, w - 2 * listFrame), juce::jmax (0, height - 2 * listFrame));
    }

    // The step can have moved before its change message arrives, so it is read again on opening.
    if (parameter != nullptr && (int) parameter->getStepIndex() != selectedIndex)
        selectedIndex = (int) parameter->getStepIndex();

    listBox.setSelectedRow (selectedIndex);
    listBox.setHighlightedRow (selectedIndex);

    if (&listBox.getLookAndFeel() != &getLookAndFeel())
        listBox.setLookAndFeel (&getLookAndFeel());
}

void ItemSelector::selectPreviousItem()
{
    if (itemTexts.empty())
        return;

    // Wraps from the first item to the last; an index of -1 goes there too.
    selectItem (selectedIndex <= 0 ? (int) itemTexts.size() - 1 : selectedIndex - 1);
}

void ItemSelector::selectNextItem()
{
    if (itemTexts.empty())
        return;

    const auto next = selectedIndex + 1;
    selectItem (next >= (int) itemTexts.size() ? 0 : next);
}

void ItemSelector::selectItem (int index)
{
    // A negative index passes: it becomes the selection, getItemText then returns an empty string,
    // and the parameter keeps its step.
    if (index >= (int) itemTexts.size() || index == selectedIndex)
        return;

    selectedIndex = index;

    if (parameter != nullptr && index >= 0)
        parameter->setStepIndex ((juce::uint16) index);

    listBox.setSelectedRow (index);
    listBox.setHighlightedRow (index);
    endEditing();

    if (isShowing())
        repaint();
}

juce::String ItemSelector::getSelectedItemText()
{
    return getItemText (selectedIndex);
}

juce::String ItemSelector::getItemText (int index) const
{
    return juce::isPositiveAndBelow (index, (int) itemTexts.size()) ? itemTexts[(size_t) index] : juce::String();
}

void ItemSelector::setItemText (const juce::String& text, int index)
{
    if (index < 0)
        return;

    // An empty text for a new index would stop at the equality check below, so the list gets its
    // row here. With 2 items, index 4 makes 5.
    if ((size_t) index >= itemTexts.size())
    {
        itemTexts.resize ((size_t) index + 1);
        // The list keeps one row per item, also for the new empty ones.
        listBox.setRowText (itemTexts[(size_t) index], index);
    }

    if (itemTexts[(size_t) index] == text)
        return;

    itemTexts[(size_t) index] = text;
    listBox.setRowText (text, index);

    if (isShowing() && index == selectedIndex)
        repaint();

    // A new item can change the number of rows, and with it the height of the open list.
    if (isPopupOpen())
        positionPopup();
}

bool ItemSelector::isPopupOpen() const
{
    return listBox.isVisible() && listBox.getParentComponent() != nullptr;
}

//==============================================================================
void ItemSelector::mouseDown (const juce::MouseEvent& e)
{
    // The second press of a double click would otherwise toggle the popup shut again.
    if (itemTexts.size() < 2 || e.getNumberOfClicks() > 1 || ! isControlEnabled())
        return;

    if (isShowing())
        showPopup (! listBox.isVisible());

    startFromMouseEvent (animationPress, 0, e);
}

void ItemSelector::mouseUp (const juce::MouseEvent& e)
{
    startFromMouseEvent (animationRelease, 150, e);
}

void ItemSelector::enablementChanged()
{
    PluginParameterDropDownBase::enablementChanged();
    // The list is a child of popupParent, not of this control, so it does not inherit the enabled
    // state.
    listBox.setEnabled (isEnabled());
}

void ItemSelector::textEditorReturnKeyPressed (juce::TextEditor& textEditor)
{
    // Without a valid selection the typed text is dropped, but editing still ends.
    if (juce::isPositiveAndBelow (selectedIndex, (int) itemTexts.size()))
        setItemText (textEditor.getText(), selectedIndex);

    endEditing();
}

//==============================================================================
void ItemSelector::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &listBox)
    {
        const auto row = listBox.getHighlightedRow();
        if (row != selectedIndex && juce::isPositiveAndBelow (row, (int) itemTexts.size()))
            selectItem (row);

        // Focus on this control or a child of it keeps the popup open; focus elsewhere, or none at
        // all, closes it.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == nullptr || ! (focused == this || isParentOf (focused)))
            showPopup (false);

        return;
    }

    if (parameter != nullptr && source == parameter)
    {
        const auto step = (int) parameter->getStepIndex();
        if (step != selectedIndex)
            selectItem (step);
    }
}

void ItemSelector::parameterAssigned()
{
    listBox.setParameter (parameter);

    if (parameter != nullptr)
    {
        itemTexts.clear();
        const auto count = parameter->getNumValueLabels();
        for (int i = 0; i < count; ++i)
            itemTexts.push_back (parameter->getValueLabel (i));

        // The index is set directly, not through selectItem, so binding does not write the step
        // back to the parameter.
        const auto step = (int) parameter->getStepIndex();
        listBox.setSelectedRow (step);
        listBox.setHighlightedRow (step);
        selectedIndex = step;
    }
    else
    {
        // Unbinding also drops texts set through setItemText.
        itemTexts.clear();
        selectedIndex = 0;
    }

    setEnabled (parameter != nullptr);
    repaint();
}
