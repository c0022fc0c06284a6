/*
 * Checks that applyColourTheme, called with a nested component, changes the theme of the
 * look-and-feel in force there, notifies the top-level component and stores the index in the
 * plug-in state. The fixture nests picker in editor in top and sets the look-and-feel on editor
 * alone, so picker finds it through its parent. The stored index starts at 3 while the
 * look-and-feel starts at theme 0, which lets the tests tell the two apart.
 */
#include <gui/lookandfeel/ColourThemeChange.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <core/state/PluginState.h>

#include <common/StubProcessor.h>

#include <gtest/gtest.h>

namespace
{
class CountingTopLevel : public juce::Component
{
public:
    void lookAndFeelChanged() override { ++changes; }
    int changes = 0;
};

struct ThemeChangeFixture : public ::testing::Test
{
    ThemeChangeFixture()
        : state (0x4b545448, 0x4b535452, &processor, 1, 800, 500, 3, nullptr, false, false)
    {
        editor.addAndMakeVisible (picker);
        top.addAndMakeVisible (editor);
        editor.setLookAndFeel (&lookAndFeel);
        // Cleared last, so that notifications from building the tree are not counted.
        top.changes = 0;
    }

    ~ThemeChangeFixture() override { editor.setLookAndFeel (nullptr); }

    krtest::StubProcessor processor;
    PluginState state;
    LookAndFeel_KR lookAndFeel;
    CountingTopLevel top;
    juce::Component editor, picker;
};

using ColourThemeChange = ThemeChangeFixture;
} // namespace

TEST_F (ColourThemeChange, ANewThemeIsSetSentToTheTopLevelAndStored)
{
    ASSERT_EQ (state.getGuiColourTheme(), 3);
    EXPECT_TRUE (applyColourTheme (picker, state, 12));
    EXPECT_EQ (lookAndFeel.getTheme(), 12);
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), juce::Colour (0xff000000));
    EXPECT_EQ (top.changes, 1) << "the look-and-feel change reaches the top-level component";
    EXPECT_EQ (state.getGuiColourTheme(), 12);
}

TEST_F (ColourThemeChange, TheCurrentThemeChangesNothing)
{
    // Theme 0 is the one in force although 3 is stored: the look-and-feel decides what counts as
    // current.
    EXPECT_FALSE (applyColourTheme (picker, state, 0));
    EXPECT_EQ (top.changes, 0);
    EXPECT_EQ (state.getGuiColourTheme(), 3) << "not even the stored index";
}

TEST_F (ColourThemeChange, WithoutTheFrameworkLookAndFeelNothingHappens)
{
    juce::LookAndFeel_V2 plain;
    editor.setLookAndFeel (&plain);
    top.changes = 0;
    EXPECT_FALSE (applyColourTheme (picker, state, 12));
    EXPECT_EQ (top.changes, 0);
    EXPECT_EQ (state.getGuiColourTheme(), 3);
    EXPECT_EQ (lookAndFeel.getTheme(), 0);
    // plain ends with this test while editor lives on in the fixture, so editor lets go of it
    // first.
    editor.setLookAndFeel (nullptr);
}
