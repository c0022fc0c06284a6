// The Bassoria panels on a (virtual) display, driven through a desktop peer's
// mouse events: releases that unfold a panel, drags in the gate editor and the
// response graph, the settings panel's drag limit, the timers' showing test,
// and the display ticker on and off a window.
#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/BassoriaEditorSettingsPanel.h>
#include <bassoria/editor/BassoriaPanelHost.h>
#include <bassoria/editor/GatePanel.h>
#include <bassoria/editor/LookAndFeel_Bassoria.h>
#include <bassoria/editor/VCFPanel.h>
#include <bassoria/editor/VCOPanel.h>
#include <gui/mixins/DisplayTicker.h>

#include <PeerMouse.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** A window standing in for the editor: the popup parent and a recorder of unfold requests. */
struct EditorWindow : public juce::Component,
                      public BassoriaPanelHost
{
    EditorWindow()
    {
        setLookAndFeel (&lookAndFeel);
        setOpaque (true);
        desktop = std::make_unique<krtest::ScopedOnDesktop> (*this, juce::Rectangle<int> (40, 40, 1200, 700));
        krtest::pumpMessagesFor (50);
    }
    ~EditorWindow() override
    {
        // The window leaves the desktop first, and the look-and-feel is then unset while its
        // member still exists, because members are destroyed only after this body has run.
        desktop.reset();
        setLookAndFeel (nullptr);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    juce::Component* getPopupParent() override { return this; }
    // The index becomes part of the entry, so a request for panel 1 reads "vco1". The overrides
    // that take a bool drop it and record the panel's name alone.
    bool showVcoPanel (int index) override { return record ("vco" + juce::String (index)); }
    bool showVcnPanel (bool) override { return record ("vcn"); }
    bool showLfoPanel (int index) override { return record ("lfo" + juce::String (index)); }
    bool showEnvPanel (bool) override { return record ("env"); }
    bool showGatePanel (bool) override { return record ("gate"); }
    bool record (const juce::String& s)
    {
        // Entries keep call order and repeats, so a gesture that unfolded a panel twice would
        // leave two entries and fail a comparison with a one-entry list.
        requests.add (s);
        return true;
    }

    LookAndFeel_Bassoria lookAndFeel;
    juce::StringArray requests;
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};

/** Press, moves and release 10 ms apart: a quick gesture, neither a long
    press nor a double click. Positions in the target's coordinates. */
void quickGesture (juce::Component& target, const std::vector<juce::Point<float>>& path,
                   juce::ModifierKeys keys = {})
{
    // One clock serves all gestures in the process. It starts about 55 hours ahead of the real
    // time and only grows, so no event is stamped earlier than the one before it.
    static juce::int64 time = juce::Time::currentTimeMillis() + 200'000'000;
    auto* peer = target.getPeer();
    // A fatal assertion leaves only this function. The calling test runs on, and its own
    // expectations then see that nothing was clicked.
    ASSERT_NE (peer, nullptr);
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | keys.getRawFlags());
    // Converted anew for each event from where the target is at that moment. With a panel at (10,
    // 10) in the window, its point (300, 5) reaches the peer as (310, 15). A target that moves
    // during a drag takes the later points with it.
    const auto at = [&] (juce::Point<float> p) { return peer->getComponent().getLocalPoint (&target, p); };

    // A move without the button brings the pointer to the start. The 2000 ms step separates this
    // gesture from the last one, so two gestures on the same spot do not join into a double click.
    peer->handleMouseEvent (mouse, at (path.front()), keys, juce::MouseInputSource::defaultPressure, 0.0f, time += 2000);
    // JUCE keeps the current modifiers in a global that components may read instead of the event's
    // own, so it is set to match before the press and again before the release.
    juce::ModifierKeys::currentModifiers = left;
    peer->handleMouseEvent (mouse, at (path.front()), left, juce::MouseInputSource::defaultPressure, 0.0f, time += 10);
    // Starts at 1 because the press has used the first point. A path of one point therefore makes
    // a plain click without a drag; an empty path is not allowed, since front() and back() need an
    // element.
    for (size_t i = 1; i < path.size(); ++i)
        peer->handleMouseEvent (mouse, at (path[i]), left, juce::MouseInputSource::defaultPressure, 0.0f, time += 10);
    juce::ModifierKeys::currentModifiers = keys;
    peer->handleMouseEvent (mouse, at (path.back()), keys, juce::MouseInputSource::defaultPressure, 0.0f, time += 10);
    // Keys held for this gesture must not leak into the next one or into another test.
    juce::ModifierKeys::currentModifiers = {};
    krtest::pumpMessagesFor (20);
}
} // namespace

