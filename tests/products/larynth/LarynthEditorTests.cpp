/*
 * Opens a real editor on a real processor for each test and checks it from outside: component
 * bounds, parameter bindings, key handling and painted pixels. State goes in through the processor
 * (its stored GUI state and its parameters) and reaches the editor by one of three routes: a
 * direct refreshFromState, a synchronous change message, or the message loop. A test that takes
 * the last route has to run the loop before it looks at the editor. Expected rectangles are worked
 * out by hand for a 900 x 600 window, where the size unit u is 18 and the margin m is 12.
 */
#include <larynth/LarynthProcessor.h>
#include <larynth/editor/LarynthEditor.h>
#include <larynth/editor/LarynthEditorButtonAreaShader.h>
#include <larynth/editor/LarynthEditorButtonSection.h>
#include <larynth/editor/LarynthEditorDisplayAreaShader.h>
#include <larynth/editor/LarynthEditorDisplayLabel.h>
#include <larynth/editor/LarynthEditorDisplaySection.h>
#include <larynth/editor/LarynthEditorLfoVisualizer.h>

#include <chrome/PluginTitleBar.h>
#include <core/state/PluginState.h>

#include <ImageProbe.h>
#include <MessageLoop.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Rect = juce::Rectangle<int>;
using Editor = LarynthEditor;

// Each test gets its own processor and editor, so a theme, size or parameter value set in one
// doesn't carry over to the next. Global state such as the current modifier keys isn't covered by
// this, and a test that changes it has to put it back.
class LarynthEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The editor is built on a reference to the processor, so the processor has to exist
        // first. The scale mode is set in between, so that the editor's first layout already runs
        // in mode 0, the mode the hand-worked rectangles assume.
        processor = std::make_unique<LarynthProcessor>();
        processor->getPluginState().setGuiScaleMode (0);
        editor = std::make_unique<LarynthEditor> (*processor);
    }

    void TearDown() override
    {
        // The reverse of SetUp: the editor goes while the processor it refers to is still alive.
        editor.reset();
        processor.reset();
    }

    // Turns a section-relative offset into a snapshot's parameter by adding the section's base.
    // Snapshot and section both count from zero, and a section other than 0 is taken as B.
    PluginParameter* sectionParameter (int snapshot, int section, int offset) const
    {
        const int base = section == 0 ? LarynthProcessor::sectionAOffset : LarynthProcessor::sectionBOffset;
        return processor->getSnapshotParameter (snapshot, base + offset);
    }

    // LFO phases as the audio thread would publish them, for the displays
    // that are pointed at them; it outlives the editor.
    LarynthProcessor::Readouts published;
    // Members are destroyed in reverse order of declaration, so published, then processor, then
    // editor has to stay the order here: the editor would otherwise outlive what it reads from.
    std::unique_ptr<LarynthProcessor> processor;
    std::unique_ptr<LarynthEditor> editor;
};

