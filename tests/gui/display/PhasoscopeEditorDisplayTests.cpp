// The phase scope's editor from its built VST3 bundle, opened through
// kr-render --editor-png after a second of a stereo signal that keeps playing
// while the editor is open: at scales 1 and 2 the scope, the pan and the
// correlation displays show the signal in the accent colour. The PNG files are
// written to the build folder for a person to look at.
#include <EditorPngCommand.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#if defined(KR_VST3_BUNDLE_Phasoscope)
namespace
{
// Share of the pixels in an area (window pixels at scale 1) that are clearly
// cyan-ish accent: much more green and blue than red. The default theme's
// accent is a bright cyan; the frame around the displays is grey.
float accentShare (const juce::Image& image, juce::Rectangle<int> area, float scale)
{
    int lit = 0, total = 0;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
        {
            const auto c = krtest::probe (image, (float) x + 0.5f, (float) y + 0.5f, scale);
            lit += (c.getGreen() > c.getRed() + 80 && c.getBlue() > c.getRed() + 80) ? 1 : 0;
            ++total;
        }
    return total > 0 ? (float) lit / (float) total : 0.0f;
}

juce::Image runCommand (const juce::String& name, float scale, const juce::String& signal)
{
    const auto png = krtest::guiPngFolder().getChildFile (name + ".png");
    png.deleteFile();
    juce::StringArray args { KR_VST3_BUNDLE_Phasoscope, "--editor-png", png.getFullPathName(),
                             "--editor-scale", juce::String (scale) };
    if (signal.isNotEmpty())
        args.addArray ({ "--editor-signal", signal });
    EXPECT_EQ (kr::render::runEditorPngCommand (args), 0);
    return juce::ImageFileFormat::loadFrom (png);
}
} // namespace

TEST (PhasoscopeEditorOnDisplay, AStereoSignalShowsInAllThreeDisplaysAtBothScales)
{
    const juce::Rectangle<int> inner (475, 186, 216, 216); // the scope's disc area at 1000 x 480
    const juce::Rectangle<int> pan (817, 150, 111, 279);
    const juce::Rectangle<int> correlation (54, 294, 277, 135);
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = runCommand ("phasoscope-editor-stereo-scale" + juce::String ((int) scale), scale, "stereo");
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), (int) (1000 * scale));
        EXPECT_EQ (image.getHeight(), (int) (480 * scale));
        // Two unrelated sines fill most of the disc; the band lines cover a few
        // per cent of their panels.
        EXPECT_GT (accentShare (image, inner, scale), 0.3f);
        EXPECT_GT (accentShare (image, pan, scale), 0.01f);
        EXPECT_GT (accentShare (image, correlation, scale), 0.01f);
    }
}

TEST (PhasoscopeEditorOnDisplay, SilenceLeavesTheScopeDark)
{
    const auto image = runCommand ("phasoscope-editor-silence", 1.0f, "silence");
    ASSERT_TRUE (image.isValid());
    // Log mode puts silent samples on the centre pixel: nearly nothing lit.
    EXPECT_LT (accentShare (image, { 475, 186, 216, 216 }, 1.0f), 0.02f);
}
#endif
