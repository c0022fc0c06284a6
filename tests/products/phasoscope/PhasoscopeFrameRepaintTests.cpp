// What a phase-scope frame asks to repaint: only what it changed, and all of
// it. A window kept up to date by painting only each frame's repaint area, as
// a display does, must look exactly like the editor painted whole; a frame
// that changed nothing in a picture leaves it out, and a new signal puts it
// back. Frames run on a manual clock, 2048 samples (one analyser frame) apart.
#include <phasoscope/PhasoscopeProcessor.h>
#include <phasoscope/editor/PhasoscopeEditor.h>
#include <phasoscope/editor/PhasoscopeEditorImageComponent.h>

#include "StereoTestSignal.h"

#include <ImageProbe.h>
#include <PeerMouse.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int frameSamples = 2048;

using phasoscopetest::Signal;

class PhasoscopeFrameRepaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.getPluginState().setGuiScaleMode (0);
        processor.setPlayConfigDetails (2, 2, sampleRate, 512);
        processor.prepareToPlay (sampleRate, 512);
        editor = std::make_unique<PhasoscopeEditor> (processor);
        editor->stopTimer(); // frames come from the test alone
        editor->setClock ([this] { return nowMs; });
        editor->setSize (1000, 480);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        processor.setEditorShowing (true);
    }

    void set (int slot, float value) { processor.getParameterForSlot (slot)->setRealValue (value); }

    void frame (Signal signal, juce::int64 gapMs = 43)
    {
        source.play (processor, signal, frameSamples);
        nowMs += gapMs;
        editor->renderDisplays();
    }

    juce::Image paintWhole (float scale) { return krtest::paintToImage (*editor, scale); }

    // Paints the last frame's repaint area into the window picture.
    void paintRepaintArea (juce::Image& window, float scale)
    {
        const auto& area = editor->getFrameRepaintArea();
        if (area.isEmpty())
            return;
        juce::Graphics g (window);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (area);
        editor->paintEntireComponent (g, true);
    }

    static int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData pa (const_cast<juce::Image&> (a), juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (const_cast<juce::Image&> (b), juce::Image::BitmapData::readOnly);
        int worst = 0;
        for (int y = 0; y < pa.height; ++y)
            for (int x = 0; x < pa.width; ++x)
                for (int c = 0; c < 4; ++c)
                    worst = std::max (worst, std::abs ((int) pa.getPixelPointer (x, y)[c] - (int) pb.getPixelPointer (x, y)[c]));
        return worst;
    }

    PhasoscopeProcessor processor;
    std::unique_ptr<PhasoscopeEditor> editor;
    juce::int64 nowMs = 1'000'000;
    phasoscopetest::StereoTestSignal source { sampleRate, 3 };
};

struct WindowCase
{
    const char* name;
    Signal signal;
    int line, blur;
    float scale;
    int tolerance; // levels per channel
};

const WindowCase windowCases[] = {
    { "sine pair, lines, blur 10, scale 1", Signal::sinePair, 3, 10, 1.0f, 0 },
    { "sine pair, default lines and blur, scale 2", Signal::sinePair, 5, 1, 2.0f, 0 },
    { "noise, points, scale 1", Signal::fullScaleNoise, 0, 1, 1.0f, 0 },
    // Between whole screen pixels the pictures are filtered, and the filter's
    // rounding depends a little on where a painted span begins.
    { "noise, lines, scale 1.5", Signal::fullScaleNoise, 3, 2, 1.5f, 1 },
};
} // namespace

TEST_F (PhasoscopeFrameRepaint, AWindowPaintedOnlyWhereFramesChangedLooksLikeTheWholeEditor)
{
    for (const auto& c : windowCases)
    {
        SCOPED_TRACE (c.name);
        set (PhasoscopeProcessor::lineSlot, (float) c.line);
        set (PhasoscopeProcessor::blurSizeSlot, (float) c.blur);
        set (PhasoscopeProcessor::fadeTimeSlot, 0.3f);
        frame (c.signal);
        auto window = paintWhole (c.scale);
        // A signal, then silence while the pictures and arcs fade and settle,
        // then the signal again.
        for (int i = 0; i < 60; ++i)
        {
            frame (i < 15 || i >= 45 ? c.signal : Signal::silence, i % 3 == 0 ? 60 : 40);
            paintRepaintArea (window, c.scale);
        }
        EXPECT_LE (largestDifference (window, paintWhole (c.scale)), c.tolerance);
    }
}