//==============================================================================
TEST_F (LarynthEditorTest, DefaultWindowLayout)
{
    // The size and unit come first because the rectangles below follow from them. With another
    // size the whole table would fail without saying why.
    ASSERT_EQ (editor->getWidth(), 900);
    ASSERT_EQ (editor->getHeight(), 600);
    EXPECT_EQ (editor->getSizeUnit(), 18);

    // The formulas give, with H = 600, u = 18 and m = 12: lower band at 600 - 252 - 12 = 336,
    // button sections at 600 - 234 - 12 = 354, section B at 900 - 270 - 12 = 618, knobs at 600 + 9
    // - 342 - 12 = 255. The display-area shader ends at 73 + 262 = 335, one row above the lower
    // band.
    struct Row
    {
        const char* what;
        juce::Component* component;
        Rect expected;
    } rows[] = {
        // 4u high across the window
        { "title bar", editor->getTitleBar(), { 0, 0, 900, 72 } },
        // H - 14u - m, 14u + m high
        { "button-area shader", &editor->getButtonAreaShader(), { 0, 336, 900, 264 } },
        // 4u + 1 down, H - 18u - m - 2 high
        { "display-area shader", &editor->getDisplayAreaShader(), { 0, 73, 900, 262 } },
        // x = m for A, W - 15u - m for B; H - 13u - m down
        { "button section A", &editor->getButtonSection (0), { 12, 354, 270, 234 } },
        { "button section B", &editor->getButtonSection (1), { 618, 354, 270, 234 } },
        { "display section A", &editor->getDisplaySection (0), { 12, 72, 270, 264 } },
        { "display section B", &editor->getDisplaySection (1), { 618, 72, 270, 264 } },
        // 5u knobs at H + u/2 - 19u - m, centred and 11u either side
        { "mix knob", &editor->getMixKnob(), { 405, 255, 90, 90 } },
        { "level A", &editor->getLevelKnob (0), { 306, 255, 90, 90 } },
        { "level B", &editor->getLevelKnob (1), { 504, 255, 90, 90 } },
        // g = 18u + m = 336; caption at g + 2, H - 13u - m
        { "caption", &editor->getSnapshotCaption(), { 338, 354, 180, 18 } },
        // selector right 564, top 390: (564 - 81 - 2, 390 - 36)
        { "low latency", &editor->getLowLatencyButton(), { 481, 354, 81, 18 } },
    };
    for (const auto& row : rows)
    {
        // A null title bar has to end the test here, since the next line goes through the pointer.
        ASSERT_NE (row.component, nullptr) << row.what;
        EXPECT_EQ (row.component->getBounds(), row.expected) << row.what;
    }
    // These two are plain rectangles in editor coordinates. The snapshot area ends at 390 + 198 =
    // 588, the margin of 12 above the window's bottom edge, and its right edge 336 + 228 = 564 is
    // the one the low-latency button is placed from.
    EXPECT_EQ (editor->getEqualiserArea(), Rect (300, 73, 300, 174));
    EXPECT_EQ (editor->getSnapshotArea(), Rect (336, 390, 228, 198));
    EXPECT_EQ (editor->getMixKnob().getTextBoxWidth(), 90);
    EXPECT_EQ (editor->getMixKnob().getTextBoxHeight(), 18);
}

TEST_F (LarynthEditorTest, ButtonSectionLayoutAtUnit18)
{
    auto& section = editor->getButtonSection (0);
    ASSERT_EQ (section.getSizeUnit(), 18);
    // Bounds are relative to the section, which is 270 x 234. The outer columns are 90 wide at 0
    // and 180, and the middle column is centred on 135: pitch spans 81 to 189, so its bounds reach
    // 9 px into both neighbours. The lower row ends with the section, at 126 + 108 = 216 + 18 =
    // 234.
    struct Row
    {
        const char* what;
        juce::Component* component;
        Rect expected;
    } rows[] = {
        { "section button", &section.getSectionButton(), { 99, 0, 72, 18 } },
        { "pitch", &section.getPitch(), { 81, 36, 108, 144 } },
        { "tune", &section.getTune(), { 180, 0, 90, 108 } },
        { "formant", &section.getFormant(), { 0, 0, 90, 108 } },
        { "delay", &section.getDelay(), { 0, 126, 90, 108 } },
        { "pan", &section.getPan(), { 180, 126, 90, 108 } },
        { "freeze", &section.getFreezeButton(), { 99, 216, 72, 18 } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.component->getBounds(), row.expected) << row.what;
    EXPECT_EQ (section.getPitch().getLabelHeight(), 18);
}

TEST_F (LarynthEditorTest, DisplaySectionLayoutAtUnit18)
{
    auto& section = editor->getDisplaySection (0);
    ASSERT_EQ (section.getHeight(), 264);
    // t = 14, y0 = 264 - 72 + 14 = 206
    const int xs[] = { 9, 72, 135, 198 };
    // The knobs are 54 wide with gaps of 9, so each starts 63 after the one before: 9, 72, 135,
    // 198. The row spans 9 to 252 and its middle is 130.5.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (section.getAmountKnob (i).getBounds(), Rect (xs[i], 206, 54, 54)) << i;
        EXPECT_EQ (section.getAmountKnob (i).getTextBoxHeight(), 14) << i;
    }
    // The visualizer and the wave selector share the knob row's middle: 36 + 189 / 2 = 72 + 117 /
    // 2 = 130.5. The beat-sync button is 18 wide and sits at 121, half a pixel left of it, because
    // bounds are whole pixels. The visualizer ends at 99 + 98 = 197, 9 above the amount knobs.
    EXPECT_EQ (section.getVisualizerArea(), Rect (36, 99, 189, 98));
    EXPECT_EQ (section.getSpeedKnob().getBounds(), Rect (9, 0, 90, 90));
    EXPECT_EQ (section.getPhaseKnob().getBounds(), Rect (162, 0, 90, 90));
    EXPECT_EQ (section.getBeatSyncButton().getBounds(), Rect (121, 27, 18, 18));
    EXPECT_EQ (section.getWaveSelector().getBounds(), Rect (72, 81, 117, 18));
}

