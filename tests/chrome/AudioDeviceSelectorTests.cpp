// The device selector of the stand-alone audio settings on a fake device type:
// the offered rates and buffer sizes, the empty device list, the channel lists
// (rows, pair names, toggling), the open error alert and the control panel
// buttons. No audio hardware is touched.
#include "FakeAudioDeviceType.h"

#include <chrome/AudioDeviceDialog.h>
#include <chrome/AudioDeviceSettingsPanel.h>
#include <chrome/ChannelSelectorListBox.h>
#include <chrome/SimpleDeviceManagerInputLevelMeter.h>
#include <gui/buttons/PluginParameterTextButton.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using krtest::FakeAudioDeviceType;
using krtest::FakeDeviceSpec;
using ChannelList = AudioDeviceSettingsPanel::ChannelSelectorListBox;

namespace
{
using Items = std::vector<std::pair<int, juce::String>>;

// Ids and texts in the order shown, so that one comparison checks the number of items, their
// order, their ids and their texts.
Items itemsOf (const juce::ComboBox& box)
{
    Items items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.emplace_back (box.getItemId (i), box.getItemText (i));
    return items;
}

/** A manager with one fake type, its first device open, and the selector over it. */
struct FakeSelector
{
    // maxInputs and maxOutputs are the limits given to the dialog; inputs is a separate number,
    // passed on when the device is opened. A test that wants live inputs has to set it, as the
    // default is 0.
    FakeSelector (std::vector<FakeDeviceSpec> devices, double rate, int bufferSize, int maxInputs = 2,
                  int maxOutputs = 2, int itemHeight = 18, int inputs = 0)
    {
        // The device is opened before the dialog exists, so the panel is built over a running
        // device.
        krtest::openFakeDevice (manager, std::make_unique<FakeAudioDeviceType> ("Fake", std::move (devices)), rate,
                                bufferSize, inputs, 2);
        dialog = std::make_unique<AudioDeviceDialog> (manager, maxInputs, maxOutputs, false, false);
        // The item height comes before the size, so that the layout set off by setSize already
        // uses it.
        dialog->setItemHeight (itemHeight);
        dialog->setSize (450, 300);
    }

    ~FakeSelector()
    {
        // The dialog works on the manager by reference, so it goes first; closing the device then
        // no longer reaches any of its controls.
        dialog.reset();
        manager.closeAudioDevice();
    }

    // Asks the dialog each time instead of keeping a pointer, and dereferences without a check, so
    // the dialog must have a panel.
    AudioDeviceSettingsPanel& panel() { return *dialog->getSettingsPanel(); }

    // Declared before dialog, because members are built in this order and destroyed in the reverse
    // one: the manager has to outlive its user.
    juce::AudioDeviceManager manager;
    std::unique_ptr<AudioDeviceDialog> dialog;
};

/** Records the alerts instead of showing them. */
struct AlertRecorder
{
    AlertRecorder()
    {
        // The function is shared by all panels and captures this, so a recorder must stay where it
        // was built while it is installed; a copy would leave the alerts going to the first one.
        AudioDeviceSettingsPanel::setAlertFunction ([this] (const juce::MessageBoxOptions& o) { alerts.push_back (o); });
    }
    // Without this, an alert raised after the recorder's end would be pushed into a destroyed
    // vector.
    ~AlertRecorder() { AudioDeviceSettingsPanel::setAlertFunction ({}); }

    std::vector<juce::MessageBoxOptions> alerts;
};

// A spec with the name alone set; the other fields keep their defaults, and each test overrides
// just what it checks.
FakeDeviceSpec device (const juce::String& name)
{
    FakeDeviceSpec spec;
    spec.name = name;
    return spec;
}
} // namespace

