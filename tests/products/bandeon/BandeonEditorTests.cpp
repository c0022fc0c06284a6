// The multiband compressor's window without a display: its layout from the
// unit at two sizes and with the limiter column, the DSP text, the program
// shortcuts, the editor-showing flag, the mono bus rule, the settings bar and
// settings panel painting, and pictures with noise playing in a dark and a
// light theme.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonEditor.h>
#include <bandeon/editor/BandeonEditorSettingsBar.h>
#include <bandeon/editor/BandeonEditorSettingsPanel.h>
#include <bandeon/editor/BandeonSpectrumEditor.h>

#include <chrome/PluginTitleBar.h>
#include <core/state/PluginState.h>
#include <gui/dialogs/LocalTooltipWindow.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <PngSheet.h>
#include <common/SteppedUndoClock.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;

// Gives each test a fresh stereo processor with an editor on it. The editor is not on the desktop
// at first, so tests that need it showing put it there themselves, and timer callbacks are called
// by hand instead of being waited for.
class BandeonEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<BandeonProcessor>();
        // State and buses are set up before the editor is built, so that its construction already
        // finds them in place.
        processor->getPluginState().setGuiScaleMode (0);
        prepare (2);
        editor = std::make_unique<BandeonEditor> (*processor);
    }

    void TearDown() override
    {
        // The editor refers to the processor and clears the processor's editor-showing flag in its
        // destructor, so it has to go first.
        editor.reset();
        processor.reset();
    }

    // Uses the same channel count for input and output. The layout is set before prepareToPlay,
    // which then prepares for those buses.
    void prepare (int channels)
    {
        processor->setPlayConfigDetails (channels, channels, sampleRate, 512);
        processor->prepareToPlay (sampleRate, 512);
    }

    // Runs the message loop so that pending asynchronous messages, such as parameter changes,
    // reach the editor before a test checks it.
    void pump (int ms = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // Feeds white noise at -12 dBFS through the processor, in 512-sample blocks.
    void playNoise (double seconds)
    {
        // The buffer always has two channels, so the processor must have been prepared in stereo.
        // It is refilled for every block because processBlock works in place and leaves its output
        // there.
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // The block count is cut to a whole number: 0.02 s is 960 samples or 1.875 blocks, so one
        // block is played. Anything shorter than 512 samples plays nothing.
        for (int b = 0; b < (int) (seconds * sampleRate / 512.0); ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
            processor->processBlock (buffer, midi);
        }
    }

    // A snapshot of every parameter in slot order; comparing two of them shows whether an action
    // moved any parameter at all.
    std::vector<juce::uint16> allSteps() const
    {
        std::vector<juce::uint16> steps;
        for (int slot = 0; slot < processor->getNumParameterSlots(); ++slot)
            steps.push_back (processor->getParameterForSlot (slot)->getStepIndex());
        return steps;
    }

    // The fixed seed gives each test the same noise on every run.
    juce::Random random { 7 };
    std::unique_ptr<BandeonProcessor> processor;
    std::unique_ptr<BandeonEditor> editor;
};

//==============================================================================
struct LayoutRow
{
    int width, height;
    bool limiter;
    // Two different units: the one the window is laid out with, and the spectrum editor's own size
    // for its handles, such as 16 and 14 at 800 x 500.
    int unit, handleUnit;
    juce::Rectangle<int> title, spectrum, bandPanel, outputBar, limiterBar;
    // All rectangles are in the editor's coordinates, also for the controls that lie over the
    // settings bar: the gear is at x = 752 although the bar is only 351 wide.
    juce::Rectangle<int> settingsBar, gear, out, bypass, processing, dsp, settingsPanel;
};

