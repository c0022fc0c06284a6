// The voice pitch shifter's editor on the message thread, painted into images
// at scale 1 (unless said otherwise), default dark theme:
// - opening the editor (construction and the first full paint at 900 x 600);
// - a full repaint at 900 x 600 with both LFOs running (sine and triangle), at
//   scales 1, 1.5 and 2 (a HiDPI host's or kr-render's image of 1350 x 900 or
//   1800 x 1200 pixels, the argument being the scale in hundredths);
// - one LFO tick per section with the LFO running (the cursor moves, the
//   visualizer repaints) and with it "Off" (nothing to draw); the same
//   visualizer's area repainted through the editor at scales 1 and 2;
// - one node drag step of the equaliser: a peak band's gain changes, its 512
//   points and the sum are recomputed and the graph repaints;
// - the same step through the node itself: the peak's node is dragged 3 px
//   (pointer to gain, the node re-placed on the step), the band and the sum
//   are recomputed as its change message does, and the graph with the node,
//   its panel and the curves repaints;
// - the window on the desktop for three seconds with every timer running and
//   both LFOs on, idle (no audio: the dots stand still) and with a sine fed in
//   real time from a second thread (the dots move): core_fraction is the
//   message thread's CPU time over the wall time, and
//   larynthEditorLoopOverhead is what the hand-run loop costs without a
//   window. Run under a display (xvfb-run -a) to include the real painting.
#include "BenchGui.h"

