// The spectrum editor on a real processor at 48 kHz: its band edits reaching
// the processor's band layout, the split button following it, the mouse on the
// graph, the band colours and the corner buttons.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandLinkButton.h>
#include <bandeon/editor/BandSplitButton.h>
#include <bandeon/editor/BandeonSpectrumEditor.h>
#include <bandeon/editor/CrossoverSlider.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>

#include "BandLayoutTestSupport.h"

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <common/MessagePump.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Runs the message loop for 30 ms. Tests call it between changing a parameter and checking
// whatever the editor updates through messages, such as a button's enablement; without it they
// would read the old state.
void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

// Holds one processor, look-and-feel and editor per test, or per table row where rows must not
// influence each other. Members are destroyed in reverse order, so the editor, which refers to the
// other two, has to stay declared last.
struct EditorFixture
{
    // The processor is prepared before the editor is built on its analyser. The sizes matter to
    // later numbers: corner button positions follow from width 768 and label height 12, and the
    // painted rows from height 259.
    EditorFixture()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        lf.setTheme (0);
        editor = std::make_unique<BandeonSpectrumEditor> (processor.getReadouts().getAnalyzer(), processor);
        editor->setLookAndFeel (&lf);
        editor->setBounds (0, 0, 768, 259);
        editor->setLabelFontHeight (12);
        editor->setUnitSize (14);
    }
    // The look-and-feel is detached first because JUCE components do not own theirs, and a
    // LookAndFeel must not be destroyed while a component still uses it.
    ~EditorFixture()
    {
        editor->setLookAndFeel (nullptr);
        editor.reset();
    }

    // N frequencies give N + 1 bands: { 100, 1000 } makes three, and an empty list leaves one band
    // covering the whole range.
    void setCrossovers (std::initializer_list<float> frequencies) { krtest::setCrossovers (processor, frequencies); }
    void markBands() { krtest::markBands (processor); }

    // Reads back the mark that markBands gave a band. A mark equals the band's index at the time
    // of marking, so after an edit it tells which band's settings ended up at this index.
    int makeupMark (int band) { return krtest::makeupMark (processor, band); }
    int selected() { return processor.getSelectedBand()->getStepIndex(); }
    int bands() { return processor.getNumBands(); }

    BandeonProcessor processor;
    LookAndFeel_Bandeon lf;
    std::unique_ptr<BandeonSpectrumEditor> editor;
};
} // namespace

//==============================================================================
// The band edits themselves are the processor's (BandLayoutTests); here the
// editor's named methods reach them and the split button follows them.
TEST (BandeonSpectrumEditor, TwelveBandsDisableTheSplitButton)
{
    // Eleven crossovers make twelve bands, the most the layout holds. At that limit both ways of
    // inserting, splitting the selection and adding at a frequency, must leave the band count and
    // the selection alone.
    EditorFixture f;
    f.setCrossovers ({ 100, 200, 400, 800, 1600, 3200, 6400, 8000, 10000, 12000, 14000 });
    f.editor->selectBand (5);
    deliverMessages();

    ASSERT_EQ (f.bands(), 12);
    // The value -1 means that no split is possible; callers test for a result above zero.
    EXPECT_EQ (f.editor->getSplitFrequency(), -1.0f);
    EXPECT_FALSE (f.editor->getSplitButton()->isEnabled());

    f.editor->splitSelectedBand();
    f.editor->addCrossoverAt (5000.0f);
    EXPECT_EQ (f.bands(), 12);
    EXPECT_EQ (f.selected(), 5);
}

