#pragma once

#include <gui/buttons/PluginParameterTextButton.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/controls/PluginParameterPopupSliderWidget.h>
#include <gui/controls/PluginParameterSlider.h>
#include "LookAndFeel_Larynth_ButtonArea.h"
#include "LookAndFeel_Larynth_DisplayArea.h"
#include "EQGraph.h"
#include "SnapshotSelector.h"
#include "WaveTableVisualizer.h"

#include "../LarynthReadouts.h"

#include <chrome/EditorShell.h>
#include <gui/selectors/ItemSelector.h>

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

//==============================================================================
/** One section's main controls in the lower band: on/off, pitch, tune,
    formant, delay, pan and freeze. Lays itself out only when its unit changes. */
class LarynthEditor::ButtonSection : public juce::Component
{
public:
    ButtonSection (LarynthProcessor& processor, int sectionIndex);
    ~ButtonSection() override;

    void setSizeUnit (int newUnit);
    int getSizeUnit() const noexcept { return unit; }
    int getLayoutCount() const noexcept { return layoutCount; }
    void resized() override;
    void bindToCurrentSnapshot();

    PluginParameterTextButton& getSectionButton() noexcept { return sectionButton; }
    PluginParameterTextButton& getFreezeButton() noexcept { return freezeButton; }
    PluginParameterPopupSliderWidget& getPitch() noexcept { return pitch; }
    PluginParameterPopupSliderWidget& getTune() noexcept { return tune; }
    PluginParameterPopupSliderWidget& getFormant() noexcept { return formant; }
    PluginParameterPopupSliderWidget& getDelay() noexcept { return delay; }
    PluginParameterPopupSliderWidget& getPan() noexcept { return pan; }

private:
    LarynthProcessor& processor;
    const int section;
    int unit = 0;
    int layoutCount = 0;
    PluginParameterTextButton sectionButton;
    PluginParameterPopupSliderWidget pitch, tune;
    PluginParameterTextButton freezeButton;
    PluginParameterPopupSliderWidget formant, delay, pan;
};

//==============================================================================
/** One section's LFO panel in the middle band: speed, phase, beat sync, wave
    and the four modulation amounts. Knob names stay fixed across rebinding. */
class LarynthEditor::DisplaySection : public juce::Component
{
public:
    DisplaySection (LarynthProcessor& processor, int sectionIndex, juce::Component& popupParent);
    ~DisplaySection() override;

    void setSizeUnit (int newUnit);
    int getSizeUnit() const noexcept { return unit; }
    int getLayoutCount() const noexcept { return layoutCount; }
    void resized() override;
    void bindToCurrentSnapshot();

    /** The area the LFO visualizer takes. */
    juce::Rectangle<int> getVisualizerArea() const noexcept;

    /** The record the visualizer's dot reads the LFO phase from: the
        processor's, unless another one is given here (tests publish phases of
        their own this way). The record must outlive this panel. */
    void readPhasesFrom (const LarynthReadouts& record) noexcept { readouts = &record; }

    PluginParameterSlider& getSpeedKnob() noexcept { return speedKnob; }
    PluginParameterSlider& getPhaseKnob() noexcept { return phaseKnob; }
    PluginParameterToggleButton& getBeatSyncButton() noexcept { return beatSyncButton; }
    ItemSelector& getWaveSelector() noexcept { return waveSelector; }
    PluginParameterSlider& getAmountKnob (int index) noexcept;
    LfoVisualizer& getVisualizer() noexcept { return *visualizer; }

private:
    LarynthProcessor& processor;
    const LarynthReadouts* readouts;
    const int section;
    int unit = 0;
    int layoutCount = 0;
    ItemSelector waveSelector;
    PluginParameterSlider speedKnob, phaseKnob;
    PluginParameterToggleButton beatSyncButton;
    PluginParameterSlider pitchAmountKnob, delayAmountKnob, panAmountKnob, freezeAmountKnob;
    std::unique_ptr<LfoVisualizer> visualizer;
};

//==============================================================================
/** One section's LFO: the selected wave over a cycle, shifted by the phase
    offset, and a dot at the engine's LFO phase. Polls the phase (an atomic the
    processor publishes) every 40 ms while showing with a callback, else ticks
    every 200 ms doing nothing. */
class LarynthEditor::LfoVisualizer : public WaveTableVisualizer,
                                     public juce::ChangeListener,
                                     public juce::Timer
{
public:
    static constexpr int fastIntervalMs = 40;
    static constexpr int slowIntervalMs = 200;

    LfoVisualizer (PluginParameter* waveParameter, PluginParameter* phaseParameter);
    ~LfoVisualizer() override;

    void setWaveParameter (PluginParameter* parameter);
    void setPhaseParameter (PluginParameter* parameter);
    PluginParameter* getWaveParameter() const noexcept { return waveParameter; }
    PluginParameter* getPhaseParameter() const noexcept { return phaseParameter; }

    /** Called on every fast tick; set by the owning panel. */
    std::function<void()> cursorCallback;

    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    PluginParameter* waveParameter = nullptr;
    PluginParameter* phaseParameter = nullptr;
};

//==============================================================================
/** A caption in the secondary text colour; takes no clicks. */
class LarynthEditor::DisplayLabel : public juce::Component
{
public:
    DisplayLabel (const juce::String& text, juce::Justification justification);
    void paint (juce::Graphics&) override;
    const juce::String& getText() const noexcept { return text; }

private:
    juce::String text;
    juce::Justification justification;
};

//==============================================================================
/** The lower band's background: a radial gradient with a bevelled top edge. */
class LarynthEditor::ButtonAreaShader : public juce::Component
{
public:
    ButtonAreaShader();
    void paint (juce::Graphics&) override;
};

//==============================================================================
/** The middle band's background: an accent-tinted vertical gradient in dark
    themes, the plain background in light ones. */
class LarynthEditor::DisplayAreaShader : public juce::Component
{
public:
    DisplayAreaShader();
    void paint (juce::Graphics&) override;
};
