// The configuration menu without a display: which entries show for a bank and
// a font-scaling mode and where, the default-settings file actions and their
// messages, XML import and export through the chooser handlers, the switches.
#include "TitleBarTestSupport.h"

#include <chrome/ConfigMenu.h>
#include <chrome/PresetSelector.h>
#include <core/state/ProgramFiles.h>
#include <gui/dialogs/LocalTooltipWindow.h>

#include <common/TestHome.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

using namespace titlebartest;
using DropDown = PluginTitleBar::ConfigMenu::DropDownMenu;

namespace
{
using Rect = juce::Rectangle<int>;

/** Editor, tooltip window and bar with a menu; the drop-down laid out. */
struct MenuFixture
{
    // The members are initialised in the order of their declaration, so the tooltip window must
    // stay declared before f, which receives its pointer. The scale mode is stored before
    // layoutItems runs, because the layout decides from it whether the font switch shows.
    explicit MenuFixture (int numPrograms, juce::uint8 scaleMode)
        : tooltips (std::make_unique<LocalTooltipWindow> (&tooltipParent)),
          f (numPrograms, 0, true, true, true, tooltips.get())
    {
        f.state().setGuiScaleMode (scaleMode);
        menu().getDropDown().layoutItems (18, &menu());
    }

    // The settings file outlives the fixture on disk, so it is removed here; left behind, it would
    // enable the load and clear entries in a later test.
    ~MenuFixture()
    {
        getSettingsFile().deleteFile();
        tooltipParent.removeAllChildren();
    }

    PluginTitleBar::ConfigMenu& menu() { return *f.bar->getConfigMenu(); }
    DropDown& dropDown() { return menu().getDropDown(); }
    juce::Button& entry (DropDown::Entry e) { return dropDown().getEntry (e); }

    juce::Component tooltipParent;
    std::unique_ptr<LocalTooltipWindow> tooltips;
    Fixture f;
};

// One expected entry of the drop-down, given in the drop-down's own coordinates. Empty bounds
// demand more than a hidden button: expectEntries then also wants it disabled.
struct EntryRow
{
    DropDown::Entry entry;
    Rect bounds; // empty: not shown
};

// u = 18: d = 6, g = 18, w = 186, i = 21. Switches at x = 6, 186 wide;
// commands at x = 27, 165 wide; y starts at 18 and advances by 18 plus the
// gap after the entry. The stand-alone entry is never shown here.
const EntryRow bankOfTwoScaleModeOne[] = {
    { DropDown::showTooltips, { 6, 18, 186, 18 } },   { DropDown::scaleFonts, { 6, 54, 186, 18 } },
    { DropDown::audioSettings, {} },                  { DropDown::loadBrowse, { 27, 90, 165, 18 } },
    { DropDown::saveProgram, { 27, 114, 165, 18 } },  { DropDown::loadDefaults, { 27, 150, 165, 18 } },
    { DropDown::saveDefaults, { 27, 174, 165, 18 } }, { DropDown::clearDefaults, { 27, 198, 165, 18 } },
    { DropDown::importProgram, { 27, 234, 165, 18 } }, { DropDown::exportProgram, { 27, 258, 165, 18 } },
    { DropDown::importBank, { 27, 282, 165, 18 } },   { DropDown::exportBank, { 27, 306, 165, 18 } },
};

// Without the font switch its height and gap, 18 + 18, drop out, so loadBrowse moves from 90 to 54
// and the entries after it also rise by 36. Hidden entries take up no space.
const EntryRow bankOfOneScaleModeZero[] = {
    { DropDown::showTooltips, { 6, 18, 186, 18 } },   { DropDown::scaleFonts, {} },
    { DropDown::audioSettings, {} },                  { DropDown::loadBrowse, { 27, 54, 165, 18 } },
    { DropDown::saveProgram, { 27, 78, 165, 18 } },   { DropDown::loadDefaults, { 27, 114, 165, 18 } },
    { DropDown::saveDefaults, { 27, 138, 165, 18 } }, { DropDown::clearDefaults, { 27, 162, 165, 18 } },
    { DropDown::importProgram, { 27, 198, 165, 18 } }, { DropDown::exportProgram, { 27, 222, 165, 18 } },
    { DropDown::importBank, {} },                     { DropDown::exportBank, {} },
};

// The array is taken by reference so that its length is deduced. Entries without a row go
// unchecked, so a new entry needs a row in both tables.
template <size_t n>
void expectEntries (MenuFixture& m, const EntryRow (&rows)[n])
{
    for (const auto& row : rows)
    {
        auto& button = m.entry (row.entry);
        SCOPED_TRACE (DropDown::getEntryLabel (row.entry));
        // For a visible entry the enabled state is left open, because loading and clearing
        // defaults can be shown but disabled when there is no settings file.
        EXPECT_EQ (button.isVisible(), ! row.bounds.isEmpty());
        if (! row.bounds.isEmpty())
            EXPECT_EQ (button.getBounds(), row.bounds);
        else
            EXPECT_FALSE (button.isEnabled());
    }
}
} // namespace

