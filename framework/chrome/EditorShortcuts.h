#pragma once

#include <functional>

class PluginTitleBar;

/** Which keys are down now. JUCE's real-time key query sees only real X key
    events, so tests replace both functions. */
struct EditorKeyState
{
    std::function<bool (int keyCode)> isKeyDown;
    std::function<bool()> isCommandDown;

    /** The system's own key and modifier state. */
    static EditorKeyState fromSystem();
};

/** The editors' program shortcuts: with the command key (Ctrl here) held,
    Z, Y, C and V (either case) run the title bar's undo, redo, copy and paste
    of programs. Returns true when one of those four went down with the command
    key, even when there was nothing to undo or paste (the key is the editor's
    either way); a key release, another key or no title bar returns false. */
bool handleEditorShortcut (bool keyWentDown, PluginTitleBar* titleBar, const EditorKeyState& keys);
