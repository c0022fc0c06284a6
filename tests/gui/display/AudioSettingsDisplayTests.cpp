// The stand-alone window and its audio settings on a virtual display: our
// window without JUCE's options button, its position stored and restored, the
// dialog opened from the title bar's configuration menu over the editor, its
// fade on OK and its return, a parent resize, the error alert, and a PNG of the
// dialog over an editor with the Bassoria title bar. The devices are the fake
// type; no audio hardware is touched.
#include "../../chrome/FakeAudioDeviceType.h"
#include "../../chrome/StandaloneTestProcessor.h"

#include <chrome/AudioDeviceSettingsPanel.h>
#include <chrome/AudioSettingsDialog.h>
#include <chrome/ConfigMenu.h>
#include <chrome/CurrentStandaloneHolder.h>
#include <chrome/JuceStandaloneHolder.h>
#include <chrome/PluginTitleBar.h>
#include <chrome/StandaloneWindow.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <IdlePaintCounter.h>
#include <ImageProbe.h>
#include <PeerMouse.h>
#include <PngSheet.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#if KR_HAVE_PHASOSCOPE
 #include <phasoscope/PhasoscopeProcessor.h>
 #include <phasoscope/editor/PhasoscopeEditor.h>
#endif

// JUCE's stand-alone code calls this function to create the processor, and the caller takes
// ownership. An empty makeProcessor gives the StandaloneTestProcessor, so a test that wants
// another processor must set the flag before it constructs the window.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    if (auto& make = krtest::standaloneTestFlags().makeProcessor)
        return make();
    return new krtest::StandaloneTestProcessor();
}

namespace
{
/** An editor standing in for a product's: our look-and-feel, the Bassoria
    title bar across the top (mode 2: no program state here) and a panel. */
class TitleBarEditor : public juce::AudioProcessorEditor
{
public:
    explicit TitleBarEditor (juce::AudioProcessor& processor)
        : juce::AudioProcessorEditor (processor),
          bar ("Bassoria", nullptr, &processor, this, nullptr, 2, nullptr, 0)
    {
        setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (bar);
        // Comes last because setSize calls resized(), which lays out the bar; by then the bar is a
        // child and has its look-and-feel.
        setSize (1000, 640);
    }

    ~TitleBarEditor() override
    {
        // The children go first, including a settings dialog that may still be attached. The
        // look-and-feel must then be cleared here, because the member is destroyed before the
        // Component base class that refers to it.
        removeAllChildren();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
        // At 1000 x 640 the bar takes 4 * 18 = 72 pixels, which leaves (0, 72, 1000, 568); taking
        // 18 off each side gives a panel at (18, 90, 964, 532).
        lookAndFeel.drawPanelBackground (g, getLocalBounds().withTrimmedTop (4 * 18).reduced (18), 36, 0);
    }

    void resized() override
    {
        bar.setBounds (0, 0, getWidth(), 4 * 18);
        // Set on every resize, not only once: the dialog gets its full size back through this call
        // after a small parent has shrunk it. Its 450 x 396 is 25 by 22 units of 18.
        bar.setSizeUnit (18);
    }

    // Declared before the bar, so that it outlives the bar on destruction.
    LookAndFeel_KR lookAndFeel;
    PluginTitleBar bar;
};

/** Our stand-alone window around the test processor and its title bar editor. */
struct StandaloneOnScreen
{
    // The flags are global, so they are cleared and then filled before the window is built, since
    // building it creates the processor and the editor from them. The settings are used by pointer
    // and must outlive the window. The final pump gives work posted during start-up time to run,
    // such as the settings opening by themselves.
    explicit StandaloneOnScreen (bool feedbackLoop = false, juce::PropertySet* settings = nullptr)
    {
        krtest::standaloneTestFlags() = {};
        krtest::standaloneTestFlags().hasInput = feedbackLoop;
        krtest::standaloneTestFlags().makeEditor = [] (juce::AudioProcessor& p) { return new TitleBarEditor (p); };
        window = std::make_unique<StandaloneWindow> ("Standalone test", juce::Colours::black, settings, false);
        window->setVisible (true);
        krtest::pumpMessagesFor (100);
    }