TEST (ConfigMenu, EntriesAndBoundsForBanksAndScaleModes)
{
    {
        SCOPED_TRACE ("two programs, scale mode 1");
        MenuFixture m (2, 1);
        expectEntries (m, bankOfTwoScaleModeOne);
        // Right-aligned under the menu button (right edge 1138, bottom 27): 11u wide, y + d high.
        EXPECT_EQ (m.dropDown().getBounds(), Rect (1138 - 198, 27, 198, 342 + 6));
    }
    {
        SCOPED_TRACE ("two programs, scale mode 2: the same entries");
        MenuFixture m (2, 2);
        expectEntries (m, bankOfTwoScaleModeOne);
        // Mode 2 keeps the font switch in the menu but without its tick; mode 0 is the one that
        // removes it.
        EXPECT_FALSE (m.entry (DropDown::scaleFonts).getToggleState());
    }
    {
        SCOPED_TRACE ("one program, scale mode 0: no bank entries, no font scaling");
        MenuFixture m (1, 0);
        expectEntries (m, bankOfOneScaleModeZero);
        // The last visible entry, exportProgram, ends at 222 + 18 = 240 and keeps its own gap of
        // 6, which gives y = 246. With bank entries the last is exportBank, whose gap is 18: 306 +
        // 18 + 18 = 342.
        EXPECT_EQ (m.dropDown().getBounds(), Rect (940, 27, 198, 246 + 6));
    }
}

TEST (ConfigMenu, DropDownHangsUnderTheButtonWhereverTheBarSits)
{
    MenuFixture m (2, 1);
    m.f.bar->setTopLeftPosition (20, 50);
    // The position is worked out during the layout, so it is run again after the bar has moved.
    // The usual corner (940, 27) shifts by (20, 50) to (960, 77).
    m.dropDown().layoutItems (18, &m.menu());
    EXPECT_EQ (m.dropDown().getPosition(), juce::Point<int> (20 + 1138 - 198, 50 + 27));
}

TEST (ConfigMenu, LoadAndClearDefaultsFollowTheSettingsFileAtTheNextOpening)
{
    MenuFixture m (2, 1);
    getSettingsFile().deleteFile();
    // The fixture has already laid the menu out once; this second run makes the entries reflect
    // the file just deleted. Only the enabled state depends on the file, so the load entry stays
    // visible.
    m.dropDown().layoutItems (18, &m.menu());
    EXPECT_TRUE (m.entry (DropDown::loadDefaults).isVisible());
    EXPECT_FALSE (m.entry (DropDown::loadDefaults).isEnabled());
    EXPECT_FALSE (m.entry (DropDown::clearDefaults).isEnabled());
    EXPECT_TRUE (m.entry (DropDown::saveDefaults).isEnabled());

    m.f.bar->saveDefaultSettings();
    EXPECT_EQ (m.f.bar->getLastMessageTitle(), juce::String ("Success"));
    EXPECT_EQ (m.f.bar->getLastMessageText(), juce::String ("Default settings were successfully saved."));
    ASSERT_TRUE (getSettingsFile().existsAsFile());

    // Saving created the file, and the next layout picks that up for both entries.
    m.dropDown().layoutItems (18, &m.menu());
    EXPECT_TRUE (m.entry (DropDown::loadDefaults).isEnabled());
    EXPECT_TRUE (m.entry (DropDown::clearDefaults).isEnabled());
}