TEST (BassoriaPanelsOnDisplay, AReleaseOnTheFreeAreaUnfoldsAndOneOnAChildDoesNot)
{
    BassoriaProcessor processor;
    EditorWindow window;
    // Declared after the processor and the window it refers to, so it is destroyed before both.
    VCOPanel panel (processor, 1, window);
    window.addAndMakeVisible (panel);
    panel.setSizeUnit (19);
    panel.setBounds (10, 10, 456, 28);

    quickGesture (panel, { { 300.0f, 5.0f } });
    EXPECT_EQ (window.requests, juce::StringArray ({ "vco1" }));

    // Emptied so that the check after the second click sees only what that click requested.
    window.requests.clear();
    auto& enable = *processor.findParameter ("V1VCO2Enabl");
    const int before = enable.getStepIndex();
    // The button itself is the target, so the point is in its own coordinates; the peer still
    // decides by position which component gets the click.
    quickGesture (*panel.enableButton, { panel.enableButton->getLocalBounds().toFloat().getCentre() });
    EXPECT_TRUE (window.requests.isEmpty()) << "a click on a child does not unfold";
    EXPECT_NE (enable.getStepIndex(), before) << "the child took the click";
}

TEST (BassoriaPanelsOnDisplay, GateEditorDragsAndClicks)
{
    BassoriaProcessor processor;
    EditorWindow window;
    GatePanel gate (processor, 0, window);
    window.addAndMakeVisible (gate);
    gate.setSizeUnit (19);
    gate.setBounds (10, 10, 323, 171);
    processor.findParameter ("Gat1Length")->setRealValue (8.0f);
    auto& level = *processor.findParameter ("Gat1pos2Level");
    auto& shape = *processor.findParameter ("Gat1pos2Shape");
    auto& editor = *gate.stepEditor;
    const auto cell = editor.getStepBounds (2).toFloat().getCentre();

    level.setRealValue (50.0f);
    // Y grows downwards, so -1 is one pixel up and raises the level by one. The cast below
    // truncates: a level of 50.9 would count as 50 and fail.
    quickGesture (editor, { cell, cell.translated (0, -1) });
    EXPECT_EQ ((int) level.getRealValue(), 51);

    level.setRealValue (100.0f);
    shape.setStepIndex (0);
    quickGesture (editor, { cell });
    EXPECT_EQ (shape.getStepIndex(), 1) << "a click steps the shape";
}

TEST (BassoriaPanelsOnDisplay, ResponseGraphDragStepsTheCutoff)
{
    BassoriaProcessor processor;
    EditorWindow window;
    VCFPanel vcf (processor, window);
    window.addAndMakeVisible (vcf);
    vcf.setSizeUnit (19);
    vcf.setBounds (10, 10, 253, 600);
    ASSERT_TRUE (vcf.responseGraph->isShowing());
    // The pixel counts below hold only for this width, so another layout stops the test here
    // rather than giving a misleading cutoff.
    ASSERT_EQ (vcf.responseGraph->getWidth(), 253);

    auto& cutoff = *processor.findParameter ("V1VCFNote");
    processor.findParameter ("V1VCFConfg")->setStepIndex (2);
    cutoff.setStepIndex (64);
    const juce::Point<float> start { 100.0f, 50.0f };
    quickGesture (*vcf.responseGraph, { start, start.translated (1, 0) });
    EXPECT_EQ (cutoff.getStepIndex(), 64) << "1 pixel of 253 is less than a step";
    // The first drag left the cutoff at 64, so this one starts from the same value. Together they
    // place the change to 65 above 1 pixel and at no more than 2.
    quickGesture (*vcf.responseGraph, { start, start.translated (2, 0) });
    EXPECT_EQ (cutoff.getStepIndex(), 65);
}

