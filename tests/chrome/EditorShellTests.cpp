// The shell every product editor keeps around its panels: it builds the title
// bar and tooltip window in the stored theme before any panel is added, and
// when the editor goes its look-and-feels outlive every panel, and no
// component, at any depth and however its look-and-feel was set, is left on
// one of them when they are deleted, while a look-and-feel that is not the
// shell's (a host's) stays where it was set; an editor closed and opened
// twenty times in a host window keeps its size, theme and shortcuts; an
// editor deleted while its popup panel, a list and a tooltip show leaves
// nothing that still runs.
#include "TitleBarTestSupport.h"

#include <chrome/EditorShell.h>
#include <chrome/ThemePicker.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/dialogs/PopupPanel.h>

#include <PeerMouse.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
using titlebartest::TinyProduct;

/** What the shell's look-and-feels find when each of them is deleted: the
    watched components that still paint with it; and how many of the
    editor's panels went after one of them had. */
struct LookAndFeelWatch
{
    std::vector<juce::Component::SafePointer<juce::Component>> components;
    juce::StringArray stillOnIt;
    int deleted = 0;
    int panelsGoneAfterALookAndFeel = 0;
    std::function<void()> atFirstDeletion;
};

LookAndFeelWatch* watch = nullptr;

class WatchedLookAndFeel : public LookAndFeel_KR
{
public:
    ~WatchedLookAndFeel() override
    {
        if (watch == nullptr)
            return;
        if (watch->deleted++ == 0 && watch->atFirstDeletion)
            watch->atFirstDeletion();
        for (auto& component : watch->components)
            if (component != nullptr && &component->getLookAndFeel() == this)
                watch->stillOnIt.add (component->getName());
    }
};

/** A panel of the editor's own. */
struct Panel : public juce::Component
{
    using juce::Component::Component;
    ~Panel() override
    {
        if (watch != nullptr && watch->deleted > 0)
            ++watch->panelsGoneAfterALookAndFeel;
    }
};

/** A product editor reduced to what the shell does for it. Panels are added
    by the test before open(). */
class ShellEditor : public juce::AudioProcessorEditor,
                    public juce::KeyListener
{
public:
    using Build = std::function<void (ShellEditor&)>;

    explicit ShellEditor (TinyProduct& p, Build build = {})
        : juce::AudioProcessorEditor (p),
          shell (*this, *this, p.getPluginState(), product(),
                 EditorShell::makeLookAndFeels<WatchedLookAndFeel, WatchedLookAndFeel>())
    {
        if (build)
            build (*this);
        shell.open();
    }

    static EditorShell::Product product() { return { "Tiny", nullptr, 0, "1.0.0", 1.0f }; }

    /** A panel owned by the editor, added to parent (the editor when null). */
    juce::Component& addPanel (const juce::String& name, juce::Component* parent = nullptr)
    {
        panels.push_back (std::make_unique<Panel> (name));
        (parent != nullptr ? *parent : *this).addAndMakeVisible (*panels.back());
        return *panels.back();
    }

    void resized() override
    {
        if (shell.limitToDrawableSize())
            return;
        const float scale = shell.storeSizeAndGetScale (getWidth(), getHeight());
        const int unit = (int) (18.0f * scale + 0.5f);
        shell.placeTitleBar ({ 0, 0, getWidth(), 4 * unit }, unit);
    }

    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    bool keyStateChanged (bool isKeyDown, juce::Component*) override { return shell.handleShortcut (isKeyDown); }

    std::vector<std::unique_ptr<juce::Component>> panels;
    EditorShell shell;
};
} // namespace

