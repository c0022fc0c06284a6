/*
 * Drives a processor and its editor together and compares layout, off-screen display images and
 * painted frames with values worked out by hand. The usual path is to set parameters, render once
 * so that the images exist and the frame time is known, add samples or a test pixel, move nowMs
 * on, render again and read single pixels. Scope tests write pairs straight into the FIFO, while
 * pan and correlation tests send audio through processBlock to fill the analyser. Tests that need
 * a showing editor put it on the desktop, and those that depend on change messages run the message
 * loop before painting.
 */
#include <phasoscope/PhasoscopeProcessor.h>
#include <phasoscope/editor/PhasoscopeEditor.h>
#include <phasoscope/editor/PhasoscopeEditorBypassComponent.h>
#include <phasoscope/editor/PhasoscopeEditorImageComponent.h>
#include <phasoscope/editor/PhasoscopeEditorPhasoTextButton.h>
#include <phasoscope/editor/PhasoscopeGeometry.h>

#include <chrome/PluginTitleBar.h>
#include <core/state/PluginState.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr float pi = 3.14159265358979f;

// A processor prepared for stereo at 44.1 kHz and an editor on a manual clock.
class PhasoscopeEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<PhasoscopeProcessor>();
        // Set before the editor is built, so that the editor opens with this scale mode.
        processor->getPluginState().setGuiScaleMode (0);
        processor->setPlayConfigDetails (2, 2, sampleRate, 512);
        processor->prepareToPlay (sampleRate, 512);
        openEditor();
    }

    void TearDown() override
    {
        // The editor works on the processor by reference, so it is destroyed first.
        editor.reset();
        processor.reset();
    }

    // Kept apart from SetUp so that a test can change the processor's state and then open a second
    // editor on it.
    void openEditor()
    {
        editor = std::make_unique<PhasoscopeEditor> (*processor);
        // The lambda reads the field at each call, so adding to nowMs is all it takes to move the
        // editor's time.
        editor->setClock ([this] { return nowMs; });
    }

    // Takes a step number, whereas setValue takes the parameter's own units, such as seconds for
    // the fade time.
    void setStep (int slot, int step)
    {
        processor->getParameterForSlot (slot)->setStepIndex ((juce::uint16) step);
    }

    void setValue (int slot, float value)
    {
        processor->getParameterForSlot (slot)->setRealValue (value);
    }

    // Plain point drawing, no blur, no persistence change between frames.
    void pointModeWithoutBlur (bool logOn)
    {
        setStep (PhasoscopeProcessor::lineSlot, 0);
        setStep (PhasoscopeProcessor::blurSizeSlot, 0);
        // At zoom 100 equal channels at level 1.0 lie 150 pixels from the centre of the 300 pixel
        // image; the expected rows are worked out from this.
        setValue (PhasoscopeProcessor::zoomSlot, 100.0f);
        setStep (PhasoscopeProcessor::logSlot, logOn ? 1 : 0);
    }

    // Writes sample pairs straight into a cleared FIFO.
    void writeFifo (const std::vector<float>& left, const std::vector<float>& right)
    {
        auto& fifo = processor->getReadouts().fifo;
        fifo.clear (0.0f);
        const float* channels[] = { left.data(), right.data() };
        // The count comes from the left vector, so the right one must be at least as long.
        fifo.write (channels, (int) left.size());
    }

    // Feeds the processor (analyser, FIFO, powers) with blocks from a generator.
    template <typename Generator>
    void feed (double seconds, Generator generate)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // Truncates to whole blocks: 1.5 s is 66150 samples, or 129 blocks of 512, and 0.05 s
        // gives 4 blocks.
        const int blocks = (int) (seconds * sampleRate / 512.0);
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                float l, r;
                // The generator has to set both values, because l and r start without one.
                generate (l, r);
                buffer.setSample (0, i, l);
                buffer.setSample (1, i, r);
            }
            processor->processBlock (buffer, midi);
        }
    }

    // Returns the first byte of a pixel, which the tests read as brightness from 0 to 255. The
    // image must exist, so a render has to come first, and x and y must lie inside it.
    juce::uint8 pixel (PhasoscopeEditor::DisplayRecord& record, int x, int y)
    {
        const juce::Image::BitmapData data (record.image, juce::Image::BitmapData::readOnly);
        return *data.getPixelPointer (x, y);
    }

    // Plants a value as if an earlier frame had drawn it, so that the next render shows what
    // fading or blurring does to it.
    void setPixel (PhasoscopeEditor::DisplayRecord& record, int x, int y, juce::uint8 value)
    {
        const juce::Image::BitmapData data (record.image, juce::Image::BitmapData::readWrite);
        *data.getPixelPointer (x, y) = value;
    }

    int countLit (PhasoscopeEditor::DisplayRecord& record)
    {
        int lit = 0;
        // Counts any value above 0, so a faint edge pixel counts as much as a full one.
        for (int y = 0; y < record.height; ++y)
            for (int x = 0; x < record.width; ++x)
                lit += pixel (record, x, y) != 0 ? 1 : 0;
        return lit;
    }

    // The manual clock in milliseconds. Tests add to it between renders, or leave it alone to get
    // a frame with no time passed.
    juce::int64 nowMs = 1'000'000;
    // Declared before the editor, so that it would also be destroyed after it.
    std::unique_ptr<PhasoscopeProcessor> processor;
    std::unique_ptr<PhasoscopeEditor> editor;
};

//==============================================================================
struct LayoutRow
{
    int width, height;
    int unit, titleHeight;
    // Left edges of the four knobs and their shared width. The height is not listed, as it is the
    // width plus half a unit: 62 + 9 = 71 in the small window and 125 + 18 = 143 in the large one.
    int knobX[4], knobWidth;
    // The small scope rectangle gives the centre that later tests use: 439 + 144 = 583 and 150 +
    // 144 = 294.
    juce::Rectangle<int> scope, correlation, pan, paused, log, slow;
};

