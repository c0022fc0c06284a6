// kr-render --editor-png with the set-up options of a render (--state,
// --program, --preset, --param) and the editor theme (--editor-theme), run
// under a virtual display of its own; the pictures are read back and compared
// with the theme table and with each other.
#include "KrRenderRun.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

#ifdef KR_HAVE_ALL_PLUGINS
using namespace kr::render::testing;

namespace
{
// The picture of the Phasoscope editor with the given options; invalid when
// there is no virtual display (the test is then skipped).
struct Picture
{
    juce::Image image;
    Run run;
};

Picture phasoscopePicture (const juce::String& name, const juce::StringArray& options)
{
    const auto png = temporaryFolder().getChildFile (name + ".png");
    png.deleteFile();
    juce::StringArray arguments { bundle ("Phasoscope"), "--editor-png", png.getFullPathName() };
    arguments.addArray (options);
    Picture picture;
    picture.run = runKrRenderWithDisplay (arguments);
    if (picture.run.exitCode == 0)
        picture.image = juce::ImageFileFormat::loadFrom (png);
    return picture;
}

#define KR_PICTURE_OR_SKIP(picture)                                                    \
    if ((picture).run.exitCode == 77)                                                  \
        GTEST_SKIP() << "no virtual display: " << (picture).run.output;                \
    ASSERT_EQ ((picture).run.exitCode, 0) << (picture).run.output;                     \
    ASSERT_TRUE ((picture).image.isValid()) << (picture).run.output

juce::Colour mostCommonColour (const juce::Image& image)
{
    std::map<juce::uint32, int> counts;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ++counts[data.getPixelColour (x, y).getARGB()];
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second)
            best = it;
    return juce::Colour (best->first);
}

// Where the Phasoscope editor (1000 x 480 at scale 1) shows its settings
// without a signal: the title bar with the program name, and the LINE, FADE,
// BLUR and ZOOM knobs with their values. The meters below and beside them show
// whether the plug-in has processed anything, which is no setting.
const juce::Rectangle<int> phasoscopeSettingsAreas[] = { { 0, 0, 1000, 70 }, { 0, 120, 400, 90 } };

// The share of pixels (0..1) of the settings areas of two same-sized pictures
// that differ by more than a trace in any channel.
double differingShare (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getWidth() != 1000 || a.getHeight() != 480)
        return 1.0;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    int differing = 0, compared = 0;
    for (const auto& area : phasoscopeSettingsAreas)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                ++compared;
                const auto p = da.getPixelColour (x, y), q = db.getPixelColour (x, y);
                if (std::abs (p.getRed() - q.getRed()) > 24 || std::abs (p.getGreen() - q.getGreen()) > 24
                    || std::abs (p.getBlue() - q.getBlue()) > 24)
                    ++differing;
            }
    return (double) differing / (double) compared;
}

bool sameColour (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
           && std::abs (a.getBlue() - b.getBlue()) <= 2;
}

juce::String hex (juce::Colour colour)
{
    return colour.toDisplayString (false);
}

juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".config/Kestrune/KR_Phasoscope_v1_settings.xml");
}
} // namespace

TEST (KrRenderEditorPng, AnUnknownThemeIsRefusedWithTheListOfThemes)
{
    for (const auto* theme : { "33", "-1", "1.5", "No such theme", "Lime" })
    {
        SCOPED_TRACE (theme);
        const auto png = temporaryFolder().getChildFile ("refused-theme.png");
        const auto run = runKrRender ({ bundle ("Phasoscope"), "--editor-png", png.getFullPathName(), "--editor-theme", theme });
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains ("--editor-theme takes a theme number from 0 to 32 or a theme name")) << run.output;
        for (int i = 0; i < LookAndFeel_KR::numThemes; ++i)
            EXPECT_TRUE (run.output.contains (juce::String (i) + " " + LookAndFeel_KR::getThemeName (i))) << run.output;
        EXPECT_FALSE (png.exists());
    }

    // --help lists them as well.
    const auto help = runKrRender ({ "--help" });
    EXPECT_TRUE (help.output.contains ("--editor-theme")) << help.output;
    EXPECT_TRUE (help.output.contains ("32 Chique dark")) << help.output;
}

