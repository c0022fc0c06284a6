/*
 * Builds and runs the title bar over a plug-in editor: mode and the pointers given to the
 * constructor decide which controls exist, and the later methods test for the missing ones. Layout
 * derives from sizeUnit, and paint draws a stepped outline whose step follows the width of the
 * control row. Clicks and the public commands change the shared state or open the program browser;
 * change messages from the state and its program clipboard then bring the buttons' enablement up
 * to date. Preset names are copied from the state after a paste or a load. Dialogs, file choosers
 * and message boxes belong to the bar and go before its controls.
 */
#include "PluginTitleBar.h"

#include "AudioSettingsDialog.h"
#include "ConfigMenu.h"
#include "CurrentStandaloneHolder.h"
#include "JuceStandaloneHolder.h"
#include "PresetSelector.h"
#include "ProgramManagerBrowser.h"
#include "ProgramToggler.h"
#include "Resizer.h"
#include "ThemePicker.h"
#include "VersionInfoDisplay.h"

#include <core/state/PluginState.h>
#include <core/state/ProgramFiles.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/lookandfeel/PlatformTraits.h>

#include <cmath>

const char* const PluginTitleBar::websiteAddress = "https://www.kestrune.com";

namespace
{
constexpr int flashMs = 500;

// Halves go up: 2.5 gives 3 and -2.5 gives -2, where juce::roundToInt takes halves to the even
// neighbour.
int roundToInt (double value) { return (int) std::floor (value + 0.5); }

// Makes a string with its own copy of the text, so it stays valid after the state's lock is
// released; null gives an empty string.
juce::String textOf (const char* text) { return text != nullptr ? juce::String::fromUTF8 (text) : juce::String(); }

// Non-opaque lets the bar show behind the control; the image buffer spares the control a full
// paint when only something behind it changes.
void makeNonOpaqueAndBuffered (juce::Component& component, bool buffered = true)
{
    component.setOpaque (false);
    component.setBufferedToImage (buffered);
}
} // namespace

PluginTitleBar::ProgramBrowserFactory& PluginTitleBar::defaultProgramBrowserFactory()
{
    // Made on the first call and the same object from then on, so assigning through the returned
    // reference affects the bars constructed afterwards.
    static ProgramBrowserFactory factory = makeProgramManagerBrowserFactory();
    return factory;
}

