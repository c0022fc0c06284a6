#pragma once

#include <juce_core/juce_core.h>

namespace kr::render
{
/** kr-render PLUGIN.vst3 --editor-png FILE [--editor-scale S]: opens the
    plug-in's editor, saves the screen image as a PNG and prints its size and
    opening time. Returns the process exit code: 0 on success, 1 for bad
    arguments, 2 when the plug-in, the display or the editor fails. */
int runEditorPngCommand (const juce::StringArray& args);

/** The usage lines of the command, for kr-render's help. */
const char* editorPngUsage();
} // namespace kr::render