TEST_F (LarynthEditorTest, SameUnitCausesNoSectionLayout)
{
    auto& buttons = editor->getButtonSection (1);
    auto& display = editor->getDisplaySection (1);
    // Counts are compared as differences, because opening the editor has already laid the sections
    // out. Setting the unit they already have must add nothing, and a new unit must add exactly
    // one layout, not one per child or setter.
    const int buttonLayouts = buttons.getLayoutCount(), displayLayouts = display.getLayoutCount();
    buttons.setSizeUnit (18);
    display.setSizeUnit (18);
    EXPECT_EQ (buttons.getLayoutCount(), buttonLayouts);
    EXPECT_EQ (display.getLayoutCount(), displayLayouts);
    buttons.setSizeUnit (20);
    display.setSizeUnit (20);
    EXPECT_EQ (buttons.getLayoutCount(), buttonLayouts + 1);
    EXPECT_EQ (display.getLayoutCount(), displayLayouts + 1);
}

TEST_F (LarynthEditorTest, UnitAtTwiceTheSizeInEachScaleMode)
{
    // The unit is 18 times the scale, rounded to the nearest whole number: 18 x 1.973 = 35.5 gives
    // 36, where cutting off would give 35, and 18 x 1.405 = 25.3 gives 25.
    struct Row
    {
        int scaleMode, expectedUnit;
    } rows[] = {
        { 0, 36 }, // 1776 / 900 = 1.973
        { 1, 36 },
        { 2, 25 }, // sqrt (1.973) = 1.405
    };
    for (const auto& row : rows)
    {
        processor->getPluginState().setGuiScaleMode ((juce::uint8) row.scaleMode);
        editor->setSize (1800, 1200);
        // setSize lays out by itself when the size changes. The explicit call makes sure a layout
        // has run with the mode set above, whatever the size was before.
        editor->resized();
        EXPECT_EQ (editor->getSizeUnit(), row.expectedUnit) << "mode " << row.scaleMode;
        EXPECT_EQ (editor->getTitleBar()->getHeight(), 4 * row.expectedUnit);
        // Back to the default size, so that the next row again goes through a real change of size.
        editor->setSize (900, 600);
    }
}

TEST_F (LarynthEditorTest, StoredSizeEqualToCurrentLaysOutOnlyInScaledModes)
{
    struct Row
    {
        int scaleMode, extraLayouts;
    } rows[] = { { 0, 0 }, { 1, 1 }, { 2, 1 } };
    for (const auto& row : rows)
    {
        processor->getPluginState().setGuiScaleMode ((juce::uint8) row.scaleMode);
        // Taken after the mode is set, so that the difference holds just the layouts
        // refreshFromState causes. The window keeps its size throughout, so a layout here can't
        // come from a resize.
        const int before = editor->getLayoutCount();
        editor->refreshFromState();
        EXPECT_EQ (editor->getLayoutCount() - before, row.extraLayouts) << "mode " << row.scaleMode;
    }
}