#include <larynth/LarynthProcessor.h>
#include <larynth/editor/LarynthEditor.h>
#include <larynth/editor/LarynthEditorDisplaySection.h>
#include <larynth/editor/LarynthEditorLfoVisualizer.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace
{
void paintAll (juce::Component& component, juce::Image& canvas, float scale = 1.0f)
{
    juce::Graphics g (canvas);
    if (scale != 1.0f)
        g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
}

void setWaves (LarynthProcessor& processor, int waveA, int waveB)
{
    processor.getSnapshotParameter (0, LarynthProcessor::sectionAOffset + LarynthProcessor::sectionLfoWave)->setStepIndex ((juce::uint16) waveA);
    processor.getSnapshotParameter (0, LarynthProcessor::sectionBOffset + LarynthProcessor::sectionLfoWave)->setStepIndex ((juce::uint16) waveB);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

/** An editor with both LFOs running and a software image for it at a scale
    given in hundredths. */
struct ScaledEditor
{
    explicit ScaledEditor (juce::int64 scalePercent)
        : scale ((float) scalePercent / 100.0f),
          canvas (juce::Image::ARGB, juce::roundToInt (900 * scale), juce::roundToInt (600 * scale), true, juce::SoftwareImageType())
    {
        setWaves (processor, 1, 6);
    }

    LarynthProcessor processor;
    const float scale;
    juce::Image canvas;
    LarynthEditor editor { processor };
};

void BM_LarynthEditorOpen (benchmark::State& state)
{
    ensureBenchGui();
    LarynthProcessor processor;
    juce::Image canvas (juce::Image::ARGB, 900, 600, true);
    for (auto _ : state)
    {
        LarynthEditor editor (processor);
        paintAll (editor, canvas);
        benchmark::DoNotOptimize (canvas.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_LarynthEditorOpen)->Unit (benchmark::kMillisecond);

void BM_LarynthEditorFullRepaint (benchmark::State& state)
{
    ensureBenchGui();
    ScaledEditor s (state.range (0));
    paintAll (s.editor, s.canvas, s.scale);
    for (auto _ : state)
    {
        s.editor.repaint();
        for (auto* child : s.editor.getChildren())
            child->repaint();
        paintAll (s.editor, s.canvas, s.scale);
    }
}
BENCHMARK (BM_LarynthEditorFullRepaint)->ArgName ("scale_percent")->Arg (100)->Arg (150)->Arg (200)->Unit (benchmark::kMillisecond);

// One 40 ms tick of both LFO displays; core_fraction = cost x 25 ticks per second.
void BM_LarynthLfoTick (benchmark::State& state)
{
    ensureBenchGui();
    LarynthProcessor processor;
    const bool running = state.range (0) != 0;
    setWaves (processor, running ? 1 : 0, running ? 6 : 0);
    LarynthEditor editor (processor);
    juce::Image canvas (juce::Image::ARGB, 900, 600, true);
    paintAll (editor, canvas);
    auto& readouts = const_cast<LarynthProcessor::Readouts&> (processor.getReadouts());
    float phase = 0.0f;
    for (auto _ : state)
    {
        phase += 0.01f;
        for (int k = 0; k < 2; ++k)
        {
            readouts.lfoPhase[(size_t) k].store (phase);
            auto& visualizer = editor.getDisplaySection (k).getVisualizer();
            visualizer.cursorCallback();
            if (running)
            {
                juce::Graphics g (canvas);
                g.setOrigin (visualizer.getScreenPosition());
                visualizer.paintEntireComponent (g, true);
            }
        }
    }
    // seconds per tick x 25 ticks a second
    state.counters["core_fraction"] = benchmark::Counter ((double) state.iterations() / 25.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_LarynthLfoTick)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// What a tick costs through the window: the editor painted under a clip of
// one LFO visualizer's bounds (the band's background below it, the
// visualizer invalidated), at scales 1 and 2.
void BM_LarynthLfoAreaRepaint (benchmark::State& state)
{
    ensureBenchGui();
    ScaledEditor s (state.range (0));
    paintAll (s.editor, s.canvas, s.scale);
    auto& visualizer = s.editor.getDisplaySection (0).getVisualizer();
    const auto area = s.editor.getLocalArea (&visualizer, visualizer.getLocalBounds());
    for (auto _ : state)
    {
        visualizer.repaint();
        juce::Graphics g (s.canvas);
        g.addTransform (juce::AffineTransform::scale (s.scale));
        g.reduceClipRegion (area);
        s.editor.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_LarynthLfoAreaRepaint)->ArgName ("scale_percent")->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);

void BM_LarynthEqNodeDragStep (benchmark::State& state)
{
    ensureBenchGui();
    LarynthProcessor processor;
    LarynthEditor editor (processor);
    auto& graph = editor.getEqualiser();
    auto* gain = processor.getSnapshotParameter (0, LarynthProcessor::eqPeqGain);
    processor.getSnapshotParameter (0, LarynthProcessor::eqPeqEnable)->setStepIndex (1);
    juce::Image canvas (juce::Image::ARGB, graph.getWidth(), graph.getHeight(), true);
    int step = 0;
    for (auto _ : state)
    {
        gain->setRealValue ((float) ((step++ % 40) - 20));
        graph.computeNodeResponse (1);
        juce::Graphics g (canvas);
        graph.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_LarynthEqNodeDragStep)->Unit (benchmark::kMicrosecond);

void BM_LarynthEqDraggerDragStep (benchmark::State& state)
{
    ensureBenchGui();
    LarynthProcessor processor;
    LarynthEditor editor (processor);
    auto& graph = editor.getEqualiser();
    auto* gain = processor.getSnapshotParameter (0, LarynthProcessor::eqPeqGain);
    processor.getSnapshotParameter (0, LarynthProcessor::eqPeqEnable)->setStepIndex (1);
    auto& node = *graph.getDragger (1);
    graph.selectNode (1);
    juce::Image canvas (juce::Image::ARGB, graph.getWidth(), graph.getHeight(), true);

    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto start = node.getBounds().getCentre().toFloat();
    const auto eventAt = [&] (juce::Point<float> position)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (source, position, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &graph, &graph, now, start, now, 1, true);
    };
    node.dragNode (eventAt (start));
    int step = 0;
    juce::int64 gainChanges = 0;
    for (auto _ : state)
    {
        // Up and down 30 px in 3 px steps.
        const float offset = (float) (std::abs ((step++ % 20) - 10) * 3 - 15);
        const auto before = gain->getStepIndex();
        node.dragNode (eventAt (start + juce::Point<float> (0.0f, offset)));
        gainChanges += gain->getStepIndex() != before ? 1 : 0;
        graph.changeListenerCallback (gain);
        juce::Graphics g (canvas);
        graph.paintEntireComponent (g, true);
    }
    benchmark::DoNotOptimize (canvas.getPixelAt (1, 1));
    // Every step moves the gain (1.0 when the drag really writes it).
    state.counters["gain_change_ratio"] = (double) gainChanges / (double) juce::jmax<juce::int64> (1, state.iterations());
}
BENCHMARK (BM_LarynthEqDraggerDragStep)->Unit (benchmark::kMicrosecond);
} // namespace

namespace
{
// The full repaint's parts: each top-level child painted alone, at scales 1, 1.5 and 2.
void BM_LarynthEditorChildRepaint (benchmark::State& state)
{
    ensureBenchGui();
    ScaledEditor s (state.range (1));
    auto* child = s.editor.getChildComponent ((int) state.range (0));
    if (child == nullptr)
    {
        state.SkipWithError ("the editor has fewer children");
        return;
    }
    for (auto _ : state)
    {
        child->repaint();
        for (auto* grandChild : child->getChildren())
            grandChild->repaint();
        paintAll (*child, s.canvas, s.scale);
    }
    state.SetLabel (typeid (*child).name());
}
BENCHMARK (BM_LarynthEditorChildRepaint)
    ->ArgNames ({ "child", "scale_percent" })
    ->ArgsProduct ({ benchmark::CreateDenseRange (0, 15, 1), { 100, 150, 200 } })
    ->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
// range(0) = 1 plays a 220 Hz sine at -12 dBFS in real time meanwhile.
void larynthEditorShowingLoad (benchmark::State& state)
{
    ensureBenchGui();
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    LarynthProcessor processor;
    processor.getPluginState().setGuiScaleMode (0);
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    setWaves (processor, 1, 6);
    LarynthEditor editor (processor);
    editor.setSize (900, 600);
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    double phase = 0.0;
    const auto playBlock = [&]
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto value = (float) (0.25 * std::sin (phase));
            phase += juce::MathConstants<double>::twoPi * 220.0 / sampleRate;
            block.setSample (0, i, value);
            block.setSample (1, i, value);
        }
        processor.processBlock (block, midi);
    };

    for (auto _ : state)
    {
        RealTimeAudio audio (playBlock, 1000.0 * blockSize / sampleRate, state.range (0) != 0);
        runBenchMessageLoop (editor.getPeer(), 500); // settle: first paints, the LFO dots found
        state.counters["core_fraction"] = measureBenchMessageLoop (editor.getPeer(), 3000).coreFraction;
        audio.stop();
    }
    state.SetLabel (state.range (0) != 0 ? "sine at 48 kHz, both LFOs moving" : "idle, no audio, both LFOs on");
    editor.removeFromDesktop();
    processor.editorBeingDeleted (&editor);
}

void larynthEditorLoopOverhead (benchmark::State& state)
{
    ensureBenchGui();
    for (auto _ : state)
        state.counters["core_fraction"] = measureBenchMessageLoop (nullptr, 3000).coreFraction;
}
} // namespace

BENCHMARK (larynthEditorLoopOverhead)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (larynthEditorShowingLoad)->ArgName ("audio")->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
