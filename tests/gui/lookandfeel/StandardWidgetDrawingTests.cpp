// LookAndFeel_KR's overrides of JUCE's standard drawing methods, one table per
// family, painted into images and checked by probes at named points.
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/lookandfeel/PlatformTraits.h>

#include "ImageProbe.h"

#include <common/StubProcessor.h>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace
{
using krtest::coloursMatch;
using krtest::paintToImage;
using krtest::pixelMatches;
using krtest::probe;

// Expected colours are read from the same object that does the painting, so the tests check which
// colour id goes where and don't depend on the palette's actual values.
juce::Colour themeColour (const LookAndFeel_KR& lf, int id)
{
    return lf.findColour (id);
}

// The most opaque pixel of a region: for text, whose edge pixels are blended,
// its core shows the colour it was drawn in.
juce::Colour strongestPixel (const juce::Image& image, juce::Rectangle<int> region)
{
    // Starting from full transparency makes a region without ink return transparent black. The
    // comparison below is strict, so among equally opaque pixels the first one in row order wins.
    juce::Colour best (0x00000000);

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = image.getPixelAt (x, y);

    return best;
}

// In the tables this stands for "nothing was painted here". The tab tests also pass it as the tab
// background colour, so a tab's own colour can't be mistaken for something the look and feel drew.
const auto transparent = juce::Colour (0x00000000);

//==============================================================================
TEST (StandardWidgetDrawing, FontsAndSizes)
{
    LookAndFeel_KR lf;
    juce::ComboBox box;
    box.setSize (150, 24);
    juce::Label label ("l", "text");
    label.setSize (80, 20);
    // The empty texts matter: the width checks further down expect nothing but the fixed parts,
    // which stay the same whatever the font's metrics are.
    juce::TextButton textButton ("");
    juce::ToggleButton toggle ("");
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.addTab ("Tab", transparent, -1);

    // One measured value beside the one worked out by hand. The heights are taken while the table
    // is being built, so the components have to be sized before it.
    struct Case
    {
        const char* what;
        float height;
        float expected;
    };

    // The size correction has a step in it: 16 gives 15, a loss of 1, while the larger heights
    // lose 2, as in 20 to 18 and 30 to 28. The combo box row falls on the larger side, since 24 /
    // 1.4 is about 17.14 and gives about 15.14.
    const Case cases[] = {
        { "popup menu font: getFontForHeight (16)", lf.getPopupMenuFont().getHeight(), 15.0f },
        { "combo box 24 high: 24 / 1.4, above 16, less 2", lf.getComboBoxFont (box).getHeight(), 24.0f / 1.4f - 2.0f },
        { "label 20 high", lf.getLabelFont (label).getHeight(), 18.0f },
        { "text button 30 high", lf.getTextButtonFont (textButton, 30).getHeight(), 28.0f },
        { "tab 30 deep: 0.6 x 30 less 2", lf.getTabButtonFont (*bar.getTabButton (0), 30.0f).getHeight(), 16.0f },
    };

    // The float comparison allows for rounding in the last digits, which is needed because 24 /
    // 1.4 has no exact binary value.
    for (const auto& row : cases)
        EXPECT_FLOAT_EQ (row.height, row.expected) << row.what;

    EXPECT_EQ (lf.getPopupMenuFont().getTypefaceName(), "IBM Plex Sans Condensed");
    // This border of 4 on each side is the 8 that the popup item widths add in the next test.
    EXPECT_EQ (lf.getPopupMenuBorderSize(), 4);
    EXPECT_EQ (lf.getLabelBorderSize (label), juce::BorderSize<int> (0));
    EXPECT_EQ (lf.getTabButtonOverlap (30), 0);
    EXPECT_FALSE (lf.areScrollbarButtonsVisible());
    // Several expectations in these tests have this ratio written out as a plain 1.4, among them
    // the combo box font and the popup row heights. If the ratio changes, they have to change with
    // it.
    EXPECT_FLOAT_EQ (getRowToFontRatio(), 1.4f);

    // Text fitting with no text: only the fixed parts remain.
    EXPECT_EQ (lf.getTextButtonWidthToFitText (textButton, 24), 24);

    // Each pair is a button height and the width expected for it. Heights 20 and 40 both give 17 +
    // 9 = 26, so the part that follows the height has a ceiling; at 12 it is still below that and
    // gives 10 + 9 = 19.
    for (const auto& [height, width] : { std::pair { 20, 17 + 9 }, std::pair { 40, 17 + 9 }, std::pair { 12, 10 + 9 } })
    {
        // No row expects a width of 5, so a call that left the width alone would fail the check.
        toggle.setSize (5, height);
        lf.changeToggleButtonWidthToFitText (toggle);
        EXPECT_EQ (toggle.getWidth(), width) << "height " << height;
        EXPECT_EQ (toggle.getHeight(), height);
    }
}

//==============================================================================
TEST (StandardWidgetDrawing, PopupMenuItemSizes)
{
    LookAndFeel_KR lf;

    struct Case
    {
        const char* what;
        bool separator;
        int standardHeight;
        // Width and height come back through reference parameters, so a row holds both results of
        // a single call.
        int expectedWidth, expectedHeight;
    };

    // A separator is five times the standard height wide and half of it high. The odd row shows
    // that the width uses the height before halving: 5 x 23 = 115, whereas 10 x 11 would be 110.
    // For the empty item of height 28, 28 / 1.4 = 20, twice that is 40, and the borders add 8.
    const Case cases[] = {
        { "separator, standard height 0: 22 high items", true, 0, 110, 11 },
        { "separator, standard height 30", true, 30, 150, 15 },
        { "separator, odd height halves down", true, 23, 115, 11 },
        { "empty item, height 0: 2 x 22/1.4 rounded, two borders", false, 0, 31 + 8, 22 },
        { "empty item, height 28", false, 28, 40 + 8, 28 },
    };

    for (const auto& row : cases)
    {
        // Starting at -1, which no row expects, makes an output that is never written show up as a
        // failure.
        int w = -1, h = -1;
        lf.getIdealPopupMenuItemSize ({}, row.separator, row.standardHeight, w, h);
        EXPECT_EQ (w, row.expectedWidth) << row.what;
        EXPECT_EQ (h, row.expectedHeight) << row.what;
    }

    // Both calls below write to the same h, and its value is not looked at; this part is about
    // widths.
    int emptyWidth = 0, textWidth = 0, h = 0;
    lf.getIdealPopupMenuItemSize ({}, false, 0, emptyWidth, h);
    lf.getIdealPopupMenuItemSize ("Lowpass 24", false, 0, textWidth, h);
    // The exact text width depends on the font's metrics, so this is a lower bound: the ten
    // characters have to add more than 40 pixels to the empty item.
    EXPECT_GT (textWidth, emptyWidth + 40);
}

// Each row paints one item on a 200 x 22 image and then looks at four separate zones from left to
// right: tick, text, bare band and chevron. A change to the item's layout means moving these zones
// as well.
TEST (StandardWidgetDrawing, PopupMenuItemPainting)
{
    LookAndFeel_KR lf;
    const auto bg = themeColour (lf, LookAndFeel_KR::backgroundColourId);
    const auto text = themeColour (lf, LookAndFeel_KR::textColourId);
    const auto sec = themeColour (lf, LookAndFeel_KR::secondaryTextColourId);

    struct Case
    {
        const char* what;
        // The flags stand in the order in which drawPopupMenuItem takes them. They are all bool,
        // so a swapped pair would still compile and quietly test another case.
        bool separator, active, highlighted, ticked, submenu;
        juce::Colour expectedBand; // at (170, 11), between the text and the chevron
        bool expectTick, expectChevron;
        juce::Colour expectedText; // transparent: no text expected
    };

    // The two highlighted rows separate two rules: the band needs the item to be both active and
    // highlighted, while the brighter text colour follows the highlight alone. In the same way the
    // tick needs an active item.
    const Case cases[] = {
        { "plain", false, true, false, false, false, transparent, false, false, sec },
        { "highlighted: a band of bg at half alpha, text in the text colour", false, true, true, false, false,
          bg.withAlpha ((juce::uint8) 0x80), false, false, text },
        { "disabled highlighted: no band, but the text colour", false, false, true, false, false,
          transparent, false, false, text },
        { "ticked", false, true, false, true, false, transparent, true, false, sec },
        { "ticked but disabled: no tick", false, false, false, true, false, transparent, false, false, sec },
        { "submenu", false, true, false, false, true, transparent, false, true, sec },
        { "separator with every flag: nothing at all", true, true, true, true, true, transparent, false, false, transparent },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto image = paintToImage (200, 22, 1.0f, [&] (juce::Graphics& g)
                                         { lf.drawPopupMenuItem (g, { 0, 0, 200, 22 }, row.separator, row.active, row.highlighted, row.ticked,
                                                                 row.submenu, row.separator ? "" : "Item", {}, nullptr, nullptr); });

        if (row.separator)
        {
            // The separator is finished here, so the band, tick, chevron and text entries in its
            // row are not read.
            EXPECT_FALSE (krtest::hasInk (image));
            continue;
        }

        // x = 170 lies to the right of the text zone, which ends at 85, and to the left of the
        // chevron zone, which starts at 178, so the band is seen by itself.
        EXPECT_TRUE (pixelMatches (image, 170.0f, 11.0f, row.expectedBand));
        // The tick box lies left of the text, which starts at 1.35 fh + border = 25;
        // its strokes are more opaque than the half-alpha band.
        EXPECT_EQ (strongestPixel (image, { 4, 0, 20, 22 }).getAlpha() > 160, row.expectTick);
        // The limit of 160 lies between the band's alpha of 128 and a solid stroke's 255. The
        // highlighted row therefore counts as having no chevron although the band may tint this
        // zone.
        EXPECT_EQ (strongestPixel (image, { 178, 3, 12, 16 }).getAlpha() > 160, row.expectChevron);

        // Thin letter strokes may not reach full opacity anywhere, so the alpha is forced to 255
        // and the colour is compared on its own, with a tolerance of 8 for rounding.
        const auto textPixel = strongestPixel (image, { 25, 0, 60, 22 });
        EXPECT_TRUE (coloursMatch (textPixel.withAlpha ((juce::uint8) 255), row.expectedText, 8));
    }

    // A given text colour wins.
    const auto red = juce::Colour (0xffff0000);
    // The item is highlighted on purpose: without the given colour it would be drawn in the
    // theme's text colour, so red proves that the pointer takes precedence over the highlight too.
    const auto image = paintToImage (200, 22, 1.0f, [&] (juce::Graphics& g)
                                     { lf.drawPopupMenuItem (g, { 0, 0, 200, 22 }, false, true, true, false, false, "Item", {}, nullptr, &red); });
    EXPECT_TRUE (coloursMatch (strongestPixel (image, { 25, 0, 60, 22 }).withAlpha ((juce::uint8) 255), red, 8));
}

//==============================================================================
TEST (StandardWidgetDrawing, ScrollBars)
{
    LookAndFeel_KR lf;
    const auto sec = themeColour (lf, LookAndFeel_KR::secondaryTextColourId);
    juce::ScrollBar vertical (true);
    // A component refers to its look and feel without owning it. Here lf is declared before the
    // bars and so outlives them.
    vertical.setLookAndFeel (&lf);
    vertical.setSize (8, 100);

    // An 8 px bar: a 2 px thumb centred (x 3..5), rows 20..58 for start 20 and size 40.
    const auto image = paintToImage (8, 100, 1.0f, [&] (juce::Graphics& g)
                                     { lf.drawScrollbar (g, vertical, 0, 0, 8, 100, true, 20, 40, false, false); });
    // An alpha of 77 is about 0.3 of 255, so the thumb is translucent and its expected colour has
    // to carry that alpha.
    const auto thumb = sec.withAlpha ((juce::uint8) 77);

    struct Probe
    {
        float x, y;
        juce::Colour expected;
    };

    // The probes come in pairs around each edge of the thumb: x = 2.5 and 3.5 on the left, 4.5 and
    // 5.5 on the right, y = 19.5 and 22 at the top, 56 and 59.5 at the bottom. A shift or a wider
    // thumb thus fails on at least one side.
    const Probe probes[] = {
        { 3.5f, 40.0f, thumb },
        { 4.5f, 40.0f, thumb },
        { 2.5f, 40.0f, transparent },
        { 5.5f, 40.0f, transparent },
        { 4.0f, 19.5f, transparent },
        { 4.0f, 22.0f, thumb },
        { 4.0f, 56.0f, thumb },
        { 4.0f, 59.5f, transparent },
    };

    for (const auto& p : probes)
        EXPECT_TRUE (pixelMatches (image, p.x, p.y, p.expected));

    // An opaque bar gets the background first.
    vertical.setOpaque (true);
    const auto opaque = paintToImage (8, 100, 1.0f, [&] (juce::Graphics& g)
                                      { lf.drawScrollbar (g, vertical, 0, 0, 8, 100, true, 20, 40, false, false); });
    // The point (1, 5) is to the left of the thumb and above it, so it shows the background
    // without any blending.
    EXPECT_TRUE (pixelMatches (opaque, 1.0f, 5.0f, themeColour (lf, LookAndFeel_KR::backgroundColourId)));
    vertical.setLookAndFeel (nullptr);

    // A horizontal bar is JUCE's own, in the same colours.
    juce::LookAndFeel_V2 reference;
    // The reference class has its own default colours. Copying these two leaves the drawing itself
    // as the thing being compared.
    reference.setColour (juce::ScrollBar::thumbColourId, lf.findColour (juce::ScrollBar::thumbColourId));
    reference.setColour (juce::ScrollBar::trackColourId, lf.findColour (juce::ScrollBar::trackColourId));
    juce::ScrollBar horizontal (false);
    horizontal.setSize (100, 10);
    horizontal.setLookAndFeel (&lf);
    const auto ours = paintToImage (100, 10, 1.0f, [&] (juce::Graphics& g)
                                    { lf.drawScrollbar (g, horizontal, 0, 0, 100, 10, false, 30, 40, false, false); });
    // JUCE's drawing code looks the colours up through the bar, which asks its current look and
    // feel. The bar is therefore switched over before the reference paints.
    horizontal.setLookAndFeel (&reference);
    const auto juces = paintToImage (100, 10, 1.0f, [&] (juce::Graphics& g)
                                     { reference.drawScrollbar (g, horizontal, 0, 0, 100, 10, false, 30, 40, false, false); });
    horizontal.setLookAndFeel (nullptr);

    // With start 30 and size 40 the thumb runs from 30 to 70, so x = 5 and x = 95 test the track
    // and the other points the thumb, one of them close to its top edge. A tolerance of 0 demands
    // the same pixel values from both.
    for (const auto& point : { juce::Point<float> (5, 5), { 35, 5 }, { 50, 5 }, { 68, 2 }, { 95, 8 }, { 50, 0.5f } })
        EXPECT_TRUE (coloursMatch (probe (ours, point.x, point.y), probe (juces, point.x, point.y), 0))
            << point.toString();
}

//==============================================================================
struct NullEditor : juce::AudioProcessorEditor
{
    // Nothing is added to the base class: the combo box test just needs an object whose type is an
    // editor, to serve as the popup's parent.
    explicit NullEditor (juce::AudioProcessor& p)
        : juce::AudioProcessorEditor (p)
    {
    }
};

// The test goes through the box in three stages: how the label is laid out, what drawComboBox
// paints, and which popup options are built, first without an enclosing editor and then inside
// one.
TEST (StandardWidgetDrawing, ComboBox)
{
    LookAndFeel_KR lf;
    const auto panel = themeColour (lf, LookAndFeel_KR::panelColourId);
    const auto accent = themeColour (lf, LookAndFeel_KR::accentColourId);
    juce::ComboBox box;
    box.setLookAndFeel (&lf);
    box.addItem ("One", 1);
    box.addItem ("Two", 2);
    box.setSelectedId (2, juce::dontSendNotification);
    box.setBounds (0, 0, 150, 24);

    // The text from x = 28: 1.15 x 24 rounded.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    // Stops the test here when child 0 is not a label, since the lines below dereference the
    // pointer.
    ASSERT_NE (label, nullptr);
    // 1.15 x 24 = 27.6 rounds to 28, and the label takes the rest of the width, 150 - 28 = 122, at
    // full height.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (28, 0, 122, 24));
    EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (0));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 24.0f / 1.4f - 2.0f);

    // The arrow square (4, 4, 16, 16) in panel, its triangle in accent.
    const auto image = paintToImage (150, 24, 1.0f, [&] (juce::Graphics& g)
                                     { lf.drawComboBox (g, 150, 24, false, 150, 0, 0, 24, box); });

    struct Probe
    {
        const char* what;
        float x, y;
        juce::Colour expected;
    };

    // The square covers 4 to 20 in both directions, so 4.5 and 19.5 are just inside it and 3.5 and
    // 20.5 just outside. The point at 18.5 is still in the square but beside the triangle, which
    // shows that the triangle doesn't fill it.
    const Probe probes[] = {
        { "square, top left", 4.5f, 4.5f, panel },
        { "square, bottom right", 19.5f, 19.5f, panel },
        { "outside, above left", 3.5f, 3.5f, transparent },
        { "outside, below right", 20.5f, 20.5f, transparent },
        { "square, right of the triangle", 18.5f, 12.0f, panel },
        { "triangle", 12.0f, 11.0f, accent },
    };

    for (const auto& p : probes)
        EXPECT_TRUE (pixelMatches (image, p.x, p.y, p.expected)) << p.what;

    // The popup options, tested without showing a menu.
    auto options = lf.getOptionsForComboBoxPopupMenu (box, *label);
    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getParentComponent(), nullptr) << "no editor: JUCE's desktop menu";
    EXPECT_EQ (options.getMinimumWidth(), 150);
    // 24 x 1.4 = 33.6, and adding 0.5 gives 34.1, so cutting off the fraction rounds to the
    // nearest whole height.
    EXPECT_EQ (options.getStandardItemHeight(), 34) << "24 x 1.4 + 0.5, truncated";
    EXPECT_EQ (options.getMaximumNumColumns(), 1);
    // This is an item id, the one selected at the top of the test, and not a position in the list.
    EXPECT_EQ (options.getItemThatMustBeVisible(), 2);

    // The editor keeps a reference to its processor, so the processor is declared first and
    // destroyed last.
    krtest::StubProcessor processor;
    NullEditor editor (processor);
    juce::Component panelInEditor;
    editor.addAndMakeVisible (panelInEditor);
    // The box sits two levels below the editor, so a search that looked no further than the direct
    // parent would find the plain panel and fail.
    panelInEditor.addAndMakeVisible (box);
    // A new parent makes the box rebuild its label.
    label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    // The pointer fetched earlier belonged to the label that has been replaced, so it is looked up
    // afresh and checked again before use.
    ASSERT_NE (label, nullptr);
    options = lf.getOptionsForComboBoxPopupMenu (box, *label);
    EXPECT_EQ (options.getParentComponent(), &editor) << "the nearest enclosing editor";
    // The box was declared before the panel and outlives it, so it is taken out while both exist.
    // This changes its parent again, which is why label is not used after this line.
    panelInEditor.removeChildComponent (&box);
    box.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (StandardWidgetDrawing, Labels)
{
    LookAndFeel_KR lf;
    juce::Component parent;
    juce::Label label ("l", "Label");
    parent.addAndMakeVisible (label);
    // The look and feel is set on the parent and the label picks it up from there, as it does with
    // the enabled state tested below.
    parent.setLookAndFeel (&lf);
    parent.setBounds (0, 0, 100, 20);
    label.setBounds (0, 0, 100, 20);
    // The lambda captures by reference, so each call paints the label in the state it has at that
    // moment.
    auto paintLabel = [&]
    { return paintToImage (100, 20, 1.0f, [&] (juce::Graphics& g)
                           { lf.drawLabel (g, label); }); };

    const auto enabled = paintLabel();
    EXPECT_TRUE (coloursMatch (strongestPixel (enabled, { 0, 0, 100, 20 }).withAlpha ((juce::uint8) 255),
                               themeColour (lf, LookAndFeel_KR::secondaryTextColourId), 8))
        << "text in the content colour at rest, no background";
    // This point is in the top right corner, clear of the short text, where a background fill
    // would show.
    EXPECT_TRUE (pixelMatches (enabled, 95.0f, 2.0f, transparent));

    // The label's own enabled flag is left alone. JUCE treats a component as disabled when one of
    // its parents is, and the drawing has to follow that.
    parent.setEnabled (false);
    EXPECT_FALSE (krtest::hasInk (paintLabel())) << "a label in a disabled parent";
    // Enabled again so that in the next check the open editor is the one remaining reason for the
    // label to stay blank.
    parent.setEnabled (true);

    label.showEditor();
    // Without this the next check would say nothing about editing, so the test stops if the editor
    // did not open.
    ASSERT_TRUE (label.isBeingEdited());
    EXPECT_FALSE (krtest::hasInk (paintLabel())) << "a label behind its editor";
    label.hideEditor (true);
    parent.setLookAndFeel (nullptr);
}