// Worked out by hand: s = min ((H - 12) * 1.6 / 500, (W - 24) / 800) gives 0.97 at
// 800 x 500 (u = 16) and 1.97 at 1600 x 1000 (u = 32); row r = 4u / 3, y0 = H - (r - u) / 2 - u.
const LayoutRow layoutRows[] = {
    { 800, 500, false, 16, 14,
      { 0, 0, 800, 64 }, { 0, 65, 768, 259 }, { 0, 340, 800, 160 }, { 769, 65, 30, 259 }, {},
      { 449, 479, 351, 21 }, { 752, 482, 32, 16 }, { 680, 482, 60, 16 }, { 648, 482, 16, 16 },
      { 600, 482, 32, 16 }, { 536, 482, 64, 16 }, { 384, 416, 384, 60 } },
    { 800, 500, true, 16, 14,
      { 0, 0, 800, 64 }, { 0, 65, 760, 259 }, { 0, 340, 800, 160 }, { 761, 65, 30, 259 }, { 793, 65, 6, 259 },
      { 449, 479, 351, 21 }, { 752, 482, 32, 16 }, { 680, 482, 60, 16 }, { 648, 482, 16, 16 },
      { 600, 482, 32, 16 }, { 536, 482, 64, 16 }, { 384, 416, 384, 60 } },
    { 1600, 1000, false, 32, 29,
      { 0, 0, 1600, 128 }, { 0, 129, 1536, 519 }, { 0, 680, 1600, 320 }, { 1537, 129, 62, 519 }, {},
      { 897, 958, 703, 42 }, { 1504, 963, 64, 32 }, { 1360, 963, 120, 32 }, { 1296, 963, 32, 32 },
      { 1200, 963, 64, 32 }, { 1072, 963, 128, 32 }, { 768, 832, 768, 120 } },
};

TEST_F (BandeonEditorTest, LayoutFollowsTheUnitAndTheLimiterColumn)
{
    for (const auto& row : layoutRows)
    {
        SCOPED_TRACE (juce::String (row.width) + " x " + juce::String (row.height) + (row.limiter ? " limiter" : ""));
        // With the limiter on, its column takes 8 pixels at unit 16: the spectrum narrows from 768
        // to 760 and the output bar moves from x = 769 to 761.
        processor->getLimiterEnable()->setStepIndex (row.limiter ? 1 : 0);
        pump(); // the change message lays the window out again
        // The first two rows have the same size, and JUCE does not call resized for an unchanged
        // size, so the second row's layout comes from the delivered limiter message alone.
        editor->setSize (row.width, row.height);

        EXPECT_EQ (editor->getUnit(), row.unit);
        EXPECT_EQ (editor->getTitleBar()->getBounds(), row.title);
        EXPECT_EQ (editor->getTitleBar()->getSizeUnit(), row.unit);
        auto* spectrum = editor->getSpectrumEditor();
        ASSERT_NE (spectrum, nullptr);
        EXPECT_EQ (spectrum->getBounds(), row.spectrum);
        EXPECT_EQ (spectrum->getUnitSize(), row.handleUnit);
        ASSERT_NE (spectrum->getInfoDisplay(), nullptr);
        EXPECT_EQ (spectrum->getInfoDisplay()->getBounds(), row.bandPanel);
        EXPECT_EQ (spectrum->getInfoDisplay()->unit, row.unit);
        // The keyboard is one unit high and sits directly on the band panel: at 800 x 500 it
        // starts at 340 - 16 = 324, which is also where the spectrum ends (65 + 259). The keyboard
        // and both meters are checked only if they exist.
        if (auto* keyboard = spectrum->getFrequencyKeyboard())
            EXPECT_EQ (keyboard->getBounds(), juce::Rectangle<int> (0, row.bandPanel.getY() - row.unit, row.spectrum.getWidth(), row.unit));
        if (auto* output = spectrum->getOutputLevelMeter())
            EXPECT_EQ (output->getBounds(), row.outputBar);
        if (auto* limiter = spectrum->getLimiterMeter())
        {
            // The limiter meter stays in place as an object when the limiter is off, but hidden
            // and disabled. Its bounds are compared only when it is on, as the other rows hold an
            // empty rectangle.
            EXPECT_EQ (limiter->isVisible(), row.limiter);
            EXPECT_EQ (limiter->isEnabled(), row.limiter);
            if (row.limiter)
                EXPECT_EQ (limiter->getBounds(), row.limiterBar);
        }

        EXPECT_EQ (editor->getSettingsBar()->getBounds(), row.settingsBar);
        ASSERT_NE (editor->getSettingsButton(), nullptr);
        EXPECT_EQ (editor->getSettingsButton()->getBounds(), row.gear);
        EXPECT_EQ (editor->getOutputSlider()->getBounds(), row.out);
        EXPECT_EQ (editor->getBypassButton()->getBounds(), row.bypass);
        EXPECT_EQ (editor->getProcessingSlider()->getBounds(), row.processing);
        EXPECT_EQ (editor->getDspLabel()->getBounds(), row.dsp);
        EXPECT_EQ (editor->getSettingsPanel()->getBounds(), row.settingsPanel);
        EXPECT_EQ (editor->getSettingsPanel()->getSizeUnit(), row.unit);

        // The bar sliders' value boxes fill their height; the window size is stored.
        EXPECT_EQ (editor->getOutputSlider()->getTextBoxWidth(), 10 * row.unit / 4);
        // At unit 16 this box is 32 wide, the whole width of the processing slider, while the
        // output slider's box takes 40 of its 60 pixels.
        EXPECT_EQ (editor->getProcessingSlider()->getTextBoxWidth(), 2 * row.unit);
        EXPECT_EQ (editor->getOutputSlider()->getTextBoxHeight(), row.unit);
        EXPECT_EQ (processor->getPluginState().getGuiWidth(), row.width);
        EXPECT_EQ (processor->getPluginState().getGuiHeight(), row.height);
        // Covers just the two units in the table, 16 and 32; a row with another unit needs its own
        // text height here.
        EXPECT_EQ (editor->getTooltipWindow()->getTextHeight(), row.unit == 16 ? 14 : 28);
    }
}

