/*
 * Checks the fader that lies over a level meter and writes a dB parameter. Mouse input goes
 * through a real window peer, so hit testing and the routing between fader and meter take part in
 * the result. Rows and levels are tied together by the meter's bar, and the tests compare either
 * the parameter's value or the handle's row with figures worked out by hand. A parameter change
 * made in code reaches the handle only after its pending messages are dispatched.
 */
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/meters/VuMeter.h>
#include <gui/meters/VuMeterSlider.h>

#include "PeerMouse.h"

#include <gtest/gtest.h>

namespace
{
// A threshold in dB, -60..0 in 0.1 dB steps, default -20, on a meter with the
// axis on the right: bar rows 17..199 (183 rows).
struct Fader
{
    // Members are destroyed in reverse order, so the order here matters: the window goes first,
    // then the slider and the meter, and last the parameter, the data and the look-and-feel they
    // point to.
    LookAndFeel_KR lookAndFeel;
    LevelMeterData data{ 1, 1, 1 };
    PluginParameter threshold{ "Thresh", "Threshold", "dB", 601, -60.0f, 0.0f, -20.0f };
    VuMeter meter{ &data, -60.0f, 0.0f, 2 };
    VuMeterSlider slider{ &threshold };
    krtest::ScopedOnDesktop onDesktop{ meter, { 0, 0, 60, 200 } };

    Fader()
    {
        meter.setLookAndFeel (&lookAndFeel);
        meter.addAndMakeVisible (slider);
        slider.setSizeUnit (12);
    }
    ~Fader() { meter.setLookAndFeel (nullptr); }

    // The level of a meter row, worked out by hand: bar y 17, 183 rows.
    static float levelOfRow (int y) { return -60.0f + 60.0f * (float) (199 - y) / 182.0f; }

    juce::Point<float> handleCentre() const { return slider.getHandleBounds().getCentre().toFloat(); }
};
} // namespace

TEST (VuMeterSlider, CoversItsMeterWithAHandleAtTheParametersRow)
{
    Fader f;
    EXPECT_EQ (f.slider.getBounds(), f.meter.getLocalBounds());
    const auto handle = f.slider.getHandleBounds();
    EXPECT_EQ (handle.getWidth(), 13 * 12 / 6);
    EXPECT_EQ (handle.getHeight(), 12);
    EXPECT_EQ (handle.getCentreY(), 17 + (int) (20.0f * 182.0f / 60.0f + 0.5f));
    EXPECT_EQ (f.slider.getDragLimits(), juce::Range<int> (17, 199));
    EXPECT_TRUE (f.slider.hitTest (handle.getCentreX(), handle.getCentreY()));
    EXPECT_FALSE (f.slider.hitTest (5, 150)) << "clicks away from the handle reach the meter";
}

TEST (VuMeterSlider, APlainDragWritesTheLevelOfTheHandlesRowWithinTheRange)
{
    struct Case
    {
        int dy;
        float expected;
        const char* why;
    };
    // The default of -20 dB lies 20 x 182 / 60 = 60.67 rows below the top of the bar, rounded to
    // 61. Down 20 rows is row 98, or -60 + 60 x 101 / 182 = -26.70 dB; the parameter rounds that
    // to its 0.1 dB step, hence the tolerance of just over half a step.
    const int startRow = 17 + 61;
    const Case cases[] = {
        { 20, Fader::levelOfRow (startRow + 20), "down 20 rows" },
        { -30, Fader::levelOfRow (startRow - 30), "up 30 rows" },
        { -200, 0.0f, "past the top limit: the maximum" },
        { 300, -60.0f, "past the bottom limit: the minimum" },
    };

    for (auto& c : cases)
    {
        Fader f;
        krtest::PeerMouse mouse (f.slider);
        const auto start = f.handleCentre();
        mouse.press (start);
        // Two moves show that the offset counts from the press: adding 10 and then 20 rows would
        // end at 30 instead of 20.
        mouse.dragTo (start + juce::Point<float> (0.0f, (float) c.dy / 2.0f));
        mouse.dragTo (start + juce::Point<float> (0.0f, (float) c.dy));
        mouse.release (start + juce::Point<float> (0.0f, (float) c.dy));
        EXPECT_NEAR (f.threshold.getRealValue(), c.expected, 0.051f) << c.why;
        // The release after a drag must not pass for a click, which would open the editor.
        EXPECT_FALSE (f.slider.isEditorOpen()) << c.why;
    }
}

