#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <gtest/gtest.h>

TEST (LookAndFeel_KR, StartsOnThemeZero)
{
    LookAndFeel_KR lookAndFeel;
    EXPECT_EQ (lookAndFeel.getTheme(), 0);
    EXPECT_EQ (lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId), juce::Colour (0xff161610));
}

TEST (LookAndFeel_KR, FontIsTheEmbeddedTypefaceAtHeightSixteen)
{
    LookAndFeel_KR lookAndFeel;
    auto font = lookAndFeel.getFontForHeight (17.0f);
    EXPECT_EQ (font.getTypefaceName(), "IBM Plex Sans Condensed");
    EXPECT_EQ (font.getTypefaceStyle(), "Medium");
    EXPECT_FLOAT_EQ (font.getHeight(), 15.0f);
}