    ~StandaloneOnScreen()
    {
        // The window goes while the flags it was built from are still set. They are cleared
        // afterwards so that the next test does not inherit this editor or input, and the pump
        // lets messages left by the closing window run out.
        window.reset();
        krtest::standaloneTestFlags() = {};
        krtest::pumpMessagesFor (20);
    }

    // Valid only while the window exists and its editor came from the makeEditor set above; the
    // cast is not checked. References taken from here die with window.reset().
    TitleBarEditor& editor() { return *dynamic_cast<TitleBarEditor*> (window->getEditor()); }
    PluginTitleBar& bar() { return editor().bar; }

    std::unique_ptr<StandaloneWindow> window;
};

// Searches depth first below the root, without testing the root itself. Hidden buttons count too,
// and the text must match exactly.
bool containsButtonWithText (juce::Component& root, const juce::String& text)
{
    for (auto* child : root.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
            return true;
        if (containsButtonWithText (*child, text))
            return true;
    }
    return false;
}

juce::Point<float> centreIn (juce::Component& root, juce::Component& c)
{
    // getBounds() is relative to the parent, so the parent is the source of the conversion and the
    // component must have one. Bounds (10, 20, 30, 40) in a parent at (100, 50) of the root become
    // (110, 70, 30, 40), with the centre at (125, 90).
    return root.getLocalArea (c.getParentComponent(), c.getBounds()).getCentre().toFloat();
}
} // namespace

TEST (StandaloneWindowOnDisplay, HasNoOptionsButtonNoNotificationBarAndTheHolderIsCurrent)
{
    StandaloneOnScreen s;
    ASSERT_NE (s.window->getEditor(), nullptr);
    EXPECT_FALSE (containsButtonWithText (*s.window, "Options"));
    EXPECT_FALSE (containsButtonWithText (*s.window, "Settings..."));
    EXPECT_EQ (getCurrentStandaloneHolder(), &s.window->getPluginHolder());
    // 640 is the height the editor gives itself, so any strip or bar added around it would make
    // the content taller.
    EXPECT_EQ (s.window->getContentComponent()->getHeight(), 640) << "the content is the editor alone";
    EXPECT_EQ (s.window->getContentComponent()->getWidth(), 1000);
    EXPECT_EQ (s.window->getAudioProcessor()->wrapperType, juce::AudioProcessor::wrapperType_Standalone);

    // Destroyed by hand so that the holder can be checked after the window's end; the fixture's
    // own reset then finds an empty pointer.
    s.window.reset();
    EXPECT_EQ (getCurrentStandaloneHolder(), nullptr);
}

TEST (StandaloneWindowOnDisplay, StoresItsPositionAndTheNextWindowComesBackThere)
{
    juce::PropertySet settings;
    {
        // The inner scope closes the first window before the settings are read and before the
        // second window opens. The PropertySet lies outside it and carries the position across.
        StandaloneOnScreen s (false, &settings);
        s.window->setTopLeftPosition (130, 90);
        krtest::pumpMessagesFor (100);
    }
    // The default of -1 tells a key that was never written from a stored position.
    EXPECT_EQ (settings.getIntValue ("windowX", -1), 130);
    EXPECT_EQ (settings.getIntValue ("windowY", -1), 90);

    StandaloneOnScreen again (false, &settings);
    EXPECT_EQ (again.window->getPosition(), juce::Point<int> (130, 90));

    // A stored position off screen is pulled back onto it.
    settings.setValue ("windowX", 99999);
    settings.setValue ("windowY", 99999);
    again.window.reset();
    StandaloneOnScreen third (false, &settings);
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_TRUE (screen.contains (third.window->getBounds())) << third.window->getBounds().toString();
}

