#pragma once

#include "PluginTitleBar.h"

#include <gui/mixins/MouseEventAnimator.h>

/** The button with three bars at the right end of the title bar; a click drops
    down a panel of two switches and the commands (browser, default settings,
    XML import and export) under it, right-aligned, on the editor. A second
    click, a focus loss or a change of the editor closes it. */
class PluginTitleBar::ConfigMenu : public juce::DrawableButton,
                                   public juce::ChangeListener,
                                   public MouseEventAnimator
{
public:
    class MenuItem;
    class DropDownMenu;

    ConfigMenu (PluginState* state, juce::AudioProcessor* processor, juce::Component* editor,
                LocalTooltipWindow* tooltipWindow, PresetSelector* presetSelector,
                PluginTitleBar* titleBar, juce::uint8 mode);
    ~ConfigMenu() override;

    int sizeUnit = 18;

    /** Opens the drop-down when it is closed, closes it when it is open. */
    void toggleDropDown();
    bool isDropDownShowing() const;
    DropDownMenu& getDropDown() noexcept { return *dropDown; }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void hideDropDown();

    juce::Component* editor;
    std::unique_ptr<DropDownMenu> dropDown;
    std::unique_ptr<juce::DropShadower> shadower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigMenu)
};

/** One command of the drop-down: its label, coloured by its state. */
class PluginTitleBar::ConfigMenu::MenuItem : public juce::TextButton
{
public:
    explicit MenuItem (const juce::String& label);
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuItem)
};

/** The drop-down panel: the switches "Show tooltips" and "Scale fonts" and the
    commands, laid out in one column; entries that do not apply are hidden and
    take no room. */
class PluginTitleBar::ConfigMenu::DropDownMenu : public juce::Component,
                                                 public juce::ComponentListener,
                                                 public juce::ChangeBroadcaster,
                                                 public juce::Button::Listener
{
public:
    DropDownMenu (PluginState* state, juce::AudioProcessor* processor, LocalTooltipWindow* tooltipWindow,
                  PresetSelector* presetSelector, juce::Component* editor, PluginTitleBar* titleBar, juce::uint8 mode);
    ~DropDownMenu() override;

    enum Entry
    {
        showTooltips,
        scaleFonts,
        audioSettings,
        loadBrowse,
        saveProgram,
        loadDefaults,
        saveDefaults,
        clearDefaults,
        importProgram,
        exportProgram,
        importBank,
        exportBank,
        numEntries
    };

    /** The entry's button (a switch or a MenuItem). */
    juce::Button& getEntry (Entry entry) const;
    static const char* getEntryLabel (Entry entry);

    /** Shows, enables and places the entries for u and sizes the panel under
        the menu button (right-aligned, in the editor's coordinates). */
    void layoutItems (int sizeUnit, ConfigMenu* menu);

    /** Hides the panel (faded under LookAndFeel_KR). */
    void hideAfterAction();

    int sizeUnit = 16;
    bool audioSettingsFlag = true;

    void paint (juce::Graphics&) override;
    void focusLost (FocusChangeType) override;
    void resized() override {}
    void buttonClicked (juce::Button*) override;

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBroughtToFront (juce::Component&) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;

private:
    bool isEntryShown (Entry entry) const;
    bool isEntryEnabled (Entry entry) const;
    void runEntry (Entry entry);

    PluginState* state;
    juce::AudioProcessor* processor;
    LocalTooltipWindow* tooltipWindow;
    PresetSelector* presetSelector;
    juce::Component* editor;
    PluginTitleBar* titleBar;
    juce::uint8 mode;
    std::unique_ptr<CustomToggleButton> tooltipSwitch, scaleSwitch;
    std::unique_ptr<MenuItem> items[numEntries - 2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropDownMenu)
};
