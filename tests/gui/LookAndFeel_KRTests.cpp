/*
 * Compares the colours, the dark or light verdict, the fonts and the constructor's side effect of
 * LookAndFeel_KR with expected values. Two tables carry the colour expectations: themeTable holds
 * five colours for each theme, standardTable gives each JUCE colour id a role, and
 * expectedStandardColour turns a theme and a role into the colour to expect. isLightThemeIndex is
 * a list kept by hand that feeds both the piano key colours and the expected isDarkTheme answer,
 * so a new light theme needs an entry there as well as a table row. Each test builds its own
 * look-and-feel, but the typeface and the Desktop default are shared by the whole process.
 */
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <gtest/gtest.h>
#include <juce_audio_utils/juce_audio_utils.h>

namespace
{
using LF = LookAndFeel_KR;

struct ThemeRow
{
    // The indices run from 0 to 32 without a gap and go to setTheme as they are, which makes -1
    // and 33 the nearest values out of range.
    int index;
    const char* name;
    // Packed as 0xAARRGGBB, the form getARGB returns, so a mismatch is exact and not a matter of
    // rounding. The order is relied on twice, by themeIds and by the c (0) to c (4) lookups in
    // expectedStandardColour; moving a column means changing both.
    juce::uint32 colours[5]; // background, panel, text, accent, secondary text
};

// Worked out with a separate script that follows JUCE 7.0.5's Colour arithmetic
// in single precision (HSB conversion, brighter, darker, halves rounded to even);
// the derived cells of themes 15 and 20 are also given by hand in the issue.
const ThemeRow themeTable[] = {
    { 0, "Lime bitters", { 0xff161610, 0xff2e2e29, 0xffe3e3e2, 0xffb5c38e, 0xff999992 } },
    { 1, "Honey lust", { 0xff191a1a, 0xff40403e, 0xfffaf1e1, 0xffd57400, 0xffd1d9c4 } },
    { 2, "Midnight blues", { 0xff0e1616, 0xff2d2e31, 0xffdce0e5, 0xffa2bfc8, 0xffbabbbb } },
    { 3, "Charcoal", { 0xff07090b, 0xff181a1c, 0xffccd9d9, 0xffe06c00, 0xff999c9c } },
    { 4, "Espresso", { 0xff100805, 0xff1d1715, 0xfff2f1f1, 0xffbd7b50, 0xffa8a7a7 } },
    { 5, "Berry & mint", { 0xff16181f, 0xff2c313f, 0xffffffff, 0xff8aaf57, 0xff97b5c5 } },
    { 6, "Roquefort", { 0xff121615, 0xff383c3a, 0xffc2cdc7, 0xff94d4b4, 0xff99a29d } },
    { 7, "Avocado", { 0xff0d140b, 0xff192614, 0xfffdeed6, 0xfff9c8af, 0xff987f73 } },
    { 8, "Persimmon", { 0xff14161a, 0xff34373c, 0xffe8e8e8, 0xffffa721, 0xffb3cac9 } },
    { 9, "Lemon", { 0xff191919, 0xff2e2e2e, 0xffffffff, 0xffd4c753, 0xffb9b9b5 } },
    { 10, "Rainy day", { 0xff17191c, 0xff303740, 0xffeaeaeb, 0xff5fa9cd, 0xffb7b9bc } },
    { 11, "Ice blue", { 0xff181e21, 0xff2d3941, 0xffd3dfe6, 0xff04dedf, 0xff7d9fb5 } },
    { 12, "Oysters", { 0xffc9c5bb, 0xffc3bfb4, 0xff000000, 0xff0f5d79, 0xff1b1a18 } },
    { 13, "Mocha latte", { 0xffeae8e8, 0xffdddbdb, 0xff000000, 0xff7e3e22, 0xff453630 } },
    { 14, "Olive", { 0xffececec, 0xffe0e0e0, 0xff000000, 0xff5f6c18, 0xff3d4338 } },
    { 15, "Winter snow", { 0xffefefef, 0xffe8e8e8, 0xff000000, 0xff395aa3, 0xff505050 } },
    { 16, "Minimal", { 0xffffffff, 0xffe8e8e8, 0xff505355, 0xff677b38, 0xff82878a } },
    { 17, "High contrast", { 0xffffffff, 0xfff0f0f0, 0xff000000, 0xff306090, 0xff202020 } },
    { 18, "Orange", { 0xff14161a, 0xff2b2d32, 0xffe8e8e8, 0xffd37e15, 0xffd3903d } },
    { 19, "Starry night", { 0xff101215, 0xff242a34, 0xfff0f8ff, 0xff8ed3ed, 0xffb9cecd } },
    { 20, "Graphite", { 0xffd3d0c7, 0xffbcbab5, 0xff000000, 0xff393939, 0xff5e5d5c } },
    { 21, "Crema", { 0xfff6f0e5, 0xffdfd7cd, 0xff515045, 0xffb35921, 0xff717963 } },
    { 22, "Aqua", { 0xff00030a, 0xff2f343e, 0xffced4e1, 0xff64c0e0, 0xff9f98a2 } },
    { 23, "Sepia", { 0xff1a1402, 0xff2d2112, 0xfffdf8e7, 0xffd7b295, 0xffa0987e } },
    { 24, "Taupe gray", { 0xff181818, 0xff383838, 0xfffff0f0, 0xffffd080, 0xff909090 } },
    { 25, "Soil", { 0xff161516, 0xff2a292b, 0xffeaeaef, 0xffc7bfcb, 0xff99989a } },
    { 26, "Metal", { 0xff1b1b1b, 0xff3f3e3d, 0xffdfd8d7, 0xfffd9f4c, 0xff8f8f8f } },
    { 27, "Lavender", { 0xff191b20, 0xff414550, 0xffedecef, 0xffe75c5e, 0xffaaaad4 } },
    { 28, "Aubergine", { 0xff141111, 0xff3b3332, 0xfffff0f0, 0xffaac260, 0xffa89286 } },
    { 29, "Mint", { 0xff151618, 0xff2a2d31, 0xffd4d8de, 0xff9dc9d4, 0xff8590a1 } },
    { 30, "Delft Blue", { 0xff0d0e10, 0xff1c2029, 0xfff2f2f3, 0xff48b9f1, 0xffcbcdcf } },
    { 31, "Delft Orange", { 0xff0d0e10, 0xff1c2029, 0xfff2f2f3, 0xffe06c00, 0xffcbcdcf } },
    { 32, "Chique dark", { 0xff101010, 0xff2e2e2e, 0xfffff0f0, 0xffffd080, 0xff909090 } },
};

// Must stay in the order of ThemeRow::colours, because the theme test walks both arrays with the
// same i.
const int themeIds[5] = { LF::backgroundColourId, LF::panelColourId, LF::textColourId, LF::accentColourId,
                          LF::secondaryTextColourId };

// The first five roles are a theme's own colours; the others are fixed, derived from one of them,
// or chosen by whether the theme is dark. The enumerators are unscoped, so short names such as
// text and panel are visible in the whole file, and a local variable of the same name hides them.
enum Role
{
    bg,
    panel,
    text,
    accent,
    sec,
    clear,
    textQuarter,
    keyOverlay,
    whiteKey,
    blackKey
};

struct StandardRow
{
    // A plain int, because JUCE declares its colour ids in a separate enum inside each component
    // class and they share no other type.
    int id;
    Role role;
};

// Every JUCE colour id the look-and-feel takes from its theme.
const StandardRow standardTable[] = {
    { juce::TextButton::buttonColourId, clear },
    { juce::TextButton::buttonOnColourId, panel },
    { juce::TextButton::textColourOffId, sec },
    { juce::TextButton::textColourOnId, text },
    { juce::ToggleButton::textColourId, text },
    { juce::TextEditor::backgroundColourId, bg },
    { juce::TextEditor::textColourId, accent },
    { juce::TextEditor::highlightColourId, accent },
    { juce::TextEditor::highlightedTextColourId, bg },
    { juce::TextEditor::outlineColourId, sec },
    { juce::CaretComponent::caretColourId, sec },
    { juce::ResizableWindow::backgroundColourId, bg },
    { juce::Slider::backgroundColourId, bg },
    { juce::Slider::textBoxBackgroundColourId, bg },
    { juce::Slider::textBoxHighlightColourId, accent },
    { juce::Slider::textBoxOutlineColourId, sec },
    { juce::Slider::textBoxTextColourId, sec },
    { juce::Label::textColourId, text },
    { juce::Label::backgroundColourId, bg },
    { juce::Label::outlineColourId, sec },
    { juce::ComboBox::textColourId, text },
    { juce::PopupMenu::backgroundColourId, panel },
    { juce::PopupMenu::textColourId, text },
    { juce::PopupMenu::headerTextColourId, text },
    { juce::PopupMenu::highlightedTextColourId, text },
    { juce::PopupMenu::highlightedBackgroundColourId, textQuarter },
    { juce::AlertWindow::backgroundColourId, bg },
    { juce::AlertWindow::textColourId, text },
    { juce::AlertWindow::outlineColourId, sec },
    { juce::TabbedComponent::backgroundColourId, bg },
    { juce::TabbedComponent::outlineColourId, bg },
    { juce::TabbedButtonBar::tabOutlineColourId, bg },
    { juce::TabbedButtonBar::frontOutlineColourId, bg },
    { juce::TabbedButtonBar::frontTextColourId, text },
    { juce::TabbedButtonBar::tabTextColourId, sec },
    { juce::ListBox::backgroundColourId, panel },
    { juce::ListBox::outlineColourId, accent },
    { juce::ListBox::textColourId, sec },
    { juce::ScrollBar::trackColourId, panel },
    { juce::ScrollBar::thumbColourId, sec },
    { juce::TooltipWindow::backgroundColourId, panel },
    { juce::TooltipWindow::textColourId, text },
    { juce::PropertyComponent::backgroundColourId, bg },
    { juce::PropertyComponent::labelTextColourId, sec },
    { juce::TableHeaderComponent::backgroundColourId, panel },
    { juce::TableHeaderComponent::highlightColourId, accent },
    { juce::TableHeaderComponent::outlineColourId, sec },
    { juce::TableHeaderComponent::textColourId, text },
    { juce::MidiKeyboardComponent::whiteNoteColourId, whiteKey },
    { juce::MidiKeyboardComponent::blackNoteColourId, blackKey },
    { juce::MidiKeyboardComponent::shadowColourId, bg },
    { juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, keyOverlay },
    { juce::MidiKeyboardComponent::keyDownOverlayColourId, accent },
};

bool isLightThemeIndex (int index)
{
    // Written out by hand and not computed from the table, so that it is an independent check on
    // isDarkTheme. Themes 18 and 19 lie between the light ones but are dark: 18 has background
    // 0xff14161a under text 0xffe8e8e8. An index outside the table counts as dark.
    return (index >= 12 && index <= 17) || index == 20 || index == 21;
}

juce::Colour expectedStandardColour (const ThemeRow& theme, Role role)
{
    // Indexes the colours in ThemeRow order: 0 background, 1 panel, 2 text, 3 accent, 4 secondary
    // text.
    const auto c = [&theme] (int i)
    { return juce::Colour (theme.colours[i]); };
    const bool dark = ! isLightThemeIndex (theme.index);
    switch (role)
    {
        case bg: return c (0);
        case panel: return c (1);
        case text: return c (2);
        case accent: return c (3);
        case sec: return c (4);
        case clear: return juce::Colour (0x00000000);
        // Only the alpha is replaced: the text 0xffe3e3e2 of theme 0 becomes 0x40e3e3e2, about a
        // quarter opaque. The cast picks the byte overload of withAlpha; a bare int would fit the
        // byte and the float overload equally well and not compile.
        case textQuarter: return c (2).withAlpha ((juce::uint8) 0x40);
        case keyOverlay: return juce::Colour (0x60808080);
        // White keys need the lighter colour of the pair, which is the text in a dark theme and
        // the background in a light one: 0xffe3e3e2 for theme 0, 0xffc9c5bb for theme 12.
        case whiteKey: return dark ? c (2) : c (0);
        // The light themes use the secondary text here, not the text: theme 12 gives 0xff1b1a18,
        // while its text is pure black. Theme 0, a dark one, gives its background 0xff161610.
        case blackKey: return dark ? c (0) : c (4);
    }
    // Reached only with a value that is no enumerator; a default Colour is transparent black, the
    // same as the clear role.
    return {};
}

// Counts calls of the virtual theme update, to see which version runs when.
class CountingLookAndFeel : public LookAndFeel_KR
{
public:
    // Counts first and then forwards to the base version, without which setTheme would change the
    // index but leave the old colours in place and the colour checks on this class would fail.
    void updateThemeColours() override
    {
        ++updates;
        LookAndFeel_KR::updateThemeColours();
    }
    int updates = 0;
};
} // namespace