// The same three rates are offered in both cases and only the open one changes, so the 22050 item
// can come from nothing but its being current. It is expected last, which also rules out a sorted
// list.
TEST (AudioDeviceSelector, SampleRatesAreTheStandardOnesAndTheCurrentOne)
{
    struct Case
    {
        double current;
        Items expected;
        const char* why;
    };
    const Case cases[] = {
        { 22050.0, { { 44100, "44100 Hz" }, { 48000, "48000 Hz" }, { 22050, "22050 Hz" } }, "22050 is not standard but current" },
        { 48000.0, { { 44100, "44100 Hz" }, { 48000, "48000 Hz" } }, "22050 is neither standard nor current" },
    };

    for (const auto& c : cases)
    {
        auto spec = device ("Fake Out");
        spec.sampleRates = { 44100.0, 48000.0, 22050.0 };
        FakeSelector selector ({ spec }, c.current, 256);

        auto* rates = selector.panel().getSampleRateDropDown();
        ASSERT_NE (rates, nullptr) << c.why;
        EXPECT_EQ (itemsOf (*rates), c.expected) << c.why;
        // The item id is the rate itself in Hz, not an index, so the selected id can be compared
        // with the rate directly.
        EXPECT_EQ (rates->getSelectedId(), (int) c.current) << c.why;
    }
}

TEST (AudioDeviceSelector, BufferSizesAreTheStandardOnesTheDefaultAndTheCurrentWithTheirMilliseconds)
{
    auto spec = device ("Fake Out");
    spec.sampleRates = { 48000.0 };
    spec.bufferSizes.clear();
    // Sixty-four sizes from 32 to 2048, of which nine are expected below; sizes such as 96 or 160
    // have to be left out.
    for (int b = 32; b <= 2048; b += 32)
        spec.bufferSizes.add (b);
    // 480 is 15 x 32, so the device does offer it, and it stands for the default size in the
    // expected list.
    spec.defaultBufferSize = 480;
    FakeSelector selector ({ spec }, 48000.0, 256);

    // b x 1000 / 48000 ms, worked out by hand to one decimal place.
    const Items expected = {
        { 64, "64 samples (1.3 ms)" },     { 128, "128 samples (2.7 ms)" },   { 256, "256 samples (5.3 ms)" },
        { 480, "480 samples (10.0 ms)" },  { 512, "512 samples (10.7 ms)" },  { 768, "768 samples (16.0 ms)" },
        { 1024, "1024 samples (21.3 ms)" }, { 1920, "1920 samples (40.0 ms)" }, { 2048, "2048 samples (42.7 ms)" },
    };
    auto* sizes = selector.panel().getBufferSizeDropDown();
    ASSERT_NE (sizes, nullptr);
    EXPECT_EQ (itemsOf (*sizes), expected) << "32 is neither standard, default nor current";
    EXPECT_EQ (sizes->getSelectedId(), 256);
}

TEST (AudioDeviceSelector, ATypeWithoutDevicesOffersTheNoDeviceItemAlone)
{
    juce::AudioDeviceManager manager;
    // JUCE's manager creates the platform's own device types only while it has none, so adding a
    // fake one first keeps the real types out.
    manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> ("Empty", std::vector<FakeDeviceSpec> {}));
    manager.setCurrentAudioDeviceType ("Empty", true);

    AudioDeviceDialog dialog (manager, 2, 2, false, false);
    dialog.setItemHeight (18);
    dialog.setSize (450, 300);

    auto* panel = dialog.getSettingsPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (panel->getOutputDropDown(), nullptr);
    // JUCE's combo box uses id 0 for no selection, and device items count from 1, so -1 collides
    // with neither.
    EXPECT_EQ (itemsOf (*panel->getOutputDropDown()), (Items { { -1, "<< none >>" } }));
    EXPECT_EQ (panel->getOutputDropDown()->getSelectedId(), -1);
    EXPECT_EQ (panel->getSampleRateDropDown(), nullptr) << "no device open: no rates";
    EXPECT_EQ (panel->getBufferSizeDropDown(), nullptr);
    EXPECT_EQ (panel->getOutputChannelList(), nullptr);
    EXPECT_EQ (dialog.getDeviceTypeDropDown(), nullptr) << "one type: no type drop-down";
}

