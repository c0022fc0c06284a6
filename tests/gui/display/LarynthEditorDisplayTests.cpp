// The voice pitch shifter's editor from its built VST3 bundle, opened through
// kr-render --editor-png while a signal plays: at scales 1 and 2 the window has
// its 900 x 600 size, the LFO panels, the equaliser and the snapshot pads are
// painted. The PNG files are written to the build folder for a person to look at.
#include <EditorPngCommand.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#include <set>

#if defined(KR_VST3_BUNDLE_Larynth)
namespace
{
juce::Image runCommand (const juce::String& name, float scale)
{
    const auto png = krtest::guiPngFolder().getChildFile (name + ".png");
    png.deleteFile();
    juce::StringArray args { juce::String (KR_VST3_BUNDLE_Larynth), juce::String ("--editor-png"), png.getFullPathName(),
                             juce::String ("--editor-scale"), juce::String (scale) };
    EXPECT_EQ (kr::render::runEditorPngCommand (args), 0);
    return juce::ImageFileFormat::loadFrom (png);
}

// Distinct colours in an area (window pixels at scale 1): a painted panel has
// many, an empty one a few.
int distinctColours (const juce::Image& image, juce::Rectangle<int> area, float scale)
{
    std::set<juce::uint32> colours;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            colours.insert (krtest::probe (image, (float) x + 0.5f, (float) y + 0.5f, scale).getARGB());
    return (int) colours.size();
}
} // namespace

TEST (LarynthEditorOnDisplay, OpensAtItsSizeAndPaintsEveryArea)
{
    struct Area
    {
        const char* what;
        juce::Rectangle<int> bounds;
    } areas[] = {
        { "title bar", { 0, 0, 900, 72 } },
        { "LFO panel A", { 12, 72, 270, 264 } },
        { "equaliser", { 300, 73, 300, 174 } },
        { "snapshot pads", { 336, 390, 228, 198 } },
        { "button section B", { 618, 354, 270, 234 } },
    };
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = runCommand ("larynth-editor-vst3-scale" + juce::String ((int) scale), scale);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), (int) (900 * scale));
        EXPECT_EQ (image.getHeight(), (int) (600 * scale));
        for (const auto& area : areas)
            EXPECT_GT (distinctColours (image, area.bounds, scale), 8) << area.what;
    }
}
#endif