TEST (LookAndFeel_KR, EveryThemeGivesItsFiveColoursAndName)
{
    LookAndFeel_KR lookAndFeel;
    for (const auto& row : themeTable)
    {
        SCOPED_TRACE (juce::String ("theme ") + juce::String (row.index) + " " + row.name);
        // A new object already shows theme 0, so for the first row this call changes nothing and
        // the row checks the colours set by the constructor. The one object then goes through all
        // the other themes, so a colour left over from the theme before shows up as a mismatch.
        lookAndFeel.setTheme (row.index);
        EXPECT_EQ (lookAndFeel.getTheme(), row.index);
        EXPECT_EQ (LookAndFeel_KR::getThemeName (row.index), juce::String::fromUTF8 (row.name));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (lookAndFeel.findColour (themeIds[i]).getARGB(), row.colours[i]) << "colour " << i;
    }
}

TEST (LookAndFeel_KR, EveryStandardJuceColourFollowsItsThemeColourInEveryTheme)
{
    LookAndFeel_KR lookAndFeel;
    for (const auto& theme : themeTable)
    {
        // Again one object for all themes: an id that is set only at construction would pass for
        // theme 0 and fail from theme 1 on.
        lookAndFeel.setTheme (theme.index);
        for (const auto& row : standardTable)
            EXPECT_EQ (lookAndFeel.findColour (row.id), expectedStandardColour (theme, row.role))
                << "theme " << theme.index << ", colour id 0x" << juce::String::toHexString (row.id);
    }
}

