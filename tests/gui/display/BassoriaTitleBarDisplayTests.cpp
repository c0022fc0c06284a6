// The synthesizer's title bar in a window on a (virtual) display, driven
// through the peer's mouse: its own buttons take their clicks where the row
// puts them, and the FX and Arp buttons over the real settings and
// arpeggiator popups keep at most one of them open.
#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/ArpeggiatorPanel.h>
#include <bassoria/editor/BassoriaEditorSettingsPanel.h>
#include <bassoria/editor/BassoriaPanelHost.h>
#include <bassoria/editor/BassoriaTitleBar.h>
#include <bassoria/editor/LookAndFeel_Bassoria.h>

#include <chrome/PresetSelector.h>
#include <chrome/VersionInfoDisplay.h>

#include <PeerMouse.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
/** A 4 x 4 PNG, enough for a logo button. */
juce::MemoryBlock logoPng()
{
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    image.clear (image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

struct CountingPatchActions : public BassoriaTitleBar::PatchActions
{
    void randomizePatch() override { ++randomized; }
    void resetPatch() override { ++resets; }
    int randomized = 0, resets = 0;
};

/** The editor's stand-in on the display: the bar at the top as the editor
    places it at its default size, the two popups as hidden children. */
struct EditorWindow : public juce::Component,
                      public BassoriaPanelHost
{
    EditorWindow()
    {
        PluginTitleBar::VersionInfoDisplay::setServerOriginForTesting ("https://127.0.0.1:1");
        setLookAndFeel (&lookAndFeel);
        setOpaque (true);
        setSize (1150, 600);

        const auto logo = logoPng();
        bar = std::make_unique<BassoriaTitleBar> ("Bassoria", &processor.getPluginState(), &processor, this, nullptr, 0,
                                                  logo.getData(), (int) logo.getSize(), "1.1.2", juce::String());
        bar->setOpaque (false);
        addAndMakeVisible (*bar);
        bar->setSizeUnit (19);
        bar->setBounds (12, 0, 1150 - 24, 4 * 19);

        addChildComponent (settings);
        addChildComponent (arpeggiator);
        settings.setSizeUnit (19);
        arpeggiator.setSizeUnit (19);
        bar->setPopupPanels (&settings, &arpeggiator);

        auto actions = std::make_unique<CountingPatchActions>();
        patchActions = actions.get();
        bar->setPatchActions (std::move (actions));

        desktop = std::make_unique<krtest::ScopedOnDesktop> (*this, juce::Rectangle<int> (30, 30, 1150, 600));
        krtest::pumpMessagesFor (50);
        getPeer()->grabFocus();
        krtest::pumpMessagesUntil ([this] { return getPeer()->isFocused(); }, 5000);
        krtest::pumpMessagesFor (100);
    }

    ~EditorWindow() override
    {
        mouse.reset();
        desktop.reset();
        removeAllChildren();
        bar.reset();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    juce::Component* getPopupParent() override { return this; }
    juce::Component* getTitleBar() override { return bar.get(); }
    bool showVcoPanel (int) override { return false; }
    bool showVcnPanel (bool) override { return false; }
    bool showLfoPanel (int) override { return false; }
    bool showEnvPanel (bool) override { return false; }
    bool showGatePanel (bool) override { return false; }

    /** Clicks the middle of a bar control. */
    void click (juce::Component& control)
    {
        mouse->click (getLocalArea (control.getParentComponent(), control.getBounds()).getCentre().toFloat());
        krtest::pumpMessagesFor (30);
    }

    BassoriaProcessor processor;
    LookAndFeel_Bassoria lookAndFeel;
    std::unique_ptr<BassoriaTitleBar> bar;
    BassoriaEditor::SettingsPanel settings { processor, *this };
    ArpeggiatorPanel arpeggiator { processor, *this };
    CountingPatchActions* patchActions = nullptr;
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
    std::unique_ptr<krtest::PeerMouse> mouse = std::make_unique<krtest::PeerMouse> (*this);
};
} // namespace

TEST (BassoriaTitleBarOnDisplay, TheBarsOwnButtonsTakeTheirClicks)
{
    EditorWindow w;

    w.click (*w.bar->getRandomizeButton());
    EXPECT_EQ (w.patchActions->randomized, 1);
    w.click (*w.bar->getResetButton());
    EXPECT_EQ (w.patchActions->resets, 1);

    w.click (*w.bar->getNextProgramButton());
    ASSERT_NE (w.bar->getProgramBrowser(), nullptr) << "the first click makes the browser";
    EXPECT_FALSE (w.bar->getProgramBrowser()->getComponent()->isVisible());

    w.click (*w.bar->getEditNameButton());
    EXPECT_TRUE (w.bar->getPresetSelector()->isEditing());
}

TEST (BassoriaTitleBarOnDisplay, FxAndArpKeepAtMostOnePopupOpen)
{
    EditorWindow w;
    auto& fx = *w.bar->getFxButton();
    auto& arp = *w.bar->getArpButton();
    auto settingsOpen = [&] { return w.settings.isVisible(); };
    auto arpeggiatorOpen = [&] { return w.arpeggiator.isVisible(); };

    w.click (arp);
    ASSERT_TRUE (krtest::pumpMessagesUntil (arpeggiatorOpen));
    EXPECT_FALSE (settingsOpen());

    // FX over the open arpeggiator: the settings open, the arpeggiator goes.
    w.click (fx);
    ASSERT_TRUE (krtest::pumpMessagesUntil (settingsOpen));
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ! arpeggiatorOpen(); }));

    // FX again closes the settings and leaves the arpeggiator closed.
    w.click (fx);
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ! settingsOpen(); }));
    // A panel ignores its button while it fades out: wait for the fade's end,
    // however late a loaded machine's timer delivers it.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ! animator.isAnimating (&w.settings); }));
    EXPECT_FALSE (arpeggiatorOpen());

    // And the reverse: Arp over open settings.
    w.click (fx);
    ASSERT_TRUE (krtest::pumpMessagesUntil (settingsOpen));
    w.click (arp);
    ASSERT_TRUE (krtest::pumpMessagesUntil (arpeggiatorOpen));
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ! settingsOpen(); }));
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ! animator.isAnimating (&w.settings); }));
    EXPECT_TRUE (arpeggiatorOpen());
    EXPECT_FALSE (settingsOpen());
}
