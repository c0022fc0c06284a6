#include "ConfigMenu.h"

#include "PresetSelector.h"

#include <core/state/PluginState.h>
#include <core/state/ProgramFiles.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

namespace
{
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;

using Entry = PluginTitleBar::ConfigMenu::DropDownMenu::Entry;

// The drop-down's rows from top to bottom, with the gap after each: 'g' the
// large gap (u), 'd' the small one (u / 3).
struct Row
{
    Entry entry;
    char gap;
};

constexpr Row rows[] = {
    { Entry::showTooltips, 'g' },  { Entry::scaleFonts, 'g' },    { Entry::audioSettings, 'g' },
    { Entry::loadBrowse, 'd' },    { Entry::saveProgram, 'g' },   { Entry::loadDefaults, 'd' },
    { Entry::saveDefaults, 'd' },  { Entry::clearDefaults, 'g' }, { Entry::importProgram, 'd' },
    { Entry::exportProgram, 'd' }, { Entry::importBank, 'd' },    { Entry::exportBank, 'g' },
};

void hideComponent (juce::Component& component)
{
    if (LookAndFeel_KR::find (component) != nullptr)
        setVisibleWithFade (component, false);
    else
        component.setVisible (false);

    if (auto* holder = component.getParentComponent())
        holder->removeChildComponent (&component);
}
} // namespace

//==============================================================================
PluginTitleBar::ConfigMenu::ConfigMenu (PluginState* state, juce::AudioProcessor* processor, juce::Component* editorToUse,
                                        LocalTooltipWindow* tooltipWindow, PresetSelector* presetSelector,
                                        PluginTitleBar* titleBar, juce::uint8 mode)
    : juce::DrawableButton ("ConfigMenu", juce::DrawableButton::ImageFitted),
      editor (editorToUse),
      dropDown (std::make_unique<DropDownMenu> (state, processor, tooltipWindow, presetSelector, editorToUse, titleBar, mode)),
      shadower (std::make_unique<juce::DropShadower> (makeDropShadow (1)))
{
    setTooltip ("Load, save or edit configurations");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setOpaque (true);

    if (editor != nullptr)
    {
        editor->addComponentListener (dropDown.get());
        dropDown->addChangeListener (this);
        shadower->setOwner (dropDown.get());
    }
}

PluginTitleBar::ConfigMenu::~ConfigMenu()
{
    if (auto* holder = dropDown->getParentComponent())
        holder->removeChildComponent (dropDown.get());

    if (editor != nullptr)
        editor->removeComponentListener (dropDown.get());

    dropDown->removeChangeListener (this);
    shadower.reset();
    dropDown->setLookAndFeel (nullptr);
    dropDown.reset();
}

bool PluginTitleBar::ConfigMenu::isDropDownShowing() const
{
    return dropDown->isVisible() && dropDown->getParentComponent() != nullptr;
}

void PluginTitleBar::ConfigMenu::hideDropDown()
{
    hideComponent (*dropDown);
}

void PluginTitleBar::ConfigMenu::toggleDropDown()
{
    if (isDropDownShowing())
    {
        hideDropDown();
        return;
    }

    if (editor == nullptr)
        return;

    dropDown->setLookAndFeel (&getLookAndFeel());
    dropDown->layoutItems (sizeUnit, this);
    dropDown->setAlpha (1.0f);
    dropDown->setVisible (true);
    editor->addChildComponent (*dropDown);
    dropDown->toFront (false);
    dropDown->grabKeyboardFocus();
}

void PluginTitleBar::ConfigMenu::paintButton (juce::Graphics& g, bool, bool)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));

    g.setColour (lf->getContentColourFor (*this, false));

    const int t = juce::jmax (1, getHeight() / 7);
    const int a = juce::jmax (0, (getHeight() - 5 * t + 2) / 2);

    for (int i = 0; i < 3; ++i)
        g.fillRect (0, a + 2 * i * t, getWidth(), t);
}

void PluginTitleBar::ConfigMenu::mouseEnter (const juce::MouseEvent& e)
{
    startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);
}

void PluginTitleBar::ConfigMenu::mouseExit (const juce::MouseEvent& e)
{
    startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
}

void PluginTitleBar::ConfigMenu::mouseDown (const juce::MouseEvent&)
{
    jumpToPressed();
}

void PluginTitleBar::ConfigMenu::mouseUp (const juce::MouseEvent& e)
{
    startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
    toggleDropDown();
}

void PluginTitleBar::ConfigMenu::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != dropDown.get())
        return;

    // A click on the button toggles by itself; any other focus loss closes.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && (focused == this || isParentOf (focused)))
        return;

    if (dropDown->isVisible())
        hideDropDown();
}

//==============================================================================
PluginTitleBar::ConfigMenu::MenuItem::MenuItem (const juce::String& label)
    : juce::TextButton (label)
{
}

