// Cost of repainting the Bandeon band panel at 800 x 160 (u = 16): everything
// invalidated (a theme or band change repaints every cached child), and the
// composite alone (children's cached images still valid).
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandInfoDisplay.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>

#include <benchmark/benchmark.h>

namespace
{
struct PanelSetup
{
    // The image is sized in physical pixels while the panel stays at 800 x 160, so scale 2 gives a
    // 1600 x 320 image.
    PanelSetup (int theme, float scale)
        : image (juce::Image::ARGB, juce::roundToInt (800 * scale), juce::roundToInt (160 * scale), true,
                 juce::SoftwareImageType())
    {
        lf.setTheme (theme);
        lf.setAccentHue (LookAndFeel_KR::getThemeColours (theme).accent.getHue() + 0.4f, 0.2f, 1.0f);
        panel.setLookAndFeel (&lf);
        panel.setSize (800, 160);
        panel.setUnit (16);
        panel.setBand (&processor.getBand (2));
        panel.showInputLevel (-14.0f);
        panel.showDownwardGain (-5.0f);
        panel.showUpwardGain (3.0f);
        // The parameter hides the member of the same name, hence this->; paint() reads the member.
        this->scale = scale;
    }
    // Detaches the look-and-feel while both it and the panel still exist, since members are
    // destroyed only after this body.
    ~PanelSetup() { panel.setLookAndFeel (nullptr); }

    void paint()
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paintEntireComponent (g, true);
    }

    // Repainting a parent leaves its children's cached images valid, so the walk has to reach
    // every descendant.
    static void invalidate (juce::Component& c)
    {
        c.repaint();
        for (auto* child : c.getChildren())
            invalidate (*child);
    }

    // Declared first, so JUCE is running before the processor and components are built and shuts
    // down after they are gone.
    juce::ScopedJuceInitialiser_GUI juce;
    BandeonProcessor processor;
    LookAndFeel_Bandeon lf;
    BandInfoDisplay panel { processor };
    juce::Image image;
    float scale = 1.0f;
};

void BM_BandPanelFullRepaint (benchmark::State& state)
{
    PanelSetup setup ((int) state.range (0), (float) state.range (1));
    for (auto _ : state)
    {
        // Inside the timed loop, so the cost of the invalidation walk counts too.
        PanelSetup::invalidate (setup.panel);
        setup.paint();
    }
    benchmark::DoNotOptimize (setup.image.getPixelAt (10, 10));
}
BENCHMARK (BM_BandPanelFullRepaint)->ArgNames ({ "theme", "scale" })->Args ({ 0, 1 })->Args ({ 13, 1 })->Args ({ 0, 2 })->Args ({ 13, 2 })
    ->Unit (benchmark::kMillisecond);

void BM_BandPanelCompositeOnly (benchmark::State& state)
{
    PanelSetup setup ((int) state.range (0), 1.0f);
    // An untimed first paint fills the children's caches; otherwise the first iteration would
    // include drawing them.
    setup.paint();
    for (auto _ : state)
    {
        setup.panel.repaint();
        setup.paint();
    }
    benchmark::DoNotOptimize (setup.image.getPixelAt (10, 10));
}
BENCHMARK (BM_BandPanelCompositeOnly)->ArgName ("theme")->Arg (0)->Unit (benchmark::kMillisecond);
} // namespace
