// The spectrum editor's graph rendered whole at scale 1 and 2, in both theme
// kinds, in each drawn analyser mode, after a second of a stereo signal (a
// 440/554 Hz sine pair with noise, from a fixed seed) and after silence; each
// picture is written to the GUI PNG folder so that renders of two builds can
// be compared pixel by pixel, with one band and with two (the upper one
// selected). The curve must light the graph's rows.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonSpectrumEditor.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>

#include <PeerMouse.h>
#include <PngSheet.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int blockSize = 480;
constexpr double sampleRate = 48000.0;

juce::Image renderSpectrum (int mode, bool dark, float scale, bool noise, bool split)
{
    BandeonProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setEditorShowing (true);
    processor.getSpectrumAnalyzerMode()->setStepIndex ((juce::uint16) mode);

    LookAndFeel_Bandeon lf;
    lf.setTheme (krtest::firstTheme (dark));
    auto editor = std::make_unique<BandeonSpectrumEditor> (processor.getReadouts().getAnalyzer(), processor);
    editor->setLookAndFeel (&lf);
    editor->setLabelFontHeight (12);
    editor->setUnitSize (14);
    if (split)
        editor->addCrossoverAt (1000.0f); // two bands, the upper one selected and lit
    juce::Image image;
    {
        krtest::ScopedOnDesktop desktop (*editor, juce::Rectangle<int> (0, 0, 768, 259));
        editor->stopTimer();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        juce::Random random (1234);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::int64 phase = 0;
        const double twoPi = 2.0 * juce::MathConstants<double>::pi;
        for (int b = 0; b < 100; ++b)
        {
            for (int i = 0; i < blockSize; ++i, ++phase)
            {
                const double t = (double) phase / sampleRate;
                const float hiss = noise ? 0.05f * (2.0f * random.nextFloat() - 1.0f) : 0.0f;
                const float gain = noise ? 0.5f : 0.0f;
                buffer.setSample (0, i, gain * (float) std::sin (twoPi * 440.0 * t) + hiss);
                buffer.setSample (1, i, gain * (float) std::sin (twoPi * 554.0 * t) + hiss);
            }
            processor.processBlock (buffer, midi);
            if (b % 2 == 1)
            {
                editor->timerCallback();
                // Trails build up over the paints of the frames.
                if (mode == 3 && b % 8 == 1)
                    editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
            }
        }
        image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
    }
    editor->setLookAndFeel (nullptr);
    return image;
}

int litRows (const juce::Image& withCurve, const juce::Image& without)
{
    int rows = 0;
    for (int y = 0; y < withCurve.getHeight(); ++y)
        for (int x = 0; x < withCurve.getWidth(); ++x)
            if (withCurve.getPixelAt (x, y) != without.getPixelAt (x, y))
            {
                ++rows;
                break;
            }
    return rows;
}
} // namespace

TEST (BandeonSpectrumPicture, EveryModeThemeAndScaleDrawsTheCurveAndIsWrittenForComparison)
{
    for (const float scale : { 1.0f, 2.0f })
        for (const bool dark : { false, true })
            for (int mode = 0; mode < 4; ++mode)
                for (const bool split : { false, true })
            {
                const auto name = juce::String ("bandeon-spectrum-mode") + juce::String (mode) + (dark ? "-dark" : "-light") + "-x"
                                  + juce::String ((int) scale) + (split ? "-split" : "");
                const auto noise = renderSpectrum (mode, dark, scale, true, split);
                const auto silence = renderSpectrum (mode, dark, scale, false, split);
                ASSERT_EQ (noise.getWidth(), juce::roundToInt (768 * scale)) << name;
                krtest::writePng (noise, name + "-noise");
                krtest::writePng (silence, name + "-silence");
                EXPECT_GT (litRows (noise, silence), (int) (20 * scale)) << name << ": the curve lights rows of the graph";
            }
}
