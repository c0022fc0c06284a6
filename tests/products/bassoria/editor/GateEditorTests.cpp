// The gate step editor: cells, the click cycle, right clicks, drags and the
// repaint rule for steps past the length.
#include "PanelTestSupport.h"

#include <ImageProbe.h>

#include <bassoria/editor/GateEditor.h>

using namespace paneltest;

namespace
{
struct GateEditorFixture : public PanelFixture
{
    GateEditorFixture()
    {
        editor.setLookAndFeel (&lookAndFeel);
        host.editor.addAndMakeVisible (editor);
        editor.setBounds (0, 0, 200, 40);
    }
    ~GateEditorFixture() override { editor.setLookAndFeel (nullptr); }

    PluginParameter& level (int j) { return param ("Gat1pos" + juce::String (j) + "Level"); }
    PluginParameter& shape (int j) { return param ("Gat1pos" + juce::String (j) + "Shape"); }

    void leftClick (int step, bool right = false)
    {
        const auto cell = editor.getStepBounds (step).toFloat().getCentre();
        const auto mods = juce::ModifierKeys (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
        editor.mouseDown (mouseEvent (editor, cell, false, mods));
        editor.mouseUp (mouseEvent (editor, cell, false, {}));
    }

    GateEditor editor { processor, 0, 16 };
};
} // namespace

TEST_F (GateEditorFixture, CellsOfSixteenStepsAt200Pixels)
{
    param ("Gat1Length").setRealValue (16.0f);
    EXPECT_EQ (editor.getStepCount(), 16);
    EXPECT_EQ (editor.getStepBounds (0), juce::Rectangle<int> (0, 0, 11, 40));
    EXPECT_EQ (editor.getStepBounds (15), juce::Rectangle<int> (189, 0, 11, 40));
    editor.setSize (99, 40);
    EXPECT_EQ (editor.getStepBounds (1).getX(), 1 + (int) (83.0f / 16.0f + 0.5f)) << "a gap of 1 below 100 pixels";
}

TEST_F (GateEditorFixture, LeftClicksCycleShapeAndLevel)
{
    param ("Gat1Length").setRealValue (8.0f);
    struct Step
    {
        int shape, level;
    };
    shape (3).setStepIndex (0);
    level (3).setRealValue (100.0f);
    const Step cycle[] = { { 1, 100 }, { 2, 100 }, { 0, 0 }, { 0, 100 } };
    for (const auto& s : cycle)
    {
        leftClick (3);
        EXPECT_EQ (shape (3).getStepIndex(), s.shape);
        EXPECT_EQ ((int) level (3).getRealValue(), s.level);
    }

    shape (2).setStepIndex (0);
    level (2).setRealValue (30.0f);
    leftClick (2);
    EXPECT_EQ ((int) level (2).getRealValue(), 70) << "a low step at shape 0 is inverted";
    EXPECT_EQ (shape (2).getStepIndex(), 0);
}

TEST_F (GateEditorFixture, RightClicksToggleFullAndSilent)
{
    param ("Gat1Length").setRealValue (8.0f);
    struct Case
    {
        int levelBefore, shapeBefore, levelAfter;
    };
    const Case cases[] = { { 30, 2, 100 }, { 70, 1, 0 } };
    for (const auto& c : cases)
    {
        level (4).setRealValue ((float) c.levelBefore);
        shape (4).setStepIndex ((juce::uint16) c.shapeBefore);
        leftClick (4, true);
        EXPECT_EQ ((int) level (4).getRealValue(), c.levelAfter) << c.levelBefore;
        EXPECT_EQ (shape (4).getStepIndex(), 0);
    }
}

TEST_F (GateEditorFixture, VerticalDragEditsTheLevel)
{
    param ("Gat1Length").setRealValue (8.0f);
    const auto at = editor.getStepBounds (1).toFloat().getCentre();

    level (1).setRealValue (50.0f);
    editor.mouseDown (mouseEvent (editor, at));
    editor.mouseDrag (mouseEvent (editor, at.translated (0, -1), true, {}, at));
    EXPECT_EQ ((int) level (1).getRealValue(), 51) << "one pixel up is one step";
    editor.mouseUp (mouseEvent (editor, at.translated (0, -1), true, {}, at));
    EXPECT_EQ ((int) level (1).getRealValue(), 51) << "a release after a move only ends the gesture";

    // Fine: 0.0005 per pixel in single precision; 50 -> 51 takes ten pixels.
    level (1).setRealValue (50.0f);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    editor.mouseDown (mouseEvent (editor, at, false, shift));
    int pixels = 0;
    while ((int) level (1).getRealValue() == 50 && pixels < 40)
    {
        ++pixels;
        editor.mouseDrag (mouseEvent (editor, at.translated (0, (float) -pixels), true, shift, at));
    }
    editor.mouseUp (mouseEvent (editor, at.translated (0, (float) -pixels), true, {}, at));
    EXPECT_EQ (pixels, 10);
}

TEST_F (GateEditorFixture, StepsPastTheLengthDoNotRepaint)
{
    param ("Gat1Length").setRealValue (8.0f);
    pump();

    // A repaint invalidates the component's cached image: count those.
    struct CountingCache : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
        void releaseResources() override {}
        int count = 0;
    };
    auto* cache = new CountingCache();
    editor.setCachedComponentImage (cache);
    pump();
    cache->count = 0;

    level (12).setRealValue (20.0f);
    pump();
    EXPECT_EQ (cache->count, 0) << "step 12 is past a length of 8";
    level (5).setRealValue (20.0f);
    pump();
    EXPECT_GT (cache->count, 0);
    editor.setCachedComponentImage (nullptr);
}

TEST_F (GateEditorFixture, NoHighlightDrawsEveryCellDimmed)
{
    param ("Gat1Length").setRealValue (4.0f);
    editor.setHighlightedStep (GateEditor::noStep);
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    {
        juce::Graphics g (image);
        editor.paint (g);
    }
    const auto background = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    const auto panel = lookAndFeel.findColour (LookAndFeel_KR::panelColourId);
    // Step 1 (odd: the panel colour) at alpha 166 over the background, with a silent pulse.
    level (1).setRealValue (0.0f);
    {
        juce::Graphics g (image);
        editor.paint (g);
    }
    const auto expected = background.overlaidWith (panel.withAlpha ((juce::uint8) 166));
    EXPECT_TRUE (krtest::coloursMatch (image.getPixelAt (editor.getStepBounds (1).getCentreX(), 20), expected, 2));
}