TEST (BandeonSpectrumEditor, SplitButtonIsEnabledExactlyWhenTheSelectedBandSplits)
{
    // Row has to remain an aggregate. Its initializer_list refers to a backing array that lives as
    // long as the table only through aggregate initialisation; with a constructor storing the
    // list, the array would be gone before the loop reads it.
    struct Row
    {
        std::initializer_list<float> crossovers;
        int band;
        bool splits;
        const char* why;
    };
    // Two rules decide: the band must span at least about half an octave (a ratio of 1.414), and
    // its geometric centre, clamped to 30 Hz..15 kHz, must fall strictly inside it. So 284 / 200 =
    // 1.42 passes while 250 / 200 = 1.25 fails. The band 20..30 Hz is wide enough at 1.5, but its
    // centre of 24.5 Hz clamps to 30 Hz, its own edge. For 10..22 kHz the centre is 14.8 kHz, just
    // under the upper clamp.
    const Row rows[] = {
        { { 200, 250 }, 1, false, "200..250 Hz is narrower than half an octave" },
        { { 200, 400 }, 1, true, "200..400 Hz splits at its geometric centre" },
        { { 200, 284 }, 1, true, "just over half an octave still splits" },
        { { 1000 }, 0, true, "the lowest band starts at the graph's 20 Hz" },
        { { 15000 }, 1, false, "a top band from 15 kHz: its centre clamps onto its own lower edge" },
        { { 10000 }, 1, true, "the top band ends at the graph's 22 kHz" },
        { { 31 }, 0, true, "20..31 Hz splits; the crossover then clamps to 30 Hz" },
        { { 30 }, 0, false, "20..30 Hz: its centre clamps onto the band's upper edge" },
    };

    for (const auto& row : rows)
    {
        EditorFixture f;
        f.setCrossovers (row.crossovers);
        // The selection is set through the parameter and not through selectBand, so the button has
        // to follow changes made outside the editor too.
        f.processor.getSelectedBand()->setStepIndex ((juce::uint16) row.band);
        EXPECT_EQ (f.editor->getSplitFrequency(), f.processor.getBandLayout().getSplitFrequency (row.band)) << row.why;
        EXPECT_EQ (f.editor->getSplitFrequency() > 0.0f, row.splits) << row.why;

        // The split frequency was checked before this call because it is worked out on request;
        // the button's state is checked only after messages have run.
        deliverMessages();
        EXPECT_EQ (f.editor->getSplitButton()->isEnabled(), row.splits) << row.why;
    }
}

TEST (BandeonSpectrumEditor, NamedBandEditsGoThroughTheProcessorsLayout)
{
    // Runs select, split, remove and add in sequence on one layout, so each step's expectations
    // depend on the bands the previous step left behind.
    EditorFixture f;
    f.setCrossovers ({ 100, 1000, 8000 });
    f.markBands();
    // The audition step is the band index plus one, with 0 for none. Step 1 therefore auditions
    // band 0, and selecting band 2 has to move it to step 3.
    f.processor.getAudition()->setStepIndex (1);

    f.editor->selectBand (2);
    EXPECT_EQ (f.selected(), 2);
    EXPECT_EQ (f.processor.getAudition()->getStepIndex(), 3) << "the audition follows";

    // Band 2 spans 1000..8000 Hz, so it splits near 2828 Hz. Slots 0 to 2 are taken and the new
    // crossover lands in slot 3. In order of frequency it comes third, after 100 and 1000 Hz,
    // hence rank 3. The selection moves to the upper half, band 3.
    f.editor->splitSelectedBand();
    ASSERT_EQ (f.bands(), 5);
    EXPECT_EQ (f.processor.getCrossoverRank (3), 3);
    EXPECT_EQ (f.makeupMark (3), 2) << "the new band took the split band's settings";
    EXPECT_EQ (f.selected(), 3);

    // The argument is a slot, not a position by frequency: slot 3 holds the crossover just
    // inserted, although the 8000 Hz one lies above it. The former band 3, pushed up to 4 by the
    // split, returns with its mark, and the selection drops back to 2.
    f.editor->removeCrossover (3);
    ASSERT_EQ (f.bands(), 4);
    EXPECT_EQ (f.makeupMark (3), 3) << "the band above moved back down";
    EXPECT_EQ (f.selected(), 2);

    // 3000 Hz lies in band 2 and slot 3 is free again, so the insertion behaves like the split:
    // the upper part becomes band 3, selected and auditioned as step 4.
    f.editor->addCrossoverAt (3000.0f);
    ASSERT_EQ (f.bands(), 5);
    EXPECT_NEAR (f.processor.getCrossoverFrequency (3)->getRealValue(), 3000.0f, 1e-3f);
    EXPECT_EQ (f.selected(), 3);
    EXPECT_EQ (f.processor.getAudition()->getStepIndex(), 4);
}

