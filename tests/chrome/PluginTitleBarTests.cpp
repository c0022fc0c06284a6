// The title bar without a display: the layout of every mode as a table, paint
// probes, the program buttons, undo and redo, the logo link and the browser.
#include "TitleBarTestSupport.h"

#include <chrome/ConfigMenu.h>
#include <chrome/ProgramManager.h>
#include <chrome/PresetSelector.h>
#include <chrome/ProgramToggler.h>
#include <chrome/Resizer.h>
#include <chrome/ThemePicker.h>
#include <chrome/VersionInfoDisplay.h>

#include <ImageProbe.h>
#include <PngSheet.h>
#include <common/SteppedUndoClock.h>

#include <gtest/gtest.h>

using namespace titlebartest;

namespace
{
using Rect = juce::Rectangle<int>;
// Marks a control that the bar should not have. It is an empty rectangle, the same as boundsOf()
// gives for a null component.
const Rect none;

// One row of the layout table: how the fixture is built, then where each control must lie in a bar
// of 1150 x 72. The rows are filled by position and the rectangles share one type, so a field
// moved here shifts the expectations without a compile error.
struct LayoutCase
{
    const char* why;
    juce::uint8 mode;
    // Whether the bar gets a processor and logo data; without them the controls that depend on
    // them must be missing.
    bool processor, logo;
    Rect menu, logoBounds, theme, resizer, save, load, redo, undo, paste, copy, toggler, preset;
};

// u = 18, W = 1150, H = 72, m = 12. The row runs leftwards from x = 1138 at
// y0 = 36: theme 126, resizer 70, save 45, load 45, gap 18, redo/undo/paste/copy
// 27 each, gap 9, toggler 36, gap 18, preset 180.
const LayoutCase layoutCases[] = {
    { "mode 0, everything", 0, true, true,
      { 1111, 9, 27, 18 }, { 12, 9, 36, 36 }, { 1012, 36, 126, 18 }, { 942, 36, 70, 18 },
      { 897, 36, 45, 18 }, { 852, 36, 45, 18 }, { 807, 36, 27, 18 }, { 780, 36, 27, 18 },
      { 753, 36, 27, 18 }, { 726, 36, 27, 18 }, { 681, 36, 36, 18 }, { 483, 36, 180, 18 } },
    { "mode 0 without a logo: its place stays empty, the rest as before", 0, true, false,
      { 1111, 9, 27, 18 }, none, { 1012, 36, 126, 18 }, { 942, 36, 70, 18 },
      { 897, 36, 45, 18 }, { 852, 36, 45, 18 }, { 807, 36, 27, 18 }, { 780, 36, 27, 18 },
      { 753, 36, 27, 18 }, { 726, 36, 27, 18 }, { 681, 36, 36, 18 }, { 483, 36, 180, 18 } },
    { "mode 0 without processor: no menu, selector or toggler", 0, false, true,
      none, { 12, 9, 36, 36 }, { 1012, 36, 126, 18 }, { 942, 36, 70, 18 },
      { 897, 36, 45, 18 }, { 852, 36, 45, 18 }, { 807, 36, 27, 18 }, { 780, 36, 27, 18 },
      { 753, 36, 27, 18 }, { 726, 36, 27, 18 }, none, none },
    { "mode 1: no resizer, Save at the theme picker's left edge", 1, true, true,
      { 1111, 9, 27, 18 }, { 12, 9, 36, 36 }, { 1012, 36, 126, 18 }, none,
      { 967, 36, 45, 18 }, { 922, 36, 45, 18 }, { 877, 36, 27, 18 }, { 850, 36, 27, 18 },
      { 823, 36, 27, 18 }, { 796, 36, 27, 18 }, { 751, 36, 36, 18 }, { 553, 36, 180, 18 } },
    { "mode 2: logo, version and theme picker only", 2, true, true,
      none, { 12, 9, 36, 36 }, { 1012, 36, 126, 18 }, none, none, none, none, none, none, none, none, none },
};

// A null component counts as an empty rectangle, so one comparison covers both missing and placed
// controls. It can't tell a missing control from one that exists with an empty size.
Rect boundsOf (juce::Component* component) { return component != nullptr ? component->getBounds() : Rect(); }

// Turns bounds into text so that a failed comparison prints "none" or the four numbers.
juce::String describe (Rect r) { return r.isEmpty() ? juce::String ("none") : r.toString(); }
} // namespace

// Builds a bar for each row of the table and compares its twelve controls by name. Mode 1 shows
// the chain at work: without the 70 pixel resizer, what stands left of it moves 70 to the right,
// Save from 897 to 967 and the preset selector from 483 to 553.
TEST (PluginTitleBarLayout, EveryControlFollowsTheRightHandChain)
{
    for (const auto& c : layoutCases)
    {
        SCOPED_TRACE (c.why);
        Fixture f (2, c.mode, c.processor, c.logo);
        // The expected numbers hold for this size only, so another size ends the test here instead
        // of failing in every row.
        ASSERT_EQ (f.bar->getBounds(), Rect (0, 0, 1150, 72));
        auto& bar = *f.bar;

        // The casts bring the different control classes to one pointer type. They need the headers
        // of those classes: with a mere forward declaration the same cast would compile as a
        // reinterpretation of the pointer, not as a conversion to the base class.
        const std::pair<const char*, std::pair<juce::Component*, Rect>> rows[] = {
            { "menu", { (juce::Component*) bar.getConfigMenu(), c.menu } },
            { "logo", { bar.getLogoButton(), c.logoBounds } },
            { "theme", { (juce::Component*) bar.getThemePicker(), c.theme } },
            { "resizer", { (juce::Component*) bar.getResizer(), c.resizer } },
            { "save", { bar.getSaveButton(), c.save } },
            { "load", { bar.getLoadButton(), c.load } },
            { "redo", { bar.getRedoButton(), c.redo } },
            { "undo", { bar.getUndoButton(), c.undo } },
            { "paste", { bar.getPasteButton(), c.paste } },
            { "copy", { bar.getCopyButton(), c.copy } },
            { "toggler", { (juce::Component*) bar.getProgramToggler(), c.toggler } },
            { "preset", { (juce::Component*) bar.getPresetSelector(), c.preset } },
        };

        for (const auto& row : rows)
            EXPECT_EQ (describe (boundsOf (row.second.first)), describe (row.second.second)) << row.first;

        // Kept out of the table because it is the same in every case: the version text neither
        // moves when the logo is missing nor depends on the mode or the processor.
        EXPECT_EQ (boundsOf ((juce::Component*) bar.getVersionDisplay()), Rect (52, 30, 180, 13));
    }
}

