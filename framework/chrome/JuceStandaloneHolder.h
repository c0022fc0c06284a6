#pragma once

// JUCE's stand-alone holder (juce::StandalonePluginHolder) with what its
// header needs included first. The holder makes its processor through the
// program's createPluginFilter(), so only a program that defines it (the
// stand-alone target, or a test) may construct one.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
