// The LFO display's dot in a real window: moving it repaints only where it
// was and where it is now, across the cycle boundary too, and the screen then
// shows what a window repainting the whole display at every step shows. The
// display's polls, started at any moment, come to fall on the window's
// vertical blanks, so that they wake nothing of their own.
#include <larynth/editor/LarynthEditorLfoVisualizer.h>
#include <larynth/editor/LookAndFeel_Larynth_DisplayArea.h>
#include <larynth/editor/WaveTableVisualizer.h>

#include <PeerMouse.h>
#include <XWindowPixels.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
/** A window holding one visualizer; it marks, on a 1-pixel grid, what every
    paint's clip region covers. */
struct DotWindow : public juce::Component
{
    DotWindow()
    {
        setLookAndFeel (&lookAndFeel);
        setOpaque (true);
        visualizer.setOpaque (true);
        visualizer.setWaveType (6); // a triangle: the dot moves up and down as well
        addAndMakeVisible (visualizer);
        setSize (240, 120);
        visualizer.setBounds (0, 0, 240, 120);
    }
    ~DotWindow() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    void paintOverChildren (juce::Graphics& g) override
    {
        ++paints;
        if (painted.getWidth() != getWidth() || painted.getHeight() != getHeight())
            painted = juce::Image (juce::Image::SingleChannel, getWidth(), getHeight(), true, juce::SoftwareImageType());
        const auto clip = g.getClipBounds();
        for (int y = clip.getY(); y < clip.getBottom(); ++y)
            for (int x = clip.getX(); x < clip.getRight(); ++x)
                if (g.clipRegionIntersects ({ x, y, 1, 1 }))
                    painted.setPixelAt (x, y, juce::Colours::white);
    }

    LookAndFeel_Larynth_DisplayArea lookAndFeel;
    WaveTableVisualizer visualizer;
    juce::Image painted;
    int paints = 0;
};

kr::render::WindowPixels screenOf (juce::Component& window)
{
    kr::render::WindowPixels pixels;
    std::string error;
    if (! kr::render::readWindowPixels ((unsigned long) (juce::pointer_sized_uint) window.getWindowHandle(), pixels, error))
        ADD_FAILURE() << "cannot read the window: " << error;
    return pixels;
}

juce::Colour pixelAt (const kr::render::WindowPixels& pixels, int x, int y)
{
    return juce::Colour ((juce::uint32) pixels.argb[(size_t) (y * pixels.width + x)]);
}
} // namespace