// Mode 0 makes the full set, mode 1 leaves out the resizer, and higher modes leave out the program
// controls and the edit buttons as well. The preset selector has to be made before the program
// toggler and the config menu, because both are handed its raw pointer.
PluginTitleBar::PluginTitleBar (const juce::String& titleText,
                                PluginState* stateToUse,
                                juce::AudioProcessor* processorToUse,
                                juce::Component* parentEditor,
                                LocalTooltipWindow* tooltipWindow,
                                juce::uint8 modeToUse,
                                const void* logoData,
                                int logoDataSize,
                                const juce::String& versionText,
                                const juce::String& pluginFileName)
    : mode (modeToUse),
      state (stateToUse),
      processor (processorToUse),
      parent (parentEditor),
      browserFactory (defaultProgramBrowserFactory()),
      urlLauncher ([] (const juce::URL& url) { url.launchInDefaultBrowser(); })
{
    setName (titleText);
    setOpaque (false);
    setBufferedToImage (true);
    // The bar's own area lets clicks through to what lies beneath it, while its child controls
    // still receive theirs.
    setInterceptsMouseClicks (false, true);

    if (logoData != nullptr && logoDataSize > 0)
    {
        // Data that JUCE cannot read as an image gives null, and the bar then simply has no logo
        // button.
        if (auto drawable = juce::Drawable::createFromImageData (logoData, (size_t) logoDataSize))
        {
            logoButton = std::make_unique<juce::DrawableButton> ("Logo", juce::DrawableButton::ImageFitted);
            // DrawableButton keeps its own copies of the images, so the drawable may be destroyed
            // at the end of this block.
            logoButton->setImages (drawable.get());
            logoButton->setTooltip ("Visit Kestrune website");
            logoButton->setMouseCursor (juce::MouseCursor::PointingHandCursor);
            logoButton->setAlpha (0.83f);
            logoButton->setEdgeIndent (1);
            logoButton->setWantsKeyboardFocus (false);
            logoButton->addListener (this);
            makeNonOpaqueAndBuffered (*logoButton);
            addAndMakeVisible (*logoButton);
        }
    }

    if (parent != nullptr && state != nullptr)
    {
        themePicker = std::make_unique<ThemePicker> (state, parent);
        themePicker->setTooltip ("Select user interface color theme");
        themePicker->setOpaque (false);
        addAndMakeVisible (*themePicker);
    }

    versionDisplay = std::make_unique<VersionInfoDisplay> (versionText, pluginFileName);
    makeNonOpaqueAndBuffered (*versionDisplay);
    addAndMakeVisible (*versionDisplay);

    if (mode <= 1)
    {
        if (processor != nullptr && state != nullptr && parent != nullptr)
        {
            presetSelector = std::make_unique<PresetSelector> (state, processor, parent, this);
            presetSelector->setTooltip ("Select program / preset");
            presetSelector->enableTextEditing();
            makeNonOpaqueAndBuffered (*presetSelector);
            addAndMakeVisible (*presetSelector);

            programToggler = std::make_unique<ProgramToggler> (state, processor, presetSelector.get());
            makeNonOpaqueAndBuffered (*programToggler);
            addAndMakeVisible (*programToggler);
        }

        if (mode == 0 && parent != nullptr)
        {
            resizer = std::make_unique<Resizer> (state, parent, parent);
            resizer->setTooltip ("User interface scale factor. Click to select any of the scale factor presets, or double click to enter a value.");
            makeNonOpaqueAndBuffered (*resizer);
            addAndMakeVisible (*resizer);
        }

        copyButton = makeButton ({}, SymbolStyle::copy, "Copy current program");
        pasteButton = makeButton ({}, SymbolStyle::paste, "Paste into current program");
        undoButton = makeButton ({}, SymbolStyle::undoArrow, "Undo last parameter change");
        redoButton = makeButton ({}, SymbolStyle::redoArrow, "Redo last parameter change");
        loadButton = makeButton ("Load", SymbolStyle::label, "Load/browse programs");
        saveButton = makeButton ("Save", SymbolStyle::label, "Save program");

        // The four symbol buttons go without a background; Load and Save keep the one they were
        // made with.
        for (auto* button : { copyButton.get(), pasteButton.get(), undoButton.get(), redoButton.get() })
            button->setBackgroundMode (BackgroundMode::never);

        pasteButton->setEnabled (state != nullptr && state->clipboardHasProgram());
        // A bar opened over an existing history shows it at once, not only
        // after the history's next change message.
        undoButton->setEnabled (state != nullptr && state->canUndo());
        redoButton->setEnabled (state != nullptr && state->canRedo());

        if (state != nullptr)
        {
            // Registered only in modes 0 and 1, since the messages serve the undo, redo and paste
            // buttons, which other modes do not have.
            state->addChangeListener (this);

            if (auto* clipboard = state->getProgramClipboard())
            {
                clipboard->addChangeListener (this);
                // Remembered so that the destructor unregisters from the very clipboard used here,
                // and so that changeListenerCallback can tell its messages from the state's.
                listenedClipboard = clipboard;
            }
        }
    }

    // The stand-alone program gets the menu in every mode, a plug-in only in modes 0 and 1. In a
    // higher mode the preset selector handed over here is null.
    if ((processor != nullptr && mode <= 1) || isStandalone())
    {
        configMenu = std::make_unique<ConfigMenu> (state, processor, parent, tooltipWindow, presetSelector.get(), this, mode);
        configMenu->setOpaque (false);
        configMenu->setBufferedToImage (true);
        addAndMakeVisible (*configMenu);
    }
}