// The fill method also changes the editor it is given: it sets the indents and the border to zero.
// Painting therefore has to come before those values are read.
TEST (StandardWidgetDrawing, TextEditorBackground)
{
    LookAndFeel_KR lf;
    juce::TextEditor editor;
    editor.setLookAndFeel (&lf);
    editor.setBounds (0, 0, 80, 20);
    // Indents and border start at values other than zero, so the zeros found afterwards must come
    // from the paint call.
    editor.setIndents (4, 6);
    editor.setBorder (juce::BorderSize<int> (2));

    auto image = paintToImage (80, 20, 1.0f, [&] (juce::Graphics& g)
                               { lf.fillTextEditorBackground (g, 80, 20, editor); });
    EXPECT_EQ (editor.getLeftIndent(), 0);
    EXPECT_EQ (editor.getTopIndent(), 0);
    EXPECT_EQ (editor.getBorder(), juce::BorderSize<int> (0));
    EXPECT_FALSE (krtest::hasInk (image)) << "a non-opaque editor gets no fill";

    editor.setOpaque (true);
    // The colour is set on the editor itself and belongs to no theme entry, so finding it in the
    // image shows that the editor's own setting is used.
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff123456));
    image = paintToImage (80, 20, 1.0f, [&] (juce::Graphics& g)
                          { lf.fillTextEditorBackground (g, 80, 20, editor); });
    EXPECT_TRUE (pixelMatches (image, 40.0f, 10.0f, juce::Colour (0xff123456)));
    editor.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (StandardWidgetDrawing, MethodsThatPaintNothing)
{
    LookAndFeel_KR lf;
    juce::TextEditor editor;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);

    // The methods take different arguments in different orders. Wrapping each in a function of the
    // graphics context alone lets one loop run them all. The lambdas hold references to the
    // objects above, which live until the test ends.
    const std::pair<const char*, std::function<void (juce::Graphics&)>> cases[] = {
        { "text editor outline", [&] (juce::Graphics& g)
          { lf.drawTextEditorOutline (g, 40, 40, editor); } },
        { "resizable frame", [&] (juce::Graphics& g)
          { lf.drawResizableFrame (g, 40, 40, juce::BorderSize<int> (4)); } },
        { "tab bar background", [&] (juce::Graphics& g)
          { lf.drawTabbedButtonBarBackground (bar, g); } },
        { "area behind the front tab", [&] (juce::Graphics& g)
          { lf.drawTabAreaBehindFrontButton (bar, g, 40, 40); } },
    };

    for (const auto& [what, paint] : cases)
        EXPECT_FALSE (krtest::hasInk (paintToImage (40, 40, 1.0f, paint))) << what;
}