TEST_F (LarynthEditorTest, StoredSizeAppliedOnChangeMessageWithinLimits)
{
    processor->getPluginState().setGuiSize (1200, 800);
    // A synchronous message calls the listeners before it returns, so the new size can be checked
    // at once without running the message loop.
    processor->sendSynchronousChangeMessage();
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 800);

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The lower limits are a quarter of the default window: 900 / 4 = 225 and 600 / 4 = 150.
    EXPECT_EQ (constrainer->getMinimumWidth(), 225);
    EXPECT_EQ (constrainer->getMinimumHeight(), 150);
    // What can be drawn at scale 1: 16384 x 16384 = 2^28 pixels.
    EXPECT_EQ (constrainer->getMaximumWidth(), 16384);
    EXPECT_EQ (constrainer->getMaximumHeight(), 16384);

    // Both stored values lie under the limits, and both sides have to be raised: 100 to 225 and 50
    // to 150.
    processor->getPluginState().setGuiSize (100, 50);
    processor->sendSynchronousChangeMessage();
    EXPECT_EQ (editor->getWidth(), 225);
    EXPECT_EQ (editor->getHeight(), 150);
}

//==============================================================================
TEST_F (LarynthEditorTest, SnapshotChangeFromAnotherThreadRebindsEverything)
{
    // Before: everything on snapshot 1.
    EXPECT_EQ (editor->getMixKnob().getParameter(), processor->getSnapshotParameter (0, LarynthProcessor::dryWetMix));

    // Step 2 is the third snapshot, as steps count from zero. The join means the value is written
    // before the wait starts, so what remains to wait for is the editor's own reaction on the
    // message thread.
    std::thread ([this] { processor->getSnapshotIndexParameter()->setStepIndex (2); }).join();
    const auto* expectedMix = processor->getSnapshotParameter (2, LarynthProcessor::dryWetMix);
    // The mix knob stands for the whole editor: once it has its new parameter, everything below is
    // checked without further waiting. Rebinding therefore has to be finished for all controls by
    // the time the loop returns, not spread over later messages.
    ASSERT_TRUE (krtest::runMessageLoopUntil ([&] { return editor->getMixKnob().getParameter() == expectedMix; }));

    // The names are checked after the rebinding because the controls have to keep these short
    // captions whichever snapshot's parameter they are given.
    EXPECT_EQ (editor->getMixKnob().getName(), "Mix");
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ (editor->getLevelKnob (k).getParameter(), sectionParameter (2, k, LarynthProcessor::sectionLevel));
        EXPECT_EQ (editor->getLevelKnob (k).getName(), k == 0 ? "Level A" : "Level B");

        auto& buttons = editor->getButtonSection (k);
        auto& display = editor->getDisplaySection (k);
        // Pairs what each control is bound to now with the offset it should have. The pointers are
        // read after the wait; filled in earlier, the table would hold the old snapshot's
        // parameters.
        struct Binding
        {
            const char* what;
            PluginParameter* bound;
            int offset;
        } bindings[] = {
            { "enable", buttons.getSectionButton().getParameter(), LarynthProcessor::sectionEnable },
            { "pitch", buttons.getPitch().getKnob().getParameter(), LarynthProcessor::sectionPitchShift },
            { "tune", buttons.getTune().getKnob().getParameter(), LarynthProcessor::sectionPitchTune },
            { "formant", buttons.getFormant().getKnob().getParameter(), LarynthProcessor::sectionFormantCor },
            { "pan", buttons.getPan().getKnob().getParameter(), LarynthProcessor::sectionPan },
            { "delay", buttons.getDelay().getKnob().getParameter(), LarynthProcessor::sectionDelay },
            { "freeze", buttons.getFreezeButton().getParameter(), LarynthProcessor::sectionFreeze },
            { "wave", display.getWaveSelector().getParameter(), LarynthProcessor::sectionLfoWave },
            { "speed", display.getSpeedKnob().getParameter(), LarynthProcessor::sectionLfoFreq },
            { "phase", display.getPhaseKnob().getParameter(), LarynthProcessor::sectionLfoPhase },
            { "beat sync", display.getBeatSyncButton().getParameter(), LarynthProcessor::sectionLfoBeatSync },
            { "lfo pitch", display.getAmountKnob (0).getParameter(), LarynthProcessor::sectionLfo2Tune },
            { "lfo delay", display.getAmountKnob (1).getParameter(), LarynthProcessor::sectionLfo2Delay },
            { "lfo pan", display.getAmountKnob (2).getParameter(), LarynthProcessor::sectionLfo2Pan },
            { "lfo freeze", display.getAmountKnob (3).getParameter(), LarynthProcessor::sectionLfo2Freeze },
        };
        for (const auto& b : bindings)
        {
            auto* expected = sectionParameter (2, k, b.offset);
            // Without this, a missing parameter and an unbound control would compare equal as two
            // null pointers, and the identifier check would then go through null.
            ASSERT_NE (expected, nullptr);
            EXPECT_EQ (b.bound, expected) << "section " << k << " " << b.what;
            // Snapshot 3's own identifier, independent of the slot layout.
            EXPECT_EQ (b.bound->getParameterID(), expected->getParameterID());
        }

        const char* names[] = { "Pitch", "Delay", "Pan", "Freeze" };
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (display.getAmountKnob (i).getName(), names[i]);
        EXPECT_EQ (display.getSpeedKnob().getName(), "Speed");
        EXPECT_EQ (display.getPhaseKnob().getName(), "Phase");
    }
    // Low latency belongs to the processor and not to a snapshot, so its binding has to survive
    // the change.
    EXPECT_EQ (editor->getLowLatencyButton().getParameter(), processor->getLowLatencyParameter());
}

