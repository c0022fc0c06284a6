#pragma once

#include <bassoria/GroupedChoiceLists.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** How a grouped menu numbers its items. */
enum class MenuItemIdRule
{
    valueId,          // item id = the entry's value id (waveforms, noise types)
    positionPlusOne,  // item id = position in the list + 1 (filter types)
    valueIdPlusOne    // item id = value id + 1 (pattern presets)
};

/** A menu with one submenu per group, in group order (also for an empty
    group), each holding that group's entries in list order, followed by the
    entries without a group at the top level. Items are enabled and unticked. */
juce::PopupMenu makeGroupedChoiceMenu (const GroupedChoiceList& list, MenuItemIdRule rule);
