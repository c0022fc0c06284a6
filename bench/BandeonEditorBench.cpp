// The multiband compressor's window on the message thread, at 800 x 500:
// - opening the editor (construction, layout and the first full paint);
// - a full repaint, with a spectrum of white noise at -12 dBFS on four bands;
// - one refresh tick with noise playing: 20 ms of audio at 48 kHz through the
//   processor (not timed), then the spectrum editor's refresh and the repaint
//   of the whole spectrum area with its meters (an upper bound: the refresh
//   repaints only what changed). core_fraction = tick time / the refresh
//   interval;
// - the window on the desktop for three seconds with every timer running,
//   idle (no audio) and with noise fed in real time from a second thread:
//   core_fraction is the message thread's CPU time (its thread CPU clock)
//   over the wall time, so the audio thread's own work is not counted, and
//   bandeonEditorLoopOverhead is what the hand-run loop costs without a
//   window;
// - the same in a window as a host runs it, against an empty window of its
//   size, with the X server's CPU counted (bandeonEditorAboveEmpty), and
//   what a plain window repainting a few pixels at the same rate costs the
//   same way (bandeonRepaintFloorAboveEmpty). Run under a display (tests/gui/display/run-with-display.sh) to
//   include the real painting; without one the peer paints nothing.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "BenchGui.h"

#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonEditor.h>
#include <bandeon/editor/BandeonSpectrumEditor.h>

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
 #include <valgrind/callgrind.h>
#else
 #define CALLGRIND_TOGGLE_COLLECT
#endif

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Fixture
{
    Fixture()
    {
        processor.getPluginState().setGuiScaleMode (0);
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        for (int slot : { 0, 2, 5 })
            processor.getCrossoverEnable (slot)->setStepIndex (1);
        editor = std::make_unique<BandeonEditor> (processor);
        editor->setSize (800, 500);
        canvas = juce::Image (juce::Image::ARGB, 800, 500, true);
    }

    // Plays white noise at -12 dBFS through the processor.
    void play (int samples)
    {
        juce::MidiBuffer midi;
        for (int done = 0; done < samples; done += blockSize)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (c, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
            processor.processBlock (block, midi);
        }
    }

    void repaintArea (juce::Rectangle<int> area)
    {
        juce::Graphics g (canvas);
        g.reduceClipRegion (area);
        editor->paintEntireComponent (g, false);
    }

    // JUCE's GUI start-up before the processor: its timers need the message
    // thread set up (a benchmark run first, alone, had none).
    struct GuiFirst
    {
        GuiFirst() { ensureBenchGui(); }
    } gui;
    BandeonProcessor processor;
    std::unique_ptr<BandeonEditor> editor;
    juce::Image canvas;
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::Random random { 3 };
};

juce::String modeLabel (const benchmark::State& state)
{
    const char* modes[] = { "Fill", "Stroke", "Blur", "Fade", "Off" };
    return juce::String (state.range (0) != 0 ? "noise at 48 kHz" : "idle, no audio") + ", analyser display "
           + modes[juce::jlimit (0, 4, (int) state.range (1))];
}

void bandeonEditorOpen (benchmark::State& state)
{
    ensureBenchGui();
    BandeonProcessor processor;
    processor.getPluginState().setGuiScaleMode (0);
    juce::Image canvas (juce::Image::ARGB, 800, 500, true);
    for (auto _ : state)
    {
        BandeonEditor editor (processor);
        juce::Graphics g (canvas);
        editor.paintEntireComponent (g, false);
    }
}

void bandeonEditorFullRepaint (benchmark::State& state)
{
    Fixture fixture;
    fixture.editor->addToDesktop (0);
    fixture.editor->setVisible (true);
    for (int i = 0; i < 20; ++i)
    {
        fixture.play (960);
        fixture.editor->getSpectrumEditor()->timerCallback();
    }
    for (auto _ : state)
    {
        juce::Graphics g (fixture.canvas);
        fixture.editor->paintEntireComponent (g, false);
    }
    fixture.editor->removeFromDesktop();
}