// Worked out by hand from the window size (c = 0.975 at 1000 x 480, 1.975 at
// 2000 x 960; W * 7 / 12 truncates, so the large knobs are 125 wide).
const LayoutRow layoutRows[] = {
    { 1000, 480, 18, 80, { 36, 118, 200, 282 }, 62,
      { 439, 150, 288, 288 }, { 54, 294, 277, 135 }, { 817, 150, 111, 279 },
      { 367, 222, 72, 27 }, { 682, 411, 63, 27 }, { 421, 411, 63, 27 } },
    { 2000, 960, 36, 160, { 72, 238, 404, 570 }, 125,
      { 878, 300, 576, 576 }, { 108, 588, 554, 270 }, { 1634, 300, 222, 558 },
      { 734, 444, 144, 54 }, { 1364, 822, 126, 54 }, { 842, 822, 126, 54 } },
};

TEST_F (PhasoscopeEditorTest, LayoutFollowsTheUnitAtBothSizes)
{
    for (const auto& row : layoutRows)
    {
        SCOPED_TRACE (juce::String (row.width) + " x " + juce::String (row.height));
        // The same editor is resized for each row, so nothing may remain from the size before.
        editor->setSize (row.width, row.height);
        EXPECT_EQ (editor->getUnit(), row.unit);
        EXPECT_EQ (editor->getTitleBand()->getBounds(), juce::Rectangle<int> (0, 0, row.width, row.titleHeight));
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (editor->getKnob (i)->getX(), row.knobX[i]);
            EXPECT_EQ (editor->getKnob (i)->getWidth(), row.knobWidth);
            EXPECT_EQ (editor->getKnob (i)->getHeight(), row.knobWidth + row.unit / 2);
        }
        EXPECT_EQ (editor->getScopeArea(), row.scope);
        // The component that shows the scope image must cover exactly the area that the frame is
        // laid out around.
        EXPECT_EQ (editor->getScopeRecord().component->getBounds(), row.scope);
        EXPECT_EQ (editor->getCorrelationArea(), row.correlation);
        EXPECT_EQ (editor->getPanArea(), row.pan);
        EXPECT_EQ (editor->getPausedTag()->getBounds(), row.paused);
        EXPECT_EQ (editor->getPausedTag()->getUnitSize(), row.unit);
        EXPECT_EQ (editor->getLogButton()->getBounds(), row.log);
        EXPECT_EQ (editor->getSlowButton()->getBounds(), row.slow);
        // Resizing also has to store the new width in the plugin state.
        EXPECT_EQ (processor->getPluginState().getGuiWidth(), row.width);
    }
}

TEST_F (PhasoscopeEditorTest, OpensAtTheStoredSizeWithTheRealTitleBar)
{
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 480);
    ASSERT_NE (editor->getTitleBar(), nullptr);
    EXPECT_EQ (editor->getTitleBar()->getSizeUnit(), 20);
    EXPECT_EQ (editor->getKnob (0)->getName(), "LINE");
    EXPECT_EQ (editor->getKnob (3)->getName(), "ZOOM");
    // The flag follows the editor's lifetime and not its visibility: this editor is never put on
    // the desktop, yet the flag is set until the editor is destroyed.
    EXPECT_TRUE (processor->isEditorShowing());
    editor.reset();
    EXPECT_FALSE (processor->isEditorShowing());
}

TEST (PhasoscopeLogo, IsA1024SquarePng)
{
    const auto image = juce::ImageFileFormat::loadFrom (PhasoscopeEditor::getLogoData(), (size_t) PhasoscopeEditor::getLogoDataSize());
    // An invalid image would report a size of 0 by 0, so the test stops here with the real cause.
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1024);
    EXPECT_EQ (image.getHeight(), 1024);
}

//==============================================================================
// Renderer.

TEST_F (PhasoscopeEditorTest, FadeTimeZeroClearsEveryFrame)
{
    pointModeWithoutBlur (false);
    setValue (PhasoscopeProcessor::fadeTimeSlot, 0.0f);
    // The first render creates the image that setPixel writes to and notes the time the next fade
    // is measured from.
    editor->renderDisplays();
    setPixel (editor->getScopeRecord(), 20, 20, 200);
    nowMs += 20;
    editor->renderDisplays();
    EXPECT_EQ (pixel (editor->getScopeRecord(), 20, 20), 0);
}

struct FadeRow
{
    // Time between the two renders. For 20 ms the factor is exp (-0.04)^4 = exp (-0.16) = 0.852,
    // and 170.4 truncates to 170. For 3000 ms the gap is held at 500, and 200 * 0.0183 = 3.66
    // truncates to 3.
    juce::int64 gapMs;
    int expected; // trunc (200 * exp (-min (gap, 500) / 1000 / 0.5)^4)
};

const FadeRow fadeRows[] = {
    { 20, 170 },   // 200 * 0.852
    { 3000, 3 },   // a stall fades as 500 ms: 200 * exp (-4)
    { 0, 200 },    // no time passed: unchanged
};

TEST_F (PhasoscopeEditorTest, FadeFollowsTheTimeSinceTheLastFrame)
{
    pointModeWithoutBlur (false);
    setValue (PhasoscopeProcessor::fadeTimeSlot, 0.5f);
    for (const auto& row : fadeRows)
    {
        SCOPED_TRACE (row.gapMs);
        // Creates the images on the first row. On later rows no time has passed since the last
        // render, so it adds no fade, and both pixels are then set back to 200.
        editor->renderDisplays();
        setPixel (editor->getScopeRecord(), 20, 20, 200);
        setPixel (editor->getPanRecord(), 20, 20, 200);
        nowMs += row.gapMs;
        editor->renderDisplays();
        EXPECT_EQ (pixel (editor->getScopeRecord(), 20, 20), row.expected);
        // The pan image must fade by the same factor as the scope.
        EXPECT_EQ (pixel (editor->getPanRecord(), 20, 20), row.expected);
    }
}

