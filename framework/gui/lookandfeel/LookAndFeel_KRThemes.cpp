// The colour-theme table of LookAndFeel_KR. Derived cells apply JUCE's own
// Colour operations to the constant, left to right.
#include "LookAndFeel_KR.h"

namespace
{
using C = juce::Colour;

// Names are matched to colours purely by position: entry n belongs to case n of getThemeColours,
// and entry 0 to its default branch. Inserting a name in the middle therefore renames the themes
// after it. A new theme needs a name here, a case there and a higher numThemes; with too few names
// the last entries would be null pointers.
const char* const themeNames[LookAndFeel_KR::numThemes] = {
    "Lime bitters", "Honey lust", "Midnight blues", "Charcoal", "Espresso", "Berry & mint", "Roquefort",
    "Avocado", "Persimmon", "Lemon", "Rainy day", "Ice blue", "Oysters", "Mocha latte",
    "Olive", "Winter snow", "Minimal", "High contrast", "Orange", "Starry night", "Graphite",
    "Crema", "Aqua", "Sepia", "Taupe gray", "Soil", "Metal", "Lavender",
    "Aubergine", "Mint", "Delft Blue", "Delft Orange", "Chique dark"
};
} // namespace

juce::String LookAndFeel_KR::getThemeName (int themeIndex)
{
    // The index is corrected before the array is read, so -1 or 33 gives entry 0 instead of
    // reading outside the table.
    if (themeIndex < 0 || themeIndex >= numThemes)
        themeIndex = 0;
    return juce::String::fromUTF8 (themeNames[themeIndex]);
}