TEST (LookAndFeel_KR, ColourIdsJuceDoesNotMapKeepTheirDefaults)
{
    LookAndFeel_KR lookAndFeel;
    juce::LookAndFeel_V2 plain;
    // A change of theme comes before the comparison, so the ids have to survive an update and not
    // just the constructor.
    lookAndFeel.setTheme (20);
    // None of these four ids is in standardTable; one that gains a role there has to leave this
    // list. The casts give the braced list a single element type, since the ids belong to
    // different enums and the loop could not deduce one.
    for (int id : { (int) juce::Slider::thumbColourId, (int) juce::ComboBox::backgroundColourId,
                    (int) juce::GroupComponent::outlineColourId, (int) juce::ProgressBar::foregroundColourId })
        EXPECT_EQ (lookAndFeel.findColour (id), plain.findColour (id)) << juce::String::toHexString (id);
}

TEST (LookAndFeel_KR, DarkExactlyForTheThemesWithABackgroundDarkerThanTheirText)
{
    LookAndFeel_KR lookAndFeel;
    for (const auto& row : themeTable)
    {
        lookAndFeel.setTheme (row.index);
        // Theme 16 is a case for light, with a white background under text 0xff505355; theme 0 is
        // one for dark, with 0xff161610 under 0xffe3e3e2.
        EXPECT_EQ (lookAndFeel.isDarkTheme(), ! isLightThemeIndex (row.index)) << "theme " << row.index;
    }
}