TEST_F (BandeonEditorTest, SettingsPanelControlsAtUnitSixteen)
{
    auto& panel = *editor->getSettingsPanel();
    // The bounds below are worked out for unit 16 and mean nothing at another size, so the test
    // stops here if the editor starts with a different unit.
    ASSERT_EQ (panel.getSizeUnit(), 16);
    struct Row
    {
        const char* what;
        juce::Component* control;
        // Null for a control that belongs to no parameter.
        PluginParameter* parameter;
        juce::Rectangle<int> bounds;
    } rows[] = {
        { "input gain", &panel.getInputGainSlider(), processor->getInputGain(), { 16, 32, 56, 16 } },
        { "analyser mode", &panel.getAnalyzerModeSelector(), processor->getSpectrumAnalyzerMode(), { 96, 32, 64, 16 } },
        { "limiter", &panel.getLimiterButton(), processor->getLimiterEnable(), { 184, 32, 48, 16 } },
        { "HQ", &panel.getHqButton(), processor->getHqMode(), { 240, 32, 32, 16 } },
        { "crossover order", &panel.getCrossoverOrderButton(), processor->getFilterbank(), { 280, 32, 56, 16 } },
        { "close", &panel.getCloseButton(), nullptr, { 356, 12, 16, 16 } },
        { "pin", panel.getPinButton(), nullptr, { 356, 32, 16, 16 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // The pin button comes as a pointer, so each row is checked for null before its bounds are
        // read.
        ASSERT_NE (row.control, nullptr);
        EXPECT_EQ (row.control->getBounds(), row.bounds);
        // A control that is no PluginParameterManager has no binding to compare. One that is must
        // return exactly the row's pointer, also where that is null.
        if (auto* bound = dynamic_cast<PluginParameterManager*> (row.control))
            EXPECT_EQ (bound->getParameter(), row.parameter);
    }
    EXPECT_EQ (panel.getInputGainSlider().getName(), "In");
    EXPECT_EQ (panel.getInputGainSlider().getTextBoxWidth(), 40);
    EXPECT_EQ (panel.getAnalyzerModeSelector().getNumItems(), 5);
    EXPECT_EQ (panel.getAnalyzerModeSelector().getItemText (3), "Fade");
    EXPECT_TRUE (panel.hasAutoClose());
    EXPECT_FALSE (panel.isVisible());
    // The panel is a hidden child of the editor from the start, not a window of its own, so its
    // bounds can be checked before it is ever shown.
    EXPECT_EQ (panel.getParentComponent(), editor.get());
}

TEST_F (BandeonEditorTest, ControlsAreBoundToTheirParameters)
{
    // These compare pointers, not values: a control bound to another parameter that happens to
    // have the same value would still fail.
    EXPECT_EQ (editor->getBypassButton()->getParameter(), processor->getBypass());
    EXPECT_EQ (editor->getBypassButton()->getSymbolStyle(), 67);
    EXPECT_EQ (editor->getOutputSlider()->getParameter(), processor->getOutputGain());
    EXPECT_EQ (editor->getOutputSlider()->getName(), "Out");
    EXPECT_EQ (editor->getProcessingSlider()->getParameter(), processor->getAmount());
    ASSERT_NE (editor->getSettingsButton(), nullptr);
    EXPECT_EQ (editor->getSettingsButton()->getSymbolStyle(), 2);
    EXPECT_NE (editor->getSettingsButton()->getSymbolDrawable(), nullptr);
    EXPECT_FALSE (editor->getSettingsButton()->getWantsKeyboardFocus());
    // JUCE keeps a component's alpha in 8 bits. 0.6 * 255 is exactly 153, so the value comes back
    // unchanged and can be compared without a wider tolerance.
    EXPECT_FLOAT_EQ (editor->getDspLabel()->getAlpha(), 0.6f);

    // The gear sits on the bar; the bar takes no clicks.
    for (juce::Component* c : { (juce::Component*) editor->getSettingsBar(), (juce::Component*) editor->getDspLabel() })
    {
        // Both flags start as true, so the test passes only if getInterceptsMouseClicks really
        // writes false into each of them.
        bool interceptsSelf = true, interceptsChildren = true;
        c->getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
        EXPECT_FALSE (interceptsSelf);
        EXPECT_FALSE (interceptsChildren);
    }

    // createEditor hands ownership to the caller. This second editor lives beside the fixture's
    // and is gone at the end of the test body, before TearDown destroys the processor.
    std::unique_ptr<juce::AudioProcessorEditor> created (processor->createEditor());
    EXPECT_NE (dynamic_cast<BandeonEditor*> (created.get()), nullptr);
}

TEST (BandeonLogo, IsA1024SquarePng)
{
    const auto image = juce::ImageFileFormat::loadFrom (BandeonEditor::getLogoData(), (size_t) BandeonEditor::getLogoDataSize());
    // loadFrom returns an invalid image if the bytes cannot be decoded, so a wrong data pointer or
    // size stops the test here.
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1024);
    EXPECT_EQ (image.getHeight(), 1024);
}

//==============================================================================
TEST (BandeonEditorText, DspLoadRoundsHalvesAwayFromZero)
{
    // The load is a fraction of real time, so 1.0 reads as 100%. The 0.125 row is the one that
    // tells the rounding modes apart: rounding halves to even would give 12.
    const struct
    {
        double load;
        const char* text;
    } rows[] = {
        { 0.123, "DSP: 12%" },
        { 0.125, "DSP: 13%" }, // 12.5 exactly: away from zero
        { 0.0, "DSP: 0%" },
        { 0.004, "DSP: 0%" },
        { 0.995, "DSP: 100%" }, // 99.5 (a hair below in binary) still the nearest
        { 1.0, "DSP: 100%" },
        { 1.5, "DSP: 150%" }, // over real time is shown as it is
    };
    for (const auto& row : rows)
        EXPECT_EQ (BandeonEditor::formatDspLoad (row.load), row.text) << row.load;
}

TEST_F (BandeonEditorTest, TheTimerWritesTheDspTextOnlyWhileShowing)
{
    double load = 0.123;
    // The source captures load by reference, so assigning load later changes what the next timer
    // callback reads, without setting a new source.
    editor->setDspLoadSource ([&] { return load; });
    editor->timerCallback();
    EXPECT_EQ (editor->getDspLabel()->getText(), "") << "not showing: nothing to refresh";

    // The editor counts as showing while this object lives. The same callback that wrote nothing
    // before now fills in the text.
    krtest::ScopedOnDesktop onDesktop (*editor, { 0, 0, 800, 500 });
    editor->timerCallback();
    EXPECT_EQ (editor->getDspLabel()->getText(), "DSP: 12%");
    load = 0.125;
    editor->timerCallback();
    EXPECT_EQ (editor->getDspLabel()->getText(), "DSP: 13%");
}

TEST_F (BandeonEditorTest, TheEditorShowingFlagFollowsTheWindow)
{
    EXPECT_TRUE (processor->isEditorShowing()) << "set at the end of construction";
    editor->timerCallback();
    EXPECT_FALSE (processor->isEditorShowing()) << "not on screen";
    {
        krtest::ScopedOnDesktop onDesktop (*editor, { 0, 0, 800, 500 });
        editor->timerCallback();
        EXPECT_TRUE (processor->isEditorShowing());
    }
    // Leaving the block took the editor off the desktop, but the flag changes only when the timer
    // callback next looks.
    editor->timerCallback();
    EXPECT_FALSE (processor->isEditorShowing());
    {
        krtest::ScopedOnDesktop onDesktop (*editor, { 0, 0, 800, 500 });
        editor->timerCallback();
        EXPECT_TRUE (processor->isEditorShowing());
        // Destroyed while still on the desktop and with the flag at true, so the false seen
        // afterwards is the destructor's work and not that of a timer callback.
        editor.reset();
    }
    EXPECT_FALSE (processor->isEditorShowing()) << "cleared by the destructor";
    EXPECT_EQ (BandeonEditor::timerIntervalMs, 240);
}

TEST_F (BandeonEditorTest, AMonoBusDisablesTheWidthControl)
{
    // The editor is put on the desktop first because the timer callback does its refreshing while
    // the window is showing.
    krtest::ScopedOnDesktop onDesktop (*editor, { 0, 0, 800, 500 });
    auto* panel = editor->getSpectrumEditor()->getInfoDisplay();
    editor->timerCallback();
    EXPECT_TRUE (panel->width->isEnabled()) << "stereo";

    // The bus layout is changed between two editors, so the new one is built on a processor that
    // is already mono. The old panel pointer dies with the old editor and is fetched again below.
    editor.reset();
    prepare (1);
    editor = std::make_unique<BandeonEditor> (*processor);
    krtest::ScopedOnDesktop again (*editor, { 0, 0, 800, 500 });
    panel = editor->getSpectrumEditor()->getInfoDisplay();
    // Mid/side is switched on first, so that the width control being off afterwards is not simply
    // down to mid/side being off.
    panel->setMidSideEnabled (true);
    editor->timerCallback();
    EXPECT_FALSE (panel->width->isEnabled()) << "mono in and out";
}

//==============================================================================
TEST_F (BandeonEditorTest, CtrlZWithNothingToUndoIsHandledAndChangesNothing)
{
    int downKey = 0;
    bool command = true;
    // Replaces the real keyboard with two functions: whether a given key is down, and whether the
    // command key is held. Both read the locals above by reference, so the test presses a key by
    // assigning downKey.
    editor->setKeyState ({ [&] (int key) { return key == downKey; }, [&] { return command; } });
    auto& state = processor->getPluginState();
    ASSERT_FALSE (state.canUndo());
    const auto before = allSteps();
    // The history size is compared as well as the steps, because an empty undo could leave every
    // parameter alone and still add a history entry.
    const int historyBefore = state.getHistorySize();

    downKey = 'Z';
    // The shortcut is reported as handled even though there is nothing to undo, so the key press
    // is not passed on.
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get()));
    EXPECT_EQ (allSteps(), before);
    EXPECT_EQ (state.getHistorySize(), historyBefore);
    downKey = 'z';
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get())) << "lower case too";
    downKey = 'Y';
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get())) << "nothing to redo either";
    EXPECT_EQ (allSteps(), before);

    // Each of the first three rows breaks one condition (key going down, command held, known key)
    // and must come back unhandled; the last row meets all three.
    const struct
    {
        int key;
        bool isDown, command;
        bool handled;
        const char* why;
    } rows[] = {
        { 'Z', false, true, false, "a key going up" },
        { 'Z', true, false, false, "without Ctrl" },
        { 'Q', true, true, false, "another key" },
        { 'C', true, true, true, "copy" },
    };
    for (const auto& row : rows)
    {
        downKey = row.key;
        command = row.command;
        EXPECT_EQ (editor->keyStateChanged (row.isDown, editor.get()), row.handled) << row.why;
    }
}