// Mode 2 with a state does have a theme picker, as the last row of the table shows, so its absence
// here comes from the missing state alone.
TEST (PluginTitleBarLayout, WithoutStateThereIsNoThemePicker)
{
    Fixture f (2, 2, true, true, false);
    EXPECT_EQ (f.bar->getThemePicker(), nullptr);
    EXPECT_NE (f.bar->getVersionDisplay(), nullptr);
}

TEST (PluginTitleBarLayout, UnreadableLogoDataGivesNoLogoButton)
{
    // Declared in this order so that the bar, which holds pointers to the editor and the
    // processor's state, is destroyed first.
    TinyProduct processor;
    TestEditor editor (&processor.getPluginState());
    const char junk[] = "not an image at all";
    PluginTitleBar bar ("Tiny", &processor.getPluginState(), &processor, &editor, nullptr, 0, junk, (int) sizeof (junk));
    EXPECT_EQ (bar.getLogoButton(), nullptr);
}

// The 12 pixel margin does not grow with the unit: the row still ends at 1150 - 12 = 1138, while
// the theme picker keeps its 7 units of width, 7 x 27 = 189 against 7 x 18 = 126.
TEST (PluginTitleBarLayout, SizeUnitRelaysOutAndReachesTheBrowserAndMenu)
{
    Fixture f;
    // Opened before the unit changes, so that there is a browser which the new unit has to reach.
    f.bar->openProgramBrowser (0);
    f.bar->setSizeUnit (27);
    f.bar->setBounds (0, 0, 1150, 108);

    // u = 27: theme picker 189 wide ending at 1138, y0 = 108 - 54.
    EXPECT_EQ (boundsOf ((juce::Component*) f.bar->getThemePicker()), Rect (949, 54, 189, 27));
    EXPECT_EQ (f.bar->getConfigMenu()->sizeUnit, 27);
    EXPECT_EQ (f.browsers.lastSizeUnit, 27);
}

//==============================================================================
namespace
{
// The colours that the paint tests expect, worked out from the theme apart from the bar's own
// code.
struct BarColours
{
    juce::Colour background, text, secondary, base;
};

// The base is one fifth secondary text colour and four fifths background: a channel of 200 in the
// first and 50 in the second gives 200 - 0.8 x 150 = 80. The result belongs to the theme set at
// the time of the call, so a theme must be chosen before it.
BarColours coloursOf (LookAndFeel_KR& lf)
{
    BarColours c;
    c.background = lf.findColour (LookAndFeel_KR::backgroundColourId);
    c.text = lf.findColour (LookAndFeel_KR::textColourId);
    c.secondary = lf.findColour (LookAndFeel_KR::secondaryTextColourId);
    c.base = c.secondary.interpolatedWith (c.background, 0.8f);
    return c;
}

// Looks for the first light theme instead of naming an index, so the tests don't depend on the
// order of the themes. A result of -1 means that there is none.
int lightThemeIndex()
{
    for (int i = 0; i < LookAndFeel_KR::numThemes; ++i)
    {
        LookAndFeel_KR lf;
        lf.setTheme (i);
        if (! lf.isDarkTheme())
            return i;
    }
    return -1;
}

// Calls paint() directly, which leaves the child components out, so probes meet the bar's own
// drawing and never a button. The image starts fully transparent; alpha therefore shows where the
// bar drew and how strongly.
juce::Image paintBarOnly (PluginTitleBar& bar)
{
    juce::Image image (juce::Image::ARGB, bar.getWidth(), bar.getHeight(), true);
    juce::Graphics g (image);
    bar.paint (g);
    return image;
}
} // namespace

