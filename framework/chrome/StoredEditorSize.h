#pragma once

#include <core/state/PluginState.h>

#include <juce_audio_processors/juce_audio_processors.h>

/** Brings an editor to the size stored in its plug-in state through its
    constrainer: an EditorSizeConstrainer applies its limits, the product's rule
    and the drawable limit (EditorSizeConstrainer::applyStoredSize); any other
    constrainer gets the same size limits (a quarter of the default size up to
    what can be drawn). Returns true when the editor was resized (its resized()
    then ran); false when it kept its size. Message thread. */
bool applyStoredEditorSize (juce::AudioProcessorEditor& editor, const PluginState& state);

class LookAndFeel_KR;
class PluginTitleBar;
class LocalTooltipWindow;

/** Applies a plug-in state's GUI preferences to an editor, in this order: the
    colour theme on the editor's look-and-feel (and, when it changed, a
    look-and-feel change sent to the whole editor), the title bar's program
    names, the tooltip switch, the stored size (applyStoredEditorSize) and, when
    the size stayed the same, a fresh layout in the scaled modes, so that a
    changed scale rule takes effect. The title bar and tooltip window may be
    null. Returns true when the theme changed. Message thread. */
bool applyEditorPreferences (juce::AudioProcessorEditor& editor, const PluginState& state, LookAndFeel_KR& lookAndFeel,
                             PluginTitleBar* titleBar, LocalTooltipWindow* tooltipWindow);