//==============================================================================
TEST_F (LarynthEditorTest, CtrlShortcutsAreConsumedOnlyWhenTheKeyGoesDown)
{
    int keyDown = 0;
    // Replaces the query for the real keyboard. The lambda refers to the local keyDown, so each
    // assignment below changes which key counts as held.
    editor->setKeyDownQuery ([&keyDown] (int key) { return key == keyDown; });
    // The current modifiers are a global shared with the other tests. The checks up to the
    // restoring line are EXPECTs, which don't leave the function, so a failure can't skip it.
    const auto saved = juce::ModifierKeys::currentModifiers;

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto stepBefore = processor->getSnapshotParameter (0, LarynthProcessor::dryWetMix)->getStepIndex();
    keyDown = 'Z';
    // The shortcut is reported as handled even with nothing to undo, and the unchanged step shows
    // that it did nothing. The release below keeps Z and Ctrl as they are, so the flag alone makes
    // the difference.
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get())) << "Ctrl+Z with an empty history";
    EXPECT_EQ (processor->getSnapshotParameter (0, LarynthProcessor::dryWetMix)->getStepIndex(), stepBefore);
    EXPECT_FALSE (editor->keyStateChanged (false, editor.get())) << "a release";
    keyDown = 'Q';
    EXPECT_FALSE (editor->keyStateChanged (true, editor.get())) << "another key";

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    keyDown = 'Z';
    EXPECT_FALSE (editor->keyStateChanged (true, editor.get())) << "no Ctrl";
    juce::ModifierKeys::currentModifiers = saved;
}

