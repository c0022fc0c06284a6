// The multiband compressor's spectrum editor in a real window with pink noise
// playing: its own timer runs the refresh, the curve and the band meters show
// the noise, crossover sliders fade out when their remove button merges two
// bands, a click elsewhere discards a typed crossover frequency, and in the
// glowing modes a new frame repaints only around the curve and its fading
// trail yet looks as a whole repaint does. PNG files at scales 1 and 2 in a
// dark and a light theme, in mode "Fill" and in mode "Fade", go to the build
// folder for a person to look at.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonSpectrumEditor.h>
#include <bandeon/editor/CrossoverSlider.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <PngSheet.h>
#include <XWindowPixels.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480; // 10 ms

/** The spectrum editor and the parts it owns laid out as the window lays them
    out at 800 x 500 (u = 16), without the title bar and the band panel. */
struct SpectrumWindow : public juce::Component
{
    explicit SpectrumWindow (BandeonProcessor& p)
        : processor (p),
          spectrum (p.getReadouts().getAnalyzer(), p)
    {
        setLookAndFeel (&lookAndFeel);
        setOpaque (true);
        addAndMakeVisible (spectrum);
        addAndMakeVisible (*spectrum.getFrequencyKeyboard());
        addAndMakeVisible (*spectrum.getLimiterMeter());
        addAndMakeVisible (*spectrum.getOutputLevelMeter());
        setSize (800, 276);
    }
    ~SpectrumWindow() override
    {
        removeAllChildren();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
        if (! marker.isTransparent())
        {
            g.setColour (marker);
            g.fillRect (0, 0, 1, 1);
        }
    }

    // Painted into the top left pixel, outside every child: once the screen
    // shows it, it shows every paint sent before it.
    juce::Colour marker;

    // Counts the paints and marks, on a 2 x 2 pixel grid, what each one's
    // clip region covers (the region the window was asked to repaint).
    void paintOverChildren (juce::Graphics& g) override
    {
        ++paints;
        if (painted.getWidth() != getWidth() || painted.getHeight() != getHeight())
            painted = juce::Image (juce::Image::SingleChannel, getWidth(), getHeight(), true, juce::SoftwareImageType());
        const auto clip = g.getClipBounds();
        for (int y = clip.getY() & ~1; y < clip.getBottom(); y += 2)
            for (int x = clip.getX() & ~1; x < clip.getRight(); x += 2)
                if (g.clipRegionIntersects ({ x, y, 2, 2 }))
                    painted.clear ({ x, y, 2, 2 }, juce::Colours::white);
    }

    int paints = 0;
    juce::Image painted;

    void resized() override
    {
        const int u = 16, w = getWidth();
        const int l = processor.getLimiterEnable()->getStepIndex() != 0 ? u / 2 : 0, m = 2 * u;
        const int graphHeight = getHeight() - u - 1;
        spectrum.setBounds (0, 1, w - l - m, graphHeight);
        spectrum.setLabelFontHeight (4 * u / 5);
        spectrum.setUnitSize (14 * u / 15);
        spectrum.getFrequencyKeyboard()->setBounds (0, 1 + graphHeight, w - l - m, u);
        spectrum.getOutputLevelMeter()->setBounds (w - l - m + 1, 1, m - 2, graphHeight);
        spectrum.getLimiterMeter()->setBounds (w - l + 1, 1, l - 2, graphHeight);
    }

    BandeonProcessor& processor;
    LookAndFeel_Bandeon lookAndFeel;
    BandeonSpectrumEditor spectrum;
};

/** Pink noise (a sum of three one-pole filtered white noises), fed through
    the processor's block callback while the message loop runs. */
struct NoisePlayer
{
    explicit NoisePlayer (BandeonProcessor& p) : processor (p) {}

    void playWhileDispatching (int milliseconds, float gain = 0.25f)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float white = random.nextFloat() * 2.0f - 1.0f;
                b0 = 0.99765f * b0 + white * 0.0990460f;
                b1 = 0.96300f * b1 + white * 0.2965164f;
                b2 = 0.57000f * b2 + white * 1.0526913f;
                const float pink = gain * 0.25f * (b0 + b1 + b2 + white * 0.1848f);
                buffer.setSample (0, i, pink);
                buffer.setSample (1, i, pink);
            }
            processor.processBlock (buffer, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    }

    BandeonProcessor& processor;
    juce::Random random { 1234 };
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
};

