#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The input level of a device manager, read every 50 ms while showing and
    painted through the look-and-feel's drawLevelMeter. It repaints only when
    the level moved by more than 0.005; while not showing it shows 0. The
    audio callback measures the level; this reads it without a lock. Message
    thread only. */
class SimpleDeviceManagerInputLevelMeter : public juce::Component,
                                           public juce::Timer
{
public:
    static constexpr int intervalMs = 50;

    explicit SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& manager);
    ~SimpleDeviceManagerInputLevelMeter() override;

    float getShownLevel() const noexcept { return level; }

    void timerCallback() override;
    void paint (juce::Graphics&) override;

private:
    juce::AudioDeviceManager& manager;
    juce::AudioDeviceManager::LevelMeter::Ptr levelGetter;
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDeviceManagerInputLevelMeter)
};
