// Each product's title bar painted alone inside its editor (default size,
// default theme) at scales 1, 1.5 and 2 (the argument in hundredths): the bar
// and its buttons invalidated and painted into a software image of the bar's
// size times the scale, as a HiDPI host's full repaint or kr-render's image
// paints it. product 0..3: Larynth, Bandeon, Phasoscope (the shared bar) and
// Bassoria (its own).
#include "BenchGui.h"

#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonEditor.h>
#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/BassoriaEditor.h>
#include <chrome/PluginTitleBar.h>
#include <larynth/LarynthProcessor.h>
#include <larynth/editor/LarynthEditor.h>
#include <phasoscope/PhasoscopeProcessor.h>
#include <phasoscope/editor/PhasoscopeEditor.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
template <typename Processor, typename Editor, typename GetBar>
void paintBar (benchmark::State& state, GetBar getBar)
{
    Processor processor;
    Editor editor (processor);
    juce::Component* bar = getBar (editor);
    if (bar == nullptr || bar->getWidth() <= 0)
    {
        state.SkipWithError ("the editor has no title bar");
        return;
    }
    const float scale = (float) state.range (1) / 100.0f;
    juce::Image canvas (juce::Image::ARGB, juce::roundToInt ((float) bar->getWidth() * scale),
                        juce::roundToInt ((float) bar->getHeight() * scale), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        bar->repaint();
        for (auto* child : bar->getChildren())
            child->repaint();
        juce::Graphics g (canvas);
        g.addTransform (juce::AffineTransform::scale (scale));
        bar->paintEntireComponent (g, true);
    }
    benchmark::DoNotOptimize (canvas.getPixelAt (1, 1));
    state.SetLabel (juce::String (bar->getWidth()).toStdString() + " x " + juce::String (bar->getHeight()).toStdString());
}

void BM_TitleBarPaint (benchmark::State& state)
{
    ensureBenchGui();
    switch (state.range (0))
    {
        case 0: paintBar<LarynthProcessor, LarynthEditor> (state, [] (LarynthEditor& e) -> juce::Component* { return e.getTitleBar(); }); break;
        case 1: paintBar<BandeonProcessor, BandeonEditor> (state, [] (BandeonEditor& e) -> juce::Component* { return e.getTitleBar(); }); break;
        case 2: paintBar<PhasoscopeProcessor, PhasoscopeEditor> (state, [] (PhasoscopeEditor& e) -> juce::Component* { return e.getTitleBar(); }); break;
        default: paintBar<BassoriaProcessor, BassoriaEditor> (state, [] (BassoriaEditor& e) { return e.getTitleBar(); }); break;
    }
}
BENCHMARK (BM_TitleBarPaint)
    ->ArgNames ({ "product", "scale_percent" })
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 100, 150, 200 } })
    ->Unit (benchmark::kMillisecond);
} // namespace