struct DisplayFixture
{
    explicit DisplayFixture (int theme, juce::Point<int> position = { 60, 60 })
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setEditorShowing (true);

        const float crossovers[] = { 150.0f, 900.0f, 5000.0f };
        for (int slot = 0; slot < 3; ++slot)
        {
            processor.getCrossoverFrequency (slot)->setRealValue (crossovers[slot]);
            processor.getCrossoverEnable (slot)->setStepIndex (1);
        }
        // Some compression to see: band 1 squeezed downward, band 2 with both
        // curves (the second one upward by default), band 3 with a lower makeup.
        processor.getBand (1).threshold[0]->setRealValue (-40.0f);
        processor.getBand (1).ratio[0]->setRealValue (4.0f);
        processor.getBand (1).makeup->setRealValue (6.0f);
        processor.getBand (2).ratio[0]->setRealValue (2.0f);
        processor.getBand (2).ratio[1]->setRealValue (3.0f);
        processor.getBand (2).threshold[1]->setRealValue (-50.0f);
        processor.getBand (3).makeup->setRealValue (-4.0f);
        processor.getSelectedBand()->setStepIndex (1);

        window = std::make_unique<SpectrumWindow> (processor);
        window->lookAndFeel.setTheme (theme);
        window->sendLookAndFeelChange();
        desktop = std::make_unique<krtest::ScopedOnDesktop> (*window, juce::Rectangle<int> (800, 276).withPosition (position));
    }
    ~DisplayFixture()
    {
        desktop.reset();
        window.reset();
    }

    BandeonSpectrumEditor& spectrum() { return window->spectrum; }

    BandeonProcessor processor;
    std::unique_ptr<SpectrumWindow> window;
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};

/** A sine at a given frequency, fed through the processor's block callback
    while the message loop runs (and the window repaints what changed). */
void playSineWhileDispatching (BandeonProcessor& processor, float frequency, int milliseconds, double& phase)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const double step = juce::MathConstants<double>::twoPi * frequency / sampleRate;
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto value = (float) (0.5 * std::sin (phase));
            phase += step;
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, value);
        }
        processor.processBlock (buffer, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
}

/** The window's pixels on the screen, read back from X. */
kr::render::WindowPixels screenPixels (juce::Component& window)
{
    kr::render::WindowPixels pixels;
    std::string error;
    const auto id = (unsigned long) (juce::pointer_sized_uint) window.getWindowHandle();
    if (! kr::render::readWindowPixels (id, pixels, error))
        ADD_FAILURE() << "cannot read the window: " << error;
    return pixels;
}

juce::Colour pixelOf (const kr::render::WindowPixels& pixels, juce::Point<int> point);

/** The window's pixels once the screen shows everything it painted so far:
    a newly coloured marker pixel is painted after it and waited for. */
kr::render::WindowPixels screenPixelsWhenShown (SpectrumWindow& window)
{
    const juce::Colour markers[] = { juce::Colour (0xff102030), juce::Colour (0xff302010) };
    window.marker = window.marker == markers[0] ? markers[1] : markers[0];
    window.repaint (0, 0, 1, 1);
    kr::render::WindowPixels pixels;
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] {
        pixels = screenPixels (window);
        return pixels.width > 0 && pixels.height > 0 && juce::Colour ((juce::uint32) pixels.argb[0]) == window.marker;
    })) << "the screen shows the marker";
    return pixels;
}

juce::Colour pixelOf (const kr::render::WindowPixels& pixels, juce::Point<int> point)
{
    if (! juce::isPositiveAndBelow (point.x, pixels.width) || ! juce::isPositiveAndBelow (point.y, pixels.height))
    {
        ADD_FAILURE() << "no pixel at " << point.x << ", " << point.y;
        return {};
    }
    return juce::Colour ((juce::uint32) pixels.argb[(size_t) (point.y * pixels.width + point.x)]);
}

/** The screen's pixel under a point of the component, read back from X. */
juce::Colour screenPixel (juce::Component& window, juce::Point<int> point)
{
    return pixelOf (screenPixels (window), point);
}

/** Over an area of two screens: the largest difference of a colour channel,
    and the number of pixels that differ by more than 2 in some channel. */
struct ScreenDifference
{
    int largest = 0, beyondTwo = 0;
};

