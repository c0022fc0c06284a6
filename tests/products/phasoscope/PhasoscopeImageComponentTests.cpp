#include <phasoscope/editor/PhasoscopeEditor.h>

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>

#include <gtest/gtest.h>

namespace
{
// A 4 x 2 coverage picture: full on the left half, a quarter on the right.
juce::Image makeCoverage()
{
    juce::Image image (juce::Image::SingleChannel, 4, 2, true);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            *pixels.getPixelPointer (x, y) = (juce::uint8) (x < 2 ? 255 : 64);
    return image;
}

struct ImageComponentFixture : public ::testing::Test
{
    void SetUp() override
    {
        component.setLookAndFeel (&lookAndFeel);
        component.setBounds (0, 0, 40, 20);
    }
    void TearDown() override { component.setLookAndFeel (nullptr); }

    // What juce draws: the picture stretched (nearest pixel) as an alpha mask
    // filled with the accent colour, over the same background.
    juce::Colour reference (juce::Colour accent, float x, float y, float scale) const
    {
        const auto image = krtest::paintToImage (component.getWidth(), component.getHeight(), scale, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colours::black);
            g.setColour (accent);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            g.drawImage (coverage, 0, 0, component.getWidth(), component.getHeight(), 0, 0, coverage.getWidth(), coverage.getHeight(), true);
        });
        return krtest::probe (image, x, y, scale);
    }

    juce::Colour shown (float x, float y, float scale)
    {
        const auto image = krtest::paintToImage (component.getWidth(), component.getHeight(), scale, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colours::black);
            component.paintEntireComponent (g, false);
        });
        return krtest::probe (image, x, y, scale);
    }

    LookAndFeel_KR lookAndFeel;
    juce::Image coverage = makeCoverage();
    PhasoscopeEditor::ImageComponent component { &coverage };
};
} // namespace

TEST_F (ImageComponentFixture, StretchesAndTintsThePictureAsJuceDoes)
{
    const auto accent = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    for (float scale : { 1.0f, 2.0f })
        for (auto p : { juce::Point<float> (1, 1), juce::Point<float> (19, 10), juce::Point<float> (21, 10), juce::Point<float> (39, 19) })
            EXPECT_TRUE (krtest::coloursMatch (shown (p.x, p.y, scale), reference (accent, p.x, p.y, scale), 2))
                << "scale " << scale << " at " << p.toString();
}

TEST_F (ImageComponentFixture, FollowsTheThemeThePictureAndTheSize)
{
    // Paint once, then change what the reused screen-sized image was made
    // from: each change shows at the next paint.
    shown (1, 1, 1.0f);

    lookAndFeel.setTheme (15);
    component.sendLookAndFeelChange();
    const auto accent = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    EXPECT_TRUE (krtest::coloursMatch (shown (5, 5, 1.0f), reference (accent, 5, 5, 1.0f), 2)) << "new theme";

    {
        const juce::Image::BitmapData pixels (coverage, juce::Image::BitmapData::writeOnly);
        *pixels.getPixelPointer (0, 0) = 0;
    }
    EXPECT_TRUE (krtest::coloursMatch (shown (5, 5, 1.0f), juce::Colours::black, 1)) << "new picture";

    component.setBounds (0, 0, 80, 30);
    EXPECT_TRUE (krtest::coloursMatch (shown (79, 29, 1.0f), reference (accent, 79, 29, 1.0f), 2)) << "new size";
    EXPECT_TRUE (krtest::coloursMatch (shown (30, 5, 1.0f), reference (accent, 30, 5, 1.0f), 2)) << "new size, left half";
}