TEST_F (PhasoscopeEditorTest, PointPositionWithLogOffAndOn)
{
    for (bool logOn : { false, true })
    {
        SCOPED_TRACE (logOn ? "log" : "linear");
        pointModeWithoutBlur (logOn);
        setValue (PhasoscopeProcessor::fadeTimeSlot, 0.0f);
        editor->renderDisplays();
        // After a clear, offset 0 reads the cleared sample and offset 1 the first pair written.
        // With a single pair nothing but the cleared sample would be drawn, hence two.
        writeFifo ({ 0.25f, 0.25f }, { 0.25f, 0.25f });
        nowMs += 20;
        editor->renderDisplays();
        // (0.5 - 0.5 * 0.25) * 300 = 112.5 linear; q = 2 in Log mode gives 75.
        const int y = logOn ? 75 : 113;
        // Equal channels have no sideways part, so x stays at the centre column 150. Linear 112.5
        // rounds to row 113; in Log mode the level becomes the square root of 0.25, and (0.5 - 0.5
        // * 0.5) * 300 = 75.
        EXPECT_EQ (pixel (editor->getScopeRecord(), 150, y), 255);
        // The other mode's row must be dark, which also shows that the point of the earlier pass
        // was cleared.
        EXPECT_EQ (pixel (editor->getScopeRecord(), 150, logOn ? 113 : 75), 0);
    }
}

TEST_F (PhasoscopeEditorTest, LogSilenceLandsOnTheCentrePixel)
{
    pointModeWithoutBlur (true);
    setValue (PhasoscopeProcessor::fadeTimeSlot, 0.0f);
    editor->renderDisplays();
    // Silence has no direction and no level to scale, so this catches a calculation that breaks
    // down at zero.
    writeFifo (std::vector<float> (300, 0.0f), std::vector<float> (300, 0.0f));
    nowMs += 20;
    editor->renderDisplays();
    EXPECT_EQ (pixel (editor->getScopeRecord(), 150, 150), 255);
    // All 300 pairs fall on one pixel; a second lit pixel would mean that some point strayed.
    EXPECT_EQ (countLit (editor->getScopeRecord()), 1);
}

TEST_F (PhasoscopeEditorTest, ALargeBacklogIsSteppedAndFullyConsumed)
{
    pointModeWithoutBlur (false);
    setValue (PhasoscopeProcessor::fadeTimeSlot, 0.0f);
    editor->renderDisplays();

    // 10000 samples ready after a clear: offset k reads written index k - 1.
    // A step of 2 reads only odd written indices (0.25); the even ones hold a
    // value that would land near the bottom.
    std::vector<float> samples (10000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i % 2) == 1 ? 0.25f : -0.9f;
    // Both channels get the same samples, so the points stay in column 150 and only the row tells
    // which samples were read.
    writeFifo (samples, samples);
    auto& fifo = processor->getReadouts().fifo;
    // The step of 2 and the odd indices hold for exactly this backlog, so the FIFO must have kept
    // the whole write.
    ASSERT_EQ (fifo.getNumReady(), 10000u);
    const auto readBefore = fifo.getReadPosition();

    nowMs += 20;
    editor->renderDisplays();
    EXPECT_EQ (fifo.getNumReady(), 0u);
    // Positions wrap, so the difference is masked with size - 1, which relies on a power-of-two
    // size. It must be the full 10000, since skipped samples count as consumed too.
    EXPECT_EQ ((fifo.getReadPosition() - readBefore) & (fifo.getSize() - 1), 10000u);
    EXPECT_EQ (pixel (editor->getScopeRecord(), 150, 113), 255);
    EXPECT_EQ (pixel (editor->getScopeRecord(), 150, 285), 0); // (0.5 + 0.45) * 300 + 0.5
}

TEST_F (PhasoscopeEditorTest, AMonoFifoDrawsOnlyTheVerticalAxis)
{
    pointModeWithoutBlur (false);
    setValue (PhasoscopeProcessor::fadeTimeSlot, 0.0f);
    editor->renderDisplays();
    auto& fifo = processor->getReadouts().fifo;
    // Set before the clear and the write, so that both work on one channel and the write needs a
    // single pointer.
    fifo.setNumChannels (1);
    fifo.clear (0.0f);
    // A fixed seed gives the same points on each run.
    juce::Random random (3);
    std::vector<float> left (2000);
    for (auto& s : left)
        s = random.nextFloat() * 1.6f - 0.8f;
    const float* channels[] = { left.data() };
    fifo.write (channels, (int) left.size());
    nowMs += 20;
    editor->renderDisplays();

    auto& scope = editor->getScopeRecord();
    int onAxis = 0, offAxis = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            (x == 150 ? onAxis : offAxis) += pixel (scope, x, y) != 0 ? 1 : 0;
    // Levels spread between -0.8 and 0.8, so 2000 points light many rows. The lower bound keeps an
    // empty image from passing the off-axis check.
    EXPECT_GT (onAxis, 100);
    EXPECT_EQ (offAxis, 0);
}

