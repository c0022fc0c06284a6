#include "EditorShell.h"

#include "StoredEditorSize.h"

#include <core/state/PluginState.h>
#include <gui/dialogs/LocalTooltipWindow.h>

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

    releaseLookAndFeels (editor);

    // The editor keeps no pointer to a constrainer that goes with the shell.
    if (ownConstrainer.has_value() && editor.getConstrainer() == &*ownConstrainer)
    {
        editor.setResizable (false, false);
        editor.setConstrainer (nullptr);
    }

    // The bar points to the tooltip window: it goes first.
    titleBar.reset();
    tooltipWindow.reset();
}

void EditorShell::releaseLookAndFeels (juce::Component& component)
{
    // Outer components first: once one has let go, a child that set the same
    // look-and-feel itself still shows it as its own, and lets go in turn.
    if (isOwnLookAndFeel (&component.getLookAndFeel()))
        component.setLookAndFeel (nullptr);

    // A look-and-feel change may rebuild a component's children.
    std::vector<juce::Component::SafePointer<juce::Component>> children;
    for (auto* child : component.getChildren())
        children.emplace_back (child);
    for (auto& child : children)
        if (child != nullptr)
            releaseLookAndFeels (*child);
}

bool EditorShell::isOwnLookAndFeel (const juce::LookAndFeel* lookAndFeel) const noexcept
{
    for (auto& own : lookAndFeels)
        if (own.get() == lookAndFeel)
            return true;
    return false;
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