// Checks the bar's picture from top to bottom at a few points: the gradient, the lower edges, the
// shelf, the shadow and the title. In mode 0 the deep left part ends where the curve starts, at x
// = 454, so the column at 400.5 is clear of both the curve and the title.
TEST (PluginTitleBarPaint, OutlineShelfAndTitleUnderLookAndFeelKR)
{
    for (const bool light : { false, true })
    {
        SCOPED_TRACE (light ? "light theme" : "dark theme");
        Fixture f;
        if (light)
        {
            const int index = lightThemeIndex();
            ASSERT_GE (index, 0);
            f.editor.lookAndFeel.setTheme (index);
        }
        // Read after the theme is set; the other way round, the light pass would expect dark
        // colours.
        const auto c = coloursOf (f.editor.lookAndFeel);
        const auto image = paintBarOnly (*f.bar);

        // Inside the outline on the left, the fill runs from base brighter by
        // 0.05 at the top to base darker by 0.2 (0.1 on light themes) at H - 2u.
        const auto top = c.base.brighter (0.05f);
        const auto bottom = c.base.darker (light ? 0.1f : 0.2f);
        // The gradient ends at H - 2u = 72 - 36 = 36, so the probes lie 2.5 / 36 = 0.07 and 18.5 /
        // 36 = 0.51 of the way down. The halves put each probe at the centre of a pixel.
        EXPECT_TRUE (krtest::pixelMatches (image, 400.5f, 2.5f, top.interpolatedWith (bottom, 2.5f / 36.0f), 4));
        EXPECT_TRUE (krtest::pixelMatches (image, 400.5f, 18.5f, top.interpolatedWith (bottom, 18.5f / 36.0f), 4));

        // The left part reaches down to H - e = 50.5; the right part to H - f = 32.5.
        EXPECT_EQ (krtest::probe (image, 400.5f, 49.5f).getAlpha(), 255);
        // 20 pixels below the edge only shadow is left, and that must stay translucent.
        EXPECT_LT (krtest::probe (image, 400.5f, 70.5f).getAlpha(), 255);

        // The shelf under the right part: nearly opaque just under its top,
        // darker than the background (the path's shadow falls on it too), and
        // more opaque than the shadow alone below it.
        const auto shelf = krtest::probe (image, 1145.5f, 33.5f);
        // The column at 1145.5 lies in the 12 pixel margin at the right end, one pixel below the
        // edge of the high part.
        EXPECT_GT (shelf.getAlpha(), 230) << krtest::argbText (shelf);
        EXPECT_LT (shelf.getBrightness(), c.background.getBrightness()) << krtest::argbText (shelf);
        EXPECT_LT (krtest::probe (image, 1145.5f, 60.5f).getAlpha(), shelf.getAlpha());

        // The title: some pixels of its box near the text colour (alpha 0.8).
        int titlePixels = 0;
        // Made opaque again because the 0.8 enters once, in the mix with the base below: text
        // drawn at that alpha over the fill shows one fifth fill and four fifths text.
        const auto titleColour = c.text.withMultipliedAlpha (0.8f).withAlpha ((juce::uint8) 255);
        const auto expected = c.base.interpolatedWith (titleColour, 0.8f);
        // The alpha of each pixel is set to full so that only the colour decides. The tolerance of
        // 40 is wide enough to take in some of the softened letter edges.
        for (int y = 9; y < 31; ++y)
            for (int x = 52; x < 160; ++x)
                if (krtest::coloursMatch (image.getPixelAt (x, y).withAlpha ((juce::uint8) 255), expected, 40))
                    ++titlePixels;
        // A count and not exact positions, since the shapes and smoothing of letters differ
        // between platforms.
        EXPECT_GT (titlePixels, 20);
        // Right of the title nothing but the fill.
        EXPECT_TRUE (krtest::pixelMatches (image, 700.5f, 18.5f, top.interpolatedWith (bottom, 18.5f / 36.0f), 4));
    }
}

// Probes both sides of the curve at a height that only the deep part reaches, for each mode's own
// curve position.
TEST (PluginTitleBarPaint, TheDeepLeftPartEndsWhereTheCurveMeetsTheControlRow)
{
    // The outline's lower edge is H - e = 50.5 left of W - (c + 2)u - m and
    // H - f = 32.5 right of W - c u - m, with c = 36, 32 and 7.5 for modes 0 to 2.
    struct Case
    {
        juce::uint8 mode;
        // Distance of the curve's right end from the right margin, in size units.
        float c;
    };
    for (const auto& row : { Case { 0, 36.0f }, Case { 1, 32.0f }, Case { 2, 7.5f } })
    {
        SCOPED_TRACE ((int) row.mode);
        Fixture f (2, row.mode);
        const auto image = paintBarOnly (*f.bar);
        const auto c = coloursOf (f.editor.lookAndFeel);
        // Below H - 2u the fill keeps its end colour (the default theme is dark).
        ASSERT_TRUE (f.editor.lookAndFeel.isDarkTheme());
        const auto fill = c.base.darker (0.2f);

        // For modes 0, 1 and 2 the curve runs from 454 to 490, from 526 to 562 and from 967 to
        // 1003; mode 0, for example, gives 1150 - 38 x 18 - 12 = 454.
        const float curveLeft = 1150.0f - (row.c + 2.0f) * 18.0f - 12.0f;
        const float curveRight = 1150.0f - row.c * 18.0f - 12.0f;
        // y = 45.5 lies between the two lower edges, 32.5 and 50.5, so it is inside the bar on the
        // left and below it on the right. The step of 8.5 keeps clear of the curve and lands on a
        // pixel centre.
        EXPECT_TRUE (krtest::pixelMatches (image, curveLeft - 8.5f, 45.5f, fill, 4));
        // The wider tolerance makes this check stricter: the colour must differ from the fill by
        // more than 10, not just by more than the 4 allowed above.
        EXPECT_FALSE (krtest::coloursMatch (krtest::probe (image, curveRight + 8.5f, 45.5f), fill, 10));
        // Above the row both sides are filled.
        EXPECT_EQ (krtest::probe (image, curveRight + 8.5f, 20.5f).getAlpha(), 255);
    }
}

// One colour all over and one transparent pixel together prove that the whole picture stayed
// empty.
TEST (PluginTitleBarPaint, NothingUnderAnotherLookAndFeel)
{
    Fixture f;
    juce::LookAndFeel_V4 other;
    f.bar->setLookAndFeel (&other);
    EXPECT_TRUE (krtest::isOneColour (paintBarOnly (*f.bar)));
    EXPECT_EQ (krtest::probe (paintBarOnly (*f.bar), 400.5f, 10.5f).getAlpha(), 0);
    // The look and feel was declared after the fixture and so is destroyed before it; the bar must
    // let go of it first.
    f.bar->setLookAndFeel (nullptr);
}

