// The synthesizer's title bar without a display: the row's bounds worked out
// by hand for u = 20 in both button sizes, the left-to-right order at the
// editor's default size, the patch actions through a counting stub and the
// real randomizer, and the next-program rules over program files written in
// the test's home folder.
#include "PanelTestSupport.h"
#include "../../../chrome/TitleBarTestSupport.h"

#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/BassoriaTitleBar.h>
#include <bassoria/editor/LookAndFeel_Bassoria.h>

#include <chrome/ConfigMenu.h>
#include <chrome/PresetSelector.h>
#include <chrome/ProgramManager.h>
#include <chrome/ProgramToggler.h>
#include <chrome/Resizer.h>
#include <chrome/ThemePicker.h>
#include <chrome/VersionInfoDisplay.h>
#include <core/state/PluginState.h>
#include <core/state/ProgramFiles.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using paneltest::PanelFixture;

/** An editor-sized parent under the product's look-and-feel holding a bar. */
struct BarFixture
{
    // Sets up in the order the bar depends on: the version server is pointed at the local machine
    // before the bar and its version display exist, and the parent has its look-and-feel and size
    // before the bar is built on it.
    BarFixture (juce::AudioProcessor* processor, PluginState* state, juce::uint8 mode, int parentWidth,
                juce::Rectangle<int> barBounds, int u)
    {
        PluginTitleBar::VersionInfoDisplay::setServerOriginForTesting ("https://127.0.0.1:1");
        editor.setLookAndFeel (&lookAndFeel);
        editor.setBounds (0, 0, parentWidth, 430);
        const auto logo = titlebartest::makeLogoPng();
        bar = std::make_unique<BassoriaTitleBar> ("Bassoria", state, processor, &editor, nullptr, mode,
                                                  logo.getData(), (int) logo.getSize(), "1.1.2", juce::String());
        editor.addAndMakeVisible (*bar);
        // The unit comes before the bounds, so the resize on the next line already lays the row
        // out with it. A unit of 0 is allowed and is used by one test below.
        bar->setSizeUnit (u);
        bar->setBounds (barBounds);
    }

    // Takes the bar out of its parent, destroys it, and only then clears the look-and-feel, so no
    // component still refers to lookAndFeel when the members are destroyed.
    ~BarFixture()
    {
        editor.removeAllChildren();
        bar.reset();
        editor.setLookAndFeel (nullptr);
    }

    // Declared first and so destroyed last: members go in reverse order, and the components must
    // not outlive the look-and-feel they use.
    LookAndFeel_Bassoria lookAndFeel;
    juce::Component editor;
    std::unique_ptr<BassoriaTitleBar> bar;
};

/** The row's controls by their names in the order the row reads. */
std::vector<std::pair<const char*, juce::Component*>> rowOf (BassoriaTitleBar& bar)
{
    return {
        { "edit name", bar.getEditNameButton() },
        { "preset selector", bar.getPresetSelector() },
        { "next program", bar.getNextProgramButton() },
        { "randomize", bar.getRandomizeButton() },
        { "reset", bar.getResetButton() },
        { "Load", bar.getLoadButton() },
        { "Save", bar.getSaveButton() },
        { "state toggler", bar.getProgramToggler() },
        { "copy", bar.getCopyButton() },
        { "paste", bar.getPasteButton() },
        { "undo", bar.getUndoButton() },
        { "redo", bar.getRedoButton() },
        { "FX", bar.getFxButton() },
        { "Arp", bar.getArpButton() },
        { "scale selector", bar.getResizer() },
        { "theme picker", bar.getThemePicker() },
        { "configuration menu", bar.getConfigMenu() },
    };
}

struct ExpectedSpan
{
    const char* control;
    int left, width; // -1: the control does not exist in this mode
};

// Compares position by position, with one top and one height for the whole row. The fatal checks
// leave this helper but not the calling test, which carries on with its later lines.
void expectRow (BassoriaTitleBar& bar, const std::vector<ExpectedSpan>& expected, int top, int height)
{
    const auto row = rowOf (bar);
    // Guards the indexing below: a control added to rowOf() without a line in the tables stops
    // here instead of reading past the end.
    ASSERT_EQ (row.size(), expected.size());

    for (size_t i = 0; i < row.size(); ++i)
    {
        SCOPED_TRACE (expected[i].control);
        auto* c = row[i].second;

        // A negative left means that the control must be absent, so a null pointer is the right
        // answer here and there are no bounds to compare.
        if (expected[i].left < 0)
        {
            EXPECT_EQ (c, nullptr);
            continue;
        }

        ASSERT_NE (c, nullptr);
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (expected[i].left, top, expected[i].width, height));
    }
}
} // namespace