// Listeners go first so that no click or change message reaches a half-destroyed bar. The windows
// follow, as several were given the bar or its parent, and the controls come last.
PluginTitleBar::~PluginTitleBar()
{
    for (auto* button : { copyButton.get(), pasteButton.get(), undoButton.get(), redoButton.get(),
                          loadButton.get(), saveButton.get() })
        if (button != nullptr)
            button->removeListener (this);

    if (logoButton != nullptr)
        logoButton->removeListener (this);

    // Removing a listener that was never added does nothing, so the modes that did not register
    // need no test.
    if (state != nullptr)
        state->removeChangeListener (this);

    if (listenedClipboard != nullptr)
        listenedClipboard->removeChangeListener (this);

    // The shadower has the dialog as its owner component, so it goes before the dialog does.
    dialogShadower.reset();
    audioSettingsDialog.reset();
    fileChooser.reset();
    messageBox.reset();
    programBrowser.reset();

    // The members in reverse order, the way they were declared.
    saveButton.reset();
    loadButton.reset();
    redoButton.reset();
    undoButton.reset();
    // The config menu and the program toggler hold the preset selector's raw pointer, so both are
    // destroyed before it.
    configMenu.reset();
    programToggler.reset();
    presetSelector.reset();
    versionDisplay.reset();
    pasteButton.reset();
    copyButton.reset();
    resizer.reset();
    themePicker.reset();
    logoButton.reset();
}

// The caller owns the button, while the bar keeps it as a child and listens to it. Toggling is off
// because these buttons trigger actions: a click must not leave one switched on.
std::unique_ptr<CustomToggleButton> PluginTitleBar::makeButton (const juce::String& text, juce::uint8 style,
                                                                const juce::String& tooltip)
{
    auto button = std::make_unique<CustomToggleButton> (text, style);
    button->setTooltip (tooltip);
    button->setClickingTogglesState (false);
    button->setToggleable (false);
    button->setWantsKeyboardFocus (false);
    button->addListener (this);
    makeNonOpaqueAndBuffered (*button);
    addAndMakeVisible (*button);
    return button;
}

