#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Platform tests for layout code. Each has a form that takes the
    operating-system type value (juce::SystemStats::getOperatingSystemType:
    Windows 0x200, Linux 0x400, Android 0x800, iOS 0x1000) and the facts it
    depends on, so every branch can be checked on any system. */

bool isWindowsSystem();
bool isAndroidSystem();
bool isIOSSystem();
bool isWindowsSystemType (int operatingSystemType) noexcept;
bool isAndroidSystemType (int operatingSystemType) noexcept;
bool isIOSSystemType (int operatingSystemType) noexcept;

/** What the phone test reads of the desktop's displays. */
struct DisplayGeometry
{
    bool hasMainDisplay = false;
    double totalWidth = 0.0, totalHeight = 0.0; // bounding box of all displays' total areas
    double scale = 1.0, dpi = 96.0;             // of the main display
};

/** On Android: no main display, or a diagonal below 6.5 inches; on iOS: a
    device description containing "phone"; elsewhere false. */
bool isPhone();
bool isPhoneFor (int operatingSystemType, const DisplayGeometry& displays, const juce::String& deviceDescription);

/** Row height over font height: 2.0 on a mobile system, else 1.4. */
float getRowToFontRatio();
float getRowToFontRatioFor (int operatingSystemType) noexcept;

/** Distance from the screen edge: 32 for a stand-alone program on a phone
    (getScreenEdgeMargin) or on any mobile system (getScreenEdgeMarginMobile),
    else 12. */
int getScreenEdgeMargin();
int getScreenEdgeMarginMobile();
int getScreenEdgeMarginFor (juce::AudioProcessor::WrapperType wrapperType, bool phone) noexcept;