void bandeonEditorRefreshTickWithNoise (benchmark::State& state)
{
    Fixture fixture;
    fixture.editor->addToDesktop (0);
    fixture.editor->setVisible (true);
    auto* spectrum = fixture.editor->getSpectrumEditor();
    const auto area = spectrum->getBounds().getUnion (juce::Rectangle<int> (768, 64, 32, 260));
    fixture.play (48000);
    spectrum->timerCallback();
    for (auto _ : state)
    {
        state.PauseTiming();
        fixture.play (960);
        state.ResumeTiming();
        spectrum->timerCallback();
        fixture.repaintArea (area);
    }
    // One tick per refresh interval (10 or 20 ms, by the analyser's frame rate).
    const int interval = spectrum->getRefreshInterval();
    state.counters["core_fraction"] = benchmark::Counter ((double) state.iterations() * interval * 0.001,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["interval_ms"] = interval;
    fixture.editor->removeFromDesktop();
}

// Three seconds on the desktop with every timer of the process (the spectrum
// refresh at its own interval, the window's 240 ms tick, hover animations, the
// undo history's poll, the tooltip's poll) called when due by this loop, the
// messages they post delivered and the peer painting what they invalidated, as
// the message loop does; range(0) = 1 feeds noise in real time from a second
// thread meanwhile; range(1) is the analyser display mode (0 "Fill",
// 1 "Stroke", 2 "Blur", 3 "Fade", 4 "Off": the meters alone).
void bandeonEditorShowingLoad (benchmark::State& state)
{
    Fixture fixture;
    fixture.editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    fixture.editor->setVisible (true);
    auto* spectrum = fixture.editor->getSpectrumEditor();
    auto* peer = fixture.editor->getPeer();
    const bool withAudio = state.range (0) != 0;
    fixture.processor.getSpectrumAnalyzerMode()->setStepIndex ((juce::uint16) state.range (1));

    for (auto _ : state)
    {
        RealTimeAudio audio ([&fixture] { fixture.play (blockSize); }, 1000.0 * blockSize / sampleRate, withAudio);

        runBenchMessageLoop (peer, 500); // settle: the analyser starts, the refresh finds its rate
        const auto load = measureBenchMessageLoop (peer, 3000);
        audio.stop();
        state.counters["core_fraction"] = load.coreFraction;
    }
    state.counters["refresh_interval_ms"] = spectrum->getRefreshInterval();
    state.SetLabel (modeLabel (state).toStdString());
    fixture.editor->removeFromDesktop();
}

// Where the showing window repaints: the editor inside a window whose
// paintOverChildren samples the clip region of every paint on a 4 x 4 pixel
// grid, so the counters give the repainted area per second in pixels, over
// the whole window and over the spectrum graph alone (range(0) as above).
struct RepaintProbe : juce::Component
{
    void paintOverChildren (juce::Graphics& g) override
    {
        ++paints;
        const auto clip = g.getClipBounds();
        if (! sampleClip)
        {
            // Cheap: the clip's bounds, an upper bound of what was painted.
            pixels += (double) clip.getWidth() * clip.getHeight();
            return;
        }
        for (int y = clip.getY() & ~3; y < clip.getBottom(); y += 4)
            for (int x = clip.getX() & ~3; x < clip.getRight(); x += 4)
                if (g.clipRegionIntersects ({ x, y, 4, 4 }))
                {
                    pixels += 16;
                    if (graph.intersects (juce::Rectangle<int> (x, y, 4, 4)))
                        graphPixels += 16;
                }
    }

    juce::Rectangle<int> graph;
    double pixels = 0, graphPixels = 0;
    int paints = 0;
    bool sampleClip = true;
};

void bandeonEditorRepaintArea (benchmark::State& state)
{
    Fixture fixture;
    RepaintProbe window;
    window.setOpaque (true);
    window.setBounds (0, 0, 800, 500);
    window.addAndMakeVisible (*fixture.editor);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    auto* spectrum = fixture.editor->getSpectrumEditor();
    window.graph = window.getLocalArea (spectrum->getParentComponent(), spectrum->getBounds());
    auto* peer = window.getPeer();
    const bool withAudio = state.range (0) != 0;
    fixture.processor.getSpectrumAnalyzerMode()->setStepIndex ((juce::uint16) state.range (1));

    for (auto _ : state)
    {
        RealTimeAudio audio ([&fixture] { fixture.play (blockSize); }, 1000.0 * blockSize / sampleRate, withAudio);

        runBenchMessageLoop (peer, 500);
        window.pixels = window.graphPixels = 0;
        window.paints = 0;
        runBenchMessageLoop (peer, 3000);
        audio.stop();
    }
    state.counters["paints_per_s"] = window.paints / 3.0;
    state.counters["pixels_per_s"] = window.pixels / 3.0;
    state.counters["graph_pixels_per_s"] = window.graphPixels / 3.0;
    state.SetLabel (modeLabel (state).toStdString());
    window.removeFromDesktop();
    window.removeChildComponent (fixture.editor.get());
}

// One analyser frame on the desktop, without the clock: audio is played until
// the analyser has a new frame (not timed), then the spectrum editor's refresh,
// the messages it posted and the window's paint of what it invalidated (what
// the message loop does for a frame, minus waiting). Deterministic, so that
// an instruction count (callgrind) compares two builds where the showing
// load's timing is too noisy; core_fraction = frame time x frames a second.
void bandeonEditorFrameOnScreen (benchmark::State& state)
{
    Fixture fixture;
    RepaintProbe window;
    window.sampleClip = false; // the frame's own cost, not the probe's
    window.setOpaque (true);
    window.setBounds (0, 0, 800, 500);
    window.addAndMakeVisible (*fixture.editor);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    fixture.processor.getSpectrumAnalyzerMode()->setStepIndex ((juce::uint16) state.range (0));
    auto* spectrum = fixture.editor->getSpectrumEditor();
    window.graph = window.getLocalArea (spectrum->getParentComponent(), spectrum->getBounds());
    auto* peer = window.getPeer();
    auto& analyser = fixture.processor.getReadouts().getAnalyzer();

    // The window server's answers to the image puts of the last paint (the
    // peer paints again only after them), as the peer's blank timer takes them.
    const auto takeAnswers = [&]
    {
        auto* x = juce::XWindowSystem::getInstance();
        const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
        for (int i = 0; i < 200; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            x->processPendingPaintsForWindow (window);
            if (x->getNumPaintsPendingForWindow (window) == 0)
                break;
        }
    };
    const auto nextFrame = [&]
    {
        for (int blocks = 0; blocks < 1000 && ! analyser.hasNewData(); ++blocks)
            fixture.play (blockSize);
    };
    // The analyser starts once the editor's tick finds it showing; the
    // refresh finds its rate.
    fixture.editor->timerCallback();
    for (int i = 0; i < 20; ++i)
    {
        takeAnswers();
        nextFrame();
        spectrum->timerCallback();
        peer->performAnyPendingRepaintsNow();
    }

    window.paints = 0;
    window.pixels = window.graphPixels = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        nextFrame();
        takeAnswers();
        state.ResumeTiming();
        CALLGRIND_TOGGLE_COLLECT;
        spectrum->timerCallback();
        peer->performAnyPendingRepaintsNow();
        CALLGRIND_TOGGLE_COLLECT;
    }
    const double frameSeconds = (double) std::max (1u, analyser.getDecimation()) * (double) analyser.getHopSize() / sampleRate;
    const auto frames = (double) std::max<benchmark::IterationCount> (1, state.iterations());
    state.counters["frames_per_s"] = 1.0 / frameSeconds;
    state.counters["paints_per_frame"] = window.paints / frames;
    state.counters["clip_bounds_pixels_per_frame"] = window.pixels / frames;
    state.counters["core_fraction"] = benchmark::Counter ((double) state.iterations() * frameSeconds,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const char* modes[] = { "Fill", "Stroke", "Blur", "Fade", "Off" };
    state.SetLabel ((juce::String ("noise at 48 kHz, analyser display ") + modes[juce::jlimit (0, 4, (int) state.range (0))]).toStdString());
    window.removeFromDesktop();
    window.removeChildComponent (fixture.editor.get());
}

// The same hand-run loop with no window: what the polling itself costs, to be
// taken off the figures above.
void bandeonEditorLoopOverhead (benchmark::State& state)
{
    ensureBenchGui();
    for (auto _ : state)
    {
        state.counters["core_fraction"] = measureBenchMessageLoop (nullptr, 3000).coreFraction;
    }
}

// The editor in a window as a host runs it (JUCE's blocking loop step, the
// timers from JUCE's timer thread), in alternating rounds with an empty
// window of its size: per case the process's CPU less the audio thread's and
// the X server's CPU over the wall time; above_empty is the editor's share
// (target with noise: at most 0.025 of a core). range(0) = 1 plays noise in
// real time in both cases; range(1) is the analyser display mode as above.
void bandeonEditorAboveEmpty (benchmark::State& state)
{
    Fixture fixture;
    fixture.editor.reset();
    const bool withAudio = state.range (0) != 0;
    fixture.processor.getSpectrumAnalyzerMode()->setStepIndex ((juce::uint16) state.range (1));
    RealTimeAudio audio ([&fixture] { fixture.play (blockSize); }, 1000.0 * blockSize / sampleRate, withAudio);
    const std::function<double()> audioCpu = [&audio] { return audio.cpuSeconds(); };
    constexpr double seconds = 1.5;

    measureAboveEmpty (
        state, 800, 500,
        [&fixture]
        {
            auto editor = std::make_unique<BandeonEditor> (fixture.processor);
            editor->setSize (800, 500);
            return editor;
        },
        seconds, audioCpu);
    audio.stop();
    state.SetLabel ((modeLabel (state) + (withAudio ? " (target above_empty <= 0.025)" : "")).toStdString());
}

// What any window pays for repainting at the editor's frame rate, whatever it
// draws: a plain window of the editor's size that repaints range(0) small
// rectangles (19 x 3 pixels, a makeup meter's change) on each analyser frame
// (1024 samples at 48 kHz, about 47 a second), against the same empty window,
// with noise playing as above. The editor's above_empty less this figure is
// what its own drawing and refresh cost.
void bandeonRepaintFloorAboveEmpty (benchmark::State& state)
{
    struct Repainting : juce::Component, private juce::Timer
    {
        explicit Repainting (int count) : rectangles (count)
        {
            setOpaque (true);
            startTimer (juce::roundToInt (1000.0 * 1024.0 / sampleRate));
        }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour::greyLevel ((float) (frame % 64) / 64.0f)); }
        void timerCallback() override
        {
            ++frame;
            for (int i = 0; i < rectangles; ++i)
                repaint (100 + 60 * i, 200 + (frame & 1), 19, 3);
        }
        int rectangles = 1, frame = 0;
    };

    Fixture fixture;
    fixture.editor.reset();
    RealTimeAudio audio ([&fixture] { fixture.play (blockSize); }, 1000.0 * blockSize / sampleRate, true);
    const std::function<double()> audioCpu = [&audio] { return audio.cpuSeconds(); };
    const int rectangles = (int) state.range (0);
    measureAboveEmpty (
        state, 800, 500,
        [rectangles]
        {
            auto window = std::make_unique<Repainting> (rectangles);
            window->setSize (800, 500);
            return window;
        },
        1.5, audioCpu);
    audio.stop();
    state.SetLabel ("a plain window repainting small rectangles 47 times a second, noise playing");
}
} // namespace