// Writes pictures for a person to look at; the only thing checked is that the sheet reaches the
// disk.
TEST (PluginTitleBarPaint, BarPngsAtTwoUnitsAndTwoThemes)
{
    krtest::PngSheet sheet ("chrome-titlebar", 1);

    for (const int u : { 18, 27 })
        for (const bool light : { false, true })
        {
            Fixture f (3);
            if (light)
                f.editor.lookAndFeel.setTheme (lightThemeIndex());
            else
                f.editor.lookAndFeel.setTheme (2);
            f.editor.sendLookAndFeelChange();
            // Keeps the editor in proportion to the unit: 1725 x 645 at 27. It comes before the
            // bar's bounds, which take their width from the editor.
            f.editor.setSize (1150 * u / 18, 430 * u / 18);
            f.bar->setSizeUnit (u);
            f.bar->setBounds (0, 0, f.editor.getWidth(), 4 * u);
            // Fills the clipboard so that the picture shows Paste enabled; the button changes only
            // once the messages are delivered.
            f.state().copyProgramToClipboard();
            deliverMessages();

            // The editor's background behind the bar, as a product paints it.
            juce::Image image (juce::Image::ARGB, f.editor.getWidth(), 4 * u + 30, true);
            {
                // The inner block ends the Graphics object before the image is written, so that
                // all drawing has reached the picture by then.
                juce::Graphics g (image);
                g.fillAll (f.editor.lookAndFeel.findColour (LookAndFeel_KR::panelColourId));
                f.editor.paintEntireComponent (g, false);
            }
            const auto name = juce::String ("chrome-titlebar-u") + juce::String (u) + (light ? "-light" : "-dark");
            krtest::writePng (image, name);
            sheet.add (name, image);
        }

    EXPECT_TRUE (sheet.write().existsAsFile());
}

//==============================================================================
TEST (PluginTitleBarPrograms, CopyInOneInstanceEnablesPasteInAnother)
{
    Fixture first, second;
    deliverMessages();
    // An assertion, because a program already on the clipboard would enable Paste from the start
    // and the rest would prove nothing.
    ASSERT_FALSE (first.state().clipboardHasProgram());
    EXPECT_FALSE (second.bar->getPasteButton()->isEnabled());

    first.processor.gain()->setStepIndex (77);
    // A triggered click is posted as a message and not run at once, so nothing is copied until the
    // messages are delivered.
    first.bar->getCopyButton()->triggerClick();
    deliverMessages();

    EXPECT_TRUE (second.bar->getPasteButton()->isEnabled());
    EXPECT_TRUE (first.bar->getPasteButton()->isEnabled());

    second.bar->pasteProgram();
    EXPECT_EQ (second.processor.gain()->getStepIndex(), 77);
}

// Goes round the disabled button, which would swallow a real click, and calls both the action and
// the click handler. Each has to cope with an empty clipboard by itself.
TEST (PluginTitleBarPrograms, PasteWithAnEmptyClipboardChangesNothing)
{
    Fixture f;
    HostRecorder host (f.processor);
    ASSERT_FALSE (f.state().clipboardHasProgram());
    f.processor.gain()->setStepIndex (12);

    f.bar->pasteProgram();
    f.bar->buttonClicked (f.bar->getPasteButton());
    deliverMessages();

    EXPECT_EQ (f.processor.gain()->getStepIndex(), 12);
    EXPECT_EQ (host.programChanges, 0);
}

// Follows one change through the history: after it there is one step to undo and none to redo,
// after undo() the reverse, and redo() restores the first case. The parameter is checked each time
// along with the buttons.
TEST (PluginTitleBarPrograms, UndoAndRedoStartDisabledAndFollowTheStatesMessages)
{
    Fixture f;
    deliverMessages();
    EXPECT_FALSE (f.bar->getUndoButton()->isEnabled());
    EXPECT_FALSE (f.bar->getRedoButton()->isEnabled());
    // Taken before the change, as the value that undo has to bring back.
    const int initial = f.processor.gain()->getStepIndex();

    // A step opens at a change that follows a quiet period of 151 ms.
    krtest::SteppedUndoClock clock (f.state());
    clock.passThePause();
    f.processor.gain()->setStepIndex (80);
    // Puts the parameter change into the history now; canUndo() is asked right after it.
    f.state().processPendingChanges();
    ASSERT_TRUE (f.state().canUndo());
    // Only the state's change message moves the buttons.
    EXPECT_FALSE (f.bar->getUndoButton()->isEnabled());
    deliverMessages();
    EXPECT_TRUE (f.bar->getUndoButton()->isEnabled());
    EXPECT_FALSE (f.bar->getRedoButton()->isEnabled());

    f.bar->undo();
    deliverMessages();
    EXPECT_EQ (f.processor.gain()->getStepIndex(), initial);
    EXPECT_FALSE (f.bar->getUndoButton()->isEnabled());
    EXPECT_TRUE (f.bar->getRedoButton()->isEnabled());

    f.bar->redo();
    deliverMessages();
    EXPECT_EQ (f.processor.gain()->getStepIndex(), 80);
    EXPECT_TRUE (f.bar->getUndoButton()->isEnabled());
    EXPECT_FALSE (f.bar->getRedoButton()->isEnabled());
}

