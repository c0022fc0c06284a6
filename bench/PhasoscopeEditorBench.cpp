// The phase scope's editor on the message thread, painted into images at scale 1:
// - one display frame: renderDisplays plus the repaint of what it changed
//   (getFrameRepaintArea, painted in one go as a peer paints it; the editor
//   paints under the display components, they are not opaque), for 2048 new
//   samples of a 440/554 Hz sine pair at -6 dBFS plus noise at -26 dBFS, for
//   full-scale white noise, and for an 8191-sample backlog; line mode, Line 3,
//   BlurSize 10, FadeTime 0.5 s, Log on, and again with the default program.
//   core_fraction is the share of one core at 48 kHz (one analyser frame per
//   2048 samples);
// - opening the editor (construction and the first full paint);
// - a full repaint at 1000 x 480;
// - the paused idle load: the 20 ms tick with Bypass on plus the PAUSED tag's
//   blink repaint every 250 ms;
// - the window on the desktop for three seconds with every timer running and
//   the message loop run by hand (as bench/BenchGui.h does it): idle (no
//   audio), and with the sine pair or full-scale noise played in real time
//   from a second thread, with the settings the editor opens with (the
//   default program) and with the frame benchmark's; beside it an empty
//   component of the same size on the desktop, and the loop alone.
//   core_fraction is the message thread's CPU time (its thread CPU clock) over
//   the wall time: the audio thread's work and the X server's are not in it.
//   paints_per_s counts the window's paints. Run under a display
//   (tests/gui/display/run-with-display.sh) to include the real painting.
#include "BenchGui.h"

#include <phasoscope/PhasoscopeProcessor.h>
#include <phasoscope/editor/PhasoscopeEditor.h>
#include <phasoscope/editor/PhasoscopeEditorBypassComponent.h>
#include <phasoscope/editor/PhasoscopeEditorImageComponent.h>
#include <phasoscope/editor/ScopeLineRasteriser.h>
#include <gui/effects/ImageEffects.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int frameSamples = 2048;


enum class Signal
{
    sinePair,
    fullScaleNoise,
    backlog
};

struct Fixture
{
    // Frame benchmarks: a manual clock and the settings above. Otherwise the
    // editor's own wall clock and, unless benchSettings, the settings it opens
    // with (the default program).
    explicit Fixture (bool manualClock = true, bool benchSettings = true)
    {
        ensureBenchGui();
        processor.setPlayConfigDetails (2, 2, sampleRate, 512);
        processor.prepareToPlay (sampleRate, 512);
        editor = std::make_unique<PhasoscopeEditor> (processor);
        editor->setSize (1000, 480);
        if (manualClock)
            editor->setClock ([this] { return nowMs; });
        if (benchSettings)
        {
            set (PhasoscopeProcessor::lineSlot, 3.0f);
            set (PhasoscopeProcessor::blurSizeSlot, 10.0f);
            set (PhasoscopeProcessor::fadeTimeSlot, 0.5f);
            set (PhasoscopeProcessor::logSlot, 1.0f);
            set (PhasoscopeProcessor::zoomSlot, 100.0f);
        }
        processor.setEditorShowing (true);
        canvas = juce::Image (juce::Image::ARGB, 1000, 480, true);
    }

    void set (int slot, float value) { processor.getParameterForSlot (slot)->setRealValue (value); }

