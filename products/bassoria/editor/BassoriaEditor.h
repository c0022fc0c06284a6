#pragma once

#include "BassoriaPanelHost.h"
#include "FoldingTabComponent.h"
#include "LookAndFeel_Bassoria.h"

#include <chrome/EditorShell.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class BassoriaProcessor;
class PluginParameter;
class BassoriaTitleBar;
class PluginParameterMidiKeyboard;
class LocalTooltipWindow;
class VCOPanel;
class VCNPanel;
class VCFPanel;
class LFOPanel;
class EnvPanel;
class GatePanel;
class ArpeggiatorPanel;

/** The bass synthesizer's window: the title bar, two wooden side strips, the
    left column of folding panels (three oscillators and the noise), the filter
    panel, the right column (two LFOs, the envelope and the gate), the keyboard
    strip along the bottom and the two popups (effects and MIDI settings,
    arpeggiator) that the title bar's FX and Arp buttons toggle.

    Everything is laid out in one size unit derived from the window size and
    the default GUI size; every resize stores the size in the PluginState. The
    editor is its own constrainer: every size, the host's included, ends at
    its size rule and within what can be drawn (EditorSizeConstrainer). The
    editor applies the stored theme, tooltip switch and size when it opens and
    whenever the processor broadcasts, keeps the keyboard on the MidiChannel
    parameter's channel and marks each tab with its section's enable switch.
    It reads only parameters and what the processor publishes, and writes only
    parameters and the GUI preferences. Message thread only. */
class BassoriaEditor : public juce::AudioProcessorEditor,
                       public juce::ChangeListener,
                       public juce::KeyListener,
                       public EditorSizeConstrainer,
                       public BassoriaPanelHost
{
public:
    class WoodPanel;
    class SettingsPanel;

    /** Which keys are down now; replaceable for tests. */
    using KeyState = EditorKeyState;

    static constexpr int sideMarginPixels = 12;
    static constexpr int numSections = 8;

    explicit BassoriaEditor (BassoriaProcessor& processor);
    ~BassoriaEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The size rule, after the size limits and before the drawable limit
        (EditorSizeConstrainer::checkBounds): a height below w·h0/w0 grows to
        it, one above 0.92·w shrinks to it (w0 x h0 the default size). */
    void applySizeRule (juce::Rectangle<int>& bounds) const override;

    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }

    /** Ctrl+Z undo, Ctrl+Y redo, Ctrl+C copy and Ctrl+V paste of the program;
        true for those four (also when nothing could be done), else false. */
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Theme, preset names, tooltip switch, size limits and size from the PluginState. */
    void applyGuiPreferences();

    /** The keyboard's channel and shown channels from MidiChannel (0 = all). */
    void updateKeyboardChannel();

    /** The tabs' enabled marks from the eight section switches. */
    void updateTabMarks();

    /** The FX and Arp actions: each toggles its popup and, when that showed
        it, hides the other. */
    void toggleSettingsPopup();
    void toggleArpeggiatorPopup();

    //==============================================================================
    // BassoriaPanelHost
    juce::Component* getPopupParent() override { return this; }
    bool showVcoPanel (int index) override;
    bool showVcnPanel (bool skip) override;
    bool showLfoPanel (int index) override;
    bool showEnvPanel (bool skip) override;
    bool showGatePanel (bool skip) override;
    juce::Component* getLeftWoodPanel() override;
    juce::Component* getRightWoodPanel() override;
    juce::Component* getTitleBar() override;
    juce::Component* getKeyboardStrip() override;

    //==============================================================================
    // Read access and seams for the tests and the benchmarks.
    void setKeyState (KeyState newKeyState) { shell.setKeyState (std::move (newKeyState)); }

    int getSizeUnit() const noexcept { return sizeUnit; }
    int getSideMargin() const noexcept { return sideMargin; }
    BassoriaTitleBar* getBassoriaTitleBar() const noexcept;
    PluginParameterMidiKeyboard* getKeyboard() const noexcept { return keyboard.get(); }
    FoldingTabComponent* getLeftColumn() const noexcept { return leftColumn.get(); }
    FoldingTabComponent* getRightColumn() const noexcept { return rightColumn.get(); }
    VCFPanel* getFilterPanel() const noexcept { return vcfPanel.get(); }
    SettingsPanel* getSettingsPanel() const noexcept { return settingsPanel.get(); }
    ArpeggiatorPanel* getArpeggiatorPanel() const noexcept { return arpeggiatorPanel.get(); }
    LocalTooltipWindow* getTooltipWindow() const noexcept { return shell.getTooltipWindow(); }
    LookAndFeel_Bassoria& getBassoriaLookAndFeel() noexcept { return shell.getLookAndFeel<LookAndFeel_Bassoria>(); }
    const juce::Image& getWoodImage() const noexcept { return woodImage; }

    /** The embedded pictures: the 1024 x 1024 title-bar logo and the wood strip. */
    static const void* getLogoData() noexcept;
    static int getLogoDataSize() noexcept;
    static const void* getWoodData() noexcept;
    static int getWoodDataSize() noexcept;

private:
    /** Where the title bar's FX and Arp buttons get their actions. */
    void connectPopupButtons();

    PluginParameter* parameter (const char* identifier) const;

    /** Tab marks: a section's switch, its column and its tab. */
    struct SectionSwitch
    {
        PluginParameter* parameter;
        FoldingTabComponent* column;
        int tab;
    };

    BassoriaProcessor& bassoria;

    std::unique_ptr<PluginParameterMidiKeyboard> keyboard;
    juce::Image woodImage;
    std::unique_ptr<WoodPanel> leftWood, rightWood;
    std::unique_ptr<VCOPanel> vcoPanels[3];
    std::unique_ptr<VCNPanel> vcnPanel;
    std::unique_ptr<VCFPanel> vcfPanel;
    std::unique_ptr<LFOPanel> lfoPanels[2];
    std::unique_ptr<EnvPanel> envPanel;
    std::unique_ptr<GatePanel> gatePanel;
    std::unique_ptr<FoldingTabComponent> leftColumn, rightColumn;
    std::unique_ptr<SettingsPanel> settingsPanel;
    std::unique_ptr<ArpeggiatorPanel> arpeggiatorPanel;

    PluginParameter* midiChannel = nullptr;
    std::array<SectionSwitch, numSections> sectionSwitches {};
    int sizeUnit = 0;
    int sideMargin = 0;

    // The look-and-feel, tooltip window, title bar, size and shortcuts (the
    // size rule is this editor's own, above). Last, so that it goes first and
    // releases every panel from its look-and-feel.
    EditorShell shell;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BassoriaEditor)
};
