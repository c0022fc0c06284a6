// The Bassoria editor under a display: opened from the built VST3 bundle at
// scales 1 and 2 (size and PNGs), painted in a dark and a light theme at both
// scales for a person to look at, what the screen shows after the live
// displays moved against a full paint, each live display repainted by a new
// value while the rest stays quiet, the folding columns' 400 ms height
// slide and the jump of a width change, the FX and Arp buttons clicked
// through the window's peer, and the undo shortcut flashing its button.
#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/ArpeggiatorPanel.h>
#include <bassoria/editor/BassoriaEditor.h>
#include <bassoria/editor/BassoriaEditorSettingsPanel.h>
#include <bassoria/editor/BassoriaTitleBar.h>
#include <bassoria/editor/EnvPanel.h>
#include <bassoria/editor/FoldingPanel.h>
#include <bassoria/editor/GatePanel.h>
#include <bassoria/editor/LFOPanel.h>

#include <EditorPngCommand.h>
#include <XWindowPixels.h>
#include <core/state/PluginState.h>

#include <IdlePaintCounter.h>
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

/** The editor at a host's scale (AudioProcessorEditor::setScaleFactor) in a
    frame of its scaled size on the desktop, as a host embeds it, with the
    LFOs, the envelope and the gate on and a key held. blocks() renders on the
    calling thread, so that what the live values become is the same on every
    run. */
struct PlayingOnDesktop
{
    PlayingOnDesktop (int theme, float scale)
    {
        processor.getPluginState().setGuiScaleMode (0);
        processor.getPluginState().setGuiColourTheme (theme);
        for (const char* id : { "LFO1Enbl", "LFO2Enbl", "Env1Enable", "Gat1Enable" })
            processor.findParameter (id)->setStepIndex (1);
        processor.setPlayConfigDetails (0, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        processor.keyboardState.noteOn (1, 36, 0.8f);

        editor = std::make_unique<BassoriaEditor> (processor);
        editor->setScaleFactor (scale);
        frame.setOpaque (true);
        frame.addAndMakeVisible (*editor);
        const auto size = editor->getBoundsInParent();
        juce::Desktop::setMousePosition ({ 3100, 2300 });
        desktop = std::make_unique<krtest::ScopedOnDesktop> (frame, juce::Rectangle<int> (20, 20, size.getWidth(), size.getHeight()));
        krtest::pumpMessagesFor (300);
    }
    ~PlayingOnDesktop()
    {
        desktop.reset();
        editor.reset();
        processor.keyboardState.allNotesOff (1);
        processor.releaseResources();
    }

    void blocks (int count)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < count; ++i)
        {
            buffer.clear();
            midi.clear();
            processor.processBlock (buffer, midi);
        }
    }

    /** Runs the loop until the panels' timers show the live values (levels by
        the indicators' rules, the gate's step), then lets the window paint. */
    bool waitForTheLiveValues()
    {
        auto& readouts = processor.getReadouts();
        auto* column = editor->getRightColumn();
        auto* lfo1 = dynamic_cast<LFOPanel*> (column->getPanel (0));
        auto* lfo2 = dynamic_cast<LFOPanel*> (column->getPanel (1));
        auto* env = dynamic_cast<EnvPanel*> (column->getPanel (2));
        auto* gate = dynamic_cast<GatePanel*> (column->getPanel (3));
        if (lfo1 == nullptr || lfo2 == nullptr || env == nullptr || gate == nullptr)
            return false;
        const auto bipolar = [] (float v) { return juce::jlimit (0.0f, 1.0f, 0.5f * v + 0.5f); };
        const bool shown = krtest::pumpMessagesUntil ([&] {
            return lfo1->indicator->getLevel() == bipolar (readouts.lfoDisplay[0].load())
                   && lfo2->indicator->getLevel() == bipolar (readouts.lfoDisplay[1].load())
                   && env->indicator->getLevel() == readouts.envelopeDisplay.load()
                   && gate->indicator->getLevel() == 0.5f * readouts.gateDisplayValue.load() + 0.5f
                   && gate->stepEditor->getHighlightedStep() == readouts.gateDisplayStep.load();
        });
        krtest::pumpMessagesFor (150);
        return shown;
    }

    /** What the X server shows of the frame's window. */
    juce::Image screen() const
    {
        kr::render::WindowPixels pixels;
        std::string error;
        auto* peer = frame.getPeer();
        if (peer == nullptr
            || ! kr::render::readWindowPixels ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(), pixels, error))
        {
            ADD_FAILURE() << "the window cannot be read: " << error;
            return {};
        }
        juce::Image image (juce::Image::ARGB, pixels.width, pixels.height, false);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) pixels.argb[(size_t) (y * pixels.width + x)]));
        return image;
    }

    /** The whole frame painted at once. */
    juce::Image fullPaint() { return frame.createComponentSnapshot (frame.getLocalBounds(), true, 1.0f); }

    BassoriaProcessor processor;
    juce::Component frame;
    std::unique_ptr<BassoriaEditor> editor;
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};

