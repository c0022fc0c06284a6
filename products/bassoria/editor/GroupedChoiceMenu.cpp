/*
 * Turns a grouped choice list into a popup menu, scanning the whole list once per group and once
 * more for the ungrouped entries.
 */
#include "GroupedChoiceMenu.h"

namespace
{
// For an entry at position 4 with value id 7, the three rules give 7, 5 and 8.
int itemIdOf (const GroupedChoiceList& list, int position, MenuItemIdRule rule)
{
    const auto& entry = list.entries[(size_t) position];
    switch (rule)
    {
        case MenuItemIdRule::valueId: return entry.valueId;
        case MenuItemIdRule::positionPlusOne: return position + 1;
        case MenuItemIdRule::valueIdPlusOne: return entry.valueId + 1;
    }
    return entry.valueId;
}
} // namespace

juce::PopupMenu makeGroupedChoiceMenu (const GroupedChoiceList& list, MenuItemIdRule rule)
{
    juce::PopupMenu menu;

    for (int group = 0; group < list.getNumGroups(); ++group)
    {
        juce::PopupMenu submenu;
        // i counts through the whole list, not the group, so position-based ids stay unique across
        // submenus.
        for (int i = 0; i < list.getNumChoices(); ++i)
            if (list.entries[(size_t) i].groupIndex == group)
                submenu.addItem (itemIdOf (list, i, rule), list.entries[(size_t) i].name, true, false);

        menu.addSubMenu (list.groupNames[(size_t) group], submenu, true);
    }

    // A negative group index marks an entry without a group.
    for (int i = 0; i < list.getNumChoices(); ++i)
        if (list.entries[(size_t) i].groupIndex < 0)
            menu.addItem (itemIdOf (list, i, rule), list.entries[(size_t) i].name, true, false);

    return menu;
}