TEST_F (BandeonEditorTest, CtrlZUndoesAndCtrlYRedoesAChange)
{
    int downKey = 0;
    editor->setKeyState ({ [&] (int key) { return key == downKey; }, [] { return true; } });
    auto* gain = processor->getOutputGain();
    const auto original = gain->getStepIndex();
    // A step opens at a change after a quiet 151 ms.
    krtest::SteppedUndoClock clock (processor->getPluginState());
    // Moves the state's clock past the quiet period without waiting, so the gain change below
    // opens an undo step of its own.
    clock.passThePause();
    gain->setRealValue (gain->getRealValue() + 3.0f);
    // Takes the change into the history right away instead of leaving it for later; without it
    // canUndo would have nothing to report yet.
    processor->getPluginState().processPendingChanges();
    const auto changed = gain->getStepIndex();
    // Guards the test itself: if the 3.0 were lost to the range limit or to rounding, undo and
    // redo would both seem to work without doing anything.
    ASSERT_NE (changed, original);
    ASSERT_TRUE (processor->getPluginState().canUndo());

    downKey = 'Z';
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get()));
    // Undo and redo are compared by step index, so they must restore the exact step and not just a
    // value close to it.
    EXPECT_EQ (gain->getStepIndex(), original);
    downKey = 'Y';
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get()));
    EXPECT_EQ (gain->getStepIndex(), changed);
}

