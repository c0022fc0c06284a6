/*
 * Builds the controls for one audio device type from the state of the device manager and writes
 * the user's choices back to it. A change message from the manager runs refreshControls(), which
 * creates, refills or deletes controls and then lays them out through resized(). A choice in a
 * drop-down goes to applySetupChange(), which edits a copy of the manager's current setup and
 * hands it back. Item ids carry the data between the two paths: device index plus one, sample rate
 * in Hz, buffer size in samples. The manager must outlive the panel.
 */
#include "AudioDeviceSettingsPanel.h"

#include "AudioDeviceDialog.h"
#include "ChannelSelectorListBox.h"
#include "DeviceSelectorLayout.h"
#include "SimpleDeviceManagerInputLevelMeter.h"

#include <core/ApproximatelyEqual.h>
#include <gui/buttons/PluginParameterTextButton.h>

namespace
{
// Stands in for a rate of 0 or less, so that bufferSizeText() never divides by zero.
constexpr double fallbackSampleRate = 48000.0;
// Upper limit handed to bestHeight() of both channel lists; resized() also cuts them to the space
// left in the layout.
constexpr int listMaxHeight = 100;

// One function shared by all panels. A static inside the function is built on first use, so it
// does not depend on the order in which global objects are set up. Empty means the JUCE alert.
AudioDeviceSettingsPanel::AlertFunction& alertFunction()
{
    static AudioDeviceSettingsPanel::AlertFunction function;
    return function;
}

double rateForTexts (double currentRate)
{
    return currentRate > 0.0 ? currentRate : fallbackSampleRate;
}
} // namespace

const juce::String AudioDeviceSettingsPanel::errorAlertTitle = "Error when trying to open audio device!";

// Affects every panel at once. Passing an empty function brings back the JUCE alert, because
// showError() tests for that.
void AudioDeviceSettingsPanel::setAlertFunction (AlertFunction function)
{
    alertFunction() = std::move (function);
}

const juce::Array<double>& AudioDeviceSettingsPanel::standardSampleRates()
{
    static const juce::Array<double> rates { 32000.0, 44100.0, 48000.0, 88200.0, 96000.0,
                                             176400.0, 192000.0, 352800.0, 384000.0 };
    return rates;
}

const juce::Array<int>& AudioDeviceSettingsPanel::standardBufferSizes()
{
    static const juce::Array<int> sizes { 64, 128, 256, 512, 768, 1024, 1920, 2048 };
    return sizes;
}

// Walks the device's own rates, so a standard rate that the device lacks is never offered. Rates
// of 44100, 48000 and 50000 give all three while 50000 is current, but only the first two while
// 44100 is current.
juce::Array<double> AudioDeviceSettingsPanel::offeredSampleRates (const juce::Array<double>& deviceRates, double currentRate)
{
    const double r = rateForTexts (currentRate);
    juce::Array<double> offered;
    for (auto rate : deviceRates)
        if (standardSampleRates().contains (rate) || kr::approximatelyEqual (rate, r))
            offered.add (rate);
    return offered;
}

// The device's default size passes the filter as well as the standard and current ones. Sizes 64,
// 100, 128 and 480 with default 480 and current 128 give 64, 128 and 480; 100 is dropped.
juce::Array<int> AudioDeviceSettingsPanel::offeredBufferSizes (const juce::Array<int>& deviceSizes, int defaultSize,
                                                               int currentSize)
{
    juce::Array<int> offered;
    for (auto size : deviceSizes)
        if (size == defaultSize || size == currentSize || standardBufferSizes().contains (size))
            offered.add (size);
    return offered;
}

// 512 samples at 48000 Hz are 512 * 1000 / 48000 = 10.67 ms, shown as "512 samples (10.7 ms)". The
// factor is a double, which keeps the whole calculation out of integer arithmetic.
juce::String AudioDeviceSettingsPanel::bufferSizeText (int bufferSize, double currentRate)
{
    return juce::String (bufferSize) + " samples (" + juce::String (bufferSize * 1000.0 / rateForTexts (currentRate), 1)
           + " ms)";
}