//==============================================================================
// u = 20, a bar 1000 wide filling its parent: rightInset = max(10, 12 + 1000 - 1000)
// = 12, the running edge starts at 1000 - 12 - 20 = 968 and every width and gap
// below follows the row's rules with b = u = 20 (mode 0) or 22 (mode 1).
TEST_F (PanelFixture, TitleBarRowAtUnit20InMode0)
{
    BarFixture f (&processor, &processor.getPluginState(), 0, 1000, { 0, 0, 1000, 80 }, 20);

    // The row is laid out from the right edge, so the table is easiest to follow from its last
    // line up. The menu spans 948 to 968, a gap of u leaves 928, the theme picker of 140 starts at
    // 788, a gap of 10 leaves 778, and the scale selector of 78 starts at 700. The top is 30,
    // which is 3u / 2.
    expectRow (*f.bar,
               {
                   { "edit name", 9, 20 },        // 29 - 20
                   { "preset selector", 39, 150 }, // 15b/2, then u/2
                   { "next program", 194, 20 },    // u/2 left of 224
                   { "randomize", 229, 20 },       // then u/4
                   { "reset", 259, 20 },           // then u/2
                   { "Load", 299, 35 },            // 7b/4, then u
                   { "Save", 344, 35 },            // then u/2
                   { "state toggler", 419, 40 },   // 2b, then 2u
                   { "copy", 464, 30 },            // 3b/2, each then u/4
                   { "paste", 499, 30 },
                   { "undo", 534, 30 },
                   { "redo", 569, 30 },
                   { "FX", 639, 20 },              // u/4 left of 664, then 2u
                   { "Arp", 669, 26 },             // 4b/3, then u/4
                   { "scale selector", 700, 78 },  // trunc(3.9b + 0.5), then u/4
                   { "theme picker", 788, 140 },   // 7b, then u/2
                   { "configuration menu", 948, 20 },
               },
               30, 20);

    EXPECT_EQ (f.bar->getConfigMenu()->sizeUnit, 20);
    // The logo is 2u square and centred on the row: 30 + 10 - 20 = 20. The version display starts
    // u / 4 to its right, at 12 + 40 + 5 = 57.
    EXPECT_EQ (f.bar->getLogoButton()->getBounds(), juce::Rectangle<int> (12, 20, 40, 40));
    EXPECT_EQ (f.bar->getVersionDisplay()->getBounds(), juce::Rectangle<int> (57, 50, 200, 15));
}

TEST_F (PanelFixture, TitleBarRowAtUnit20InMode1HasButtonsOf22)
{
    BarFixture f (&processor, &processor.getPluginState(), 1, 1000, { 0, 0, 1000, 80 }, 20);
    // Widths follow the button size of 22 while gaps and insets still follow the unit of 20; the
    // table below depends on that split.
    EXPECT_EQ (f.bar->getButtonSize(), 22);

    // From the right again: 968 - 22 = 946, less a gap of 20 is 926, and the theme picker of 7 *
    // 22 = 154 starts at 772. With no scale selector the next gap of 10 leads straight to the Arp
    // button, which ends at 762 and starts at 762 - 29 = 733. The row's top stays at 30, so the
    // taller buttons grow downwards.
    expectRow (*f.bar,
               {
                   { "edit name", 26, 22 },
                   { "preset selector", 58, 165 },
                   { "next program", 228, 22 },
                   { "randomize", 265, 22 },
                   { "reset", 297, 22 },
                   { "Load", 339, 38 },
                   { "Save", 387, 38 },
                   { "state toggler", 465, 44 },
                   { "copy", 514, 33 },
                   { "paste", 552, 33 },
                   { "undo", 590, 33 },
                   { "redo", 628, 33 },
                   { "FX", 701, 22 },
                   { "Arp", 733, 29 },
                   { "scale selector", -1, 0 }, // mode 1 has none and it takes no room
                   { "theme picker", 772, 154 },
                   { "configuration menu", 946, 22 },
               },
               30, 22);

    // The logo stays 2u square, centred on the taller row.
    EXPECT_EQ (f.bar->getLogoButton()->getBounds(), juce::Rectangle<int> (12, 21, 40, 40));
}