TEST (StandaloneWindowOnDisplay, TheConfigurationMenuOpensTheDialogAndOkFadesItOutUntilTheNextRequest)
{
    StandaloneOnScreen s;
    auto& editor = s.editor();
    auto* menu = s.bar().getConfigMenu();
    ASSERT_NE (menu, nullptr) << "the stand-alone bar has the menu also in mode 2";
    ASSERT_EQ (s.bar().getAudioSettingsDialog(), nullptr) << "no feedback loop: not opened by itself";

    krtest::PeerMouse mouse (editor);
    mouse.click (centreIn (editor, *menu));
    // The drop-down has to be on screen before its entry can be located and clicked, so the test
    // stops here if it does not open.
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return menu->isDropDownShowing(); }));
    auto& entry = menu->getDropDown().getEntry (PluginTitleBar::ConfigMenu::DropDownMenu::audioSettings);
    ASSERT_TRUE (entry.isVisible());
    EXPECT_EQ (entry.getButtonText(), "Audio/Midi settings...");
    mouse.click (centreIn (editor, entry));
    // The result is not checked here; on a timeout the ASSERT_NE below reports the missing dialog.
    krtest::pumpMessagesUntil ([&] { return s.bar().getAudioSettingsDialog() != nullptr; });

    auto* dialog = s.bar().getAudioSettingsDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getParentComponent(), &editor);
    EXPECT_TRUE (dialog->isShowing());
    // Centred in the 1000 x 640 editor: x = 500 - 225 = 275 and y = 320 - 198 = 122.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (450, 396).withCentre ({ 500, 320 }));
    EXPECT_FLOAT_EQ (dialog->getAlpha(), 1.0f);

    // OK fades it out (a proxy image in its place) and detaches it; the bar keeps it.
    mouse.click (centreIn (editor, dialog->getOkButton()));
    EXPECT_EQ (dialog->getParentComponent(), nullptr);
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating()) << "the fade runs";
    // The fade is left to finish before the next request, so that the reopening is tested without
    // an animation still running.
    krtest::pumpMessagesUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); });
    EXPECT_EQ (s.bar().getAudioSettingsDialog(), dialog);

    // The next request shows the same dialog again, centred, in front.
    dialog->setTopLeftPosition (3, 3);
    // The dialog was just moved to (3, 3) while detached, so the centre checked below can only
    // come from this call placing it again.
    s.bar().openAudioSettings();
    EXPECT_EQ (s.bar().getAudioSettingsDialog(), dialog);
    EXPECT_EQ (dialog->getParentComponent(), &editor);
    EXPECT_TRUE (dialog->isShowing());
    EXPECT_TRUE (dialog->isEnabled());
    EXPECT_EQ (dialog->getBounds().getCentre(), juce::Point<int> (500, 320));
    // JUCE paints children from first to last, so the last child is the one in front.
    EXPECT_EQ (editor.getChildren().getLast(), dialog) << "in front of the editor's children";

    // A parent resize shrinks it to the parent and centres it.
    editor.setSize (400, 300);
    // The parent is smaller than 450 x 396 in both directions, so the dialog fills it completely.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 400, 300));
    editor.setSize (900, 700);
    EXPECT_EQ (dialog->getLocalBounds(), juce::Rectangle<int> (450, 396)) << "the bar's layout gives it the size unit again";
    EXPECT_EQ (dialog->getBounds().getCentre(), juce::Point<int> (450, 350));
}

TEST (StandaloneWindowOnDisplay, AMutedInputThatCouldFeedBackOpensTheSettingsByItself)
{
    StandaloneOnScreen s (true);
    ASSERT_TRUE (s.window->getPluginHolder().getProcessorHasPotentialFeedbackLoop());
    ASSERT_TRUE ((bool) s.window->getPluginHolder().getMuteInputValue().getValue());
    // Nothing has asked for the dialog in this test; it must already exist after the pump in the
    // fixture's constructor.
    auto* dialog = s.bar().getAudioSettingsDialog();
    ASSERT_NE (dialog, nullptr) << "in place of JUCE's notification bar";
    EXPECT_TRUE (dialog->getMuteSwitch().isVisible());
    EXPECT_TRUE (dialog->getMuteSwitch().getToggleState());
}