TEST (LarynthLfoDotOnDisplay, AMovingDotRepaintsOnlyAroundItselfAndLooksAsAWholeRepaint)
{
    DotWindow partial, whole;
    krtest::ScopedOnDesktop shownPartial (partial, { 60, 60, 240, 120 });
    krtest::ScopedOnDesktop shownWhole (whole, { 60, 260, 240, 120 });
    for (auto* w : { &partial, &whole })
        w->visualizer.setCursor (0.70f, 0.3f);
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return partial.paints > 0 && whole.paints > 0; }));
    // The window system may still repaint the new windows whole (their
    // mapping, their focus): the steps start once neither has painted for 300 ms.
    auto lastPaints = partial.paints + whole.paints;
    auto lastChangeMs = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (partial.paints + whole.paints != lastPaints)
        {
            lastPaints = partial.paints + whole.paints;
            lastChangeMs = now;
        }
        return now - lastChangeMs > 300.0;
    }));

    // Steps of 4 % of a cycle, past the right end and round to the left.
    for (int step = 0; step < 12; ++step)
    {
        const float phase = 0.74f + 0.04f * (float) step;
        const auto before = partial.visualizer.getCursorAreas();
        partial.painted.clear (partial.painted.getBounds());
        const int paintsBefore[] = { partial.paints, whole.paints };
        for (auto* w : { &partial, &whole })
            w->visualizer.setCursor (phase, 0.3f);
        whole.visualizer.repaint();
        ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return partial.paints > paintsBefore[0] && whole.paints > paintsBefore[1]; }))
            << "step " << step << " painted";

        const auto after = partial.visualizer.getCursorAreas();
        int outside = 0;
        for (int y = 0; y < partial.getHeight(); ++y)
            for (int x = 0; x < partial.getWidth(); ++x)
                if (partial.painted.getPixelAt (x, y).getAlpha() != 0
                    && ! std::any_of (before.begin(), before.end(), [x, y] (auto r) { return r.contains (x, y); })
                    && ! std::any_of (after.begin(), after.end(), [x, y] (auto r) { return r.contains (x, y); }))
                    ++outside;
        EXPECT_EQ (outside, 0) << "step " << step << ": pixels repainted away from the dot's old and new place";
    }
    EXPECT_FALSE (partial.visualizer.getCursorAreas()[0].isEmpty());
    EXPECT_LT (partial.visualizer.getCursorCentre().x, 60.0f) << "the dot went round to the left end";

    // What the screens show, once both have shown a last repaint of a corner.
    juce::Rectangle<int> corner (0, 0, 1, 1);
    for (auto* w : { &partial, &whole })
        w->visualizer.repaint (corner);
    const int paintsNow[] = { partial.paints, whole.paints };
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return partial.paints > paintsNow[0] && whole.paints > paintsNow[1]; }));
    kr::render::WindowPixels a, b;
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] {
        a = screenOf (partial);
        b = screenOf (whole);
        return a.width == 240 && b.width == 240;
    }));
    int differing = 0, largest = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x)
        {
            const auto p = pixelAt (a, x, y), q = pixelAt (b, x, y);
            const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()) });
            largest = std::max (largest, d);
            differing += d > 2 ? 1 : 0;
        }
    EXPECT_EQ (differing, 0) << "pixels differing by more than 2 from the whole repaint; largest " << largest;
}

TEST (LarynthLfoDotOnDisplay, ThePollsComeToFallOnTheWindowsVerticalBlanks)
{
    struct PollWindow : public juce::Component
    {
        PollWindow()
        {
            setLookAndFeel (&lookAndFeel);
            setOpaque (true);
            addAndMakeVisible (visualizer);
            setSize (240, 120);
            visualizer.setBounds (0, 0, 240, 120);
            visualizer.cursorCallback = [this] { polls.push_back (juce::Time::getMillisecondCounterHiRes()); };
        }
        ~PollWindow() override
        {
            visualizer.cursorCallback = nullptr;
            setLookAndFeel (nullptr);
        }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

        LookAndFeel_Larynth_DisplayArea lookAndFeel;
        LarynthEditor::LfoVisualizer visualizer { nullptr, nullptr };
        std::vector<double> polls, blanks;
        juce::VBlankAttachment blankRecorder { this, [this] { blanks.push_back (juce::Time::getMillisecondCounterHiRes()); } };
    };

    PollWindow window;
    krtest::ScopedOnDesktop shown (window, { 60, 60, 240, 120 });
    const int wanted = 20;
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return (int) window.polls.size() >= wanted; }, 10000)) << "the display polls while showing";
    krtest::pumpMessagesFor (50); // the blank of the last poll's wake-up

    // The first polls may lie anywhere; later ones share a blank's wake-up,
    // a good part of them at least: the blank timer slips by a millisecond
    // now and then (more often on a loaded machine) and is caught up with at
    // the next poll. Without the alignment a third is rarely reached.
    int onBlanks = 0;
    const int from = 4;
    for (int i = from; i < wanted; ++i)
    {
        double nearest = 1.0e9;
        for (auto b : window.blanks)
            nearest = std::min (nearest, std::abs (b - window.polls[(size_t) i]));
        onBlanks += nearest < 0.5 ? 1 : 0;
    }
    EXPECT_GE (onBlanks, (wanted - from) / 3) << "polls on a blank's wake-up";
    const double mean = (window.polls[(size_t) wanted - 1] - window.polls[(size_t) from]) / (wanted - 1 - from);
    EXPECT_NEAR (mean, LarynthEditor::LfoVisualizer::fastIntervalMs, 4.0) << "the poll keeps its 40 ms";
}