/** The largest difference of one colour channel between two images of one
    size, and how many pixels differ by more than the tolerance. */
struct ImageDifference
{
    int largest = 0, pixelsBeyond = 0;
    juce::Point<int> firstBeyond { -1, -1 };
};

ImageDifference compareImages (const juce::Image& a, const juce::Image& b, int tolerance)
{
    ImageDifference d;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int m = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()));
            d.largest = juce::jmax (d.largest, m);
            if (m > tolerance && d.pixelsBeyond++ == 0)
                d.firstBeyond = { x, y };
        }
    return d;
}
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

// The live displays move by repainting parts of the window: after they have
// moved, silent and with a held note, what the screen shows is what one paint
// of the whole editor gives (within 2 levels per channel). The screen images
// go to PNG files for a person to look at and to compare across versions.
TEST (BassoriaEditorOnDisplay, AfterTheLiveDisplaysMovedTheScreenShowsAFullPaint)
{
    const int light = krtest::firstTheme (false);
    ASSERT_GE (light, 0);
    for (int theme : { 0, light })
        for (float scale : { 1.0f, 2.0f })
        {
            PlayingOnDesktop window (theme, scale);
            const juce::String name = juce::String (window.editor->getBassoriaLookAndFeel().isDarkTheme() ? "dark" : "light")
                                      + "-x" + juce::String ((int) scale);
            SCOPED_TRACE (name);
            const auto check = [&window] (const juce::String& picture) {
                SCOPED_TRACE (picture);
                const auto screen = window.screen();
                const auto painted = window.fullPaint();
                ASSERT_EQ (screen.getBounds(), painted.getBounds());
                krtest::writePng (screen, "bassoria-screen-" + picture);
                const auto d = compareImages (screen, painted, 2);
                EXPECT_EQ (d.pixelsBeyond, 0) << "largest difference " << d.largest << ", first at " << d.firstBeyond.toString();
                if (d.pixelsBeyond > 0)
                    krtest::writePng (painted, "bassoria-screen-" + picture + "-full-paint");
            };

            ASSERT_TRUE (window.waitForTheLiveValues());
            check ("silent-" + name);

            window.blocks (40); // the note's attack: the envelope and LFOs move, the gate steps
            ASSERT_TRUE (window.waitForTheLiveValues());
            window.blocks (23);
            ASSERT_TRUE (window.waitForTheLiveValues());
            check ("held-" + name);

            // The gate's step editor, unfolded, with its playing step moving.
            // The slide moves the panels through repaints of many areas, and
            // JUCE's renderer gives some curved edges and gradients a few
            // levels apart depending on where an area starts: the window is
            // painted whole once after it.
            ASSERT_TRUE (window.editor->showGatePanel (false));
            ASSERT_TRUE (krtest::pumpMessagesUntil ([&] {
                return ! juce::Desktop::getInstance().getAnimator().isAnimating (window.editor->getRightColumn()->getPanel (3));
            }));
            window.editor->repaint();
            window.blocks (17);
            ASSERT_TRUE (window.waitForTheLiveValues());
            window.blocks (29);
            ASSERT_TRUE (window.waitForTheLiveValues());
            check ("held-gate-" + name);
        }
}

