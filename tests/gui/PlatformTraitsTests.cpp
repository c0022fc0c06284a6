/*
 * Checks the platform decisions mainly through the functions that take the system type, the
 * displays or the wrapper type as arguments, so the answers for Windows, Linux, Android and iOS
 * can all be tested on one machine. The last test calls the forms without arguments, whose answers
 * depend on the system the tests run on. It expects a desktop system that is not Windows.
 */
#include <gui/lookandfeel/PlatformTraits.h>

#include <gtest/gtest.h>

namespace
{
// The Windows value carries more bits than its family bit: 0x200 | 0x4e is 0x24e, so comparing for
// equality with 0x200 would miss it.
constexpr int windows10 = 0x200 | 0x4e, linux = 0x400, android = 0x800, iOS = 0x1000;
} // namespace

TEST (PlatformTraits, SystemBitsAreReadFromTheOperatingSystemType)
{
    struct Row
    {
        int type;
        bool windows, android, ios;
        float rowToFont;
    };
    const Row rows[] = {
        { windows10, true, false, false, 1.4f },
        { linux, false, false, false, 1.4f },
        { android, false, true, false, 2.0f },
        { iOS, false, false, true, 2.0f },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (isWindowsSystemType (row.type), row.windows) << row.type;
        EXPECT_EQ (isAndroidSystemType (row.type), row.android) << row.type;
        EXPECT_EQ (isIOSSystemType (row.type), row.ios) << row.type;
        EXPECT_FLOAT_EQ (getRowToFontRatioFor (row.type), row.rowToFont) << row.type;
    }
}

TEST (PlatformTraits, PhonesBySizeOnAndroidAndByNameOnIOS)
{
    struct Row
    {
        const char* why;
        int type;
        DisplayGeometry displays;
        // Decides on iOS only: the iPad row has the same screen as the iPhone row and differs in
        // this text alone.
        const char* description;
        // The limit of 6.5 inches is itself no phone: 390 x 520 pixels have a diagonal of 650,
        // which at 100 dpi is exactly 6.5.
        bool phone;
    };
    // 1080 x 2340 physical pixels at 420 dpi is a 6.1-inch diagonal; a tablet of
    // 1600 x 2560 at 240 dpi is 12.6 inches. Scale turns logical into physical.
    const Row rows[] = {
        { "Android without a main display", android, { false }, "", true },
        { "Android phone", android, { true, 360.0, 780.0, 3.0, 420.0 }, "", true },
        { "Android tablet", android, { true, 800.0, 1280.0, 2.0, 240.0 }, "", false },
        { "Android at exactly 6.5 inches", android, { true, 390.0, 520.0, 1.0, 100.0 }, "", false },
        { "iPhone", iOS, { true, 390.0, 844.0, 3.0, 460.0 }, "iPhone14,2", true },
        { "iPad", iOS, { true, 390.0, 844.0, 3.0, 460.0 }, "iPad13,1", false },
        { "Windows, whatever its screen", windows10, { true, 360.0, 780.0, 3.0, 420.0 }, "phone", false },
        { "Linux", linux, { false }, "phone", false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (isPhoneFor (row.type, row.displays, row.description), row.phone) << row.why;
}

TEST (PlatformTraits, ScreenEdgeMarginIsWiderOnlyForAStandAloneProgram)
{
    using W = juce::AudioProcessor::WrapperType;
    EXPECT_EQ (getScreenEdgeMarginFor (W::wrapperType_Standalone, true), 32);
    // Both conditions are needed for 32; either one alone leaves 12.
    EXPECT_EQ (getScreenEdgeMarginFor (W::wrapperType_Standalone, false), 12);
    EXPECT_EQ (getScreenEdgeMarginFor (W::wrapperType_VST3, true), 12);
    EXPECT_EQ (getScreenEdgeMarginFor (W::wrapperType_VST, true), 12);
}

TEST (PlatformTraits, ThisDesktopSystemIsNoPhone)
{
    EXPECT_FALSE (isWindowsSystem());
    EXPECT_FALSE (isAndroidSystem());
    EXPECT_FALSE (isIOSSystem());
    EXPECT_FALSE (isPhone());
    EXPECT_FLOAT_EQ (getRowToFontRatio(), 1.4f);
    EXPECT_EQ (getScreenEdgeMargin(), 12);
    EXPECT_EQ (getScreenEdgeMarginMobile(), 12);
}
