/*
 * Drives a menu supplied by the caller and uses its tick marks as the record of the current
 * choice: selectItem writes them, while the shown text and the previous and next steps read them.
 * Item identifiers are the parameter's step index plus one, since a menu result of 0 means that
 * nothing was picked. A press opens the menu, its result comes back later through menuFinished,
 * and both that and parameter changes end in selectItem. The menu is held by a plain pointer that
 * the destructor still uses, so it must outlive the control.
 */
#include "PluginParameterPopupMenu.h"

#include <cmath>
#include <vector>

namespace
{
constexpr juce::uint8 animationRest = 0;
constexpr juce::uint8 animationPress = 2;

bool isLeaf (const juce::PopupMenu::Item& item)
{
    return ! item.isSeparator && ! item.isSectionHeader && item.subMenu == nullptr;
}

/** Sets the ticks of one menu level and below; true when the level holds the identifier. */
bool tickItems (juce::PopupMenu& menu, int identifier)
{
    bool holdsIdentifier = false;

    // The iterator stays on one level and the recursion handles submenus, so an entry that opens a
    // submenu is ticked when the identifier lies anywhere below it. The loop never stops early,
    // which clears old ticks to the end and ticks every item that shares the identifier.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();

        if (item.isSeparator || item.isSectionHeader)
            item.isTicked = false;
        else if (item.subMenu != nullptr)
            item.isTicked = tickItems (*item.subMenu, identifier);
        else
            item.isTicked = (item.itemID == identifier);

        holdsIdentifier = holdsIdentifier || item.isTicked;
    }

    return holdsIdentifier;
}

/** The leaves in menu order, each submenu right after the entry that opens it. */
std::vector<const juce::PopupMenu::Item*> collectLeaves (const juce::PopupMenu* menu)
{
    // The pointers lead into the menu itself, so the list is valid only until items are added or
    // removed.
    std::vector<const juce::PopupMenu::Item*> leaves;

    if (menu != nullptr)
        for (juce::PopupMenu::MenuItemIterator it (*menu, true); it.next();)
            if (isLeaf (it.getItem()))
                leaves.push_back (&it.getItem());

    return leaves;
}
} // namespace

PluginParameterPopupMenu::PluginParameterPopupMenu (PluginParameter* parameterToBind,
                                                    juce::Component* popupParentToUse,
                                                    juce::PopupMenu* menuToShow)
    : PluginParameterDropDownBase (parameterToBind, popupParentToUse),
      menu (menuToShow),
      popupDirection (juce::PopupMenu::Options::PopupDirection::upwards)
{
    // Bound last because parameterAssigned calls selectItem, which uses menu. Without a parameter
    // this is skipped, so the control stays enabled and the menu keeps the ticks it came with.
    if (parameterToBind != nullptr)
        setParameter (parameterToBind);
}

PluginParameterPopupMenu::~PluginParameterPopupMenu()
{
    juce::PopupMenu::dismissAllActiveMenus();

    // The menu outlives the control and must not go on pointing to its look-and-feel.
    if (menu != nullptr)
        menu->setLookAndFeel (nullptr);
}

//==============================================================================
juce::PopupMenu::Options PluginParameterPopupMenu::getMenuOptions()
{
    // The item height is 1.4 control heights, rounded: 20 gives 28, and 22 gives 30.8 and so 31.
    // With no popup parent the menu opens in a window of its own.
    return juce::PopupMenu::Options()
        .withTargetComponent (this)
        .withParentComponent (popupParent.getComponent())
        .withStandardItemHeight ((int) std::floor (getHeight() * 1.4 + 0.5))
        .withMinimumWidth (getWidth())
        .withPreferredPopupDirection (popupDirection);
}

void PluginParameterPopupMenu::showPopup (bool show)
{
    if (show)
    {
        positionPopup();

        if (menu != nullptr)
        {
            menu->setLookAndFeel (&getLookAndFeel());

            // The callback runs after this method has returned, when the control may already be
            // deleted; the pointer then reads as null in menuFinished.
            juce::Component::SafePointer<PluginParameterPopupMenu> safeThis (this);
            menu->showMenuAsync (getMenuOptions(), [safeThis] (int result) { menuFinished (result, safeThis); });
        }

        repaint();
        return;
    }

    // This closes every open JUCE menu in the program, not just the one of this control.
    juce::PopupMenu::dismissAllActiveMenus();

    if (menu != nullptr)
        menu->setLookAndFeel (nullptr);

    repaint();
}

void PluginParameterPopupMenu::menuFinished (int result, juce::Component::SafePointer<PluginParameterPopupMenu> control)
{
    if (control == nullptr)
        return;

    if (result <= 0)
        control->repaint();
    else
        control->selectItem (result);
}