TEST (AudioSettingsOnDisplay, ARefusedOpenShowsTheWarningAlert)
{
    auto busy = krtest::FakeDeviceSpec {};
    busy.name = "Busy Out";
    busy.openError = "The device is busy";
    auto fine = krtest::FakeDeviceSpec {};
    fine.name = "Fake Out";

    juce::AudioDeviceManager manager;
    // The order of the two specs matters: the working device comes first, and the selection below
    // picks the second.
    krtest::openFakeDevice (manager, std::make_unique<krtest::FakeAudioDeviceType> ("Fake", std::vector<krtest::FakeDeviceSpec> { fine, busy }),
                            48000.0, 256);
    // Declared after the manager it refers to, so it is destroyed before it.
    AudioDeviceDialog dialog (manager, 2, 2, false, false);
    dialog.setItemHeight (18);
    dialog.setSize (450, 300);

    // The synchronous notification makes the panel react inside this call, so the failed open has
    // already happened when the wait for the alert begins.
    dialog.getSettingsPanel()->getOutputDropDown()->setSelectedId (2, juce::sendNotificationSync);

    juce::AlertWindow* alert = nullptr;
    // The alert is a top-level window that the test has no pointer to, so it is looked for among
    // the desktop's components after each round of messages.
    krtest::pumpMessagesUntil ([&]
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* a = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                alert = a;
        return alert != nullptr;
    });
    ASSERT_NE (alert, nullptr) << "shown asynchronously on the desktop";
    EXPECT_EQ (alert->getName(), "Error when trying to open audio device!");
    EXPECT_EQ (alert->getNumButtons(), 1);
    // Ends the alert in place of a click on its button. The pump that follows lets it be taken
    // down before the dialog and the manager go out of scope.
    alert->exitModalState (0);
    krtest::pumpMessagesFor (50);
    manager.closeAudioDevice();
}

TEST (AudioSettingsOnDisplay, PngOfTheDialogOverTheEditorWithTheBassoriaTitleBar)
{
    krtest::PngSheet sheet ("audio-settings-over-editor", 2);
    for (const int theme : { 0, 17 })
    {
        StandaloneOnScreen s;
        auto& editor = s.editor();
        editor.lookAndFeel.setTheme (theme);
        // Changing the theme alters only the look-and-feel's colours; this call tells the
        // components to pick them up.
        editor.sendLookAndFeelChange();

        // As for the bass synthesizer: stereo out, no audio in, MIDI in and out.
        // The fake type joins the holder's manager beside ALSA and JACK.
        auto& manager = s.window->getDeviceManager();
        // Closes whatever the holder opened at start-up, so the fake device is the one the dialog
        // shows.
        manager.closeAudioDevice();
        auto spec = krtest::FakeDeviceSpec {};
        spec.name = "Studio interface";
        spec.outputNames = { "Main L", "Main R", "Phones L", "Phones R" };
        spec.sampleRates = { 44100.0, 48000.0, 96000.0 };
        krtest::openFakeDevice (manager, std::make_unique<krtest::FakeAudioDeviceType> ("Fake", std::vector<krtest::FakeDeviceSpec> { spec }),
                                48000.0, 256, 0, 2);

        s.bar().openAudioSettings();
        auto* dialog = s.bar().getAudioSettingsDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getLocalBounds(), juce::Rectangle<int> (450, 396));
        krtest::pumpMessagesFor (100);

        const auto light = ! editor.lookAndFeel.isDarkTheme();
        for (const float scale : { 1.0f, 2.0f })
        {
            const auto image = krtest::paintToImage (editor, scale);
            // The name comes from light or dark and the scale, not from the theme number. Two
            // light themes in the list would therefore write to the same file; as it stands there
            // are 2 themes x 2 scales = 4 pictures.
            const auto label = juce::String (light ? "light" : "dark") + "-x" + juce::String ((int) scale);
            sheet.add (label, image);
            krtest::writePng (image, "audio-settings-over-editor-" + label);

            // The OK button's body is drawn, the panel under the header is the dialog's, not the editor's.
            const auto ok = editor.getLocalArea (dialog, dialog->getOkButton().getBounds());
            // Both probes are at half height, 3 pixels inside and 6 pixels outside the left edge,
            // which keeps them away from the centred text. The coordinates are the editor's own at
            // either scale; the scale is passed along for the lookup in the image. A difference of
            // up to 3 would count as the same colour.
            EXPECT_FALSE (krtest::coloursMatch (krtest::probe (image, (float) ok.getX() + 3.0f, (float) ok.getCentreY(), scale),
                                                krtest::probe (image, (float) ok.getX() - 6.0f, (float) ok.getCentreY(), scale), 3))
                << "OK has a body of its own";
        }
        s.bar().getAudioSettingsDialog()->dismiss();
        manager.closeAudioDevice();
    }
    sheet.write();
}