TEST_F (PanelFixture, TitleBarInsetsFollowItsPlaceInTheParent)
{
    // The expected positions are in the bar's own coordinates, not the parent's.
    struct Case
    {
        int parentWidth;
        juce::Rectangle<int> bar;
        int menuRight, logoLeft;
        const char* why;
    };
    // The right inset is max (10, 12 + bar right - parent width) and the menu ends one unit
    // further in. In the second case the bar ends at 1138, so 12 + 1138 - 1150 = 0 gives way to
    // 10, and 1126 - 10 - 20 = 1096. On the left it is max (10, 12 - bar x), which is 10 for x =
    // 12.
    const Case cases[] = {
        { 1000, { 0, 0, 1000, 80 }, 968, 12, "filling the parent: the side margin on both sides" },
        { 1150, { 12, 0, 1126, 80 }, 1096, 10, "inside the editor's margins: u/2 on both sides" },
        { 1150, { 0, 0, 1100, 80 }, 1070, 12, "short of the right edge by 50: u/2 on the right" },
        { 1150, { 5, 0, 1145, 80 }, 1113, 10, "left edge 5: max(u/2, 12 - 5) = 10" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        BarFixture f (&processor, &processor.getPluginState(), 0, c.parentWidth, c.bar, 20);
        EXPECT_EQ (f.bar->getConfigMenu()->getRight(), c.menuRight);
        EXPECT_EQ (f.bar->getLogoButton()->getX(), c.logoLeft);
    }
}

// At the editor's default size (1150 x 430, u = 19, the bar from the wood
// strip's width m = 26 to W - m) the
// row reads left to right in the listed order, the controls do not overlap and
// the title beside the logo ends before the row begins (the version display
// below it is 10u wide by design and may reach under the row's first buttons).
TEST_F (PanelFixture, TitleBarReadsLeftToRightWithoutOverlapAtTheDefaultSize)
{
    for (juce::uint8 mode : { (juce::uint8) 0, (juce::uint8) 1 })
    {
        SCOPED_TRACE ("mode " + juce::String (mode));
        BarFixture f (&processor, &processor.getPluginState(), mode, 1150, { 26, 0, 1150 - 52, 76 }, 19);

        int previousRight = 0;
        for (auto& [name, control] : rowOf (*f.bar))
        {
            SCOPED_TRACE (name);
            // Mode 1 has no scale selector; its neighbours are then compared with each other.
            if (control == nullptr)
                continue;
            // Touching is allowed, overlapping is not: a control may start exactly where the one
            // before it ended.
            EXPECT_GE (control->getX(), previousRight);
            EXPECT_LE (control->getRight(), f.bar->getWidth());
            previousRight = control->getRight();
        }

        // The title starts u / 4 = 4 to the right of the logo and is five times as wide as its
        // height of 5 * 19 / 4 = 23, so it ends 4 + 115 = 119 pixels after the logo. The divisions
        // are integer ones.
        const int titleRight = f.bar->getLogoButton()->getRight() + 19 / 4 + 5 * (5 * 19 / 4);
        EXPECT_LT (titleRight, f.bar->getEditNameButton()->getX());
    }
}

TEST_F (PanelFixture, TitleBarLaysOutAgainOnlyWhenTheUnitChanges)
{
    BarFixture f (&processor, &processor.getPluginState(), 0, 1000, { 0, 0, 1000, 80 }, 20);
    auto& menu = *f.bar->getConfigMenu();

    // Puts the menu where no layout would, as a marker: if it is still there after setSizeUnit(),
    // no layout has run.
    menu.setBounds (1, 1, 1, 1);
    f.bar->setSizeUnit (20);
    EXPECT_EQ (menu.getBounds(), juce::Rectangle<int> (1, 1, 1, 1)) << "same unit: no layout";

    f.bar->setSizeUnit (10);
    // At u = 10 the inset is max (5, 12) = 12, so the side margin does not shrink with the unit.
    // The menu's left is 1000 - 12 - 10 - 10 = 968 and its top 3 * 10 / 2 = 15.
    EXPECT_EQ (menu.getBounds(), juce::Rectangle<int> (1000 - 12 - 10 - 10, 15, 10, 10));
}

TEST_F (PanelFixture, TitleBarButtonsAreBuiltAsListed)
{
    BarFixture f (&processor, &processor.getPluginState(), 0, 1000, { 0, 0, 1000, 80 }, 20);
    struct Row
    {
        CustomToggleButton* button;
        juce::String text;
        int style, backgroundMode;
        juce::String tooltip;
    };
    // Symbol styles and background modes are compared as plain numbers, so a renumbering of either
    // enum shows up here as well.
    const Row rows[] = {
        { f.bar->getRandomizeButton(), "", 44, 1, "Smart randomizer patch" },
        { f.bar->getResetButton(), "", 4, 1, "Reset to default patch" },
        { f.bar->getFxButton(), "FX", 13, 2, "Open effects and MIDI settings panel" },
        { f.bar->getArpButton(), "Arp", 13, 1, "Open Arpeggiator" },
        { f.bar->getEditNameButton(), "", 71, 1, "Edit program name" },
        { f.bar->getNextProgramButton(), "", 70, 1, "Load next program" },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.tooltip);
        ASSERT_NE (r.button, nullptr);
        EXPECT_EQ (r.button->getButtonText(), r.text);
        EXPECT_EQ ((int) r.button->getSymbolStyle(), r.style);
        EXPECT_EQ ((int) r.button->getBackgroundMode(), r.backgroundMode);
        EXPECT_EQ (r.button->getTooltip(), r.tooltip);
        EXPECT_FALSE (r.button->isOpaque());
        // A click on the bar must not take the keyboard focus away from the component that has it.
        EXPECT_FALSE (r.button->getWantsKeyboardFocus());
        // The buttons act on a click and keep no on or off state of their own from it.
        EXPECT_FALSE (r.button->getClickingTogglesState());
        EXPECT_TRUE (r.button->isVisible());
        EXPECT_EQ (r.button->getParentComponent(), f.bar.get());
    }

    EXPECT_EQ (f.bar->getPresetSelector()->getTextJustification(), juce::Justification (juce::Justification::centredLeft));
}