// The row height is one and a half item heights, at most 32: 18 gives 27, 24 gives 36 and so 32.
// The list is as high as its pairs, held between two rows and the whole rows that fit in 100: six
// outputs are three pairs, and 3 x 27 = 81.
TEST (AudioDeviceSelector, ChannelListsShowTwoToMaxOfTwoAndHundredOverRowHeightRows)
{
    struct Case
    {
        int itemHeight, outputs, rowHeight, height;
        const char* why;
    };
    const Case cases[] = {
        { 18, 2, 27, 54, "one pair still takes two rows" },
        { 18, 6, 27, 81, "three pairs: 100 / 27 = 3 rows" },
        { 18, 16, 27, 81, "eight pairs: at most 3 rows" },
        { 24, 16, 32, 96, "row height min(36, 32); 100 / 32 = 3 rows" },
        { 40, 16, 32, 96, "row height capped at 32" },
    };

    for (const auto& c : cases)
    {
        auto spec = device ("Fake Out");
        spec.outputNames.clear();
        for (int i = 1; i <= c.outputs; ++i)
            spec.outputNames.add ("Out " + juce::String (i));
        // The output limit of 16 is the largest channel count in the table, so the limit never
        // plays a part in the result.
        FakeSelector selector ({ spec }, 48000.0, 256, 2, 16, c.itemHeight);

        auto* list = selector.panel().getOutputChannelList();
        ASSERT_NE (list, nullptr) << c.why;
        // The row count covers all pairs, also those that do not fit in the height: 16 outputs
        // give eight rows, of which three are in view.
        EXPECT_EQ (list->getNumRows(), (c.outputs + 1) / 2) << c.why;
        EXPECT_EQ (list->getRowHeight(), c.rowHeight) << c.why;
        EXPECT_EQ (list->getHeight(), c.height) << c.why;
        EXPECT_EQ (list->getEmptyText(), "(no audio output channels found)");
    }
}

// Calls the joining function directly, without a device. For "Input 11" and "Input 12" the common
// start is "Input 1"; cut back to the space it is "Input ", which is dropped from the second name
// and leaves "12". Without the cut the result would be "Input 11 + 2".
TEST (AudioDeviceSelector, StereoPairNamesJoinAfterTheirCommonStartCutAtWhiteSpace)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* expected;
    };
    const Case cases[] = {
        { "Out 1", "Out 2", "Out 1 + 2" },
        { "Input 11", "Input 12", "Input 11 + 12" }, // cut at the space, not after "Input 1"
        { "Left", "Right", "Left + Right" },
        { "out 1", "OUT 2", "out 1 + 2" },           // compared without case
        { " Front L ", " Front R", "Front L + R" },   // trimmed
        { "Speaker", "Speaker", "Speaker + Speaker" }, // no white space in the common start
        { "", "Out 2", " + Out 2" },
    };
    // An empty first name keeps the separator with its leading space, so the joined text is not
    // trimmed as a whole, only the names that go into it.
    for (const auto& c : cases)
        EXPECT_EQ (ChannelList::joinPairNames (c.first, c.second), juce::String (c.expected)) << c.first << " / " << c.second;
}

// Three outputs make one pair and a single: the third name has no partner, so it gets no plus
// sign, and it loses the spaces around it.
TEST (AudioDeviceSelector, AnOddLastChannelStaysAloneTrimmed)
{
    auto spec = device ("Fake Out");
    spec.outputNames = { "Main L", "Main R", " Sub " };
    FakeSelector selector ({ spec }, 48000.0, 256, 2, 4);

    auto* list = selector.panel().getOutputChannelList();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getItems(), (juce::StringArray { "Main L + R", "Sub" }));
}