ScreenDifference compareScreens (const kr::render::WindowPixels& a, const kr::render::WindowPixels& b, juce::Rectangle<int> area)
{
    ScreenDifference result;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = pixelOf (a, { x, y }), q = pixelOf (b, { x, y });
            const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()) });
            result.largest = std::max (result.largest, d);
            result.beyondTwo += d > 2 ? 1 : 0;
        }
    return result;
}

int countDifferingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue()) > 6)
                ++count;
        }
    return count;
}
} // namespace

TEST (BandeonSpectrumEditorOnDisplay, NoisePlayingPaintsCurveAndMetersAtBothScalesInBothThemes)
{
    krtest::PngSheet sheet ("bandeon-spectrum-editor", 1);
    struct Row
    {
        int theme;
        const char* name;
    };
    for (const auto& row : { Row { 0, "dark" }, Row { 13, "light" } })
    {
        DisplayFixture f (row.theme);
        NoisePlayer noise (f.processor);
        noise.playWhileDispatching (1500);

        EXPECT_EQ (f.spectrum().getRefreshInterval(), 10) << "its own timer polls fast while showing";
        ASSERT_GT (f.spectrum().getSeries (0).numPoints, 100) << row.name << ": the noise reached the curve";

        const auto image = krtest::paintToImage (*f.window, 1.0f);
        for (int curve : { 0, 1 })
            EXPECT_TRUE (f.spectrum().getThresholdHandle (2, curve)->isShowing()) << "both curves of band 2 are on";
        EXPECT_FALSE (f.spectrum().getThresholdHandle (1, 1)->isVisible()) << "band 1's second curve is off";

        // The band meters take their levels from the noise.
        EXPECT_GT (f.spectrum().getInputMeter (1)->getMaxLevel(), -60.0f) << row.name;
        EXPECT_GT (f.spectrum().getOutputLevelMeter()->getMaxLevel(), -60.0f) << row.name;
        for (int n = 0; n < 4; ++n)
            EXPECT_TRUE (f.spectrum().getMakeupHandle (n)->isVisible()) << row.name << " band " << n;
        EXPECT_FALSE (f.spectrum().getMakeupHandle (4)->isVisible()) << "beyond the band count";

        for (float scale : { 1.0f, 2.0f })
        {
            const auto shot = scale == 1.0f ? image : krtest::paintToImage (*f.window, scale);
            const juce::String label = juce::String (row.name) + " x" + juce::String ((int) scale);
            sheet.add (label, shot);
            krtest::writePng (shot, "bandeon-spectrum-editor-" + juce::String (row.name) + "-x" + juce::String ((int) scale));
        }

        // The curve and its fill change the graph's body against the same
        // graph in mode "Off".
        f.processor.getSpectrumAnalyzerMode()->setStepIndex (4);
        noise.playWhileDispatching (100);
        const auto empty = krtest::paintToImage (*f.window, 1.0f);
        EXPECT_GT (countDifferingPixels (image, empty, { 230, 120, 150, 100 }), 5000) << row.name;
        f.processor.getSpectrumAnalyzerMode()->setStepIndex (0);
    }
    EXPECT_TRUE (sheet.write().existsAsFile());
}

TEST (BandeonSpectrumEditorOnDisplay, RemoveButtonMergesAndTheSliderFadesOut)
{
    DisplayFixture f (0);
    auto& slider = *f.spectrum().getCrossoverSlider (1);
    ASSERT_TRUE (slider.isShowing());

    krtest::PeerMouse mouse (*slider.getRemoveButton());
    mouse.stepMs = 15;
    mouse.click (mouse.centre());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (40);

    EXPECT_EQ (f.processor.getNumBands(), 3);
    EXPECT_EQ (f.processor.getCrossoverEnable (1)->getStepIndex(), 0);
    EXPECT_FALSE (slider.isVisible()) << "hidden at once, a proxy fades in its place";
    EXPECT_FALSE (slider.isEnabled());

    // The fade runs on the wall clock: its end is waited for, so a loaded
    // machine delivering its steps late does not fail the test.
    const auto proxyShown = [&] {
        for (int i = 0; i < f.spectrum().getNumChildComponents(); ++i)
            if (auto* c = f.spectrum().getChildComponent (i);
                dynamic_cast<CrossoverSlider*> (c) == nullptr && c->getBounds() == slider.getBounds() && c->isVisible())
                return true;
        return false;
    };
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return ! proxyShown(); }, 5000)) << "the fading proxy is gone";

    // A split brings a slot back at full opacity.
    f.spectrum().selectBand (1);
    f.spectrum().splitSelectedBand();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    EXPECT_TRUE (slider.isVisible());
    EXPECT_EQ (slider.getAlpha(), 1.0f);
}