//==============================================================================
TEST_F (LarynthEditorTest, ShadersFollowTheTheme)
{
    // Theme 0 and the first light theme: the display band is the background
    // in light themes and tinted toward the accent at its middle in dark ones.
    for (int theme = 0; theme < 8; ++theme)
    {
        processor->getPluginState().setGuiColourTheme (theme);
        editor->refreshFromState();
        auto& lookAndFeel = editor->getButtonAreaLookAndFeel();
        // A number the look and feel didn't take on is skipped, since the colours read below would
        // belong to another theme.
        if (lookAndFeel.getTheme() != theme)
            continue;
        EXPECT_EQ (editor->getDisplayAreaLookAndFeel().getTheme(), theme);
        const auto image = krtest::paintToImage (editor->getDisplayAreaShader());
        const auto background = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
        // The middle of the 900 x 262 shader, where the tint of dark themes is measured.
        const auto middle = krtest::probe (image, 450.0f, 131.0f);
        if (lookAndFeel.isDarkTheme())
        {
            // Nine tenths background and one tenth accent: an accent channel of 200 over a
            // background of 40 gives 20 + 36 = 56. The tolerance of 3 leaves room for rounding in
            // the gradient; the light themes have no tint and must match exactly.
            const auto expected = lookAndFeel.findColour (LookAndFeel_KR::accentColourId).interpolatedWith (background, 0.9f);
            EXPECT_NEAR (middle.getRed(), expected.getRed(), 3) << theme;
            EXPECT_NEAR (middle.getBlue(), expected.getBlue(), 3) << theme;
        }
        else
        {
            EXPECT_EQ (middle.getARGB(), background.getARGB()) << theme;
        }
        // The bevel of the lower band: half the background, then the panel.
        const auto lower = krtest::paintToImage (editor->getButtonAreaShader());
        // Whole-number halving, so a red of 41 gives 20. The dark line is one row high: row 1 must
        // already be the plain panel colour.
        EXPECT_EQ (krtest::probe (lower, 450.0f, 0.0f).getRed(), background.getRed() / 2) << theme;
        EXPECT_EQ (krtest::probe (lower, 450.0f, 1.0f).getARGB(),
                   lookAndFeel.findColour (LookAndFeel_KR::panelColourId).getARGB()) << theme;
    }
}

TEST_F (LarynthEditorTest, LogoIsA1024SquarePng)
{
    const auto image = juce::ImageFileFormat::loadFrom (LarynthEditor::getLogoData(), (size_t) LarynthEditor::getLogoDataSize());
    // Data that can't be decoded gives an invalid image, and the size checks would say nothing
    // useful about it.
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1024);
    EXPECT_EQ (image.getHeight(), 1024);
}

TEST_F (LarynthEditorTest, WritesPngsInDarkAndLightAtScalesOneAndTwo)
{
    // Section A runs a sine with its dot at 0.3, section B a triangle.
    processor->getSnapshotParameter (0, LarynthProcessor::sectionAOffset + LarynthProcessor::sectionLfoWave)->setStepIndex (1);
    processor->getSnapshotParameter (0, LarynthProcessor::sectionBOffset + LarynthProcessor::sectionLfoWave)->setStepIndex (6);
    // Gives the wave changes time to reach the displays through the message loop before anything
    // is painted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    published.lfoPhase[0].store (0.3f);
    published.lfoPhase[1].store (0.8f);
    for (int k = 0; k < 2; ++k)
    {
        // The display is pointed at the published phases and the cursor callback is then called by
        // hand, so the dot's place doesn't depend on a timer. The phases have to be stored before
        // this.
        editor->getDisplaySection (k).readPhasesFrom (published);
        editor->getDisplaySection (k).getVisualizer().cursorCallback();
    }
    for (int theme : { 0, 15 })
    {
        processor->getPluginState().setGuiColourTheme (theme);
        editor->refreshFromState();
        for (float scale : { 1.0f, 2.0f })
        {
            // The files are named by theme and scale, as in larynth-editor-theme15-x2, so the four
            // pictures don't overwrite one another. The one check made on them is that something
            // was drawn.
            const auto image = krtest::paintToImage (*editor, scale);
            krtest::writePng (image, "larynth-editor-theme" + juce::String (theme) + "-x" + juce::String ((int) scale));
            // The lower band is painted by its shader, not left as the editor's fill.
            EXPECT_FALSE (krtest::isOneColour (image));
        }
    }
}