//==============================================================================
namespace
{
// Counts through references to the test's own integers, because the bar owns the stub through a
// unique_ptr. The counts can still be read after the bar has let go of it.
struct CountingPatchActions : public BassoriaTitleBar::PatchActions
{
    CountingPatchActions (int& r, int& s) : randomized (r), resets (s) {}
    void randomizePatch() override { ++randomized; }
    void resetPatch() override { ++resets; }
    int& randomized;
    int& resets;
};
} // namespace

TEST_F (PanelFixture, RandomizeAndResetCallThePatchActionsOncePerClick)
{
    BarFixture f (&processor, &processor.getPluginState(), 0, 1000, { 0, 0, 1000, 80 }, 20);
    int randomized = 0, resets = 0;
    f.bar->setPatchActions (std::make_unique<CountingPatchActions> (randomized, resets));

    paneltest::click (*f.bar->getRandomizeButton());
    EXPECT_EQ (randomized, 1);
    EXPECT_EQ (resets, 0);

    paneltest::click (*f.bar->getResetButton());
    paneltest::click (*f.bar->getResetButton());
    EXPECT_EQ (randomized, 1);
    EXPECT_EQ (resets, 2);

    // Takes the stub away, after which the clicks must find no actions and leave both counts as
    // they were.
    f.bar->setPatchActions (nullptr);
    paneltest::click (*f.bar->getRandomizeButton());
    paneltest::click (*f.bar->getResetButton());
    EXPECT_EQ (randomized, 1) << "without actions a click does nothing";
    EXPECT_EQ (resets, 2);
}

TEST_F (PanelFixture, ResetAndRandomizeReachTheProcessorsRandomizer)
{
    BarFixture f (&processor, &processor.getPluginState(), 0, 1000, { 0, 0, 1000, 80 }, 20);
    // Nothing was set by the test: given this processor, the bar makes its own patch actions. The
    // next test shows that it makes none for a different kind of processor.
    ASSERT_NE (f.bar->getPatchActions(), nullptr);
    auto& state = processor.getPluginState();
    auto& sustain = param ("V1VCASustn");

    // Moves the value first, so that the reset has a change to take back.
    sustain.setRealValue (17.0f);
    paneltest::click (*f.bar->getResetButton());
    EXPECT_EQ (sustain.getStepIndex(), sustain.getDefaultStepIndex());
    EXPECT_STREQ (state.getCurrentProgramName(), "Default");

    paneltest::click (*f.bar->getRandomizeButton());
    // Only the program name is checked, since the values a randomizer picks cannot be predicted.
    EXPECT_STREQ (state.getCurrentProgramName(), "Randomized");
}

// Uses a small processor that is not the synthesizer. The bar must still build and show its
// buttons, but with no patch actions behind them a click changes neither the gain nor the program
// name.
TEST (BassoriaTitleBarWithoutSynth, RandomizeAndResetDoNothing)
{
    titlebartest::TinyProduct product;
    BarFixture f (&product, &product.getPluginState(), 0, 1000, { 0, 0, 1000, 80 }, 20);
    EXPECT_EQ (f.bar->getPatchActions(), nullptr);

    product.gain()->setRealValue (80.0f);
    const juce::String nameBefore (product.getPluginState().getCurrentProgramName());
    paneltest::click (*f.bar->getRandomizeButton());
    paneltest::click (*f.bar->getResetButton());
    EXPECT_EQ (product.gain()->getRealValue(), 80.0f);
    EXPECT_EQ (juce::String (product.getPluginState().getCurrentProgramName()), nameBefore);
}

TEST_F (PanelFixture, EditNameOpensTheInlineEditorOverTheProgramName)
{
    BarFixture f (&processor, &processor.getPluginState(), 0, 1000, { 0, 0, 1000, 80 }, 20);
    ASSERT_FALSE (f.bar->getPresetSelector()->isEditing());
    paneltest::click (*f.bar->getEditNameButton());
    EXPECT_TRUE (f.bar->getPresetSelector()->isEditing());
}

