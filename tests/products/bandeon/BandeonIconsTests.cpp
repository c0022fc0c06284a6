// The gear and chain-link icons drawn from their SVG text: probed at points
// worked out from the drawing (tooth tips, gaps, the hole; the link's bar and
// loops on the diagonal), and written as PNGs for a person to look at.
#include <bandeon/editor/BandeonIcons.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The drawable drawn at its view-box size (one SVG unit per pixel) on transparent.
juce::Image draw (juce::Drawable& drawable, int width, int height)
{
    return krtest::paintToImage (width, height, 1.0f, [&] (juce::Graphics& g) {
        drawable.draw (g, 1.0f);
    });
}

struct Probe
{
    const char* where;
    float x, y;
    bool filled;
};

void checkProbes (const juce::Image& image, const Probe* probes, size_t count)
{
    const auto grey = juce::Colour (128, 128, 128);
    for (size_t i = 0; i < count; ++i)
    {
        const auto& p = probes[i];
        const auto c = krtest::probe (image, p.x, p.y);
        if (p.filled)
            EXPECT_TRUE (krtest::coloursMatch (c, grey, 3)) << p.where;
        else
            EXPECT_EQ (c.getAlpha(), 0) << p.where;
    }
}
} // namespace

TEST (BandeonIcons, GearHasSevenTeethAroundAHole)
{
    auto gear = BandeonIcons::createGearIcon();
    ASSERT_NE (gear, nullptr);
    const auto image = draw (*gear, 318, 312);

    // Centre (159, 156); tips at radius 150, root at 116, hole radius 48. Tooth
    // k points at -90 + k * 360 / 7 degrees; the gaps lie half-way between.
    constexpr float cx = 159.0f, cy = 156.0f, pi = 3.14159265f;
    int tipsFilled = 0, gapsEmpty = 0;
    for (int k = 0; k < 7; ++k)
    {
        const float tip = -pi / 2 + (float) k * 2 * pi / 7;
        const float gap = tip + pi / 7;
        const auto tipColour = krtest::probe (image, cx + 140 * std::cos (tip), cy + 140 * std::sin (tip));
        const auto gapColour = krtest::probe (image, cx + 140 * std::cos (gap), cy + 140 * std::sin (gap));
        tipsFilled += tipColour.getAlpha() == 255 ? 1 : 0;
        gapsEmpty += gapColour.getAlpha() == 0 ? 1 : 0;
    }
    EXPECT_EQ (tipsFilled, 7);
    EXPECT_EQ (gapsEmpty, 7);

    const Probe probes[] = {
        { "the hole's centre", cx, cy, false },
        { "inside the hole near its edge", cx + 44, cy, false },
        { "the ring right of the hole", cx + 80, cy, true },
        { "the ring below the hole", cx, cy + 80, true },
        { "a view-box corner", 3, 3, false },
    };
    checkProbes (image, probes, std::size (probes));
    krtest::writePng (image, "bandeon-icon-gear");
}

TEST (BandeonIcons, LinkIsTwoLoopsAndABarOnTheRisingDiagonal)
{
    auto link = BandeonIcons::createLinkIcon();
    ASSERT_NE (link, nullptr);
    const auto image = draw (*link, 400, 400);

    // Level drawing turned by -45 degrees about (200, 200): a point (x, y) of
    // the level drawing lands at (200 + (dx + dy) / sqrt2, 200 + (dy - dx) / sqrt2).
    const auto turned = [] (float x, float y) {
        const float dx = x - 200.0f, dy = y - 200.0f, r = 0.70710678f;
        return juce::Point<float> (200.0f + (dx + dy) * r, 200.0f + (dy - dx) * r);
    };
    struct Level
    {
        const char* where;
        float x, y;
        bool filled;
    } level[] = {
        { "the bar's middle", 200, 200, true },
        { "the bar's end inside the left loop", 140, 200, true },
        { "the left loop's far side", 50, 200, true },
        { "the right loop's far side", 350, 200, true },
        { "the left loop's top stroke", 130, 146, true },
        { "the right loop's bottom stroke", 270, 254, true },
        { "inside the left loop, above the bar", 110, 174, false },
        { "the gap between the loops, above the bar", 200, 150, false },
        { "beyond the right loop", 380, 200, false },
    };
    for (const auto& p : level)
    {
        const auto at = turned (p.x, p.y);
        const Probe probe { p.where, at.x, at.y, p.filled };
        checkProbes (image, &probe, 1);
    }
    // Round caps: the top stroke's open end reaches 20 px past its end point.
    const auto cap = turned (172 + 14, 146);
    EXPECT_GT (krtest::probe (image, cap.x, cap.y).getAlpha(), 200);
    krtest::writePng (image, "bandeon-icon-link");
}
