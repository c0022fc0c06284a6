/*
 * Drives an AnimatedLabel with mouse events sent through its desktop peer and checks its hover,
 * press and release animation and which clicks open its text editor. LabelOnDesktop supplies a
 * single label with a manual clock and a mouse, while the last test uses the box that
 * LookAndFeel_KR makes for a slider. PeerMouse produces the moves, presses and drags, and
 * quickClick the short clicks that are meant to open the editor. A component must be on the
 * desktop before either can reach it, and an open editor is closed before its label is torn down.
 */
#include <gui/lookandfeel/AnimatedLabel.h>
#include <gui/controls/PluginParameterSlider.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include "ManualClock.h"
#include "PeerMouse.h"

#include <gtest/gtest.h>

namespace
{
// A click as a hand makes it, 30 ms from press to release: PeerMouse spaces its
// events a second apart, which JUCE takes for a long press (a "dragged" click).
void quickClick (juce::Component& target, juce::Point<float> position)
{
    // The peer exists only while the target is on the desktop. Positions are converted because the
    // target may be a child of the peer's component.
    auto& peer = *target.getPeer();
    const auto at = peer.getComponent().getLocalPoint (&target, position);
    // The times start far ahead of the present so that they come after earlier events, and each
    // call adds ten seconds so that two clicks don't count as a double click.
    static juce::int64 time = juce::Time::currentTimeMillis() + 1'000'000'000;
    time += 10'000;
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto send = [&] (juce::ModifierKeys mods, juce::int64 t)
    {
        // The global modifier state is set along with the event because code that asks JUCE for
        // the current buttons reads it there.
        juce::ModifierKeys::currentModifiers = mods;
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, t);
    };
    send ({}, time);
    send (left, time + 10);
    send ({}, time + 40);
}

// A label editable on a single click, on the desktop, under the animator's
// manual clock.
struct LabelOnDesktop
{
    LabelOnDesktop()
    {
        label.setLookAndFeel (&lookAndFeel);
        label.setText ("12.5", juce::dontSendNotification);
        label.setEditable (true, false, false);
    }

    ~LabelOnDesktop() { label.setLookAndFeel (nullptr); }

    krtest::ManualClock clock;
    LookAndFeel_KR lookAndFeel;
    AnimatedLabel label;
    krtest::ScopedOnDesktop onDesktop { label, { 100, 100, 80, 20 } };
    krtest::PeerMouse mouse { label };
};

TEST (AnimatedLabel, HoverPressAndReleaseAnimate)
{
    LabelOnDesktop l;
    l.mouse.moveTo ({ 40.0f, 10.0f });
    EXPECT_EQ (l.label.animationType, MouseEventAnimator::hover);
    EXPECT_NEAR (l.label.animationValue, 40.0f / 150.0f, 1.0e-4f);

    // The right button shows the press animation without bringing up the editor, which would
    // interfere with the release and leave checks.
    l.mouse.press ({ 40.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (l.label.animationValue, -1.0f);

    l.mouse.release ({ 40.0f, 10.0f });
    EXPECT_EQ (l.label.animationType, MouseEventAnimator::release);

    l.mouse.leave();
    EXPECT_EQ (l.label.animationType, MouseEventAnimator::rest);
}

TEST (AnimatedLabel, OnlyAPlainUndraggedClickOpensTheEditor)
{
    struct Case
    {
        const char* what;
        std::function<void (krtest::PeerMouse&)> act;
        bool opens;
    };

    // The plain click has an empty action because quickClick performs it in the loop below, with
    // timing that PeerMouse doesn't offer.
    const Case cases[] = {
        { "a plain click", [] (krtest::PeerMouse&) {}, true },
        { "a right click", [] (krtest::PeerMouse& m)
          {
              m.press ({ 40.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
              m.release ({ 40.0f, 10.0f });
          },
          false },
        { "a dragged press", [] (krtest::PeerMouse& m)
          {
              m.press ({ 10.0f, 10.0f });
              m.dragTo ({ 40.0f, 10.0f });
              m.dragTo ({ 70.0f, 10.0f });
              m.release ({ 70.0f, 10.0f });
          },
          false },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        LabelOnDesktop l;
        row.act (l.mouse);

        if (row.opens)
            quickClick (l.label, { 40.0f, 10.0f });

        EXPECT_EQ (l.label.isBeingEdited(), row.opens);
        l.label.hideEditor (true);
    }
}

TEST (AnimatedLabel, HoveringItsOwnOpenEditorDoesNotFade)
{
    LabelOnDesktop l;
    l.label.showEditor();
    auto* editor = l.label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The editor is made to cover the whole label, so the pointer at (40, 10) is over the child
    // and not over the label itself.
    editor->setBounds (l.label.getLocalBounds());

    l.mouse.moveTo ({ 40.0f, 10.0f });
    EXPECT_EQ (l.label.animationType, MouseEventAnimator::rest);
    EXPECT_EQ (l.label.animationValue, 0.0f);
    l.label.hideEditor (true);
}

TEST (AnimatedLabel, ADisabledSlidersBoxNeitherAnimatesNorOpens)
{
    krtest::ManualClock clock;
    LookAndFeel_KR lookAndFeel;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setSize (200, 40);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 60, 20);
    krtest::ScopedOnDesktop onDesktop (slider, { 100, 100, 200, 40 });

    // The box was created by setTextBoxStyle after the look-and-feel was set, which is why it is
    // an AnimatedLabel.
    auto* box = dynamic_cast<AnimatedLabel*> (slider.getChildComponent (0));
    ASSERT_NE (box, nullptr);
    const auto centre = box->getBounds().getCentre().toFloat();
    krtest::PeerMouse mouse (slider);

    slider.setEnabled (false);
    mouse.moveTo (centre);
    quickClick (slider, centre);
    EXPECT_EQ (box->animationValue, 0.0f);
    EXPECT_FALSE (box->isBeingEdited());

    // The same box, enabled, does both.
    slider.setEnabled (true);
    // The pointer leaves and returns so that the enabled box sees a fresh entry.
    mouse.leave();
    mouse.moveTo (centre);
    EXPECT_GT (box->animationValue, 0.0f);
    quickClick (slider, centre);
    EXPECT_TRUE (box->isBeingEdited());
    // The editor is closed first, since changing the look-and-feel makes the slider rebuild its
    // box and leaves the box pointer dangling.
    slider.hideTextBox (true);
    slider.setLookAndFeel (nullptr);
}
} // namespace