//==============================================================================
AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (juce::AudioIODeviceType& typeToUse, const DeviceSetupDetails& details,
                                                    bool hideAdvancedSettings)
    : type (typeToUse),
      setup (details)
{
    // The button exists only when advanced settings start out hidden; resized() reads a missing
    // button as "show everything".
    if (hideAdvancedSettings)
    {
        showAdvancedSettingsButton = std::make_unique<juce::TextButton> ("Show advanced settings...");
        showAdvancedSettingsButton->setClickingTogglesState (true);
        showAdvancedSettingsButton->onClick = [this] { toggleAdvancedSettings(); };
        addAndMakeVisible (*showAdvancedSettingsButton);
    }

    // JUCE device types must be scanned before they are asked for names or indices, so this comes
    // ahead of any refresh. The device controls themselves do not exist until the first
    // refreshControls().
    type.scanForDevices();
    setup.manager->addChangeListener (this);
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    // The manager keeps a plain pointer to its listeners and would otherwise call a deleted panel.
    setup.manager->removeChangeListener (this);
}

// The caller owns the label, which is already a visible child. Resetting the pointer later also
// takes it off the panel, since a JUCE component leaves its parent when destroyed.
std::unique_ptr<juce::Label> AudioDeviceSettingsPanel::makeLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (text, text);
    label->setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (*label);
    return label;
}

void AudioDeviceSettingsPanel::showError (const juce::String& error)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle (errorAlertTitle)
                             .withMessage (error)
                             .withButton ("OK");

    // The default alert is asynchronous: the call returns before the user presses OK, and the null
    // callback means that nobody waits for the answer.
    if (alertFunction())
        alertFunction() (options);
    else
        juce::AlertWindow::showAsync (options, nullptr);
}

//==============================================================================
void AudioDeviceSettingsPanel::resized()
{
    // The row height comes from the dialog. Without one among the ancestors, all bounds and the
    // panel's height stay as they are.
    auto* dialog = findParentComponentOfClass<AudioDeviceDialog>();
    if (dialog == nullptr)
        return;

    const int h = dialog->getItemHeight();
    DeviceSelectorLayout layout (getWidth(), h, h / 3, 0);
    const int s = layout.space;
    const int x0 = layout.columnX;
    const int cw = layout.columnWidth;

    if (outputDeviceDropDown != nullptr)
    {
        if (testButton != nullptr)
        {
            testButton->changeWidthToFitText (h);
            // The button is fitted to its text first, then limited to the column, so a long
            // translation or a narrow panel cannot push it wider than cw.
            const int bw = juce::jmin (cw, testButton->getWidth());
            layout.placeRowBeside (*outputDeviceDropDown, outputDeviceLabel.get(), testButton.get(), bw, s);
        }
        else
        {
            layout.placeRow (*outputDeviceDropDown, outputDeviceLabel.get(), s);
        }
    }

    if (inputDeviceDropDown != nullptr)
    {
        // The meter takes the width of the Test button above it, so the two line up. Without that
        // button it gets a sixth of the column, for example 50 of 300.
        const int mw = juce::jmin (cw, testButton != nullptr ? testButton->getWidth() : cw / 6);
        layout.placeRowBeside (*inputDeviceDropDown, inputDeviceLabel.get(), inputLevelMeter.get(), mw, s);
    }

    // One and a half items high but at most 32: an item height of 18 gives 27, while 24 would give
    // 36 and is cut to 32.
    const int listRowHeight = juce::jmin (3 * h / 2, 32);
    for (auto [list, label] : { std::pair (outputChanList.get(), outputChanLabel.get()),
                                std::pair (inputChanList.get(), inputChanLabel.get()) })
    {
        if (list == nullptr)
            continue;
        list->setRowHeight (listRowHeight);
        layout.place (*list, label, juce::jmin (layout.free, list->bestHeight (listMaxHeight)), s);
    }

    layout.advance (2 * s);

    // The toggle gets a row only when both drop-downs that it hides exist, which refreshControls()
    // ensures while a device is open.
    if (showAdvancedSettingsButton != nullptr && sampleRateDropDown != nullptr && bufferSizeDropDown != nullptr)
    {
        layout.placeRow (*showAdvancedSettingsButton, nullptr, s);
        // placeRow() has set the bounds; this then changes only the width to suit the text and
        // keeps the height.
        showAdvancedSettingsButton->changeWidthToFitText();
    }

    const bool advancedVisible = showAdvancedSettingsButton == nullptr || showAdvancedSettingsButton->getToggleState();

    for (auto [dropDown, label] : { std::pair (sampleRateDropDown.get(), sampleRateLabel.get()),
                                    std::pair (bufferSizeDropDown.get(), bufferSizeLabel.get()) })
    {
        if (dropDown == nullptr)
            continue;
        // Visibility is set here and not in the toggle's handler, so drop-downs created by a later
        // refresh follow the toggle as well.
        dropDown->setVisible (advancedVisible);
        if (advancedVisible)
            layout.placeRow (*dropDown, label, s);
        else
            layout.placeLabel (label, *dropDown);
    }

    layout.advance (s);

    if (showUIButton != nullptr || resetDeviceButton != nullptr)
    {
        const int row = layout.rowHeight();
        int x = x0;
        if (showUIButton != nullptr)
        {
            showUIButton->setVisible (advancedVisible);
            showUIButton->changeWidthToFitText (row);
            const int width = juce::jmin (cw, showUIButton->getWidth());
            showUIButton->setBounds (x, layout.y, width, row);
            // The gap to the next button shrinks as this one fills the column. With cw 200 and s
            // 8, a button 196 wide leaves a gap of 4, and one 200 wide leaves none.
            x += width + juce::jmin (juce::jmax (0, cw - width), s);
        }
        if (resetDeviceButton != nullptr)
        {
            resetDeviceButton->setVisible (advancedVisible);
            resetDeviceButton->changeWidthToFitText (row);
            resetDeviceButton->setTopLeftPosition (x, layout.y);
        }
        layout.advance (row);
        layout.advance (s);
    }

    // A changed height makes JUCE call resized() again. That ends after one more pass, because the
    // layout above depends on the width and not on the height: the second pass reaches the same y
    // and the size no longer changes. Keep getHeight() out of this method.
    setSize (getWidth(), layout.y);
}

void AudioDeviceSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshControls();
}

//==============================================================================
void AudioDeviceSettingsPanel::refreshControls()
{
    // The device drop-downs are filled from the type and not from the open device, so the user can
    // still pick a device when none is open.
    updateOutputsComboBox();
    updateInputsComboBox();
    updateControlPanelButton();
    updateResetButton();

    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        updateChannelList (false, device);
        updateChannelList (true, device);
        updateSampleRateComboBox (device);
        updateBufferSizeComboBox (device);
    }
    else
    {
        // Channels, rates and buffer sizes can only be asked of an open device, so their controls
        // go away with it.
        inputChanLabel.reset();
        outputChanLabel.reset();
        sampleRateLabel.reset();
        bufferSizeLabel.reset();
        inputChanList.reset();
        outputChanList.reset();
        sampleRateDropDown.reset();
        bufferSizeDropDown.reset();

        // Id -1 selects the "none" item if the list is empty. With real devices in the list no
        // item has that id, and the box shows blank.
        if (outputDeviceDropDown != nullptr)
            outputDeviceDropDown->setSelectedId (-1, juce::dontSendNotification);
        if (inputDeviceDropDown != nullptr)
            inputDeviceDropDown->setSelectedId (-1, juce::dontSendNotification);
    }

    sendLookAndFeelChange();
    resized();

    // The lowest child edge plus 4 gives the height, so 210 becomes 214. This matters without a
    // dialog ancestor, where resized() sets no height; under a dialog, the resized() caused here
    // puts back the height of the layout.
    int lowest = 0;
    for (auto* child : getChildren())
        lowest = juce::jmax (lowest, child->getBottom());
    setSize (getWidth(), lowest + 4);
}

