#pragma once

#include <gui/buttons/CustomToggleButton.h>
#include <gui/dialogs/MessageBox.h>
#include <gui/effects/CachedDropShadow.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class PluginState;
class LocalTooltipWindow;
class AudioSettingsDialog;

/** The strip across the top of every product editor: product name, logo (a
    link to the maker's web site), version with its update notice, the preset
    selector and state toggler, copy, paste, undo and redo of programs and
    parameter changes, Load and Save (the program browser), the theme picker,
    the window-scale selector and the configuration menu.

    Modes (Mode): 0 every control, 1 all but the window-scale selector, 2 title,
    logo, version and theme picker only (plus the configuration menu in the
    stand-alone application). Controls that a mode or a missing processor,
    state or editor leaves out are null and take no room in the layout.

    The bar paints only under LookAndFeel_KR. It reads the state through its
    getters (under the state's lock) and changes it only through its operations.
    Message thread only; the version display's update check runs on its own
    thread and is joined when the bar goes. */
class PluginTitleBar : public juce::Component,
                       public juce::Button::Listener,
                       public juce::ChangeListener
{
public:
    class PresetSelector;
    class ProgramToggler;
    class ThemePicker;
    class Resizer;
    class ConfigMenu;
    class VersionInfoDisplay;

    /** Which controls the bar builds; the mode argument and getMode take these
        numbers. */
    enum Mode : juce::uint8
    {
        allControls = 0,
        noScaleSelector = 1,
        minimal = 2
    };

    /** What the bar needs of a program browser: the window itself, its mode
        (0 load, 1 save), bringing it back and its size unit. */
    class ProgramBrowser
    {
    public:
        virtual ~ProgramBrowser() = default;
        virtual int getMode() const = 0;
        virtual void reopen() = 0;
        virtual void setSizeUnit (int sizeUnit) = 0;
        virtual juce::Component* getComponent() = 0;
    };

    /** Builds a browser for (editor, bar, state, mode, size unit); may return null. */
    using ProgramBrowserFactory = std::function<std::unique_ptr<ProgramBrowser> (juce::Component*, PluginTitleBar*,
                                                                                 PluginState*, int, int)>;

    /** Opens an address in the user's browser. */
    using UrlLauncher = std::function<void (const juce::URL&)>;

    /** The maker's web site, opened by the logo. */
    static const char* const websiteAddress;

    /** Builds the controls for the mode. The logo is PNG (or other image) data;
        null, empty or unreadable data means no logo button. The version text
        ("1.1.2") and the plug-in file name ("KR_Bassoria_v1") go to the version
        display and its update check. */
    PluginTitleBar (const juce::String& titleText,
                    PluginState* state,
                    juce::AudioProcessor* processor,
                    juce::Component* parentEditor,
                    LocalTooltipWindow* tooltipWindow,
                    juce::uint8 mode,
                    const void* logoData,
                    int logoDataSize,
                    const juce::String& versionText = {},
                    const juce::String& pluginFileName = {});
    ~PluginTitleBar() override;

    //==============================================================================
    /** Stores a changed unit and lays the bar out again when it has a size. */
    void setSizeUnit (int newSizeUnit);
    int getSizeUnit() const noexcept { return sizeUnit; }

    void refreshPresetNames (bool notifyHost);

    /** 0 load, 1 save. A load request reuses an open load-mode browser; any
        other request builds a new one in place of the old. */
    void openProgramBrowser (int browserMode);

    /** The keyboard-shortcut operations, each flashing its button. */
    void copyProgram();
    void pasteProgram();
    void undo();
    void redo();

    /** The configuration-menu operations. */
    void loadDefaultSettings();
    void saveDefaultSettings();
    void clearDefaultSettings();
    void importXmlFile (int fileMode);
    void exportXmlFile (int fileMode, const juce::String& defaultFileName);

    /** What the import and export choosers do with the chosen address; an empty
        address (a cancelled chooser) does nothing. */
    void importChosenFile (const juce::URL& url, int fileMode);
    void exportChosenFile (const juce::URL& url, int fileMode);

    /** The default export names, for a program (mode 2) or the bank (mode 0),
        from the given local time. The program name is made a legal file name. */
    juce::String getDefaultExportName (int fileMode, juce::Time localTime) const;

    /** In the stand-alone application only: shows the audio settings dialog
        over the editor, built on first use from the current stand-alone holder
        (CurrentStandaloneHolder.h). Without a holder, onOpenAudioSettings runs
        instead when set. */
    void openAudioSettings();
    std::function<void()> onOpenAudioSettings;
    AudioSettingsDialog* getAudioSettingsDialog() const noexcept { return audioSettingsDialog.get(); }

    juce::String getPluginName() const;

    /** The Save button's enablement, brought in line at the next layout. */
    bool saveEnabled = true;

    //==============================================================================
    // Seams: the browser factory (the program browser by default) and the
    // launcher of the logo link (the default browser by default).
    void setProgramBrowserFactory (ProgramBrowserFactory factory) { browserFactory = std::move (factory); }
    void setUrlLauncher (UrlLauncher launcher) { urlLauncher = std::move (launcher); }

    /** The factory every new bar starts with. */
    static ProgramBrowserFactory& defaultProgramBrowserFactory();

    //==============================================================================
    // Read by derived bars, editors and tests.
    juce::uint8 getMode() const noexcept { return mode; }
    PluginState* getState() const noexcept { return state; }
    juce::AudioProcessor* getProcessor() const noexcept { return processor; }
    juce::Component* getEditor() const noexcept { return parent; }
    juce::DrawableButton* getLogoButton() const noexcept { return logoButton.get(); }
    ThemePicker* getThemePicker() const noexcept { return themePicker.get(); }
    Resizer* getResizer() const noexcept { return resizer.get(); }
    CustomToggleButton* getCopyButton() const noexcept { return copyButton.get(); }
    CustomToggleButton* getPasteButton() const noexcept { return pasteButton.get(); }
    CustomToggleButton* getUndoButton() const noexcept { return undoButton.get(); }
    CustomToggleButton* getRedoButton() const noexcept { return redoButton.get(); }
    CustomToggleButton* getLoadButton() const noexcept { return loadButton.get(); }
    CustomToggleButton* getSaveButton() const noexcept { return saveButton.get(); }
    VersionInfoDisplay* getVersionDisplay() const noexcept { return versionDisplay.get(); }
    PresetSelector* getPresetSelector() const noexcept { return presetSelector.get(); }
    ProgramToggler* getProgramToggler() const noexcept { return programToggler.get(); }
    ConfigMenu* getConfigMenu() const noexcept { return configMenu.get(); }
    ProgramBrowser* getProgramBrowser() const noexcept { return programBrowser.get(); }
    MessageBox* getMessageBox() const noexcept { return messageBox.get(); }

    /** The title and text of the latest message shown (empty before the first). */
    const juce::String& getLastMessageTitle() const noexcept { return lastMessageTitle; }
    const juce::String& getLastMessageText() const noexcept { return lastMessageText; }

    /** The side margin: 12, or 32 in the stand-alone application on a phone. */
    int getSideMargin() const;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override {}
    void lookAndFeelChanged() override {}
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

protected:
    /** Replaces the message box the bar held; no Cancel, no third button. */
    void showMessage (const juce::String& title, const juce::String& text);

    /** Places the version display, menu, logo and the control row. */
    void layoutControls();

    /** Gives an open browser the size unit. */
    void layoutBrowser();

    /** The stand-alone steps of the layout: the audio settings open by
        themselves while a possible feedback loop keeps the input muted, and a
        visible dialog takes the size unit. */
    void layoutAudioSettings();

    void updateUndoButtons();
    void updatePasteButton();
    static void flash (CustomToggleButton* button, bool showing);
    bool isStandalone() const;

    int sizeUnit = 18;
    const juce::uint8 mode;
    PluginState* const state;
    juce::AudioProcessor* const processor;
    juce::Component* const parent;

    std::unique_ptr<juce::DrawableButton> logoButton;
    std::unique_ptr<ThemePicker> themePicker;
    std::unique_ptr<Resizer> resizer;
    std::unique_ptr<CustomToggleButton> copyButton, pasteButton;
    std::unique_ptr<VersionInfoDisplay> versionDisplay;
    std::unique_ptr<PresetSelector> presetSelector;
    std::unique_ptr<ProgramToggler> programToggler;
    std::unique_ptr<ConfigMenu> configMenu;
    std::unique_ptr<CustomToggleButton> undoButton, redoButton;
    std::unique_ptr<CustomToggleButton> loadButton, saveButton;
    std::unique_ptr<ProgramBrowser> programBrowser;
    std::unique_ptr<MessageBox> messageBox;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<AudioSettingsDialog> audioSettingsDialog;
    std::unique_ptr<juce::DropShadower> dialogShadower;

private:
    std::unique_ptr<CustomToggleButton> makeButton (const juce::String& text, juce::uint8 style, const juce::String& tooltip);

    ProgramBrowserFactory browserFactory;
    UrlLauncher urlLauncher;
    juce::ChangeBroadcaster* listenedClipboard = nullptr;
    juce::String lastMessageTitle, lastMessageText;

    // The bar's shadow, blurred again only when its outline changes (a new
    // size, unit or margin).
    CachedDropShadow outlineShadow { juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 178), 30, { 0, 9 }) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginTitleBar)
};