TEST_F (PhasoscopeFrameRepaint, AFrameRepaintsAPictureOnlyWhenItChangedIt)
{
    set (PhasoscopeProcessor::lineSlot, 3.0f);
    set (PhasoscopeProcessor::blurSizeSlot, 1.0f);
    set (PhasoscopeProcessor::fadeTimeSlot, 0.1f);
    const auto scopeBounds = editor->getScopeRecord().component->getBounds();
    for (int i = 0; i < 10; ++i)
        frame (Signal::sinePair);
    EXPECT_FALSE (editor->getScopeRecord().changed.isEmpty());
    EXPECT_TRUE (editor->getFrameRepaintArea().intersects (scopeBounds));

    // Silence: in line mode the scope draws nothing more, and a faded-out
    // picture stays empty.
    for (int i = 0; i < 40; ++i)
        frame (Signal::silence);
    EXPECT_TRUE (editor->getScopeRecord().lit.isEmpty());
    EXPECT_TRUE (editor->getScopeRecord().changed.isEmpty());
    EXPECT_FALSE (editor->getFrameRepaintArea().intersects (editor->getScopeArea().reduced (80)));

    // Sample pairs at l = r = 0.25 (Zoom 100 %, Log off): a point at image
    // (150, 112.5), in the new changed area and in the repaint area. (Read
    // offset k is written index k - 1: two are written.)
    set (PhasoscopeProcessor::lineSlot, 0.0f);
    set (PhasoscopeProcessor::logSlot, 0.0f);
    set (PhasoscopeProcessor::zoomSlot, 100.0f);
    auto& fifo = processor.getReadouts().fifo;
    fifo.clear (0.0f);
    const float left[] = { 0.25f, 0.25f }, right[] = { 0.25f, 0.25f };
    const float* channels[] = { left, right };
    fifo.write (channels, 2);
    nowMs += 43;
    editor->renderDisplays();
    EXPECT_TRUE (editor->getScopeRecord().changed.contains (150, 113)) << editor->getScopeRecord().changed.toString();
    const auto shownAt = editor->getScopeRecord().component->getAreaShowing ({ 150, 113, 1, 1 }) + scopeBounds.getPosition();
    EXPECT_TRUE (editor->getFrameRepaintArea().containsRectangle (shownAt)) << shownAt.toString();
}

// The editor-showing flag the processor's analyser follows: set while the
// editor is on screen and visible, cleared when it is hidden or leaves the
// screen, set again when it comes back, tick by tick.
TEST_F (PhasoscopeFrameRepaint, TheEditorShowingFlagFollowsTheWindow)
{
    juce::Component window;
    window.setBounds (0, 0, 1000, 480);
    window.addAndMakeVisible (*editor);
    editor->timerCallback();
    EXPECT_FALSE (processor.isEditorShowing()) << "not on screen";
    {
        krtest::ScopedOnDesktop onDesktop (window, { 0, 0, 1000, 480 });
        editor->timerCallback();
        EXPECT_TRUE (processor.isEditorShowing()) << "on screen";
        editor->setVisible (false);
        editor->timerCallback();
        EXPECT_FALSE (processor.isEditorShowing()) << "hidden";
        editor->setVisible (true);
        editor->timerCallback();
        EXPECT_TRUE (processor.isEditorShowing()) << "shown again";
        window.setVisible (false);
        editor->timerCallback();
        EXPECT_FALSE (processor.isEditorShowing()) << "its window hidden";
        window.setVisible (true);
        editor->timerCallback();
        EXPECT_TRUE (processor.isEditorShowing()) << "its window shown again";
    }
    editor->timerCallback();
    EXPECT_FALSE (processor.isEditorShowing()) << "off the screen again";
    window.removeChildComponent (editor.get());
}