TEST (LookAndFeel_KR, DarkWhenTheThemeColoursAreMissing)
{
    // A stock JUCE look-and-feel knows none of the ids that LookAndFeel_KR adds, so both colours
    // the verdict needs start out missing.
    juce::LookAndFeel_V2 withoutThemeColours;
    EXPECT_TRUE (LookAndFeel_KR::isDarkThemeOf (withoutThemeColours));

    // White alone would suggest a light theme, so this step shows that one colour is not enough to
    // leave the dark default.
    withoutThemeColours.setColour (LookAndFeel_KR::backgroundColourId, juce::Colours::white);
    EXPECT_TRUE (LookAndFeel_KR::isDarkThemeOf (withoutThemeColours)) << "the text colour is still missing";

    withoutThemeColours.setColour (LookAndFeel_KR::textColourId, juce::Colours::black);
    EXPECT_FALSE (LookAndFeel_KR::isDarkThemeOf (withoutThemeColours));
}

TEST (LookAndFeel_KR, AnIndexOutOfRangePaintsAsThemeZero)
{
    LookAndFeel_KR reference; // theme 0
    // One below the range, the first above it, and one far above it.
    for (int index : { -1, 33, 1000 })
    {
        LookAndFeel_KR lookAndFeel;
        // Has to be true for the rest to mean anything: a new object paints theme 0 anyway, so a
        // call that was simply refused would pass all the colour checks below.
        ASSERT_TRUE (lookAndFeel.setTheme (index));
        EXPECT_EQ (lookAndFeel.getTheme(), index) << "the index itself is kept";
        EXPECT_EQ (LookAndFeel_KR::getThemeName (index), "Lime bitters");
        for (int id : themeIds)
            EXPECT_EQ (lookAndFeel.findColour (id), reference.findColour (id)) << index;
        for (const auto& row : standardTable)
            EXPECT_EQ (lookAndFeel.findColour (row.id), reference.findColour (row.id)) << index;
    }
}