// Each row fills ThemeColours by position: background, panel, text, accent, secondary text.
// Constants are ARGB and all start with ff, so every theme colour is opaque, and the operations
// used here keep that alpha.
LookAndFeel_KR::ThemeColours LookAndFeel_KR::getThemeColours (int themeIndex)
{
    switch (themeIndex)
    {
        // withSaturation sets the HSB saturation and keeps hue and brightness. At 1.0 the lowest
        // channel drops to 0: the accent (213, 143, 59) becomes about (213, 116, 0).
        case 1: return { C (0xff191a1a), C (0xff40403e), C (0xfffaf1e1), C (0xffd58f3b).withSaturation (1.0f), C (0xffd1d9c4) };
        case 2: return { C (0xff0e1616), C (0xff2d2e31), C (0xffdce0e5), C (0xffa2bfc8), C (0xffbabbbb) };
        case 3: return { C (0xff07090b), C (0xff181a1c), C (0xffccd9d9), C (0xffe07b1d).withSaturation (1.0f), C (0xff999c9c) };
        case 4: return { C (0xff100805), C (0xff1d1715), C (0xfff2f1f1), C (0xffbd7b50), C (0xffa8a7a7) };
        case 5: return { C (0xff16181f), C (0xff2c313f), C (0xffffffff),
                         C (0xff6ea02a).withMultipliedSaturation (0.9f).brighter (0.2f), C (0xff97b5c5) };
        case 6: return { C (0xff121615), C (0xff383c3a), C (0xffc2cdc7), C (0xffcad4cf).withSaturation (0.3f), C (0xff99a29d) };
        case 7: return { C (0xff0d140b), C (0xff192614), C (0xfffdeed6), C (0xfff9c8af), C (0xff987f73) };
        case 8: return { C (0xff14161a), C (0xff34373c), C (0xffe8e8e8), C (0xffffa721), C (0xffb3cac9) };
        case 9: return { C (0xff191919), C (0xff2e2e2e), C (0xffffffff), C (0xffd4c753), C (0xffb9b9b5) };
        case 10: return { C (0xff17191c), C (0xff303740), C (0xffeaeaeb), C (0xff5fa9cd), C (0xffb7b9bc) };
        case 11: return { C (0xff181e21), C (0xff2d3941), C (0xffd3dfe6), C (0xff04dedf), C (0xff7d9fb5) };
        // Themes 12 to 17, 20 and 21 have a background brighter than their text, so isDarkThemeOf
        // reports them as light; the others are dark. Changing either colour can flip that result
        // and with it the painters' dark-theme branches.
        case 12: return { C (0xffc9c5bb), C (0xffc3bfb4), C (0xff000000), C (0xff0f5d79), C (0xff1b1a18) };
        case 13: return { C (0xffeae8e8), C (0xffdddbdb), C (0xff000000), C (0xff7e3e22), C (0xff453630) };
        case 14: return { C (0xffececec), C (0xffe0e0e0), C (0xff000000), C (0xff5f6c18), C (0xff3d4338) };
        // brighter (0.2f) divides the distance to white by 1.2, so the background channel 236
        // becomes 239, a little above the panel's 232.
        case 15: return { C (0xffececec).brighter (0.2f), C (0xffe8e8e8), C (0xff000000),
                          C (0xff4672d5).withSaturation (0.65f).darker (0.3f), C (0xff505050) };
        case 16: return { C (0xffffffff), C (0xffe8e8e8), C (0xff505355), C (0xff677b38), C (0xff82878a) };
        case 17: return { C (0xffffffff), C (0xfff0f0f0), C (0xff000000), C (0xff306090), C (0xff202020) };
        // Accent and secondary text share one constant; the accent differs just by its saturation,
        // raised from about 0.71 to 0.9.
        case 18: return { C (0xff14161a), C (0xff2b2d32), C (0xffe8e8e8), C (0xffd3903d).withSaturation (0.9f), C (0xffd3903d) };
        // Order matters for the accent: brightening moves it towards white and lowers its
        // saturation, so setting 0.4 afterwards fixes the final value.
        case 19: return { C (0xff101215), C (0xff242a34), C (0xfff0f8ff),
                          C (0xffe0e8ec).brighter (0.1f).withSaturation (0.4f), C (0xffb3cac9).brighter (0.1f) };
        // The background's red channel goes from 172 to 255 - 83 / 1.9, about 211, and the panel's
        // from 168 to about 188, which keeps the background the brighter of the two.
        case 20: return { C (0xffaca696).brighter (0.9f), C (0xffa8a6a0).brighter (0.3f), C (0xff000000), C (0xff393939),
                          C (0xff1e1d1b).brighter (0.4f) };
        case 21: return { C (0xfff6f0e5), C (0xffdfd7cd), C (0xff515045), C (0xffb35921), C (0xff717963) };
        case 22: return { C (0xff00030a), C (0xff1b202b).brighter (0.1f), C (0xffced4e1), C (0xff64c0e0),
                          C (0xff79707e).brighter (0.4f) };
        case 23: return { C (0xff1a1402), C (0xff2d2112), C (0xfffdf8e7), C (0xffbf8556).brighter (0.6f), C (0xffa0987e) };
        case 24: return { C (0xff181818), C (0xff383838), C (0xfffff0f0), C (0xffffd080), C (0xff909090) };
        case 25: return { C (0xff161516), C (0xff2a292b), C (0xffcbccd9).brighter (1.5f), C (0xffc7bfcb),
                          C (0xff717072).brighter (0.4f) };
        // Hue rotation is a fraction of a full turn: -0.05 is -18 degrees, taking this yellow from
        // about 46 to 28 degrees, towards orange.
        case 26: return { C (0xff1b1b1b), C (0xff3f3e3d), C (0xffded7d5).brighter (0.05f),
                          C (0xfffdc300).withSaturation (0.7f).withRotatedHue (-0.05f), C (0xff8f8f8f) };
        // Background, panel and secondary text get the same softening, 60% of their saturation and
        // then channels divided by 1.2, so they shift together; text and accent are set apart from
        // it.
        case 27: return { C (0xff1a1d27).withMultipliedSaturation (0.6f).darker (0.2f),
                          C (0xff434b60).withMultipliedSaturation (0.6f).darker (0.2f), C (0xffedecef),
                          C (0xffe780a0).withRotatedHue (0.05f).withSaturation (0.6f),
                          C (0xffaaaaff).withMultipliedSaturation (0.6f).darker (0.2f) };
        // Accent and secondary text start from the same yellow and turn in opposite directions,
        // about +29 and -25 degrees, before being darkened.
        case 28: return { C (0xff140504).withSaturation (0.15f), C (0xff3b100d).withSaturation (0.15f), C (0xfffff0f0),
                          C (0xfffdc300).withSaturation (0.5f).withRotatedHue (0.08f).darker (0.3f),
                          C (0xfffdc300).withSaturation (0.2f).withRotatedHue (-0.07f).darker (0.5f) };
        case 29: return { C (0xff151618), C (0xff2a2d31), C (0xffd4d8de), C (0xff4f9fb2).brighter (0.8f), C (0xff8590a1) };
        // brighter (3.0f) leaves a quarter of the distance to white, so red goes from 79 to 211;
        // the nearly white result then gets its colour back from withSaturation.
        case 30: return { C (0xff1a1c1f).darker (0.9f), C (0xff303746).darker (0.7f), C (0xffe6e6e7).brighter (1.0f),
                          C (0xff4fa1c9).brighter (3.0f).withSaturation (0.7f), C (0xffb7b9bc).brighter (0.4f) };
        // Equal to theme 30 except for the accent, which is the one theme 3 uses; a change to the
        // shared colours has to be made in both rows.
        case 31: return { C (0xff1a1c1f).darker (0.9f), C (0xff303746).darker (0.7f), C (0xffe6e6e7).brighter (1.0f),
                          C (0xffe07b1d).withSaturation (1.0f), C (0xffb7b9bc).brighter (0.4f) };
        // Text, accent and secondary text match theme 24 on a darker base; the panel channel 56
        // becomes 56 / 1.2, about 46.
        case 32: return { C (0xff101010), C (0xff383838).darker (0.2f), C (0xfffff0f0), C (0xffffd080), C (0xff909090) };
        // Serves theme 0 as well as any index without a case, so no separate range check is
        // needed.
        default: return { C (0xff161610), C (0xff2e2e29), C (0xffe3e3e2), C (0xffb5c38e), C (0xff999992) };
    }
}