TEST_F (BandeonEditorTest, BypassWhileNotShowingSetsTheQuarterAtOnce)
{
    // Off screen there is nothing to fade: the alpha is set directly (the
    // fade on screen is a display test).
    auto* bypass = processor->getBypass();
    bypass->setStepIndex (1);
    // The editor learns of the bypass change through a message, so the alpha is still the old one
    // until the loop has run.
    pump();
    int parts = 0;
    for (int i = 0; i < 3; ++i)
        if (auto* part = editor->getFadedPart (i))
        {
            ++parts;
            // The alpha is stored in 8 bits, so 0.25 (63.75 of 255) comes back as 64 / 255 =
            // 0.251. The tolerance is about one such step.
            EXPECT_NEAR (part->getAlpha(), 0.25f, 0.004f) << i;
            // An alpha close to 0.25 could also be the end of a fade; no running animation shows
            // that it was set directly.
            EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (part)) << i;
        }
    EXPECT_EQ (parts, 3) << "spectrum, band panel and keyboard";
    bypass->setStepIndex (0);
    pump();
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ (editor->getFadedPart (i)->getAlpha(), 1.0f) << i;
}

TEST_F (BandeonEditorTest, ThemeFromTheStateReachesTheLookAndFeel)
{
    auto& state = processor->getPluginState();
    // Stepping on by 5 and wrapping gives a different theme as long as the number of themes is
    // neither 1 nor 5.
    const int other = (state.getGuiColourTheme() + 5) % LookAndFeel_KR::numThemes;
    state.setGuiColourTheme (other);
    editor->updateFromState();
    EXPECT_EQ (editor->getBandeonLookAndFeel().getTheme(), other);

    // A new editor starts in the stored theme and at the stored size.
    state.setGuiSize (1000, 600);
    // The old editor is destroyed before the new one is built, so the two never share the
    // processor and the new one can take its theme and size only from the state.
    editor.reset();
    editor = std::make_unique<BandeonEditor> (*processor);
    EXPECT_EQ (editor->getBandeonLookAndFeel().getTheme(), other);
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 600);
}

