// Painting cost of one parameter knob (60 x 60 with its text box below) with
// the software renderer. An editor of 60 knobs must repaint in about 8 ms.
#include <gui/controls/PluginParameterSlider.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <benchmark/benchmark.h>

namespace
{
void paintKnob (benchmark::State& state, float scale, int theme)
{
    juce::ScopedJuceInitialiser_GUI juce;
    LookAndFeel_KR lookAndFeel;
    lookAndFeel.setTheme (theme);
    PluginParameter parameter ("cutoff", "Cutoff", "Hz", 1001, 20.0f, 2000.0f, 1200.0f);
    PluginParameterSlider knob (&parameter);
    knob.setLookAndFeel (&lookAndFeel);
    knob.setBounds (0, 0, 60, 80);
    // Measure the painting itself, not a copy of the cached image.
    knob.setBufferedToImage (false);

    juce::Image image (juce::Image::ARGB, (int) (60 * scale), (int) (80 * scale), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        knob.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelData());
    }

    knob.setLookAndFeel (nullptr);
}

void BM_KnobPaintScale1Dark (benchmark::State& state) { paintKnob (state, 1.0f, 0); }
void BM_KnobPaintScale2Dark (benchmark::State& state) { paintKnob (state, 2.0f, 0); }
// Scales other than 1, 2 and 4 paint every layer directly.
void BM_KnobPaintScale1p5Dark (benchmark::State& state) { paintKnob (state, 1.5f, 0); }
void BM_KnobPaintScale1Light (benchmark::State& state) { paintKnob (state, 1.0f, 16); }
void BM_KnobPaintScale2Light (benchmark::State& state) { paintKnob (state, 2.0f, 16); }
} // namespace

BENCHMARK (BM_KnobPaintScale1Dark)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_KnobPaintScale2Dark)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_KnobPaintScale1p5Dark)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_KnobPaintScale1Light)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_KnobPaintScale2Light)->Unit (benchmark::kMicrosecond);