// Bit 0, the rightmost digit, is the first channel. With 0b0011 and a maximum of 2, turning on
// channel 2 first has to free a place: it lies above the lowest set bit, so bit 0 goes and 0b0110
// remains. Turning on channel 0 in 0b0110 lies below the lowest, so bit 2 goes instead.
TEST (AudioDeviceSelector, FlippingABitKeepsTheMinimumAndReplacesAChannelAtTheMaximum)
{
    struct Case
    {
        int bits, index, minimum, maximum, expected;
        const char* why;
    };
    const Case cases[] = {
        { 0b0011, 0, 1, 2, 0b0010, "above the minimum: cleared" },
        { 0b0001, 0, 1, 2, 0b0001, "at the minimum: kept" },
        { 0b0000, 3, 0, 2, 0b1000, "below the maximum: set" },
        { 0b0011, 2, 0, 2, 0b0110, "at the maximum, new one above the lowest: lowest cleared" },
        { 0b0110, 0, 0, 2, 0b0011, "at the maximum, new one below the lowest: highest cleared" },
        { 0b0101, 1, 0, 2, 0b0110, "between the two: the lowest goes" },
    };
    for (const auto& c : cases)
    {
        juce::BigInteger bits;
        bits.setBitRangeAsInt (0, 8, (juce::uint32) c.bits);
        ChannelList::flipBit (bits, c.index, c.minimum, c.maximum);
        // Eight bits are read although the table uses four, so a bit set by mistake further up
        // would show as well.
        EXPECT_EQ (bits.getBitRangeAsInt (0, 8), c.expected) << c.why;
    }
}

// A row stands for two channels: row 0 for bits 0 and 1, row 1 for bits 2 and 3. Both blocks start
// with the first pair on and turn on the second; they differ only in the output limit, four
// channels and then two.
TEST (AudioDeviceSelector, TogglingAPairRowSwitchesBothChannelsOfThePairInTheManager)
{
    auto spec = device ("Fake Out");
    spec.outputNames = { "Out 1", "Out 2", "Out 3", "Out 4" };

    {
        FakeSelector selector ({ spec }, 48000.0, 256, 2, 4);
        auto* list = selector.panel().getOutputChannelList();
        ASSERT_NE (list, nullptr);
        EXPECT_TRUE (list->isRowTicked (0));
        EXPECT_FALSE (list->isRowTicked (1));

        list->flipEnablement (1);
        const auto setup = selector.manager.getAudioDeviceSetup();
        // While this flag is set JUCE ignores outputChannels and takes the device's default
        // channels, so a choice made by hand has to clear it.
        EXPECT_FALSE (setup.useDefaultOutputChannels);
        EXPECT_EQ (setup.outputChannels.getBitRangeAsInt (0, 8), 0b1111) << "below two pairs: the second pair joins";
        EXPECT_TRUE (list->isRowTicked (1));
    }
    {
        FakeSelector selector ({ spec }, 48000.0, 256, 2, 2);
        auto* list = selector.panel().getOutputChannelList();
        ASSERT_NE (list, nullptr);
        // From 0b0011 with room for two channels, both bits of the first pair have to go for the
        // second, which leaves 0b1100.
        list->flipEnablement (1);
        EXPECT_EQ (selector.manager.getAudioDeviceSetup().outputChannels.getBitRangeAsInt (0, 8), 0b1100)
            << "at one pair (two channels): the second pair replaces the first";
    }
}

TEST (AudioDeviceSelector, ARefusedOpenReachesTheAlertWithTheManagersError)
{
    // Declared before the selector, so that it is installed before the panel is built and removed
    // only after the panel is gone.
    AlertRecorder recorder;
    auto busy = device ("Busy Out");
    busy.openError = "The device is busy";
    FakeSelector selector ({ device ("Fake Out"), busy }, 48000.0, 256);

    auto* outputs = selector.panel().getOutputDropDown();
    ASSERT_NE (outputs, nullptr);
    EXPECT_EQ (itemsOf (*outputs), (Items { { 1, "Fake Out" }, { 2, "Busy Out" } }));
    // Opening the first device must raise no alert, or the count after the selection would prove
    // nothing.
    ASSERT_TRUE (recorder.alerts.empty());

    // The synchronous notification runs the panel's handler inside this call, so the alert is
    // already recorded when it returns.
    outputs->setSelectedId (2, juce::sendNotificationSync);

    // An assertion that ends the test, since front() on an empty vector is undefined.
    ASSERT_EQ (recorder.alerts.size(), 1u);
    const auto& alert = recorder.alerts.front();
    EXPECT_EQ (alert.getTitle(), "Error when trying to open audio device!");
    EXPECT_EQ (alert.getMessage(), "The device is busy");
    EXPECT_EQ (alert.getIconType(), juce::MessageBoxIconType::WarningIcon);
    ASSERT_EQ (alert.getNumButtons(), 1);
    EXPECT_EQ (alert.getButtonText (0), "OK");
    EXPECT_EQ (selector.manager.getCurrentAudioDevice(), nullptr) << "the manager opened nothing";
    // The manager announces changes by asynchronous message, so the panel can follow only once the
    // message loop has run. The outputs pointer is used again afterwards, so this test relies on
    // the panel keeping that drop-down through the refresh.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (selector.panel().getSampleRateDropDown(), nullptr) << "the controls show what was opened";
    EXPECT_TRUE (outputs->getText().isEmpty()) << "no device selected";
}