TEST (ConfigMenu, DefaultSettingsMessages)
{
    MenuFixture m (2, 1);
    auto& bar = *m.f.bar;
    getSettingsFile().deleteFile();

    struct Step
    {
        std::function<void()> action;
        const char* title;
        const char* text;
    };
    // The order matters, as each step relies on the file left by the one before: loading fails
    // without a file, saving creates it, loading then works and clearing deletes it.
    const Step steps[] = {
        { [&] { bar.loadDefaultSettings(); }, "File load error", "Could not load default settings file." },
        { [&] { bar.saveDefaultSettings(); }, "Success", "Default settings were successfully saved." },
        { [&] { bar.loadDefaultSettings(); }, "Success", "Default settings were successfully loaded." },
        { [&] { bar.clearDefaultSettings(); }, "Success", "Default settings were successfully deleted." },
    };
    for (const auto& step : steps)
    {
        step.action();
        EXPECT_EQ (bar.getLastMessageTitle(), juce::String (step.title));
        EXPECT_EQ (bar.getLastMessageText(), juce::String (step.text));
        ASSERT_NE (bar.getMessageBox(), nullptr);
        // The box must be a child of the editor, so that it appears inside the plug-in's own
        // window area.
        EXPECT_EQ (bar.getMessageBox()->getParentComponent(), &m.f.editor);
    }
    EXPECT_FALSE (getSettingsFile().exists());

    // A folder in the settings file's place cannot be saved over.
    ASSERT_TRUE (getSettingsFile().getChildFile ("inside").create().wasOk());
    // Creating "inside" made the settings path itself a folder, so the bar cannot write a file
    // there and has to report the failure.
    bar.saveDefaultSettings();
    EXPECT_EQ (bar.getLastMessageTitle(), juce::String ("File save error"));
    EXPECT_EQ (bar.getLastMessageText(), juce::String ("Could not save default files."));
    // The fixture's deleteFile cannot remove a folder that still has something in it, so the
    // folder is cleared here with its contents.
    getSettingsFile().deleteRecursively();
}

TEST (ConfigMenu, LoadingDefaultsRestoresTheSavedProgramsAndNames)
{
    MenuFixture m (2, 1);
    m.f.state().setProgramName (1, "Saved name");
    m.f.processor.gain()->setStepIndex (91);
    m.f.bar->saveDefaultSettings();

    // Both values are changed after saving, so a load that did nothing would leave step 3 and
    // "Changed" behind and fail the checks.
    m.f.processor.gain()->setStepIndex (3);
    m.f.state().setProgramName (1, "Changed");
    m.f.bar->loadDefaultSettings();

    EXPECT_EQ (m.f.processor.gain()->getStepIndex(), 91);
    // The name is read from the preset selector, not from the state, which shows that loading also
    // refreshes the list the user sees.
    EXPECT_EQ (m.f.bar->getPresetSelector()->getItemText (1), juce::String ("Saved name"));
}

TEST (ConfigMenu, ImportOfAnotherPluginsFileShowsTheImportMessage)
{
    MenuFixture m (2, 1);
    const auto file = krtest::homeFolder().getChildFile ("other.xml");
    file.replaceWithText ("<kvx manufacturerCode=\"1\" pluginCode=\"2\"><Program Name=\"x\" Category=\"y\"/></kvx>");
    // Step 33 is a marker: finding it unchanged after the import shows that a refused file leaves
    // the parameters alone.
    m.f.processor.gain()->setStepIndex (33);

    // The file is well-formed XML with a program in it; what makes it foreign are the manufacturer
    // and plug-in codes on its root element.
    m.f.bar->importChosenFile (juce::URL (file), PluginState::singleProgramMode);
    EXPECT_EQ (m.f.bar->getLastMessageTitle(), juce::String ("File import error"));
    EXPECT_EQ (m.f.bar->getLastMessageText(),
               juce::String ("Could not load program(s)\r\nThe file might have been created by a different plug in."));
    EXPECT_EQ (m.f.processor.gain()->getStepIndex(), 33);

    // A cancelled chooser (empty address) does nothing.
    m.f.bar->importChosenFile (juce::URL(), PluginState::singleProgramMode);
    m.f.bar->exportChosenFile (juce::URL(), PluginState::singleProgramMode);
    // The title still comes from the refused import above, so the cancelled export has not put a
    // message of its own in its place.
    EXPECT_EQ (m.f.bar->getLastMessageTitle(), juce::String ("File import error"));
}