TEST (LookAndFeel_KR, SetThemeWithTheCurrentIndexChangesNothing)
{
    CountingLookAndFeel lookAndFeel;
    // A virtual call made while the base is being constructed runs the base version, as the
    // derived part does not exist yet. The count therefore covers setTheme calls only.
    EXPECT_EQ (lookAndFeel.updates, 0) << "the base constructor runs its own update, not the override";

    // Theme 0 is current from construction on, so even the first call can be one without a change.
    EXPECT_FALSE (lookAndFeel.setTheme (0));
    EXPECT_EQ (lookAndFeel.updates, 0);

    // The return value and the count go together: true with exactly one update, false with none.
    // Theme 12 is a light theme, so its black text cannot be mistaken for the light text of theme
    // 0.
    EXPECT_TRUE (lookAndFeel.setTheme (12));
    EXPECT_EQ (lookAndFeel.updates, 1);
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), juce::Colour (0xff000000)) << "standard ids follow at once";
    EXPECT_EQ (lookAndFeel.findColour (juce::ListBox::outlineColourId), juce::Colour (0xff0f5d79));

    EXPECT_FALSE (lookAndFeel.setTheme (12));
    EXPECT_EQ (lookAndFeel.updates, 1);
}

TEST (LookAndFeel_KR, FontHeightsFollowTheRule)
{
    struct Row
    {
        // Heights up to 16 lose 1, those above lose 2, and the result is raised to 1 if it falls
        // below. The step at 16 makes a slightly larger request give a smaller font: 16 gives 15,
        // but 16.5 gives 14.5.
        float asked, expected;
    };
    const Row rows[] = {
        { 16.0f, 15.0f }, // 16 is not above 16: minus 1
        { 16.5f, 14.5f }, // above 16: minus 2
        { 30.0f, 28.0f },
        { 2.0f, 1.0f },
        { 1.5f, 1.0f }, // never below 1
        { 0.0f, 1.0f },
        { -4.0f, 1.0f },
    };

    LookAndFeel_KR lookAndFeel;
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ (lookAndFeel.getFontForHeight (row.asked).getHeight(), row.expected) << row.asked;
    // The integer form follows the same rule: 20 is above 16, so 20 - 2 = 18.
    EXPECT_FLOAT_EQ (lookAndFeel.getFontForIntHeight (20).getHeight(), 18.0f);
}