TEST (EditorShell, BuildsItsChromeInTheStoredThemeBeforeAnyPanel)
{
    TinyProduct processor;
    processor.getPluginState().setGuiColourTheme (7);

    std::vector<int> themesSeenByPanels;
    ShellEditor editor (processor, [&] (ShellEditor& e) {
        EXPECT_EQ (e.getNumChildComponents(), 2) << "tooltip window and title bar, nothing else yet";
        for (size_t i = 0; i < e.shell.getNumLookAndFeels(); ++i)
            themesSeenByPanels.push_back (e.shell.getLookAndFeel (i).getTheme());
        e.addPanel ("panel");
    });

    EXPECT_EQ (themesSeenByPanels, (std::vector<int> { 7, 7 })) << "both look-and-feels in the stored theme from the start";
    EXPECT_EQ (&editor.getLookAndFeel(), &editor.shell.getLookAndFeel (0)) << "the first is the editor's own";

    auto* bar = editor.shell.getTitleBar();
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->getParentComponent(), &editor);
    EXPECT_EQ (editor.shell.getTooltipWindow()->getParentComponent(), &editor);
    EXPECT_EQ (bar->getName(), "Tiny");
    EXPECT_EQ (bar->getMode(), PluginTitleBar::allControls);
    EXPECT_EQ (bar->getEditor(), &editor);
    EXPECT_EQ (bar->getState(), &processor.getPluginState());
    EXPECT_NE (bar->getResizer(), nullptr) << "every control, the scale selector too";

    EXPECT_EQ (editor.getWidth(), 1150) << "the stored size";
    EXPECT_EQ (editor.getHeight(), 430);
    EXPECT_EQ (editor.getConstrainer(), &editor.shell.getSizeConstrainer());
    EXPECT_EQ (editor.getConstrainer()->getMinimumWidth(), 1150 / 4);
}

TEST (EditorShell, ItsLookAndFeelsOutliveThePanelsAndNothingIsLeftOnThemWhenTheyGo)
{
    juce::LookAndFeel_V4 hostLookAndFeel, foreignLookAndFeel;

    const struct
    {
        const char* why;
        bool hostSetsItsOwnOnTheEditor;
    } rows[] = {
        { "the editor under the shell's look-and-feel", false },
        { "the editor given a host's look-and-feel after it opened", true },
    };
    for (const auto& row : rows)
    {
        TinyProduct processor;
        LookAndFeelWatch seen;
        watch = &seen;

        // Components of others that the editor holds while it is open and
        // that outlive it: a widget's popup list set to the editor's own
        // look-and-feel, one put into a display panel and set like it, and a
        // window of a foreign look-and-feel with a child set back to the
        // editor's.
        juce::Component popupList ("popup list"), intoDisplay ("put into the display panel"),
            foreignWindow ("foreign window"), foreignChild ("child set back to the editor's");
        bool hostKept = false;
        {
            auto editor = std::make_unique<ShellEditor> (processor, [&] (ShellEditor& e) {
                auto& second = e.shell.getLookAndFeel (1);
                // Set on a panel and again on its child, as the display areas are.
                auto& display = e.addPanel ("display panel");
                display.setLookAndFeel (&second);
                e.addPanel ("knob set like its panel", &display).setLookAndFeel (&second);
                e.addPanel ("label inheriting the display", &display);
                e.addPanel ("plain panel");

                popupList.setLookAndFeel (&e.shell.getLookAndFeel (0));
                e.addAndMakeVisible (popupList);
                intoDisplay.setLookAndFeel (&second);
                display.addAndMakeVisible (intoDisplay);
                foreignWindow.setLookAndFeel (&foreignLookAndFeel);
                e.addAndMakeVisible (foreignWindow);
                foreignChild.setLookAndFeel (&e.shell.getLookAndFeel (0));
                foreignWindow.addAndMakeVisible (foreignChild);
            });
            if (row.hostSetsItsOwnOnTheEditor)
                editor->setLookAndFeel (&hostLookAndFeel);

            editor->setName ("editor");
            for (auto* component : { (juce::Component*) editor.get(), &popupList, &intoDisplay, &foreignWindow, &foreignChild })
                seen.components.emplace_back (component);
            auto* deleted = editor.get();
            seen.atFirstDeletion = [&, deleted] { hostKept = &deleted->getLookAndFeel() == &hostLookAndFeel; };
            editor.reset();
        }
        watch = nullptr;

        EXPECT_EQ (seen.deleted, 2) << row.why;
        EXPECT_EQ (seen.panelsGoneAfterALookAndFeel, 0) << row.why << ": the look-and-feels outlive every panel";
        EXPECT_TRUE (seen.stillOnIt.isEmpty()) << row.why << ": still on a deleted look-and-feel: "
                                               << seen.stillOnIt.joinIntoString (", ");
        EXPECT_EQ (&foreignWindow.getLookAndFeel(), &foreignLookAndFeel) << row.why << ": a foreign look-and-feel stays set";
        EXPECT_EQ (hostKept, row.hostSetsItsOwnOnTheEditor) << row.why << ": so does a host's on the editor";
    }
}