TEST (BandeonSpectrumEditorOnDisplay, ClickingElsewhereDiscardsATypedFrequency)
{
    DisplayFixture f (0);
    auto& slider = *f.spectrum().getCrossoverSlider (1);
    const float before = f.processor.getCrossoverFrequency (1)->getRealValue();

    krtest::PeerMouse mouse (f.spectrum());
    mouse.stepMs = 15;
    mouse.click ({ (float) slider.getBounds().getCentreX(), 150.0f });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    auto* textEditor = slider.getValueLabel().getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);
    textEditor->grabKeyboardFocus();
    textEditor->setText ("2500", false);

    mouse.click ({ f.spectrum().xToPixel (3000.0f, false, false), 150.0f });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (40);

    EXPECT_FALSE (slider.isEditingValue());
    EXPECT_EQ (f.processor.getCrossoverFrequency (1)->getRealValue(), before);
    EXPECT_EQ (f.processor.getSelectedBand()->getStepIndex(), 2) << "the click went on to select its band";
}

// A new frame repaints only the strips where the curve moved: what the old
// curve covered must be repainted too. A sine's peak at 400 Hz, then, with
// the analyser reset, at 2.5 kHz: on the screen, the column of the old peak then shows the bare
// graph at -30 dB, as a column at 250 Hz does (the background depends on the
// row alone there), where before it showed the peak's fill.
TEST (BandeonSpectrumEditorOnDisplay, AMovedPeakLeavesNoTraceOnTheScreen)
{
    DisplayFixture f (0);
    auto& spectrum = f.spectrum();
    double phase = 0.0;
    // The spectrum's timer and JUCE's repaint timer bring a frame to the
    // screen; a loaded machine runs them late, so the sine goes on playing
    // (10 ms at a time) until the screen shows what is asserted, or 5 s.
    const auto keepPlayingUntil = [&] (float frequency, const std::function<bool()>& shown)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 5000.0;
        while (! shown() && juce::Time::getMillisecondCounterHiRes() < end)
            playSineWhileDispatching (f.processor, frequency, 10, phase);
    };
    playSineWhileDispatching (f.processor, 400.0f, 600, phase);
    ASSERT_GT (f.processor.getReadouts().getAnalyzer().getMaxBandLevelDb (0), -20.0f) << "the peak rises above the probed row";

    const auto graphOrigin = spectrum.getPosition();
    const auto at = [&] (float frequency, float db)
    {
        return graphOrigin + juce::Point<int> ((int) spectrum.xToPixel (frequency, true, false),
                                               (int) spectrum.yToPixel (db, true, false));
    };
    const auto oldPeak = at (400.0f, -30.0f), reference = at (250.0f, -30.0f);
    keepPlayingUntil (400.0f, [&] { return ! krtest::coloursMatch (screenPixel (*f.window, oldPeak), screenPixel (*f.window, reference), 6); });
    const auto withPeak = screenPixel (*f.window, oldPeak);
    EXPECT_FALSE (krtest::coloursMatch (withPeak, screenPixel (*f.window, reference), 6)) << "the peak's fill shows at first";

    // A reset analyser takes the old peak away in one frame.
    f.processor.getReadouts().getAnalyzer().reset();
    playSineWhileDispatching (f.processor, 2500.0f, 300, phase);
    keepPlayingUntil (2500.0f, [&] {
        return krtest::coloursMatch (screenPixel (*f.window, oldPeak), screenPixel (*f.window, reference), 6)
               && ! krtest::coloursMatch (screenPixel (*f.window, at (2500.0f, -30.0f)), screenPixel (*f.window, reference), 6);
    });
    EXPECT_TRUE (krtest::coloursMatch (screenPixel (*f.window, oldPeak), screenPixel (*f.window, reference), 6))
        << "the old peak's column was repainted";
    EXPECT_FALSE (krtest::coloursMatch (screenPixel (*f.window, at (2500.0f, -30.0f)), screenPixel (*f.window, reference), 6))
        << "the new peak shows";
}

