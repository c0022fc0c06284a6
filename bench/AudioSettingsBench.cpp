// Cost of the stand-alone audio settings while open and idle: the device
// selector's refresh once a second (device lists, MIDI ports of the ALSA
// sequencer, the drop-downs) with a repaint of the whole selector, and the
// input meter's 50 ms tick with its repaint. The share of a core is
// refresh time / 1000 ms + tick time / 50 ms.
#include "../tests/chrome/FakeAudioDeviceType.h"

#include <chrome/AudioDeviceDialog.h>
#include <chrome/SimpleDeviceManagerInputLevelMeter.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <benchmark/benchmark.h>

namespace
{
void openStudioDevice (juce::AudioDeviceManager& manager)
{
    krtest::FakeDeviceSpec spec;
    spec.name = "Studio interface";
    spec.outputNames = { "Main L", "Main R", "Phones L", "Phones R" };
    spec.inputNames = { "Mic 1", "Mic 2" };
    krtest::openFakeDevice (manager, std::make_unique<krtest::FakeAudioDeviceType> ("Fake", std::vector<krtest::FakeDeviceSpec> { spec }),
                            48000.0, 256, 2, 2);
}

void BM_AudioSettingsRefreshAndRepaint (benchmark::State& state)
{
    // A local initialiser: a static one would end after JUCE's shutdown list.
    juce::ScopedJuceInitialiser_GUI juce;
    LookAndFeel_KR lookAndFeel;
    juce::AudioDeviceManager manager;
    openStudioDevice (manager);
    {
        AudioDeviceDialog dialog (manager, 2, 2, true, true);
        dialog.setLookAndFeel (&lookAndFeel);
        dialog.setItemHeight (18);
        dialog.setSize (450, 300);
        juce::Image image (juce::Image::ARGB, 450, 400, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            dialog.timerCallback();
            juce::Graphics g (image);
            dialog.paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelData());
        }
        dialog.setLookAndFeel (nullptr);
    }
    manager.closeAudioDevice();
}
BENCHMARK (BM_AudioSettingsRefreshAndRepaint)->Unit (benchmark::kMicrosecond);

void BM_AudioSettingsInputMeterTick (benchmark::State& state)
{
    // A local initialiser: a static one would end after JUCE's shutdown list.
    juce::ScopedJuceInitialiser_GUI juce;
    LookAndFeel_KR lookAndFeel;
    juce::AudioDeviceManager manager;
    openStudioDevice (manager);
    {
        SimpleDeviceManagerInputLevelMeter meter (manager);
        meter.setLookAndFeel (&lookAndFeel);
        meter.setSize (60, 18);
        juce::Image image (juce::Image::ARGB, 60, 18, true, juce::SoftwareImageType());

        // Off screen the tick only reads; the paint stands for the repaint a
        // moving level asks for on every tick.
        for (auto _ : state)
        {
            meter.timerCallback();
            juce::Graphics g (image);
            meter.paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelData());
        }
        meter.setLookAndFeel (nullptr);
    }
    manager.closeAudioDevice();
}
BENCHMARK (BM_AudioSettingsInputMeterTick)->Unit (benchmark::kMicrosecond);
} // namespace
