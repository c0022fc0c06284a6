// What the phase scope's window paints on a display while nothing new comes
// in, and that something new still shows: the editor inside a window that
// writes down the clip of every paint (all of the window's painting passes
// through its paintOverChildren), with the message loop running as in a host.
// Audio, when there is any, is fed in real time from the test's own loop.
// Bypass stays off, so the blinking PAUSED tag is not showing.
#include <phasoscope/PhasoscopeProcessor.h>
#include <phasoscope/editor/PhasoscopeEditor.h>
#include <phasoscope/editor/PhasoscopeEditorBypassComponent.h>

#include <common/MessagePump.h>

#include "../../products/phasoscope/StereoTestSignal.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 44100.0;

struct PaintRecorder : juce::Component
{
    void paintOverChildren (juce::Graphics& g) override
    {
        ++paints;
        painted.add (g.getClipBounds());
        discPainted = discPainted || g.clipRegionIntersects (disc);
    }

    int paints = 0;
    juce::RectangleList<int> painted; // the bounds of each paint's clip
    juce::Rectangle<int> disc;
    bool discPainted = false; // a paint's clip reached into the disc
};

enum class Input
{
    none,
    silence,
    sinePair
};

class PhasoscopeRepaintOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.getPluginState().setGuiScaleMode (0);
        processor.setPlayConfigDetails (2, 2, sampleRate, 512);
        processor.prepareToPlay (sampleRate, 512);
        editor = std::make_unique<PhasoscopeEditor> (processor);
        window.setOpaque (true);
        window.setBounds (0, 0, 1000, 480);
        editor->setBounds (0, 0, 1000, 480);
        window.addAndMakeVisible (*editor);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
        ASSERT_TRUE (editor->isShowing());
        ASSERT_FALSE (editor->getPausedTag()->isVisible());
        // The scope's disc, inside the rings and arcs: only the scope picture
        // (and the frame under it) is painted there.
        window.disc = editor->getScopeArea().reduced (editor->getScopeArea().getWidth() / 4);
    }

    void TearDown() override
    {
        window.removeFromDesktop();
        window.removeChildComponent (editor.get());
        editor.reset();
    }

    // Runs the message loop for a while, feeding the input in real time.
    void run (int milliseconds, Input input)
    {
        const double start = juce::Time::getMillisecondCounterHiRes();
        double fed = 0.0; // seconds of audio so far
        while (juce::Time::getMillisecondCounterHiRes() - start < milliseconds)
        {
            const double due = (juce::Time::getMillisecondCounterHiRes() - start) * 0.001;
            for (; input != Input::none && fed < due; fed += 64.0 / sampleRate)
                source.play (processor, input == Input::sinePair ? phasoscopetest::Signal::sinePair : phasoscopetest::Signal::silence, 64);
            krtest::pumpMessagesFor (2);
        }
    }

    void forgetPaints()
    {
        window.paints = 0;
        window.painted.clear();
        window.discPainted = false;
    }

    PhasoscopeProcessor processor;
    std::unique_ptr<PhasoscopeEditor> editor;
    PaintRecorder window;
    phasoscopetest::StereoTestSignal source { sampleRate, 5 };
};
} // namespace

TEST_F (PhasoscopeRepaintOnDisplay, AQuietEditorPaintsNothing)
{
    run (1000, Input::none); // the first paint, the title bar settling
    forgetPaints();
    run (3000, Input::none);
    EXPECT_EQ (window.paints, 0) << "painted " << window.painted.getBounds().toString();
}

TEST_F (PhasoscopeRepaintOnDisplay, OnceTheSignalStopsTheScopeIsNotRepaintedAndASignalShowsAgain)
{
    run (1000, Input::sinePair);
    EXPECT_TRUE (window.discPainted) << "the sine pair is drawn";

    // Silence keeps the analyser's frames coming; the scope picture fades to
    // nothing (FadeTime 0.4 s) and then stays as it is, so nothing repaints
    // the disc. (The band displays keep drawing their silence lines.)
    run (2000, Input::silence);
    forgetPaints();
    run (2000, Input::silence);
    EXPECT_FALSE (window.discPainted) << "painted " << window.painted.getBounds().toString();

    forgetPaints();
    run (1000, Input::sinePair);
    EXPECT_TRUE (window.discPainted) << "a new signal shows";
}
