// The gate step editor: cells, the click cycle, right clicks, drags and the
// repaint rule for steps past the length.
#include "PanelTestSupport.h"

#include <ImageProbe.h>

#include <bassoria/editor/GateEditor.h>

using namespace paneltest;

namespace
{
// Drives the editor of the first gate through its mouse handlers and its paint method, and reads
// the outcome from the processor's parameters, which are the state that editor and tests share. A
// test sets Gat1Length before anything else, because the length decides which steps have a cell to
// click or paint. Mouse events are built by hand and passed straight to the handlers, each press
// followed by its release. Where repaints are counted, pump runs between a parameter write and the
// check.
struct GateEditorFixture : public PanelFixture
{
    GateEditorFixture()
    {
        editor.setLookAndFeel (&lookAndFeel);
        host.editor.addAndMakeVisible (editor);
        editor.setBounds (0, 0, 200, 40);
    }
    // This body runs before the editor member is destroyed, so the editor gives up its pointer to
    // the look-and-feel while both still exist; setLookAndFeel takes no ownership.
    ~GateEditorFixture() override { editor.setLookAndFeel (nullptr); }

    // The gate number in the id counts from 1 but the step number from 0, so level (3) is
    // "Gat1pos3Level" and belongs to the cell getStepBounds (3) returns.
    PluginParameter& level (int j) { return param ("Gat1pos" + juce::String (j) + "Level"); }
    PluginParameter& shape (int j) { return param ("Gat1pos" + juce::String (j) + "Shape"); }

    // Presses and releases at the centre of the step's cell, so the step must lie below the
    // current length. The release carries no modifiers, as no button is held by then.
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
    // 189 + 11 = 200: the last cell ends exactly at the editor's right edge.
    EXPECT_EQ (editor.getStepBounds (15), juce::Rectangle<int> (189, 0, 11, 40));
    editor.setSize (99, 40);
    // 83 / 16 = 5.1875, and adding 0.5 before the cast rounds it to 5; with the gap of 1, step 1
    // starts at x = 6.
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
    // The step starts at shape 0, level 100. Three clicks take the shape through 1 and 2 back to
    // 0, and that wrap also silences the step; the fourth click restores level 100 and closes the
    // cycle. Each row depends on the state the row before it left.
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
    // The levels tell this apart from the left click's inversion: 30 goes to 100 here, where a
    // left click at shape 0 gives 70. Both rows start from a nonzero shape to show that it is
    // reset.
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
    // Y grows downwards, so -1 is a move up. The last argument keeps the press position, from
    // which the drag is measured.
    editor.mouseDrag (mouseEvent (editor, at.translated (0, -1), true, {}, at));
    EXPECT_EQ ((int) level (1).getRealValue(), 51) << "one pixel up is one step";
    editor.mouseUp (mouseEvent (editor, at.translated (0, -1), true, {}, at));
    EXPECT_EQ ((int) level (1).getRealValue(), 51) << "a release after a move only ends the gesture";

    // Fine: 0.0005 per pixel in single precision; 50 -> 51 takes ten pixels.
    level (1).setRealValue (50.0f);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    editor.mouseDown (mouseEvent (editor, at, false, shift));
    int pixels = 0;
    // The limit of 40 ends the loop if the level never leaves 50. Each event carries the whole
    // distance from the press, not the distance since the last event.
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
        // Returning true lets JUCE carry the repaint on to the parent, as it would with a real
        // cache.
        bool invalidateAll() override { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
        void releaseResources() override {}
        int count = 0;
    };
    // The editor owns the cache from setCachedComponentImage on; the raw pointer is kept to read
    // the count and is dead once the cache is replaced by null.
    auto* cache = new CountingCache();
    editor.setCachedComponentImage (cache);
    pump();
    // Installing a cache triggers a repaint of its own, so counting starts after that one is
    // through.
    cache->count = 0;

    level (12).setRealValue (20.0f);
    pump();
    EXPECT_EQ (cache->count, 0) << "step 12 is past a length of 8";
    // A step inside the length shows that the counter works, so the zero above is not an idle
    // cache.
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
        // The Graphics object ends with its scope, before the pixels are read. The image still
        // holds the first paint, so this one has to cover it for the colour to match.
        juce::Graphics g (image);
        editor.paint (g);
    }
    const auto expected = background.overlaidWith (panel.withAlpha ((juce::uint8) 166));
    EXPECT_TRUE (krtest::coloursMatch (image.getPixelAt (editor.getStepBounds (1).getCentreX(), 20), expected, 2));
}

// A move of the playing step repaints two cells: the editor painted whole,
// then again only inside the old and the new step's cells after the move,
// gives what a whole paint after it gives, at scales 1 and 2, whatever the
// steps' shapes, levels and the duty.
TEST_F (GateEditorFixture, AMoveOfThePlayingStepRepaintsOnlyItsTwoCells)
{
    param ("Gat1Length").setRealValue (8.0f);
    param ("Gat1Duty").setRealValue (37.0f);
    for (int j = 0; j < 8; ++j)
    {
        shape (j).setStepIndex ((juce::uint16) (j % 3));
        level (j).setRealValue ((float) (100 - 9 * j));
    }
    const auto behind = juce::Colour (0xff203040);
    const int none = GateEditor::noStep;
    // Neighbours, the wrap from the last step to the first, a jump, and a highlight that appears
    // or vanishes.
    const std::pair<int, int> moves[] = { { 0, 1 }, { 1, 2 }, { 3, 4 }, { 7, 0 }, { 2, 6 }, { none, 5 }, { 5, none } };
    for (const float scale : { 1.0f, 2.0f })
        for (const auto& move : moves)
        {
            SCOPED_TRACE (juce::String (move.first) + " to " + juce::String (move.second) + " x" + juce::String (scale));
            const auto paint = [&] (juce::Image& image, const juce::RectangleList<int>& clip) {
                juce::Graphics g (image);
                // The scale comes before the clip, so the clip is given in the editor's own
                // coordinates at either scale.
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (clip);
                g.fillAll (behind);
                editor.paint (g);
            };
            juce::Image screen (juce::Image::ARGB, (int) (200 * scale), (int) (40 * scale), true);
            editor.setHighlightedStep ((juce::uint8) move.first);
            paint (screen, juce::RectangleList<int> (editor.getLocalBounds()));
            editor.setHighlightedStep ((juce::uint8) move.second);
            const auto cells = editor.getHighlightChangeArea (move.first, move.second);
            EXPECT_EQ (cells.getNumRectangles(), (move.first == none || move.second == none) ? 1 : 2);
            paint (screen, cells);
            // The copy's contents don't matter: the whole paint starts with an opaque fill over
            // everything.
            auto expected = screen.createCopy();
            paint (expected, juce::RectangleList<int> (editor.getLocalBounds()));
            for (int y = 0; y < screen.getHeight(); ++y)
                for (int x = 0; x < screen.getWidth(); ++x)
                    ASSERT_EQ (screen.getPixelAt (x, y), expected.getPixelAt (x, y)) << "pixel " << x << ", " << y;
        }
    EXPECT_TRUE (editor.getHighlightChangeArea (12, 13).isEmpty()) << "steps past the length have no cell";
}