//==============================================================================
// Painting.

TEST_F (BandeonEditorTest, SettingsBarSlopesAtItsLeftEndAndCastsItsShadowDownLeft)
{
    auto& bar = *editor->getSettingsBar();
    // All probe points below are in the bar's own coordinates and assume 351 x 21, so another size
    // ends the test here.
    ASSERT_EQ (bar.getBounds(), juce::Rectangle<int> (449, 479, 351, 21));
    auto& lf = editor->getBandeonLookAndFeel();
    const auto image = krtest::paintToImage (bar);
    const auto background = lf.findColour (LookAndFeel_KR::backgroundColourId);

    // The outline: 5h = 105 at the top, h = 21 at the bottom.
    const auto outline = BandeonEditor::SettingsBar::createOutline (351.0f, 21.0f);
    EXPECT_TRUE (outline.contains (340.0f, 10.0f));
    // The curve's midpoint (t = 0.5) is at (55.1, 11.25).
    EXPECT_TRUE (outline.contains (60.0f, 11.25f));
    // The points at x = 60 and x = 50 enclose the curve's midpoint at 55.1, which pins the slope
    // to within a few pixels at that height.
    EXPECT_FALSE (outline.contains (50.0f, 11.25f));
    EXPECT_TRUE (outline.contains (106.0f, 1.0f));
    // Lies half a pixel below the bar's height of 21, so it is outside whatever the slope does.
    EXPECT_FALSE (outline.contains (20.0f, 21.5f));

    // Inside, near the right end: between the lightened top and the darkened
    // bottom of the background, opaque.
    const auto body = krtest::probe (image, 340.0f, 8.0f);
    EXPECT_EQ (body.getAlpha(), 255);
    const float b = background.getPerceivedBrightness();
    EXPECT_NEAR (body.getPerceivedBrightness(), b, 0.1f);

    // Left of the slope at the top: nothing; below its lower end: the shadow
    // (moved h/2 left and h/4 down), dark and translucent.
    // Left of the slope: the shadow (moved h/2 left and h/4 down, blurred),
    // black and translucent; above and right of the slope hardly any.
    EXPECT_LT (krtest::probe (image, 40.0f, 1.0f).getAlpha(), 10);
    EXPECT_LT (krtest::probe (image, 70.0f, 2.0f).getAlpha(), 20);
    // With h = 21 the shadow moves 10.5 left and 5.25 down, so this point corresponds to (56.5,
    // 8.75) on the outline, close to the slope. The blur makes the alpha there uncertain, hence
    // the wide range from 40 to 200.
    const auto shadow = krtest::probe (image, 46.0f, 14.0f);
    EXPECT_GT (shadow.getAlpha(), 40);
    EXPECT_LT (shadow.getAlpha(), 200);
    EXPECT_LT (shadow.getPerceivedBrightness(), 0.2f);
}