//==============================================================================
namespace
{
/** The synthesizer with its programs folder holding only the files a test writes. */
struct NextProgramTest : public PanelFixture
{
    NextProgramTest()
    {
        programs = getProgramsFolder();
        programs.deleteRecursively();
        programs.createDirectory();
    }

    ~NextProgramTest() override { programs.deleteRecursively(); }

    /** Writes programs/User/Bass/<name>.xml holding the given sustain. */
    void addProgram (const juce::String& name, float sustain)
    {
        auto& state = processor.getPluginState();
        const juce::String savedName (state.getCurrentProgramName());
        const float savedSustain = param ("V1VCASustn").getRealValue();

        state.setCurrentProgramName (name.toRawUTF8());
        param ("V1VCASustn").setRealValue (sustain);
        auto file = programs.getChildFile ("User").getChildFile ("Bass").getChildFile (name + ".xml");
        // Creates User and Bass as needed. A folder that already exists is no error, so several
        // programs can be added one after the other.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (state.saveToFile (PluginState::singleProgramMode, false, file));

        state.setCurrentProgramName (savedName.toRawUTF8());
        param ("V1VCASustn").setRealValue (savedSustain);
    }

    juce::String currentName() { return juce::String (processor.getPluginState().getCurrentProgramName()); }

    juce::File programs;
};
} // namespace

TEST_F (NextProgramTest, StepsThroughTheListedProgramsFromTheFirstAndWraps)
{
    // Written out of order; listed by name.
    addProgram ("Gamma", 30.0f);
    addProgram ("Beta", 20.0f);
    addProgram ("Alpha", 10.0f);
    BarFixture f (&processor, &processor.getPluginState(), 0, 1150, { 12, 0, 1126, 76 }, 19);
    // The browser is made by the first click on the next button, not together with the bar.
    ASSERT_EQ (f.bar->getProgramBrowser(), nullptr);

    // Four clicks for three programs: the first click selects the first entry, and the fourth
    // wraps from the last entry back to it.
    const struct
    {
        const char* name;
        float sustain;
    } expected[] = { { "Alpha", 10.0f }, { "Beta", 20.0f }, { "Gamma", 30.0f }, { "Alpha", 10.0f } };

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.name);
        paneltest::click (*f.bar->getNextProgramButton());
        EXPECT_EQ (currentName(), e.name);
        EXPECT_EQ (param ("V1VCASustn").getRealValue(), e.sustain);
        EXPECT_EQ (f.bar->getPresetSelector()->getSelectedItemText(), e.name) << "the bar shows the new name";
    }

    ASSERT_NE (f.bar->getProgramBrowser(), nullptr);
    auto* window = f.bar->getProgramBrowser()->getComponent();
    EXPECT_NE (dynamic_cast<ProgramManager*> (window), nullptr);
    // The next button works through a browser in mode 0, the same mode that the test with an open
    // browser asks for.
    EXPECT_EQ (f.bar->getProgramBrowser()->getMode(), 0);
    EXPECT_FALSE (window->isVisible()) << "the browser stays hidden";
}

TEST_F (NextProgramTest, AOneProgramListLoadsOnceAndKeepsLaterEdits)
{
    addProgram ("Only", 10.0f);
    BarFixture f (&processor, &processor.getPluginState(), 0, 1150, { 12, 0, 1126, 76 }, 19);

    paneltest::click (*f.bar->getNextProgramButton());
    EXPECT_EQ (currentName(), "Only");
    EXPECT_EQ (param ("V1VCASustn").getRealValue(), 10.0f);

    // An edit made after the load. With one entry the next program is the entry already selected,
    // so two more clicks must not load the file over it.
    param ("V1VCASustn").setRealValue (55.0f);
    paneltest::click (*f.bar->getNextProgramButton());
    paneltest::click (*f.bar->getNextProgramButton());
    EXPECT_EQ (param ("V1VCASustn").getRealValue(), 55.0f) << "the selection did not move: nothing reloaded";
}

TEST_F (NextProgramTest, AnEmptyListLoadsNothing)
{
    BarFixture f (&processor, &processor.getPluginState(), 0, 1150, { 12, 0, 1126, 76 }, 19);
    param ("V1VCASustn").setRealValue (55.0f);
    const auto before = currentName();

    paneltest::click (*f.bar->getNextProgramButton());
    EXPECT_EQ (param ("V1VCASustn").getRealValue(), 55.0f);
    EXPECT_EQ (currentName(), before);
    // The click does make the browser, even though it finds nothing to load, and leaves it hidden.
    ASSERT_NE (f.bar->getProgramBrowser(), nullptr);
    EXPECT_FALSE (f.bar->getProgramBrowser()->getComponent()->isVisible());
}

