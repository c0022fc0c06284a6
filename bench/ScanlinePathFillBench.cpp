// The spectrum curve's fill and outline over the areas a moving curve
// repaints: six runs of strips across a 760 x 330 graph. The fill is drawn
// through all the areas in one call, and by one call per area.
#include <gui/effects/ScanlinePathFill.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int width = 760, height = 330;

// A noisy spectrum: a point every 2 pixels, closed below the graph.
juce::Path noisyCurve (bool closed)
{
    juce::Path path;
    juce::Random random (5);
    path.startNewSubPath (-2.0f, 200.0f);
    for (float x = 0.0f; x <= (float) width + 2.0f; x += 2.0f)
        path.lineTo (x, 120.0f + 60.0f * random.nextFloat() + 0.08f * x);
    if (closed)
    {
        path.lineTo ((float) width + 2.0f, (float) height + 2.0f);
        path.lineTo (-2.0f, (float) height + 2.0f);
        path.closeSubPath();
    }
    return path;
}

juce::RectangleList<int> stripRuns()
{
    juce::RectangleList<int> runs;
    const int edges[] = { 0, 96, 240, 368, 512, 640, width };
    for (int i = 0; i < 6; ++i)
        runs.add ({ edges[i], 100 + 5 * i, edges[i + 1] - edges[i], 120 + 3 * i });
    return runs;
}

struct Scene
{
    juce::Image image { juce::Image::ARGB, width, height, true, juce::SoftwareImageType() };
    juce::RectangleList<int> areas = stripRuns();
    juce::Path outline;
    juce::PixelARGB colour = juce::Colour (0x99d8e0c0).getPixelARGB();

    Scene()
    {
        juce::PathStrokeType (1.5f, juce::PathStrokeType::beveled, juce::PathStrokeType::butt).createStrokedPath (outline, noisyCurve (false));
    }
};

void outlineThroughAreas (benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        juce::Image::BitmapData pixels (scene.image, juce::Image::BitmapData::readWrite);
        ScanlinePathFill::fillWithColour (pixels, scene.areas, scene.outline, {}, scene.colour);
    }
}

// range(0) = 0: all the areas in one call; 1: one call per area, each of
// which files all the edges again.
void fillThroughAreas (benchmark::State& state)
{
    Scene scene;
    std::vector<juce::PixelARGB> rows ((size_t) height, juce::Colour (0x40d8e0c0).getPixelARGB());
    ScanlinePathFill filler;
    const auto curve = noisyCurve (true);
    const bool oneCallEach = state.range (0) != 0;
    for (auto _ : state)
    {
        juce::Image::BitmapData pixels (scene.image, juce::Image::BitmapData::readWrite);
        filler.setPath (curve, {});
        if (oneCallEach)
            for (const auto& r : scene.areas)
                filler.fill (pixels, r, rows.data());
        else
            filler.fill (pixels, scene.areas, rows.data());
    }
}
} // namespace

BENCHMARK (outlineThroughAreas)->Unit (benchmark::kMicrosecond);
BENCHMARK (fillThroughAreas)->ArgName ("oneCallEach")->DenseRange (0, 1)->Unit (benchmark::kMicrosecond);
