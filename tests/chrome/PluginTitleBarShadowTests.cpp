// The title bar keeps its blurred shadow between paints: after a resize, a new
// unit or a new theme the bar must look like a bar freshly made that way.
#include <chrome/PluginTitleBar.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>

#include <gtest/gtest.h>

namespace
{
struct Bar
{
    explicit Bar (int width, int unit = 18, int theme = 0)
    {
        lookAndFeel.setTheme (theme);
        bar.setLookAndFeel (&lookAndFeel);
        bar.setSizeUnit (unit);
        bar.setBounds (0, 0, width, 4 * unit);
    }
    ~Bar() { bar.setLookAndFeel (nullptr); }

    juce::Image paint() { return krtest::paintToImage (bar); }

    LookAndFeel_KR lookAndFeel;
    PluginTitleBar bar { "Tiny", nullptr, nullptr, nullptr, nullptr, 2, nullptr, 0 };
};

// Points in the body, along the curved notch and in the shadow under both
// levels of the lower edge, for widths of 600 to 1000.
void expectSamePicture (const juce::Image& actual, const juce::Image& expected, const char* why)
{
    ASSERT_EQ (actual.getBounds(), expected.getBounds()) << why;
    const int w = actual.getWidth(), h = actual.getHeight();
    for (int x : { 5, 150, 300, 420, 460, 500, 540, 580, w - 260, w - 200, w - 120, w - 6 })
        for (int y : { 3, h / 2, h - h / 4, h - h / 8, h - 2 })
            EXPECT_EQ (actual.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB())
                << why << " at " << x << ", " << y;
}
} // namespace

TEST (PluginTitleBarShadow, FollowsResizesUnitsAndThemes)
{
    Bar bar (900);
    bar.paint();

    struct Case
    {
        const char* why;
        int width, unit, theme;
    } cases[] = {
        { "narrower: the notch moves left", 640, 18, 0 },
        { "wider: the notch moves right", 1000, 18, 0 },
        { "a larger unit: a taller bar with a deeper notch", 1000, 22, 0 },
        { "a light theme: new body colours, the same shadow", 1000, 22, 15 },
        { "back to the first size", 900, 18, 15 },
    };
    for (auto& c : cases)
    {
        bar.lookAndFeel.setTheme (c.theme);
        bar.bar.sendLookAndFeelChange();
        bar.bar.setSizeUnit (c.unit);
        bar.bar.setBounds (0, 0, c.width, 4 * c.unit);
        Bar fresh (c.width, c.unit, c.theme);
        expectSamePicture (bar.paint(), fresh.paint(), c.why);
    }
}

TEST (PluginTitleBarShadow, TheShadowDarkensTheBarBelowItsLowerEdge)
{
    // Under the right-hand part of the lower edge (the bar is cut higher there)
    // the shadow is a translucent black that fades downwards.
    Bar bar (900);
    const auto image = bar.paint();
    const auto nearEdge = image.getPixelAt (800, 72 - 36), lower = image.getPixelAt (800, 70);
    EXPECT_GT (nearEdge.getAlpha(), 60);
    EXPECT_LT (nearEdge.getBrightness(), 0.15f);
    EXPECT_LT (lower.getAlpha(), nearEdge.getAlpha());
}
