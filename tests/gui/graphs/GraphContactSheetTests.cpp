// Writes the graphs' contact sheets (graphs-<theme>-x<scale>.png in the build's
// gui-png folder) for a person to look at: the fifteen series styles, glow with
// a persistence trail, labelled markers, edge fade, both zoom bars and a graph
// slider at rest and hovered, and each scroll-graph display type.
#include <gui/graphs/DataGraph.h>
#include <gui/graphs/PluginParameterZoomScrollbarHorizontal.h>
#include <gui/graphs/PluginParameterZoomScrollbarVertical.h>
#include <gui/graphs/ScrollGraph.h>
#include <gui/graphs/XYGraphHorizontalSlider.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The zoom-bar block is laid out by hand for this size: its bars end at row 94 + 16 = 110 and
// column 204 + 16 = 220, so a new tile size needs new bounds there.
constexpr int tileWidth = 220, tileHeight = 110;

// Curves for the tiles with a linear 0..100 by -1..1 graph. The wave stays within 0.6 + 0.15 =
// 0.75 of zero and the dips between -0.9 and -0.1, so both fit the range.
struct SheetData
{
    std::vector<float> x, wave, dips;

    SheetData()
    {
        for (int i = 0; i < 64; ++i)
        {
            // Dividing by 63, not 64, puts the last of the 64 points at x = 100, the graph's right
            // edge.
            const float t = (float) i / 63.0f;
            x.push_back (t * 100.0f);
            wave.push_back (0.6f * std::sin (t * 9.0f) + 0.15f * std::sin (t * 31.0f));
            dips.push_back (-0.5f + 0.4f * std::cos (t * 6.0f));
        }
    }
};

// The style is an unchecked index and must stay within 0..14; a further style needs a name here
// and a wider loop in addSheet.
const char* styleName (int style)
{
    static const char* names[] = { "0 none", "1 line", "2 glow", "3 hue line", "4 to bottom", "5 to top",
                                   "6 to zero", "7 to middle", "8 to background", "9 to zero", "10 hue around zero",
                                   "11 around zero", "12 hue around zero", "13 fading area", "14 to transparent" };
    return names[style];
}

juce::Image render (juce::Component& c, float scale)
{
    return krtest::paintToImage (c, scale);
}