BENCHMARK (bandeonEditorOpen)->Unit (benchmark::kMillisecond);
BENCHMARK (bandeonEditorFullRepaint)->Unit (benchmark::kMillisecond);
BENCHMARK (bandeonEditorRefreshTickWithNoise)->Unit (benchmark::kMillisecond);
BENCHMARK (bandeonEditorFrameOnScreen)->ArgName ("mode")->DenseRange (0, 4)->Unit (benchmark::kMicrosecond);
// A fixed count, for instruction counts of the timed part alone:
// valgrind --tool=callgrind --collect-atstart=no kr_bench --benchmark_filter=bandeonEditorFrameOnScreen/mode:0/iterations
// (mode 0 to 3: fill, line, glow, trails)
BENCHMARK (bandeonEditorFrameOnScreen)->ArgName ("mode")->DenseRange (0, 3)->Iterations (100)->Unit (benchmark::kMicrosecond);
BENCHMARK (bandeonEditorLoopOverhead)->Iterations (1)->Unit (benchmark::kMillisecond);
// Idle, then noise in each analyser display mode.
void showingLoadArguments (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "audio", "mode" })->Args ({ 0, 0 });
    for (int mode = 0; mode <= 4; ++mode)
        b->Args ({ 1, mode });
}

BENCHMARK (bandeonEditorShowingLoad)->Apply (showingLoadArguments)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (bandeonEditorRepaintArea)->Apply (showingLoadArguments)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (bandeonEditorAboveEmpty)->Apply (showingLoadArguments)->Iterations (6)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (bandeonRepaintFloorAboveEmpty)->ArgName ("rectangles")->Arg (1)->Arg (6)->Iterations (6)->Unit (benchmark::kMillisecond)->UseRealTime();
