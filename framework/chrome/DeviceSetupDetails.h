#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** What the device selector may set up: the device manager and the channel
    counts the plug-in can use, in the direction of each list. Copied into the
    settings panel and its channel lists. */
struct DeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;
    int minNumInputChannels = 0;
    int maxNumInputChannels = 0;
    int minNumOutputChannels = 0;
    int maxNumOutputChannels = 0;
    bool useStereoPairs = true;
};