void PluginTitleBar::ConfigMenu::MenuItem::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));

    juce::Colour colour;
    if (! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled()))
        colour = findColour (LookAndFeel_KR::panelColourId).interpolatedWith (findColour (LookAndFeel_KR::secondaryTextColourId), 0.5f);
    else if (isDown())
        colour = findColour (LookAndFeel_KR::accentColourId);
    else if (isOver())
        colour = findColour (LookAndFeel_KR::textColourId);
    else
        colour = findColour (LookAndFeel_KR::secondaryTextColourId);

    g.setColour (colour);
    g.setFont (lf->getFontForHeight ((float) getHeight()));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centredLeft, false);
}

//==============================================================================
PluginTitleBar::ConfigMenu::DropDownMenu::DropDownMenu (PluginState* stateToUse, juce::AudioProcessor* processorToUse,
                                                        LocalTooltipWindow* tooltips, PresetSelector* selector,
                                                        juce::Component* editorToUse, PluginTitleBar* owner,
                                                        juce::uint8 modeToUse)
    : state (stateToUse),
      processor (processorToUse),
      tooltipWindow (tooltips),
      presetSelector (selector),
      editor (editorToUse),
      titleBar (owner),
      mode (modeToUse)
{
    tooltipSwitch = std::make_unique<CustomToggleButton> (getEntryLabel (showTooltips), SymbolStyle::standardToggle);
    scaleSwitch = std::make_unique<CustomToggleButton> (getEntryLabel (scaleFonts), SymbolStyle::standardToggle);

    for (int i = 0; i < numEntries - 2; ++i)
        items[i] = std::make_unique<MenuItem> (getEntryLabel ((Entry) (i + 2)));

    for (int i = 0; i < numEntries; ++i)
    {
        auto& entry = getEntry ((Entry) i);
        entry.setOpaque (false);
        entry.setWantsKeyboardFocus (false);
        entry.addListener (this);
        addChildComponent (entry);
    }

    setWantsKeyboardFocus (true);
    setOpaque (true);
    setBufferedToImage (true);
}

PluginTitleBar::ConfigMenu::DropDownMenu::~DropDownMenu()
{
    for (int i = 0; i < numEntries; ++i)
        getEntry ((Entry) i).removeListener (this);
}

juce::Button& PluginTitleBar::ConfigMenu::DropDownMenu::getEntry (Entry entry) const
{
    if (entry == showTooltips)
        return *tooltipSwitch;
    if (entry == scaleFonts)
        return *scaleSwitch;
    return *items[juce::jlimit (0, numEntries - 3, (int) entry - 2)];
}

const char* PluginTitleBar::ConfigMenu::DropDownMenu::getEntryLabel (Entry entry)
{
    switch (entry)
    {
        case showTooltips: return "Show tooltips";
        case scaleFonts: return "Scale fonts";
        case audioSettings: return "Audio/Midi settings...";
        case loadBrowse: return "Load/browse programs...";
        case saveProgram: return "Save program...";
        case loadDefaults: return "Load default settings";
        case saveDefaults: return "Save default settings";
        case clearDefaults: return "Clear default settings";
        case importProgram: return "Import xml program...";
        case exportProgram: return "Export xml program...";
        case importBank: return "Import xml program bank...";
        case exportBank: return "Export xml program bank...";
        case numEntries: break;
    }
    return "";
}

bool PluginTitleBar::ConfigMenu::DropDownMenu::isEntryShown (Entry entry) const
{
    const bool fullMode = mode <= 1;

    switch (entry)
    {
        case showTooltips: return tooltipWindow != nullptr;
        case scaleFonts: return state != nullptr && state->getGuiScaleMode() != 0;
        case audioSettings:
            return audioSettingsFlag && processor != nullptr
                   && processor->wrapperType == juce::AudioProcessor::wrapperType_Standalone;
        case importBank:
        case exportBank: return fullMode && state != nullptr && state->getNumPrograms() >= 2;
        case numEntries: return false;
        default: return fullMode;
    }
}

bool PluginTitleBar::ConfigMenu::DropDownMenu::isEntryEnabled (Entry entry) const
{
    if (entry == loadDefaults || entry == clearDefaults)
        return settingsFileExists();
    return true;
}