// Runs once with and once without a control panel on the device. Without one, neither button may
// exist at all; being hidden is not enough.
TEST (AudioDeviceSelector, ADeviceWithAControlPanelShowsBothButtonsWithTheirTooltips)
{
    for (const bool panel : { true, false })
    {
        auto spec = device ("Fake Out");
        spec.controlPanel = panel;
        FakeSelector selector ({ spec }, 48000.0, 256);

        auto* controlPanel = selector.panel().getControlPanelButton();
        auto* reset = selector.panel().getResetDeviceButton();
        if (! panel)
        {
            EXPECT_EQ (controlPanel, nullptr);
            EXPECT_EQ (reset, nullptr);
            continue;
        }
        ASSERT_NE (controlPanel, nullptr);
        ASSERT_NE (reset, nullptr);
        EXPECT_EQ (controlPanel->getButtonText(), "Control Panel");
        EXPECT_EQ (controlPanel->getTooltip(), "Opens the device's own control panel");
        EXPECT_EQ (reset->getButtonText(), "Reset Device");
        EXPECT_EQ (reset->getTooltip(),
                   "Resets the audio interface - sometimes needed after changing a device's properties in its custom control panel");
        EXPECT_TRUE (controlPanel->isVisible());
        EXPECT_EQ (reset->getY(), controlPanel->getY()) << "one row";
        // getRight is one past the last pixel, so the strict comparison asks for a gap of at least
        // one pixel between the buttons.
        EXPECT_GT (reset->getX(), controlPanel->getRight()) << "reset after the control panel";

        // Reset closes the device and opens the last one again.
        reset->triggerClick();
        // triggerClick only posts the click; nothing is reset until the message loop runs.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_NE (selector.manager.getCurrentAudioDevice(), nullptr);
    }
}

