// Every product's editor opened from its built VST3 bundle as a DAW opens it,
// captured from the X server at scales 1 and 2. The PNG files are written to
// the build folder for a person to look at.
#include <EditorCapture.h>
#include <EditorPngCommand.h>
#include <HostedPlugin.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

namespace
{
// Loads each product bundle the build provides into a HostedPlugin, captures its editor at both
// scales and compares the two pictures by size. The product table feeds a parameterised suite, so
// a bundle whose macro is undefined simply has no test. A separate test runs the PNG command
// inside this process and compares the file it wrote with a direct capture.
struct Product
{
    const char* name;
    const char* bundle;
};

const Product products[] = {
#ifdef KR_VST3_BUNDLE_Bassoria
    { "Bassoria", KR_VST3_BUNDLE_Bassoria },
#endif
#ifdef KR_VST3_BUNDLE_Larynth
    { "Larynth", KR_VST3_BUNDLE_Larynth },
#endif
#ifdef KR_VST3_BUNDLE_Bandeon
    { "Bandeon", KR_VST3_BUNDLE_Bandeon },
#endif
#ifdef KR_VST3_BUNDLE_Phasoscope
    { "Phasoscope", KR_VST3_BUNDLE_Phasoscope },
#endif
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo (const Product& product, std::ostream* out)
{
    *out << product.name;
}

class EditorCaptureOnDisplay : public ::testing::TestWithParam<Product>
{
};

// GoogleTest needs these suffixes unique and made of letters, digits or underscores, so the name
// of a new product must be too.
std::string productName (const ::testing::TestParamInfo<Product>& info)
{
    return info.param.name;
}
} // namespace

TEST_P (EditorCaptureOnDisplay, TheEditorOpensAtScaleOneAndTwo)
{
    const auto& product = GetParam();
    juce::String error;
    auto plugin = kr::render::HostedPlugin::loadVst3 (juce::File (product.bundle), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    juce::Image images[2];
    for (int i = 0; i < 2; ++i)
    {
        // Index 0 gives scale 1 and index 1 gives scale 2, both from the same plug-in instance.
        const float scale = (float) (i + 1);
        const auto result = kr::render::EditorCapture::capture (*plugin, scale);
        ASSERT_TRUE (result.ok) << result.error;
        images[i] = result.image;
        EXPECT_FALSE (krtest::isOneColour (result.image)) << "scale " << scale << ": the editor painted something";
        EXPECT_GT (result.openMilliseconds, 0.0);

        const auto file = krtest::guiPngFolder().getChildFile (juce::String ("editor-") + product.name + "-scale" + juce::String (i + 1) + ".png");
        ASSERT_TRUE (kr::render::EditorCapture::writePng (result.image, file, error)) << error;
        EXPECT_TRUE (file.existsAsFile());
    }

    // One pixel of slack allows for rounding: an editor 1001 wide at scale 1 may be 2001 to 2003
    // at scale 2.
    EXPECT_NEAR (images[1].getWidth(), 2 * images[0].getWidth(), 1);
    EXPECT_NEAR (images[1].getHeight(), 2 * images[0].getHeight(), 1);
}

INSTANTIATE_TEST_SUITE_P (Products, EditorCaptureOnDisplay, ::testing::ValuesIn (products), productName);

TEST (EditorCaptureCommand, WritesTheSameImageAsTheLibrary)
{
#ifdef KR_VST3_BUNDLE_Phasoscope
    const auto png = krtest::guiPngFolder().getChildFile ("editor-command-Phasoscope.png");
    // A picture left by an earlier run would otherwise pass for this one's if the command wrote
    // nothing.
    png.deleteFile();
    juce::StringArray args { KR_VST3_BUNDLE_Phasoscope, "--editor-png", png.getFullPathName(), "--editor-scale", "2" };
    ASSERT_EQ (kr::render::runEditorPngCommand (args), 0);
    const auto written = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (written.isValid());

    juce::String error;
    auto plugin = kr::render::HostedPlugin::loadVst3 (juce::File (KR_VST3_BUNDLE_Phasoscope), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    const auto captured = kr::render::EditorCapture::capture (*plugin, 2.0f);
    ASSERT_TRUE (captured.ok) << captured.error;

    ASSERT_EQ (written.getWidth(), captured.image.getWidth());
    ASSERT_EQ (written.getHeight(), captured.image.getHeight());
    // Fifteen points, five across and three down, stand for the whole picture.
    for (float fx : { 0.1f, 0.3f, 0.5f, 0.7f, 0.9f })
        for (float fy : { 0.1f, 0.5f, 0.9f })
        {
            const float x = fx * (float) written.getWidth(), y = fy * (float) written.getHeight();
            EXPECT_TRUE (krtest::pixelMatches (written, x, y, krtest::probe (captured.image, x, y), 0));
        }
#else
    GTEST_SKIP() << "no Phasoscope VST3 in this build";
#endif
}