void PluginTitleBar::ConfigMenu::DropDownMenu::layoutItems (int newSizeUnit, ConfigMenu* menu)
{
    sizeUnit = newSizeUnit;
    const int u = sizeUnit;
    const int d = juce::jmax (1, u / 3);
    const int g = juce::jmax (1, u);
    const int w = 11 * u - 2 * d;
    const int i = (int) std::floor (1.2 * u);

    tooltipSwitch->setToggleState (tooltipWindow != nullptr && tooltipWindow->areTooltipsEnabled(), juce::dontSendNotification);
    scaleSwitch->setToggleState (state != nullptr && state->getGuiScaleMode() == 1, juce::dontSendNotification);

    int y = g;
    for (const auto& row : rows)
    {
        auto& entry = getEntry (row.entry);
        const bool isSwitch = row.entry == showTooltips || row.entry == scaleFonts;

        if (! isEntryShown (row.entry))
        {
            entry.setVisible (false);
            entry.setEnabled (false);
            continue;
        }

        entry.setEnabled (isEntryEnabled (row.entry));
        entry.setVisible (true);
        entry.setBounds (isSwitch ? d : d + i, y, isSwitch ? w : w - i, u);
        y += u + (row.gap == 'g' ? g : d);
    }

    if (menu != nullptr && editor != nullptr)
    {
        const auto menuArea = editor->getLocalArea (menu->getParentComponent(), menu->getBounds());
        setBounds (menuArea.getRight() - 11 * u, menuArea.getBottom(), 11 * u, y + d);
    }
}

void PluginTitleBar::ConfigMenu::DropDownMenu::hideAfterAction()
{
    hideComponent (*this);
}

void PluginTitleBar::ConfigMenu::DropDownMenu::paint (juce::Graphics& g)
{
    if (auto* lf = LookAndFeel_KR::find (*this))
        lf->drawPanelBackground (g, getLocalBounds(), 0, 0);
}

void PluginTitleBar::ConfigMenu::DropDownMenu::focusLost (FocusChangeType)
{
    sendChangeMessage();
}

void PluginTitleBar::ConfigMenu::DropDownMenu::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < numEntries; ++i)
    {
        if (button == &getEntry ((Entry) i))
        {
            // The panel goes first: an action may open a window or a chooser.
            hideAfterAction();
            runEntry ((Entry) i);
            return;
        }
    }
}

void PluginTitleBar::ConfigMenu::DropDownMenu::runEntry (Entry entry)
{
    switch (entry)
    {
        case showTooltips:
        {
            const bool tick = tooltipSwitch->getToggleState();
            if (tooltipWindow != nullptr)
                tooltipWindow->setTooltipsEnabled (tick);
            if (state != nullptr)
            {
                const juce::ScopedLock sl (state->getLock());
                state->setGuiTooltip (tick);
            }
            break;
        }
        case scaleFonts:
        {
            if (state == nullptr)
                break;
            {
                const juce::ScopedLock sl (state->getLock());
                const auto current = state->getGuiScaleMode();
                if (current == 1)
                    state->setGuiScaleMode (2);
                else if (current == 2)
                    state->setGuiScaleMode (1);
            }
            if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (processor))
                broadcaster->sendChangeMessage();
            if (editor != nullptr)
                editor->repaint();
            break;
        }
        case audioSettings:
            if (titleBar != nullptr)
                titleBar->openAudioSettings();
            break;
        case loadBrowse:
            if (titleBar != nullptr)
                titleBar->openProgramBrowser (0);
            break;
        case saveProgram:
            if (titleBar != nullptr)
                titleBar->openProgramBrowser (1);
            break;
        case loadDefaults:
            if (titleBar != nullptr)
                titleBar->loadDefaultSettings();
            break;
        case saveDefaults:
            if (titleBar != nullptr)
                titleBar->saveDefaultSettings();
            break;
        case clearDefaults:
            if (titleBar != nullptr)
                titleBar->clearDefaultSettings();
            break;
        case importProgram:
            if (titleBar != nullptr)
                titleBar->importXmlFile (PluginState::singleProgramMode);
            break;
        case exportProgram:
            if (titleBar != nullptr)
                titleBar->exportXmlFile (PluginState::singleProgramMode,
                                         titleBar->getDefaultExportName (PluginState::singleProgramMode, juce::Time::getCurrentTime()));
            break;
        case importBank:
            if (titleBar != nullptr)
                titleBar->importXmlFile (PluginState::bankMode);
            break;
        case exportBank:
            if (titleBar != nullptr)
                titleBar->exportXmlFile (PluginState::bankMode,
                                         titleBar->getDefaultExportName (PluginState::bankMode, juce::Time::getCurrentTime()));
            break;
        case numEntries: break;
    }
}

void PluginTitleBar::ConfigMenu::DropDownMenu::componentMovedOrResized (juce::Component&, bool, bool)
{
    setVisible (false);
}

void PluginTitleBar::ConfigMenu::DropDownMenu::componentBroughtToFront (juce::Component&)
{
    setVisible (false);
}

void PluginTitleBar::ConfigMenu::DropDownMenu::componentVisibilityChanged (juce::Component&)
{
    setVisible (false);
}

void PluginTitleBar::ConfigMenu::DropDownMenu::componentParentHierarchyChanged (juce::Component&)
{
    setVisible (false);
}