//==============================================================================
bool PluginTitleBar::isStandalone() const
{
    return processor != nullptr && processor->wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

int PluginTitleBar::getSideMargin() const
{
    // The phone test only matters for the stand-alone program.
    const bool standalone = isStandalone();
    return getScreenEdgeMarginFor (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                              : juce::AudioProcessor::wrapperType_Undefined,
                                   standalone && isPhone());
}

juce::String PluginTitleBar::getPluginName() const
{
    return processor != nullptr ? processor->getName() : juce::String();
}

void PluginTitleBar::setSizeUnit (int newSizeUnit)
{
    if (newSizeUnit == sizeUnit)
        return;

    sizeUnit = newSizeUnit;

    // A bar that has no size yet only stores the unit; the layout then runs when it is first given
    // bounds.
    if (getWidth() > 0 && getHeight() > 0)
        resized();
}

//==============================================================================
void PluginTitleBar::resized()
{
    layoutControls();
    layoutBrowser();
    // Comes last and can do more than lay out: in the stand-alone program it may open the audio
    // settings.
    layoutAudioSettings();
}

void PluginTitleBar::layoutControls()
{
    const int u = sizeUnit;
    const int W = getWidth();
    const int H = getHeight();
    const int m = getSideMargin();
    // Top of the control row, which is one unit high and leaves one unit free below it. With H =
    // 100 and u = 20 the row covers y 60 to 80.
    const int y0 = H - 2 * u;

    if (configMenu != nullptr)
    {
        // Centred in the height above the control row: with H = 100 and u = 20 that is y 20 to 40,
        // around the middle of the upper 60 pixels.
        configMenu->setBounds (W - 3 * u / 2 - m, (H - 2 * u) / 2 - u / 2, 3 * u / 2, u);
        configMenu->sizeUnit = u;
    }

    if (versionDisplay != nullptr)
        versionDisplay->setBounds (m + 9 * u / 4, (H - 2 * u) / 2 + 7 * u / 10, 10 * u, 3 * u / 4);

    if (logoButton != nullptr)
    {
        const int g = roundToInt (2.0 * u);
        logoButton->setBounds (m, (H - u - g) / 2, g, g);
    }

    int x = W - m;
    // Fills the row from the right edge leftwards. A missing control takes no width, so its
    // neighbours close up; the fixed gaps below are taken off regardless. With W = 1000, u = 20,
    // no margin and all controls present, the theme picker starts at 860, the resizer at 782 and
    // the preset selector at 272.
    auto place = [&] (juce::Component* component, int width)
    {
        if (component == nullptr)
            return;
        x -= width;
        component->setBounds (x, y0, width, u);
    };

    place (themePicker.get(), 7 * u);
    place (resizer.get(), roundToInt (3.9 * u));

    // A new value of saveEnabled reaches the button at the next layout; the comparison keeps an
    // ordinary resize from touching the button.
    if (saveButton != nullptr && saveButton->isEnabled() != saveEnabled)
        saveButton->setButtonEnabled (saveEnabled);

    place (saveButton.get(), 5 * u / 2);
    place (loadButton.get(), 5 * u / 2);
    x -= u;
    place (redoButton.get(), 3 * u / 2);
    place (undoButton.get(), 3 * u / 2);
    place (pasteButton.get(), 3 * u / 2);
    place (copyButton.get(), 3 * u / 2);
    x -= u / 2;
    place (programToggler.get(), 2 * u);
    x -= u;
    place (presetSelector.get(), 10 * u);
}

void PluginTitleBar::layoutBrowser()
{
    // Only the unit is passed on; the browser's position is not set here.
    if (programBrowser != nullptr)
        programBrowser->setSizeUnit (sizeUnit);
}

//==============================================================================
void PluginTitleBar::paint (juce::Graphics& g)
{
    // The colours and the font come from LookAndFeel_KR, so under another look and feel the bar
    // paints nothing.
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const float u = (float) sizeUnit;
    const float W = (float) getWidth();
    const float H = (float) getHeight();
    const float m = (float) getSideMargin();
    // Distance in units from the right edge to the step in the outline, fitted to the control row
    // of each mode. The full row takes about 36.4 units; without the resizer's 3.9 it is about
    // 32.5, and the theme picker alone takes 7. Changing a width in layoutControls calls for a
    // matching change here.
    const float c = mode == 0 ? 36.0f : (mode == 1 ? 32.0f : 7.5f);
    // The half pixel puts the one-pixel stroke on pixel centres, so horizontal edges stay sharp.
    // With u = 20 and H = 100, f is 43.5 and e is 23.5, which gives edges at y 56.5 and 76.5.
    const float f = (float) roundToInt (2.2 * sizeUnit) - 0.5f;
    const float e = (float) roundToInt (1.2 * sizeUnit) - 0.5f;

    const auto background = findColour (LookAndFeel_KR::backgroundColourId);
    const auto text = findColour (LookAndFeel_KR::textColourId);
    const auto secondary = findColour (LookAndFeel_KR::secondaryTextColourId);
    // Four fifths of the way from the secondary text colour to the background, so the bar stands
    // out slightly in any theme.
    const auto base = secondary.interpolatedWith (background, 0.8f);

    // Shallow on the right, above the controls, and deeper on the left. In mode 0 with W = 1000, H
    // = 100, u = 20 and no margin, the lower edge runs at y 56.5 from the right to x 280, curves
    // down to y 76.5 at x 240 and goes on to the left edge. Both control points lie at x 260, so
    // the curve leaves and arrives horizontally.
    juce::Path outline;
    outline.startNewSubPath (0.0f, 0.0f);
    outline.lineTo (W, 0.0f);
    outline.lineTo (W, H - f);
    outline.lineTo (W - c * u - m, H - f);
    outline.cubicTo (W - (c + 1.0f) * u - m, H - f,
                     W - (c + 1.0f) * u - m, H - e,
                     W - (c + 2.0f) * u - m, H - e);
    outline.lineTo (0.0f, H - e);
    outline.closeSubPath();

    // A fading strip below the shallow part. It has to be drawn before the outline, whose fill
    // then covers the strip's left end, where it reaches past the curve.
    g.setGradientFill (juce::ColourGradient (background.darker (0.5f), 0.0f, H - f,
                                             background.withAlpha ((juce::uint8) 0), 0.0f, H - e, false));
    g.fillRect (juce::Rectangle<float> (W - (c + 4.0f) * u, H - f, (c + 4.0f) * u, f - e));

    // Drawn before the fill, which hides whatever part of the shadow falls inside the outline.
    outlineShadow.drawForPath (g, outline);

    g.setGradientFill (juce::ColourGradient (base.brighter (0.05f), 0.0f, 0.0f,
                                             base.darker (lf->isDarkTheme() ? 0.2f : 0.1f), 0.0f, H - 2.0f * u, false));
    g.fillPath (outline);

    // The casts choose the byte version of withAlpha, where 76 and 178 of 255 mean about 30 and 70
    // percent. The float version expects 0 to 1.
    g.setGradientFill (juce::ColourGradient (base.brighter (0.5f).withAlpha ((juce::uint8) 76), 0.0f, H - 2.0f * u,
                                             base.brighter (0.1f).withAlpha ((juce::uint8) 178), 0.0f, H - 1.2f * u, false));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    const int iu = sizeUnit;
    const int titleHeight = 5 * iu / 4;
    const int mi = getSideMargin();
    g.setFont (lf->getFontForHeight ((float) titleHeight));
    g.setColour (text.withMultipliedAlpha (0.8f));
    // The text is the component name set from titleText in the constructor, not the processor's
    // name.
    g.drawText (getName().toUpperCase(),
                juce::Rectangle<int> (mi + 9 * iu / 4, (getHeight() - 2 * iu) / 2 + iu / 6 - titleHeight / 2, 20 * iu, titleHeight),
                juce::Justification::centredLeft, false);
}

//==============================================================================
void PluginTitleBar::buttonClicked (juce::Button* button)
{
    // The clicked button is never null, so a control that was not made cannot match in this chain.
    // The bar's clicks do not call flash, unlike the public commands further down.
    if (button == logoButton.get())
    {
        if (urlLauncher)
            urlLauncher (juce::URL (websiteAddress));
    }
    else if (button == copyButton.get())
    {
        if (state != nullptr && pasteButton != nullptr)
            state->copyProgramToClipboard();
    }
    else if (button == pasteButton.get())
    {
        // The clipboard is asked again because the button's enablement follows change messages,
        // which arrive later than the change itself.
        if (state != nullptr && processor != nullptr && presetSelector != nullptr && state->clipboardHasProgram())
        {
            state->pasteProgramFromClipboard();
            refreshPresetNames (true);
        }
    }
    else if (button == undoButton.get())
    {
        if (state != nullptr)
            state->undo();
    }
    else if (button == redoButton.get())
    {
        if (state != nullptr)
            state->redo();
    }
    else if (button == loadButton.get())
    {
        // Mode 0 browses and loads, mode 1 saves.
        openProgramBrowser (0);
    }
    else if (button == saveButton.get())
    {
        openProgramBrowser (1);
    }
}

void PluginTitleBar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Change messages are asynchronous and several changes may arrive as one, so both handlers
    // read the current state afresh instead of counting changes.
    if (source == listenedClipboard)
        updatePasteButton();
    else if (state != nullptr && source == state)
        updateUndoButtons();
}