TEST (EditorShell, AnEditorClosedAndOpenedTwentyTimesKeepsItsSizeThemeAndShortcuts)
{
    TinyProduct processor;
    auto& state = processor.getPluginState();

    int width = 1150, height = 430, theme = state.getGuiColourTheme();
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        auto editor = std::make_unique<ShellEditor> (processor);
        ASSERT_EQ (editor->getWidth(), width) << "cycle " << cycle << ": opens at the size the last one left";
        ASSERT_EQ (editor->getHeight(), height) << "cycle " << cycle;
        ASSERT_EQ (editor->shell.getLookAndFeel (0).getTheme(), theme) << "cycle " << cycle;
        ASSERT_EQ (editor->shell.getLookAndFeel (1).getTheme(), theme) << "cycle " << cycle;

        // The host shows it in a window of its own and gives it a size.
        krtest::ScopedOnDesktop onDesktop (*editor, editor->getBounds().withPosition (40, 40));
        width = 1150 + 10 * cycle;
        height = 430 + 5 * cycle;
        editor->setBoundsConstrained ({ 0, 0, width, height });
        ASSERT_EQ (editor->getWidth(), width) << "cycle " << cycle;

        // A theme chosen elsewhere (a state load), as the processor's change message brings it.
        theme = (theme + 1) % LookAndFeel_KR::numThemes;
        state.setGuiColourTheme (theme);
        EXPECT_TRUE (editor->shell.applyPreferences()) << "cycle " << cycle;

        // Ctrl+Z through the window's peer reaches the shell once.
        int commandQueries = 0;
        editor->shell.setKeyState ({ [] (int key) { return key == 'Z'; }, [&] { ++commandQueries; return true; } });
        ASSERT_NE (editor->getPeer(), nullptr);
        EXPECT_TRUE (editor->getPeer()->handleKeyUpOrDown (true)) << "cycle " << cycle;
        EXPECT_EQ (commandQueries, 1) << "cycle " << cycle;

        editor.reset();
        EXPECT_EQ (state.getGuiWidth(), width) << "cycle " << cycle << ": closing stores no other size";
        EXPECT_EQ (state.getGuiHeight(), height) << "cycle " << cycle;
        EXPECT_EQ (state.getGuiColourTheme(), theme) << "cycle " << cycle;
    }
}

TEST (EditorShell, AnEditorDeletedWhileItsPopupsShowLeavesNothingRunning)
{
    TinyProduct processor;
    const int desktopComponents = juce::Desktop::getInstance().getNumComponents();

    PopupPanel* panel = nullptr;
    auto editor = std::make_unique<ShellEditor> (processor, [&] (ShellEditor& e) {
        auto owned = std::make_unique<PopupPanel> (true); // closes when the focus leaves it
        panel = owned.get();
        e.addChildComponent (*owned);
        e.panels.push_back (std::move (owned));
    });
    {
        krtest::ScopedOnDesktop onDesktop (*editor, { 100, 100, 1150, 430 });
        panel->setSizeUnit (18);
        panel->showPanel (false);
        ASSERT_TRUE (panel->isVisible());

        auto* themes = editor->shell.getTitleBar()->getThemePicker();
        ASSERT_NE (themes, nullptr);
        themes->showPopup (true);
        ASSERT_TRUE (themes->isPopupOpen());

        // A tip shown over the title bar.
        auto& tip = *editor->shell.getTooltipWindow();
        auto* over = editor->shell.getTitleBar()->getLoadButton();
        ASSERT_NE (over, nullptr);
        juce::uint32 now = 10000;
        LocalTooltipWindow::Environment environment;
        environment.componentUnderMouse = [over] { return over; };
        environment.mousePosition = [over] { return over->getScreenBounds().getCentre().toFloat(); };
        environment.nowMs = [&now] { return now; };
        environment.focusedComponent = [] { return nullptr; };
        environment.isForegroundProcess = [] { return true; };
        environment.isOverOrInside = [over] (juce::Component* c) { return c == over; };
        environment.isPressedOver = [] (juce::Component*) { return false; };
        tip.setEnvironment (environment);
        for (int i = 0; i < 30 && ! tip.isTipShown(); ++i)
        {
            now += LocalTooltipWindow::pollIntervalMs;
            tip.timerCallback();
        }
        ASSERT_TRUE (tip.isTipShown());

        editor.reset();
    }

    // What still ran would now meet a deleted editor: the tip's poll and
    // fade, the list's fade.
    krtest::pumpMessagesFor (400);
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating());
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents) << "nothing of the editor is left on the desktop";
}
