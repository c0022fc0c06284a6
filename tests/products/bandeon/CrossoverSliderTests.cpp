// Crossover sliders on the spectrum editor of a real processor: where a
// crossover stands (also outside the graph's range), dragging with and
// without Shift and against the range ends, typing a frequency, the line top
// below the buttons, the remove button's merge and the double click that
// does not reset.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonSpectrumEditor.h>
#include <bandeon/editor/CrossoverSlider.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>

#include <PeerMouse.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

struct CrossoverFixture
{
    CrossoverFixture()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        for (int slot : { 0, 1, 2 })
        {
            processor.getCrossoverFrequency (slot)->setRealValue (slot == 0 ? 200.0f : slot == 1 ? 1000.0f : 5000.0f);
            processor.getCrossoverEnable (slot)->setStepIndex (1);
        }
        lf.setTheme (0);
        editor = std::make_unique<BandeonSpectrumEditor> (processor.getReadouts().getAnalyzer(), processor);
        editor->setLookAndFeel (&lf);
        editor->setLabelFontHeight (12);
        editor->setUnitSize (14);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (*editor, juce::Rectangle<int> (0, 0, 768, 259));
        editor->stopTimer();
        deliverMessages();
        mouse = std::make_unique<krtest::PeerMouse> (*editor);
        mouse->stepMs = 15;
    }
    ~CrossoverFixture()
    {
        mouse.reset();
        desktop.reset();
        editor->setLookAndFeel (nullptr);
        editor.reset();
    }

    CrossoverSlider& slider (int slot) { return *editor->getCrossoverSlider (slot); }
    PluginParameter& frequency (int slot) { return *processor.getCrossoverFrequency (slot); }
    /** The slider's line, in editor coordinates, at a height. */
    juce::Point<float> lineAt (int slot, float y) { return { (float) slider (slot).getBounds().getCentreX(), y }; }

    BandeonProcessor processor;
    LookAndFeel_Bandeon lf;
    std::unique_ptr<BandeonSpectrumEditor> editor;
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
    std::unique_ptr<krtest::PeerMouse> mouse;
};
} // namespace

TEST (CrossoverSlider, StandsAtItsFrequencyAndAtTheRangeEndOutsideIt)
{
    CrossoverFixture f;
    for (int slot : { 0, 1, 2 })
    {
        const float column = f.editor->xToPixel (f.frequency (slot).getRealValue(), false, false);
        EXPECT_NEAR ((float) f.slider (slot).getBounds().getCentreX(), column, 1.0f) << "slot " << slot;
        EXPECT_EQ (f.slider (slot).getWidth(), 42) << "three units";
        EXPECT_EQ (f.slider (slot).getHeight(), 259) << "the graph's height";
        EXPECT_TRUE (f.slider (slot).isVisible());
    }
    EXPECT_FALSE (f.slider (3).isVisible()) << "a disabled slot's slider is hidden";

    // On a graph narrower than the crossover range, 30 Hz and 15 kHz stand at its ends.
    XYGraph narrow (100.0f, 10000.0f, -70.0f, 30.0f);
    narrow.setBounds (0, 0, 500, 200);
    CrossoverSlider lone (&f.frequency (5), nullptr, f.processor.getCrossoverEnable (5), &f.processor, nullptr, 5);
    lone.setUnitSize (10);
    narrow.addAndMakeVisible (lone);

    struct Row
    {
        float hz;
        float column;
    };
    const Row rows[] = { { 15000.0f, narrow.xToPixel (10000.0f, false, false) }, { 30.0f, 0.0f }, { 1000.0f, 249.5f } };
    for (const auto& row : rows)
    {
        f.frequency (5).setRealValue (row.hz);
        lone.updatePosition();
        EXPECT_NEAR ((float) lone.getBounds().getCentreX(), row.column, 1.0f) << row.hz << " Hz";
    }
    narrow.removeChildComponent (&lone);
}

TEST (CrossoverSlider, ShiftDragMovesAtFiveTenThousandthsPerPixel)
{
    CrossoverFixture f;
    const float before = f.frequency (1).getRealValue();
    f.mouse->keyModifiers = juce::ModifierKeys::shiftModifier;
    f.mouse->press (f.lineAt (1, 120.0f));
    f.mouse->dragTo (f.lineAt (1, 120.0f) + juce::Point<float> (100.0f, 0.0f));
    f.mouse->release (f.lineAt (1, 120.0f) + juce::Point<float> (100.0f, 0.0f));
    deliverMessages();

    // 100 px = 0.05 of the logarithmic 30 Hz..15 kHz range: a factor 500^0.05.
    EXPECT_NEAR (f.frequency (1).getRealValue(), before * std::pow (500.0f, 0.05f), 1.0f);
}