TEST_F (PhasoscopeEditorTest, BlurSizeOneBlursWithRadiusOne)
{
    pointModeWithoutBlur (false);
    // A fade time above 0 is needed here, because 0 would clear the planted pixel before the blur
    // could spread it.
    setValue (PhasoscopeProcessor::fadeTimeSlot, 2.0f);
    editor->renderDisplays();
    setPixel (editor->getScopeRecord(), 150, 150, 255);
    // Blur is switched on after the pixel is planted, so exactly one blurred frame acts on it.
    setValue (PhasoscopeProcessor::blurSizeSlot, 1.0f);
    editor->renderDisplays(); // no time passed: no fade, only the blur
    // One 3 x 3 box pass: (255 + 4) / 9 = 28 on the pixel and its 8 neighbours.
    EXPECT_EQ (pixel (editor->getScopeRecord(), 150, 150), 28);
    EXPECT_EQ (pixel (editor->getScopeRecord(), 151, 151), 28);
    // Two columns away lies outside a 3 x 3 box, so a larger radius or a second pass would show
    // here.
    EXPECT_EQ (pixel (editor->getScopeRecord(), 152, 150), 0);
}

TEST_F (PhasoscopeEditorTest, LineModeDrawsWithHalfTheLineValue)
{
    setStep (PhasoscopeProcessor::lineSlot, 3);
    setStep (PhasoscopeProcessor::blurSizeSlot, 0);
    setStep (PhasoscopeProcessor::logSlot, 0);
    setValue (PhasoscopeProcessor::zoomSlot, 100.0f);
    setValue (PhasoscopeProcessor::fadeTimeSlot, 0.0f);
    editor->renderDisplays();
    // One vertical segment from the cleared first sample (the centre, 150.5)
    // to l = r = -0.4 (y 210.5): 1.5 px cover 149.75 .. 151.25, a quarter of
    // columns 149 and 151.
    writeFifo ({ -0.4f, -0.4f }, { -0.4f, -0.4f });
    nowMs += 20;
    editor->renderDisplays();
    auto& scope = editor->getScopeRecord();
    // Row 180 lies about midway between the ends at 150.5 and 210.5, so the line's caps cannot
    // affect the reading.
    EXPECT_EQ (pixel (scope, 150, 180), 255);
    // A quarter of 255 is about 64; the tolerance of 8 leaves room for how the rasteriser rounds
    // partial coverage.
    EXPECT_NEAR (pixel (scope, 149, 180), 64, 8);
    EXPECT_NEAR (pixel (scope, 151, 180), 64, 8);
    EXPECT_EQ (pixel (scope, 152, 180), 0);
    EXPECT_EQ (pixel (scope, 148, 180), 0);
}

//==============================================================================
// Pan and correlation displays from the analyser.

struct StereoCase
{
    const char* name;
    float rightFactor; // right = factor * left
    // A value of -1 skips the correlation check for that case.
    int correlationRow; // row of the bars' half-covered top edge (bars 4 high from row + 0.5)
    int panColumn;      // left column of the pan bars
};

// Pan follows loudness and not sign, so opposite channels share column 98 with identical ones,
// while a silent right channel moves the bars left to column 13.
const StereoCase stereoCases[] = {
    { "identical channels", 1.0f, 10, 98 },  // bars from y 10.5 and x 98
    { "right silent", 0.0f, -1, 13 },        // pan bars at x 13
    { "opposite polarity", -1.0f, 185, 98 }, // bars from y 185.5
};

TEST_F (PhasoscopeEditorTest, BandBarsAndArcsFollowTheStereoImage)
{
    const auto scopeArea = juce::Rectangle<int> (439, 150, 288, 288);
    const auto accent = editor->getPhasoLookAndFeel().findColour (LookAndFeel_KR::accentColourId);
    // Scope centre at the opening size of 1000 x 480, and a radius of about 132.9 pixels that
    // falls on the stroke of both arcs.
    const float cx = 583.0f, cy = 294.0f, arcRadius = 0.47f * 288.0f * 0.982f;
    juce::ignoreUnused (scopeArea);

    for (const auto& c : stereoCases)
    {
        SCOPED_TRACE (c.name);
        // Clears the analyser's levels from the case before, which would otherwise mix into this
        // one.
        processor->reset();
        processor->prepareToPlay (sampleRate, 512);
        // Seeded again for each case, so that the left channel is the same noise and only the
        // right factor differs.
        juce::Random random (11);
        feed (1.5, [&] (float& l, float& r) {
            l = random.nextFloat() - 0.5f;
            r = c.rightFactor * l;
        });
        setStep (PhasoscopeProcessor::lineSlot, 0);
        setStep (PhasoscopeProcessor::blurSizeSlot, 0);
        // With no persistence, bars drawn for the previous case cannot remain in the image.
        setValue (PhasoscopeProcessor::fadeTimeSlot, 0.0f);
        nowMs += 20;
        editor->renderDisplays();

        auto& correlation = editor->getCorrelationRecord();
        auto& pan = editor->getPanRecord();
        const int midColumn = 200; // a band near 800 Hz
        if (c.correlationRow >= 0)
        {
            // For row 10 the bar runs from 10.5 to 14.5: half of row 10, rows 11 to 13 in full and
            // half of row 14, with dark rows 9 and 15 around it.
            const int row = c.correlationRow;
            EXPECT_NEAR (pixel (correlation, midColumn, row), 128, 2);
            EXPECT_EQ (pixel (correlation, midColumn, row + 1), 255);
            EXPECT_EQ (pixel (correlation, midColumn, row + 3), 255);
            EXPECT_NEAR (pixel (correlation, midColumn, row + 4), 128, 2);
            EXPECT_EQ (pixel (correlation, midColumn, row - 1), 0);
            EXPECT_EQ (pixel (correlation, midColumn, row + 5), 0);
        }
        const int midRow = 200;
        // The pan bars start on a whole column, so there are no half-lit edges: columns 98 to 101
        // are full, 97 and 102 dark.
        EXPECT_EQ (pixel (pan, c.panColumn, midRow), 255);
        EXPECT_EQ (pixel (pan, c.panColumn + 3, midRow), 255);
        EXPECT_EQ (pixel (pan, c.panColumn - 1, midRow), 0);
        EXPECT_EQ (pixel (pan, c.panColumn + 4, midRow), 0);

        // The arcs, painted by the editor: the correlation arc at 3 o'clock is
        // lit unless the channels are opposite; the balance arc shows only when
        // one side is louder (left: between -45 degrees and the top).
        const auto image = krtest::paintToImage (*editor);
        // Angles run clockwise from the top, so x takes the sine and y the negative cosine. 0.5 pi
        // is 3 o'clock and -pi / 8 is a little left of the top.
        const auto at = [&] (float angle) {
            return krtest::probe (image, cx + arcRadius * std::sin (angle), cy - arcRadius * std::cos (angle));
        };
        const bool correlationLit = krtest::coloursMatch (at (0.5f * pi), accent, 8);
        // A left-only signal reads as a balance of -pi / 4, so -pi / 8 lies in the middle of that
        // arc.
        const bool balanceLit = krtest::coloursMatch (at (-pi / 8.0f), accent, 8);
        // With the right side silent the correlation arc still has to be lit at 3 o'clock, hence
        // >= and not >.
        EXPECT_EQ (correlationLit, c.rightFactor >= 0.0f);
        EXPECT_EQ (balanceLit, c.rightFactor == 0.0f);
        krtest::writePng (image, juce::String ("phasoscope-editor-") + juce::String (c.name).replace (" ", "-"));
    }
}