TEST (ConfigMenu, ExportThenImportRoundTripsAProgram)
{
    MenuFixture m (2, 1);
    const auto file = krtest::homeFolder().getChildFile ("exported.xml");
    m.f.processor.gain()->setStepIndex (64);
    m.f.state().setCurrentProgramName ("Round trip");
    m.f.bar->exportChosenFile (juce::URL (file), PluginState::singleProgramMode);
    ASSERT_TRUE (file.existsAsFile());
    // A successful export is silent: no message has been recorded since the fixture was made.
    EXPECT_TRUE (m.f.bar->getLastMessageTitle().isEmpty());

    // Moves the gain away from the exported step, so that 64 can only come back through the file.
    m.f.processor.gain()->setStepIndex (1);
    m.f.bar->importChosenFile (juce::URL (file), PluginState::singleProgramMode);
    EXPECT_EQ (m.f.processor.gain()->getStepIndex(), 64);
    // The import goes into the current program, here the first one, and brings its name along with
    // the parameter values.
    EXPECT_EQ (m.f.bar->getPresetSelector()->getItemText (0), juce::String ("Round trip"));

    // A folder cannot be written: the export message.
    m.f.bar->exportChosenFile (juce::URL (krtest::homeFolder()), PluginState::singleProgramMode);
    EXPECT_EQ (m.f.bar->getLastMessageTitle(), juce::String ("File export error"));
    EXPECT_EQ (m.f.bar->getLastMessageText(), juce::String ("Could not save file."));
}

TEST (ConfigMenu, DefaultExportNamesStayInsideTheDocumentsFolder)
{
    MenuFixture m (2, 1);
    // juce::Time counts months from 0, so the 2 stands for March and appears as 03 in the file
    // name.
    const juce::Time time (2026, 2, 5, 7, 9); // 5 March 2026, 07:09 local
    auto& bar = *m.f.bar;

    m.f.state().setCurrentProgramName ("Bright");
    EXPECT_EQ (bar.getDefaultExportName (PluginState::singleProgramMode, time),
               juce::String ("TinyProduct Program Bright 2026-03-05 07h09.xml"));
    // The bank name leaves out the program name, since the file holds all programs and not just
    // the current one.
    EXPECT_EQ (bar.getDefaultExportName (PluginState::bankMode, time),
               juce::String ("TinyProduct ProgramBank 2026-03-05 07h09.xml"));

    const auto documents = getUserDocumentsFolder();
    for (const char* hostile : { "../../etc/passwd", "..", "a/../../b", "/absolute", "..\\..\\x" })
    {
        SCOPED_TRACE (hostile);
        m.f.state().setCurrentProgramName (hostile);
        const auto name = bar.getDefaultExportName (PluginState::singleProgramMode, time);
        // Both separators are looked for directly, because which of them splits a path depends on
        // the platform. The parent check below then confirms the effect: a separator left in the
        // name would put the file in another folder.
        EXPECT_FALSE (name.containsChar ('/'));
        EXPECT_FALSE (name.containsChar ('\\'));
        EXPECT_EQ (documents.getChildFile (name).getParentDirectory(), documents);
    }
}

TEST (ConfigMenu, TheTwoSwitchesActAsTheTableSays)
{
    MenuFixture m (2, 1);
    auto& tooltipsSwitch = m.entry (DropDown::showTooltips);
    auto& scaleSwitch = m.entry (DropDown::scaleFonts);
    ASSERT_TRUE (m.tooltips->areTooltipsEnabled());
    EXPECT_TRUE (tooltipsSwitch.getToggleState());
    EXPECT_TRUE (scaleSwitch.getToggleState());

    // A click flips the switch's tick, then its action runs.
    tooltipsSwitch.setToggleState (false, juce::dontSendNotification);
    m.dropDown().buttonClicked (&tooltipsSwitch);
    EXPECT_FALSE (m.tooltips->areTooltipsEnabled());
    EXPECT_FALSE (m.f.state().getGuiTooltip());

    // No tick is set by hand here, yet each call moves the mode on, from 1 to 2 and back to 1.
    // Mode 0 is not part of this cycle.
    m.dropDown().buttonClicked (&scaleSwitch);
    EXPECT_EQ (m.f.state().getGuiScaleMode(), 2);
    m.dropDown().buttonClicked (&scaleSwitch);
    EXPECT_EQ (m.f.state().getGuiScaleMode(), 1);

    // A new layout must not bring the tick back: it has to agree with the tooltip setting stored
    // in the state.
    m.dropDown().layoutItems (18, &m.menu());
    EXPECT_FALSE (tooltipsSwitch.getToggleState());
}

TEST (ConfigMenu, CommandsReachTheBarsOperations)
{
    MenuFixture m (2, 1);
    m.dropDown().buttonClicked (&m.entry (DropDown::loadBrowse));
    m.dropDown().buttonClicked (&m.entry (DropDown::saveProgram));
    // The fixture records the mode of each browser request in order: 0 for loading, then 1 for
    // saving.
    EXPECT_EQ (m.f.browsers.modes, (std::vector<int> { 0, 1 }));
}

