// The phase scope's editor on the message thread, painted into images at scale 1:
// - one display frame: renderDisplays plus the repaint of the scope, pan and
//   correlation components (the editor paints under them, they are not opaque),
//   for 2048 new samples of a 440/554 Hz sine pair at -6 dBFS plus noise at
//   -26 dBFS, for full-scale white noise, and for an 8191-sample backlog;
//   line mode, Line 3, BlurSize 10, FadeTime 0.5 s, Log on. core_fraction is
//   the share of one core at 48 kHz (one analyser frame per 2048 samples);
// - opening the editor (construction and the first full paint);
// - a full repaint at 1000 x 480;
// - the paused idle load: the 20 ms tick with Bypass on plus the PAUSED tag's
//   blink repaint every 250 ms.
#include "BenchGui.h"

#include <phasoscope/PhasoscopeProcessor.h>
#include <phasoscope/editor/PhasoscopeEditor.h>
#include <phasoscope/editor/ScopeLineRasteriser.h>

#include <benchmark/benchmark.h>

#include <cmath>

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
    Fixture()
    {
        ensureBenchGui();
        processor.setPlayConfigDetails (2, 2, sampleRate, 512);
        processor.prepareToPlay (sampleRate, 512);
        editor = std::make_unique<PhasoscopeEditor> (processor);
        editor->setSize (1000, 480);
        editor->setClock ([this] { return nowMs; });
        set (PhasoscopeProcessor::lineSlot, 3.0f);
        set (PhasoscopeProcessor::blurSizeSlot, 10.0f);
        set (PhasoscopeProcessor::fadeTimeSlot, 0.5f);
        set (PhasoscopeProcessor::logSlot, 1.0f);
        set (PhasoscopeProcessor::zoomSlot, 100.0f);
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

void phasoscopeDisplayFrame (benchmark::State& state)
{
    Fixture fixture;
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
    state.SetLabel (labels[state.range (0)]);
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

BENCHMARK (phasoscopeDisplayFrame)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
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
} // namespace
BENCHMARK (phasoscopeSegmentsOnly)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
BENCHMARK (phasoscopeFrameParts)->DenseRange (0, 3)->Unit (benchmark::kMillisecond);