TEST (VuMeterSlider, AShiftDragMovesTheNormalisedValueFinely)
{
    Fader f;
    krtest::PeerMouse mouse (f.slider);
    mouse.keyModifiers = juce::ModifierKeys::shiftModifier;
    const auto start = f.handleCentre();
    mouse.press (start);
    // A plain drag over the same 10 rows would change the level by about 3.3 dB.
    mouse.dragTo (start - juce::Point<float> (0.0f, 10.0f)); // +0.005 of the range: +0.3 dB
    mouse.release (start - juce::Point<float> (0.0f, 10.0f));
    EXPECT_NEAR (f.threshold.getRealValue(), -19.7f, 0.001f);
}

TEST (VuMeterSlider, TheWheelMovesTenStepsOrWithShiftOne)
{
    struct Case
    {
        float deltaY, deltaX;
        bool shift;
        float expected;
    };
    // A plain wheel turn moves ten steps of 0.1 dB, with Shift one step. The Shift cases use the
    // horizontal delta, because some platforms report a wheel turned with Shift held on that axis.
    const Case cases[] = {
        { 0.2f, 0.0f, false, -19.0f }, { -0.2f, 0.0f, false, -21.0f }, { 0.0f, 0.2f, true, -19.9f }, { 0.0f, -0.2f, true, -20.1f },
    };
    for (auto& c : cases)
    {
        Fader f;
        krtest::PeerMouse mouse (f.slider);
        if (c.shift)
            mouse.keyModifiers = juce::ModifierKeys::shiftModifier;
        mouse.wheel (f.handleCentre(), c.deltaY, c.deltaX);
        EXPECT_NEAR (f.threshold.getRealValue(), c.expected, 0.001f) << c.deltaY << "/" << c.deltaX;
    }

    // The wheel over the meter's free area goes to the fader too.
    Fader f;
    // The point is outside the handle, so the slider's hit test lets the event through to the
    // meter, which has to pass it on.
    krtest::PeerMouse mouse (f.meter);
    mouse.wheel ({ 5.0f, 150.0f }, 0.2f);
    EXPECT_NEAR (f.threshold.getRealValue(), -19.0f, 0.001f);
}

TEST (VuMeterSlider, AClickOpensTheEditorAndATypedValueIsAppliedWithinTheRange)
{
    struct Case
    {
        const char* typed;
        float expected;
    };
    // -12.34 is rounded to the 0.1 dB step, while 5 and -99 are clamped to the ends of the range.
    const Case cases[] = { { "-12.34", -12.3f }, { "5", 0.0f }, { "-99", -60.0f } };

    for (auto& c : cases)
    {
        Fader f;
        {
            krtest::PeerMouse mouse (f.slider);
            mouse.click (f.handleCentre());
        }
        // Stops the test here if no editor is open, since the editor pointer is dereferenced next.
        ASSERT_TRUE (f.slider.isEditorOpen()) << c.typed;
        f.slider.getEditor()->setText (c.typed);
        f.slider.textEditorReturnKeyPressed (*f.slider.getEditor());
        EXPECT_NEAR (f.threshold.getRealValue(), c.expected, 0.001f) << c.typed;
        EXPECT_FALSE (f.slider.isEditorOpen());
    }
}

TEST (VuMeterSlider, AParameterChangeReplacesTheHandle)
{
    Fader f;
    f.threshold.setRealValue (0.0f);
    // The change waits as a message; dispatching it here moves the handle without a message loop.
    f.threshold.dispatchPendingMessages();
    EXPECT_EQ (f.slider.getHandleBounds().getCentreY(), 17);
}
