// The stand-alone audio settings dialog with JUCE's stand-alone holder (the
// processor from this program's createPluginFilter) and a fake device type:
// MIDI rows by the plug-in's MIDI flags, size and layout, the feedback-loop
// row and the mute switch, and the title painted in the accent colour.
#include "FakeAudioDeviceType.h"
#include "StandaloneTestProcessor.h"

#include <chrome/AudioSettingsDialog.h>
#include <chrome/JuceStandaloneHolder.h>
#include <chrome/MidiInputSelectorComponentListBox.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

// Supplies the processor that JUCE's stand-alone holder asks for, then tests the dialog built on
// that holder. A test makes a DialogFixture, which sets the shared flags first, because the holder
// calls createPluginFilter while it is being constructed. open() then builds the dialog on the
// holder and a separate manager with a fake device, adds it to a sized parent and sets its unit.
// The checks read the dialog's child components, the holder's mute value or a rendered image.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new krtest::StandaloneTestProcessor();
}

namespace
{
/** JUCE's holder around the test processor (its own manager opens no device
    here: there is no audio hardware and no null device in the test's home),
    and a separate manager with the fake type for the dialog. */
struct DialogFixture
{
    explicit DialogFixture (bool acceptsMidi = true, bool producesMidi = true, bool feedbackLoop = true)
    {
        // The flags are shared by the whole test program, so they are reset before the two MIDI
        // values are set; otherwise settings from an earlier fixture would carry over.
        krtest::standaloneTestFlags() = {};
        krtest::standaloneTestFlags().acceptsMidi = acceptsMidi;
        krtest::standaloneTestFlags().producesMidi = producesMidi;
        holder = std::make_unique<juce::StandalonePluginHolder> (nullptr, false);
        // Written after the holder's constructor, which works out a value of its own from the
        // channels, and before open() builds the dialog.
        holder->processorHasPotentialFeedbackLoop = feedbackLoop;

        krtest::FakeDeviceSpec spec;
        spec.name = "Fake Out";
        krtest::openFakeDevice (manager, std::make_unique<krtest::FakeAudioDeviceType> ("Fake", std::vector<krtest::FakeDeviceSpec> { spec }),
                                48000.0, 256);

        // Set on the parent because JUCE components without a look and feel of their own take it
        // from their parents; the dialog added in open() gets the theme this way.
        parent.setLookAndFeel (&lookAndFeel);
        parent.setSize (1000, 800);
    }

    // The dialog goes first, since it was built on the holder and the manager. The parent then
    // drops its pointer to lookAndFeel before that member is destroyed.
    ~DialogFixture()
    {
        dialog.reset();
        parent.setLookAndFeel (nullptr);
        manager.closeAudioDevice();
        holder.reset();
    }

    AudioSettingsDialog& open (int u = 18)
    {
        dialog = std::make_unique<AudioSettingsDialog> (*holder, manager, 2, 2);
        parent.addAndMakeVisible (*dialog);
        // The unit is set after the dialog has its parent, because the resulting size is limited
        // by the parent's. Tests that need another parent size or theme therefore set it before
        // calling open().
        dialog->setSizeUnit (u);
        return *dialog;
    }

    LookAndFeel_KR lookAndFeel;
    juce::Component parent;
    std::unique_ptr<juce::StandalonePluginHolder> holder;
    juce::AudioDeviceManager manager;
    std::unique_ptr<AudioSettingsDialog> dialog;
};
} // namespace

TEST (AudioSettingsDialog, MidiRowsFollowWhetherThePluginTakesAndMakesMidi)
{
    struct Case
    {
        bool accepts, produces;
    };
    // The four pairs show that the two flags act independently. A missing row is reported as a
    // null pointer, not as a hidden component, so users of these getters must check for null.
    for (const auto c : { Case { true, true }, Case { false, true }, Case { true, false }, Case { false, false } })
    {
        DialogFixture fixture (c.accepts, c.produces);
        auto& selector = fixture.open().getDeviceSelector();
        EXPECT_EQ (selector.getMidiInputList() != nullptr, c.accepts);
        EXPECT_EQ (selector.getMidiInputsLabel() != nullptr, c.accepts);
        EXPECT_EQ (selector.getMidiOutputDropDown() != nullptr, c.produces);
        EXPECT_EQ (selector.getMidiOutputLabel() != nullptr, c.produces);
    }
}

