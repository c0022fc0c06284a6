/*
 * Checks how drag travel and modifier keys turn into movement for five drag rules: knob, step
 * editor, handle, node and zoom bar. A rule picks its normal or its fine rate from the keys, and a
 * rate changes either a parameter's value or a position, not both. The tables feed rows of rule,
 * keys and travel through rateFor, isFine and positionGains, so a changed rate fails in a named
 * row. No component or mouse event is involved: the numbers go straight into the rules.
 */
#include <gui/controls/DragRule.h>

#include <core/PluginParameter.h>

#include <gtest/gtest.h>

namespace
{
const juce::ModifierKeys none;
const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
const juce::ModifierKeys ctrlShift (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys ctrlAlt (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
} // namespace

// The steps a drag reaches, worked out by hand from each widget's documented
// rate: the normalised value moves by travel x rate and is mapped to the
// nearest step (two-step parameters switch at 0.5).
TEST (DragRule, ValueRatesReachTheStepsTheirWidgetsDocument)
{
    struct Case
    {
        const char* what;
        const DragRule& rule;
        juce::ModifierKeys mods;
        int numSteps;
        int startStep;
        // Upward travel is positive here, so a negative value lowers the step.
        float travel;
        int expectedStep;
    };

    // The rates follow from the rows: 400 px for the knob's whole range is 0.0025 per pixel, and
    // 50 of 1000 intervals in 100 px with Shift is 0.0005. With 3 steps the steps lie 0.5 apart,
    // so step 1 begins at 0.25: 100 px reach it exactly, while 99 px give 0.2475. The gate level
    // with Shift moves 20 px to 51 and 5 px to 50.25, which rounds back to 50.
    const Case cases[] = {
        { "knob, 3 steps: 100 px reach 0.25, the middle step", DragRule::knob, none, 3, 0, 100.0f, 1 },
        { "knob, 3 steps: 99 px stay below 0.25", DragRule::knob, none, 3, 0, 99.0f, 0 },
        { "knob with Shift: 100 px are only 0.05", DragRule::knob, shift, 3, 0, 100.0f, 0 },
        { "knob with Shift, 1001 steps: 100 px are 50 steps", DragRule::knob, shift, 1001, 500, 100.0f, 550 },
        { "knob: 400 px sweep the whole range", DragRule::knob, none, 101, 0, 400.0f, 100 },
        { "knob: travel past the end stops at the last step", DragRule::knob, none, 101, 90, 400.0f, 100 },
        { "knob: downward travel below 0 stops at step 0", DragRule::knob, none, 101, 10, -400.0f, 0 },
        { "knob, on/off: switches at 0.5", DragRule::knob, none, 2, 0, 200.0f, 1 },
        { "knob, on/off: just under 0.5 stays off", DragRule::knob, none, 2, 0, 199.0f, 0 },
        { "gate level, 101 steps: one pixel up from 50 gives 51", DragRule::stepEditor, none, 101, 50, 1.0f, 51 },
        { "gate level, 101 steps: one pixel down from 50 gives 49", DragRule::stepEditor, none, 101, 50, -1.0f, 49 },
        { "gate level with Shift: 20 px are one step", DragRule::stepEditor, shift, 101, 50, 20.0f, 51 },
        { "gate level with Shift: 5 px are not", DragRule::stepEditor, shift, 101, 50, 5.0f, 50 },
        { "handle with Shift, 601 steps: 100 px are 30 steps", DragRule::handle, shift, 601, 300, 100.0f, 330 },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        // The range 0 to 1 makes the real value equal the normalised one, so the rows can be
        // worked out without a conversion.
        PluginParameter parameter ("p", "P", "", (juce::uint16) row.numSteps, 0.0f, 1.0f, 0.0f);
        parameter.setStepIndex ((juce::uint16) row.startStep);
        const auto& rate = row.rule.rateFor (row.mods);
        // A position rate would report no value change, so the comparison below would mean
        // nothing. ASSERT leaves the whole test, not just this row.
        ASSERT_FALSE (rate.movesPosition());
        EXPECT_EQ ((int) rate.stepAfter (parameter, row.travel), row.expectedStep);
    }
}

TEST (DragRule, FineRatesArePickedByShiftOnly)
{
    struct Case
    {
        const char* what;
        const DragRule& rule;
        juce::ModifierKeys mods;
        bool fine;
    };

    const Case cases[] = {
        { "knob, no key", DragRule::knob, none, false },
        { "knob, Shift", DragRule::knob, shift, true },
        { "knob, Ctrl is not fine", DragRule::knob, ctrl, false },
        { "knob, Alt is not fine", DragRule::knob, alt, false },
        { "handle, Shift", DragRule::handle, shift, true },
        { "gate, Shift", DragRule::stepEditor, shift, true },
        { "node, Ctrl and Shift", DragRule::node, ctrlShift, true },
        { "zoom bar, Shift", DragRule::zoomBar, shift, true },
        { "zoom bar, no key", DragRule::zoomBar, none, false },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (row.rule.isFine (row.mods), row.fine);
        // Compares addresses, not contents, so a fine rate that happened to equal the normal one
        // would still be told apart.
        EXPECT_EQ (&row.rule.rateFor (row.mods), row.fine ? &row.rule.fine : &row.rule.normal);
    }
}

// Handles, nodes and zoom bars move their own position: 1 pixel per pixel is
// the pointer exactly; nodes go at a quarter with Shift and the zoom bar at a
// fifth. Only the nodes lock an axis: Ctrl holds x, Alt holds y.
TEST (DragRule, PositionRatesFollowThePointerOrAFractionOfItAndLockAnAxis)
{
    struct Case
    {
        const char* what;
        const DragRule& rule;
        juce::ModifierKeys mods;
        float gainX, gainY;
    };

    // The gains are the rate's factor times the axis locks: Ctrl and Shift on a node give 0.25 x
    // (0, 1) = (0, 0.25), and Ctrl with Alt zeroes both axes. A rate that moves a value yields (0,
    // 0), which is why the handle with Shift has no gain.
    const Case cases[] = {
        { "handle follows the pointer", DragRule::handle, none, 1.0f, 1.0f },
        { "handle with Shift moves the value, not its position", DragRule::handle, shift, 0.0f, 0.0f },
        { "node follows the pointer", DragRule::node, none, 1.0f, 1.0f },
        { "node with Shift: a quarter", DragRule::node, shift, 0.25f, 0.25f },
        { "node with Ctrl: vertical only", DragRule::node, ctrl, 0.0f, 1.0f },
        { "node with Alt: horizontal only", DragRule::node, alt, 1.0f, 0.0f },
        { "node with Ctrl and Shift: a quarter, vertical only", DragRule::node, ctrlShift, 0.0f, 0.25f },
        { "node with Ctrl and Alt: held in place", DragRule::node, ctrlAlt, 0.0f, 0.0f },
        { "handle ignores Ctrl", DragRule::handle, ctrl, 1.0f, 1.0f },
        { "zoom bar follows the pointer", DragRule::zoomBar, none, 1.0f, 1.0f },
        { "zoom bar with Shift: five times slower", DragRule::zoomBar, shift, 0.2f, 0.2f },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto gains = row.rule.positionGains (row.mods);
        EXPECT_FLOAT_EQ (gains.x, row.gainX);
        EXPECT_FLOAT_EQ (gains.y, row.gainY);
    }

    EXPECT_EQ (DragRule::handle.normal.positionChange (7), 7);
    EXPECT_EQ (DragRule::handle.normal.positionChange (-13), -13);
    EXPECT_FLOAT_EQ (DragRule::node.fine.positionChange (10.0f), 2.5f);
    EXPECT_FLOAT_EQ (DragRule::handle.fine.positionChange (10.0f), 0.0f) << "a value rate moves no position";

    // Starts mid-range, so a change of 0 cannot come from clamping at an end.
    PluginParameter parameter ("p", "P", "", 101, 0.0f, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ (DragRule::handle.normal.normalisedChange (parameter, 10.0f), 0.0f) << "a position rate moves no value";
}
