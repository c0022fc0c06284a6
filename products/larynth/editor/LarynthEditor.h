#pragma once

#include <gui/buttons/PluginParameterTextButton.h>
#include <gui/controls/PluginParameterSlider.h>
#include "LookAndFeel_Larynth_ButtonArea.h"
#include "LookAndFeel_Larynth_DisplayArea.h"
#include "EQGraph.h"
#include "SnapshotSelector.h"

#include <chrome/EditorShell.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class LarynthProcessor;
class PluginParameter;
class PluginTitleBar;
class LocalTooltipWindow;

/** The voice pitch shifter's window: title bar, the two sections' button and
    LFO panels, the mix and level knobs and the low-latency switch, laid out from
    one size unit derived from the window size.

    Every snapshot widget is bound to the parameters of the snapshot that
    SnapShotIndex selects (through LarynthProcessor::getSnapshotParameter) and
    rebound in one pass when the index changes. It reads only what the
    processor publishes and writes only parameters. Message thread only. */
class LarynthEditor : public juce::AudioProcessorEditor,
                      public juce::ChangeListener,
                      public juce::ChangeBroadcaster,
                      public juce::KeyListener
{
public:
    class ButtonSection;
    class DisplaySection;
    class DisplayLabel;
    class ButtonAreaShader;
    class DisplayAreaShader;
    class LfoVisualizer;

    /** Which key is down now; replaceable for tests (X key state is not seen
        without real key events). */
    using KeyDownQuery = std::function<bool (int keyCode)>;

    explicit LarynthEditor (LarynthProcessor& processor);
    ~LarynthEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    /** Re-applies theme, preset names, tooltip preference and GUI size. */
    void refreshFromState();

    /** Binds every snapshot widget to the snapshot SnapShotIndex selects. */
    void bindToCurrentSnapshot();

    //==============================================================================
    void setKeyDownQuery (KeyDownQuery query);

    int getSizeUnit() const noexcept { return unit; }
    int getLayoutCount() const noexcept { return layoutCount; }
    PluginTitleBar* getTitleBar() const noexcept { return shell.getTitleBar(); }
    ButtonSection& getButtonSection (int section) const noexcept { return *buttonSections[(size_t) section]; }
    DisplaySection& getDisplaySection (int section) const noexcept { return *displaySections[(size_t) section]; }
    PluginParameterSlider& getMixKnob() const noexcept { return *mixKnob; }
    PluginParameterSlider& getLevelKnob (int section) const noexcept { return *levelKnobs[(size_t) section]; }
    PluginParameterTextButton& getLowLatencyButton() const noexcept { return *lowLatencyButton; }
    EQGraph& getEqualiser() const noexcept { return *equaliser; }
    SnapshotSelector& getSnapshotSelector() const noexcept { return *snapshotSelector; }
    DisplayLabel& getSnapshotCaption() const noexcept { return *snapshotCaption; }
    ButtonAreaShader& getButtonAreaShader() const noexcept { return *buttonAreaShader; }
    DisplayAreaShader& getDisplayAreaShader() const noexcept { return *displayAreaShader; }
    LocalTooltipWindow& getTooltipWindow() const noexcept { return *shell.getTooltipWindow(); }
    LookAndFeel_Larynth_ButtonArea& getButtonAreaLookAndFeel() noexcept { return shell.getLookAndFeel<LookAndFeel_Larynth_ButtonArea> (buttonArea); }
    LookAndFeel_Larynth_DisplayArea& getDisplayAreaLookAndFeel() noexcept { return shell.getLookAndFeel<LookAndFeel_Larynth_DisplayArea> (displayArea); }

    /** The area the equaliser graph takes. */
    juce::Rectangle<int> getEqualiserArea() const noexcept;
    /** The area the snapshot pads take. */
    juce::Rectangle<int> getSnapshotArea() const noexcept;

    /** The title-bar logo: a 1024 x 1024 PNG carried by the plug-in. */
    static const void* getLogoData() noexcept;
    static int getLogoDataSize() noexcept;

    static constexpr int bottomMargin = 12;

private:
    // The shell's look-and-feels: the editor's own, and the display area's.
    static constexpr size_t buttonArea = 0, displayArea = 1;

    LarynthProcessor& larynth;

    std::unique_ptr<ButtonAreaShader> buttonAreaShader;
    std::unique_ptr<DisplayAreaShader> displayAreaShader;
    std::array<std::unique_ptr<ButtonSection>, 2> buttonSections;
    std::array<std::unique_ptr<DisplaySection>, 2> displaySections;
    std::array<std::unique_ptr<PluginParameterSlider>, 2> levelKnobs;
    std::unique_ptr<PluginParameterSlider> mixKnob;
    std::unique_ptr<EQGraph> equaliser;
    std::unique_ptr<SnapshotSelector> snapshotSelector;
    std::unique_ptr<DisplayLabel> snapshotCaption;
    std::unique_ptr<PluginParameterTextButton> lowLatencyButton;

    int unit = 0;
    int layoutCount = 0;

    // The two look-and-feels, tooltip window, title bar, size and shortcuts.
    // Last, so that it goes first and releases every panel from its
    // look-and-feels.
    EditorShell shell;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LarynthEditor)
};