TEST_F (NextProgramTest, WithoutASizeUnitNoBrowserIsMade)
{
    addProgram ("Alpha", 10.0f);
    // The last argument is the size unit. With 0 the button must neither make a browser nor load,
    // although a program is waiting in the folder.
    BarFixture f (&processor, &processor.getPluginState(), 0, 1150, { 12, 0, 1126, 76 }, 0);
    param ("V1VCASustn").setRealValue (55.0f);

    paneltest::click (*f.bar->getNextProgramButton());
    EXPECT_EQ (f.bar->getProgramBrowser(), nullptr);
    EXPECT_EQ (param ("V1VCASustn").getRealValue(), 55.0f);
}

TEST_F (NextProgramTest, AnOpenLoadBrowserIsSteppedAndStaysOpen)
{
    addProgram ("Alpha", 10.0f);
    addProgram ("Beta", 20.0f);
    BarFixture f (&processor, &processor.getPluginState(), 0, 1150, { 12, 0, 1126, 76 }, 19);

    // Opened by hand before the first click, so the button meets a browser that already exists and
    // is visible.
    f.bar->openProgramBrowser (0);
    auto* browser = f.bar->getProgramBrowser();
    ASSERT_NE (browser, nullptr);
    ASSERT_TRUE (browser->getComponent()->isVisible());

    paneltest::click (*f.bar->getNextProgramButton());
    // Compared by address: the same object has to be reused, not replaced by a new one.
    EXPECT_EQ (f.bar->getProgramBrowser(), browser) << "no second browser";
    EXPECT_TRUE (browser->getComponent()->isVisible());
    // Opening the browser selected nothing yet, so the first step lands on the first entry and not
    // on Beta.
    EXPECT_EQ (currentName(), "Alpha");
}

//==============================================================================
// The bar as the editor shows it at its default size (u = 19, from the wood
// strip's width 26 to 1150 - 26), painted at scales 1 and 2 in a dark and a light theme: pixel
// probes at named points against the theme's colours, and a PNG sheet
// (build/gui-png/bassoria-title-bar.png) for a person to look at.
namespace
{
// Tries the themes in order on a look-and-feel of its own. It falls back to 0 when none fits,
// which is why the caller checks isDarkTheme() again after setting the result.
int firstThemeWhere (bool dark)
{
    LookAndFeel_Bassoria lf;
    for (int t = 0; t < LookAndFeel_KR::numThemes; ++t)
    {
        lf.setTheme (t);
        if (lf.isDarkTheme() == dark)
            return t;
    }
    return 0;
}

// Darkens by scaling red, green and blue and keeps the alpha. The cast cuts the fraction off: 200
// * 0.9090909 = 181.8 becomes 181. Factors must not exceed 1, or a channel could leave the range
// of a byte.
juce::Colour timesRgb (juce::Colour c, double factor)
{
    return juce::Colour ((juce::uint8) (c.getRed() * factor), (juce::uint8) (c.getGreen() * factor),
                         (juce::uint8) (c.getBlue() * factor), c.getAlpha());
}
} // namespace

