#pragma once

#include "EditorShortcuts.h"
#include "EditorSizeConstrainer.h"
#include "PluginTitleBar.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LocalTooltipWindow;
class PluginState;

/** What every product editor keeps around its own panels: its look-and-feels
    and their colour theme, the in-window tooltip window, the title bar, the
    size (limits, the product's rule, the stored size and the scale of the
    layout), the program shortcuts, and the order in which all of it goes.

    An editor owns one as its LAST member and builds it in its initialiser
    list: the shell makes the look-and-feels (the first becomes the editor's
    own, and all take the stored theme), then the tooltip window and the title
    bar, the editor's first children. The editor then adds its panels and
    calls open(), which makes the editor resizable, applies the stored
    preferences and size and starts listening for the shortcuts.

    Teardown: being the last member, the shell goes first, right after the
    editor's destructor body, while every panel is still there. It stops
    listening for the shortcuts, releases every component in the editor that
    set one of the shell's look-and-feels on itself (so nothing that outlives
    the editor is left on one, whatever the editor set where), and deletes the
    title bar and the tooltip window. The look-and-feels outlive the editor's
    panels, which go next: they are deleted last, when the editor's Component
    part goes, once the editor has let go of them (no override of the
    editor's is left then to meet a half-destroyed editor). A look-and-feel
    that is not the shell's (a host's or a test's) is left as it is. The
    shell's parts are not to be reached once the editor's destructor body
    has run.

    Message thread only. */
class EditorShell
{
public:
    /** What every title bar is built from (PluginTitleBar's arguments). */
    struct TitleBarArguments
    {
        juce::String title;
        PluginState* state = nullptr;
        juce::AudioProcessor* processor = nullptr;
        juce::Component* editor = nullptr;
        LocalTooltipWindow* tooltipWindow = nullptr;
        PluginTitleBar::Mode mode = PluginTitleBar::allControls;
        const void* logoData = nullptr;
        int logoDataSize = 0;
        juce::String versionText;
        juce::String pluginFileName;
    };

    using TitleBarFactory = std::function<std::unique_ptr<PluginTitleBar> (const TitleBarArguments&)>;

    /** A factory for a bar class that takes PluginTitleBar's arguments. */
    template <typename TitleBarType>
    static TitleBarFactory titleBarOfType()
    {
        return [] (const TitleBarArguments& a) -> std::unique_ptr<PluginTitleBar> {
            return std::make_unique<TitleBarType> (a.title, a.state, a.processor, a.editor, a.tooltipWindow, a.mode,
                                                   a.logoData, a.logoDataSize, a.versionText, a.pluginFileName);
        };
    }

    /** What differs between the products. */
    struct Product
    {
        Product (juce::String productName, const void* logo, int logoSize, juce::String version, float scaleHeightFactor,
                 TitleBarFactory titleBarFactory = {}, EditorSizeConstrainer* sizeRule = nullptr)
            : name (std::move (productName)),
              logoData (logo),
              logoDataSize (logoSize),
              versionText (std::move (version)),
              heightFactor (scaleHeightFactor),
              makeTitleBar (std::move (titleBarFactory)),
              ownSizeRule (sizeRule)
        {
        }

        /** The title bar's title: the product word. */
        juce::String name;
        /** The title-bar logo (PNG data). */
        const void* logoData;
        int logoDataSize;
        /** The version the title bar shows ("1.1.2"). */
        juce::String versionText;
        /** The height factor of the product's scale rule (PluginState::getGuiScaleFactor). */
        float heightFactor;
        /** The product's own title bar class; PluginTitleBar when empty. */
        TitleBarFactory makeTitleBar;
        /** An editor that is its own constrainer for a size rule of its own
            (it overrides EditorSizeConstrainer::applySizeRule); null gives the
            editor the shell's constrainer, without a product rule. */
        EditorSizeConstrainer* ownSizeRule;
    };

    using LookAndFeels = std::vector<std::unique_ptr<LookAndFeel_KR>>;

    /** One new look-and-feel of each type, in order; the first is the editor's own. */
    template <typename... Types>
    static LookAndFeels makeLookAndFeels()
    {
        LookAndFeels made;
        (made.push_back (std::make_unique<Types>()), ...);
        return made;
    }

    /** The side margin the scale rule leaves on a desktop system. */
    static constexpr int scaleMargin = 12;

    /** Gives the look-and-feels the stored theme and builds the tooltip window
        and the title bar (see above). shortcutListener is the editor's KeyListener; it receives
        the top-level component's key events from open() on. With no
        look-and-feel given, the editor gets a plain LookAndFeel_KR. */
    EditorShell (juce::AudioProcessorEditor& editor, juce::KeyListener& shortcutListener, PluginState& state,
                 Product product, LookAndFeels lookAndFeels);
    ~EditorShell();

    /** Once the editor's panels are in place: resizable by the host and by the
        corner (none under AUv3), the constrainer, the stored preferences and
        size (the default size when that left the editor empty), a
        look-and-feel change through the whole editor, keyboard focus and the
        shortcut listener on the top-level component. */
    void open();

    //==============================================================================
    /** The stored theme on every look-and-feel, the program names, the tooltip
        switch and the stored size (applyEditorPreferences). True when the
        theme changed. */
    bool applyPreferences();

    /** For the start of the editor's resized(): true when the size was more
        than can be drawn and a size that can has been set (and laid out); the
        caller's resized then stops. */
    bool limitToDrawableSize();

    /** Stores the GUI size (the layout's width without margins the product
        adds) and returns the layout scale of the product's scale rule. */
    float storeSizeAndGetScale (int width, int height);

    /** Gives the title bar its size unit (when it changed) and bounds. */
    void placeTitleBar (juce::Rectangle<int> bounds, int sizeUnit);

    /** The program shortcuts (handleEditorShortcut) for the editor's
        keyStateChanged. */
    bool handleShortcut (bool keyWentDown);
    void setKeyState (EditorKeyState newKeyState) { keyState = std::move (newKeyState); }

    //==============================================================================
    /** The look-and-feel made at the index, as the type it was made as. */
    template <typename Type = LookAndFeel_KR>
    Type& getLookAndFeel (size_t index = 0) const noexcept
    {
        return static_cast<Type&> (*lookAndFeels[index]);
    }

    size_t getNumLookAndFeels() const noexcept { return lookAndFeels.size(); }

    PluginTitleBar* getTitleBar() const noexcept { return titleBar.get(); }
    LocalTooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    EditorSizeConstrainer& getSizeConstrainer() noexcept;

    /** The title-bar mode: without the scale selector under AUv3, else every control. */
    static PluginTitleBar::Mode titleBarModeFor (const juce::AudioProcessor& processor);

private:
    juce::AudioProcessorEditor& editor;
    juce::KeyListener& shortcutListener;
    PluginState& state;
    const float heightFactor;
    EditorKeyState keyState;
    juce::Component* keyListenerTarget = nullptr;

    // The title bar goes before the tooltip window it points to; the
    // look-and-feels are handed on when the shell goes (see above).
    LookAndFeels lookAndFeels;
    std::optional<EditorSizeConstrainer> ownConstrainer;
    EditorSizeConstrainer* constrainer = nullptr;
    std::unique_ptr<LocalTooltipWindow> tooltipWindow;
    std::unique_ptr<PluginTitleBar> titleBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorShell)
};
