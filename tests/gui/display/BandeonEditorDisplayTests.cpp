// The multiband compressor's window where it needs a real (virtual) display:
// the settings panel opened by the gear and closed by its own button, left
// open by its analyser-mode drop-down and closed by a click into the spectrum
// (keyboard focus needs a focused peer, the panel's fade a proxy image); the
// bypass fade of the spectrum, the band panel and the keyboard; the mono-bus
// rule on the editor's own timer; and the built VST3's editor opened through
// kr-render --editor-png at 800 x 500 and 1600 x 1000 with noise playing.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonEditor.h>
#include <bandeon/editor/BandeonEditorSettingsPanel.h>
#include <bandeon/editor/BandeonSpectrumEditor.h>

#include <EditorPngCommand.h>

#include <ImageProbe.h>
#include <MessageLoop.h>
#include <PeerMouse.h>
#include <PngSheet.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace
{
// A stereo processor at 48 kHz and its editor at 800 x 500 on the display,
// its peer focused as a window manager would focus it.
struct EditorOnScreen
{
    EditorOnScreen()
    {
        processor.getPluginState().setGuiScaleMode (0);
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        editor = std::make_unique<BandeonEditor> (processor);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (*editor, juce::Rectangle<int> (40, 40, 800, 500));
        // The new window's focus arrives as X events of its own, after the
        // server already reports the window focused; handled late they give
        // the focus back to the editor in the middle of a test (closing an
        // open list). The focus is waited for, then the events are let in.
        editor->getPeer()->grabFocus();
        krtest::pumpMessagesUntil ([this] { return editor->hasKeyboardFocus (true); }, 5000);
        krtest::pumpMessagesFor (300);
    }

    ~EditorOnScreen()
    {
        krtest::pumpMessagesFor (50);
        desktop.reset();
        editor.reset();
    }

    juce::Point<float> centreOf (juce::Component& c) const
    {
        return editor->getLocalArea (c.getParentComponent(), c.getBounds()).toFloat().getCentre();
    }

    BandeonProcessor processor;
    std::unique_ptr<BandeonEditor> editor;
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};
} // namespace

TEST (BandeonEditorOnDisplay, TheGearOpensTheSettingsPanelAndItsCloseButtonSetsTheGearOff)
{
    EditorOnScreen s;
    auto& panel = *s.editor->getSettingsPanel();
    auto* gear = s.editor->getSettingsButton();
    ASSERT_NE (gear, nullptr);
    krtest::PeerMouse mouse (*s.editor);
    mouse.stepMs = 15;

    mouse.click (s.centreOf (*gear));
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return panel.isVisible(); }, 5000));
    EXPECT_TRUE (gear->getToggleState());
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (384, 416, 384, 60));
    EXPECT_TRUE (panel.hasKeyboardFocus (true)) << "the open panel takes the focus";

    mouse.click (s.centreOf (panel.getCloseButton()));
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ! panel.isVisible(); }, 5000));
    EXPECT_FALSE (gear->getToggleState()) << "closed by its own button";

    // While the panel's fade-out runs the gear only stays off; afterwards it
    // opens the panel, and closes it again. The close button hid the panel at
    // once and the loop has not run since: the fade cannot have ended yet.
    ASSERT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (&panel));
    mouse.click (s.centreOf (*gear));
    krtest::pumpMessagesFor (20);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (gear->getToggleState());
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (&panel); }, 5000));
    mouse.click (s.centreOf (*gear));
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return panel.isVisible(); }, 5000));
    EXPECT_TRUE (gear->getToggleState());
    krtest::pumpMessagesFor (300);
    mouse.click (s.centreOf (*gear));
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ! panel.isVisible(); }, 5000));
    EXPECT_FALSE (gear->getToggleState());
    krtest::pumpMessagesFor (300);
}

