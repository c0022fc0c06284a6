#pragma once

#include <juce_core/juce_core.h>

namespace kr::render
{
/** kr-render PLUGIN.vst3 --editor-png FILE [--editor-scale S] [--editor-signal
    SPEC] [--editor-theme THEME] [--state, --program, --preset, --param]: sets
    the plug-in up as before a render, sets the editor theme in its state,
    opens the plug-in's editor, saves the screen image as a PNG and prints its
    size and opening time. Returns the process exit code: 0 on success, 1 for
    bad arguments, 2 for an unknown theme, an output path that is no regular
    file, and when the plug-in, its set-up, the display or the editor fails. */
int runEditorPngCommand (const juce::StringArray& args);

/** The usage lines of the command, for kr-render's help. */
juce::String editorPngUsage();
} // namespace kr::render
