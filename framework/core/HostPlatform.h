#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** True on Android and iOS (operating-system type bits 0x1800); false on every
    desktop system. */
bool isMobilePlatform();

/** True when the operating-system type value has the Android or iOS bit. */
bool isMobileOperatingSystemType (int operatingSystemType) noexcept;

/** 0 in the stand-alone wrapper; 1 for the hosts known to report tempo and
    transport reliably; 2 for every other host, including unrecognised ones.
    Decided from the host's name as juce::PluginHostType reports it. */
int getHostCategory();

/** The category of a host, given how the plug-in was loaded and the host's
    description text from juce::PluginHostType::getHostDescription. */
int getHostCategoryFor (juce::AudioProcessor::WrapperType wrapperType, const juce::String& hostDescription);