// Both drawings are checked at points away from their edges, so neither check depends on the exact
// outline.
TEST (StandardWidgetDrawing, CornerResizerAndTooltip)
{
    LookAndFeel_KR lf;
    const auto sec = themeColour (lf, LookAndFeel_KR::secondaryTextColourId);
    const auto image = paintToImage (16, 16, 1.0f, [&] (juce::Graphics& g)
                                     { lf.drawCornerResizer (g, 16, 16, false, false); });
    // One probe sits near the bottom right corner, where the grip is drawn at about half alpha,
    // and the next near the opposite corner, which has to stay empty.
    EXPECT_TRUE (pixelMatches (image, 14.5f, 14.5f, sec.withAlpha ((juce::uint8) 128)));
    EXPECT_TRUE (pixelMatches (image, 1.5f, 1.5f, transparent));

    // The tooltip: panel background, outline and text from JUCE's tooltip colour ids.
    const auto tip = paintToImage (120, 24, 1.0f, [&] (juce::Graphics& g)
                                   { lf.drawTooltip (g, "Tip", 120, 24); });
    // x = 110 is well to the right of the short text and 10 pixels in from the outline, so the
    // plain panel colour is what shows there.
    EXPECT_TRUE (pixelMatches (tip, 110.0f, 12.0f, themeColour (lf, LookAndFeel_KR::panelColourId)));
}