void PluginTitleBar::updatePasteButton()
{
    if (pasteButton != nullptr && state != nullptr)
        pasteButton->setButtonEnabled (state->clipboardHasProgram());
}

void PluginTitleBar::updateUndoButtons()
{
    if (state == nullptr)
        return;

    // Undo and redo are refreshed together, because one step usually changes what is possible in
    // both directions.
    if (undoButton != nullptr)
        undoButton->setButtonEnabled (state->canUndo());
    if (redoButton != nullptr)
        redoButton->setButtonEnabled (state->canRedo());
}

//==============================================================================
void PluginTitleBar::flash (CustomToggleButton* button, bool showing)
{
    // Shows a command that was not given by a click as if its button had been pressed. A missing
    // button or a hidden bar is passed over, and the command itself has already run by then.
    if (button == nullptr || ! showing)
        return;

    button->jumpToPressed();
    button->fadeToRest (flashMs);
}

void PluginTitleBar::undo()
{
    if (state == nullptr || ! state->canUndo())
        return;

    // The button's enablement is not touched here; it follows when the state's change message
    // reaches updateUndoButtons.
    state->undo();
    flash (undoButton.get(), isShowing());
}

void PluginTitleBar::redo()
{
    if (state == nullptr || ! state->canRedo())
        return;

    state->redo();
    flash (redoButton.get(), isShowing());
}