namespace
{
/** Per column of a glow layer, its first and last lit row (last < first: none). */
struct LitColumns
{
    explicit LitColumns (const juce::Image& layer)
        : first ((size_t) std::max (0, layer.getWidth()), std::numeric_limits<int>::max()),
          last ((size_t) std::max (0, layer.getWidth()), -1)
    {
        for (int y = 0; y < layer.getHeight(); ++y)
            for (int x = 0; x < layer.getWidth(); ++x)
                if (layer.getPixelAt (x, y).getAlpha() != 0)
                {
                    first[(size_t) x] = std::min (first[(size_t) x], y);
                    last[(size_t) x] = y;
                }
    }

    int topRow() const
    {
        int top = std::numeric_limits<int>::max();
        for (size_t x = 0; x < first.size(); ++x)
            if (last[x] >= first[x])
                top = std::min (top, first[x]);
        return top;
    }

    std::vector<int> first, last;
};

/** Two identical editors fed the same signal frame by frame, their timers
    stopped and their refresh run by hand with the same clock: "partial"
    repaints what its refresh invalidates, "whole" is also asked to render and
    repaint its whole graph at every frame. Each frame is painted once in both
    windows before the next one comes. */
struct TwinSpectrumWindows
{
    explicit TwinSpectrumWindows (int mode)
    {
        for (auto* f : { &partial, &whole })
        {
            f->processor.getSpectrumAnalyzerMode()->setStepIndex ((juce::uint16) mode);
            f->spectrum().wallClock = [this] { return clockMs; };
        }
        const bool trails = mode == 3;
        const auto style = mode == 0 ? SeriesStyle::fadingArea : (mode == 1 ? SeriesStyle::line : SeriesStyle::glow);
        ready = krtest::pumpMessagesUntil ([&] {
            for (auto* f : { &partial, &whole })
                if (f->spectrum().getSeries (0).style != style || (f->spectrum().getGlowPersistence() > 0.0f) != trails
                    || f->window->paints == 0)
                    return false;
            return true;
        });
        for (auto* f : { &partial, &whole })
            f->spectrum().stopTimer();

        // The window system may still repaint the new windows whole (their
        // mapping, their focus): the frames start once neither has painted
        // for 300 ms.
        auto lastPaints = partial.window->paints + whole.window->paints;
        auto lastChangeMs = juce::Time::getMillisecondCounterHiRes();
        ready = ready && krtest::pumpMessagesUntil ([&] {
            const auto now = juce::Time::getMillisecondCounterHiRes();
            const auto paints = partial.window->paints + whole.window->paints;
            if (paints != lastPaints)
            {
                lastPaints = paints;
                lastChangeMs = now;
            }
            return now - lastChangeMs > 300.0;
        });
    }

    /** Plays the sine into both processors up to the analysers' next frame,
        runs both refreshes and waits for both windows to paint it. */
    bool frame (float frequency)
    {
        return frame ([this, frequency] (juce::AudioBuffer<float>& buffer, int k) { sineBlock (buffer, frequency, phases[k]); });
    }

    /** The same with blocks that a function fills (for processor 0 and 1). */
    bool frame (const std::function<void (juce::AudioBuffer<float>&, int)>& fill)
    {
        clockMs += 20;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int k = 0; k < 2; ++k)
        {
            auto& f = k == 0 ? partial : whole;
            auto& analyser = f.processor.getReadouts().getAnalyzer();
            for (int block = 0; block < 50 && ! analyser.hasNewData(); ++block)
            {
                fill (buffer, k);
                f.processor.processBlock (buffer, midi);
            }
            if (! analyser.hasNewData())
                return false;
        }

        const int paintsBefore[] = { partial.window->paints, whole.window->paints };
        for (auto* f : { &partial, &whole })
        {
            f->spectrum().timerCallback();
            f->spectrum().stopTimer();
        }
        whole.spectrum().repaintGraph();
        const bool painted = krtest::pumpMessagesUntil ([&] {
            return partial.window->paints > paintsBefore[0] && whole.window->paints > paintsBefore[1];
        });
        // A paint of its own (the window system's) fades one window's trail
        // once more than the other's.
        extraPaints += partial.window->paints - paintsBefore[0] - 1 + whole.window->paints - paintsBefore[1] - 1;
        return painted;
    }

