// Pictures of the phase scope for a person, and for comparing two builds pixel
// by pixel: the editor after a fixed half second of a signal on a manual clock
// (12 frames 43 ms apart), for the 440/554 Hz sine pair with a little noise and
// for full-scale white noise, with the default program's settings, with lines
// 1.5 px wide and BlurSize 10, and in point mode, in a dark and a light theme,
// painted at scales 1 and 2. Every input is fixed (seeded noise, injected
// clock), so two builds that draw alike write the same files.
#include <phasoscope/PhasoscopeProcessor.h>
#include <phasoscope/editor/PhasoscopeEditor.h>

#include "StereoTestSignal.h"

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

namespace
{
using phasoscopetest::Signal;

constexpr double sampleRate = 48000.0;

struct Settings
{
    const char* name;
    int line;         // step = value
    float fadeSeconds;
    int blur;         // step = value
    float zoom;
};

const Settings settingsRows[] = {
    { "default", 5, 0.4f, 1, 96.0f },
    { "line3-blur10", 3, 0.5f, 10, 100.0f },
    { "points", 0, 0.4f, 1, 100.0f },
};

} // namespace

TEST (PhasoscopeFramePictures, SignalsSettingsThemesAndScales)
{
    const int themes[] = { krtest::firstTheme (true), krtest::firstTheme (false) };
    ASSERT_GE (themes[0], 0);
    ASSERT_GE (themes[1], 0);

    for (auto signal : { Signal::sinePair, Signal::fullScaleNoise })
        for (const auto& settings : settingsRows)
            for (int theme : themes)
            {
                PhasoscopeProcessor processor;
                processor.getPluginState().setGuiScaleMode (0);
                processor.getPluginState().setGuiColourTheme (theme);
                processor.setPlayConfigDetails (2, 2, sampleRate, 512);
                processor.prepareToPlay (sampleRate, 512);
                processor.setEditorShowing (true);
                const auto set = [&] (int slot, float value) { processor.getParameterForSlot (slot)->setRealValue (value); };
                set (PhasoscopeProcessor::lineSlot, (float) settings.line);
                set (PhasoscopeProcessor::fadeTimeSlot, settings.fadeSeconds);
                set (PhasoscopeProcessor::blurSizeSlot, (float) settings.blur);
                set (PhasoscopeProcessor::zoomSlot, settings.zoom);
                set (PhasoscopeProcessor::logSlot, 1.0f);

                juce::int64 nowMs = 1'000'000;
                PhasoscopeEditor editor (processor);
                // Frames come from this test alone; off the desktop a tick of
                // the editor's own timer would also switch the analyser off.
                editor.stopTimer();
                editor.setClock ([&nowMs] { return nowMs; });
                editor.setSize (1000, 480);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
                processor.setEditorShowing (true);

                phasoscopetest::StereoTestSignal source (sampleRate, 7);
                for (int frame = 0; frame < 12; ++frame)
                {
                    source.play (processor, signal, 2048);
                    nowMs += 43;
                    editor.renderDisplays();
                }

                const auto name = juce::String ("phasoscope-frame-") + (signal == Signal::sinePair ? "sines" : "noise") + "-"
                                  + settings.name + "-theme" + juce::String (theme);
                for (float scale : { 1.0f, 2.0f })
                {
                    const auto image = krtest::paintToImage (editor, scale);
                    EXPECT_EQ (image.getWidth(), (int) (1000 * scale));
                    krtest::writePng (image, name + "-scale" + juce::String ((int) scale));
                }
            }
}