void addSheet (int theme, float scale)
{
    // Declared ahead of the components so that it outlives them. The blocks also set it back to
    // null before their components go, because JUCE asserts when a LookAndFeel is destroyed while
    // still in use.
    LookAndFeel_KR lookAndFeel;
    lookAndFeel.setTheme (theme);
    const auto accent = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    const auto text = lookAndFeel.findColour (LookAndFeel_KR::secondaryTextColourId);
    SheetData data;

    // The name keeps just dark or light and the whole part of the scale, so scales 1 and 1.5 would
    // share a name.
    krtest::PngSheet sheet (juce::String ("graphs-") + (lookAndFeel.isDarkTheme() ? "dark" : "light") + "-x" + juce::String ((int) scale), 4);

    // The fifteen styles, each over the same wave, with a zero-line marker.
    for (int style = 0; style <= 14; ++style)
    {
        DataGraph graph (0.0f, 100.0f, -1.0f, 1.0f, XYGraph::linear);
        graph.setLookAndFeel (&lookAndFeel);
        graph.setSize (tileWidth, tileHeight);
        graph.setSeriesData (0, data.x.data(), data.wave.data(), (int) data.x.size(), 0);
        graph.setSeriesStyle (0, (SeriesStyle) style);
        graph.setSeriesColour (accent, 0);
        graph.setSeriesLineWidth (0, 1.5f);
        graph.setSeriesSmoothing (0, 0.3f);
        graph.addGridMarker ({ 0.0f, 0.0f, "0", 0, GridMarker::yFullLine });
        sheet.add (styleName (style), render (graph, scale));
        graph.setLookAndFeel (nullptr);
    }

    // Glow with a trail: five paints of a moving curve at persistence 0.9 (a
    // single glow series fades by its fourth power, 0.66 per paint), beside a line.
    {
        DataGraph graph (0.0f, 100.0f, -1.0f, 1.0f, XYGraph::linear);
        graph.setLookAndFeel (&lookAndFeel);
        graph.setSize (tileWidth, tileHeight);
        // A copy, because the loop below overwrites it while data.wave stays the reference. It
        // must not be resized once setSeriesData has its address.
        std::vector<float> moving (data.wave);
        graph.setSeriesData (0, data.x.data(), data.dips.data(), (int) data.x.size(), 0);
        graph.setSeriesColour (text, 0);
        graph.setSeriesData (1, data.x.data(), moving.data(), (int) data.x.size(), 0);
        graph.setSeriesStyle (1, SeriesStyle::glow);
        graph.setSeriesColour (accent, 1);
        graph.setSeriesLineWidth (1, 1.5f);
        graph.setGlowPersistence (0.9f);
        juce::Image image;
        for (int frame = 0; frame < 5; ++frame)
        {
            // The factor runs 0.4, 0.55, 0.7, 0.85, 1.0 and is applied to the unscaled wave, so
            // the frames do not compound. The values change in place, hence markSeriesChanged
            // before the paint.
            for (size_t i = 0; i < moving.size(); ++i)
                moving[i] = data.wave[i] * (0.4f + 0.15f * (float) frame);
            graph.markSeriesChanged (false, 1);
            image = render (graph, scale);
        }
        sheet.add ("glow, persistence 0.9", image);
        graph.setLookAndFeel (nullptr);
    }

    // Labelled markers on a log-frequency, dB graph, with a pinned label and edge fade.
    {
        DataGraph graph (20.0f, 20000.0f, -48.0f, 12.0f);
        graph.setLookAndFeel (&lookAndFeel);
        graph.setSize (tileWidth, tileHeight);
        for (float f : { 100.0f, 1000.0f, 10000.0f })
            graph.addGridMarker ({ f, -48.0f, f >= 1000.0f ? juce::String ((int) (f / 1000.0f)) + "k" : juce::String ((int) f), GridMarker::xFullLine, 0 });
        for (int dB = -36; dB <= 0; dB += 12)
            graph.addGridMarker ({ 20.0f, (float) dB, juce::String (dB), 0, GridMarker::yFullLine, 0, 0, 12 });
        graph.addGridMarker ({ 20000.0f, 30.0f, "dB", 0, GridMarker::yTick, GridMarker::labelLeft, 1, -1 });
        std::vector<float> freq (64), level (64);
        for (int i = 0; i < 64; ++i)
        {
            // Equal ratios from 20 x 1000^0 = 20 Hz to 20 x 1000^1 = 20000 Hz, which are even
            // steps on a logarithmic axis.
            freq[(size_t) i] = 20.0f * std::pow (1000.0f, (float) i / 63.0f);
            // A bell over the logarithm of the frequency: -6 dB at 1 kHz, about -15 dB at 2.7 kHz,
            // near -20 dB far away. The logarithm is negative below 1 kHz, which pow accepts
            // because the exponent is a whole number.
            level[(size_t) i] = -20.0f + 14.0f * std::exp (-std::pow (std::log (freq[(size_t) i] / 1000.0f), 2.0f));
        }
        graph.setSeriesData (0, freq.data(), level.data(), 64, 0);
        graph.setSeriesStyle (0, SeriesStyle::fadingArea);
        graph.setSeriesColour (accent, 0);
        graph.setSeriesLineWidth (0, 1.5f);
        graph.setSeriesSmoothing (0, 0.25f);
        const auto markers = render (graph, scale);
        sheet.add ("markers", markers);
        // This file name carries no scale, so just the larger rendering is written under it.
        if (scale > 1.0f)
            krtest::writePng (markers, juce::String ("graphs-markers-") + (lookAndFeel.isDarkTheme() ? "dark" : "light"));
        graph.setEdgeFade (0.08f);
        sheet.add ("edge fade 0.08", render (graph, scale));
        graph.setLookAndFeel (nullptr);
    }

    // Zoom bars and a graph slider, at rest and hovered (driven through a desktop peer).
    {
        // Both bars work on this one pair and so show the same window, 0.3 to 0.7. The parameters
        // precede the bars in the block to outlive them.
        PluginParameter start ("S", "S", "", 1001, 0.0f, 1.0f, 0.3f), end ("E", "E", "", 1001, 0.0f, 1.0f, 0.7f);
        juce::Component holder;
        holder.setLookAndFeel (&lookAndFeel);
        PluginParameterZoomScrollbarHorizontal horizontal (nullptr, &start, &end);
        PluginParameterZoomScrollbarVertical vertical (nullptr, &start, &end);
        holder.addAndMakeVisible (horizontal);
        holder.addAndMakeVisible (vertical);
        horizontal.setBounds (0, 94, 200, 16);
        vertical.setBounds (204, 0, 16, 110);
        krtest::ScopedOnDesktop onDesktop (holder, { 30, 30, tileWidth, tileHeight });
        sheet.add ("zoom bars at rest", render (holder, scale));
        krtest::PeerMouse mouse (horizontal);
        mouse.moveTo ({ 100.0f, 8.0f });
        auto hoveredHorizontal = render (holder, scale);
        sheet.add ("horizontal bar hovered", hoveredHorizontal);
        krtest::PeerMouse verticalMouse (vertical);
        verticalMouse.moveTo ({ 8.0f, 55.0f });
        sheet.add ("vertical bar hovered", render (holder, scale));
        mouse.leave();
        holder.setLookAndFeel (nullptr);
    }
    {
        PluginParameter value ("XFreq", "Frequency", "Hz", 1000, 20.0f, 20000.0f, 800.0f, 1);
        PluginParameter present ("XEnable", "On", "", 2, 0.0f, 1.0f, 1.0f);
        PluginParameter enable ("XOn", "On", "", 2, 0.0f, 1.0f, 1.0f);
        DataGraph graph (20.0f, 20000.0f, -48.0f, 12.0f);
        graph.setLookAndFeel (&lookAndFeel);
        // The order is value, enable, present. All three are PluginParameter pointers, so a
        // swapped pair would still compile.
        XYGraphHorizontalSlider slider (&value, &enable, &present);
        graph.addAndMakeVisible (slider);
        krtest::ScopedOnDesktop onDesktop (graph, { 30, 30, tileWidth, tileHeight });
        // The slider's place depends on the graph's size, which the desktop bounds have just set.
        slider.updatePosition();
        sheet.add ("graph slider at rest", render (graph, scale));
        krtest::PeerMouse mouse (slider);
        mouse.moveTo (mouse.centre());
        slider.startAnimation (MouseEventAnimator::hover, 0);
        const auto hovered = render (graph, scale);
        sheet.add ("graph slider hovered", hovered);
        if (scale > 1.0f)
            krtest::writePng (hovered, juce::String ("graphs-slider-hovered-") + (lookAndFeel.isDarkTheme() ? "dark" : "light"));
        // The pointer is still over the slider, so this tile shows it switched off under the
        // mouse.
        enable.setStepIndex (0);
        slider.repaint();
        sheet.add ("graph slider disabled", render (graph, scale));
        mouse.leave();
        graph.setLookAndFeel (nullptr);
    }

    // Each scroll-graph display type over the same noisy history.
    {
        // The 1600 samples fit the ring and make 200 points of 8 samples. The pull leaves three
        // points waiting, so 197 of them reach the graph.
        SampleRingSource ring (1, 4096);
        std::vector<float> samples;
        // The fixed seed gives the same noise in each run, so sheets from different builds can be
        // compared.
        juce::Random random (7);
        for (int i = 0; i < 1600; ++i)
            samples.push_back (0.5f * std::sin ((float) i * 0.02f) + 0.25f * (random.nextFloat() - 0.5f));
        const float* channels[] = { samples.data() };
        ring.push (channels, (int) samples.size());

        ScrollGraph graph (&ring, 8, 1);
        graph.setLookAndFeel (&lookAndFeel);
        graph.setSize (tileWidth, tileHeight);
        graph.pullNewData();
        // The types start at 1, so entry 0 is a filler that keeps the index equal to the type.
        const char* names[] = { "", "scroll 1 min/max bars", "scroll 2 from maximum", "scroll 3 to minimum",
                                "scroll 4 minimum line", "scroll 5 maximum line", "scroll 6 plain bars" };
        for (juce::uint8 type = 1; type <= 6; ++type)
        {
            graph.setDisplay (0, type, accent, type == 4 || type == 5 ? 1.5f : 1.0f);
            sheet.add (names[type], render (graph, scale));
        }
        graph.setLookAndFeel (nullptr);
    }

    // The one automatic check is that the sheet exists; how it looks is left to the person viewing
    // it.
    const auto file = sheet.write();
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
}
} // namespace

// The two themes must differ in isDarkTheme(), or their sheets would share names and fewer than
// four would remain.
TEST (GraphContactSheet, WritesDarkAndLightAtScaleOneAndTwo)
{
    for (int theme : { 0, 13 })
        for (float scale : { 1.0f, 2.0f })
            addSheet (theme, scale);
}