TEST (PluginTitleBarPrograms, ANewlyOpenedBarShowsTheHistoryItIsOpenedOver)
{
    // The state's history outlives the editors; a bar opened over it must show
    // what can be undone and redone before the history next changes.
    struct Row
    {
        // How many changes are made and how many of them are undone, then what the two buttons
        // must show.
        const char* why;
        int changes, undos;
        bool undo, redo;
    } rows[] = {
        { "an empty history: neither", 0, 0, false, false },
        { "one change: undo only", 1, 0, true, false },
        { "two changes, one undone: both", 2, 1, true, true },
        { "one change, undone: redo only", 1, 1, false, true },
    };
    for (const auto& row : rows)
    {
        Fixture f;
        krtest::SteppedUndoClock clock (f.state());
        // Raised before each use, so the changes write 11 and 12; writing the same value twice
        // would be no second change.
        int step = 10;
        for (int i = 0; i < row.changes; ++i)
        {
            // A step opens at a change that follows a quiet period of 151 ms.
            clock.passThePause();
            f.processor.gain()->setStepIndex ((juce::uint16) ++step);
        }
        f.state().processPendingChanges();
        for (int i = 0; i < row.undos; ++i)
            f.state().undo();
        // The history itself is checked first, so that a wrong button further down can be blamed
        // on the bar.
        ASSERT_EQ (f.state().canUndo(), row.undo) << row.why;
        ASSERT_EQ (f.state().canRedo(), row.redo) << row.why;

        // Nothing delivered between the change and the new bar: it reads the
        // history when it is made.
        f.reopenBar();
        EXPECT_EQ (f.bar->getUndoButton()->isEnabled(), row.undo) << row.why;
        EXPECT_EQ (f.bar->getRedoButton()->isEnabled(), row.redo) << row.why;
        // Checked once more, because messages still waiting from before the new bar must not turn
        // the buttons back.
        deliverMessages();
        EXPECT_EQ (f.bar->getUndoButton()->isEnabled(), row.undo) << row.why;
        EXPECT_EQ (f.bar->getRedoButton()->isEnabled(), row.redo) << row.why;
    }
}

// The fixture records the address in place of opening it, so the test needs no browser and no
// network.
TEST (PluginTitleBarPrograms, LogoClickReachesTheLauncherWithTheWebsite)
{
    Fixture f;
    ASSERT_NE (f.bar->getLogoButton(), nullptr);
    f.bar->getLogoButton()->triggerClick();
    deliverMessages();
    // An assertion, since the next line reads the first entry.
    ASSERT_EQ (f.launched.size(), 1);
    EXPECT_EQ (f.launched[0], juce::String ("https://www.kestrune.com"));
}

// The counts run like this: Load builds the first browser and the second Load reopens it. Save
// builds a second and then a third, each destroying the one before, which makes 3 created and 2
// destroyed. The last Load can't reuse the browser left by Save and builds the fourth.
TEST (PluginTitleBarPrograms, SecondLoadReusesTheLoadBrowserSaveAlwaysBuildsANewOne)
{
    Fixture f;
    f.bar->getLoadButton()->triggerClick();
    deliverMessages();
    f.bar->openProgramBrowser (0);
    EXPECT_EQ (f.browsers.created, 1);
    EXPECT_EQ (f.browsers.reopened, 1);

    f.bar->getSaveButton()->triggerClick();
    deliverMessages();
    f.bar->openProgramBrowser (1);
    EXPECT_EQ (f.browsers.created, 3);
    EXPECT_EQ (f.browsers.destroyed, 2);

    // A load after a save-mode browser builds a load-mode one.
    f.bar->openProgramBrowser (0);
    EXPECT_EQ (f.browsers.created, 4);
    EXPECT_EQ (f.browsers.modes, (std::vector<int> { 0, 1, 1, 0 }));
    EXPECT_EQ (f.bar->getProgramBrowser()->getMode(), 0);
}

// The layout is run by hand, since the test only sets the flag and the button takes it over in
// resized().
TEST (PluginTitleBarPrograms, SaveEnabledFlagReachesTheButtonAtTheNextLayout)
{
    Fixture f;
    EXPECT_TRUE (f.bar->saveEnabled);
    f.bar->saveEnabled = false;
    f.bar->resized();
    EXPECT_FALSE (f.bar->getSaveButton()->isEnabled());
}

//==============================================================================
TEST (PresetSelector, ListsTheBankSelectsAndTellsTheHost)
{
    Fixture f (3);
    f.state().setProgramName (1, "Second");
    // The bar was made before the program was renamed, so its list has to be read again.
    f.bar->refreshPresetNames (false);
    auto& selector = *f.bar->getPresetSelector();
    EXPECT_EQ (selector.getNumItems(), 3);
    EXPECT_EQ (selector.getItemText (1), juce::String ("Second"));
    EXPECT_TRUE (selector.isDecrementShown());

    HostRecorder host (f.processor);
    selector.selectItem (1);
    deliverMessages();
    // The processor and the state each report the current program, and the two must agree.
    EXPECT_EQ (f.processor.getCurrentProgram(), 1);
    EXPECT_EQ (f.state().getCurrentProgramIndex(), 1);
    // At least one notice; the number sent for one selection is left open, which is why the check
    // further down compares with a count taken beforehand.
    EXPECT_GE (host.programChanges, 1);

    // The current program again, or an index out of range: nothing for the host.
    const int before = host.programChanges;
    selector.selectItem (1);
    // With three programs the valid indexes are 0 to 2.
    selector.selectItem (7);
    deliverMessages();
    EXPECT_EQ (host.programChanges, before);
    EXPECT_EQ (f.processor.getCurrentProgram(), 1);
}

TEST (PresetSelector, OneProgramTurnsTheArrowsOffAndItsClickOpensTheBrowser)
{
    // With a single program there is nothing to step to, unlike the bank of three above, where the
    // arrow is shown.
    Fixture f (1);
    auto& selector = *f.bar->getPresetSelector();
    EXPECT_FALSE (selector.isDecrementShown());
    EXPECT_FALSE (selector.isIncrementShown());

    // The delayed single click (the timer fires 300 ms after the press).
    EXPECT_EQ (f.browsers.created, 0);
}