// Each block builds a selector of its own, changing the channel limits and finally the kind of
// type, and checks which rows exist. A row that is not wanted has null controls.
TEST (AudioDeviceSelector, TheSettingsRowsFollowTheChannelCountsAndTheType)
{
    auto spec = device ("Fake Duplex");
    spec.inputNames = { "In 1", "In 2" };

    {
        // The last argument opens two inputs, as the input level meter and the input channel list
        // are checked here.
        FakeSelector selector ({ spec }, 48000.0, 256, 2, 2, 18, 2);
        auto& panel = selector.panel();
        ASSERT_NE (panel.getInputDropDown(), nullptr);
        EXPECT_NE (panel.getInputLevelMeter(), nullptr);
        EXPECT_NE (panel.getTestButton(), nullptr);
        EXPECT_EQ (panel.getOutputLabel()->getText(), "Output:");
        EXPECT_EQ (panel.getInputLabel()->getText(), "Input:");
        ASSERT_NE (panel.getInputChannelList(), nullptr);
        EXPECT_EQ (panel.getInputChannelList()->getItems(), (juce::StringArray { "In 1 + 2" }));

        // Output row on top, input row below it, meter at the right of the input row.
        const auto& output = *panel.getOutputDropDown();
        const auto& input = *panel.getInputDropDown();
        EXPECT_EQ (output.getY(), 0);
        // 0.35 x 450 = 157.5, which rounds to 158.
        EXPECT_EQ (output.getX(), juce::roundToInt (0.35 * 450));
        EXPECT_EQ (input.getY(), 18 + 18 / 3);
        // The column starts at 158 and is 0.6 x 450 = 270 wide, so the meter has to end at 428.
        EXPECT_EQ (panel.getInputLevelMeter()->getRight(), juce::roundToInt (0.35 * 450) + juce::roundToInt (0.6 * 450));
    }
    {
        // The device still has two inputs; only the limit of 0 given to the dialog takes the input
        // row away.
        FakeSelector selector ({ spec }, 48000.0, 256, 0, 2);
        EXPECT_EQ (selector.panel().getInputDropDown(), nullptr) << "no input channels wanted: no input row";
        EXPECT_EQ (selector.panel().getInputChannelList(), nullptr);
    }
    {
        FakeSelector selector ({ spec }, 48000.0, 256, 2, 0);
        EXPECT_EQ (selector.panel().getOutputDropDown(), nullptr) << "separate inputs and no outputs wanted: no output row";
        EXPECT_EQ (selector.panel().getTestButton(), nullptr);
        EXPECT_EQ (selector.panel().getOutputChannelList(), nullptr);
        EXPECT_NE (selector.panel().getInputDropDown(), nullptr);
    }
    {
        // A type without separate inputs shows one "Device:" row, also without outputs.
        juce::AudioDeviceManager manager;
        manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> ("Joint", std::vector<FakeDeviceSpec> { spec }, false));
        manager.setCurrentAudioDeviceType ("Joint", true);
        AudioDeviceDialog dialog (manager, 2, 0, false, false);
        dialog.setItemHeight (18);
        dialog.setSize (450, 300);
        auto* panel = dialog.getSettingsPanel();
        ASSERT_NE (panel->getOutputDropDown(), nullptr);
        EXPECT_EQ (panel->getOutputLabel()->getText(), "Device:");
        EXPECT_EQ (panel->getInputDropDown(), nullptr);
        EXPECT_EQ (panel->getTestButton(), nullptr) << "no test sound without outputs";
    }
}

// Follows one selection through three places: the manager's current type, the dialog's panel and
// the device shown in that panel.
TEST (AudioDeviceSelector, TwoTypesGetATypeDropDownThatSwitchesTheManagerAndRebuildsThePanel)
{
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> ("First", std::vector<FakeDeviceSpec> { device ("A") }));
    manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> ("Second", std::vector<FakeDeviceSpec> { device ("B") }));
    manager.setCurrentAudioDeviceType ("First", true);
    // No inputs, two outputs, no saved state. It comes after the choice of type, so that a device
    // of "First" is the one opened.
    manager.initialise (0, 2, nullptr, true);

    // Declared after the manager, so it is destroyed before the manager it refers to.
    AudioDeviceDialog dialog (manager, 2, 2, false, false);
    dialog.setItemHeight (18);
    dialog.setSize (450, 300);

    auto* types = dialog.getDeviceTypeDropDown();
    ASSERT_NE (types, nullptr);
    EXPECT_EQ (itemsOf (*types), (Items { { 1, "First" }, { 2, "Second" } }));
    EXPECT_EQ (types->getText(), "First");
    EXPECT_EQ (dialog.getDeviceTypeLabel()->getText(), "Audio device type:");
    EXPECT_EQ (dialog.getSettingsPanel()->getDeviceType().getTypeName(), "First");

    types->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "Second");
    // Every check from here on asks the dialog for its panel again, since a pointer taken before
    // the switch could belong to the old panel.
    ASSERT_NE (dialog.getSettingsPanel(), nullptr);
    EXPECT_EQ (dialog.getSettingsPanel()->getDeviceType().getTypeName(), "Second");
    EXPECT_EQ (dialog.getSettingsPanel()->getOutputDropDown()->getText(), "B");
    // Integer division makes 18 / 4 = 4, so the panel starts at 15 + 18 + 12 = 45.
    EXPECT_EQ (dialog.getSettingsPanel()->getY(), 15 + 18 + 3 * (18 / 4)) << "below the type row";
    manager.closeAudioDevice();
}