void AudioDeviceSettingsPanel::updateChannelList (bool input, juce::AudioIODevice* device)
{
    // References to the owning pointers, so creating or resetting them below acts on the members
    // of the chosen side.
    auto& list = input ? inputChanList : outputChanList;
    auto& label = input ? inputChanLabel : outputChanLabel;
    const int maxChannels = input ? setup.maxNumInputChannels : setup.maxNumOutputChannels;
    const int minChannels = input ? setup.minNumInputChannels : setup.minNumOutputChannels;
    const int numNames = input ? device->getInputChannelNames().size() : device->getOutputChannelNames().size();

    // The list is worth showing only if there is something to choose: the setup allows channels,
    // and the device has more than the required minimum. With a minimum of 0, a device with two
    // names gets a list and one with none does not.
    if (maxChannels > 0 && minChannels < numNames)
    {
        if (list == nullptr)
        {
            list = std::make_unique<ChannelSelectorListBox> (
                setup, input ? ChannelSelectorListBox::inputKind : ChannelSelectorListBox::outputKind,
                input ? "(no audio input channels found)" : "(no audio output channels found)");
            addAndMakeVisible (*list);
            label = makeLabel (input ? "Active input channels:" : "Active output channels:");
        }
        // An existing list is reused, so it has to read the channels again in case another device
        // is now open.
        list->refreshItems();
    }
    else
    {
        label.reset();
        list.reset();
    }
}

void AudioDeviceSettingsPanel::addNamesToDeviceBox (juce::ComboBox& box, bool isInputs)
{
    const auto names = type.getDeviceNames (isInputs);
    // Cleared and refilled without notification, since a change message would run
    // applySetupChange() in the middle of a refresh.
    box.clear (juce::dontSendNotification);

    // Ids are the index plus one because JUCE keeps 0 for "nothing selected". Blank names are
    // skipped but still use up their number: "A", "", "B" get ids 1 and 3, so id minus one remains
    // the device index.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            box.addItem (names[i], i + 1);

    if (names.isEmpty())
    {
        box.addItem (AudioDeviceDialog::noDeviceText(), -1);
        box.setSelectedId (-1, juce::dontSendNotification);
    }
    else
    {
        // Only a starting value: both callers go on to select the device that is really open.
        box.setSelectedId (1, juce::dontSendNotification);
    }
}

int AudioDeviceSettingsPanel::findSelectedDeviceIndex (bool isInput) const
{
    // A negative index means that the open device is not one of this type; the callers turn it
    // into id -1.
    return type.getIndexOfDevice (setup.manager->getCurrentAudioDevice(), isInput);
}

void AudioDeviceSettingsPanel::updateSelectedOutput()
{
    if (outputDeviceDropDown == nullptr)
        return;

    const int index = findSelectedDeviceIndex (false);
    outputDeviceDropDown->setSelectedId (index < 0 ? -1 : index + 1, juce::dontSendNotification);

    // The test sound needs an open output device of this type.
    if (testButton != nullptr)
        testButton->setEnabled (index >= 0);
}

void AudioDeviceSettingsPanel::updateSelectedInput()
{
    if (inputDeviceDropDown == nullptr)
        return;

    const int index = findSelectedDeviceIndex (true);
    inputDeviceDropDown->setSelectedId (index < 0 ? -1 : index + 1, juce::dontSendNotification);
}

void AudioDeviceSettingsPanel::updateOutputsComboBox()
{
    // A type without separate inputs and outputs has one list for both directions. It is shown
    // here even if no output channels are allowed, then labelled "Device:" and without a Test
    // button.
    if (setup.maxNumOutputChannels > 0 || ! type.hasSeparateInputsAndOutputs())
    {
        if (outputDeviceDropDown == nullptr)
        {
            outputDeviceDropDown = std::make_unique<juce::ComboBox>();
            outputDeviceDropDown->onChange = [this] { applySetupChange (true, false, false, false); };
            addAndMakeVisible (*outputDeviceDropDown);

            outputDeviceLabel = makeLabel (type.hasSeparateInputsAndOutputs() ? "Output:" : "Device:");

            if (setup.maxNumOutputChannels > 0)
            {
                testButton = std::make_unique<PluginParameterTextButton> ("Test");
                testButton->setOpaque (false);
                testButton->onClick = [this] { setup.manager->playTestSound(); };
                addAndMakeVisible (*testButton);
            }
        }

        // Names are read again on every refresh, while the box and its handler are made once and
        // stay for the life of the panel.
        addNamesToDeviceBox (*outputDeviceDropDown, false);
    }

    updateSelectedOutput();
    resized();
}