//==============================================================================
TEST (StandardWidgetDrawing, ToggleButtons)
{
    LookAndFeel_KR lf;
    const auto text = themeColour (lf, LookAndFeel_KR::textColourId);
    const auto sec = themeColour (lf, LookAndFeel_KR::secondaryTextColourId);
    const auto bg = themeColour (lf, LookAndFeel_KR::backgroundColourId);
    const auto accent = themeColour (lf, LookAndFeel_KR::accentColourId);

    struct Case
    {
        const char* what;
        bool on, enabled;
        // Both points are tied to the 24 pixel button height used in the loop; with another height
        // the tick and the box would lie elsewhere.
        juce::Colour atTickElbow; // (11, 16.6): the tick's lower corner in a 24 px button
        juce::Colour atBoxEdge;   // (3, 12): the box outline
    };

    // The proportion says how far to move towards the background: 0.5 is an even mix with accent,
    // and 0.7 leaves 30 percent of the secondary text colour. The disabled row expects the same
    // colour at both points, which rules out a tick and an outline at once.
    const Case cases[] = {
        { "on: the tick in the text colour on the toggled fill", true, true, text, accent.interpolatedWith (bg, 0.5f) },
        { "off: no tick, the box outline at half alpha", false, true, transparent,
          sec.withAlpha ((juce::uint8) 128) },
        { "disabled on: no tick box, only the disabled fill", true, false, sec.interpolatedWith (bg, 0.7f),
          sec.interpolatedWith (bg, 0.7f) },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        // A new button for each row keeps the toggle and enabled states from carrying over.
        juce::ToggleButton button ("Sync");
        button.setLookAndFeel (&lf);
        button.setBounds (0, 0, 100, 24);
        button.setToggleState (row.on, juce::dontSendNotification);
        button.setEnabled (row.enabled);
        // Here the component paints itself, so the test also covers the way JUCE reaches the look
        // and feel, and not just a direct call to a drawing method.
        const auto image = paintToImage (button);
        // In the enabled rows these points can fall on thin strokes with blended edges, hence the
        // wide tolerance of 24.
        EXPECT_TRUE (pixelMatches (image, 11.0f, 16.6f, row.atTickElbow, 24));
        EXPECT_TRUE (pixelMatches (image, 3.0f, 12.0f, row.atBoxEdge, 24));
        button.setLookAndFeel (nullptr);
    }
}

