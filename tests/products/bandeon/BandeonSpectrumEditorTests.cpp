// The spectrum editor's band model on a real processor at 48 kHz: splitting
// (where it is allowed and where the new crossover lands), the band settings
// moving with a split and a merge, the selection and the audition following,
// merges of slots that automation already switched off, the mouse on the graph,
// the band colours and the corner buttons.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandLinkButton.h>
#include <bandeon/editor/BandSplitButton.h>
#include <bandeon/editor/BandeonSpectrumEditor.h>
#include <bandeon/editor/CrossoverSlider.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <common/MessagePump.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

// The crossover parameter's step nearest to a frequency, worked out from its
// definition: 14971 steps from 30 Hz to 15 kHz, 1 Hz apart.
float nearestCrossoverStepHz (float hz)
{
    return 30.0f + std::round (hz - 30.0f);
}

struct EditorFixture
{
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
    ~EditorFixture()
    {
        editor->setLookAndFeel (nullptr);
        editor.reset();
    }

    /** Enables the first slots at these frequencies (in slot order) and
        switches every other slot off. */
    void setCrossovers (std::initializer_list<float> frequencies)
    {
        int slot = 0;
        for (float f : frequencies)
        {
            processor.getCrossoverFrequency (slot)->setRealValue (f);
            processor.getCrossoverEnable (slot)->setStepIndex (1);
            ++slot;
        }
        for (; slot < BandeonProcessor::numCrossovers; ++slot)
            processor.getCrossoverEnable (slot)->setStepIndex (0);
    }

    /** Gives every band block a makeup step of its own, 100 + band. */
    void markBands()
    {
        for (int b = 0; b < BandeonProcessor::numBands; ++b)
            processor.getBand (b).makeup->setStepIndex ((juce::uint16) (100 + b));
    }

    int makeupMark (int band) { return processor.getBand (band).makeup->getStepIndex() - 100; }
    int selected() { return processor.getSelectedBand()->getStepIndex(); }
    int bands() { return processor.getNumBands(); }

    BandeonProcessor processor;
    LookAndFeel_Bandeon lf;
    std::unique_ptr<BandeonSpectrumEditor> editor;
};
} // namespace

//==============================================================================
TEST (BandeonSpectrumEditor, TwelveBandsCannotSplitAndInsertNothing)
{
    EditorFixture f;
    f.setCrossovers ({ 100, 200, 400, 800, 1600, 3200, 6400, 8000, 10000, 12000, 14000 });
    f.editor->selectBand (5);
    deliverMessages();

    ASSERT_EQ (f.bands(), 12);
    EXPECT_EQ (f.editor->getSplitFrequency(), -1.0f);
    EXPECT_FALSE (f.editor->getSplitButton()->isEnabled());

    f.markBands();
    f.editor->splitSelectedBand();
    f.editor->addCrossoverAt (5000.0f);
    EXPECT_EQ (f.bands(), 12);
    for (int b = 0; b < 12; ++b)
        EXPECT_EQ (f.makeupMark (b), b) << "band " << b;
    EXPECT_EQ (f.selected(), 5);
}

TEST (BandeonSpectrumEditor, SplitFrequencyByBandWidth)
{
    struct Row
    {
        std::initializer_list<float> crossovers;
        int band;
        float expectedHz; // -1: no split
        const char* why;
    };
    const Row rows[] = {
        { { 200, 250 }, 1, -1.0f, "200..250 Hz is narrower than half an octave" },
        { { 200, 400 }, 1, 282.8427f, "200..400 Hz splits at its geometric centre" },
        { { 200, 284 }, 1, 238.33f, "just over half an octave still splits" },
        { { 1000 }, 0, std::sqrt (20.0f * 1000.0f), "the lowest band starts at the graph's 20 Hz" },
        { { 15000 }, 1, -1.0f, "a top band from 15 kHz: its centre clamps onto its own lower edge" },
        { { 10000 }, 1, std::sqrt (10000.0f * 22000.0f), "the top band ends at the graph's 22 kHz" },
        { { 31 }, 0, std::sqrt (20.0f * 31.0f), "20..31 Hz splits; the crossover then clamps to 30 Hz" },
        { { 30 }, 0, -1.0f, "20..30 Hz: its centre clamps onto the band's upper edge" },
    };

    for (const auto& row : rows)
    {
        EditorFixture f;
        f.setCrossovers (row.crossovers);
        f.processor.getSelectedBand()->setStepIndex ((juce::uint16) row.band);
        if (row.expectedHz < 0.0f)
            EXPECT_EQ (f.editor->getSplitFrequency(), -1.0f) << row.why;
        else
            EXPECT_NEAR (f.editor->getSplitFrequency(), row.expectedHz, row.expectedHz * 1e-3f) << row.why;

        deliverMessages();
        EXPECT_EQ (f.editor->getSplitButton()->isEnabled(), row.expectedHz > 0.0f) << row.why;
    }
}