TEST (BandeonEditorOnDisplay, TheModeDropDownLeavesThePanelOpenAndAClickIntoTheSpectrumClosesIt)
{
    EditorOnScreen s;
    auto& panel = *s.editor->getSettingsPanel();
    auto* gear = s.editor->getSettingsButton();
    auto& selector = panel.getAnalyzerModeSelector();
    auto& list = selector.getListBox();
    auto* mode = s.processor.getSpectrumAnalyzerMode();
    krtest::PeerMouse mouse (*s.editor);
    mouse.stepMs = 15;

    mouse.click (s.centreOf (*gear));
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return panel.isVisible(); }, 5000));

    mouse.click (s.centreOf (selector));
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return list.isShowing(); }, 5000));
    EXPECT_EQ (list.getParentComponent(), s.editor.get()) << "the list opens on the editor";
    krtest::pumpMessagesFor (100);
    EXPECT_TRUE (panel.isVisible()) << "the list took the focus; the panel stays";

    // A row of the list: "Stroke" (row 1) is written to the parameter, the panel stays.
    const auto listArea = s.editor->getLocalArea (list.getParentComponent(), list.getBounds()).toFloat();
    const float rowHeight = (float) list.getRowHeight();
    mouse.click ({ listArea.getCentreX(), listArea.getY() + 3.0f + 1.5f * rowHeight });
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return list.getParentComponent() == nullptr; }, 5000));
    krtest::pumpMessagesUntil ([&] { return mode->getStepIndex() == 1; }, 5000);
    krtest::pumpMessagesFor (100); // time for a wrong close of the panel to show
    EXPECT_EQ (mode->getStepIndex(), 1);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (gear->getToggleState());

    // A click into the spectrum, left of every crossover and handle.
    auto* spectrum = s.editor->getSpectrumEditor();
    const auto inSpectrum = s.editor->getLocalArea (spectrum, juce::Rectangle<int> (40, 200, 4, 4)).toFloat().getCentre();
    mouse.click (inSpectrum);
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ! panel.isVisible(); }, 5000));
    EXPECT_FALSE (gear->getToggleState());
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (&panel); }, 5000));

    // Pinned, it stays open under a click into the spectrum and into the band panel.
    mouse.click (s.centreOf (*gear));
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return panel.isVisible(); }, 5000));
    ASSERT_NE (panel.getPinButton(), nullptr);
    mouse.click (s.centreOf (*panel.getPinButton()));
    krtest::pumpMessagesFor (50);
    ASSERT_TRUE (panel.isPinned());
    mouse.click (inSpectrum);
    mouse.click ({ 400.0f, 350.0f });
    krtest::pumpMessagesFor (300);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (gear->getToggleState());
}

TEST (BandeonEditorOnDisplay, BypassFadesThreePartsToAQuarterAndRestoresThemAtOnce)
{
    EditorOnScreen s;
    std::vector<juce::Component*> parts;
    for (int i = 0; i < 3; ++i)
        if (auto* part = s.editor->getFadedPart (i))
            parts.push_back (part);
    ASSERT_GE (parts.size(), 2u) << "at least the spectrum and the band panel";
    for (auto* part : parts)
        ASSERT_FLOAT_EQ (part->getAlpha(), 1.0f);
    auto* bypass = s.processor.getBypass();

    const auto start = juce::Time::getMillisecondCounterHiRes();
    bypass->setStepIndex (1);
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return parts[0]->getAlpha() < 0.99f; }, 5000));
    krtest::pumpMessagesFor (250);
    const double halfway = juce::Time::getMillisecondCounterHiRes() - start;
    // The fade runs on the wall clock: on a loaded machine (or under a
    // sanitizer) the loop may come back late, so "not yet down" is asserted
    // only when the probe really came before the end.
    for (auto* part : parts)
    {
        if (halfway < 450.0)
            EXPECT_GT (part->getAlpha(), 0.3f) << "not yet down after " << halfway << " ms of 600";
        EXPECT_LT (part->getAlpha(), 0.99f) << "fading after " << halfway << " ms";
    }
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return parts[0]->getAlpha() < 0.26f; }, 10000));
    const double done = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_GT (done, 500.0) << "a fade of about 600 ms";
    // Each part has its own fade; the others end within a few messages.
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return std::all_of (parts.begin(), parts.end(), [] (auto* p) { return p->getAlpha() < 0.254f; }); }, 5000));
    for (auto* part : parts)
        EXPECT_NEAR (part->getAlpha(), 0.25f, 0.004f); // alpha is kept in 8 bits

    // Bounds kept; a relayout while bypassed keeps the quarter.
    EXPECT_EQ (parts[0]->getBounds(), juce::Rectangle<int> (0, 65, 768, 259));
    s.editor->resized();
    EXPECT_NEAR (parts[0]->getAlpha(), 0.25f, 0.004f);

    bypass->setStepIndex (0);
    krtest::pumpMessagesFor (10); // the change message only
    for (auto* part : parts)
        EXPECT_FLOAT_EQ (part->getAlpha(), 1.0f) << "restored at once";
}

