// Cost of the Bandeon spectrum editor at 768 x 259 (the graph of an 800 x 500
// window, u = 16) with four bands and pink noise analysed: a full repaint per
// analyser mode (every cached child invalidated), the repaint of the whole
// graph for a new frame (children cached), a new frame on the screen (the
// refresh tick and the window's paint of what it invalidated, under a
// display), and one refresh tick that takes a new analyser frame and meter
// values (curve and meters, no paint).
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonSpectrumEditor.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#if KR_BENCH_HAVE_X_ERROR_HANDLER
 #include <XErrorHandler.h>
#endif

namespace
{
// The window that holds the editor; it adds up the area of every paint's
// clip region, sampled on a 2 x 2 pixel grid.
struct ProbeWindow : juce::Component
{
    void paintOverChildren (juce::Graphics& g) override
    {
        ++paints;
        const auto clip = g.getClipBounds();
        for (int y = clip.getY() & ~1; y < clip.getBottom(); y += 2)
            for (int x = clip.getX() & ~1; x < clip.getRight(); x += 2)
                if (g.clipRegionIntersects ({ x, y, 2, 2 }))
                    pixels += 4;
    }

    double pixels = 0;
    int paints = 0;
};

struct SpectrumSetup
{
    explicit SpectrumSetup (int mode, float scale = 1.0f)
        : image (juce::Image::ARGB, juce::roundToInt (768 * scale), juce::roundToInt (259 * scale), true,
                 juce::SoftwareImageType()),
          scale (scale)
    {
#if KR_BENCH_HAVE_X_ERROR_HANDLER
        // The window on the desktop sets properties the virtual display may refuse.
        kr::render::installXErrorHandler();
#endif
        processor.setRateAndBufferSizeDetails (48000.0, 480);
        processor.prepareToPlay (48000.0, 480);
        processor.setEditorShowing (true);
        const float crossovers[] = { 150.0f, 900.0f, 5000.0f };
        for (int slot = 0; slot < 3; ++slot)
        {
            processor.getCrossoverFrequency (slot)->setRealValue (crossovers[slot]);
            processor.getCrossoverEnable (slot)->setStepIndex (1);
        }
        processor.getBand (1).ratio[0]->setRealValue (4.0f);
        processor.getSpectrumAnalyzerMode()->setStepIndex ((juce::uint16) mode);
        processor.getSelectedBand()->setStepIndex (1);

        editor = std::make_unique<BandeonSpectrumEditor> (processor.getReadouts().getAnalyzer(), processor);
        lf.setTheme (0);
        editor->setLookAndFeel (&lf);
        editor->setBounds (0, 0, 768, 259);
        editor->setLabelFontHeight (12);
        editor->setUnitSize (14);
        editor->changeListenerCallback (processor.getSpectrumAnalyzerMode());

        // The refresh only runs while showing; a window holds it.
        window.setBounds (0, 0, 768, 259);
        window.addAndMakeVisible (*editor);
        window.setVisible (true);
        window.addToDesktop (0);
        editor->stopTimer();
        play (0.5);
        editor->timerCallback();
    }
    ~SpectrumSetup()
    {
        window.removeFromDesktop();
        window.removeAllChildren();
        editor->setLookAndFeel (nullptr);
    }

    void play (double seconds)
    {
        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer midi;
        for (int block = 0; block < (int) (seconds * 100.0); ++block)
        {
            for (int i = 0; i < 480; ++i)
            {
                const float white = random.nextFloat() * 2.0f - 1.0f;
                b0 = 0.99765f * b0 + white * 0.0990460f;
                b1 = 0.96300f * b1 + white * 0.2965164f;
                b2 = 0.57000f * b2 + white * 1.0526913f;
                const float pink = 0.06f * (b0 + b1 + b2 + white * 0.1848f);
                buffer.setSample (0, i, pink);
                buffer.setSample (1, i, pink);
            }
            processor.processBlock (buffer, midi);
        }
    }

    void paint()
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor->paintEntireComponent (g, true);
    }