TEST (BandeonSpectrumEditor, DoubleClickAt18kHzNextTo15kHzInsertsNothing)
{
    // An inserted crossover is clamped to 15 kHz, where one already sits, so the double-click at
    // 18 kHz would create an empty band and has to be dropped. The click at 1 kHz then proves that
    // the mouse path itself works.
    EditorFixture f;
    f.setCrossovers ({ 15000 });
    // PeerMouse needs the editor to have a native window. The window is declared after the
    // fixture, so it goes away before the editor does.
    krtest::ScopedOnDesktop desktop (*f.editor, { 0, 0, 768, 259 });
    krtest::PeerMouse mouse (*f.editor);

    const float x18k = f.editor->xToPixel (18000.0f, false, false);
    mouse.doubleClick ({ x18k, 100.0f });
    deliverMessages();
    EXPECT_EQ (f.bands(), 2);

    const float x1k = f.editor->xToPixel (1000.0f, false, false);
    mouse.doubleClick ({ x1k, 100.0f });
    deliverMessages();
    ASSERT_EQ (f.bands(), 3);
    const float inserted = f.processor.getCrossoverFrequency (1)->getRealValue();
    // The graph covers 20 Hz to 22 kHz, about 10.1 octaves, so over 768 pixels one pixel is
    // roughly 0.013 octave; the tolerance of 0.02 leaves room for rounding to a whole pixel.
    EXPECT_NEAR (std::log2 (inserted / 1000.0f), 0.0f, 0.02f) << inserted << " Hz, within a pixel of 1 kHz";
}

TEST (BandeonSpectrumEditor, ClickSelectsTheBandUnderThePointer)
{
    EditorFixture f;
    f.setCrossovers ({ 100, 1000 });
    krtest::ScopedOnDesktop desktop (*f.editor, { 0, 0, 768, 259 });
    krtest::PeerMouse mouse (*f.editor);

    struct Row
    {
        float hz;
        int band;
    };
    // Away from the crossover sliders, which take the clicks on their strips.
    const Row rows[] = { { 40, 0 }, { 300, 1 }, { 600, 1 }, { 2000, 2 }, { 21000, 2 }, { 50, 0 } };
    // The rows share one fixture, so each click starts from the previous row's selection. Two
    // neighbouring rows hit the same band to show that a second click keeps it selected, and the
    // last row goes from the top band back down to the lowest.
    for (const auto& row : rows)
    {
        mouse.click ({ f.editor->xToPixel (row.hz, false, false), 120.0f });
        deliverMessages();
        EXPECT_EQ (f.selected(), row.band) << row.hz << " Hz";
    }
}

//==============================================================================
TEST (BandeonSpectrumEditor, BandColoursTurnTheAccentHueByAFifthPerBand)
{
    for (int theme : { 0, 5, 17 })
    {
        EditorFixture f;
        f.lf.setTheme (theme);
        // Changing the theme on the look-and-feel does not notify the components using it; this
        // call makes the editor derive its band colours again.
        f.editor->sendLookAndFeelChange();

        const auto accent = f.lf.findColour (LookAndFeel_KR::accentColourId);
        const bool dark = f.lf.isDarkTheme();
        // Bands 7 and 11 are included because their turns, 1.4 and 2.2, go past a full circle and
        // exercise the wrap-around.
        for (int n : { 0, 1, 4, 7, 11 })
        {
            auto& band = f.editor->getBandLookAndFeel (n);
            EXPECT_EQ (band.getTheme(), theme);

            // Independently: the theme's own accent, hue turned by 0.2 n,
            // saturation at least 0.2, then lightened or darkened.
            const auto themeAccent = LookAndFeel_KR::getThemeColours (theme).accent;
            float hue = accent.getHue() + 0.2f * (float) n;
            // Keeps only the fraction, since hue runs from 0 to 1: an accent hue of 0.6 at band 4
            // gives 1.4, which becomes 0.4.
            hue -= std::floor (hue);
            const auto hued = juce::Colour::fromHSV (hue, juce::jlimit (0.2f, 1.0f, themeAccent.getSaturation()),
                                                     themeAccent.getBrightness(), 1.0f);
            // Dark themes pull each channel towards 255, so 0 becomes 72; light themes scale it
            // towards 0, so 255 becomes 212. The truncation to int is one reason the comparisons
            // below allow a difference of 2.
            const auto shade = [dark] (int x) { return dark ? (int) (255.0f - (255 - x) * 0.71428573f) : (int) (x * 0.8333333f); };
            const auto got = band.findColour (LookAndFeel_KR::accentColourId);
            EXPECT_NEAR (got.getRed(), shade (hued.getRed()), 2) << "theme " << theme << " band " << n;
            EXPECT_NEAR (got.getGreen(), shade (hued.getGreen()), 2) << "theme " << theme << " band " << n;
            EXPECT_NEAR (got.getBlue(), shade (hued.getBlue()), 2) << "theme " << theme << " band " << n;
        }
    }
}