void PluginTitleBar::copyProgram()
{
    if (state == nullptr)
        return;

    // The paste button is enabled by the clipboard's own change message, not from here.
    state->copyProgramToClipboard();
    flash (copyButton.get(), isShowing());
}

void PluginTitleBar::pasteProgram()
{
    if (state == nullptr || ! state->clipboardHasProgram())
        return;

    // The paste comes before the refresh, which reads the names back from the state and would
    // otherwise show the old one.
    state->pasteProgramFromClipboard();
    flash (pasteButton.get(), isShowing());
    refreshPresetNames (true);
}

//==============================================================================
void PluginTitleBar::refreshPresetNames (bool notifyHost)
{
    if (presetSelector != nullptr && state != nullptr)
    {
        const int count = state->getNumPrograms();

        for (int i = 0; i < count; ++i)
        {
            juce::String name;
            {
                // The lock is held only while one name is copied; the selector is updated outside
                // it, so whoever else needs the lock waits briefly.
                const juce::ScopedLock sl (state->getLock());
                name = textOf (state->getProgramName (i));
            }
            presetSelector->setItemText (name, i);
        }

        presetSelector->selectItem (state->getCurrentProgramIndex());
        presetSelector->repaint();
    }

    // Independent of the selector, so a bar without one still tells the host that the program
    // changed.
    if (notifyHost && processor != nullptr)
        processor->updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
}

void PluginTitleBar::openProgramBrowser (int browserMode)
{
    if (parent == nullptr || state == nullptr)
        return;

    // An existing load browser is reopened as it is. Each other case builds a new one: asking to
    // save while the load browser exists replaces it, and asking to save twice builds the save
    // browser twice.
    if (programBrowser != nullptr && programBrowser->getMode() == 0 && browserMode == 0)
    {
        programBrowser->reopen();
        return;
    }

    // Destroyed before the factory runs, so two browsers never exist side by side. With an empty
    // factory the bar is left without one.
    programBrowser.reset();

    if (browserFactory)
        programBrowser = browserFactory (parent, this, state, browserMode, sizeUnit);
}