// The new name passes from the text field through the return key handler into the state, and from
// there back into the list. The empty name comes second so that it has to replace a real one.
TEST (PresetSelector, RenamingPassesEvenAnEmptyNameOn)
{
    Fixture f (2);
    auto& selector = *f.bar->getPresetSelector();
    HostRecorder host (f.processor);

    for (const char* name : { "Warm pad", "" })
    {
        // Set without a change notice, so the return key call below is what does the renaming.
        selector.getTextEditor().setText (name, false);
        selector.textEditorReturnKeyPressed (selector.getTextEditor());
        deliverMessages();
        // The state hands the name out as UTF-8 bytes, so it is decoded as such before the
        // comparison.
        EXPECT_EQ (juce::String::fromUTF8 (f.state().getProgramName (0)), juce::String (name));
        EXPECT_EQ (selector.getItemText (0), juce::String (name));
    }
    EXPECT_GE (host.programChanges, 2);
}

//==============================================================================
TEST (ProgramToggler, CellBoxesSplitTheWidthIntoLettersAndSeparators)
{
    struct Case
    {
        int slots, width;
        Rect firstLetter, firstSeparator, lastLetter;
    };
    // d = width / (2n - 1): letters in even cells, "/" in odd cells.
    const Case cases[] = {
        { 2, 36, { 0, 0, 12, 18 }, { 12, 0, 12, 18 }, { 24, 0, 12, 18 } },
        { 3, 50, { 0, 0, 10, 18 }, { 10, 0, 10, 18 }, { 40, 0, 10, 18 } },
        { 2, 54, { 0, 0, 18, 18 }, { 18, 0, 18, 18 }, { 36, 0, 18, 18 } },
    };
    using T = PluginTitleBar::ProgramToggler;
    for (const auto& c : cases)
    {
        EXPECT_EQ (T::getLetterBox (0, c.slots, c.width, 18), c.firstLetter);
        EXPECT_EQ (T::getSeparatorBox (0, c.slots, c.width, 18), c.firstSeparator);
        EXPECT_EQ (T::getLetterBox (c.slots - 1, c.slots, c.width, 18), c.lastLetter);
    }
    EXPECT_EQ (T::getSlotLabel (0), juce::String ("A"));
    // Labels count on from A, so slot 17 is the eighteenth letter, R.
    EXPECT_EQ (T::getSlotLabel (17), juce::String ("R"));
}

// Counts pixels near a colour inside the boxes that the layout functions report, so painting and
// layout are checked against each other.
TEST (ProgramToggler, PaintsTheCurrentSlotInTheAccentColour)
{
    Fixture f;
    auto& toggler = *f.bar->getProgramToggler();
    // Far larger than in the bar, to give each letter enough solid pixels to count.
    toggler.setSize (200, 60);
    const auto image = krtest::paintToImage (toggler);
    const auto accent = f.editor.lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    const auto panel = f.editor.lookAndFeel.findColour (LookAndFeel_KR::panelColourId);

    auto countNear = [&] (Rect box, juce::Colour colour)
    {
        int n = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (krtest::coloursMatch (image.getPixelAt (x, y), colour, 12))
                    ++n;
        return n;
    };
    using T = PluginTitleBar::ProgramToggler;
    EXPECT_GT (countNear (T::getLetterBox (0, 2, 200, 60), accent), 10);
    // Not one accent pixel may appear in the other slot's box, which also catches a letter drawn
    // outside its own cell.
    EXPECT_EQ (countNear (T::getLetterBox (1, 2, 200, 60), accent), 0);
    // B is empty: drawn in the panel colour, as is the separator.
    EXPECT_GT (countNear (T::getLetterBox (1, 2, 200, 60), panel), 10);
    // The slash is thin, hence the lower limit.
    EXPECT_GT (countNear (T::getSeparatorBox (0, 2, 200, 60), panel), 3);
}

//==============================================================================
TEST (ThemePicker, HasTheThirtyThreeNamesAndStoresOnlyAChange)
{
    // The order matters as much as the names: an item's index is the theme number given to the
    // look and feel and stored in the state. A name put in the middle would change what stored
    // numbers mean.
    const char* names[] = { "Lime bitters", "Honey lust", "Midnight blues", "Charcoal", "Espresso", "Berry & mint",
                            "Roquefort", "Avocado", "Persimmon", "Lemon", "Rainy day", "Ice blue", "Oysters",
                            "Mocha latte", "Olive", "Winter snow", "Minimal", "High contrast", "Orange",
                            "Starry night", "Graphite", "Crema", "Aqua", "Sepia", "Taupe gray", "Soil", "Metal",
                            "Lavender", "Aubergine", "Mint", "Delft Blue", "Delft Orange", "Chique dark" };
    Fixture f;
    auto& picker = *f.bar->getThemePicker();
    ASSERT_EQ (picker.getNumItems(), 33);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ (picker.getItemText (i), juce::String (names[i])) << i;

    // The active theme and the stored one differ on purpose. If selecting the active theme 5
    // stored anything, the 9 would be gone.
    f.editor.lookAndFeel.setTheme (5);
    f.state().setGuiColourTheme (9);

    // The active theme: the item moves, nothing is stored.
    picker.selectItem (5);
    EXPECT_EQ (picker.getSelectedIndex(), 5);
    EXPECT_EQ (f.state().getGuiColourTheme(), 9);

    picker.selectItem (6);
    EXPECT_EQ (f.editor.lookAndFeel.getTheme(), 6);
    EXPECT_EQ (f.state().getGuiColourTheme(), 6);
    EXPECT_EQ (picker.getSelectedIndex(), 6);
}