#if KR_HAVE_PHASOSCOPE
TEST (StandaloneWindowOnDisplay, ThePhasoscopeWindowShowsItsEditorAndItsTitleBarOpensTheSettings)
{
    // This test does not use the fixture, whose editor() expects a TitleBarEditor, so it sets and
    // clears the flags itself. makeEditor stays unset and the processor supplies its own editor.
    krtest::standaloneTestFlags() = {};
    krtest::standaloneTestFlags().makeProcessor = [] { return new PhasoscopeProcessor(); };
    auto window = std::make_unique<StandaloneWindow> ("KR_Phasoscope_v1", juce::Colours::black, nullptr, false);
    window->setVisible (true);
    krtest::pumpMessagesFor (200);

    auto* editor = dynamic_cast<PhasoscopeEditor*> (window->getEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (containsButtonWithText (*window, "Options"));
    auto* bar = editor->getTitleBar();
    ASSERT_NE (bar, nullptr);
    ASSERT_NE (bar->getConfigMenu(), nullptr);

    // Stereo in and out: the input starts muted and the settings open by themselves.
    ASSERT_TRUE (window->getPluginHolder().getProcessorHasPotentialFeedbackLoop());
    auto* dialog = bar->getAudioSettingsDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getParentComponent(), editor);
    EXPECT_TRUE (dialog->getMuteSwitch().isVisible());
    // The dialog takes its unit from the bar, so it scales with whatever size this editor has.
    EXPECT_EQ (dialog->getSizeUnit(), bar->getSizeUnit());

    // OK, then the menu entry brings the same dialog back.
    dialog->getOkButton().triggerClick();
    // triggerClick is asynchronous, so the dialog is detached only once messages have run.
    krtest::pumpMessagesFor (300);
    EXPECT_EQ (dialog->getParentComponent(), nullptr);
    bar->getConfigMenu()->toggleDropDown();
    krtest::pumpMessagesFor (50);
    bar->getConfigMenu()->getDropDown().getEntry (PluginTitleBar::ConfigMenu::DropDownMenu::audioSettings).triggerClick();
    krtest::pumpMessagesFor (100);
    EXPECT_EQ (bar->getAudioSettingsDialog(), dialog);
    EXPECT_EQ (dialog->getParentComponent(), editor);
    EXPECT_FALSE (bar->getConfigMenu()->isDropDownShowing()) << "the entry closes the drop-down";
    // A fade proxy still running would show up in the pictures below.
    krtest::pumpMessagesUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); });

    for (const float scale : { 1.0f, 2.0f })
        krtest::writePng (krtest::paintToImage (*editor, scale), "audio-settings-over-phasoscope-x" + juce::String ((int) scale));

    window.reset();
    krtest::standaloneTestFlags() = {};
    krtest::pumpMessagesFor (50);
}
#endif

