// The multiband compressor's spectrum editor in a real window with pink noise
// playing: its own timer runs the refresh, the curve and the band meters show
// the noise, crossover sliders fade out when their remove button merges two
// bands, and a click elsewhere discards a typed crossover frequency. PNG files
// at scales 1 and 2 in a dark and a light theme go to the build folder for a
// person to look at.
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

#include <cmath>
#include <functional>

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

    void paint (juce::Graphics& g) override { g.fillAll (findColour (juce::ResizableWindow::backgroundColourId)); }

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
    explicit DisplayFixture (int theme)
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
        desktop = std::make_unique<krtest::ScopedOnDesktop> (*window, juce::Rectangle<int> (60, 60, 800, 276));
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

/** The screen's pixel under a point of the component, read back from X. */
juce::Colour screenPixel (juce::Component& window, juce::Point<int> point)
{
    kr::render::WindowPixels pixels;
    std::string error;
    const auto id = (unsigned long) (juce::pointer_sized_uint) window.getWindowHandle();
    if (! kr::render::readWindowPixels (id, pixels, error) || ! juce::isPositiveAndBelow (point.x, pixels.width)
        || ! juce::isPositiveAndBelow (point.y, pixels.height))
    {
        ADD_FAILURE() << "cannot read the window: " << error;
        return {};
    }
    return juce::Colour ((juce::uint32) pixels.argb[(size_t) (point.y * pixels.width + point.x)]);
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

        EXPECT_EQ (f.spectrum().getTimerInterval(), 10) << "its own timer polls fast while showing";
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