    static void invalidate (juce::Component& c)
    {
        c.repaint();
        for (auto* child : c.getChildren())
            invalidate (*child);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    BandeonProcessor processor;
    LookAndFeel_Bandeon lf;
    std::unique_ptr<BandeonSpectrumEditor> editor;
    ProbeWindow window;
    juce::Image image;
    float scale;
    juce::Random random { 99 };
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
};

void BM_SpectrumEditorFullRepaint (benchmark::State& state)
{
    SpectrumSetup setup ((int) state.range (0), (float) state.range (1));
    for (auto _ : state)
    {
        SpectrumSetup::invalidate (*setup.editor);
        setup.editor->markSeriesChanged (false, 0);
        setup.paint();
    }
    state.counters["curvePoints"] = setup.editor->getSeries (0).numPoints;
}
BENCHMARK (BM_SpectrumEditorFullRepaint)
    ->ArgNames ({ "mode", "scale" })
    ->Args ({ 0, 1 })
    ->Args ({ 1, 1 })
    ->Args ({ 2, 1 })
    ->Args ({ 3, 1 })
    ->Args ({ 0, 2 })
    ->Unit (benchmark::kMillisecond);

// A new frame's repaint: the graph and its curve, the children's cached images still valid.
void BM_SpectrumEditorCurveRepaint (benchmark::State& state)
{
    SpectrumSetup setup ((int) state.range (0));
    setup.paint();
    for (auto _ : state)
    {
        setup.editor->markSeriesChanged (false, 0);
        setup.paint();
    }
}
BENCHMARK (BM_SpectrumEditorCurveRepaint)->ArgName ("mode")->DenseRange (0, 3)->Unit (benchmark::kMillisecond);

// A new frame on the screen: the refresh tick takes it and invalidates what
// changed, then the window paints that and sends it to the display (timed
// together). Between frames (not timed) noise is analysed up to its next frame and the
// display's answers to the last paint are taken in. pixels_per_frame is the
// area painted. Without a display the peer paints nothing.
void BM_SpectrumEditorFrameOnScreen (benchmark::State& state)
{
    SpectrumSetup setup ((int) state.range (0));
    auto* peer = setup.window.getPeer();
    if (peer == nullptr)
    {
        state.SkipWithError ("no window");
        return;
    }
    const auto settle = []
    {
        for (int i = 0; i < 3; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    };
    for (int frame = 0; frame < 100; ++frame) // the trails reach their steady size
    {
        setup.play (0.02);
        setup.editor->timerCallback();
        setup.editor->stopTimer();
        peer->performAnyPendingRepaintsNow();
        settle();
    }
    const double pixels0 = setup.window.pixels;
    const int paints0 = setup.window.paints;
    for (auto _ : state)
    {
        state.PauseTiming();
        do
            setup.play (0.01);
        while (! setup.processor.getReadouts().getAnalyzer().hasNewData());
        settle();
        state.ResumeTiming();
        setup.editor->timerCallback();
        peer->performAnyPendingRepaintsNow();
        state.PauseTiming();
        setup.editor->stopTimer();
        state.ResumeTiming();
    }
    state.counters["pixels_per_frame"] = (setup.window.pixels - pixels0) / (double) std::max<juce::int64> (1, state.iterations());
    state.counters["paints_per_frame"] = (setup.window.paints - paints0) / (double) std::max<juce::int64> (1, state.iterations());
}
BENCHMARK (BM_SpectrumEditorFrameOnScreen)->ArgName ("mode")->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);

// One tick with a new frame: curve series, every band's meters and holds.
void BM_SpectrumEditorRefreshTick (benchmark::State& state)
{
    SpectrumSetup setup ((int) state.range (0));
    for (auto _ : state)
    {
        state.PauseTiming();
        setup.play (0.03); // at least one new analyser frame
        state.ResumeTiming();
        setup.editor->timerCallback();
    }
}
BENCHMARK (BM_SpectrumEditorRefreshTick)->ArgName ("mode")->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
} // namespace