TEST (BassoriaPanelsOnDisplay, SettingsPanelDragKeepsFortyPixelsInside)
{
    BassoriaProcessor processor;
    EditorWindow window;
    BassoriaEditor::SettingsPanel settings (processor, window);
    window.addAndMakeVisible (settings);
    settings.setSizeUnit (19);
    // The test sets no bounds itself, so this is the place the panel has at unit 19, and the later
    // comparison must be made at unit 19 too.
    const auto home = settings.getBounds();

    const juce::Point<float> grip { 300.0f, 10.0f };
    // Both offsets reach far past the window's left edge. The second is converted after the first
    // move was handled, so it counts from wherever the panel has been dragged to by then.
    quickGesture (settings, { grip, grip.translated (-800.0f, 0), grip.translated (-1500.0f, 0) });
    EXPECT_EQ (settings.getRight(), 40) << "40 pixels stay inside on the left";

    // Passing through 20 makes the return to 19 a real change of unit.
    settings.setSizeUnit (20);
    settings.setSizeUnit (19);
    EXPECT_EQ (settings.getBounds(), home) << "a unit change puts it back";
}

TEST (BassoriaPanelsOnDisplay, ShowingGatePanelHighlightsThePlayingStep)
{
    BassoriaProcessor processor;
    EditorWindow window;
    GatePanel gate (processor, 0, window);
    window.addAndMakeVisible (gate);
    gate.setSizeUnit (19);
    gate.setBounds (10, 10, 323, 171);
    processor.findParameter ("Gat1Enable")->setStepIndex (1);
    processor.getReadouts().gateDisplayStep.store (6);
    ASSERT_TRUE (gate.isShowing());
    // Called directly, so the result does not depend on when the panel's own timer fires.
    gate.timerCallback();
    EXPECT_EQ (gate.stepEditor->getHighlightedStep(), 6);
    gate.setVisible (false);
    // The readout still holds 6, so the 255 can only come from the panel being hidden.
    gate.timerCallback();
    EXPECT_EQ (gate.stepEditor->getHighlightedStep(), 255) << "not showing: none";
}

// On a window the ticker's ticks come on the window's vertical blanks (its
// own timer stops); taken out of the window it goes back to its timer, and
// into a window again to the blanks, ticking throughout. A window taken off
// the desktop and put back brings the blanks back.
TEST (BassoriaPanelsOnDisplay, TheDisplayTickerRidesOnTheWindowsVerticalBlanks)
{
    juce::Component window, child;
    child.setBounds (0, 0, 50, 50);
    // addChildComponent leaves visibility as it is, so the child has to be made visible here.
    child.setVisible (true);
    int ticks = 0;
    DisplayTicker ticker (child, [&] { ++ticks; });
    ticker.start (20);
    EXPECT_FALSE (ticker.isOnVerticalBlank());
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ticks >= 2; })) << "its timer";

    krtest::ScopedOnDesktop onDesktop (window, { 40, 40, 200, 100 });
    // The second round shows that the ticker can change over again after it has once gone back to
    // its timer.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        window.addChildComponent (child);
        // Checked with no messages pumped in between: the changeover has to happen within the call
        // that adds the child.
        EXPECT_TRUE (ticker.isOnVerticalBlank());
        int before = ticks;
        EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ticks >= before + 5; })) << "the vertical blanks";
        // The interval that was asked for stays 20 even while the blanks drive the ticks.
        EXPECT_EQ (ticker.getInterval(), 20);

        window.removeChildComponent (&child);
        EXPECT_FALSE (ticker.isOnVerticalBlank());
        before = ticks;
        EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ticks >= before + 2; })) << "its timer again";
    }

    window.addChildComponent (child);
    // The child keeps its parent here and only the window's peer is replaced, so the ticker has to
    // notice a new peer without any change of parent.
    window.removeFromDesktop();
    window.addToDesktop (0);
    ASSERT_TRUE (ticker.isOnVerticalBlank());
    const int before = ticks;
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ticks >= before + 5; })) << "the new window's blanks";
    window.removeChildComponent (&child);
    ticker.stop();
}