TEST_F (PhasoscopeEditorTest, BandBarsBeginAtTheFirstBandAbove30Hz)
{
    juce::Random random (5);
    // Identical channels correlate fully, which puts the bars at the top of the image, where row
    // 12 is read below.
    feed (1.0, [&] (float& l, float& r) { l = r = random.nextFloat() - 0.5f; });
    setStep (PhasoscopeProcessor::lineSlot, 0);
    setStep (PhasoscopeProcessor::blurSizeSlot, 0);
    nowMs += 20;
    editor->renderDisplays();

    auto& analyzer = processor->getReadouts().analyzer;
    // Stops the test before band 3 is indexed if the band layout has changed.
    ASSERT_EQ (analyzer.getNumBands(), 41);
    const float band3 = analyzer.getBandFrequencies()[3];
    EXPECT_NEAR (band3, 32.3f, 0.1f);
    // Bands 1 and 2 share the 30 Hz column 10 with band 0, so band 3's bar is
    // the first: it starts halfway between column 10 and its own column.
    const float x3 = 10.0f + 379.0f * std::log2 (band3 / 30.0f) / std::log2 (20000.0f / 30.0f);
    // With band 3 at 32.3 Hz, x3 is about 14.3, halfway from 10 is 12.15, and rounding up gives
    // column 13. Columns 0 to 11 must be dark and column 14 full; 12 and 13 are left out because
    // the edge falls there.
    const int firstColumn = (int) std::ceil ((10.0f + x3) * 0.5f);
    auto& correlation = editor->getCorrelationRecord();
    for (int x = 0; x < firstColumn - 1; ++x)
        EXPECT_EQ (pixel (correlation, x, 12), 0) << "column " << x;
    EXPECT_EQ (pixel (correlation, firstColumn + 1, 12), 255);
}

TEST_F (PhasoscopeEditorTest, LineThreeDrawsTwoAndAHalfPixelBandLines)
{
    juce::Random random (7);
    feed (1.0, [&] (float& l, float& r) { l = r = random.nextFloat() - 0.5f; });
    // The same step gives 1.5 pixels on the scope and 2.5 on the band lines.
    setStep (PhasoscopeProcessor::lineSlot, 3);
    setStep (PhasoscopeProcessor::blurSizeSlot, 0);
    nowMs += 20;
    editor->renderDisplays();
    // Equal levels: every band at x 99.5, a vertical line covering 98.25 .. 100.75.
    auto& pan = editor->getPanRecord();
    // The line covers 98.25 to 100.75, so columns 98 and 100 are three quarters covered: 0.75 *
    // 255 = 191.
    EXPECT_NEAR (pixel (pan, 98, 200), 191, 16);
    EXPECT_EQ (pixel (pan, 99, 200), 255);
    EXPECT_NEAR (pixel (pan, 100, 200), 191, 16);
    EXPECT_EQ (pixel (pan, 101, 200), 0);
    EXPECT_EQ (pixel (pan, 97, 200), 0);
}

