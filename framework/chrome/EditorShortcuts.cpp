#include "EditorShortcuts.h"

#include "PluginTitleBar.h"

EditorKeyState EditorKeyState::fromSystem()
{
    return { [] (int keyCode) { return juce::KeyPress::isKeyCurrentlyDown (keyCode); },
             // The modifiers as the window's key events left them: readable without
             // a display, unlike the real-time query.
             [] { return juce::ModifierKeys::currentModifiers.isCommandDown(); } };
}

bool handleEditorShortcut (bool keyWentDown, PluginTitleBar* titleBar, const EditorKeyState& keys)
{
    if (! keyWentDown || titleBar == nullptr || ! keys.isKeyDown || ! keys.isCommandDown || ! keys.isCommandDown())
        return false;

    const auto down = [&keys] (char upper) {
        return keys.isKeyDown (upper) || keys.isKeyDown (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) upper));
    };

    // Each operation changes nothing when it cannot apply (nothing to undo or
    // redo, an empty clipboard).
    if (down ('Z'))
        titleBar->undo();
    else if (down ('Y'))
        titleBar->redo();
    else if (down ('C'))
        titleBar->copyProgram();
    else if (down ('V'))
        titleBar->pasteProgram();
    else
        return false;
    return true;
}
