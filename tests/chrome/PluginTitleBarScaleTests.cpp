// The title bar painted for a HiDPI display or a scaled editor: its drop
// shadow is drawn from a device-resolution picture, so under a scale it must
// still fade the way juce's own shadow does at scale 1, at the same logical
// points, in dark and light themes. Writes the bars to PNG files to look at.
#include <chrome/PluginTitleBar.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

namespace
{
struct ScaledBar
{
    ScaledBar (juce::uint8 mode, int theme)
    {
        lookAndFeel.setTheme (theme);
        bar = std::make_unique<PluginTitleBar> ("Tiny", nullptr, nullptr, nullptr, nullptr, mode, nullptr, 0);
        bar->setLookAndFeel (&lookAndFeel);
        bar->setSizeUnit (18);
        bar->setBounds (0, 0, 900, 72);
    }
    ~ScaledBar() { bar->setLookAndFeel (nullptr); }

    LookAndFeel_KR lookAndFeel;
    std::unique_ptr<PluginTitleBar> bar;
};

} // namespace

TEST (PluginTitleBarScale, TheShadowUnderAScaledBarFadesAsAtScaleOne)
{
    const int light = krtest::firstTheme (false);
    ASSERT_GE (light, 0);

    // Logical points below the bar's lower edge, where only the shadow is
    // drawn (the deep left part ends at y 50.5, the high right part at 32.5):
    // near each edge and further down the fade, and one in the bar's body.
    const juce::Point<float> points[] = { { 60.0f, 52.5f }, { 60.0f, 57.5f }, { 60.0f, 64.5f }, { 893.0f, 34.5f },
                                          { 893.0f, 44.5f }, { 60.0f, 30.5f } };
    for (juce::uint8 mode : { (juce::uint8) 0, (juce::uint8) 2 })
        for (int theme : { 0, light })
        {
            ScaledBar bar (mode, theme);
            const auto reference = krtest::paintToImage (*bar.bar, 1.0f);
            for (float scale : { 1.5f, 2.0f, 1.0f })
            {
                SCOPED_TRACE ("mode " + juce::String (mode) + ", theme " + juce::String (theme) + ", x" + juce::String (scale));
                const auto image = krtest::paintToImage (*bar.bar, scale);
                krtest::writePng (image, "titlebar-mode" + juce::String (mode) + (theme == 0 ? "-dark" : "-light")
                                             + "-x" + juce::String (juce::roundToInt (scale * 100.0f)));
                for (auto p : points)
                {
                    const auto expected = krtest::probe (reference, p.x, p.y);
                    EXPECT_GT (expected.getAlpha(), 8) << "the point " << p.toString() << " lies in the shadow";
                    // The shadow changes by a few levels a logical pixel; the
                    // device pixel covers a part of that pixel.
                    EXPECT_TRUE (krtest::coloursMatch (krtest::probe (image, p.x, p.y, scale), expected, 4)) << p.toString();
                }
            }
        }
}
