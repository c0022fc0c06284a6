#include "EditorShell.h"

#include "StoredEditorSize.h"

#include <core/state/PluginState.h>
#include <gui/dialogs/LocalTooltipWindow.h>

namespace
{
std::vector<juce::Component::SafePointer<juce::Component>> childrenOf (juce::Component& component)
{
    // Kept as safe pointers: a look-and-feel change may rebuild a component's children.
    std::vector<juce::Component::SafePointer<juce::Component>> children;
    for (auto* child : component.getChildren())
        children.emplace_back (child);
    return children;
}

bool isOneOf (const juce::LookAndFeel& lookAndFeel, const EditorShell::LookAndFeels& lookAndFeels)
{
    for (auto& own : lookAndFeels)
        if (own.get() == &lookAndFeel)
            return true;
    return false;
}

/** Clears the look-and-feels from the component and everything in it. Outer
    components first: once one has let go, a child that set the same
    look-and-feel itself shows it as its own, and lets go in turn. One that
    only inherits it changes nothing. */
void releaseLookAndFeels (juce::Component& component, const EditorShell::LookAndFeels& lookAndFeels)
{
    if (isOneOf (component.getLookAndFeel(), lookAndFeels))
        component.setLookAndFeel (nullptr);

    for (auto& child : childrenOf (component))
        if (child != nullptr)
            releaseLookAndFeels (*child, lookAndFeels);
}

/** Keeps an editor's look-and-feels after its shell has gone, while the
    editor's panels go, until the editor's Component part is deleted: then
    the editor lets go of them (no override of the editor's is left to hear
    of it) and they are deleted, with this keeper. */
class LookAndFeelKeeper : private juce::ComponentListener
{
public:
    LookAndFeelKeeper (juce::Component& editor, EditorShell::LookAndFeels lookAndFeelsToKeep)
        : lookAndFeels (std::move (lookAndFeelsToKeep))
    {
        editor.addComponentListener (this);
    }

private:
    void componentBeingDeleted (juce::Component& editor) override
    {
        editor.removeComponentListener (this);
        releaseLookAndFeels (editor, lookAndFeels);
        delete this;
    }

    EditorShell::LookAndFeels lookAndFeels;
};
} // namespace

EditorShell::EditorShell (juce::AudioProcessorEditor& editorToKeep, juce::KeyListener& listener, PluginState& stateToUse,
                          Product product, LookAndFeels lookAndFeelsToOwn)
    : editor (editorToKeep),
      shortcutListener (listener),
      state (stateToUse),
      heightFactor (product.heightFactor),
      keyState (EditorKeyState::fromSystem()),
      lookAndFeels (std::move (lookAndFeelsToOwn))
{
    if (lookAndFeels.empty())
        lookAndFeels.push_back (std::make_unique<LookAndFeel_KR>());

    if (product.ownSizeRule != nullptr)
        constrainer = product.ownSizeRule;
    else
        constrainer = &ownConstrainer.emplace (editor, state);

    // The theme before anything is drawn or added, so nothing is laid out or
    // painted in another theme first.
    const int theme = state.getGuiColourTheme();
    for (auto& lookAndFeel : lookAndFeels)
        lookAndFeel->setTheme (theme);
    editor.setLookAndFeel (lookAndFeels.front().get());

    tooltipWindow = std::make_unique<LocalTooltipWindow> (&editor);

    TitleBarArguments arguments;
    arguments.title = product.name;
    arguments.state = &state;
    arguments.processor = &editor.processor;
    arguments.editor = &editor;
    arguments.tooltipWindow = tooltipWindow.get();
    arguments.mode = titleBarModeFor (editor.processor);
    arguments.logoData = product.logoData;
    arguments.logoDataSize = product.logoDataSize;
    arguments.versionText = product.versionText;
    arguments.pluginFileName = editor.processor.getName();
    titleBar = product.makeTitleBar ? product.makeTitleBar (arguments) : titleBarOfType<PluginTitleBar>() (arguments);
    if (titleBar != nullptr)
        editor.addAndMakeVisible (*titleBar);
}

EditorShell::~EditorShell()
{
    if (keyListenerTarget != nullptr)
        keyListenerTarget->removeKeyListener (&shortcutListener);
    if (auto* top = editor.getTopLevelComponent(); top != keyListenerTarget)
        top->removeKeyListener (&shortcutListener);

    // Whatever in the editor set a look-and-feel of the shell's on itself
    // lets go of it now, while everything is there, so that a component that
    // outlives the editor is left on none of them.
    for (auto& child : childrenOf (editor))
        if (child != nullptr)
            releaseLookAndFeels (*child, lookAndFeels);

    // The editor keeps no pointer to a constrainer that goes with the shell.
    if (ownConstrainer.has_value() && editor.getConstrainer() == &*ownConstrainer)
    {
        editor.setResizable (false, false);
        editor.setConstrainer (nullptr);
    }

    // The bar points to the tooltip window: it goes first.
    titleBar.reset();
    tooltipWindow.reset();

    // The panels, which go next, still paint with the look-and-feels.
    new LookAndFeelKeeper (editor, std::move (lookAndFeels));
}

PluginTitleBar::Mode EditorShell::titleBarModeFor (const juce::AudioProcessor& processor)
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_AudioUnitv3 ? PluginTitleBar::noScaleSelector
                                                                                   : PluginTitleBar::allControls;
}

//==============================================================================
void EditorShell::open()
{
    editor.setResizable (true, editor.processor.wrapperType != juce::AudioProcessor::wrapperType_AudioUnitv3);
    editor.setConstrainer (constrainer);

    applyPreferences();
    if (editor.getWidth() == 0 || editor.getHeight() == 0)
        editor.setSize (state.getDefaultGuiWidth(), state.getDefaultGuiHeight());

    editor.sendLookAndFeelChange();
    editor.setWantsKeyboardFocus (true);

    keyListenerTarget = editor.getTopLevelComponent();
    keyListenerTarget->addKeyListener (&shortcutListener);
}

bool EditorShell::applyPreferences()
{
    // The editor's own look-and-feel leads (a theme change there sends the
    // look-and-feel change); the others take the theme first, so that
    // everything repaints in the new theme in that one pass.
    const int theme = state.getGuiColourTheme();
    for (size_t i = 1; i < lookAndFeels.size(); ++i)
        lookAndFeels[i]->setTheme (theme);

    return applyEditorPreferences (editor, state, *lookAndFeels.front(), titleBar.get(), tooltipWindow.get());
}

bool EditorShell::limitToDrawableSize()
{
    return constrainer->limitToDrawableSize();
}

float EditorShell::storeSizeAndGetScale (int width, int height)
{
    state.setGuiSize (width, height);
    return state.getGuiScaleFactor (scaleMargin, heightFactor, false);
}

void EditorShell::placeTitleBar (juce::Rectangle<int> bounds, int sizeUnit)
{
    if (titleBar == nullptr)
        return;
    if (titleBar->getSizeUnit() != sizeUnit)
        titleBar->setSizeUnit (sizeUnit);
    titleBar->setBounds (bounds);
}

bool EditorShell::handleShortcut (bool keyWentDown)
{
    return handleEditorShortcut (keyWentDown, titleBar.get(), keyState);
}

EditorSizeConstrainer& EditorShell::getSizeConstrainer() noexcept
{
    return *constrainer;
}