    static void sineBlock (juce::AudioBuffer<float>& buffer, float frequency, double& phase)
    {
        const double step = juce::MathConstants<double>::twoPi * frequency / sampleRate;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto value = (float) (0.5 * std::sin (phase));
            phase += step;
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, value);
        }
    }

    DisplayFixture partial { 0, { 60, 60 } };
    DisplayFixture whole { 0, { 60, 400 } };
    juce::int64 clockMs = 1000;
    double phases[2] {};
    bool ready = false;
    int extraPaints = 0;
};
} // namespace

// In modes "Blur" and "Fade" a frame repaints the curve and what the glow
// layer lit (the fading trail in "Fade"), not the whole graph: nothing well
// above the highest lit row of the layer (before or after the frame) is
// repainted outside the graph's own handles and meters, and in "Fade" the
// repainted part of the graph is a fraction of it. The screen then shows
// what a window repainting its whole graph at every frame shows, the new
// peak included; the old peak's trail fades away in "Fade" and goes at once
// in "Blur".
TEST (BandeonSpectrumEditorOnDisplay, GlowModesRepaintTheCurveAndTrailOnlyAndLookAsAWholeRepaint)
{
    struct Row
    {
        int mode;
        const char* name;
        bool trailStaysAfterTheMove;
        double maxRepaintedShare; // of the graph outside its children, over the frames checked
    };
    for (const auto& row : { Row { 2, "Blur", false, 0.5 }, Row { 3, "Fade", true, 0.6 } })
    {
        SCOPED_TRACE (row.name);
        // A paint of the window system's own in one window only fades its
        // trail once more: the sequence is then run again with new windows.
        bool compared = false;
        for (int attempt = 0; attempt < 3 && ! compared; ++attempt)
        {
            TwinSpectrumWindows twins (row.mode);
            ASSERT_TRUE (twins.ready) << "both windows painted in the mode";
            auto& spectrum = twins.partial.spectrum();
            auto& window = *twins.partial.window;

            const auto graph = spectrum.getBounds();
            const auto inChild = [&] (juce::Point<int> p)
            {
                for (auto* child : spectrum.getChildren())
                    if (child->isVisible() && child->getBounds().contains (p))
                        return true;
                return false;
            };

            // Frames whose repaint is checked; the first ones after the start and
            // after the analyser reset may repaint the whole graph.
            double graphCells = 0, repaintedCells = 0;
            int strayCells = 0, windowSystemRepaints = 0;
            const auto checkedFrame = [&] (float frequency)
            {
                const LitColumns before (spectrum.getGlowLayer());
                window.painted.clear (window.painted.getBounds());
                if (! twins.frame (frequency))
                    return false;
                const LitColumns after (spectrum.getGlowLayer());
                // The frequency keyboard below the graph: painted only when the
                // window system asked for the whole window.
                const auto keyboard = spectrum.getFrequencyKeyboard()->getBounds().getCentre();
                if (window.painted.getPixelAt (keyboard.x, keyboard.y).getAlpha() != 0)
                {
                    ++windowSystemRepaints;
                    return true;
                }
                const int lowestAllowedRow = 2 * std::min (before.topRow(), after.topRow()) - 24;
                for (int y = 0; y < graph.getHeight(); y += 2)
                    for (int x = 0; x < graph.getWidth(); x += 2)
                    {
                        if (inChild ({ x, y }))
                            continue;
                        ++graphCells;
                        if (window.painted.getPixelAt (graph.getX() + x, graph.getY() + y).getAlpha() == 0)
                            continue;
                        ++repaintedCells;
                        if (y < lowestAllowedRow)
                            ++strayCells;
                    }
                return true;
            };

            for (int frame = 0; frame < 30; ++frame)
                ASSERT_TRUE (frame < 4 ? twins.frame (400.0f) : checkedFrame (400.0f)) << "frame " << frame << " at 400 Hz";

            // Probes at the peak's level: on the old and the new peak, and at
            // 250 Hz, where the curve lies far below that level.
            const juce::Point<int> origin = spectrum.getPosition();
            const auto at = [&] (float frequency, float db)
            {
                return origin + juce::Point<int> ((int) spectrum.xToPixel (frequency, true, false), (int) spectrum.yToPixel (db, true, false));
            };
            const float peakDb = twins.partial.processor.getReadouts().getAnalyzer().getMaxBandLevelDb (0) - 1.0f;
            ASSERT_GT (peakDb, -40.0f) << "the sine's peak stands out";
            const auto oldPeak = at (400.0f, peakDb), bare = at (250.0f, peakDb);
            const auto lit = [] (const kr::render::WindowPixels& shown, juce::Point<int> p, juce::Point<int> reference)
            {
                return ! krtest::coloursMatch (pixelOf (shown, p), pixelOf (shown, reference), 6);
            };
            EXPECT_TRUE (lit (screenPixelsWhenShown (window), oldPeak, bare)) << "the 400 Hz peak shows";

            for (auto* f : { &twins.partial, &twins.whole })
                f->processor.getReadouts().getAnalyzer().reset();
            for (int frame = 0; frame < 3; ++frame)
                ASSERT_TRUE (twins.frame (2500.0f)) << "frame " << frame << " at 2.5 kHz";
            const auto newPeak = at (2500.0f, twins.partial.processor.getReadouts().getAnalyzer().getMaxBandLevelDb (0) - 1.0f);
            {
                const auto shown = screenPixelsWhenShown (window);
                EXPECT_TRUE (lit (shown, newPeak, bare)) << "the new peak shows at once";
                EXPECT_EQ (lit (shown, oldPeak, bare), row.trailStaysAfterTheMove) << "the old peak's trail right after the move";
                juce::Image screen (juce::Image::RGB, shown.width, shown.height, false);
                for (int y = 0; y < shown.height; ++y)
                    for (int x = 0; x < shown.width; ++x)
                        screen.setPixelAt (x, y, pixelOf (shown, { x, y }));
                krtest::writePng (screen, "bandeon-spectrum-editor-" + juce::String (row.name).toLowerCase() + "-screen-during-move");
            }
            for (int frame = 0; frame < 80; ++frame)
                ASSERT_TRUE (checkedFrame (2500.0f)) << "frame " << frame << " at 2.5 kHz";

            EXPECT_EQ (strayCells, 0) << "cells repainted well above everything the glow layer lit";
            EXPECT_LT (repaintedCells, row.maxRepaintedShare * graphCells) << "share of the graph repainted per frame";
            EXPECT_LT (windowSystemRepaints, 10) << "frames repainted whole by the window system, left out";
            std::cout << "[ " << row.name << " ] repainted share of the graph per frame: " << repaintedCells / graphCells
                      << " (" << windowSystemRepaints << " frames repainted whole by the window system left out)\n";

            // The screen shows what the window repainted whole at every frame
            // shows, unless the window system painted one of them once more with
            // trails, which then faded once more there.
            const auto shown = screenPixelsWhenShown (window), reference = screenPixelsWhenShown (*twins.whole.window);
            ASSERT_EQ (shown.width, reference.width);
            ASSERT_EQ (shown.height, reference.height);
            {
                // The screen after the partial repaints, for a person to look at.
                juce::Image screen (juce::Image::RGB, shown.width, shown.height, false);
                for (int y = 0; y < shown.height; ++y)
                    for (int x = 0; x < shown.width; ++x)
                        screen.setPixelAt (x, y, pixelOf (shown, { x, y }));
                krtest::writePng (screen, "bandeon-spectrum-editor-" + juce::String (row.name).toLowerCase() + "-screen-after-move");
            }
            if (twins.extraPaints == 0 || ! row.trailStaysAfterTheMove)
            {
                const auto difference = compareScreens (shown, reference, graph);
                EXPECT_EQ (difference.beyondTwo, 0) << "graph pixels differing by more than 2 from the whole repaint; largest difference "
                                                    << difference.largest;
                compared = true;
                std::cout << "[ " << row.name << " ] largest channel difference against the whole repaint: " << difference.largest << "\n";
            }
            else
            {
                std::cout << "[ " << row.name << " ] the window system painted a window once more: trails not compared\n";
            }

            EXPECT_TRUE (lit (shown, newPeak, bare)) << "the new peak shows";
            EXPECT_FALSE (lit (shown, oldPeak, bare)) << "the old peak's trail is gone";
        }
        if (! compared)
            std::cout << "[ " << row.name << " ] every attempt had a paint of the window system's own: trails not compared\n";
    }
}