// Fixes the bounds of every control in one layout with all rows present, so that a change to any
// spacing shows up with the name of the row it moved.
TEST (AudioDeviceSelector, ThePanelsRowsStandInTheColumnWithTheirLabelsBeside)
{
    // Width 450, item height 18: column from round(157.5) = 158, 270 wide; space 18 / 3 = 6.
    auto spec = device ("Fake Duplex");
    spec.inputNames = { "In 1", "In 2" };
    FakeSelector selector ({ spec }, 48000.0, 256, 2, 2, 18, 2);
    auto& panel = selector.panel();
    ASSERT_NE (panel.getTestButton(), nullptr);
    ASSERT_NE (panel.getOutputChannelList(), nullptr);
    ASSERT_NE (panel.getInputChannelList(), nullptr);
    ASSERT_NE (panel.getSampleRateDropDown(), nullptr);
    ASSERT_NE (panel.getBufferSizeDropDown(), nullptr);

    const int x0 = 158, cw = 270, s = 6, h = 18;
    // Measured, not written down, because the text width depends on the font; the two assertions
    // below make sure that the drop-down beside the button keeps a positive width.
    const int bw = panel.getTestButton()->getWidth(); // fitted to its text
    ASSERT_GT (bw, 0);
    ASSERT_LT (bw, cw - s);
    const int listHeight = 2 * 27; // one pair still takes two rows of min(27, 32)

    struct Row
    {
        const char* what;
        juce::Component* component;
        juce::Rectangle<int> expected;
    };
    // The y values run 0 and 24 for the two device rows, 48 and 108 for the channel lists (54 high
    // plus a space of 6), then 180 for the sample rate (168 and two spaces) and 204 for the buffer
    // size.
    const Row rows[] = {
        { "output drop-down: the column less the Test button and a space", panel.getOutputDropDown(), { x0, 0, cw - bw - s, h } },
        { "Test button at the column's right end", panel.getTestButton(), { x0 + cw - bw, 0, bw, h } },
        { "input drop-down, the meter as wide as the Test button", panel.getInputDropDown(), { x0, h + s, cw - bw - s, h } },
        { "input level meter", panel.getInputLevelMeter(), { x0 + cw - bw, h + s, bw, h } },
        { "output channels first", panel.getOutputChannelList(), { x0, 2 * (h + s), cw, listHeight } },
        { "then the input channels", panel.getInputChannelList(), { x0, 2 * (h + s) + listHeight + s, cw, listHeight } },
        { "sample rate after two spaces more", panel.getSampleRateDropDown(), { x0, 2 * (h + s) + 2 * (listHeight + s) + 2 * s, cw, h } },
        { "buffer size", panel.getBufferSizeDropDown(), { x0, 3 * (h + s) + 2 * (listHeight + s) + 2 * s, cw, h } },
    };
    for (const auto& row : rows)
    {
        // For the two device drop-downs and the meter this is the first null check, so it has to
        // stand before getBounds.
        ASSERT_NE (row.component, nullptr) << row.what;
        EXPECT_EQ (row.component->getBounds(), row.expected) << row.what;
    }

    // Every label at (15, control y, control x - 20, h), left of its control.
    for (auto* label : { panel.getOutputLabel(), panel.getInputLabel() })
    {
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getX(), 15);
        // The label is 158 - 20 = 138 wide and starts at 15, so it ends at 153, five pixels short
        // of the control.
        EXPECT_EQ (label->getWidth(), x0 - 20);
        EXPECT_EQ (label->getHeight(), h);
        EXPECT_TRUE (label->isVisible());
    }
    EXPECT_EQ (panel.getOutputLabel()->getY(), 0);
    EXPECT_EQ (panel.getInputLabel()->getY(), h + s);
}