TEST (BandeonSpectrumEditor, SplitLandsOnTheNearestStepAndSelectsTheNewBand)
{
    EditorFixture f;
    f.setCrossovers ({ 200, 400 });
    f.editor->selectBand (1);
    f.editor->splitSelectedBand();

    ASSERT_EQ (f.bands(), 4);
    EXPECT_EQ (f.processor.getCrossoverEnable (2)->getStepIndex(), 1) << "the first free slot";
    EXPECT_NEAR (f.processor.getCrossoverFrequency (2)->getRealValue(), nearestCrossoverStepHz (282.8427f), 0.01f);
    EXPECT_NEAR (f.processor.getCrossoverFrequency (2)->getRealValue(), 283.0f, 0.01f);
    EXPECT_EQ (f.processor.getCrossoverRank (2), 2);
    EXPECT_EQ (f.selected(), 2) << "the upper half is the new band";
}

TEST (BandeonSpectrumEditor, SplittingBandTwoOfFourShiftsTheBlocksUp)
{
    EditorFixture f;
    f.setCrossovers ({ 100, 1000, 8000 });
    f.markBands();
    f.editor->selectBand (2);
    f.editor->splitSelectedBand();

    ASSERT_EQ (f.bands(), 5);
    EXPECT_EQ (f.processor.getCrossoverRank (3), 3) << "the new crossover in slot 3 ranks third";
    const int expected[] = { 0, 1, 2, 2, 3 };
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (f.makeupMark (b), expected[b]) << "band " << b << " holds the settings of old band " << expected[b];
    EXPECT_EQ (f.selected(), 3);
}

TEST (BandeonSpectrumEditor, MergeMovesTheBlocksDownAndKeepsTheSelectionOnItsSettings)
{
    struct Row
    {
        int selectedBefore;
        int selectedAfter;
        const char* why;
    };
    // Crossover slot 1 (1000 Hz) separates bands 1 and 2 of 4.
    const Row rows[] = {
        { 2, 1, "the upper of the merged bands selected: the merged band" },
        { 1, 1, "the lower of the merged bands stays selected" },
        { 3, 2, "a band above moves down with its settings" },
        { 0, 0, "a band below is untouched" },
    };

    for (const auto& row : rows)
    {
        EditorFixture f;
        f.setCrossovers ({ 100, 1000, 8000 });
        f.markBands();
        f.processor.getSelectedBand()->setStepIndex ((juce::uint16) row.selectedBefore);
        f.editor->removeCrossover (1);

        ASSERT_EQ (f.bands(), 3) << row.why;
        EXPECT_EQ (f.processor.getCrossoverEnable (1)->getStepIndex(), 0);
        const int expected[] = { 0, 1, 3 };
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (f.makeupMark (b), expected[b]) << row.why << ", band " << b;
        EXPECT_EQ (f.makeupMark (3), 3) << "the top block keeps its old values";
        EXPECT_EQ (f.selected(), row.selectedAfter) << row.why;
    }
}

TEST (BandeonSpectrumEditor, RemovingADisabledSlotChangesNoBand)
{
    EditorFixture f;
    f.setCrossovers ({ 100, 1000, 8000 });
    f.markBands();
    f.processor.getSelectedBand()->setStepIndex (2);

    // Automation switched slot 1 off first; a late merge request must not
    // shift the blocks again.
    f.processor.getCrossoverEnable (1)->setStepIndex (0);
    std::vector<int> before;
    for (int b = 0; b < BandeonProcessor::numBands; ++b)
        f.processor.getBand (b).forEachInBlockOrder ([&] (PluginParameter* p) { before.push_back (p->getStepIndex()); });

    for (int slot : { 1, 5, -1, 11 })
        f.editor->removeCrossover (slot);

    std::vector<int> after;
    for (int b = 0; b < BandeonProcessor::numBands; ++b)
        f.processor.getBand (b).forEachInBlockOrder ([&] (PluginParameter* p) { after.push_back (p->getStepIndex()); });
    EXPECT_EQ (after, before);
    EXPECT_EQ (f.processor.getCrossoverEnable (1)->getStepIndex(), 0) << "not switched back on";
    EXPECT_EQ (f.bands(), 3);
    EXPECT_EQ (f.selected(), 2);
}

TEST (BandeonSpectrumEditor, AuditionFollowsTheSelection)
{
    EditorFixture f;
    f.setCrossovers ({ 100, 200, 400, 800, 1600, 3200 });
    f.processor.getSelectedBand()->setStepIndex (3);
    f.processor.getAudition()->setStepIndex (4);

    f.editor->selectBand (5);
    EXPECT_EQ (f.selected(), 5);
    EXPECT_EQ (f.processor.getAudition()->getStepIndex(), 6);

    f.editor->selectBand (40);
    EXPECT_EQ (f.selected(), 6) << "clamped to the last band";
    EXPECT_EQ (f.processor.getAudition()->getStepIndex(), 7);

    f.processor.getAudition()->setStepIndex (0);
    f.editor->selectBand (2);
    EXPECT_EQ (f.processor.getAudition()->getStepIndex(), 0) << "audition off stays off";
}