// In mode "Fill" a curve that comes up from below the graph fills every row
// between the bottom and its new place at once: a sine leaves the spectrum
// far from it under the graph's floor, then noise lifts it everywhere. The
// screen then shows what a window rendering its whole graph at every frame
// shows.
TEST (BandeonSpectrumEditorOnDisplay, FillModeShowsACurveRisingFromBelowTheGraphAsAWholeRepaintDoes)
{
    TwinSpectrumWindows twins (0);
    ASSERT_TRUE (twins.ready) << "both windows painted in the mode";
    for (int frame = 0; frame < 20; ++frame)
        ASSERT_TRUE (twins.frame (400.0f)) << "frame " << frame << " of the sine";

    auto& spectrum = twins.partial.spectrum();
    auto& analyser = twins.partial.processor.getReadouts().getAnalyzer();
    const auto levelAt = [&] (float frequency)
    {
        float level = -1000.0f;
        float nearest = 1.0e9f;
        for (int band = 0; band < analyser.getNumBands(); ++band)
            if (std::abs (analyser.getBandFrequencies()[band] - frequency) < nearest)
            {
                nearest = std::abs (analyser.getBandFrequencies()[band] - frequency);
                level = analyser.getBandLevels (0)[band];
            }
        return level;
    };
    ASSERT_LT (levelAt (5000.0f), spectrum.getYMin()) << "the sine leaves 5 kHz under the graph";

    juce::Random noises[2] = { juce::Random (7), juce::Random (7) };
    const auto noise = [&noises] (juce::AudioBuffer<float>& buffer, int k)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float value = 0.25f * (noises[k].nextFloat() * 2.0f - 1.0f);
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, value);
        }
    };
    for (int frame = 0; frame < 6; ++frame)
        ASSERT_TRUE (twins.frame (noise)) << "frame " << frame << " of the noise";
    ASSERT_GT (levelAt (5000.0f), spectrum.getYMin() + 10.0f) << "the noise lifts 5 kHz into the graph";

    const auto shown = screenPixelsWhenShown (*twins.partial.window);
    const auto reference = screenPixelsWhenShown (*twins.whole.window);
    ASSERT_EQ (shown.width, reference.width);
    ASSERT_EQ (shown.height, reference.height);
    const auto difference = compareScreens (shown, reference, spectrum.getBounds());
    EXPECT_EQ (difference.beyondTwo, 0) << "graph pixels differing by more than 2 from the whole repaint; largest difference "
                                        << difference.largest;
}

