// The Bassoria editor under a display: opened from the built VST3 bundle at
// scales 1 and 2 (size and PNGs), painted in a dark and a light theme at both
// scales for a person to look at, the folding columns' 400 ms height slide and
// the jump of a width change, the FX and Arp buttons clicked through the
// window's peer, and the undo shortcut flashing its button.
#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/ArpeggiatorPanel.h>
#include <bassoria/editor/BassoriaEditor.h>
#include <bassoria/editor/BassoriaEditorSettingsPanel.h>
#include <bassoria/editor/BassoriaTitleBar.h>
#include <bassoria/editor/FoldingPanel.h>

#include <EditorPngCommand.h>
#include <core/state/PluginState.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <PngSheet.h>
#include <common/MessagePump.h>
#include <common/SteppedUndoClock.h>

#include <gtest/gtest.h>

namespace
{
int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

bool looksLikeWood (juce::Colour c)
{
    return c.getRed() > c.getBlue() + 15 && c.getRed() >= c.getGreen() && c.getRed() > 25;
}

/** A processor and its editor in a window of the default size. */
struct OnDesktop
{
    explicit OnDesktop (int theme = -1)
    {
        processor.getPluginState().setGuiScaleMode (0);
        if (theme >= 0)
            processor.getPluginState().setGuiColourTheme (theme);
        editor = std::make_unique<BassoriaEditor> (processor);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (*editor, juce::Rectangle<int> (20, 20, 1150, 430));
        krtest::pumpMessagesFor (50);
    }
    ~OnDesktop()
    {
        desktop.reset();
        editor.reset();
    }

    BassoriaProcessor processor;
    std::unique_ptr<BassoriaEditor> editor;
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};
} // namespace

#if defined(KR_VST3_BUNDLE_Bassoria)
TEST (BassoriaEditorOnDisplay, TheHostedEditorOpensAtTheDefaultSizeAtScalesOneAndTwo)
{
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto png = krtest::guiPngFolder().getChildFile ("bassoria-editor-hosted-scale" + juce::String ((int) scale) + ".png");
        png.deleteFile();
        ASSERT_EQ (kr::render::runEditorPngCommand ({ KR_VST3_BUNDLE_Bassoria, "--editor-png", png.getFullPathName(),
                                                     "--editor-scale", juce::String (scale) }),
                   0);
        const auto image = juce::ImageFileFormat::loadFrom (png);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), (int) (1150 * scale));
        EXPECT_EQ (image.getHeight(), (int) (430 * scale));

        // Named points at scale-1 coordinates: the wood strips at both sides,
        // the enabled mark of the first oscillator's ribbon (x 34..53, y 76).
        EXPECT_TRUE (looksLikeWood (krtest::probe (image, 12.0f, 250.0f, scale))) << krtest::argbText (krtest::probe (image, 12.0f, 250.0f, scale));
        EXPECT_TRUE (looksLikeWood (krtest::probe (image, 1137.0f, 250.0f, scale)));
        // The third oscillator starts disabled: its ribbon (y 287) has no mark.
        const auto mark = krtest::probe (image, 43.5f, 94.0f, scale);
        const auto noMark = krtest::probe (image, 43.5f, 287.0f + 18.0f, scale);
        EXPECT_GT (colourDistance (mark, noMark), 150) << krtest::argbText (mark) << " " << krtest::argbText (noMark);
        EXPECT_GT (mark.getSaturation(), 0.3f) << krtest::argbText (mark);
    }
}
#endif

TEST (BassoriaEditorOnDisplay, PicturesInADarkAndALightThemeAtScalesOneAndTwo)
{
    const int light = krtest::firstTheme (false);
    ASSERT_GE (light, 0);
    for (int theme : { 0, light })
    {
        OnDesktop window (theme);
        auto& editor = *window.editor;
        const bool dark = editor.getBassoriaLookAndFeel().isDarkTheme();
        EXPECT_EQ (dark, theme == 0);
        const auto background = editor.getBassoriaLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        for (float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (theme) + " x" + juce::String (scale));
            const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
            krtest::writePng (image, juce::String ("bassoria-editor-") + (dark ? "dark" : "light") + "-x" + juce::String ((int) scale));
            EXPECT_EQ (image.getWidth(), (int) (1150 * scale));
            EXPECT_TRUE (looksLikeWood (krtest::probe (image, 12.0f, 250.0f, scale)));
            // Between the wood and the left column, the shadow darkens the background.
            const auto shadowed = krtest::probe (image, 26.0f, 250.0f, scale);
            EXPECT_LT (shadowed.getBrightness(), background.getBrightness());
        }
    }
}

