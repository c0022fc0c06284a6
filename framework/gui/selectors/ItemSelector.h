#pragma once

#include "PluginParameterDropDownBase.h"
#include "PluginParameterListBox.h"

#include <vector>

/** The one-line selector whose popup is a list (a PluginParameterListBox with a
    drop shadow) shown on the popup parent right below or above the control.

    Its items are the value labels of a bound parameter (the selected item is
    then the parameter's step) or texts the owner sets one by one (then it works
    without a parameter). Arrows, wheel, a list click or a list key select an
    item; typed entry, where the owner enables it, replaces the text of the
    selected item, whatever the text (callers that turn it into a name sanitise
    it themselves).

    Message thread only.
*/
class ItemSelector : public PluginParameterDropDownBase
{
public:
    ItemSelector (PluginParameter* parameterToBind, juce::Component* popupParent);
    ~ItemSelector() override;

    //==============================================================================
    void showPopup (bool show) override;
    void positionPopup() override;
    void selectPreviousItem() override;
    void selectNextItem() override;
    void selectItem (int index) override;
    juce::String getSelectedItemText() override;

    /** Sets one item's text; the items grow to index + 1 when needed. */
    virtual void setItemText (const juce::String& text, int index);

    //==============================================================================
    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getNumItems() const noexcept { return (int) itemTexts.size(); }
    juce::String getItemText (int index) const;
    bool isPopupOpen() const;
    PluginParameterListBox& getListBox() noexcept { return listBox; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void parameterAssigned() override;

protected:
    PluginParameterListBox listBox;
    int selectedIndex = 0;
    std::vector<juce::String> itemTexts;
    juce::DropShadower shadower;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemSelector)
};