TEST (BandeonEditorOnDisplay, AMonoBusDisablesWidthWithinOneTimerPeriod)
{
    EditorOnScreen s;
    auto* panel = s.editor->getSpectrumEditor()->getInfoDisplay();
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return panel->width->isEnabled(); }, 5000));

    // The editor's 240 ms timer is measured against a timer of our own,
    // started with the change and 40 ms longer: JUCE calls due timers in the
    // order they fall due, so the editor's next tick comes before ours
    // however late a loaded machine delivers both, and a wall-clock bound
    // would only measure the machine.
    struct OneShot : juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            onFire();
            fired = true;
        }
        std::function<void()> onFire;
        bool fired = false;
    } onePeriodLater;
    bool disabledInTime = false;
    onePeriodLater.onFire = [&] { disabledInTime = ! panel->width->isEnabled(); };

    // The host changes the layout while the window is open.
    s.processor.setPlayConfigDetails (1, 1, 48000.0, 512);
    onePeriodLater.startTimer (240 + 40);
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return onePeriodLater.fired; }, 5000));
    EXPECT_TRUE (disabledInTime) << "within one timer period";
    EXPECT_FALSE (panel->width->isEnabled());

    s.processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return panel->width->isEnabled(); }, 5000));
    EXPECT_TRUE (s.processor.isEditorShowing());
}

//==============================================================================
#if defined(KR_VST3_BUNDLE_Bandeon)
namespace
{
juce::Image runCommand (const juce::String& name, float scale, const juce::String& signal)
{
    const auto png = krtest::guiPngFolder().getChildFile (name + ".png");
    png.deleteFile();
    juce::StringArray args { KR_VST3_BUNDLE_Bandeon, "--editor-png", png.getFullPathName(),
                             "--editor-scale", juce::String (scale) };
    if (signal.isNotEmpty())
        args.addArray ({ "--editor-signal", signal });
    EXPECT_EQ (kr::render::runEditorPngCommand (args), 0);
    return juce::ImageFileFormat::loadFrom (png);
}

int distinctColours (const juce::Image& image, juce::Rectangle<int> area, float scale)
{
    std::set<juce::uint32> colours;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            colours.insert (krtest::probe (image, (float) x + 0.5f, (float) y + 0.5f, scale).getARGB());
    return (int) colours.size();
}

// Mean brightness of the spectrum's lower third, where a filled curve of noise
// at -26 dBFS shows and silence leaves the background gradient.
float meanBrightness (const juce::Image& image, juce::Rectangle<int> area, float scale)
{
    double sum = 0;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
        {
            sum += krtest::probe (image, (float) x + 0.5f, (float) y + 0.5f, scale).getPerceivedBrightness();
            ++count;
        }
    return count > 0 ? (float) (sum / count) : 0.0f;
}
} // namespace

TEST (BandeonEditorOnDisplay, TheBuiltPluginsEditorOpensAtBothScalesWithNoisePlaying)
{
    struct Area
    {
        const char* what;
        juce::Rectangle<int> bounds;
    } areas[] = {
        { "title bar", { 0, 0, 800, 64 } },
        { "spectrum", { 0, 65, 768, 259 } },
        { "band panel", { 0, 340, 800, 160 } },
        { "settings bar", { 449, 479, 351, 21 } },
    };
    const juce::Rectangle<int> lowerSpectrum (200, 240, 500, 70);
    const auto silence = runCommand ("bandeon-editor-vst3-silence", 1.0f, "silence");
    ASSERT_TRUE (silence.isValid());

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = runCommand ("bandeon-editor-vst3-stereo-scale" + juce::String ((int) scale), scale, "stereo");
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), (int) (800 * scale));
        EXPECT_EQ (image.getHeight(), (int) (500 * scale));
        for (const auto& area : areas)
            EXPECT_GT (distinctColours (image, area.bounds, scale), 8) << area.what;
        // The two sines and the noise fill the lower spectrum with the curve's
        // lighter area, which silence leaves empty.
        if (scale == 1.0f)
            EXPECT_GT (std::abs (meanBrightness (image, lowerSpectrum, scale) - meanBrightness (silence, lowerSpectrum, 1.0f)), 0.02f);
    }
}
#endif
