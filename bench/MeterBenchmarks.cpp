// Cost of one level-meter tick at the 20 ms rate: the ballistics, the maximum
// text and the bar's repaint (2 channels, 20 x 200 pixels, stripes), painted
// into an image at scale 1 or 2. The share of a core is time / 20 ms.
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/meters/VuMeter.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
void BM_VuMeterTickAndBarRepaint (benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    LookAndFeel_KR lookAndFeel;
    const float scale = (float) state.range (0);

    LevelMeterData data (2, 2, (int) state.range (1));
    VuMeter meter (&data, -60.0f, 0.0f, 0);
    meter.setLookAndFeel (&lookAndFeel);
    juce::int64 now = 1'000'000;
    meter.getBar()->clock = [&] { return now; };
    meter.showingTest = [] { return true; };
    meter.setSize (20, 217); // max display 16 + 1, bar 20 x 200
    meter.timerCallback();

    auto& bar = *meter.getBar();
    juce::Image image (juce::Image::ARGB, juce::roundToInt (20 * scale), juce::roundToInt (200 * scale), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));

    float left[1], right[1];
    const float* channels[2] = { left, right };
    int tick = 0;
    for (auto _ : state)
    {
        // The audio side: a slowly moving level.
        left[0] = 0.5f + 0.4f * std::sin ((float) tick * 0.05f);
        right[0] = 0.3f + 0.2f * std::sin ((float) tick * 0.07f);
        data.process (channels, 1);

        now += 20;
        meter.timerCallback();
        bar.paintEntireComponent (g, false);
        ++tick;
    }
    benchmark::DoNotOptimize (image.getPixelAt (10, 100));
    meter.setLookAndFeel (nullptr);
}
BENCHMARK (BM_VuMeterTickAndBarRepaint)->ArgNames ({ "scale", "mode" })->Args ({ 1, 1 })->Args ({ 2, 1 })->Args ({ 1, 3 })->Args ({ 2, 3 });
} // namespace