TEST (CrossoverSlider, DragFollowsThePointerAndStopsAtTheRangeEnds)
{
    struct Row
    {
        float targetHz; // where the pointer goes, beyond the graph for the ends
        float expectedHz;
        float toleranceHz;
    };
    const Row rows[] = {
        { 2000.0f, 2000.0f, 2000.0f * 0.02f }, // the centre follows the pointer (a pixel is about 1 %)
        { 1.0e6f, 15000.0f, 0.5f },            // far right of the graph: the maximum
        { 1.0f, 30.0f, 0.5f },                 // far left: the minimum
    };
    for (const auto& row : rows)
    {
        CrossoverFixture f;
        const auto start = f.lineAt (1, 120.0f);
        const float target = row.targetHz > 22000.0f ? 2000.0f : row.targetHz < 20.0f ? -2000.0f
                                                                                       : f.editor->xToPixel (row.targetHz, false, false);
        f.mouse->press (start);
        // The slider moves when the change message arrives, between two drag events.
        f.mouse->dragTo ({ (start.x + target) / 2.0f, 120.0f });
        deliverMessages();
        f.mouse->dragTo ({ target, 120.0f });
        f.mouse->release ({ target, 120.0f });
        deliverMessages();
        EXPECT_NEAR (f.frequency (1).getRealValue(), row.expectedHz, row.toleranceHz) << row.targetHz;
    }
}

TEST (CrossoverSlider, ClickTypeAndReturnSetsTheNearestStep)
{
    struct Row
    {
        const char* typed;
        bool confirm;
        float expectedHz;
    };
    const Row rows[] = {
        { "1234.6", true, 1235.0f }, // 1 Hz steps
        { "99999", true, 15000.0f }, // clamped to the range
        { "abc", true, 30.0f },      // no number reads as 0, clamped
        { "1234.6", false, 1000.0f } // not confirmed with Return: nothing
    };
    for (const auto& row : rows)
    {
        CrossoverFixture f;
        f.mouse->click (f.lineAt (1, 120.0f));
        auto* textEditor = f.slider (1).getValueLabel().getCurrentTextEditor();
        ASSERT_NE (textEditor, nullptr) << "a click without a drag opens the value editor";
        EXPECT_EQ (textEditor->getText(), f.frequency (1).getCurrentValueAsText());

        textEditor->setText (row.typed, ! row.confirm);
        if (row.confirm)
            textEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        deliverMessages();
        EXPECT_FALSE (f.slider (1).isEditingValue());
        EXPECT_NEAR (f.frequency (1).getRealValue(), row.expectedHz, 1e-3f) << row.typed;
    }
}

TEST (CrossoverSlider, LineStartsBelowTheButtons)
{
    CrossoverFixture f;
    // u = 14: with the remove button 4u/3 + 2u/3 = 18 + 9; without buttons 2u/3.
    EXPECT_EQ (f.slider (1).getLineTop(), 27);
    ASSERT_NE (f.slider (1).getRemoveButton(), nullptr);
    EXPECT_EQ (f.slider (1).getRemoveButton()->getBounds(), juce::Rectangle<int> (14, 0, 14, 14));

    CrossoverSlider bare (&f.frequency (6), nullptr, nullptr, &f.processor, nullptr, 6);
    bare.setUnitSize (14);
    EXPECT_EQ (bare.getLineTop(), 9);
}

TEST (CrossoverSlider, RemoveButtonMergesThroughTheEditor)
{
    CrossoverFixture f;
    for (int b = 0; b < 4; ++b)
        f.processor.getBand (b).makeup->setStepIndex ((juce::uint16) (100 + b));
    f.processor.getSelectedBand()->setStepIndex (2);

    // Off the desktop: the fade-out of a showing slider needs a display (the
    // display tests click the button there).
    f.mouse.reset();
    f.desktop.reset();
    f.slider (1).getRemoveButton()->triggerClick();
    deliverMessages();

    EXPECT_EQ (f.processor.getCrossoverEnable (1)->getStepIndex(), 0);
    EXPECT_EQ (f.processor.getNumBands(), 3);
    EXPECT_EQ (f.processor.getBand (2).makeup->getStepIndex(), 103) << "the band above moved down";
    EXPECT_EQ (f.processor.getSelectedBand()->getStepIndex(), 1);
    EXPECT_FALSE (f.slider (1).isVisible());

    // Without an editor the button asks nobody and flips nothing itself.
    CrossoverSlider orphan (&f.frequency (0), nullptr, f.processor.getCrossoverEnable (0), &f.processor, nullptr, 0);
    orphan.getRemoveButton()->triggerClick();
    deliverMessages();
    EXPECT_EQ (f.processor.getCrossoverEnable (0)->getStepIndex(), 1);
}

TEST (CrossoverSlider, DoubleClickDoesNotResetTheFrequency)
{
    CrossoverFixture f;
    f.mouse->doubleClick (f.lineAt (2, 120.0f));
    deliverMessages();
    EXPECT_NEAR (f.frequency (2).getRealValue(), 5000.0f, 1e-3f);
    EXPECT_EQ (f.processor.getNumBands(), 4) << "nor does it insert a crossover under itself";
}