// Mode "Fade" as a person sees it, with pink noise playing: PNGs at scales 1
// and 2, dark and light.
TEST (BandeonSpectrumEditorOnDisplay, FadeModePaintsItsTrailAtBothScalesInBothThemes)
{
    krtest::PngSheet sheet ("bandeon-spectrum-editor-fade", 2);
    struct Row
    {
        int theme;
        const char* name;
    };
    for (const auto& row : { Row { 0, "dark" }, Row { 13, "light" } })
    {
        DisplayFixture f (row.theme);
        f.processor.getSpectrumAnalyzerMode()->setStepIndex (3);
        NoisePlayer noise (f.processor);
        const auto trailing = [&] {
            return f.spectrum().getGlowPersistence() > 0.0f && f.spectrum().getSeries (0).numPoints > 100
                   && f.spectrum().getGlowLayer().isValid();
        };
        // Noise plays in 10 ms steps until the trail is there (at most 5 s).
        for (int step = 0; step < 500 && ! trailing(); ++step)
            noise.playWhileDispatching (10);
        ASSERT_TRUE (trailing()) << row.name << ": the noise reached the trail";
        noise.playWhileDispatching (1000);

        const auto layer = f.spectrum().getGlowLayer();
        ASSERT_EQ (layer.getFormat(), juce::Image::SingleChannel);
        EXPECT_LT (LitColumns (layer).topRow(), layer.getHeight()) << row.name << ": the trail lights the glow layer";

        for (float scale : { 1.0f, 2.0f })
        {
            const auto shot = krtest::paintToImage (*f.window, scale);
            const juce::String label = juce::String (row.name) + " x" + juce::String ((int) scale);
            sheet.add (label, shot);
            krtest::writePng (shot, "bandeon-spectrum-editor-fade-" + juce::String (row.name) + "-x" + juce::String ((int) scale));
        }
    }
    EXPECT_TRUE (sheet.write().existsAsFile());
}