TEST (StandaloneWindowOnDisplay, AnEditorWithoutOurTitleBarGetsASettingsButtonThatOpensTheHoldersDialog)
{
    // The test processor without an editor of its own: the window shows JUCE's
    // generic editor, which has no configuration menu to reach the settings.
    krtest::standaloneTestFlags() = {};
    krtest::standaloneTestFlags().hasInput = true;
    auto window = std::make_unique<StandaloneWindow> ("Generic editor", juce::Colours::black, nullptr, false);
    window->setVisible (true);
    krtest::pumpMessagesFor (100);

    auto* editor = window->getEditor();
    ASSERT_NE (editor, nullptr);
    auto* button = window->getAudioSettingsButton();
    ASSERT_NE (button, nullptr);
    EXPECT_TRUE (button->isShowing());
    EXPECT_EQ (button->getButtonText(), "Audio/MIDI settings...");
    EXPECT_GE (editor->getY(), button->getBottom()) << "the editor sits below the strip";
    // The strip that carries the button adds 30 pixels above the editor, where the window with our
    // title bar adds none.
    EXPECT_EQ (window->getContentComponent()->getHeight(), editor->getHeight() + 30);

    auto countDialogs = []
    {
        int n = 0;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)) != nullptr)
                ++n;
        return n;
    };
    // Taken before the click, so only a dialog opened by the button makes the count go up by one.
    const int before = countDialogs();
    button->triggerClick();
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return countDialogs() == before + 1; })) << "the holder's settings dialog opens";

    // Runs from the last index down, because a dialog that leaves the desktop moves the later ones
    // to lower indices.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)))
            dialog->exitModalState (0);
    // The closed dialog needs messages to go away, and that has to happen before the window and
    // the holder behind it are destroyed.
    krtest::pumpMessagesFor (100);
    window.reset();
    krtest::standaloneTestFlags() = {};
    krtest::pumpMessagesFor (50);
}

TEST (StandaloneWindowOnDisplay, AnEditorWithOurTitleBarGetsNoSettingsButton)
{
    StandaloneOnScreen s;
    // The counterpart of the test above: the bar's configuration menu already leads to the
    // settings, so a button would be a second way.
    EXPECT_EQ (s.window->getAudioSettingsButton(), nullptr);
}

// The dialog re-reads the devices once a second: with the same devices and the
// same default output, a tick repaints nothing, whether a device is open or no
// device type has been chosen yet (the type drop-down then shows no item).
TEST (AudioSettingsOnDisplay, TheOnceASecondRefreshRepaintsNothingWhileTheDevicesStayTheSame)
{
    for (const bool deviceOpen : { true, false })
    {
        SCOPED_TRACE (deviceOpen ? "a device open" : "two device types, none chosen");
        auto fine = krtest::FakeDeviceSpec {};
        fine.name = "Fake Out";
        juce::AudioDeviceManager manager;
        if (deviceOpen)
        {
            krtest::openFakeDevice (manager, std::make_unique<krtest::FakeAudioDeviceType> ("Fake", std::vector<krtest::FakeDeviceSpec> { fine }),
                                    48000.0, 256);
        }
        else
        {
            // The types are only registered and nothing is opened, so the manager has no current
            // device when the dialog is built.
            manager.addAudioDeviceType (std::make_unique<krtest::FakeAudioDeviceType> ("Fake A", std::vector<krtest::FakeDeviceSpec> { fine }));
            manager.addAudioDeviceType (std::make_unique<krtest::FakeAudioDeviceType> ("Fake B", std::vector<krtest::FakeDeviceSpec> { fine }));
        }

        // The scopes nest in order of dependence: the measuring window ends first, then the dialog
        // drops its look-and-feel and is destroyed, and only then do the look-and-feel and the
        // manager go.
        LookAndFeel_KR lookAndFeel;
        {
            AudioDeviceDialog dialog (manager, 2, 2, true, true);
            dialog.setLookAndFeel (&lookAndFeel);
            dialog.setItemHeight (18);
            dialog.setSize (450, 400);
            {
                krtest::IdlePaintWindow window (dialog);
                // The measurement has to span at least one of the once-a-second refreshes, or the
                // zeros below would prove nothing.
                window.measure (1200, 2500);
                // Requests are checked as well as paints, so a repaint that was asked for but not
                // yet carried out also fails the test.
                EXPECT_EQ (window.repaintRequests(), 0) << window.report();
                EXPECT_EQ (window.paints(), 0) << window.report();
            }
            dialog.setLookAndFeel (nullptr);
        }
        manager.closeAudioDevice();
    }
}