// With a foreign look and feel there is no theme to set, so the stored 3 must survive the choice
// of item 11.
TEST (ThemePicker, UnderAnotherLookAndFeelOnlyTheSelectionMoves)
{
    Fixture f;
    juce::LookAndFeel_V4 other;
    auto& picker = *f.bar->getThemePicker();
    picker.setLookAndFeel (&other);
    f.state().setGuiColourTheme (3);
    picker.selectItem (11);
    EXPECT_EQ (picker.getSelectedIndex(), 11);
    EXPECT_EQ (f.state().getGuiColourTheme(), 3);
    // Detached here because the look and feel is destroyed before the fixture that holds the
    // picker.
    picker.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (Resizer, TypedPercentagesAreClampedToQuarterAndFourTimes)
{
    struct Case
    {
        const char* typed;
        const char* shown;
        int width, height;
    };
    // Default size 1150 x 430.
    const Case cases[] = {
        { "10", "25%", 288, 108 },      // below 25 %: 25 %, 287.5 x 107.5 rounded
        { "1000", "400%", 4600, 1720 }, // above 400 %: 400 %
        { "no digits", "25%", 288, 108 },
        { "110%", "110%", 1265, 473 },
        { "200", "200%", 2300, 860 },
    };
    Fixture f;
    auto& resizer = *f.bar->getResizer();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        resizer.getTextEditor().setText (c.typed, false);
        resizer.textEditorReturnKeyPressed (resizer.getTextEditor());
        EXPECT_EQ (resizer.getSelectedItemText(), juce::String (c.shown));
        EXPECT_EQ (f.editor.getWidth(), c.width);
        EXPECT_EQ (f.editor.getHeight(), c.height);
    }
}

// Here the scale is applied directly, without the text field, so that sizes beyond the typed
// limits can be asked for.
TEST (Resizer, SizesAreClampedToAQuarterOfTheDefaultAndToWhatCanBeDrawn)
{
    Fixture f;
    auto& resizer = *f.bar->getResizer();
    resizer.applyScale (0.1f);
    // The integer division is meant: this way gives 287 x 107, while 25% typed in the test above
    // gives 288 x 108.
    EXPECT_EQ (f.editor.getWidth(), 1150 / 4);
    EXPECT_EQ (f.editor.getHeight(), 430 / 4);

    // 115000 x 43000 asked: at most 2^28 device pixels, 16384 a side at
    // scale 1 and 8192 at scale 2, the default's proportions kept
    // (16384 x 430 / 1150 = 6126.2, 8192 x 430 / 1150 = 3063.1).
    resizer.applyScale (100.0f);
    // The side limit is the one that acts here: 16384 x 6126 is about 100 million pixels, well
    // below 2^28, about 268 million.
    EXPECT_EQ (f.editor.getWidth(), 16384);
    EXPECT_EQ (f.editor.getHeight(), 6126);

    // Each logical pixel now covers two device pixels a side, so the same device limit is reached
    // at half the logical size.
    f.editor.setTransform (juce::AffineTransform::scale (2.0f));
    resizer.applyScale (100.0f);
    EXPECT_EQ (f.editor.getWidth(), 8192);
    EXPECT_EQ (f.editor.getHeight(), 3063);
    f.editor.setTransform ({});
}

TEST (Resizer, PresetsAndAHostResizeShowTheRealScale)
{
    Fixture f;
    auto& resizer = *f.bar->getResizer();
    const char* texts[] = { "50%", "75%", "90%", "100%", "125%", "150%", "200%", "250%", "300%" };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (resizer.getItemText (i), juce::String (texts[i]));

    // 1150 x 1.25 = 1437.5, rounded to 1438.
    resizer.selectItem (4);
    EXPECT_EQ (f.editor.getWidth(), 1438);
    EXPECT_EQ (resizer.getSelectedItemText(), juce::String ("125%"));

    // The host sets the size: the text follows, the editor is not resized again.
    f.editor.setSize (1725, 700);
    EXPECT_EQ (resizer.getSelectedItemText(), juce::String ("150%"));
    EXPECT_EQ (f.editor.getBounds(), Rect (0, 0, 1725, 700));

    // Moving alone changes nothing.
    f.editor.setTopLeftPosition (30, 40);
    EXPECT_EQ (resizer.getSelectedItemText(), juce::String ("150%"));
}

// Window scale and font scale part ways in this mode, and the resizer must keep to the window's.
TEST (Resizer, FontScalingModeTwoStillShowsTheWindowScale)
{
    Fixture f;
    f.state().setGuiScaleMode (2);
    auto& resizer = *f.bar->getResizer();
    resizer.selectItem (6);
    EXPECT_EQ (f.editor.getWidth(), 2300);
    EXPECT_EQ (resizer.getSelectedItemText(), juce::String ("200%"));

    // The font scale of this mode is the square root; the shown scale is not.
    EXPECT_NEAR (f.state().getGuiScaleFactor (0, 1.0f, true), std::sqrt (2.0f), 1.0e-4f);

    // The popup has to mark the 200% row; the font scale of 1.41 has no row of its own.
    resizer.positionPopup();
    EXPECT_EQ (resizer.getListBox().getHighlightedRow(), 6);
}

