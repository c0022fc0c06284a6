#pragma once

#include <chrome/PluginTitleBar.h>

#include <memory>

class PopupPanel;

/** The synthesizer's title bar: the framework bar with six more buttons
    (randomize, reset, FX, Arp, edit program name, next program), all controls
    in one row, and its own painting (the name beside the logo, a shadow under
    the bar and three captioned groups).

    Randomize and reset drive the processor's patch randomizer through
    PatchActions; a processor without one leaves both clicks without effect.
    The FX and Arp buttons get their click actions from the editor, which owns
    the two popups (setPopupPanels installs the usual pair of actions: each
    button toggles its popup and, when that showed it, hides the other, so at
    most one is open). The next-program button steps through the program
    browser's list, with the browser kept hidden.

    Message thread only. */
class BassoriaTitleBar : public PluginTitleBar
{
public:
    /** What the randomize and reset buttons do to the patch. */
    class PatchActions
    {
    public:
        virtual ~PatchActions() = default;
        virtual void randomizePatch() = 0;
        virtual void resetPatch() = 0;
    };

    /** Takes the arguments of PluginTitleBar unchanged. With a BassoriaProcessor
        the patch actions go to its randomizer (looked up at each click). */
    BassoriaTitleBar (const juce::String& titleText,
                      PluginState* state,
                      juce::AudioProcessor* processor,
                      juce::Component* parentEditor,
                      LocalTooltipWindow* tooltipWindow,
                      juce::uint8 mode,
                      const void* logoData,
                      int logoDataSize,
                      const juce::String& versionText = {},
                      const juce::String& pluginFileName = {});
    ~BassoriaTitleBar() override;

    //==============================================================================
    /** The click actions of the four buttons the bar binds itself. */
    void randomizePatch();
    void resetPatch();
    void editProgramName();

    /** Creates the browser hidden when there is none and the size unit is
        positive, then selects the next listed program (wrapping, the first when
        none is selected) and loads it only when the selection moved. */
    void loadNextProgram();

    /** Replaces the patch actions; null makes randomize and reset do nothing. */
    void setPatchActions (std::unique_ptr<PatchActions> actions) { patchActions = std::move (actions); }
    PatchActions* getPatchActions() const noexcept { return patchActions.get(); }

    /** Installs the FX and Arp click actions over the editor's two popups
        (either may be null); the editor may also set the buttons' onClick
        itself. The panels must outlive the bar or be detached with nulls. */
    void setPopupPanels (PopupPanel* settingsPanel, PopupPanel* arpeggiatorPanel);

    /** The button size b: 9u/8 in mode 1, else u. */
    int getButtonSize() const noexcept;

    CustomToggleButton* getRandomizeButton() const noexcept { return randomizeButton.get(); }
    CustomToggleButton* getResetButton() const noexcept { return resetButton.get(); }
    CustomToggleButton* getFxButton() const noexcept { return fxButton.get(); }
    CustomToggleButton* getArpButton() const noexcept { return arpButton.get(); }
    CustomToggleButton* getEditNameButton() const noexcept { return editNameButton.get(); }
    CustomToggleButton* getNextProgramButton() const noexcept { return nextProgramButton.get(); }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Draws one captioned group frame around the controls in area. */
    void paintGroup (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption) const;

private:
    std::unique_ptr<CustomToggleButton> makeBarButton (const juce::String& text, juce::uint8 symbolStyle,
                                                       juce::uint8 backgroundMode, const juce::String& tooltip);
    void layoutRow();

    // Destroyed in reverse order: next program first, randomize last.
    std::unique_ptr<CustomToggleButton> randomizeButton, resetButton, fxButton, arpButton, editNameButton, nextProgramButton;
    std::unique_ptr<PatchActions> patchActions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BassoriaTitleBar)
};