TEST (LookAndFeel_KR, FontIsTheEmbeddedTypefaceCreatedOncePerProcess)
{
    LookAndFeel_KR first, second;
    const auto shared = LookAndFeel_KR::getEmbeddedTypeface();
    // Fatal on failure, because the next lines dereference the pointer.
    ASSERT_NE (shared, nullptr);
    EXPECT_EQ (shared->getName(), "IBM Plex Sans Condensed");
    EXPECT_EQ (shared->getStyle(), "Medium");

    for (auto* lookAndFeel : { &first, &second })
    {
        const auto font = lookAndFeel->getFontForHeight (17.0f);
        // Compares pointers and not names, so a second copy of the same face would fail. Two
        // separate objects are asked, which rules out one typeface for each look-and-feel.
        EXPECT_EQ (font.getTypefacePtr(), shared) << "both fonts share the one typeface";
        EXPECT_EQ (font.getTypefaceName(), "IBM Plex Sans Condensed");
        EXPECT_EQ (font.getTypefaceStyle(), "Medium");
    }
    EXPECT_EQ (LookAndFeel_KR::getEmbeddedTypeface(), shared);
}

TEST (LookAndFeel_KR, EmbeddedTypefaceDrawsGlyphsOfItsOwn)
{
    // The embedded face is condensed: the same text is narrower than in JUCE's default sans face.
    LookAndFeel_KR lookAndFeel;
    const auto embedded = lookAndFeel.getFontForHeight (21.0f);
    // 19 is what the rule makes of the 21 asked for above, so both fonts have the same height and
    // the widths differ by the face alone.
    const auto fallback = juce::Font (19.0f);
    const auto text = juce::String ("Threshold Attack Release");
    // A face without glyphs could measure 0, which would pass the narrower-than check below; this
    // lower limit rules that out.
    EXPECT_GT (embedded.getStringWidthFloat (text), 50.0f);
    EXPECT_LT (embedded.getStringWidthFloat (text), fallback.getStringWidthFloat (text));
}

TEST (LookAndFeel_KR, ConstructingResetsTheDesktopDefaultLookAndFeel)
{
    juce::LookAndFeel_V2 other;
    // Installs a recognisable default first, so that the reset done by the constructor can be
    // seen.
    juce::Desktop::getInstance().setDefaultLookAndFeel (&other);
    {
        LookAndFeel_KR lookAndFeel;
        // The two checks together say that the constructor removes the earlier default and does
        // not put itself in its place.
        EXPECT_NE (&juce::Desktop::getInstance().getDefaultLookAndFeel(), &other);
        EXPECT_NE (&juce::Desktop::getInstance().getDefaultLookAndFeel(), static_cast<juce::LookAndFeel*> (&lookAndFeel));
    }
    // The Desktop outlives this test, so it is left with JUCE's own default for the tests that run
    // after it in the same process.
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
}
