#pragma once

// Shared fixtures of the table and program browser tests: a processor with two
// stepped parameters and its state, an editor-sized parent under
// LookAndFeel_KR, program files written by hand, and archives built in the
// test with juce::ZipFile::Builder. Every test starts and ends without the
// maker folder in the test's temporary home.
#include <chrome/ProgramManager.h>
#include <core/PluginParameter.h>
#include <core/state/PluginState.h>
#include <core/state/ProgramFiles.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <common/ProgramFolderFiles.h>
#include <common/StubProcessor.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace krtest
{
constexpr int browserMakerCode = 1263752274;  // "KSTR"
constexpr int browserPluginCode = 1263817553; // "KTSQ"

class BrowserTestProcessor : public StubProcessor
{
public:
    BrowserTestProcessor()
    {
        addParameter (gain = new PluginParameter ("Gain", "Gain", "dB", 101, 0.0f, 100.0f, 50.0f));
        addParameter (mode = new PluginParameter ("Mode", "Mode", "", 4, 0.0f, 3.0f, 1.0f));
    }

    const juce::String getName() const override { return "KR_BrowserTest_v1"; }

    PluginParameter* gain;
    PluginParameter* mode;
};

/** The text of a program file as the state writes it: the codes on the root
    and one "Program" element (the steps in its attributes). */
inline juce::String programText (const juce::String& name, const juce::String& category, int gainStep,
                                 int pluginCode = browserPluginCode, int makerCode = browserMakerCode)
{
    return programFileText (makerCode, pluginCode, name, category, gainStep);
}

class BrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        getMakerFolder().deleteRecursively();
        lookAndFeel.setTheme (0);
        editor.setLookAndFeel (&lookAndFeel);
        editor.setBounds (0, 0, 1150, 430);
        state = std::make_unique<PluginState> (browserPluginCode, browserMakerCode, &processor, 2, 1150, 430, 0,
                                               nullptr, true, false);
        programs = getProgramsFolder();
        programs.createDirectory();
    }

    void TearDown() override
    {
        browser.reset();
        editor.setLookAndFeel (nullptr);
        getMakerFolder().deleteRecursively();
    }

    /** Writes programs/library/category/name.xml with the given gain step. */
    juce::File addProgram (const juce::String& library, const juce::String& category, const juce::String& name,
                           int gainStep = 10, int pluginCode = browserPluginCode)
    {
        return writeProgramFile (programs, library, category, name, programText (name, category, gainStep, pluginCode));
    }

    void lockLibrary (const juce::String& library) { lockProgramLibrary (programs, library); }

    ProgramManager& open (juce::uint8 mode = ProgramManager::loadMode, int u = 19)
    {
        browser = std::make_unique<ProgramManager> (&editor, nullptr, state.get(), mode, u);
        return *browser;
    }

    /** The id of the main row of library/category/name; -1 when absent. */
    int rowOf (const juce::String& library, const juce::String& category, const juce::String& name) const
    {
        return browser->getMainTable().findRow ({ 1, 2, 3 }, { library, category, name });
    }

    /** Chooses a value in a filter table as a click would. */
    void chooseFilter (TableComponent& table, int column, const juce::String& text)
    {
        table.setCurrentRowId (table.findRow ({ column }, { text }));
        browser->applyFilter();
        browser->updateFilterTable2Rows();
        browser->updateButtonStates();
    }

    /** Answers the browser's latest box: 0 OK, 1 Cancel, 2 the third button. */
    void answer (int button)
    {
        auto* box = browser->getMessageBox();
        ASSERT_NE (box, nullptr);
        juce::Button* target = button == 0 ? box->getOkButton() : button == 1 ? box->getCancelButton()
                                                                              : box->getThirdButton();
        ASSERT_NE (target, nullptr);
        box->buttonClicked (target);
    }

    /** Relative paths and bytes of every file under the programs folder. */
    juce::StringPairArray snapshotPrograms() const { return snapshotFiles (programs); }

    juce::StringArray listProgramPaths() const { return krtest::listProgramPaths (programs); }

    juce::File archiveFile (const juce::String& name) const
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    }

    BrowserTestProcessor processor;
    std::unique_ptr<PluginState> state;
    LookAndFeel_KR lookAndFeel;
    juce::Component editor;
    juce::File programs;
    std::unique_ptr<ProgramManager> browser;
};
} // namespace krtest