//==============================================================================
// The stand-alone program's audio settings: a dialog over the editor, owned by
// the bar from its first request on and only detached by its OK button.
void PluginTitleBar::openAudioSettings()
{
    if (! isStandalone())
        return;

    auto* holder = getCurrentStandaloneHolder();
    // Without a holder or a parent editor the bar cannot show the dialog itself, and the request
    // goes to the callback if one is set.
    if (holder == nullptr || parent == nullptr)
    {
        if (onOpenAudioSettings)
            onOpenAudioSettings();
        return;
    }

    if (audioSettingsDialog == nullptr)
    {
        // The first channel configuration (or, without one, the processor's
        // main buses), replaced by the active channels of an open device.
        int maxInputs = juce::jmax (0, holder->getNumInputChannels());
        int maxOutputs = juce::jmax (0, holder->getNumOutputChannels());
        if (auto* device = holder->deviceManager.getCurrentAudioDevice())
        {
            // Counts the channels in use, not those the device offers: with two of eight inputs
            // active the result is 2.
            maxInputs = device->getActiveInputChannels().countNumberOfSetBits();
            maxOutputs = device->getActiveOutputChannels().countNumberOfSetBits();
        }

        // Built once and then kept until the bar is destroyed, so the channel counts are those of
        // the first opening. The dialog is given references to the holder and its device manager.
        audioSettingsDialog = std::make_unique<AudioSettingsDialog> (*holder, holder->deviceManager, maxInputs, maxOutputs);
        dialogShadower = std::make_unique<juce::DropShadower> (makeDropShadow (2));
        dialogShadower->setOwner (audioSettingsDialog.get());
    }

    auto& dialog = *audioSettingsDialog;
    // Runs for every request, because the dialog is reused: it is attached to the parent again and
    // its visibility, alpha and enablement are restored. The size unit comes before the centring,
    // since setCentrePosition works from the current size.
    dialog.setVisible (true);
    parent->addAndMakeVisible (dialog);
    dialog.setSizeUnit (sizeUnit);
    dialog.setCentrePosition (parent->getLocalBounds().getCentre());
    dialog.setAlpha (1.0f);
    dialog.toFront (true);
    dialog.setEnabled (true);
}

void PluginTitleBar::layoutAudioSettings()
{
    if (! isStandalone())
        return;

    if (audioSettingsDialog == nullptr)
    {
        // In place of JUCE's notification bar: a muted input that could feed
        // back asks for the settings at once.
        auto* holder = getCurrentStandaloneHolder();
        // Once the dialog has been built this branch is no longer reached, so closing it with OK
        // does not make the next resize open it again.
        if (isVisible() && holder != nullptr && holder->getProcessorHasPotentialFeedbackLoop()
            && (bool) holder->getMuteInputValue().getValue())
            openAudioSettings();
        return;
    }

    // A hidden dialog is skipped, as openAudioSettings passes it the current unit when it is
    // shown.
    if (audioSettingsDialog->isVisible())
        audioSettingsDialog->setSizeUnit (sizeUnit);
}

//==============================================================================
void PluginTitleBar::showMessage (const juce::String& title, const juce::String& text)
{
    if (parent == nullptr)
        return;

    lastMessageTitle = title;
    lastMessageText = text;
    // Reset first because assigning alone would construct the new box while the old one is still
    // up. Only the latest message is shown.
    messageBox.reset();
    messageBox = std::make_unique<MessageBox> (title, text, sizeUnit, parent, false);
}

void PluginTitleBar::loadDefaultSettings()
{
    if (state == nullptr)
        return;

    // The load runs even without a parent editor; the refresh, the change message and the message
    // box are then left out.
    const bool loaded = state->loadFromFile (PluginState::bankMode, true, true, getSettingsFile());

    if (parent == nullptr)
        return;

    if (loaded)
    {
        refreshPresetNames (true);

        // Not every processor is a ChangeBroadcaster. The cast gives null for one that is not, and
        // for a null processor.
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (processor))
            broadcaster->sendChangeMessage();

        showMessage ("Success", "Default settings were successfully loaded.");
    }
    else
    {
        showMessage ("File load error", "Could not load default settings file.");
    }
}

void PluginTitleBar::saveDefaultSettings()
{
    if (state == nullptr)
        return;

    // With no programs nothing is written, and the result is reported as a failed save.
    const bool saved = state->getNumPrograms() > 0
                       && state->saveToFile (PluginState::bankMode, true, getSettingsFile());

    if (saved)
        showMessage ("Success", "Default settings were successfully saved.");
    else
        showMessage ("File save error", "Could not save default files.");
}

