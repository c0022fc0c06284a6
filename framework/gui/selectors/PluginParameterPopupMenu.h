#pragma once

#include "PluginParameterDropDownBase.h"

/** The one-line selector whose popup is a juce::PopupMenu that its owner builds
    (items in submenus, separated and headed as the owner likes). The item for
    step s has the identifier s + 1; identifier 0 is no item.

    The control shows the text of the ticked item, keeps exactly the items of the
    current step ticked (and the entries that open their submenus), and writes the
    chosen step to the parameter. It changes nothing of the owner's menu but the
    tick marks and, while open, its look-and-feel. The menu is asynchronous: a
    control deleted while its menu is open is left alone by the late result.

    Message thread only.
*/
class PluginParameterPopupMenu : public PluginParameterDropDownBase
{
public:
    PluginParameterPopupMenu (PluginParameter* parameterToBind, juce::Component* popupParent, juce::PopupMenu* menu);
    ~PluginParameterPopupMenu() override;

    //==============================================================================
    void showPopup (bool show) override;
    void positionPopup() override {}
    void selectPreviousItem() override;
    void selectNextItem() override;
    void selectItem (int identifier) override;
    juce::String getSelectedItemText() override;

    /** The options the menu is shown with: the control as target, the popup
        parent as parent, rows 1.4 control heights, at least as wide as the
        control, in the preferred direction. */
    juce::PopupMenu::Options getMenuOptions();

    /** What a finished menu does: nothing when the control is gone, a repaint
        for a dismissal (result 0 or less), else the chosen item is selected. */
    static void menuFinished (int result, juce::Component::SafePointer<PluginParameterPopupMenu> control);

    void setPopupDirection (juce::PopupMenu::Options::PopupDirection direction) noexcept { popupDirection = direction; }
    juce::PopupMenu::Options::PopupDirection getPopupDirection() const noexcept { return popupDirection; }
    juce::PopupMenu* getMenu() const noexcept { return menu; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void parameterAssigned() override;

private:
    juce::PopupMenu* menu;
    juce::PopupMenu::Options::PopupDirection popupDirection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterPopupMenu)
};