TEST (AudioSettingsDialog, WithoutMidiPortsTheListsShowTheirEmptyTextsAndNoOutputShowsNone)
{
    // The empty texts can only be seen on a machine without ports, so the test is skipped as soon
    // as either list has a real device.
    if (! juce::MidiInput::getAvailableDevices().isEmpty() || ! juce::MidiOutput::getAvailableDevices().isEmpty())
        GTEST_SKIP() << "this machine has MIDI ports";

    DialogFixture fixture;
    auto& selector = fixture.open().getDeviceSelector();
    ASSERT_NE (selector.getMidiInputList(), nullptr);
    EXPECT_EQ (selector.getMidiInputList()->getNumRows(), 0);
    EXPECT_EQ (selector.getMidiInputList()->getEmptyText(), "(No MIDI inputs available)");
    EXPECT_EQ (selector.getMidiInputsLabel()->getText(), "Active MIDI inputs:");
    // For u = 18 a row is 3 * 18 / 2 = 27 high, still under the limit of 32, so two rows take 54.
    // The limit first matters at u = 22, where the formula gives 33.
    EXPECT_EQ (selector.getMidiInputList()->getHeight(), 2 * 27) << "two rows of min(3u/2, 32)";

    auto* output = selector.getMidiOutputDropDown();
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (output->getNumItems(), 1);
    // JUCE combo boxes return 0 when nothing is selected, so -1 shows that the "none" entry is a
    // real, selected item.
    EXPECT_EQ (output->getSelectedId(), -1);
    EXPECT_EQ (output->getText(), "<< none >>");
    EXPECT_EQ (selector.getMidiOutputLabel()->getName(), "lm");
    EXPECT_EQ (selector.getMidiOutputLabel()->getText(), "MIDI Output:");
}

TEST (AudioSettingsDialog, SizeIsTwentyFiveByTwentyTwoUnitsClampedToTheParent)
{
    struct Case
    {
        int u, parentWidth, parentHeight, width, height;
        const char* why;
    };
    // Width and height are limited separately: at u = 18 the wanted size is 25 * 18 = 450 by 22 *
    // 18 = 396, and a parent 300 wide cuts the width to 300 but leaves 396.
    const Case cases[] = {
        { 18, 1000, 800, 450, 396, "large parent" },
        { 18, 300, 800, 300, 396, "narrow parent" },
        { 18, 1000, 250, 450, 250, "low parent" },
        { 24, 1000, 800, 600, 528, "u = 24" },
    };
    for (const auto& c : cases)
    {
        DialogFixture fixture;
        fixture.parent.setSize (c.parentWidth, c.parentHeight);
        auto& dialog = fixture.open (c.u);
        EXPECT_EQ (dialog.getWidth(), c.width) << c.why;
        EXPECT_EQ (dialog.getHeight(), c.height) << c.why;
        // The button is placed from the limited size, one unit in from the right and bottom edges.
        // At 450 by 396 it starts at (378, 360) and ends at (432, 378).
        EXPECT_EQ (dialog.getOkButton().getBounds(),
                   juce::Rectangle<int> (c.width - 4 * c.u, c.height - 2 * c.u, 3 * c.u, c.u))
            << c.why;
        EXPECT_EQ (dialog.getDeviceSelector().getItemHeight(), c.u) << c.why;
    }
}

