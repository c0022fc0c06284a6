/*
 * Sorts the running system into phone, mobile or desktop and derives two layout numbers from that.
 * The functions taking a type value, display facts or a wrapper type decide from their arguments,
 * while the argument-free ones first read JUCE's globals. getRowToFontRatio repeats the two ratios
 * of getRowToFontRatioFor instead of calling it, so both must change together.
 */
#include "PlatformTraits.h"

#include <core/HostPlatform.h>

#include <cmath>

namespace
{
constexpr int windowsBit = 0x200;
constexpr int androidBit = 0x800;
constexpr int iosBit = 0x1000;

DisplayGeometry currentDisplayGeometry()
{
    // Without a primary display the struct keeps its defaults, and hasMainDisplay stays false for
    // isPhoneFor to act on.
    DisplayGeometry geometry;
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (const auto* main = displays.getPrimaryDisplay())
    {
        geometry.hasMainDisplay = true;
        const auto total = displays.getTotalBounds (false);
        geometry.totalWidth = total.getWidth();
        geometry.totalHeight = total.getHeight();
        geometry.scale = main->scale;
        geometry.dpi = main->dpi;
    }
    return geometry;
}

juce::AudioProcessor::WrapperType currentWrapperType()
{
    return juce::PluginHostType::getPluginLoadedAs();
}
} // namespace

bool isWindowsSystemType (int type) noexcept { return (type & windowsBit) != 0; }
bool isAndroidSystemType (int type) noexcept { return (type & androidBit) != 0; }
bool isIOSSystemType (int type) noexcept { return (type & iosBit) != 0; }

bool isWindowsSystem() { return isWindowsSystemType (juce::SystemStats::getOperatingSystemType()); }
bool isAndroidSystem() { return isAndroidSystemType (juce::SystemStats::getOperatingSystemType()); }
bool isIOSSystem() { return isIOSSystemType (juce::SystemStats::getOperatingSystemType()); }

bool isPhoneFor (int type, const DisplayGeometry& displays, const juce::String& deviceDescription)
{
    if (isAndroidSystemType (type))
    {
        // Also keeps a zero dpi out of the divisions below.
        if (! displays.hasMainDisplay || displays.dpi <= 0.0)
            return true;
        // Logical size times scale gives pixels, and pixels over dpi gives inches: 400 x 800 at
        // scale 3 and 480 dpi is 2.5 x 5 inches, a diagonal of about 5.6, so a phone.
        const double h = displays.totalHeight * displays.scale / displays.dpi;
        const double w = displays.totalWidth * displays.scale / displays.dpi;
        return std::sqrt (h * h + w * w) < 6.5;
    }
    if (isIOSSystemType (type))
        return deviceDescription.containsIgnoreCase ("phone");
    return false;
}

bool isPhone()
{
    const int type = juce::SystemStats::getOperatingSystemType();
    // Spares desktop systems the display and device queries.
    if (! isAndroidSystemType (type) && ! isIOSSystemType (type))
        return false;
    return isPhoneFor (type, currentDisplayGeometry(), juce::SystemStats::getDeviceDescription());
}

float getRowToFontRatioFor (int type) noexcept
{
    return isMobileOperatingSystemType (type) ? 2.0f : 1.4f;
}

float getRowToFontRatio()
{
    return isMobilePlatform() ? 2.0f : 1.4f;
}

int getScreenEdgeMarginFor (juce::AudioProcessor::WrapperType wrapperType, bool phone) noexcept
{
    return wrapperType == juce::AudioProcessor::wrapperType_Standalone && phone ? 32 : 12;
}

int getScreenEdgeMargin()
{
    return getScreenEdgeMarginFor (currentWrapperType(), isPhone());
}

int getScreenEdgeMarginMobile()
{
    return getScreenEdgeMarginFor (currentWrapperType(), isMobilePlatform());
}