void AudioDeviceSettingsPanel::updateInputsComboBox()
{
    // On a type with combined devices the output drop-down already chooses the input, so no second
    // one is made.
    if (setup.maxNumInputChannels > 0 && type.hasSeparateInputsAndOutputs())
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = std::make_unique<juce::ComboBox>();
            inputDeviceDropDown->onChange = [this] { applySetupChange (false, true, false, false); };
            addAndMakeVisible (*inputDeviceDropDown);

            inputDeviceLabel = makeLabel ("Input:");

            inputLevelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter> (*setup.manager);
            addAndMakeVisible (*inputLevelMeter);
        }

        addNamesToDeviceBox (*inputDeviceDropDown, true);
    }

    updateSelectedInput();
    resized();
}

void AudioDeviceSettingsPanel::updateControlPanelButton()
{
    // Deleted and made anew on each call, so it never outlasts a device that has a panel.
    showUIButton.reset();

    if (auto* device = setup.manager->getCurrentAudioDevice(); device != nullptr && device->hasControlPanel())
    {
        showUIButton = std::make_unique<juce::TextButton> ("Control Panel", "Opens the device's own control panel");
        showUIButton->onClick = [this] { showDeviceUIPanel(); };
        addAndMakeVisible (*showUIButton);
    }

    resized();
}

void AudioDeviceSettingsPanel::updateResetButton()
{
    if (auto* device = setup.manager->getCurrentAudioDevice(); device != nullptr && device->hasControlPanel())
    {
        // Same condition as the Control Panel button, but an existing button is kept and not
        // rebuilt.
        if (resetDeviceButton == nullptr)
        {
            resetDeviceButton = std::make_unique<juce::TextButton> (
                "Reset Device",
                "Resets the audio interface - sometimes needed after changing a device's properties in its custom control panel");
            resetDeviceButton->onClick = [this]
            {
                // The order matters: restartLastAudioDevice() does nothing while a device is open.
                // After the close it reopens the device with the last setup.
                setup.manager->closeAudioDevice();
                setup.manager->restartLastAudioDevice();
            };
            addAndMakeVisible (*resetDeviceButton);
        }
    }
    else
    {
        resetDeviceButton.reset();
    }
}

void AudioDeviceSettingsPanel::updateSampleRateComboBox (juce::AudioIODevice* device)
{
    if (sampleRateDropDown == nullptr)
    {
        sampleRateDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (*sampleRateDropDown);
        sampleRateLabel = makeLabel ("Sample rate:");
    }
    else
    {
        sampleRateDropDown->clear();
        sampleRateDropDown->onChange = nullptr;
    }

    for (auto rate : offeredSampleRates (device->getAvailableSampleRates(), device->getCurrentSampleRate()))
    {
        // The rate in whole Hz doubles as the item id, so applySetupChange() can read it back
        // without parsing the text: 44100.0 becomes "44100 Hz" with id 44100.
        const int rounded = juce::roundToInt (rate);
        sampleRateDropDown->addItem (juce::String (rounded) + " Hz", rounded);
    }

    sampleRateDropDown->setSelectedId (juce::roundToInt (device->getCurrentSampleRate()), juce::dontSendNotification);
    sampleRateDropDown->onChange = [this] { applySetupChange (false, false, true, false); };
    resized();
}