TEST (BandeonSpectrumEditor, CornerButtonsAndChildren)
{
    EditorFixture f;
    // Label height 12: s = 16, e = 21.
    EXPECT_EQ (f.editor->getSplitButton()->getBounds(), juce::Rectangle<int> (747, 0, 16, 16));
    ASSERT_NE (f.editor->getLinkButton(), nullptr) << "the chain icon parses";
    EXPECT_EQ (f.editor->getLinkButton()->getBounds(), juce::Rectangle<int> (747, 24, 16, 16));
    EXPECT_EQ (f.editor->getLinkButton()->getParameter(), f.processor.getBandControlLink());

    f.editor->setSize (768, 30);
    // At height 30 the usual top of 24 would let the button end at 40, so it moves up to 30 - 16 =
    // 14.
    EXPECT_EQ (f.editor->getLinkButton()->getY(), 14) << "kept inside a short graph";

    // The editor owns these two through its own members but adds neither as a child, so whoever
    // shows them has to parent them.
    for (auto* owned : { (juce::Component*) f.editor->getInfoDisplay(), (juce::Component*) f.editor->getLimiterMeter() })
    {
        ASSERT_NE (owned, nullptr);
        EXPECT_EQ (owned->getParentComponent(), nullptr) << "the window places it";
    }

    // Each slot has its slider from the start, whether or not its crossover is switched on. The
    // slot's enable parameter is wired as the slider's remove parameter while the slider's own
    // enable parameter stays null, so confusing the two fails here.
    for (int slot = 0; slot < BandeonProcessor::numCrossovers; ++slot)
    {
        auto* slider = f.editor->getCrossoverSlider (slot);
        EXPECT_EQ (slider->getParentComponent(), f.editor.get());
        EXPECT_FALSE (slider->getResetOnDoubleClick());
        EXPECT_EQ (slider->getValueParameter(), f.processor.getCrossoverFrequency (slot));
        EXPECT_EQ (slider->getRemoveParameter(), f.processor.getCrossoverEnable (slot));
        EXPECT_EQ (slider->getEnableParameter(), nullptr);
        EXPECT_EQ (slider->getUnitSize(), 14);
    }
}

TEST (BandeonSpectrumEditor, LimiterBarFollowsTheLimiterSwitch)
{
    EditorFixture f;
    // Going on and then off checks both directions, whatever the switch's default is.
    for (int on : { 1, 0 })
    {
        f.processor.getLimiterEnable()->setStepIndex ((juce::uint16) on);
        // Laying out is what applies the switch here, so no message loop is needed. The meter has
        // no parent, so isEnabled reports its own flag and not an ancestor's.
        f.editor->resized();
        EXPECT_EQ (f.editor->getLimiterMeter()->isVisible(), on == 1);
        EXPECT_EQ (f.editor->getLimiterMeter()->isEnabled(), on == 1);
    }
}

TEST (BandeonSpectrumEditor, BandPanelShowsTheSelectedBlockInItsColours)
{
    EditorFixture f;
    f.setCrossovers ({ 100, 1000 });
    f.processor.getSelectedBand()->setStepIndex (2);
    deliverMessages();
    // Addresses are compared, here and for the look-and-feel, because the panel must refer to the
    // band's own objects; equal-looking copies would miss later changes.
    EXPECT_EQ (f.editor->getInfoDisplay()->getBand(), &f.processor.getBand (2));
    EXPECT_EQ (&f.editor->getInfoDisplay()->getLookAndFeel(), &f.editor->getBandLookAndFeel (2));

    // A program that removes the crossovers leaves the selection past the
    // last band: the panel shows the last band.
    f.setCrossovers ({});
    deliverMessages();
    EXPECT_EQ (f.editor->getInfoDisplay()->getBand(), &f.processor.getBand (0));
}