TEST_F (LarynthEditorTest, APaintedEditorLooksFreshAfterThemeValueAndSizeChanges)
{
    // The title-bar shadow, the band gradients and the knob glows are kept
    // between paints; after each change the editor must look like one opened
    // in that state. Probes on a grid over the whole window.
    int otherDark = -1;
    // Starts at 1 because theme 0 is the one the editor opens in, and stops at the first other
    // dark theme. A separate look and feel is asked, so the editor's own theme isn't touched.
    for (int theme = 1; theme < LookAndFeel_KR::numThemes && otherDark < 0; ++theme)
    {
        LookAndFeel_KR probeLookAndFeel;
        probeLookAndFeel.setTheme (theme);
        if (probeLookAndFeel.isDarkTheme())
            otherDark = theme;
    }
    ASSERT_GE (otherDark, 0);
    // The picture is thrown away; the paint is what counts. It fills whatever is kept between
    // paints, so that the first step already has something stale to get wrong.
    krtest::paintToImage (*editor);

    // The rows build on each other in the same editor, and each repeats the values it leaves
    // alone. Going back to theme 0 at the end catches images kept from the first paint at the
    // smaller size.
    struct Step
    {
        const char* why;
        int theme, width, height;
        float mix;
    } steps[] = {
        { "a light theme", 15, 900, 600, 100.0f },
        { "another dark theme", otherDark, 900, 600, 100.0f },
        { "a new mix value", otherDark, 900, 600, 35.0f },
        { "a larger window", otherDark, 1200, 800, 35.0f },
        { "the first theme again", 0, 1200, 800, 35.0f },
    };
    for (auto& step : steps)
    {
        processor->getPluginState().setGuiColourTheme (step.theme);
        editor->refreshFromState();
        editor->setSize (step.width, step.height);
        processor->getSnapshotParameter (0, LarynthProcessor::dryWetMix)->setRealValue (step.mix);
        // The new value reaches the knob through the message loop, so painting straight away could
        // show the old one. The second editor gets the same 30 ms.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        const auto actual = krtest::paintToImage (*editor);

        // A second editor of the same processor: the same state, undo history
        // and values, nothing painted before.
        LarynthEditor fresh (*processor);
        // Set by hand, because the size above was given to the first editor directly and not
        // through the stored state.
        fresh.setSize (step.width, step.height);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        const auto expected = krtest::paintToImage (fresh);

        ASSERT_EQ (actual.getBounds(), expected.getBounds()) << step.why;
        // Two rows have this width and they differ in theme, so each pair of pictures gets its own
        // names.
        if (step.width == 1200)
        {
            krtest::writePng (actual, "larynth-editor-resized-to-1200x800-" + juce::String (step.theme));
            krtest::writePng (expected, "larynth-editor-opened-at-1200x800-" + juce::String (step.theme));
        }
        // Everything counts, the undo and redo buttons and the value texts of
        // the button sections among it.
        int differing = 0;
        // Steps of 7 and 9 keep the cost down: 100 x 86 = 8600 probes at 900 x 600 and 134 x 115 =
        // 15410 at 1200 x 800. The counter goes up for each differing pixel, but just the first
        // five are printed, so a wholly wrong picture doesn't flood the log.
        for (int y = 1; y < step.height; y += 7)
            for (int x = 2; x < step.width; x += 9)
                if (actual.getPixelAt (x, y) != expected.getPixelAt (x, y) && differing++ < 5)
                    ADD_FAILURE() << step.why << ": " << x << ", " << y << " is " << krtest::argbText (actual.getPixelAt (x, y))
                                  << ", freshly opened " << krtest::argbText (expected.getPixelAt (x, y));
        EXPECT_EQ (differing, 0) << step.why;
    }
}
} // namespace