//==============================================================================
void PluginParameterPopupMenu::selectItem (int identifier)
{
    // The ticks change even without a parameter, so the control also works as a plain menu
    // selector.
    if (menu != nullptr)
        tickItems (*menu, identifier);

    // With four steps, identifiers 1 to 4 become steps 0 to 3; 5 may tick an item but doesn't
    // reach the parameter. The range test comes before the cast, which would wrap a negative
    // value.
    if (parameter != nullptr && identifier > 0 && identifier - 1 < (int) parameter->numSteps)
        parameter->setStepIndex ((juce::uint16) (identifier - 1));

    repaint();
}

juce::String PluginParameterPopupMenu::getSelectedItemText()
{
    // Ticked entries that open a submenu are no leaves, so the text is that of the chosen item
    // itself. If several leaves share the identifier, the first one counts.
    for (auto* leaf : collectLeaves (menu))
        if (leaf->isTicked)
            return leaf->text;

    return {};
}

void PluginParameterPopupMenu::selectNextItem()
{
    const auto leaves = collectLeaves (menu);

    if (leaves.empty())
    {
        selectItem (0);
        return;
    }

    const juce::PopupMenu::Item* next = nullptr;
    bool afterTicked = false;

    // Takes the first unticked leaf after a ticked one, which steps over neighbours sharing the
    // identifier: for 1, 2, 2, 3 with both 2s ticked the result is 3.
    for (auto* leaf : leaves)
    {
        if (leaf->isTicked)
            afterTicked = true;
        else if (afterTicked)
        {
            next = leaf;
            break;
        }
    }

    // Covers the wrap from the last leaf to the first, a menu with no tick, and a following item
    // without a positive identifier.
    if (next == nullptr || next->itemID <= 0)
        next = leaves.front();

    selectItem (next->itemID);
}

void PluginParameterPopupMenu::selectPreviousItem()
{
    const auto leaves = collectLeaves (menu);

    if (leaves.empty())
    {
        selectItem (0);
        return;
    }

    const auto firstTicked = std::find_if (leaves.begin(), leaves.end(), [] (auto* leaf) { return leaf->isTicked; });

    if (firstTicked == leaves.end())
    {
        selectItem (leaves.back()->itemID);
        return;
    }

    auto lastUntickedIn = [] (auto begin, auto end) -> const juce::PopupMenu::Item*
    {
        const juce::PopupMenu::Item* found = nullptr;
        for (auto it = begin; it != end; ++it)
            if (! (*it)->isTicked)
                found = *it;
        return found;
    };

    // Looks before the first tick, then, if nothing is there, through the whole list, which wraps
    // around: for 1, 2, 3 a ticked 2 gives 1, and a ticked 1 gives 3.
    auto* previous = lastUntickedIn (leaves.begin(), firstTicked);

    if (previous == nullptr)
        previous = lastUntickedIn (leaves.begin(), leaves.end());

    // Every leaf ticked (one leaf, or all of one identifier): the selection stays.
    if (previous == nullptr)
        previous = *firstTicked;

    selectItem (previous->itemID);
}

//==============================================================================
void PluginParameterPopupMenu::mouseDown (const juce::MouseEvent& e)
{
    if (! isControlEnabled())
        return;

    startFromMouseEvent (animationPress, 0, e);

    // dismissAllActiveMenus returns true when it closed an open menu, so a press with the menu
    // open only closes it and the next press opens it again.
    if (isShowing())
        if (! juce::PopupMenu::dismissAllActiveMenus())
            showPopup (true);
}

void PluginParameterPopupMenu::mouseUp (const juce::MouseEvent& e)
{
    startFromMouseEvent (animationRest, 300, e);
}

void PluginParameterPopupMenu::visibilityChanged()
{
    // Checked first because the call closes menus opened by other controls too; becoming visible
    // must not do that.
    if (! isVisible())
        juce::PopupMenu::dismissAllActiveMenus();

    // The arrows on the parent follow the control's visibility.
    updateArrowButtons();
}

//==============================================================================
void PluginParameterPopupMenu::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Steps count from 0 and identifiers from 1, so step 2 selects item 3.
    if (parameter != nullptr && source == parameter)
        selectItem ((int) parameter->getStepIndex() + 1);
}

void PluginParameterPopupMenu::parameterAssigned()
{
    setEnabled (parameter != nullptr);
    repaint();
    // Without a parameter the identifier is 0, which clears the tick of every item with a positive
    // identifier.
    selectItem (parameter != nullptr ? (int) parameter->getStepIndex() + 1 : 0);
    repaint();
}