//==============================================================================
// Painting: the selected band's highlight along the bottom third.
TEST (BandeonSpectrumEditor, SelectedBandIsLitAlongTheBottom)
{
    for (int theme : { 0, 5 })
    {
        EditorFixture f;
        f.lf.setTheme (theme);
        f.editor->sendLookAndFeelChange();
        // Step 4 switches the analyser off, so no curve can colour the pixels compared below.
        f.processor.getSpectrumAnalyzerMode()->setStepIndex (4);
        f.setCrossovers ({ 200, 2000 });
        f.processor.getSelectedBand()->setStepIndex (1);
        deliverMessages();

        juce::Image image (juce::Image::ARGB, 768, 259, true);
        {
            juce::Graphics g (image);
            f.editor->paintEntireComponent (g, true);
        }

        // Both columns lie well inside their bands: 630 Hz is near the geometric centre of
        // 200..2000 Hz, and 6000 Hz falls in the unselected top band. Row 257 is next to the
        // bottom edge, while row 60 is far above the bottom third, which starts near row 173.
        const int inside = (int) f.editor->xToPixel (630.0f, false, false);
        const int outside = (int) f.editor->xToPixel (6000.0f, false, false);
        const auto accent = f.editor->getBandLookAndFeel (1).findColour (LookAndFeel_KR::accentColourId);
        const auto lit = image.getPixelAt (inside, 257);
        const auto plain = image.getPixelAt (outside, 257);
        const auto distance = [] (juce::Colour a, juce::Colour b)
        { return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()); };
        // The test is relative, as the highlight is a tint: the lit pixel only has to be nearer
        // the band's colour than the plain one.
        EXPECT_LT (distance (lit, accent), distance (plain, accent)) << "theme " << theme << ": the band is tinted towards its colour";
        EXPECT_EQ (image.getPixelAt (inside, 60), image.getPixelAt (outside, 60)) << "theme " << theme << ": not above the bottom third";
    }
}

TEST (BandeonSpectrumEditor, SplitButtonDimsItsPlusWhenTheBandCannotSplit)
{
    EditorFixture f;
    auto& button = *f.editor->getSplitButton();
    // A fixed size makes the pixel positions probed below independent of the editor's layout.
    button.setSize (32, 32);
    // The expected body colour lies 70 percent of the way from the secondary text colour to the
    // background.
    const auto fill = f.lf.findColour (LookAndFeel_KR::secondaryTextColourId)
                          .interpolatedWith (f.lf.findColour (LookAndFeel_KR::backgroundColourId), 0.7f);
    const auto distance = [] (juce::Colour a, juce::Colour b)
    { return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()); };

    f.setCrossovers ({ 200, 4000 });
    f.editor->selectBand (1);
    deliverMessages();
    ASSERT_TRUE (button.isEnabled());
    // Taken before the crossovers change, because the same button is painted again in its other
    // state. The assertion above makes sure this picture really shows the enabled one.
    const auto enabled = krtest::paintToImage (button);

    f.setCrossovers ({ 200, 250 });
    deliverMessages();
    ASSERT_FALSE (button.isEnabled()) << "200..250 Hz cannot be split";
    const auto disabled = krtest::paintToImage (button);

    // The plus sign's arms at (16, 12) and (12, 16); the body at (8, 22) between them.
    for (auto at : { juce::Point<int> (16, 12), juce::Point<int> (12, 16) })
        EXPECT_LT (distance (disabled.getPixelAt (at.x, at.y), fill), distance (enabled.getPixelAt (at.x, at.y), fill))
            << "the arm at " << at.toString() << " fades into the body";
    EXPECT_TRUE (krtest::coloursMatch (enabled.getPixelAt (10, 22), fill, 3));
    EXPECT_TRUE (krtest::coloursMatch (disabled.getPixelAt (10, 22), fill, 3));
    EXPECT_EQ (enabled.getPixelAt (0, 0).getAlpha(), 0) << "round, not opaque";
}

TEST (BandeonSpectrumEditor, LinkButtonDrawsItsIconInTheContentColour)
{
    EditorFixture f;
    auto& button = *f.editor->getLinkButton();
    button.setSize (40, 40);
    const auto image = krtest::paintToImage (button);

    // Somewhere on the strokes the icon's grey has been replaced: no pixel
    // keeps the pure 0xff808080 while some differ strongly from the body.
    int grey = 0, inked = 0;
    // The reference is sampled above the scanned square, which starts at row 8, so it shows the
    // button's body and not the icon.
    const auto body = image.getPixelAt (20, 6);
    for (int y = 8; y < 32; ++y)
        for (int x = 8; x < 32; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            grey += c == juce::Colour (0xff808080) ? 1 : 0;
            inked += std::abs (c.getBrightness() - body.getBrightness()) > 0.15f ? 1 : 0;
        }
    EXPECT_EQ (grey, 0);
    // The scanned square has 24 x 24 = 576 pixels; more than 30 differing ones rule out an icon
    // that was not drawn at all.
    EXPECT_GT (inked, 30);

    // Only the parameter is changed, so the toggle state can follow only if the button listens to
    // it.
    f.processor.getBandControlLink()->setStepIndex (1);
    deliverMessages();
    EXPECT_TRUE (button.getToggleState());
}