TEST (PhasoscopeGeometry, BandPositionsAndStereoReadings)
{
    // Correlation 1 sits on the margin at 10 and -1 on the opposite one at 200 - 1 - 10 = 189, so
    // 0 falls midway at 99.5.
    EXPECT_FLOAT_EQ (phasoscope::correlationY (1.0f, 200, 10), 10.0f);
    EXPECT_FLOAT_EQ (phasoscope::correlationY (-1.0f, 200, 10), 189.0f);
    EXPECT_FLOAT_EQ (phasoscope::correlationY (0.0f, 200, 10), 99.5f);
    EXPECT_NEAR (phasoscope::panX (0.0f, 200, 10), 99.5f, 1e-3f);
    // A positive difference means the left side is louder and goes to the left margin.
    EXPECT_FLOAT_EQ (phasoscope::panX (120.0f, 200, 10), 10.0f);
    EXPECT_FLOAT_EQ (phasoscope::panX (-120.0f, 200, 10), 189.0f);
    // 20 Hz and 25 kHz lie beyond the 30 Hz to 20 kHz scale and end up on the margins, low
    // frequencies at the bottom: 400 - 1 - 10 = 389.
    EXPECT_FLOAT_EQ (phasoscope::panY (20.0f, 400, 10), 389.0f);
    EXPECT_FLOAT_EQ (phasoscope::panY (25000.0f, 400, 10), 10.0f);
    // Rounding half to even would give 2 here.
    EXPECT_FLOAT_EQ (phasoscope::roundHalfAway (2.5f), 3.0f);

    // Silence would divide zero by zero, so it has fixed readings: full correlation and centred
    // balance.
    const auto silent = phasoscope::readStereo (0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ (silent.correlation, 1.0f);
    EXPECT_FLOAT_EQ (silent.balance, 0.0f);
    const auto leftOnly = phasoscope::readStereo (0.25f, 0.0f, 0.0f);
    EXPECT_NEAR (leftOnly.balance, -pi / 4.0f, 1e-6f);
    // Equal powers of 0.25 with a cross term of -0.25 give -0.25 / sqrt (0.25 * 0.25) = -1.
    const auto opposite = phasoscope::readStereo (0.25f, 0.25f, -0.25f);
    EXPECT_NEAR (opposite.correlation, -1.0f, 1e-6f);
}

//==============================================================================
// Controls.

TEST_F (PhasoscopeEditorTest, KnobValueArcFromNothingToTheFullRing)
{
    auto* knob = editor->getKnob (0);
    const auto accent = editor->getPhasoLookAndFeel().findColour (LookAndFeel_KR::accentColourId);
    // Taken from the look and feel, so the probes follow the area the knob is really drawn in.
    const auto bounds = knob->getLookAndFeel().getSliderLayout (*knob).sliderBounds;
    const float r = (float) juce::jmin (bounds.getWidth() / 2, bounds.getHeight() / 2);
    const auto centre = bounds.toFloat().getCentre();
    // A radius on the stroke of the value arc, which the probes below walk around.
    const float ring = 0.73f * r * 0.965f;
    const auto at = [&] (const juce::Image& image, float angle) {
        return krtest::probe (image, centre.x + ring * std::sin (angle), centre.y - ring * std::cos (angle));
    };

    setStep (PhasoscopeProcessor::lineSlot, 0);
    // The knob hears of the new value through the message loop, so painting at once could show the
    // old one.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    auto image = krtest::paintToImage (*knob);
    // The arc sweeps 270 degrees, from 1.25 pi at the lower left to 2.75 pi at the lower right. At
    // step 0 neither end may carry the accent colour.
    EXPECT_FALSE (krtest::coloursMatch (at (image, 1.25f * pi), accent, 10));
    EXPECT_FALSE (krtest::coloursMatch (at (image, 2.75f * pi), accent, 10));

    // Step 10 fills the ring, so both ends have to be lit.
    setStep (PhasoscopeProcessor::lineSlot, 10);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    image = krtest::paintToImage (*knob);
    EXPECT_TRUE (krtest::coloursMatch (at (image, 1.25f * pi), accent, 10));
    EXPECT_TRUE (krtest::coloursMatch (at (image, 2.75f * pi), accent, 10));
    EXPECT_FALSE (krtest::coloursMatch (at (image, 3.0f * pi), accent, 10)); // the opening at the bottom
}

TEST_F (PhasoscopeEditorTest, ToggleMarkerAndCornerMarksAtUnitEighteen)
{
    auto* button = editor->getLogButton();
    // The probe positions below hold for this height alone, one and a half units of 18.
    ASSERT_EQ (button->getHeight(), 27);
    const auto image = krtest::paintToImage (*button);
    const auto content = editor->getPhasoLookAndFeel().getContentColourFor (*button, false);
    // Marker (9, 9, 4, 9); corner marks 5.4 long.
    EXPECT_TRUE (krtest::pixelMatches (image, 10.5f, 12.5f, content, 10));
    // 8.5 is the column just left of the marker, whose left edge is at 9, so this pins the edge to
    // the pixel.
    EXPECT_FALSE (krtest::pixelMatches (image, 8.5f, 12.5f, content, 10));
    EXPECT_TRUE (krtest::pixelMatches (image, 4.5f, 0.5f, content, 10));
    // The corner mark ends at 5.4, so 4.5 is on it and 6.5 is past its end.
    EXPECT_FALSE (krtest::pixelMatches (image, 6.5f, 0.5f, content, 10));
    // The bottom right mark of the 63 x 27 button: last column, and row 22.5 lies below the mark's
    // upper end at 27 - 5.4 = 21.6.
    EXPECT_TRUE (krtest::pixelMatches (image, 62.5f, 22.5f, content, 10));
    // Text starts at x 18: nothing of it left of the baseline start.
    EXPECT_FALSE (krtest::pixelMatches (image, 16.5f, 14.5f, content, 10));
}

TEST_F (PhasoscopeEditorTest, PausedTagAndImageComponentsBeforeLayout)
{
    PhasoscopeEditor::BypassComponent tag;
    tag.setLookAndFeel (&editor->getPhasoLookAndFeel());
    tag.setSize (72, 27);
    // Without a unit size the tag has nothing to scale its drawing by and must paint nothing;
    // setting the unit below makes the drawing appear.
    EXPECT_TRUE (krtest::isOneColour (krtest::paintToImage (tag)));
    // The blink timer already runs after construction, before any layout or parent.
    EXPECT_EQ (tag.getTimerInterval(), PhasoscopeEditor::BypassComponent::blinkIntervalMs);
    EXPECT_EQ (PhasoscopeEditor::BypassComponent::blinkIntervalMs, 250);
    tag.setUnitSize (18);
    EXPECT_FALSE (krtest::isOneColour (krtest::paintToImage (tag)));
    tag.setLookAndFeel (nullptr);

    juce::Image none;
    // The component gets a pointer to the image, so the image is declared first and outlives it.
    PhasoscopeEditor::ImageComponent component (&none);
    component.setLookAndFeel (&editor->getPhasoLookAndFeel());
    component.setSize (50, 50);
    const auto image = krtest::paintToImage (component);
    EXPECT_TRUE (krtest::isOneColour (image));
    // One colour alone could also be a filled square; zero alpha proves that nothing was painted.
    EXPECT_EQ (krtest::probe (image, 25.0f, 25.0f).getAlpha(), 0);
    component.setLookAndFeel (nullptr);
}

TEST_F (PhasoscopeEditorTest, PausedTagBlinksOnlyWhileShowing)
{
    auto* tag = editor->getPausedTag();
    // The editor is not on the desktop yet, so the tag is not showing and a tick must leave the
    // blink off.
    tag->timerCallback();
    EXPECT_FALSE (tag->isBlinkOn());
    setStep (PhasoscopeProcessor::bypassSlot, 1);
    tag->setVisible (true);
    // Showing needs a window as well as the visible flag. From here each tick made by hand flips
    // the blink, and no message loop runs that could add ticks.
    krtest::ScopedOnDesktop onDesktop (*editor, { 0, 0, 1000, 480 });
    tag->timerCallback();
    EXPECT_TRUE (tag->isBlinkOn());
    tag->timerCallback();
    EXPECT_FALSE (tag->isBlinkOn());
}

//==============================================================================
// Frame painting.

struct ScaleRow
{
    float zoom;
    bool logOn;
    // Level times zoom times the scope radius of 144. At zoom 400, -20 dB is 0.1 * 4 * 144 = 57.6;
    // in Log mode -40 dB is 0.01, whose square root 0.1 gives 14.4.
    float markOffset; // pixels below the centre of the drawn mark
    float absentOffset; // pixels below the centre where no mark may be
};

const ScaleRow scaleRows[] = {
    { 100.0f, false, 102.0f, 144.0f }, // -3 dB: 144 * 0.708; 0 dB would be at 144
    { 100.0f, true, 14.4f, 144.0f },   // -40 dB in Log mode: 144 * 0.1
    { 400.0f, false, 57.6f, 144.7f },  // only -20 dB at Zoom 400
};

TEST_F (PhasoscopeEditorTest, LevelScaleMarks)
{
    for (const auto& row : scaleRows)
    {
        SCOPED_TRACE (juce::String (row.zoom) + (row.logOn ? " log" : ""));
        setValue (PhasoscopeProcessor::zoomSlot, row.zoom);
        setStep (PhasoscopeProcessor::logSlot, row.logOn ? 1 : 0);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // the change messages redraw the frame
        const auto image = krtest::paintToImage (*editor);
        auto& lf = editor->getPhasoLookAndFeel();
        const auto scaleColour = lf.findColour (LookAndFeel_KR::panelColourId)
                                     .interpolatedWith (lf.findColour (LookAndFeel_KR::secondaryTextColourId), 0.4f);
        const float tickX = 583.0f + 2.5f; // inside the 3.6 px tick right of the centre line
        // Rounds to the pixel row that the mark is drawn on and takes its centre: 294 + 102 + 0.5
        // = 396.5 truncates to 396, so the probe is at 396.5.
        const float markRow = (float) (int) (294.0f + row.markOffset + 0.5f) + 0.5f;
        EXPECT_TRUE (krtest::pixelMatches (image, tickX, markRow, scaleColour, 4));
        const float absentRow = (float) (int) (294.0f + row.absentOffset + 0.5f) + 0.5f;
        EXPECT_FALSE (krtest::pixelMatches (image, tickX, absentRow, scaleColour, 4));
    }
}

TEST_F (PhasoscopeEditorTest, DiscIsDarkerThanTheBackgroundInADarkThemeAndBrighterInALightOne)
{
    int darkThemes = 0, lightThemes = 0;
    for (int theme = 0; theme < LookAndFeel_KR::numThemes; ++theme)
    {
        processor->getPluginState().setGuiColourTheme (theme);
        // Applies the stored theme at once, with no wait for the message loop; the check on
        // getTheme below confirms it.
        editor->syncWithState();
        auto& lf = editor->getPhasoLookAndFeel();
        ASSERT_EQ (lf.getTheme(), theme);
        const auto image = krtest::paintToImage (*editor);
        // A point near the lower left corner, well away from the scope and the controls.
        const auto bg = krtest::probe (image, 5.0f, 470.0f);
        const auto disc = krtest::probe (image, 497.0f, 294.0f); // 79 % of the disc radius
        SCOPED_TRACE (theme);
        if (lf.isDarkTheme())
        {
            ++darkThemes;
            EXPECT_LT (disc.getPerceivedBrightness(), bg.getPerceivedBrightness());
        }
        else
        {
            ++lightThemes;
            // A near-white background leaves little room; the probe also takes
            // about 1 % of the gradient's centre colour.
            EXPECT_GT (disc.getPerceivedBrightness(), juce::jmin (0.99f, bg.getPerceivedBrightness()) - 0.002f);
        }
        if (theme == 11 || theme == 0)
            krtest::writePng (image, "phasoscope-editor-theme-" + juce::String (theme));
    }
    // Both kinds of theme must have occurred, or one of the two brightness checks would never have
    // run.
    EXPECT_GT (darkThemes, 0);
    EXPECT_GT (lightThemes, 0);
}

TEST (PhasoscopeGeometry, FastSineAndCosineAtTheirAnchors)
{
    EXPECT_NEAR (phasoscope::fastSin (pi / 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR (phasoscope::fastSin (0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR (phasoscope::fastCos (0.0f), 1.0f, 1e-6f);
    // The range goes past one full turn of 6.28 on both sides, so the wrapping of the angle is
    // tested along with the curve.
    for (float x = -7.0f; x < 7.0f; x += 0.01f)
        EXPECT_NEAR (phasoscope::fastSin (x), std::sin (x), 0.002f) << x;
}

//==============================================================================
// Editor behaviour.

TEST_F (PhasoscopeEditorTest, OpenedWhilePausedShowsTheTagAndRendersNothing)
{
    // Destroyed before openEditor, because the assignment there builds the new editor first and
    // two would briefly share one processor.
    editor.reset();
    setStep (PhasoscopeProcessor::bypassSlot, 1);
    openEditor();
    EXPECT_TRUE (editor->getPausedTag()->isVisible());

    krtest::ScopedOnDesktop onDesktop (*editor, { 0, 0, 1000, 480 });
    juce::Random random (1);
    // The pause is lifted just for the feed, so that the analyser has fresh data. The image then
    // stays invalid because of the pause and not for lack of something to draw.
    setStep (PhasoscopeProcessor::bypassSlot, 0);
    feed (0.2, [&] (float& l, float& r) { l = r = random.nextFloat() - 0.5f; });
    setStep (PhasoscopeProcessor::bypassSlot, 1);
    ASSERT_TRUE (processor->getReadouts().analyzer.hasNewData());
    editor->timerCallback();
    EXPECT_FALSE (editor->getScopeRecord().image.isValid());

    setStep (PhasoscopeProcessor::bypassSlot, 0);
    // The same tick renders once the pause is off, using the data that was already waiting.
    editor->timerCallback();
    EXPECT_TRUE (editor->getScopeRecord().image.isValid());
}

TEST_F (PhasoscopeEditorTest, AClickOnTheScopeTogglesThePause)
{
    krtest::ScopedOnDesktop onDesktop (*editor, { 0, 0, 1000, 480 });
    auto* bypass = processor->getParameterForSlot (PhasoscopeProcessor::bypassSlot);
    {
        krtest::PeerMouse mouse (*editor);
        // The centre of the scope at the opening size.
        mouse.click ({ 583.0f, 294.0f });
        EXPECT_EQ (bypass->getStepIndex(), 1);
        // The tag's visibility follows the parameter through the message loop.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_TRUE (editor->getPausedTag()->isVisible());
        // The fade-out needs a real display (JUCE's proxy image asks for one):
        // the display tests cover it.
        mouse.click ({ 583.0f, 294.0f });
        EXPECT_EQ (bypass->getStepIndex(), 0);
    }
    // A click on a knob is the knob's own.
    {
        krtest::PeerMouse mouse (*editor->getKnob (0));
        mouse.click (mouse.centre());
        // The pause step must still be 0, so the knob's click has not reached the editor's toggle.
        EXPECT_EQ (bypass->getStepIndex(), 0);
    }
}

TEST_F (PhasoscopeEditorTest, ShortcutsReturnTrueEvenWithNothingToUndo)
{
    int downKey = 0;
    bool command = true;
    // The lambdas read downKey and command by reference, so changing a variable stands for
    // pressing or releasing a key.
    editor->setKeyState ({ [&] (int key) { return key == downKey; }, [&] { return command; } });
    ASSERT_FALSE (processor->getPluginState().canUndo());
    downKey = 'Z';
    // With nothing to undo the shortcut still counts as handled, so the key is not passed on.
    EXPECT_TRUE (editor->keyStateChanged (true, editor.get()));
    // A release is not handled, even though Z still reads as down.
    EXPECT_FALSE (editor->keyStateChanged (false, editor.get()));
    downKey = 'Q';
    EXPECT_FALSE (editor->keyStateChanged (true, editor.get()));
    downKey = 'Y';
    command = false;
    // Y is a shortcut only together with the command key.
    EXPECT_FALSE (editor->keyStateChanged (true, editor.get()));
}
} // namespace

namespace
{
// Pictures for a person: a stereo signal (440 Hz left, 554 Hz right, noise)
// after ten frames, in the default dark theme and the first light theme, at
// window scales 1 and 2, points and lines.
TEST_F (PhasoscopeEditorTest, PicturesInADarkAndALightTheme)
{
    int lightTheme = -1;
    // The loop ends at the first theme that is not dark; if none is found, the check below stops
    // the test before -1 is used as a theme.
    for (int theme = 0; theme < LookAndFeel_KR::numThemes && lightTheme < 0; ++theme)
    {
        LookAndFeel_KR probeTheme;
        probeTheme.setTheme (theme);
        if (! probeTheme.isDarkTheme())
            lightTheme = theme;
    }
    ASSERT_GE (lightTheme, 0);

    // On the desktop, so that the timer keeps the analyser running.
    krtest::ScopedOnDesktop onDesktop (*editor, { 0, 0, 1000, 480 });
    krtest::PngSheet sheet ("phasoscope-editor-sheet", 2);
    for (int theme : { 11, lightTheme })
        for (int line : { 0, 3 })
        {
            processor->getPluginState().setGuiColourTheme (theme);
            editor->syncWithState();
            setStep (PhasoscopeProcessor::lineSlot, line);
            // Noise and phase start afresh for each picture, so the four differ in theme and line
            // mode but not in the signal.
            juce::Random random (2);
            // Time in seconds, kept outside the frame loop so that both sines run on without a
            // jump between feeds.
            double phase = 0.0;
            for (int frame = 0; frame < 10; ++frame)
            {
                feed (0.05, [&] (float& l, float& r) {
                    phase += 1.0 / sampleRate;
                    l = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * phase) + 0.05f * (random.nextFloat() - 0.5f);
                    r = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 554.0 * phase) + 0.05f * (random.nextFloat() - 0.5f);
                });
                // The clock moves 50 ms a frame, while the feed delivers 4 whole blocks, about 46
                // ms of audio.
                nowMs += 50;
                editor->renderDisplays();
            }
            // Lets the controls take in the new line value before they are painted.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            const auto name = "theme " + juce::String (theme) + (line == 0 ? " points" : " line 3");
            sheet.add (name, krtest::paintToImage (*editor, 1.0f));
            krtest::writePng (krtest::paintToImage (*editor, 2.0f), "phasoscope-editor-" + name.replace (" ", "-") + "-scale2");
        }
    sheet.write();
}
} // namespace
