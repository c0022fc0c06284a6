#pragma once

#include <core/state/PluginState.h>

#include <juce_audio_processors/juce_audio_processors.h>

/** Brings an editor to the size stored in its plug-in state: sets the size
    limits (a quarter of the default size up to 32767) and, when the stored size
    differs, resizes through the editor's constrainer. Returns true when the
    editor was resized (its resized() then ran); false when it already had the
    stored size. Message thread. */
bool applyStoredEditorSize (juce::AudioProcessorEditor& editor, const PluginState& state);
