#pragma once

#include "LookAndFeel_Bandeon.h"

#include <chrome/EditorShell.h>
#include <gui/buttons/CustomToggleButton.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/controls/PluginParameterSlider.h>
#include <gui/mixins/TimerOnVBlank.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class BandeonProcessor;
class BandeonSpectrumEditor;
class LocalTooltipWindow;
class PluginParameter;
class PluginTitleBar;

/** The multiband compressor's window: the title bar, the spectrum editor with
    its band handles, the frequency keyboard, the output and limiter bars, the
    band panel, and in the bottom right corner the settings bar with the DSP
    load, the processing amount, bypass, the output gain and the gear that opens
    the settings panel.

    Everything is laid out from one unit derived from the window size. While
    "Bypass" is on, the spectrum, the keyboard and the band panel are faded to
    a quarter. Ctrl+Z, Ctrl+Y, Ctrl+C and Ctrl+V undo, redo, copy and paste
    programs. The editor reads only what the processor publishes (the DSP load,
    the bus layout), writes only parameters, and keeps the processor's
    editor-showing flag up to date, so the engine analyses the spectrum only
    while someone looks. Message thread only. */
class BandeonEditor : public juce::AudioProcessorEditor,
                      public juce::Timer,
                      public juce::ChangeListener,
                      public juce::ChangeBroadcaster,
                      public juce::KeyListener
{
public:
    class SettingsBar;
    class SettingsPanel;

    /** Which keys are down now; replaceable for tests. */
    using KeyState = EditorKeyState;

    explicit BandeonEditor (BandeonProcessor& processor);
    ~BandeonEditor() override;

    /** Brings theme, program names, tooltips, size limits and size in line
        with the PluginState. */
    void updateFromState();

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    /** "DSP: " and the load in per cent, halves rounded away from zero. */
    static juce::String formatDspLoad (double load);

    //==============================================================================
    // Seams and read access for the tests and the benchmarks.
    void setKeyState (KeyState newKeyState) { shell.setKeyState (std::move (newKeyState)); }
    /** Replaces where the DSP load (0..1) is read from. */
    void setDspLoadSource (std::function<double()> source) { dspLoadSource = std::move (source); }

    int getUnit() const noexcept { return unit; }
    PluginTitleBar* getTitleBar() const noexcept { return shell.getTitleBar(); }
    BandeonSpectrumEditor* getSpectrumEditor() const noexcept { return spectrumEditor.get(); }
    SettingsBar* getSettingsBar() const noexcept { return settingsBar.get(); }
    CustomToggleButton* getSettingsButton() const noexcept { return settingsButton.get(); }
    SettingsPanel* getSettingsPanel() const noexcept { return settingsPanel.get(); }
    juce::Label* getDspLabel() const noexcept { return dspLabel.get(); }
    PluginParameterToggleButton* getBypassButton() const noexcept { return bypassButton.get(); }
    PluginParameterSlider* getOutputSlider() const noexcept { return outputSlider.get(); }
    PluginParameterSlider* getProcessingSlider() const noexcept { return processingSlider.get(); }
    LocalTooltipWindow* getTooltipWindow() const noexcept { return shell.getTooltipWindow(); }
    LookAndFeel_Bandeon& getBandeonLookAndFeel() noexcept { return shell.getLookAndFeel<LookAndFeel_Bandeon>(); }
    BandeonProcessor& getBandeonProcessor() noexcept { return bandeon; }

    /** The parts that fade while bypassed: spectrum, band panel, keyboard
        (null while the spectrum editor does not provide them). */
    juce::Component* getFadedPart (int index) const noexcept;

    /** The title-bar logo: a 1024 x 1024 PNG carried by the plug-in. */
    static const void* getLogoData() noexcept;
    static int getLogoDataSize() noexcept;

    static constexpr int timerIntervalMs = 240;
    static constexpr int bypassFadeMs = 600;
    static constexpr float bypassAlpha = 0.25f;

private:
    bool isOn (PluginParameter* parameter) const noexcept;
    void toggleSettingsPanel();
    void layOutSpectrumParts (int width, int height, int u, int titleUnit);
    void layOutBottomRow (int width, int height, int u);
    void updateBypassFade();

    BandeonProcessor& bandeon;

    std::unique_ptr<BandeonSpectrumEditor> spectrumEditor;
    std::unique_ptr<SettingsBar> settingsBar;
    std::unique_ptr<CustomToggleButton> settingsButton;
    std::unique_ptr<SettingsPanel> settingsPanel;
    std::unique_ptr<juce::Label> dspLabel;
    std::unique_ptr<PluginParameterToggleButton> bypassButton;
    std::unique_ptr<PluginParameterSlider> outputSlider;
    std::unique_ptr<PluginParameterSlider> processingSlider;

    // Closes the settings panel on a click elsewhere in the window (see the cpp).
    std::unique_ptr<juce::MouseListener> panelCloser;

    int unit = 0;
    std::function<double()> dspLoadSource;
    TimerOnVBlank timerOnVBlank { *this, *this };

    // The look-and-feel, tooltip window, title bar, size and shortcuts. Last,
    // so that it goes first and releases every panel from its look-and-feel.
    EditorShell shell;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandeonEditor)
};