TEST_F (PanelFixture, TitleBarPaintsItsBarShadowGroupsAndTitle)
{
    const int u = 19;
    // The product's logo from the source tree (this file's path may be relative
    // to the build folder); a plain square when it cannot be found.
    const juce::String thisFile (__FILE__);
    // A relative path is resolved against the folder that holds the PNG output folder.
    const auto source = juce::File::isAbsolutePath (thisFile) ? juce::File (thisFile)
                                                               : krtest::guiPngFolder().getParentDirectory().getChildFile (thisFile);
    const auto logoFile = source.getParentDirectory().getChildFile ("../../../../products/bassoria/resources/bassoria_logo.png");
    juce::MemoryBlock logo;
    if (! logoFile.loadFileAsData (logo))
        logo = titlebartest::makeLogoPng();

    krtest::PngSheet sheet ("bassoria-title-bar", 1);

    for (bool dark : { true, false })
    {
        PluginTitleBar::VersionInfoDisplay::setServerOriginForTesting ("https://127.0.0.1:1");
        LookAndFeel_Bassoria lookAndFeel;
        lookAndFeel.setTheme (firstThemeWhere (dark));
        ASSERT_EQ (lookAndFeel.isDarkTheme(), dark);
        juce::Component editor;
        editor.setLookAndFeel (&lookAndFeel);
        editor.setBounds (0, 0, 1150, 430);
        BassoriaTitleBar bar ("Bassoria", &processor.getPluginState(), &processor, &editor, nullptr, 0,
                              logo.getData(), (int) logo.getSize(), "1.1.2", juce::String());
        editor.addAndMakeVisible (bar);
        bar.setSizeUnit (u);
        bar.setBounds (26, 0, 1150 - 52, 4 * u);
        bar.refreshPresetNames (false);

        const auto background = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
        const auto panel = lookAndFeel.findColour (LookAndFeel_KR::panelColourId);
        const auto secondary = lookAndFeel.findColour (LookAndFeel_KR::secondaryTextColourId);
        // A dark theme mixes 15 per cent of the secondary text colour into the panel colour; a
        // light theme uses the panel colour as it is.
        const auto barColour = panel.interpolatedWith (secondary, dark ? 0.15f : 0.0f);
        const auto groupBase = dark ? background : timesRgb (panel, 0.9090909);
        const float h = (float) bar.getHeight();
        const auto& fx = *bar.getFxButton();
        // The group's frame reaches past its first button by 3 * 19 / 4 = 14 pixels on the left
        // and 19 / 6 = 3 at the top. The body and top edge probes below are placed from these two
        // values.
        const float frameLeft = (float) (fx.getX() - 3 * u / 4);
        const float frameTop = (float) (fx.getY() - u / 6);

        // Probe points are given in the bar's own units and converted with the scale, so the same
        // places are checked in both images.
        for (float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (dark ? "dark" : "light") + " x" + juce::String (scale));
            const auto image = krtest::paintToImage (bar, scale);

            EXPECT_TRUE (krtest::pixelMatches (image, 563.0f, 3.0f, barColour, 2, scale)) << "the bar";
            // Black at alpha 0xc0, about 75 per cent, over the bar colour in the first pixel
            // column.
            EXPECT_TRUE (krtest::pixelMatches (image, 0.5f, 3.0f, barColour.overlaidWith (juce::Colour (0xc0000000)), 2, scale))
                << "the dark left edge";
            // The shadow: black from 0x50 at h - u/2 (as a real number) to nothing at h,
            // over the strip from h - u/2 (as an integer) down.
            auto shadowAt = [&] (float y)
            {
                // With h = 76 and u = 19 the fade starts at 66.5 and is 9.5 long. At y = 72 the
                // alpha is 80 * (1 - 5.5 / 9.5) = 33.7 out of 255.
                const float alpha = 80.0f * (1.0f - (y - (h - 0.5f * u)) / (0.5f * u)) / 255.0f;
                // Laid over the editor's background and not over the bar colour, because the bar's
                // own fill ends where the shadow strip begins.
                return background.overlaidWith (juce::Colours::black.withAlpha (alpha));
            };
            // The first pixel row of the strip, one in the middle and the last one. Half a device
            // pixel is 0.5 / scale, so the outer two stay inside the strip at both scales.
            for (float y : { h - (float) (u / 2) + 0.5f / scale, h - 4.0f, h - 0.5f / scale })
            {
                // The colour is worked out at the centre of the pixel probed.
                const float centre = (std::floor (y * scale) + 0.5f) / scale;
                EXPECT_TRUE (krtest::pixelMatches (image, 563.0f, centre, shadowAt (centre), 3, scale)) << "the shadow at " << y;
            }
            // A quarter unit in from the frame's edge, 4.75 pixels, is still left of the FX
            // button, which starts 14 pixels in, so the probe meets the group's body and not the
            // button.
            EXPECT_TRUE (krtest::pixelMatches (image, frameLeft + u / 4.0f, (float) fx.getBounds().getCentreY(), groupBase, 2, scale))
                << "a group's body";
            // Half a device pixel below the frame's top is its first row. The FX button begins 3
            // pixels further down and cannot cover the probe.
            EXPECT_TRUE (krtest::pixelMatches (image, frameLeft + (float) u, frameTop + 0.5f / scale,
                                               timesRgb (groupBase, 0.7692308), 4, scale))
                << "a group's darker top";

            // The title: pixels in its box clearly away from the bar colour.
            const auto& logoBounds = *bar.getLogoButton();
            // The same box as in the overlap test: 5 * 23 = 115 wide and 23 high, centred on the
            // logo's height.
            const juce::Rectangle<int> titleBox (logoBounds.getRight() + u / 4, logoBounds.getBounds().getCentreY() - 5 * u / 8,
                                                 5 * (5 * u / 4), 5 * u / 4);
            int inked = 0;
            // Counts the pixels that differ from the bar colour by more than the tolerance of 24,
            // so faint smoothing at the letters' edges does not count. The 200 asked for is under
            // a tenth of the box's 115 * 23 = 2645 pixels.
            for (int y = titleBox.getY(); y < titleBox.getBottom(); ++y)
                for (int x = titleBox.getX(); x < titleBox.getRight(); ++x)
                    inked += krtest::coloursMatch (krtest::probe (image, x + 0.5f, y + 0.5f, scale), barColour, 24) ? 0 : 1;
            EXPECT_GT (inked, 200) << "the title is drawn beside the logo";

            const auto label = juce::String (dark ? "dark" : "light") + " x" + juce::String (scale);
            sheet.add (label, image);
            // Each half on its own as well, small enough to look at unscaled.
            const int half = image.getWidth() / 2;
            // The label's space becomes a hyphen in the file name. The right half takes whatever
            // width is left, so no column is lost when the width is odd.
            krtest::writePng (image.getClippedImage ({ 0, 0, half, image.getHeight() }),
                              "bassoria-title-bar-" + label.replaceCharacter (' ', '-') + "-left");
            krtest::writePng (image.getClippedImage ({ half, 0, image.getWidth() - half, image.getHeight() }),
                              "bassoria-title-bar-" + label.replaceCharacter (' ', '-') + "-right");
        }

        // The bar is a local object here, so it is detached and the look-and-feel cleared by hand
        // before all three go out of scope at the end of the round.
        editor.removeAllChildren();
        editor.setLookAndFeel (nullptr);
    }

    EXPECT_TRUE (sheet.write().existsAsFile());
}