TEST_F (BandeonEditorTest, SettingsPanelSeparatorsAndHeadings)
{
    // Both kinds of theme are needed because the separator is lighter than the panel in a dark
    // theme and darker in a light one.
    for (bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        int theme = 0;
        for (; theme < LookAndFeel_KR::numThemes; ++theme)
        {
            // A scratch look and feel tries out the themes, so the search does not touch the
            // editor's own; only the theme it settles on goes through the state.
            LookAndFeel_KR probeTheme;
            probeTheme.setTheme (theme);
            if (probeTheme.isDarkTheme() == dark)
                break;
        }
        processor->getPluginState().setGuiColourTheme (theme);
        editor->updateFromState();
        auto& panel = *editor->getSettingsPanel();
        const auto image = krtest::paintToImage (panel);
        auto& lf = editor->getBandeonLookAndFeel();
        const auto p = lf.findColour (LookAndFeel_KR::panelColourId);
        // 0.9090909 is 1 / 1.1 and 0.7692308 is 1 / 1.3, the same arithmetic as
        // juce::Colour::brighter (0.1f) and darker (0.3f), cut to whole numbers. In a dark theme
        // 40 becomes 59 (59.5); in a light one 230 becomes 176 (176.9).
        const auto shade = [&] (juce::uint8 v) {
            return (juce::uint8) (int) (dark ? 255.0f - (255.0f - (float) v) * 0.9090909f : (float) v * 0.7692308f);
        };
        const juce::Colour line (shade (p.getRed()), shade (p.getGreen()), shade (p.getBlue()), p.getAlpha());

        // Lines at x = 96 - 12, 184 - 12 and 356 - 8, from 11.2 to 48.8.
        for (float x : { 84.5f, 172.5f, 348.5f })
        {
            EXPECT_TRUE (krtest::pixelMatches (image, x, 30.0f, line, 3)) << x;
            // y = 6 is above the line's top at 11.2, so the separator colour must not appear
            // there; this catches a line drawn over the panel's full height.
            EXPECT_FALSE (krtest::pixelMatches (image, x, 6.0f, line, 1)) << x << ": above the line's top";
        }

        // Headings over each group: some pixels in the dimmed text colour.
        const auto textColour = lf.findColour (LookAndFeel_KR::secondaryTextColourId);
        // Each heading is searched one pixel right of the left edge of its group's first control
        // (16, 96 and 184), in the rows above the controls, which start at y = 32.
        for (int x0 : { 17, 97, 185 })
        {
            int inked = 0;
            // Looks at 16 x 30 = 480 pixels and counts those whose brightness differs from the
            // panel's. More than 20 means text was drawn; its colour is only named in the failure
            // message.
            for (int y = 12; y < 28; ++y)
                for (int x = x0; x < x0 + 30; ++x)
                    inked += krtest::probe (image, (float) x + 0.5f, (float) y + 0.5f).getPerceivedBrightness()
                                     != p.getPerceivedBrightness()
                                 ? 1
                                 : 0;
            EXPECT_GT (inked, 20) << "heading at " << x0 << " in " << krtest::argbText (textColour);
        }
        krtest::writePng (image, juce::String ("bandeon-settings-panel-") + (dark ? "dark" : "light"));
    }
}