//==============================================================================
TEST (StandardWidgetDrawing, TabFrontBarForEachOrientation)
{
    LookAndFeel_KR lf;
    // 0xcc is 204 of 255, an alpha of 0.8.
    const auto bar = themeColour (lf, LookAndFeel_KR::accentColourId).withAlpha ((juce::uint8) 0xcc);

    struct Probe
    {
        float x, y;
        bool inBar;
    };

    // The label gives the bar's rectangle as a formula. For 120 x 24 at the top, h/2 = 12 and w -
    // h = 96, so the bar runs from 12 to 108, and h - t = 22 puts it in the last two rows. The
    // probes sit half a pixel to either side of those limits.
    struct Case
    {
        const char* what;
        juce::TabbedButtonBar::Orientation orientation;
        int w, h;
        std::vector<Probe> probes;
    };

    // 120 x 24 across: t = 2, bar from 12 to 108; 24 x 120 down: t' = 2, bar from 12 to 108.
    const Case cases[] = {
        { "tabs at top: (h/2, h - t, w - h, t)", juce::TabbedButtonBar::TabsAtTop, 120, 24, { { 12.5f, 23.5f, true }, { 107.5f, 22.5f, true }, { 11.5f, 23.5f, false }, { 108.5f, 23.5f, false }, { 14.0f, 21.5f, false } } },
        { "tabs at bottom: (h/2, 0, w - h, t)", juce::TabbedButtonBar::TabsAtBottom, 120, 24, { { 12.5f, 0.5f, true }, { 107.5f, 1.5f, true }, { 11.5f, 0.5f, false }, { 14.0f, 2.5f, false } } },
        { "tabs at left: (0, w/2, t', h - w)", juce::TabbedButtonBar::TabsAtLeft, 24, 120, { { 0.5f, 12.5f, true }, { 1.5f, 107.5f, true }, { 0.5f, 11.5f, false }, { 2.5f, 14.0f, false }, { 0.5f, 108.5f, false } } },
        { "tabs at right: (w - t', w/2, t', h - w)", juce::TabbedButtonBar::TabsAtRight, 24, 120, { { 23.5f, 12.5f, true }, { 22.5f, 107.5f, true }, { 21.5f, 14.0f, false }, { 23.5f, 11.5f, false } } },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        juce::TabbedButtonBar tabs (row.orientation);
        tabs.setLookAndFeel (&lf);
        tabs.addTab ("A", transparent, -1);
        tabs.addTab ("B", transparent, -1);
        // Tab 0 becomes the front tab; the false suppresses the change message, which nothing here
        // listens for.
        tabs.setCurrentTabIndex (0, false);

        for (const int index : { 0, 1 })
        {
            auto& button = *tabs.getTabButton (index);
            // The size is set on the button directly, in place of the one the bar's layout gave
            // it, because the numbers in the table hold for exactly this size.
            button.setSize (row.w, row.h);
            const auto image = paintToImage (row.w, row.h, 1.0f, [&] (juce::Graphics& g)
                                             { lf.drawTabButton (button, g, false, false); });

            // Both tabs are checked at the same points. For the back tab each of them has to be
            // transparent, so the bar belongs to the front tab alone.
            for (const auto& p : row.probes)
                EXPECT_TRUE (pixelMatches (image, p.x, p.y, p.inBar && index == 0 ? bar : transparent))
                    << (index == 0 ? "front tab" : "back tab");
        }

        tabs.setLookAndFeel (nullptr);
    }
}

