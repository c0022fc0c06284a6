// Cost of the look-and-feel's box painters at a typical button size.
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <benchmark/benchmark.h>

namespace
{
// Times two painters of one shared LookAndFeel_KR on a small software image. JUCE's initialiser is
// the first static, so it is set up before the look-and-feel and destroyed after it; benchmarks
// call this before creating any component or image.
LookAndFeel_KR& lookAndFeel()
{
    static juce::ScopedJuceInitialiser_GUI juce;
    static LookAndFeel_KR instance;
    return instance;
}

struct PaintTarget
{
    // Must stay declared before g, which is constructed from it and draws into it.
    juce::Image image { juce::Image::ARGB, 100, 30, true, juce::SoftwareImageType() };
    juce::Graphics g { image };
};

void BM_DrawButtonShape (benchmark::State& state)
{
    auto& lf = lookAndFeel();
    PaintTarget target;
    juce::TextButton button;
    button.setOpaque (state.range (0) != 0);
    for (auto _ : state)
        lf.drawButtonShape (target.g, { 0, 0, 100, 30 }, button, BackgroundMode::always, 1.0f);
    benchmark::DoNotOptimize (target.image.getPixelAt (50, 15));
}
BENCHMARK (BM_DrawButtonShape)->ArgName ("opaque")->Arg (0)->Arg (1);

void BM_DrawShadowedBox (benchmark::State& state)
{
    auto& lf = lookAndFeel();
    PaintTarget target;
    const int size = (int) state.range (0);
    // Passes paint over the previous result, since the image isn't cleared in between.
    for (auto _ : state)
        lf.drawShadowedBox (target.g, { 0, 0, 100, 30 }, size);
    benchmark::DoNotOptimize (target.image.getPixelAt (50, 15));
}
BENCHMARK (BM_DrawShadowedBox)->ArgName ("size")->Arg (10)->Arg (30);
} // namespace