    // Plays n samples through the processor: the FIFO, the powers and the analyser.
    void play (Signal signal, int n)
    {
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        const float sine = 0.5f, noise = 0.05f;
        for (int done = 0; done < n; done += 512)
        {
            const int count = juce::jmin (512, n - done);
            block.setSize (2, count, false, false, true);
            for (int i = 0; i < count; ++i)
            {
                float l, r;
                if (signal == Signal::fullScaleNoise)
                {
                    l = random.nextFloat() * 2.0f - 1.0f;
                    r = random.nextFloat() * 2.0f - 1.0f;
                }
                else
                {
                    const double t = (double) sampleCount++ / sampleRate;
                    l = sine * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t) + noise * (random.nextFloat() * 2.0f - 1.0f);
                    r = sine * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 554.0 * t) + noise * (random.nextFloat() * 2.0f - 1.0f);
                }
                block.setSample (0, i, l);
                block.setSample (1, i, r);
            }
            processor.processBlock (block, midi);
        }
    }

    void repaintArea (juce::Component& component)
    {
        juce::Graphics g (canvas);
        g.reduceClipRegion (component.getBounds());
        editor->paintEntireComponent (g, false);
    }

    // What the editor's timer repaints after a frame: the pixels it changed
    // and the slices of the arcs that moved, in one paint as a peer does.
    void repaintFrame()
    {
        const auto& area = editor->getFrameRepaintArea();
        if (area.isEmpty())
            return;
        juce::Graphics g (canvas);
        g.reduceClipRegion (area);
        editor->paintEntireComponent (g, false);
    }

    PhasoscopeProcessor processor;
    std::unique_ptr<PhasoscopeEditor> editor;
    juce::Image canvas;
    juce::Random random { 1 };
    juce::int64 nowMs = 1'000'000;
    juce::int64 sampleCount = 0;
};