TEST (BandeonSpectrumEditor, InsertingOnAnEnabledCrossoverStepDoesNothing)
{
    EditorFixture f;
    f.setCrossovers ({ 15000 });
    f.markBands();

    f.editor->addCrossoverAt (18000.0f); // clamps to 15 kHz
    f.editor->addCrossoverAt (15000.0f);
    f.editor->addCrossoverAt (std::nanf (""));
    EXPECT_EQ (f.bands(), 2);
    EXPECT_EQ (f.makeupMark (1), 1);

    f.editor->addCrossoverAt (10.0f); // clamps to 30 Hz, a new step
    EXPECT_EQ (f.bands(), 3);
    EXPECT_NEAR (f.processor.getCrossoverFrequency (1)->getRealValue(), 30.0f, 1e-3f);
    EXPECT_EQ (f.selected(), 1);
}

TEST (BandeonSpectrumEditor, DoubleClickAt18kHzNextTo15kHzInsertsNothing)
{
    EditorFixture f;
    f.setCrossovers ({ 15000 });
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
        f.editor->sendLookAndFeelChange();

        const auto accent = f.lf.findColour (LookAndFeel_KR::accentColourId);
        const bool dark = f.lf.isDarkTheme();
        for (int n : { 0, 1, 4, 7, 11 })
        {
            auto& band = f.editor->getBandLookAndFeel (n);
            EXPECT_EQ (band.getTheme(), theme);

            // Independently: the theme's own accent, hue turned by 0.2 n,
            // saturation at least 0.2, then lightened or darkened.
            const auto themeAccent = LookAndFeel_KR::getThemeColours (theme).accent;
            float hue = accent.getHue() + 0.2f * (float) n;
            hue -= std::floor (hue);
            const auto hued = juce::Colour::fromHSV (hue, juce::jlimit (0.2f, 1.0f, themeAccent.getSaturation()),
                                                     themeAccent.getBrightness(), 1.0f);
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
    EXPECT_EQ (f.editor->getLinkButton()->getY(), 14) << "kept inside a short graph";

    for (auto* owned : { (juce::Component*) f.editor->getInfoDisplay(), (juce::Component*) f.editor->getLimiterMeter() })
    {
        ASSERT_NE (owned, nullptr);
        EXPECT_EQ (owned->getParentComponent(), nullptr) << "the window places it";
    }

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
    for (int on : { 1, 0 })
    {
        f.processor.getLimiterEnable()->setStepIndex ((juce::uint16) on);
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
        f.processor.getSpectrumAnalyzerMode()->setStepIndex (4);
        f.setCrossovers ({ 200, 2000 });
        f.processor.getSelectedBand()->setStepIndex (1);
        deliverMessages();

        juce::Image image (juce::Image::ARGB, 768, 259, true);
        {
            juce::Graphics g (image);
            f.editor->paintEntireComponent (g, true);
        }

        const int inside = (int) f.editor->xToPixel (630.0f, false, false);
        const int outside = (int) f.editor->xToPixel (6000.0f, false, false);
        const auto accent = f.editor->getBandLookAndFeel (1).findColour (LookAndFeel_KR::accentColourId);
        const auto lit = image.getPixelAt (inside, 257);
        const auto plain = image.getPixelAt (outside, 257);
        const auto distance = [] (juce::Colour a, juce::Colour b)
        { return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()); };
        EXPECT_LT (distance (lit, accent), distance (plain, accent)) << "theme " << theme << ": the band is tinted towards its colour";
        EXPECT_EQ (image.getPixelAt (inside, 60), image.getPixelAt (outside, 60)) << "theme " << theme << ": not above the bottom third";
    }
}

TEST (BandeonSpectrumEditor, SplitButtonDimsItsPlusWhenTheBandCannotSplit)
{
    EditorFixture f;
    auto& button = *f.editor->getSplitButton();
    button.setSize (32, 32);
    const auto fill = f.lf.findColour (LookAndFeel_KR::secondaryTextColourId)
                          .interpolatedWith (f.lf.findColour (LookAndFeel_KR::backgroundColourId), 0.7f);
    const auto distance = [] (juce::Colour a, juce::Colour b)
    { return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()); };

    f.setCrossovers ({ 200, 4000 });
    f.editor->selectBand (1);
    deliverMessages();
    ASSERT_TRUE (button.isEnabled());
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
    const auto body = image.getPixelAt (20, 6);
    for (int y = 8; y < 32; ++y)
        for (int x = 8; x < 32; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            grey += c == juce::Colour (0xff808080) ? 1 : 0;
            inked += std::abs (c.getBrightness() - body.getBrightness()) > 0.15f ? 1 : 0;
        }
    EXPECT_EQ (grey, 0);
    EXPECT_GT (inked, 30);

    f.processor.getBandControlLink()->setStepIndex (1);
    deliverMessages();
    EXPECT_TRUE (button.getToggleState());
}