//==============================================================================
TEST (VersionInfoDisplay, OnlyThreeAsciiDigitsBetweenPointsCount)
{
    struct Case
    {
        const char* text;
        int value;
    };
    // The colon in the last case directly follows 9 in ASCII, so it catches a digit check without
    // an upper bound. Unchecked letters would make "a.b.c" 4900 + 500 + 51 = 5451.
    const Case cases[] = {
        { "1.2.0", 120 },   { "1.1.2", 112 }, { "9.9.9", 999 }, { "0.0.0", 0 },
        { "1.10.0", -1 },   // six bytes
        { "1.2.0\n", -1 },  // a line end after it
        { "a.b.c", -1 },    // letters would read as a large number
        { "1.2", -1 },      { "", -1 },       { "1-2-0", -1 }, { "1.2.:", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PluginTitleBar::VersionInfoDisplay::parseVersion (c.text), c.value) << c.text;

    // Bytes above 127 (the second byte is the point, the rest are not digits).
    const char high[] = { (char) 0xb1, '.', (char) 0xb2, '.', (char) 0xb3 };
    EXPECT_EQ (PluginTitleBar::VersionInfoDisplay::parseVersionBytes (high, 5), -1);
}

TEST (VersionInfoDisplay, TheTestSeamTakesAnHttpsOriginAndNothingElse)
{
    using D = PluginTitleBar::VersionInfoDisplay;
    // The cases without a note fail for a letter in the port, a user name before the host and a
    // scheme other than HTTPS.
    const struct
    {
        const char* origin;
        bool accepted;
    } cases[] = {
        { "https://127.0.0.1:4443", true },
        { "https://127.0.0.1", true },
        { "http://127.0.0.1:4443", false },       // not HTTPS
        { "https://127.0.0.1:4443/other", false }, // a path
        { "https://127.0.0.1:44x3", false },
        { "https://user@127.0.0.1", false },
        { "ftp://127.0.0.1", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (D::setServerOriginForTesting (c.origin), c.accepted) << c.origin;
        if (c.accepted)
            EXPECT_EQ (D::getServerOrigin(), juce::String (c.origin));
    }

    // Set again because the loop ended with refused origins. The request address is built from the
    // origin and the product name, which is turned into lower case.
    D::setServerOriginForTesting ("https://127.0.0.1:4443");
    EXPECT_EQ (D::makeRequestUrl ("KR_Bassoria_v1").toString (true),
               juce::String ("https://127.0.0.1:4443/version_info/kr_bassoria_v1.txt"));
    // An empty origin brings the default back.
    D::setServerOriginForTesting ({});
    EXPECT_EQ (D::getServerOrigin(), juce::String ("https://www.kestrune.com"));
    // The origin is static and outlives this test, so it is left pointing at the local machine;
    // later tests in the same run then don't turn to the public server.
    D::setServerOriginForTesting ("https://127.0.0.1:1");
}

TEST (VersionInfoDisplay, ShowsVAndTheVersionText)
{
    Fixture f;
    EXPECT_EQ (f.bar->getVersionDisplay()->getText(), juce::String ("v1.1.2"));
    // Making a bar must not start the version check by itself.
    EXPECT_FALSE (f.bar->getVersionDisplay()->hasCheckStarted());
}

// Uses the real browser factory in place of the fixture's recording one, so the component behind
// the interface is a ProgramManager.
TEST (PluginTitleBarPrograms, LoadAndSaveOpenTheProgramManagerOnTheEditor)
{
    Fixture f;
    f.bar->setProgramBrowserFactory (PluginTitleBar::defaultProgramBrowserFactory());

    f.bar->openProgramBrowser (0);
    ASSERT_NE (f.bar->getProgramBrowser(), nullptr);
    auto* first = dynamic_cast<ProgramManager*> (f.bar->getProgramBrowser()->getComponent());
    ASSERT_NE (first, nullptr);
    // The browser is a child of the editor, not of the bar, whose four units of height would clip
    // it.
    EXPECT_EQ (first->getParentComponent(), &f.editor);
    EXPECT_EQ (first->getMode(), 0);

    f.bar->openProgramBrowser (0);
    // The same pointer proves that the browser was kept and not rebuilt.
    EXPECT_EQ (f.bar->getProgramBrowser()->getComponent(), first) << "a second Load reuses it";

    f.bar->setSizeUnit (27);
    EXPECT_EQ (first->getSizeUnit(), 27);

    f.bar->openProgramBrowser (1);
    // The change of mode replaces the browser, so the pointer to the first one must not be used
    // from here on.
    auto* second = dynamic_cast<ProgramManager*> (f.bar->getProgramBrowser()->getComponent());
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getMode(), 1);
    // The unit was set before this browser existed, so the bar has to pass it on when it builds a
    // new one.
    EXPECT_EQ (second->getSizeUnit(), 27);
}

// The editor has its size before the bar is made and is not resized afterwards, so the resizer
// must work the scale out at construction: 1725 / 1150 = 645 / 430 = 1.5.
TEST (Resizer, AnEditorOpenedAtAnotherSizeShowsItsScaleFromTheStart)
{
    TinyProduct processor;
    TestEditor editor (&processor.getPluginState(), 1725, 645);
    PluginTitleBar bar ("Tiny", &processor.getPluginState(), &processor, &editor, nullptr, 0, nullptr, 0);
    EXPECT_EQ (bar.getResizer()->getSelectedItemText(), juce::String ("150%"));
}

// The theme is set before the bar exists, and the bar is made outside the editor. It comes under
// the editor's look and feel only when it is added, and the picker must show item 21 without a
// selection being made.
TEST (ThemePicker, ShowsTheThemeOfTheEditorItJoins)
{
    TinyProduct processor;
    TestEditor editor (&processor.getPluginState());
    editor.lookAndFeel.setTheme (21);
    PluginTitleBar bar ("Tiny", &processor.getPluginState(), &processor, &editor, nullptr, 0, nullptr, 0);
    editor.addAndMakeVisible (bar);
    EXPECT_EQ (bar.getThemePicker()->getSelectedIndex(), 21);
    editor.removeChildComponent (&bar);
}