void displayFrame (benchmark::State& state, bool benchSettings)
{
    Fixture fixture (true, benchSettings);
    const auto signal = (Signal) state.range (0);
    const int samples = signal == Signal::backlog ? 8191 : frameSamples;
    fixture.play (signal, 48000); // warm the averages and the pictures
    fixture.editor->renderDisplays();

    for (auto _ : state)
    {
        state.PauseTiming();
        fixture.play (signal, samples);
        fixture.nowMs += 43;
        state.ResumeTiming();

        fixture.editor->renderDisplays();
        fixture.repaintFrame();
    }

    // One frame per 2048 samples at 48 kHz: 23.4 frames per second.
    const double framesPerSecond = sampleRate / frameSamples;
    state.counters["core_fraction"] = benchmark::Counter ((double) state.iterations() / framesPerSecond,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const char* labels[] = { "sine pair + noise", "full-scale white noise", "8191-sample backlog" };
    state.SetLabel (std::string (labels[state.range (0)]) + (benchSettings ? "" : ", default program"));
}

void phasoscopeDisplayFrame (benchmark::State& state)
{
    displayFrame (state, true);
}

// The same frame with the settings the editor opens with (the default
// program: Line 5, FadeTime 0.4 s, BlurSize 1, Zoom 96 %).
void phasoscopeDisplayFrameDefaultProgram (benchmark::State& state)
{
    displayFrame (state, false);
}

void phasoscopeEditorOpen (benchmark::State& state)
{
    ensureBenchGui();
    PhasoscopeProcessor processor;
    juce::Image canvas (juce::Image::ARGB, 1000, 480, true);
    for (auto _ : state)
    {
        PhasoscopeEditor editor (processor);
        juce::Graphics g (canvas);
        editor.paintEntireComponent (g, false);
    }
}

void phasoscopeFullRepaint (benchmark::State& state)
{
    Fixture fixture;
    fixture.play (Signal::sinePair, 48000);
    fixture.editor->renderDisplays();
    for (auto _ : state)
    {
        juce::Graphics g (fixture.canvas);
        fixture.editor->paintEntireComponent (g, false);
    }
}

void phasoscopePausedIdle (benchmark::State& state)
{
    Fixture fixture;
    fixture.set (PhasoscopeProcessor::bypassSlot, 1.0f);
    fixture.editor->getPausedTag()->setVisible (true);
    auto* tag = fixture.editor->getPausedTag();
    int tick = 0;
    for (auto _ : state)
    {
        // Per 20 ms: one display tick; every 12.5th tick the tag blinks and its
        // area is painted again (the editor under it, the tag on top).
        fixture.editor->timerCallback();
        if (++tick % 25 == 0 || tick % 25 == 12)
        {
            tag->timerCallback();
            fixture.repaintArea (*tag);
        }
    }
    state.counters["core_fraction"] = benchmark::Counter ((double) state.iterations() * 0.020,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// The editor in a window that counts its paints.
struct PaintCounter : juce::Component
{
    void paintOverChildren (juce::Graphics&) override { ++paints; }
    int paints = 0;
};

// range(0): 0 idle, 1 the sine pair, 2 full-scale noise; range(1): 0 the
// settings the editor opens with, 1 Line 3, BlurSize 10, FadeTime 0.5 s.
void phasoscopeEditorShowingLoad (benchmark::State& state)
{
    Fixture fixture (false, state.range (1) != 0);
    const auto signal = state.range (0);
    PaintCounter window;
    window.setOpaque (true);
    window.setBounds (0, 0, 1000, 480);
    fixture.editor->setTopLeftPosition (0, 0);
    window.addAndMakeVisible (*fixture.editor);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    auto* peer = window.getPeer();

    for (auto _ : state)
    {
        RealTimeAudio audio ([&fixture, signal] { fixture.play (signal == 2 ? Signal::fullScaleNoise : Signal::sinePair, 512); },
                             1000.0 * 512 / sampleRate, signal != 0);
        runBenchMessageLoop (peer, 500); // settle: the analyser starts, the first paints
        window.paints = 0;
        const auto load = measureBenchMessageLoop (peer, 3000);
        audio.stop();
        state.counters["core_fraction"] = load.coreFraction;
        state.counters["paints_per_s"] = window.paints / load.seconds;
    }
    const char* signals[] = { "idle, no audio", "sine pair + noise", "full-scale noise" };
    state.SetLabel (std::string (signals[signal]) + (state.range (1) == 0 ? ", default program" : ", Line 3, BlurSize 10"));
    window.removeFromDesktop();
    window.removeChildComponent (fixture.editor.get());
}

// An empty component of the editor's size on the desktop, with the processor
// there: what the window and the process cost without the editor.
void phasoscopeEmptyWindowLoad (benchmark::State& state)
{
    ensureBenchGui();
    PhasoscopeProcessor processor;
    PaintCounter window;
    window.setOpaque (true);
    window.setBounds (0, 0, 1000, 480);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    for (auto _ : state)
    {
        runBenchMessageLoop (window.getPeer(), 500);
        window.paints = 0;
        const auto load = measureBenchMessageLoop (window.getPeer(), 3000);
        state.counters["core_fraction"] = load.coreFraction;
        state.counters["paints_per_s"] = window.paints / load.seconds;
    }
    window.removeFromDesktop();
}

// The hand-run loop with no window: what the polling itself costs.
void phasoscopeEditorLoopOverhead (benchmark::State& state)
{
    ensureBenchGui();
    for (auto _ : state)
    {
        state.counters["core_fraction"] = measureBenchMessageLoop (nullptr, 3000).coreFraction;
    }
}

BENCHMARK (phasoscopeDisplayFrame)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (phasoscopeDisplayFrameDefaultProgram)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (phasoscopeEditorLoopOverhead)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (phasoscopeEmptyWindowLoad)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (phasoscopeEditorShowingLoad)->ArgNames ({ "signal", "settings" })->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (phasoscopeEditorOpen)->Unit (benchmark::kMillisecond);
BENCHMARK (phasoscopeFullRepaint)->Unit (benchmark::kMillisecond);
BENCHMARK (phasoscopePausedIdle)->Unit (benchmark::kMicrosecond);
namespace
{
// For comparison with other machines: the scope's segments of one frame (Log
// on, Zoom 100 %, 1.5 px) stroked with JUCE's drawLine alone, and with the
// scope's own rasteriser as the editor draws them; range(1) 0 for the sine
// pair, 1 for full-scale noise (long segments across the whole picture).
void phasoscopeSegmentsOnly (benchmark::State& state)
{
    std::vector<juce::Line<float>> segments;
    juce::Random random (1);
    juce::Point<float> last;
    const bool noise = state.range (1) != 0;
    for (int i = 0; i < frameSamples; ++i)
    {
        const double t = (double) i / sampleRate;
        float l, r;
        if (noise)
        {
            l = random.nextFloat() * 2.0f - 1.0f;
            r = random.nextFloat() * 2.0f - 1.0f;
        }
        else
        {
            l = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t) + 0.05f * (random.nextFloat() * 2.0f - 1.0f);
            r = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 554.0 * t) + 0.05f * (random.nextFloat() * 2.0f - 1.0f);
        }
        const float e = (l * l + r * r) * 0.5f;
        const float q = e > 1e-8f ? std::pow (e, -0.25f) : 0.0f;
        const juce::Point<float> p (((r - l) * q * 0.25f + 0.5f) * 300.0f + 0.5f, (0.5f - (l + r) * q * 0.25f) * 300.0f + 0.5f);
        if (i == 0 || std::abs (p.x - last.x) > 2.0f || std::abs (p.y - last.y) > 2.0f)
        {
            if (i > 0)
                segments.push_back ({ p, last });
            last = p;
        }
    }
    juce::Image image (juce::Image::SingleChannel, 300, 300, true);
    for (auto _ : state)
    {
        if (state.range (0) == 0)
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            for (const auto& s : segments)
                g.drawLine (s, 1.5f);
        }
        else
        {
            ScopeLineRasteriser lines (image);
            for (const auto& s : segments)
                lines.drawSegment (s.getStartX(), s.getStartY(), s.getEndX(), s.getEndY(), 1.5f);
        }
    }
    state.SetLabel (juce::String ((int) segments.size()).toStdString() + (noise ? " noise" : " sine pair")
                    + (state.range (0) == 0 ? " segments, juce::Graphics::drawLine" : " segments, ScopeLineRasteriser"));
}

void phasoscopeFrameParts (benchmark::State& state)
{
    Fixture fixture;
    fixture.play (Signal::sinePair, 48000);
    fixture.editor->renderDisplays();
    const int part = (int) state.range (0);
    if (part == 3)
        fixture.set (PhasoscopeProcessor::blurSizeSlot, 0.0f);
    for (auto _ : state)
    {
        state.PauseTiming();
        fixture.play (Signal::sinePair, frameSamples);
        fixture.nowMs += 43;
        state.ResumeTiming();
        if (part == 0 || part == 3)
            fixture.editor->renderDisplays();
        if (part == 1)
            fixture.repaintArea (*fixture.editor->getScopeRecord().component);
        if (part == 2)
        {
            fixture.repaintArea (*fixture.editor->getPanRecord().component);
            fixture.repaintArea (*fixture.editor->getCorrelationRecord().component);
        }
    }
    const char* labels[] = { "renderDisplays", "scope repaint", "pan and correlation repaint", "renderDisplays without blur" };
    state.SetLabel (labels[part]);
}

// The blur of one frame alone: the three pictures as a frame of the sine pair
// leaves them (Line 3, BlurSize 10), copied back before each blur of the
// area the frame blurs; the copy is timed apart (range 1).
void phasoscopeFrameBlur (benchmark::State& state)
{
    Fixture fixture;
    fixture.play (Signal::sinePair, 48000);
    fixture.editor->renderDisplays();
    PhasoscopeEditor::DisplayRecord* records[] = { &fixture.editor->getScopeRecord(), &fixture.editor->getPanRecord(),
                                                   &fixture.editor->getCorrelationRecord() };
    juce::Image pictures[3], copies[3];
    juce::Rectangle<int> areas[3];
    for (int i = 0; i < 3; ++i)
    {
        pictures[i] = records[i]->image.createCopy();
        copies[i] = records[i]->image.createCopy();
        areas[i] = records[i]->lit.expanded (11).getIntersection (pictures[i].getBounds());
    }
    juce::MemoryBlock work;
    const bool blur = state.range (0) == 0;
    for (auto _ : state)
        for (int i = 0; i < 3; ++i)
        {
            {
                const juce::Image::BitmapData from (pictures[i], juce::Image::BitmapData::readOnly);
                const juce::Image::BitmapData to (copies[i], juce::Image::BitmapData::writeOnly);
                for (int y = 0; y < from.height; ++y)
                    std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) from.width);
            }
            if (blur)
                boxBlurImageArea (copies[i], areas[i], 10, &work);
        }
    state.SetLabel (blur ? "copy and blur of the lit areas" : "the copy alone");
}
} // namespace
BENCHMARK (phasoscopeFrameBlur)->DenseRange (0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK (phasoscopeSegmentsOnly)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
BENCHMARK (phasoscopeFrameParts)->DenseRange (0, 3)->Unit (benchmark::kMillisecond);