TEST (AudioSettingsDialog, TheFeedbackRowAppearsOnlyWithAPossibleLoop)
{
    {
        DialogFixture fixture (true, true, true);
        auto& dialog = fixture.open();
        ASSERT_TRUE (dialog.getMuteSwitch().isVisible());
        EXPECT_EQ (dialog.getMuteSwitch().getParentComponent(), &dialog);
        // The row starts three units down, at y = 54. The label ends at 15 + 137 = 152, which
        // leaves five pixels before the switch.
        EXPECT_EQ (dialog.getMuteSwitch().getBounds(), juce::Rectangle<int> (157, 54, 270, 18));
        EXPECT_EQ (dialog.getFeedbackLabel().getBounds(), juce::Rectangle<int> (15, 54, 137, 18));
        EXPECT_EQ (dialog.getFeedbackLabel().getText(), "Feedback Loop:");
        EXPECT_EQ (dialog.getMuteSwitch().getButtonText(), "Mute audio");
        EXPECT_EQ (dialog.getDeviceSelector().getY(), 54 + 18 + 9) << "below the row and half a unit";
    }
    {
        DialogFixture fixture (true, true, false);
        auto& dialog = fixture.open();
        // Without a loop the switch and label still exist, so their getters stay valid, but they
        // are not added to the dialog and the selector moves up by 27 pixels.
        EXPECT_EQ (dialog.getMuteSwitch().getParentComponent(), nullptr);
        EXPECT_EQ (dialog.getFeedbackLabel().getParentComponent(), nullptr);
        EXPECT_EQ (dialog.getDeviceSelector().getY(), 54) << "right below the header";
    }
}

TEST (AudioSettingsDialog, TheMuteSwitchFollowsTheHoldersMuteValueBothWays)
{
    DialogFixture fixture;
    auto& dialog = fixture.open();
    auto& mute = fixture.holder->getMuteInputValue();

    // Assigning through the reference changes the holder's own value, and the switch must show it
    // at once, without a run of the message loop.
    mute = true;
    EXPECT_TRUE (dialog.getMuteSwitch().getToggleState());
    mute = false;
    EXPECT_FALSE (dialog.getMuteSwitch().getToggleState());

    dialog.getMuteSwitch().triggerClick();
    // triggerClick only posts the click, and JUCE tells listeners of a value asynchronously, so
    // messages must run before the value and the flag can be checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE ((bool) mute.getValue()) << "a click toggles the holder's value";
    EXPECT_TRUE (fixture.holder->muteInput.load()) << "and the audio callback's flag";
}

TEST (AudioSettingsDialog, OkDismissesAndDetaches)
{
    DialogFixture fixture;
    auto& dialog = fixture.open();
    dialog.getOkButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // Dismissing takes the dialog off its parent but does not delete it; the fixture still owns
    // it, which keeps the reference valid here.
    EXPECT_EQ (dialog.getParentComponent(), nullptr);
    EXPECT_FALSE (dialog.isVisible());
}

TEST (AudioSettingsDialog, TheTitleIsDrawnInTheAccentColourOverThePanel)
{
    krtest::PngSheet sheet ("audio-settings-dialog-layer-a", 2);
    for (const int theme : { 0, 5 })
    {
        DialogFixture fixture;
        fixture.lookAndFeel.setTheme (theme);
        auto& dialog = fixture.open();
        const auto accent = fixture.lookAndFeel.findColour (LookAndFeel_KR::accentColourId);

        // At scale 1 an image pixel matches a dialog coordinate, so the rectangles below need no
        // conversion.
        const auto image = krtest::paintToImage (dialog, 1.0f);
        sheet.add ("theme " + juce::String (theme), image);

        // Text pixels differ between platforms: look for the accent anywhere in
        // the title's rectangle (u, u/2, W - 2u, 22), and nowhere in the free
        // panel below the header.
        auto containsAccent = [&] (juce::Rectangle<int> area)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (krtest::coloursMatch (krtest::probe (image, (float) x, (float) y), accent, 12))
                        return true;
            return false;
        };
        EXPECT_TRUE (containsAccent ({ 18, 9, 450 - 36, 22 })) << "theme " << theme;
        // This strip covers y = 31 to 38, between the title's lower edge and the feedback row at
        // 54. It catches a panel filled with the accent colour, which would satisfy the title
        // check as well.
        EXPECT_FALSE (containsAccent ({ 18, 9 + 22, 120, 8 })) << "theme " << theme;
    }
    sheet.write();
}
