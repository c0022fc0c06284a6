#include <gui/effects/ImageEffects.h>
#include <gui/graphs/DataGraph.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
juce::Image::PixelFormat formatFor (int channels)
{
    return channels == 4 ? juce::Image::ARGB : channels == 3 ? juce::Image::RGB : juce::Image::SingleChannel;
}

juce::Image noiseImage (int channels, int width, int height)
{
    juce::Image image (formatFor (channels), width, height, false, juce::SoftwareImageType());
    juce::Random random (3);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * data.pixelStride; ++x)
            data.getLinePointer (y)[x] = (juce::uint8) random.nextInt (256);
    return image;
}

// Display images of 1150 x 430 (the phase scope's), and half that.
void blurBenchmark (benchmark::State& state, BlurKind kind)
{
    const int channels = (int) state.range (0);
    const int width = (int) state.range (1), height = (int) state.range (2);
    const int radius = (int) state.range (3);
    auto image = noiseImage (channels, width, height);
    juce::MemoryBlock work;
    for (auto _ : state)
    {
        blurImage (image, radius, kind, &work);
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] = benchmark::Counter ((double) width * height, benchmark::Counter::kIsIterationInvariantRate);
}

void blurArguments (benchmark::internal::Benchmark* b)
{
    // Radius 2: the glow layers (the stack blur's direct kernel); 10: the popup
    // slider's backdrop (the running sums).
    b->ArgNames ({ "channels", "w", "h", "r" });
    for (int radius : { 2, 10 })
        for (int channels : { 1, 3, 4 })
            for (auto size : { std::make_pair (1150, 430), std::make_pair (575, 215) })
                b->Args ({ channels, size.first, size.second, radius });
}

struct JuceGui
{
    juce::ScopedJuceInitialiser_GUI initialiser;
};
} // namespace

static void GraphStackBlur (benchmark::State& state) { blurBenchmark (state, BlurKind::stack); }
static void GraphBoxBlur (benchmark::State& state) { blurBenchmark (state, BlurKind::box); }
BENCHMARK (GraphStackBlur)->Apply (blurArguments)->Unit (benchmark::kMicrosecond);
BENCHMARK (GraphBoxBlur)->Apply (blurArguments)->Unit (benchmark::kMicrosecond);

// A 900 x 300 spectrum-like DataGraph repainted with new data every frame: a
// 512-point style-13 series and a glow series at persistence 0.5, painted by the
// software renderer into an image. Budget: 2 ms (10 % of a core at 50 frames/s).
// part 0: both series; 1: the glow series drawn as a plain line; 2: the glow alone.
// box 0: the stack blur (Bassoria); 1: the box blur (the other products).
static void GraphDataGraphRepaint900x300 (benchmark::State& state)
{
    const int variant = (int) state.range (0);
    const auto kind = state.range (1) == 0 ? BlurKind::stack : BlurKind::box;
    JuceGui gui;
    LookAndFeel_KR lookAndFeel;
    DataGraph graph (20.0f, 20000.0f, -90.0f, 6.0f);
    graph.setLookAndFeel (&lookAndFeel);
    graph.setSize (900, 300);

    constexpr int points = 512;
    std::vector<float> frequency (points), spectrum (points), peaks (points);
    for (int i = 0; i < points; ++i)
        frequency[(size_t) i] = 20.0f * std::pow (1000.0f, (float) i / (points - 1));

    graph.setSeriesData (0, frequency.data(), spectrum.data(), points, 0);
    graph.setSeriesStyle (0, SeriesStyle::fadingArea);
    graph.setSeriesLineWidth (0, 1.5f);
    graph.setSeriesSmoothing (0, 0.25f);
    graph.setSeriesData (1, frequency.data(), peaks.data(), points, 0);
    graph.setSeriesStyle (1, variant == 1 ? SeriesStyle::line : SeriesStyle::glow);
    if (variant == 2)
        graph.setSeriesStyle (0, SeriesStyle::none);
    graph.setGlowPersistence (0.5f);
    graph.setBlurKind (kind);

    juce::Image target (juce::Image::ARGB, 900, 300, true, juce::SoftwareImageType());
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        for (int i = 0; i < points; ++i)
        {
            const float t = (float) i / (points - 1);
            spectrum[(size_t) i] = -50.0f + 30.0f * std::sin (t * 13.0f + (float) frame * 0.1f) * std::exp (-t);
            peaks[(size_t) i] = spectrum[(size_t) i] + 6.0f;
        }
        graph.markSeriesChanged (false, 0);
        graph.markSeriesChanged (false, 1);

        juce::Graphics g (target);
        graph.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
    graph.setLookAndFeel (nullptr);
}
BENCHMARK (GraphDataGraphRepaint900x300)->ArgNames ({ "part", "box" })->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })->Unit (benchmark::kMillisecond);