void PluginTitleBar::clearDefaultSettings()
{
    if (state == nullptr)
        return;

    if (state->deleteSettingsFile())
        showMessage ("Success", "Default settings were successfully deleted.");
    else
        showMessage ("File delete error", "Could not delete default settings file.");
}

void PluginTitleBar::importXmlFile (int fileMode)
{
    if (state == nullptr)
        return;

    fileChooser.reset();
    // The chooser is a member because launchAsync returns at once and the object must live until
    // the user has answered. Starting another import or export discards a pending one.
    fileChooser = std::make_unique<juce::FileChooser> ("Select file:", getUserDocumentsFolder(), "*.xml", true, true, parent);

    // The editor may be closed while the chooser is open; the safe pointer then turns null and the
    // callback does nothing.
    juce::Component::SafePointer<PluginTitleBar> safeThis (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis, fileMode] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->importChosenFile (chooser.getURLResult(), fileMode);
                              });
}

void PluginTitleBar::importChosenFile (const juce::URL& url, int fileMode)
{
    // A cancelled chooser gives an empty URL, which ends here without a message.
    if (state == nullptr || url.isEmpty())
        return;

    // The URL is passed on unconverted, since on mobile systems a chosen document need not be a
    // plain local file.
    if (state->loadFromUrl (url, fileMode))
        refreshPresetNames (true);
    else
        showMessage ("File import error",
                     "Could not load program(s)\r\nThe file might have been created by a different plug in.");
}

void PluginTitleBar::exportXmlFile (int fileMode, const juce::String& defaultFileName)
{
    if (state == nullptr)
        return;

    const auto documents = getUserDocumentsFolder();
    // createLegalFileName removes slashes but leaves a name such as "..", which getChildFile
    // resolves to the folder above. The parent comparison below catches that, and an empty name
    // too.
    auto initial = documents.getChildFile (juce::File::createLegalFileName (defaultFileName));

    // A name that still leaves the documents folder falls back to the folder itself.
    if (initial.getParentDirectory() != documents)
        initial = documents;

    fileChooser.reset();
    fileChooser = std::make_unique<juce::FileChooser> ("Set file name:", initial, "*.xml", true, false, parent);

    juce::Component::SafePointer<PluginTitleBar> safeThis (this);
    // The chooser asks before an existing file is replaced, so exportChosenFile does not ask
    // again.
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safeThis, fileMode] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->exportChosenFile (chooser.getURLResult(), fileMode);
                              });
}

void PluginTitleBar::exportChosenFile (const juce::URL& url, int fileMode)
{
    if (state == nullptr || url.isEmpty())
        return;

    // Writing needs a real file path, so a URL of another kind counts as a failed export. A
    // successful one shows no message.
    const bool written = url.isLocalFile() && state->exportToFile (fileMode, url.getLocalFile());

    if (! written)
        showMessage ("File export error", "Could not save file.");
}

juce::String PluginTitleBar::getDefaultExportName (int fileMode, juce::Time localTime) const
{
    // JUCE counts months from 0, hence the + 1: month 2 is written as 03. The time uses an h, as
    // in 14h07, because a colon is not legal in a file name.
    const auto date = juce::String::formatted ("%04d-%02d-%02d %02dh%02d",
                                               localTime.getYear(), localTime.getMonth() + 1,
                                               localTime.getDayOfMonth(), localTime.getHours(),
                                               localTime.getMinutes());
    juce::String name;

    if (fileMode == PluginState::bankMode)
    {
        name = getPluginName() + " ProgramBank " + date + ".xml";
    }
    else
    {
        juce::String programName;
        if (state != nullptr)
        {
            // The name is copied while the lock is held, and the string is put together after it
            // is released.
            const juce::ScopedLock sl (state->getLock());
            programName = textOf (state->getCurrentProgramName());
        }
        name = getPluginName() + " Program " + programName + " " + date + ".xml";
    }

    // Program names are free text: "Bass/Lead" loses its slash here and becomes "BassLead" in the
    // file name.
    return juce::File::createLegalFileName (name);
}