TEST (BassoriaEditorOnDisplay, OpeningATabSlidesTheHeightsAndAWidthChangeJumps)
{
    OnDesktop window;
    auto& editor = *window.editor;
    auto* column = editor.getLeftColumn();
    auto* panel = column->getPanel (1);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    ASSERT_EQ (panel->getHeight(), 28);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (editor.showVcoPanel (1));
    EXPECT_TRUE (animator.isAnimating (panel));
    // The slide runs on the wall clock, and a loaded machine (or a sanitizer)
    // delivers its steps late: the first step is waited for, and is asserted
    // to be an intermediate height only when it came well before the slide's
    // 400 ms were over; the end has a generous deadline.
    int firstStep = 0;
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return (firstStep = panel->getHeight()) > 28; }, 5000)) << "sliding open";
    const double firstStepAt = juce::Time::getMillisecondCounterHiRes() - start;
    if (firstStepAt < 250.0)
        EXPECT_LT (firstStep, 171) << "an intermediate height after " << firstStepAt << " ms";
    while (animator.isAnimating (panel) && juce::Time::getMillisecondCounterHiRes() - start < 10000.0)
        krtest::pumpMessagesFor (10);
    const double took = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_EQ (panel->getHeight(), 171);
    EXPECT_FALSE (animator.isAnimating (panel)) << "ended after " << took << " ms";
    EXPECT_GE (took, 300.0) << "JUCE's animator ends its last step early";

    // A zoom changes the width: every panel jumps to its new place.
    editor.setSize (1400, 600);
    EXPECT_FALSE (animator.isAnimating (panel));
    EXPECT_EQ (panel->getWidth(), 25 * editor.getSizeUnit() - editor.getSizeUnit() / 3 - editor.getSizeUnit());
}

TEST (BassoriaEditorOnDisplay, TheFxAndArpButtonsShowAtMostOnePopup)
{
    OnDesktop window;
    auto& editor = *window.editor;
    auto* bar = editor.getBassoriaTitleBar();
    auto* settings = editor.getSettingsPanel();
    auto* arp = editor.getArpeggiatorPanel();

    const auto click = [] (juce::Component& button) {
        krtest::PeerMouse mouse (button);
        mouse.click (mouse.centre());
        krtest::pumpMessagesFor (30);
    };

    click (*bar->getFxButton());
    EXPECT_TRUE (settings->isVisible());
    EXPECT_EQ (settings->getBounds(), juce::Rectangle<int> (62, 76, 1026, 342)) << "centred under the title bar";
    krtest::pumpMessagesFor (100);
    krtest::writePng (editor.createComponentSnapshot (editor.getLocalBounds()), "bassoria-editor-settings-popup");

    click (*bar->getArpButton());
    EXPECT_TRUE (arp->isVisible());
    EXPECT_FALSE (settings->isVisible());
    EXPECT_EQ (arp->getBounds(), juce::Rectangle<int> (63, 76, 1024, 271)) << "between the wood, from the bar to u/2 above the keys";
    // The settings ignore their button until their fade-out has ended.
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (settings); }, 5000));
    krtest::pumpMessagesFor (100);
    krtest::writePng (editor.createComponentSnapshot (editor.getLocalBounds()), "bassoria-editor-arp-popup");

    click (*bar->getFxButton());
    EXPECT_TRUE (settings->isVisible());
    EXPECT_FALSE (arp->isVisible());
    krtest::pumpMessagesFor (400);
    click (*bar->getFxButton());
    EXPECT_FALSE (settings->isVisible());
    EXPECT_FALSE (arp->isVisible());
}

TEST (BassoriaEditorOnDisplay, CtrlZUndoesTheLastChangeAndFlashesTheUndoButton)
{
    OnDesktop window;
    auto& editor = *window.editor;
    auto& state = window.processor.getPluginState();
    auto* level = window.processor.findParameter ("MasterLevel");
    ASSERT_NE (level, nullptr);
    const int before = level->getStepIndex();

    krtest::SteppedUndoClock clock (state);
    clock.passThePause(); // an undo step opens after 151 quiet milliseconds
    level->setStepIndex ((juce::uint16) (before + 5));
    state.processPendingChanges();
    ASSERT_TRUE (state.canUndo());
    krtest::pumpMessagesFor (50); // the state's change message enables the undo button

    editor.setKeyState ({ [] (int key) { return key == 'z'; }, [] { return true; } });
    EXPECT_TRUE (editor.keyStateChanged (true, &editor));
    EXPECT_EQ (level->getStepIndex(), before);
    EXPECT_LT (editor.getBassoriaTitleBar()->getUndoButton()->getAnimationValue(), -0.5f) << "pressed at once, fading";
}

TEST (BassoriaEditorOnDisplay, ARibbonClickThroughThePeerFlipsItsTab)
{
    OnDesktop window;
    auto* column = window.editor->getRightColumn();
    ASSERT_TRUE (column->isTabOpen (0));
    {
        krtest::PeerMouse mouse (*column->getRibbon (3));
        mouse.click (mouse.centre());
    }
    EXPECT_TRUE (column->isTabOpen (3)) << "the gate opens";
    EXPECT_FALSE (column->isTabOpen (0)) << "the first LFO folds";
    {
        krtest::PeerMouse mouse (*column->getRibbon (3));
        mouse.click ({ 5.0f, 5.0f });
    }
    EXPECT_FALSE (column->isTabOpen (3));
    EXPECT_TRUE (column->isTabOpen (0)) << "the top tab comes back";
    krtest::pumpMessagesFor (500);
}
