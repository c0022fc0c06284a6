#pragma once

#include "ArpeggiatorNoteEditorSlot.h"

#include <gui/buttons/CustomToggleButton.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/graphs/PluginParameterZoomScrollbarHorizontal.h>
#include <gui/graphs/PluginParameterZoomScrollbarVertical.h>

#include <array>
#include <memory>

class BassoriaProcessor;
class PluginParameter;

/** The arpeggiator's pattern editor: a grid of four octave bands of four
    held-key rows over the pattern's beats, with the 64 pattern notes bound to
    their parameters by identifier (Arp{n}Beg/End/Off/Vel), two zoom bars, the
    command buttons and the mode toggles. It owns no pattern data: every edit
    is a parameter write, every change (host, undo, presets) arrives as a
    parameter change message. Message thread only; it reads the song position
    and the arpeggiator's start position with atomic loads. */
class ArpeggiatorEditor : public ArpeggiatorNoteEditorSlot,
                          public juce::ChangeListener
{
public:
    // The editor's parts, each in its own pair of files: ArpeggiatorNoteArea.h,
    // ArpeggiatorEditorNote.h, ArpeggiatorEditorTemporaryNotes.h, ArpeggiatorEditorLasso.h.
    class ArpeggiatorNoteArea;
    class Note;
    class TemporaryNotes;
    class Lasso;

    ArpeggiatorEditor (BassoriaProcessor& processor, float minimumLength);
    ~ArpeggiatorEditor() override;

    void setUnitSize (int u) override;
    void updateLayout() override;
    void deselectAll() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    ArpeggiatorNoteArea& getNoteArea() noexcept { return *noteArea; }
    PluginParameterZoomScrollbarHorizontal& getHorizontalZoomBar() noexcept { return *horizontalBar; }
    PluginParameterZoomScrollbarVertical& getVerticalZoomBar() noexcept { return *verticalBar; }
    juce::Button& getLeftButton (int index);
    juce::Button& getWarpToggle() noexcept { return *warpToggle; }

    /** The two zoom bars' targets (both interfaces name their call
        setVisibleRange, so each is a small member object). */
    PluginParameterZoomScrollbarHorizontal::Target& getHorizontalTarget() noexcept { return horizontalTarget; }
    PluginParameterZoomScrollbarVertical::Target& getVerticalTarget() noexcept { return verticalTarget; }

private:
    struct HorizontalTarget : PluginParameterZoomScrollbarHorizontal::Target
    {
        explicit HorizontalTarget (ArpeggiatorEditor& e) : editor (e) {}
        void setVisibleRange (float start, float end) override;
        ArpeggiatorEditor& editor;
    };
    struct VerticalTarget : PluginParameterZoomScrollbarVertical::Target
    {
        explicit VerticalTarget (ArpeggiatorEditor& e) : editor (e) {}
        void setVisibleRange (float start, float end) override;
        ArpeggiatorEditor& editor;
    };

    BassoriaProcessor& processor;
    HorizontalTarget horizontalTarget { *this };
    VerticalTarget verticalTarget { *this };
    std::unique_ptr<ArpeggiatorNoteArea> noteArea;
    std::unique_ptr<PluginParameterZoomScrollbarHorizontal> horizontalBar;
    std::unique_ptr<PluginParameterZoomScrollbarVertical> verticalBar;
    std::array<std::unique_ptr<CustomToggleButton>, 4> pushButtons;
    std::unique_ptr<PluginParameterToggleButton> snapToggle, monoToggle, velocityDragToggle, warpToggle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpeggiatorEditor)
};
