#pragma once

#include "ArpeggiatorNoteEditorSlot.h"
#include "BassoriaPanelHost.h"
#include "PluginParameterUpDownSlider.h"

#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/dialogs/PopupPanel.h>
#include <gui/meters/ProgressBlinker.h>
#include <gui/mixins/DisplayTicker.h>

#include <memory>

class BassoriaProcessor;

/** The floating, resizable "Arp" panel: on/off, key or host sync, pattern
    size, grid and fallback tempo, a beat lamp and the pattern presets in a
    header row, and the note editor below. Covers the area between the wood
    panels from the title bar to the keyboard on every unit change; the user
    may drag and resize it (at least 46u x 14u), keeping 40 pixels inside the
    editor. Message thread only. */
class ArpeggiatorPanel : public PopupPanel,
                         public juce::ComponentBoundsConstrainer
{
public:
    static constexpr int timerIntervalMs = 120;

    /** Without a note editor the panel holds an empty slot of the same size. */
    ArpeggiatorPanel (BassoriaProcessor& processor, BassoriaPanelHost& host,
                      std::unique_ptr<ArpeggiatorNoteEditorSlot> noteEditor = nullptr);
    ~ArpeggiatorPanel() override;

    /** Writes the arpeggiator pattern of a preset menu item id (1..16) into
        the note slots and the length; 0 or less does nothing. */
    void applyPreset (int itemId);
    static void presetMenuResult (int result, juce::Component* component);
    void showPresetsMenu();
    const juce::PopupMenu& getPresetMenu() const noexcept { return presetMenu; }

    void updateBounds() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    /** The poll, every timerIntervalMs (the ticker calls it). */
    void timerCallback();
    int getTimerInterval() const noexcept { return ticker.getInterval(); }

    BassoriaProcessor& processor;
    BassoriaPanelHost& host;

    PluginParameterToggleButton arpButton;
    PluginParameterToggleButton keySyncButton, hostSyncButton;
    PluginParameterUpDownSlider sizeSlider, gridSlider, bpmSlider;
    ProgressBlinker blinker { 0.3f };
    std::unique_ptr<ArpeggiatorNoteEditorSlot> noteEditor;
    CustomToggleButton presetsButton { "Presets", SymbolStyle::triangleDown };

private:
    juce::PopupMenu presetMenu;
    juce::ComponentDragger dragger;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
    DisplayTicker ticker { *this, [this] { timerCallback(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpeggiatorPanel)
};