//==============================================================================
TEST (StandardWidgetDrawing, TableHeaderColumns)
{
    LookAndFeel_KR lf;
    const auto text = themeColour (lf, LookAndFeel_KR::textColourId);
    const auto accent = themeColour (lf, LookAndFeel_KR::accentColourId);
    const auto sec = themeColour (lf, LookAndFeel_KR::secondaryTextColourId);
    juce::TableHeaderComponent header;
    header.setLookAndFeel (&lf);

    // A 120 x 24 column: the arrows fit (96, 9.6, 6, 6). A triangle pointing up
    // has its base at the bottom of that square, one pointing down at its top.
    constexpr float baseLowY = 14.6f, baseHighY = 10.6f, baseX = 97.2f;

    struct Case
    {
        const char* what;
        int flags;
        bool over, down;
        juce::Colour expectedColour;
        // These two points tell the triangle's direction. Pointing up, it is about 5 wide at y =
        // 14.6, from 96.5 to 101.5, and covers x = 97.2; at y = 10.6 it is about 1 wide around x =
        // 99 and misses it. Pointing down, the two swap.
        bool lowerLeft, upperLeft;
    };

    // The pressed row also has the hover flag set and expects the secondary text colour, so
    // pressing takes precedence over hovering.
    const Case cases[] = {
        { "sorted forwards: one triangle, apex up", juce::TableHeaderComponent::sortedForwards, false, false, text, true, false },
        { "sorted backwards: apex down", juce::TableHeaderComponent::sortedBackwards, false, false, text, false, true },
        { "sorted and hovered: in accent", juce::TableHeaderComponent::sortedForwards, true, false, accent, true, false },
        { "sorted and pressed: in secondary text", juce::TableHeaderComponent::sortedForwards, true, true, sec, true, false },
        { "unsorted: no arrow", 0, false, false, text, false, false },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto image = paintToImage (120, 24, 1.0f, [&] (juce::Graphics& g)
                                         { lf.drawTableHeaderColumn (g, header, "Name", 1, 120, 24, row.over, row.down, row.flags); });

        // An alpha above 128 means that the triangle covers more than half of the probed spot, so
        // a faint blended edge does not count.
        EXPECT_EQ (probe (image, baseX, baseLowY).getAlpha() > 128, row.lowerLeft);
        EXPECT_EQ (probe (image, baseX, baseHighY).getAlpha() > 128, row.upperLeft);
        EXPECT_TRUE (coloursMatch (strongestPixel (image, { 6, 0, 60, 24 }).withAlpha ((juce::uint8) 255),
                                   row.expectedColour, 8))
            << "the name";
    }

    // Unsorted under the mouse: two small triangles, one above and one below the middle.
    const auto hovered = paintToImage (120, 24, 1.0f, [&] (juce::Graphics& g)
                                       { lf.drawTableHeaderColumn (g, header, "Name", 1, 120, 24, true, false, 0); });
    // Rows 9 to 11 and 13 to 15 are searched separately. Row 12, the middle of the 24 pixel
    // column, is left out, so there has to be ink on both sides of it.
    EXPECT_GT (strongestPixel (hovered, { 96, 9, 6, 3 }).getAlpha(), 100);
    EXPECT_GT (strongestPixel (hovered, { 96, 13, 6, 3 }).getAlpha(), 100);

    // The background only when the header is opaque.
    EXPECT_FALSE (krtest::hasInk (paintToImage (50, 10, 1.0f, [&] (juce::Graphics& g)
                                                        { lf.drawTableHeaderBackground (g, header); })));
    header.setOpaque (true);
    // The drawing method takes no width or height, so the header is given the size of the image it
    // is painted into.
    header.setSize (50, 10);
    EXPECT_TRUE (pixelMatches (paintToImage (50, 10, 1.0f, [&] (juce::Graphics& g)
                                             { lf.drawTableHeaderBackground (g, header); }),
                               25.0f, 5.0f, themeColour (lf, LookAndFeel_KR::panelColourId)));
    header.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (StandardWidgetDrawing, LevelMeterSegments)
{
    LookAndFeel_KR lf;
    const auto accent = themeColour (lf, LookAndFeel_KR::accentColourId);

    struct Case
    {
        float level;
        // Worked through: 0.06 x 8 = 0.48 gives 0 and 0.07 x 8 = 0.56 gives 1; 0.56 x 8 = 4.48
        // gives 4 and 0.57 x 8 = 4.56 gives 5. A level of 3 is cut to 1 and lights all 8, and a
        // negative level lights none.
        int expectedSegments;
    };

    // n = min (1, level) x 8 rounded to nearest.
    const Case cases[] = { { 0.0f, 0 }, { -1.0f, 0 }, { 0.06f, 0 }, { 0.07f, 1 }, { 0.5f, 4 }, { 0.56f, 4 }, { 0.57f, 5 }, { 1.0f, 8 }, { 3.0f, 8 } };

    for (const auto& row : cases)
    {
        // 86 wide: a segment pitch of 10, segment i centred at 8 + 10 i.
        const auto image = paintToImage (86, 20, 1.0f, [&] (juce::Graphics& g)
                                         { lf.drawLevelMeter (g, 86, 20, row.level); });
        // Counts the segment centres that show the accent colour. The count does not say which
        // ones are lit, so filling from the left is not checked here.
        int lit = 0;

        for (int i = 0; i < 8; ++i)
            if (coloursMatch (probe (image, 8.0f + 10.0f * (float) i, 10.0f), accent))
                ++lit;

        EXPECT_EQ (lit, row.expectedSegments) << "level " << row.level;
        // The last segment is centred at 78 and its pitch of 10 ends at 83, so 83.5 is just past
        // it and shows the panel at every level, even with all segments lit.
        EXPECT_TRUE (pixelMatches (image, 83.5f, 10.0f, themeColour (lf, LookAndFeel_KR::panelColourId)))
            << "the panel behind";
    }
}
} // namespace