TEST (KrRenderEditorPng, TheEditorOpensInTheThemeGivenByNumberOrName)
{
    const bool hadSettings = settingsFile().existsAsFile();
    const auto settingsBefore = hadSettings ? settingsFile().loadFileAsString() : juce::String();

    struct Case
    {
        const char* theme;
        int index;
    };
    const Case cases[] = {
        { "hIgH cOnTrAsT", 17 }, // light: white background
        { "3", 3 },              // dark: Charcoal
        { " chique dark ", 32 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.theme);
        const auto picture = phasoscopePicture ("theme", { "--editor-theme", c.theme });
        KR_PICTURE_OR_SKIP (picture);
        // The editor's background fills most of it, in the theme's own colour.
        const auto expected = LookAndFeel_KR::getThemeColours (c.index).background;
        const auto found = mostCommonColour (picture.image);
        EXPECT_TRUE (sameColour (found, expected)) << "found " << hex (found) << ", theme " << c.index << " has " << hex (expected);
    }

    // Nothing was written to the user's settings.
    EXPECT_EQ (settingsFile().existsAsFile(), hadSettings);
    if (hadSettings)
        EXPECT_EQ (settingsFile().loadFileAsString(), settingsBefore);

    // The picture goes through a link to the file the link names.
    const auto real = temporaryFolder().getChildFile ("linked-picture.png");
    const auto link = temporaryFolder().getChildFile ("picture-link.png");
    real.deleteFile();
    link.deleteFile();
    ASSERT_TRUE (real.replaceWithText ("old"));
    ASSERT_EQ (::symlink (real.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    const auto linked = runKrRenderWithDisplay ({ bundle ("Phasoscope"), "--editor-png", link.getFullPathName() });
    ASSERT_EQ (linked.exitCode, 0) << linked.output;
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (real).isValid());
}

TEST (KrRenderEditorPng, TheSetUpOptionsReachTheEditorAsBeforeARender)
{
    // All in one theme, so only the set-up differs. Program 3 of the bank
    // ("Faded blur") differs from the default in four knobs and its name.
    const juce::StringArray theme { "--editor-theme", "Charcoal" };
    const auto withTheme = [&theme] (juce::StringArray options)
    {
        options.addArray (theme);
        return options;
    };

    const auto standard = phasoscopePicture ("default", theme);
    KR_PICTURE_OR_SKIP (standard);
    const auto program = phasoscopePicture ("program", withTheme ({ "--program", "3" }));
    KR_PICTURE_OR_SKIP (program);
    const auto preset = phasoscopePicture ("preset", withTheme ({ "--preset", "Factory/Presets/Faded blur" }));
    KR_PICTURE_OR_SKIP (preset);
    const auto zoomed = phasoscopePicture ("program-param", withTheme ({ "--program", "3", "--param", "Zoom=50" }));
    KR_PICTURE_OR_SKIP (zoomed);

    // The state a render leaves with the same options gives the same editor.
    const auto state = temporaryFolder().getChildFile ("program-param.state");
    const auto render = runKrRender ({ bundle ("Phasoscope"), "--program", "3", "--param", "Zoom=50", "--seconds", "0.1",
                                       "--save-state", state.getFullPathName() });
    ASSERT_EQ (render.exitCode, 0) << render.output;
    const auto fromState = phasoscopePicture ("state", withTheme ({ "--state", state.getFullPathName() }));
    KR_PICTURE_OR_SKIP (fromState);

    // Measured here: 0.8 % of the settings areas change with the program, 0.2 %
    // with the zoom; the same settings reached another way change nothing.
    const auto program_standard = differingShare (program.image, standard.image);
    const auto preset_program = differingShare (preset.image, program.image);
    const auto zoomed_program = differingShare (zoomed.image, program.image);
    const auto state_zoomed = differingShare (fromState.image, zoomed.image);
    EXPECT_GT (program_standard, 0.004) << "--program did not reach the editor";
    EXPECT_LT (preset_program, 0.0002) << "the program file and the bank's program differ";
    EXPECT_GT (zoomed_program, 0.001) << "--param did not reach the editor";
    EXPECT_LT (state_zoomed, 0.0002) << "--state gave another editor than the options it was saved with";

    // Bad set-up is refused before any editor opens, as before a render.
    const auto refused = runKrRenderWithDisplay ({ bundle ("Phasoscope"), "--editor-png",
                                                   temporaryFolder().getChildFile ("refused.png").getFullPathName(), "--param",
                                                   "Zoom=banana" });
    EXPECT_EQ (refused.exitCode, 2) << refused.output;
    EXPECT_TRUE (refused.output.contains ("\"banana\" is not a value of parameter \"Zoom\"")) << refused.output;
    EXPECT_FALSE (temporaryFolder().getChildFile ("refused.png").exists());
}
#endif