TEST_F (NextProgramTest, TheHiddenBrowserFollowsTheSizeUnit)
{
    addProgram ("Alpha", 10.0f);
    BarFixture f (&processor, &processor.getPluginState(), 0, 1150, { 12, 0, 1126, 76 }, 19);
    paneltest::click (*f.bar->getNextProgramButton());
    auto* manager = dynamic_cast<ProgramManager*> (f.bar->getProgramBrowser()->getComponent());
    ASSERT_NE (manager, nullptr);
    EXPECT_EQ (manager->getSizeUnit(), 19);

    // The browser is hidden at this point and must still take the new unit, so that it has the
    // right size when it is shown later.
    f.bar->setSizeUnit (23);
    EXPECT_EQ (manager->getSizeUnit(), 23);
}

TEST_F (PanelFixture, TitleBarBringsSaveInLineWithItsFlagAtTheNextLayout)
{
    BarFixture f (&processor, &processor.getPluginState(), 0, 1000, { 0, 0, 1000, 80 }, 20);
    ASSERT_TRUE (f.bar->getSaveButton()->isEnabled());

    // The flag is a plain member, and setting it does not touch the button. The button's enabled
    // state is brought up to date during a layout.
    f.bar->saveEnabled = false;
    EXPECT_TRUE (f.bar->getSaveButton()->isEnabled()) << "only at the next layout";
    // The value must differ from the current 20, since setting the same unit runs no layout.
    f.bar->setSizeUnit (21);
    EXPECT_FALSE (f.bar->getSaveButton()->isEnabled());

    f.bar->saveEnabled = true;
    // Calls the layout directly, which shows that a resize updates the button too, without a
    // change of unit.
    f.bar->resized();
    EXPECT_TRUE (f.bar->getSaveButton()->isEnabled());
}

TEST_F (PanelFixture, TitleBarPaintsNothingWithoutItsLookAndFeelOrLogo)
{
    struct Case
    {
        bool productLookAndFeel, logo;
        const char* why;
    };
    const Case cases[] = {
        { false, true, "a look-and-feel not derived from ours" },
        { true, false, "no logo button" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        juce::LookAndFeel_V4 plain;
        LookAndFeel_Bassoria ours;
        juce::Component editor;
        // The cast gives both branches of the conditional the common base type that
        // setLookAndFeel() takes.
        editor.setLookAndFeel (c.productLookAndFeel ? static_cast<juce::LookAndFeel*> (&ours) : &plain);
        editor.setBounds (0, 0, 1000, 430);
        const auto logo = titlebartest::makeLogoPng();
        // Null data with size 0 is how a bar is built without a logo button.
        BassoriaTitleBar bar ("Bassoria", &processor.getPluginState(), &processor, &editor, nullptr, 0,
                              c.logo ? logo.getData() : nullptr, c.logo ? (int) logo.getSize() : 0);
        editor.addAndMakeVisible (bar);
        bar.setSizeUnit (20);
        bar.setBounds (0, 0, 1000, 80);

        juce::Image image (juce::Image::ARGB, 1000, 80, true);
        juce::Graphics g (image);
        // Calls the bar's own paint() and not the whole component tree, so child buttons cannot
        // leave pixels in the image.
        bar.paint (g);
        EXPECT_TRUE (krtest::isOneColour (image));
        // One colour alone could also be a solid fill. The image started out transparent, so an
        // alpha of 0 proves that nothing was drawn.
        EXPECT_EQ (image.getPixelAt (500, 5).getAlpha(), 0);

        editor.removeAllChildren();
        editor.setLookAndFeel (nullptr);
    }
}