namespace
{
/** The paints of one component (by class and its parent's class) in a paint
    counter's report; -1 when it is not there. */
int paintsIn (const juce::String& report, const juce::String& component)
{
    for (const auto& line : juce::StringArray::fromLines (report))
        if (line.startsWith (component + ":"))
            return line.fromLastOccurrenceOf (",", false, false).trim().getIntValue();
    return -1;
}

struct NewValueCase
{
    const char* name;
    const char* display; // as the paint counter names it
    std::function<void (BassoriaProcessor&)> change;
};

class BassoriaLiveDisplay : public ::testing::TestWithParam<NewValueCase>
{
};
} // namespace

// A quiet editor (the sources on, no audio) whose live value changes once:
// the display that shows it repaints, however little else does.
TEST_P (BassoriaLiveDisplay, ANewValueStillRepaintsItsDisplay)
{
    BassoriaProcessor processor;
    processor.getPluginState().setGuiScaleMode (0);
    for (const char* id : { "LFO1Enbl", "LFO2Enbl", "Env1Enable", "Gat1Enable" })
        processor.findParameter (id)->setStepIndex (1);
    BassoriaEditor editor (processor);
    if (juce::String (GetParam().display).startsWith ("GateEditor"))
        editor.showGatePanel (false);
    if (juce::String (GetParam().display).startsWith ("VcfResponseGraph"))
        editor.setSize (1150, 1000); // the filter panel shows its graph when tall

    krtest::IdlePaintWindow window (editor);
    window.measure (1500, 600, [&] { GetParam().change (processor); });
    EXPECT_GT (paintsIn (window.report(), GetParam().display), 0) << window.report();
}

INSTANTIATE_TEST_SUITE_P (
    Values, BassoriaLiveDisplay,
    ::testing::Values (
        NewValueCase { "FirstLfo", "EnvelopeIndicator in LFOPanel", [] (BassoriaProcessor& p) { p.getReadouts().lfoDisplay[0].store (0.8f); } },
        NewValueCase { "Envelope", "EnvelopeIndicator in EnvPanel", [] (BassoriaProcessor& p) { p.getReadouts().envelopeDisplay.store (0.6f); } },
        NewValueCase { "GateOutput", "EnvelopeIndicator in GatePanel", [] (BassoriaProcessor& p) { p.getReadouts().gateDisplayValue.store (0.9f); } },
        NewValueCase { "GateStep", "GateEditor in GatePanel", [] (BassoriaProcessor& p) { p.getReadouts().gateDisplayStep.store (3); } },
        NewValueCase { "FilterCutoff", "VcfResponseGraph in VCFPanel", [] (BassoriaProcessor& p) { p.findParameter ("V1VCFNote")->setRealValue (30.0f); } }),
    [] (const ::testing::TestParamInfo<NewValueCase>& info) { return std::string (info.param.name); });

// With a popup open and nothing new to show (no audio, the arpeggiator off,
// its lamp and the meters at rest), once the popup's fade has ended the
// editor paints nothing.
TEST (BassoriaEditorOnDisplay, AQuietEditorWithAPopupOpenPaintsNothing)
{
    for (const bool arpeggiator : { false, true })
    {
        SCOPED_TRACE (arpeggiator ? "arpeggiator" : "settings");
        BassoriaProcessor processor;
        processor.getPluginState().setGuiScaleMode (0);
        BassoriaEditor editor (processor);
        krtest::IdlePaintWindow window (editor);
        if (arpeggiator)
            editor.toggleArpeggiatorPopup();
        else
            editor.toggleSettingsPopup();
        window.measure (1500, 2000);
        EXPECT_TRUE (arpeggiator ? editor.getArpeggiatorPanel()->isVisible() : editor.getSettingsPanel()->isVisible());
        EXPECT_EQ (window.paints(), 0) << window.report();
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