void AudioDeviceSettingsPanel::updateBufferSizeComboBox (juce::AudioIODevice* device)
{
    if (bufferSizeDropDown == nullptr)
    {
        bufferSizeDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (*bufferSizeDropDown);
        bufferSizeLabel = makeLabel ("Audio buffer size:");
    }
    else
    {
        bufferSizeDropDown->clear();
        bufferSizeDropDown->onChange = nullptr;
    }

    // The millisecond texts depend on the sample rate, so the items have to be rebuilt when only
    // the rate has changed.
    const double rate = device->getCurrentSampleRate();
    for (auto size : offeredBufferSizes (device->getAvailableBufferSizes(), device->getDefaultBufferSize(),
                                         device->getCurrentBufferSizeSamples()))
        bufferSizeDropDown->addItem (bufferSizeText (size, rate), size);

    // The id is the size in samples. A current size of 0 selects nothing.
    bufferSizeDropDown->setSelectedId (device->getCurrentBufferSizeSamples(), juce::dontSendNotification);
    bufferSizeDropDown->onChange = [this] { applySetupChange (false, false, false, true); };
    resized();
}

//==============================================================================
void AudioDeviceSettingsPanel::applySetupChange (bool output, bool input, bool sampleRate, bool bufferSize)
{
    // Starts from the setup in use, so everything the user did not touch is passed back unchanged.
    // The flags are tested in order, and a device change takes precedence over the rate and the
    // buffer size.
    auto config = setup.manager->getAudioDeviceSetup();
    juce::String error;

    if (output || input)
    {
        // A negative id is the "none" item, whose text must not end up as a device name; an empty
        // name asks for no device.
        if (outputDeviceDropDown != nullptr)
            config.outputDeviceName = outputDeviceDropDown->getSelectedId() < 0 ? juce::String()
                                                                                 : outputDeviceDropDown->getText();
        if (inputDeviceDropDown != nullptr)
            config.inputDeviceName = inputDeviceDropDown->getSelectedId() < 0 ? juce::String()
                                                                               : inputDeviceDropDown->getText();
        // The one drop-down of a combined type names the device for both directions.
        if (! type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        // The active channels were chosen for the previous device and may not exist on the new
        // one, so the changed side goes back to the defaults.
        if (input)
            config.useDefaultInputChannels = true;
        else
            config.useDefaultOutputChannels = true;

        // The second argument marks the setup as the user's own choice, which JUCE then includes
        // in its saved state.
        error = setup.manager->setAudioDeviceSetup (config, true);

        // Shows what is really open now, so after a refused setup the drop-downs do not keep the
        // failed choice.
        updateSelectedInput();
        updateSelectedOutput();
        updateControlPanelButton();
        resized();
    }
    else if (sampleRate)
    {
        // An empty selection has id 0 and is ignored, which keeps a rate of 0 out of the setup.
        // The buffer size below is guarded in the same way.
        if (sampleRateDropDown != nullptr && sampleRateDropDown->getSelectedId() > 0)
        {
            config.sampleRate = sampleRateDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }
    else if (bufferSize)
    {
        if (bufferSizeDropDown != nullptr && bufferSizeDropDown->getSelectedId() > 0)
        {
            config.bufferSize = bufferSizeDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }

    if (error.isNotEmpty())
        showError (error);
}

//==============================================================================
bool AudioDeviceSettingsPanel::showDeviceControlPanel()
{
    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        // Blocks the windows of the application while the device's own panel runs.
        juce::Component modalWindow;
        modalWindow.setOpaque (true);
        modalWindow.addToDesktop (0);
        // Returns at once; the modal state lasts until modalWindow is destroyed at the end of this
        // block, after showControlPanel() has returned.
        modalWindow.enterModalState();
        return device->showControlPanel();
    }
    return false;
}

void AudioDeviceSettingsPanel::showDeviceUIPanel()
{
    // A result of true is taken as a request to reopen the device, so that settings made in its
    // panel take effect. The window is then brought back in front.
    if (showDeviceControlPanel())
    {
        setup.manager->closeAudioDevice();
        setup.manager->restartLastAudioDevice();
        if (auto* top = getTopLevelComponent())
            top->toFront (true);
    }
}

void AudioDeviceSettingsPanel::toggleAdvancedSettings()
{
    // The button has already flipped its state when onClick runs, so the text names what the next
    // click does. The juce::String on the right makes the + a string join, as two literals could
    // not be added.
    showAdvancedSettingsButton->setButtonText ((showAdvancedSettingsButton->getToggleState() ? "Hide " : "Show ")
                                               + juce::String ("advanced settings..."));
    resized();
}