TEST (ConfigMenu, PaintsThreeBarsInTheContentColour)
{
    MenuFixture m (2, 1);
    auto& menu = m.menu();
    menu.setOpaque (false);
    // The image starts fully transparent, so alpha alone tells painted pixels from untouched ones,
    // whatever the theme's colour is.
    juce::Image image (juce::Image::ARGB, menu.getWidth(), menu.getHeight(), true);
    {
        juce::Graphics g (image);
        menu.paintButton (g, false, false);
    }
    // u = 18: t = 2, a = (18 - 10 + 2) / 2 = 5; bars at y = 5, 9 and 13.
    for (const int y : { 5, 6, 9, 10, 13, 14 })
        EXPECT_EQ (image.getPixelAt (13, y).getAlpha(), 255) << y;
    // The bars are 2 pixels thick and start 4 apart, covering rows 5 to 6, 9 to 10 and 13 to 14.
    // These are the rows just outside them, read in the middle column of the 27-pixel button.
    for (const int y : { 4, 7, 8, 11, 12, 15 })
        EXPECT_EQ (image.getPixelAt (13, y).getAlpha(), 0) << y;
}

TEST (ConfigMenu, DropDownPngsInADarkAndALightTheme)
{
    krtest::PngSheet sheet ("chrome-config-menu", 2);
    for (const int theme : { 2, 15 })
    {
        MenuFixture m (2, 1);
        m.f.editor.lookAndFeel.setTheme (theme);
        auto& dropDown = m.dropDown();
        // The drop-down gets the look directly for the picture, and it is taken off again below
        // because the look belongs to the fixture's editor and the drop-down must not keep a
        // pointer to it.
        dropDown.setLookAndFeel (&m.f.editor.lookAndFeel);
        dropDown.layoutItems (18, &m.menu());
        dropDown.setVisible (true);
        const auto image = krtest::paintToImage (dropDown, 2.0f);
        sheet.add ("theme " + juce::String (theme), image);
        dropDown.setLookAndFeel (nullptr);
    }
    EXPECT_TRUE (sheet.write().existsAsFile());
}

TEST (ConfigMenu, TheStandaloneProgramHasTheMenuInModeTwoWithTheAudioSettingsEntry)
{
    // JUCE copies this setting into wrapperType when a processor is constructed. It has to be set
    // before the processor and put back right after, or processors made later would also count as
    // stand-alone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    TinyProduct processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (processor.wrapperType, juce::AudioProcessor::wrapperType_Standalone);

    TestEditor editor (&processor.getPluginState());
    PluginTitleBar bar ("Tiny", &processor.getPluginState(), &processor, &editor, nullptr, 2, nullptr, 0);
    editor.addAndMakeVisible (bar);
    bar.setBounds (0, 0, 1150, 72);
    int opened = 0;
    // Stands in for the code that would open the dialog; counting the calls shows that one click
    // asks for it exactly once.
    bar.onOpenAudioSettings = [&opened] { ++opened; };

    ASSERT_NE (bar.getConfigMenu(), nullptr);
    // The right edge is 1111 + 27 = 1138 and the bottom is 9 + 18 = 27, the corner from which the
    // drop-down positions in this file are worked out.
    EXPECT_EQ (bar.getConfigMenu()->getBounds(), Rect (1111, 9, 27, 18));
    auto& dropDown = bar.getConfigMenu()->getDropDown();
    // Mode 0 has to be set before the layout, or the font switch could show next to the audio
    // settings.
    processor.getPluginState().setGuiScaleMode (0);
    dropDown.layoutItems (18, bar.getConfigMenu());

    // Mode 2: neither switch applies (no tooltip window, scale mode 0), no commands; only the audio settings.
    for (int e = 0; e < DropDown::numEntries; ++e)
        EXPECT_EQ (dropDown.getEntry ((DropDown::Entry) e).isVisible(), e == DropDown::audioSettings)
            << DropDown::getEntryLabel ((DropDown::Entry) e);
    // As the only entry it takes the first position, y = 18, but keeps the indent of a command at
    // x = 27.
    EXPECT_EQ (dropDown.getEntry (DropDown::audioSettings).getBounds(), Rect (27, 18, 165, 18));
    // The sum is the top margin, the entry, the gap after it and the bottom margin, 60 in all.
    EXPECT_EQ (dropDown.getHeight(), 18 + 18 + 18 + 6);

    dropDown.buttonClicked (&dropDown.getEntry (DropDown::audioSettings));
    EXPECT_EQ (opened, 1);
    editor.removeChildComponent (&bar);
}