// Pictures for a person: the whole window with noise playing (four bands,
// the settings panel open), in the default dark theme and the first light
// theme, at scales 1 and 2.
TEST_F (BandeonEditorTest, PicturesWithNoiseInADarkAndALightTheme)
{
    // -1 stands for "none found yet" and also ends the search at the first light theme; the
    // assertion after the loop turns a fruitless search into a failure.
    int lightTheme = -1;
    for (int theme = 0; theme < LookAndFeel_KR::numThemes && lightTheme < 0; ++theme)
    {
        LookAndFeel_KR probeTheme;
        probeTheme.setTheme (theme);
        if (! probeTheme.isDarkTheme())
            lightTheme = theme;
    }
    ASSERT_GE (lightTheme, 0);

    // Three crossovers switched on split the range into four bands.
    for (int slot : { 0, 2, 5 })
        processor->getCrossoverEnable (slot)->setStepIndex (1);
    processor->getSelectedBand()->setStepIndex (1);

    krtest::ScopedOnDesktop onDesktop (*editor, { 0, 0, 800, 500 });
    krtest::PngSheet sheet ("bandeon-editor-sheet", 2);
    // The list is built once before the loop starts, so the first theme is the one from the state
    // at that moment, although the loop body then overwrites the state's theme. Two themes with
    // the limiter off and on make four pictures.
    for (int theme : { processor->getPluginState().getGuiColourTheme(), lightTheme })
        for (bool limiter : { false, true })
        {
            processor->getPluginState().setGuiColourTheme (theme);
            editor->updateFromState();
            processor->getLimiterEnable()->setStepIndex (limiter ? 1 : 0);
            // A fixed load keeps the text in the pictures at "DSP: 13%" instead of following the
            // machine's speed.
            editor->setDspLoadSource ([] { return 0.125; });
            // Each pass plays one block of 512 samples, so 20 passes give about 0.21 s of sound.
            // Both timer callbacks are called by hand after each block, so the displays take in
            // the noise as it arrives.
            for (int i = 0; i < 20; ++i)
            {
                playNoise (0.02);
                editor->timerCallback();
                editor->getSpectrumEditor()->timerCallback();
                pump (2);
            }
            // The settings panel shown (hiding it with its fade needs a display).
            if (limiter)
                editor->getSettingsPanel()->showPanel (false);
            pump (20);
            const auto name = "theme " + juce::String (theme) + (limiter ? " limiter, settings" : "");
            sheet.add (name, krtest::paintToImage (*editor, 1.0f));
            // The name becomes part of a file name here, so the comma is dropped and spaces turn
            // into hyphens: "theme 3 limiter, settings" gives "theme-3-limiter-settings".
            krtest::writePng (krtest::paintToImage (*editor, 2.0f), "bandeon-editor-" + name.replace (",", "").replace (" ", "-") + "-scale2");

            const auto image = krtest::paintToImage (*editor);
            EXPECT_FALSE (krtest::isOneColour (image));
            // Hidden directly, without the fade, so the next theme's picture without the limiter
            // does not still show the panel.
            editor->getSettingsPanel()->setVisible (false);
        }
    // Written once, after all four pictures have been added.
    sheet.write();
}
} // namespace
