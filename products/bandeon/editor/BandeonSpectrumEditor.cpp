/*
 * Draws the spectrum graph into a cached picture and lays crossover, makeup, threshold and meter
 * components over it. The timer pulls new analyser data into the curves, marks the strips they
 * touched as stale and refreshes the meters; paint() then renders the stale areas again and copies
 * the picture to the window. A hash of what the drawing reads decides when the backdrop and grid
 * layers are redrawn too. Parameter changes arrive in changeListenerCallback(), which repositions
 * the band components. New curve pixels have to be requested through repaintGraph() or
 * repaintArea(), as a bare repaint() copies the old picture while the hash is unchanged.
 */
#include "BandeonSpectrumEditor.h"

#include "BandLinkButton.h"
#include "BandSplitButton.h"
#include "BandeonIcons.h"
#include "CrossoverSlider.h"

#include <bandeon/BandeonProcessor.h>
#include <dsp/FastMath.h>
#include <dsp/analysis/FFTAnalyzer.h>
#include <gui/effects/DirectCachedImage.h>
#include <gui/effects/SoftwareRendererTarget.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr float graphMinHz = 20.0f, graphMaxHz = 22000.0f;
static_assert (graphMinHz == BandLayout::lowestCentreEdgeHz && graphMaxHz == BandLayout::highestCentreEdgeHz,
               "a band is split at the centre of what the graph shows of it");
// The output and limiter bars are built with the same range, so a level has the same place on
// their scale as on the graph's.
constexpr float graphMinDb = -70.0f, graphMaxDb = 30.0f;

// The values are the steps of the analyser mode parameter and also index the table in
// applyAnalyzerMode(), so the two orders must stay the same.
enum AnalyzerMode
{
    modeFill = 0,
    modeStroke = 1,
    modeBlur = 2,
    modeFade = 3,
    modeOff = 4
};

// The graph's axis is logarithmic and has no place for zero, so a band edge below 20 Hz is drawn
// at the left border and one above 22 kHz at the right.
float clampToGraph (float frequency) noexcept
{
    return juce::jlimit (graphMinHz, graphMaxHz, frequency);
}
} // namespace

//==============================================================================
BandeonSpectrumEditor::BandeonSpectrumEditor (CDSP::FFTAnalyzer& spectrumAnalyser, BandeonProcessor& owner)
    : DataGraph (graphMinHz, graphMaxHz, graphMinDb, graphMaxDb, XYGraph::logarithmicX),
      analyser (spectrumAnalyser),
      processor (owner)
{
    setOpaque (true);

    // One look-and-feel per band gives each band its own accent hue. They have to exist before the
    // loops below hand them to the components; their colours are set later, in
    // lookAndFeelChanged().
    for (auto& lookAndFeel : bandLookAndFeels)
        lookAndFeel = std::make_unique<LookAndFeel_Bandeon>();

    const std::pair<float, const char*> frequencyMarks[] = { { 30.0f, "30" }, { 100.0f, "100" }, { 300.0f, "300" },
                                                              { 1000.0f, "1k" }, { 3000.0f, "3k" }, { 10000.0f, "10k" } };
    for (const auto& [frequency, label] : frequencyMarks)
        addGridMarker (GridMarker (frequency, graphMinDb, label, GridMarker::xTick, GridMarker::noYLine,
                                   GridMarker::labelRight, 0, -1));

    const std::pair<float, const char*> levelMarks[] = { { 20.0f, "+20" }, { 0.0f, "0" }, { -20.0f, "-20" },
                                                          { -40.0f, "-40" }, { -60.0f, "-60" } };
    for (const auto& [level, label] : levelMarks)
        addGridMarker (GridMarker (graphMinHz, level, label, GridMarker::noXLine, GridMarker::yFullLine));

    setCurveSmoothing (0.25f);

    // A slider is created for each crossover slot, used or not, so other code can index the array
    // without null checks. Slots that are switched off are added as hidden children.
    for (int slot = 0; slot < BandeonProcessor::numCrossovers; ++slot)
    {
        auto* enable = processor.getCrossoverEnable (slot);
        auto& slider = crossoverSliders[(size_t) slot];
        slider = std::make_unique<CrossoverSlider> (processor.getCrossoverFrequency (slot), nullptr, enable,
                                                    &processor, this, slot);
        slider->setResetOnDoubleClick (false);
        if (enable->getStepIndex() != 0)
            addAndMakeVisible (*slider);
        else
            addChildComponent (*slider);
    }

    // Components are made for the largest possible number of bands, not just the current ones.
    // JUCE puts later children in front, so within a band the handle lies over its makeup meter
    // and the input bar over both.
    for (int n = 0; n < BandeonProcessor::numBands; ++n)
    {
        auto& block = processor.getBand (n);
        auto* lookAndFeel = bandLookAndFeels[(size_t) n].get();

        auto& meter = makeupMeters[(size_t) n];
        meter = std::make_unique<MakeupGainMeter> (n, block.makeup, processor, *this);
        meter->setLookAndFeel (lookAndFeel);
        meter->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*meter);

        auto& handle = makeupHandles[(size_t) n];
        handle = std::make_unique<MakeupGainSlider> (n, block.makeup, processor, *this);
        handle->setLookAndFeel (lookAndFeel);
        addAndMakeVisible (*handle);

        auto& bar = inputMeters[(size_t) n];
        bar = std::make_unique<InputLevelMeter> (n, processor, *this);
        bar->setLookAndFeel (lookAndFeel);
        addAndMakeVisible (*bar);

        // A threshold handle is a child of its band's input bar, not of the graph, so its position
        // is relative to that bar. It starts hidden when its ratio is at step 0.
        for (int curve = 0; curve < BandeonProcessor::numCurves; ++curve)
        {
            auto& threshold = thresholdHandles[(size_t) n][(size_t) curve];
            threshold = std::make_unique<ThresholdSlider> (block.threshold[(size_t) curve], block.ratio[(size_t) curve],
                                                           block.curveSelect, *this, n, curve, processor);
            threshold->setLookAndFeel (lookAndFeel);
            bar->addChildComponent (*threshold);
            threshold->setVisible (block.ratio[(size_t) curve]->getStepIndex() != 0);
        }
    }

    splitButton = std::make_unique<BandSplitButton>();
    DirectCachedImage::bufferToImage (*splitButton);
    splitButton->setOpaque (false);
    // A click here is an action, not a state: without this the button would flip its own toggle
    // state at each split.
    splitButton->setClickingTogglesState (false);
    splitButton->setBackgroundMode (BackgroundMode::always);
    splitButton->onClick = [this] { splitSelectedBand(); };
    splitButton->setTooltip ("Split the currently selected band into two bands");
    addAndMakeVisible (*splitButton);

    // Without a readable icon there is no link button at all, which is why resized() tests the
    // pointer.
    if (auto icon = BandeonIcons::createLinkIcon())
    {
        linkButton = std::make_unique<BandLinkButton> (processor.getBandControlLink(), *icon);
        DirectCachedImage::bufferToImage (*linkButton);
        linkButton->setOpaque (false);
        linkButton->setTooltip ("Link controls across bands");
        addAndMakeVisible (*linkButton);
    }

    // These four are created and owned here but not added as children of the graph. The info
    // display and the keyboard follow the selected band through updateBandComponents().
    auto& readouts = processor.getReadouts();
    infoDisplay = std::make_unique<BandInfoDisplay> (processor);
    frequencyKeyboard = std::make_unique<FrequencyKeyboard> (graphMinHz, graphMaxHz, processor, *this);
    outputLevelMeter = std::make_unique<OutputLevelMeter> (&readouts.getOutputMeter(), graphMinDb, graphMaxDb);
    outputLevelMeter->setTooltip ("Output VU meter");
    limiterMeter = std::make_unique<VuMeter::VuBar> (&readouts.getLimiterMeter(), graphMinDb, graphMaxDb, (juce::uint8) 0);
    // The bars ask for the time through this object, so a clock put into wallClock reaches them as
    // well.
    for (auto* bar : { (VuMeter::VuBar*) outputLevelMeter.get(), limiterMeter.get() })
        bar->clock = [this] { return getWallClockMs(); };

    // The callbacks are then called by hand, because a change listener hears of later changes and
    // not of the current values. This has to come last, as the first call moves the handles, bars
    // and buttons created above.
    listenToParameters (true);
    changeListenerCallback (processor.getSelectedBand());
    changeListenerCallback (processor.getSpectrumAnalyzerMode());
    startTimer (idleIntervalMs);
}

BandeonSpectrumEditor::~BandeonSpectrumEditor()
{
    // The timer and the listeners go first, so no callback can reach components that are already
    // gone. The rest is taken down children first: threshold handles before the input bar that
    // holds them, and all of them while the band look-and-feels they point to still exist.
    stopTimer();
    listenToParameters (false);

    limiterMeter.reset();
    outputLevelMeter.reset();
    frequencyKeyboard.reset();
    infoDisplay.reset();
    linkButton.reset();
    splitButton.reset();
    for (int n = BandeonProcessor::numBands; --n >= 0;)
    {
        for (auto& threshold : thresholdHandles[(size_t) n])
            threshold.reset();
        inputMeters[(size_t) n].reset();
        makeupMeters[(size_t) n].reset();
        makeupHandles[(size_t) n].reset();
    }
    for (auto it = crossoverSliders.rbegin(); it != crossoverSliders.rend(); ++it)
        it->reset();
}

void BandeonSpectrumEditor::listenToParameters (bool shouldListen)
{
    // Adding and removing share this one list, so a parameter added to it is released in the
    // destructor too.
    const auto apply = [this, shouldListen] (PluginParameter* parameter)
    {
        if (shouldListen)
            parameter->addChangeListener (this);
        else
            parameter->removeChangeListener (this);
    };

    for (int slot = 0; slot < BandeonProcessor::numCrossovers; ++slot)
    {
        apply (processor.getCrossoverFrequency (slot));
        apply (processor.getCrossoverEnable (slot));
    }
    apply (processor.getSelectedBand());
    apply (processor.getSpectrumAnalyzerMode());
}

CrossoverSlider* BandeonSpectrumEditor::getCrossoverSlider (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, BandeonProcessor::numCrossovers) ? crossoverSliders[(size_t) slot].get() : nullptr;
}

juce::int64 BandeonSpectrumEditor::getWallClockMs() const
{
    // A replaced clock wins; without one it is the system time in milliseconds.
    return wallClock != nullptr ? wallClock() : juce::Time::currentTimeMillis();
}

//==============================================================================
int BandeonSpectrumEditor::getNumBands() const noexcept
{
    return processor.getNumBands();
}

int BandeonSpectrumEditor::getSelectedBandIndex() const noexcept
{
    return processor.getBandLayout().getSelectedBand();
}

int BandeonSpectrumEditor::bandEdgeColumn (float frequency) const
{
    // Adding 0.5 before the cast rounds to the nearest column, so 123.6 gives 124. The click test,
    // the highlight and the picture's hash all use this method, which keeps the clickable and the
    // painted edge on the same column.
    return (int) (xToPixel (clampToGraph (frequency), false, false) + 0.5f);
}

void BandeonSpectrumEditor::selectBand (int band)
{
    // A click into the band that is already selected need not render the graph again, so the
    // repaint hangs on the layout's answer.
    if (processor.getBandLayout().selectBand (band))
        repaintGraph();
}

void BandeonSpectrumEditor::addCrossoverAt (float frequency)
{
    // The step is read before the layout changes: splitting may move the selection, and afterwards
    // the old value could no longer be compared.
    const auto selectedBefore = processor.getSelectedBand()->getStepIndex();
    processor.getBandLayout().splitBandAt (frequency);
    repaintIfSelectionMoved (selectedBefore);
}

void BandeonSpectrumEditor::removeCrossover (int slot)
{
    // Merging two bands can shift the selection as well, so the same comparison is made as when
    // splitting.
    const auto selectedBefore = processor.getSelectedBand()->getStepIndex();
    processor.getBandLayout().mergeBandsAt (slot);
    repaintIfSelectionMoved (selectedBefore);
}

float BandeonSpectrumEditor::getSplitFrequency() const
{
    auto& layout = processor.getBandLayout();
    return layout.getSplitFrequency (layout.getSelectedBand());
}

void BandeonSpectrumEditor::splitSelectedBand()
{
    // A frequency of zero or less means that the selected band cannot be split.
    // updateSplitButton() applies the same test to the button's enabled state, so the two must
    // change together.
    const float frequency = getSplitFrequency();
    if (frequency > 0.0f)
        addCrossoverAt (frequency);
}

void BandeonSpectrumEditor::repaintIfSelectionMoved (int selectedBefore)
{
    // The layout's change messages repaint the graph later; a new selection
    // shows at once.
    if (processor.getSelectedBand()->getStepIndex() != selectedBefore)
        repaintGraph();
}

//==============================================================================
void BandeonSpectrumEditor::setUnitSize (int unit)
{
    // The unit goes on to the handles, input bars and crossover sliders. The split and link
    // buttons take their size from the label font in resized() and do not depend on it.
    if (unit == unitSize)
        return;
    unitSize = unit;

    for (int n = 0; n < BandeonProcessor::numBands; ++n)
    {
        makeupHandles[(size_t) n]->setUnitSize (unit);
        inputMeters[(size_t) n]->setUnitSize (unit);
        for (auto& threshold : thresholdHandles[(size_t) n])
            threshold->setUnitSize (unit);
    }
    for (auto& slider : crossoverSliders)
        slider->setUnitSize (unit);
}

void BandeonSpectrumEditor::setMidSideEnabled (bool shouldBeEnabled)
{
    if (infoDisplay != nullptr)
        infoDisplay->setMidSideEnabled (shouldBeEnabled);
}

//==============================================================================
void BandeonSpectrumEditor::mouseDown (const juce::MouseEvent& event)
{
    // The graph takes no focus, so JUCE would leave a crossover's or handle's
    // value field open under a click on it; the click ends the typing unapplied.
    if (auto* focused = getCurrentlyFocusedComponent(); focused != nullptr && isParentOf (focused))
        unfocusAllComponents();

    // Bands are tried from the lowest up, so the first whose upper edge lies right of the click is
    // the one under it. With edges at columns 200, 500 and 800, a click at exactly 500 belongs to
    // the third band, and one at 800 or beyond selects nothing.
    const int bands = getNumBands();
    for (int band = 0; band < bands; ++band)
        if ((float) bandEdgeColumn (processor.getBandUpperFrequency (band)) > event.position.x)
        {
            selectBand (band);
            return;
        }
}

void BandeonSpectrumEditor::mouseDoubleClick (const juce::MouseEvent& event)
{
    // JUCE sends mouseDown() before the double click, so by now the band under the pointer has
    // been selected.
    addCrossoverAt (pixelToX (event.position.x));
}

//==============================================================================
void BandeonSpectrumEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == processor.getSpectrumAnalyzerMode())
    {
        // The style and persistence come first, then the look-and-feel pass, because the curve's
        // alpha depends on the mode too. Band edges do not, so the band components are left alone.
        applyAnalyzerMode();
        lookAndFeelChanged();
        return;
    }

    // What remains is a crossover's frequency or switch, or the selected band. Each can move the
    // band edges, so the components and the whole highlight are brought up to date.
    updateBandComponents();
    repaintGraph();
}

void BandeonSpectrumEditor::applyAnalyzerMode()
{
    struct ModeLook
    {
        SeriesStyle style;
        float persistence;
    };
    static constexpr ModeLook looks[] = { { SeriesStyle::fadingArea, 0.0f },
                                          { SeriesStyle::line, 0.0f },
                                          { SeriesStyle::glow, 0.0f },
                                          { SeriesStyle::glow, 0.97f },
                                          { SeriesStyle::none, 0.0f } };

    // A step beyond the table is treated as off instead of reading past its end. Just the fading
    // mode has a persistence above zero, which is what turns on the trail handling in
    // repaintChangedCurves().
    const int mode = std::min ((int) processor.getSpectrumAnalyzerMode()->getStepIndex(), (int) modeOff);
    setSeriesStyle (0, looks[mode].style);
    setPersistence (looks[mode].persistence);
    // The styles reach differently far beyond their path and some fill below it, so the strips
    // measured under the old style cannot be compared with new ones; the next frame repaints the
    // whole graph.
    curveStripsValid = false;
}

void BandeonSpectrumEditor::updateBandComponents()
{
    const int band = getSelectedBandIndex();
    auto& lookAndFeel = *bandLookAndFeels[(size_t) band];

    if (infoDisplay != nullptr)
    {
        // The info display and the keyboard take on the selected band's colours. Their
        // look-and-feel is set again only if another one is in effect at the moment.
        infoDisplay->setBand (&processor.getBand (band));
        if (&infoDisplay->getLookAndFeel() != &lookAndFeel)
            infoDisplay->setLookAndFeel (&lookAndFeel);
    }
    if (frequencyKeyboard != nullptr && &frequencyKeyboard->getLookAndFeel() != &lookAndFeel)
        frequencyKeyboard->setLookAndFeel (&lookAndFeel);

    // Runs over the full set of bands and not over the current count, so the components of a band
    // that has just been merged away are updated too.
    for (int n = 0; n < BandeonProcessor::numBands; ++n)
    {
        makeupHandles[(size_t) n]->updatePosition();
        makeupMeters[(size_t) n]->updateBounds();
        inputMeters[(size_t) n]->updateBounds();
    }

    updateSplitButton();
}

void BandeonSpectrumEditor::updateSplitButton()
{
    const bool canSplit = getSplitFrequency() > 0.0f;
    if (splitButton == nullptr)
        return;
    // The animation is reset on a real change alone, so the many calls made while a crossover is
    // being dragged do not disturb it.
    if (canSplit != splitButton->isEnabled())
    {
        splitButton->setEnabled (canSplit);
        splitButton->resetAnimation();
    }
}

//==============================================================================
void BandeonSpectrumEditor::lookAndFeelChanged()
{
    DataGraph::lookAndFeelChanged();

    auto* editorLookAndFeel = LookAndFeel_Bandeon::find (*this);
    // Until the graph sits under a component with the product's look-and-feel there is no accent
    // to derive the band colours from.
    if (editorLookAndFeel == nullptr)
        return;

    const auto accent = editorLookAndFeel->findColour (LookAndFeel_KR::accentColourId);
    for (size_t n = 0; n < bandLookAndFeels.size(); ++n)
    {
        auto& lookAndFeel = *bandLookAndFeels[n];
        if (lookAndFeel.getTheme() != editorLookAndFeel->getTheme())
            lookAndFeel.setTheme (editorLookAndFeel->getTheme());

        // Each band is a fifth of the colour circle further on, and subtracting the floor wraps
        // the result into 0 to 1: with an accent hue of 0.9 the third band gets 1.3 and so 0.3. An
        // accent without saturation gives hue 0 for each band.
        float hue = accent.getHue() + 0.2f * (float) n;
        hue -= std::floor (hue);
        const auto turned = juce::Colour::fromHSV (hue, accent.getSaturation(), accent.getBrightness(), accent.getFloatAlpha());
        lookAndFeel.setAccentHue (turned.getHue(), 0.2f, 1.0f);
    }

    if (infoDisplay != nullptr)
        infoDisplay->lookAndFeelChanged();

    // The fading mode draws its curve at alpha 128 and the others at full alpha, which is why a
    // mode change also has to pass through this method.
    const bool fade = processor.getSpectrumAnalyzerMode()->getStepIndex() == modeFade;
    setSeriesColour (editorLookAndFeel->findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) (fade ? 128 : 255)), 0);
}

void BandeonSpectrumEditor::paint (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // An empty graph or a scale that is zero, negative, infinite or not a number would give the
    // picture an impossible size.
    if (getWidth() <= 0 || getHeight() <= 0 || ! (scale > 0.0f) || ! std::isfinite (scale))
        return;

    // This call brings the picture up to date and fills pictureRendered with the areas it drew. If
    // nothing was stale, the list still holds those of the last rendering; that just changes how
    // the clip is cut up below, not what is shown.
    const auto offset = getDeviceOffset (scale);
    updatePicture (scale, offset);

    // The picture's pixels land on the device's: a plain copy. The renderer
    // clips the whole of an image's area to the window's region, at a cost
    // that grows with the image's rows and the region's gaps, so an opaque
    // picture is copied in parts: what it rendered again (a frame of the
    // curves) and the rest of the clip's bounds where the region has pixels
    // (a meter in front of the graph), each part from its own piece of the
    // picture. Parts may overlap by a pixel at fractional scales, which
    // copying opaque pixels does not show.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setColour (juce::Colours::black);
    if (! isOpaque() || pictureRendered.isEmpty())
    {
        // The transform takes picture pixels back to component units: the fractional offset is
        // removed first, then the device scale.
        g.drawImageTransformed (picture, juce::AffineTransform::translation (-offset.x, -offset.y).scaled (1.0f / scale));
        return;
    }

    // The rendered areas and the clip without them cover the clip between them. The pieces of the
    // second kind are kept only where the clip region really has pixels.
    const auto clip = g.getClipBounds();
    juce::RectangleList<int> parts;
    for (const auto& r : pictureRendered)
        parts.addWithoutMerging (r.getIntersection (clip));
    juce::RectangleList<int> rest (clip);
    rest.subtract (pictureRendered);
    for (const auto& r : rest)
        if (g.clipRegionIntersects (r))
            parts.addWithoutMerging (r);

    // With every pixel of the picture opaque, a part that lands on whole
    // device pixels inside a clip of rectangles is copied row by row into the
    // window's image, which is what the renderer's blend of it gives.
    for (const auto& r : parts)
    {
        // The part is widened to whole picture pixels: at scale 1.5 and no offset, columns 3 to 5
        // map to 4.5 to 7.5 and become 4 to 8. Cutting it to the picture's bounds keeps the piece
        // taken below valid.
        const auto d = (r.toFloat() * scale + offset).getSmallestIntegerContainer().getIntersection (picture.getBounds());
        if (d.isEmpty())
            continue;
        const auto piece = picture.getClippedImage (d);
        const auto placed = juce::AffineTransform::translation ((float) d.getX() - offset.x, (float) d.getY() - offset.y).scaled (1.0f / scale);
        // The direct copy overwrites instead of blending, so it needs an opaque backdrop. If that
        // is missing or the copy reports failure, the same piece is drawn with the same placement
        // through the renderer.
        if (! (backdropOpaque && SoftwareRendererTarget (g).blitOpaqueImage (piece, placed)))
            g.drawImageTransformed (piece, placed);
    }
}

void BandeonSpectrumEditor::paintBackdrop (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_Bandeon::find (*this);
    // A graph that is not opaque leaves the backdrop transparent. One that is opaque but has no
    // look-and-feel still has to cover its area, so it turns black.
    if (lookAndFeel != nullptr && isOpaque())
        paintBackground (g, *lookAndFeel);
    else if (isOpaque())
        g.fillAll (juce::Colours::black);
}

void BandeonSpectrumEditor::paintGraph (juce::Graphics& g, const juce::RectangleList<int>& area, const juce::AffineTransform& toDevice)
{
    // paintFadingAreas() decides before its first pixel whether it can draw the curves, so either
    // it or paintCurves() draws all of them and no curve is painted twice.
    if (! paintFadingAreas (g, area, toDevice))
        paintCurves (g);
    // The glow layer is examined after the curves were drawn, when it holds what this paint shows.
    // The band highlight and the edge fade go on top; updatePicture() adds the grid afterwards.
    noteTrailStrips();
    paintSelectedBand (g, area, toDevice);
    paintEdgeFade (g);
}

bool BandeonSpectrumEditor::paintFadingAreas (juce::Graphics& g, const juce::RectangleList<int>& area, const juce::AffineTransform& toDevice)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return false;
    // One glow or other unsupported style among the series with points sends them all to the base
    // class. Series without points do not count.
    for (const auto& s : series)
        if (s.numPoints > 0 && s.style != SeriesStyle::fadingArea && s.style != SeriesStyle::line)
            return false;

    // As the graph draws a fading area: a fill from 0.4 of the colour's alpha
    // at 0.3 of the height to none at the bottom, then the outline at 0.6;
    // a line is the outline alone in the colour.
    const bool enabled = isEnabled();
    const float height = (float) getHeight();
    for (int index = 0; index < series.size(); ++index)
    {
        auto& s = series.getReference (index);
        if (s.numPoints <= 0)
            continue;
        // The path is rebuilt when the points changed since it was last made; an empty one has
        // neither fill nor outline.
        if (s.dirty)
            buildSeriesPath (index);
        if (s.path.isEmpty())
            continue;

        // A disabled graph fills in the flat panel colour, an enabled one with the gradient. The 1
        // or 0 passed to curveFillRows below tells these two apart.
        const auto colour = enabled ? s.colour : findColour (LookAndFeel_KR::panelColourId);
        const bool filled = s.style == SeriesStyle::fadingArea;
        const auto fill = enabled ? juce::FillType (juce::ColourGradient (colour.withMultipliedAlpha (0.4f), 0.0f, 0.3f * height,
                                                                          colour.withAlpha ((juce::uint8) 0), 0.0f, height, false))
                                  : juce::FillType (colour);
        if (! filled)
        {
            // a line: no fill
        }
        else if (const auto* rows = curveFillRows.get (fill, colour, enabled ? 1 : 0, toDevice, getHeight(), picture.getHeight()))
        {
            // The fill writes straight into the picture's pixels, bypassing the graphics context
            // and its clip, so the area list is what confines it to the pixels being rendered
            // again.
            curveFill.setPath (s.path, toDevice);
            juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
            curveFill.fill (pixels, area, rows);
        }
        else
        {
            g.setFillType (fill);
            g.fillPath (s.path);
        }

        // The outline as the renderer strokes it, filled without clipping its
        // edge table to the list of areas.
        juce::PathStrokeType (s.lineWidth, juce::PathStrokeType::beveled, juce::PathStrokeType::butt)
            .createStrokedPath (curveOutline, s.path, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
        const auto outlineColour = (enabled && filled ? colour.withMultipliedAlpha (0.6f) : colour).getPixelARGB();
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
        ScanlinePathFill::fillWithColour (pixels, area, curveOutline, toDevice, outlineColour);
    }
    return true;
}

const juce::PixelARGB* BandeonSpectrumEditor::RowColours::get (const juce::FillType& fill, juce::Colour forColour, int forKind,
                                                              const juce::AffineTransform& forTransform, int forGraphHeight,
                                                              int forPictureHeight)
{
    // The fill itself is not compared, only the values it is made from. A caller whose gradient
    // depends on anything beyond these must pass a different kind, or it gets the old rows back.
    if (! (colour == forColour && kind == forKind && toDevice == forTransform && graphHeight == forGraphHeight
           && pictureHeight == forPictureHeight))
    {
        colour = forColour;
        kind = forKind;
        toDevice = forTransform;
        graphHeight = forGraphHeight;
        pictureHeight = forPictureHeight;
        // A failure is remembered as well and not tried again until one of the values changes. The
        // returned pointer refers to this table and holds until the next call that rebuilds it.
        valid = ScanlinePathFill::makeRowColours (rows, fill, toDevice, pictureHeight);
    }
    return valid ? rows.data() : nullptr;
}

void BandeonSpectrumEditor::repaintGraph()
{
    // Earlier areas are dropped because the full bounds contain them. Marking the picture and
    // asking for a repaint belong together: the first makes updatePicture() render, the second
    // brings the paint about.
    pictureStale.clear();
    pictureStale.add (getLocalBounds());
    repaint();
}

void BandeonSpectrumEditor::repaintArea (juce::Rectangle<int> area)
{
    // The area is in component units; updatePicture() converts it to picture pixels and cuts it to
    // the picture.
    pictureStale.add (area);
    repaint (area);
}

juce::Point<float> BandeonSpectrumEditor::getDeviceOffset (float scale) const
{
    // The window paints its top component scaled by the device scale, its
    // children at integer positions inside it.
    const auto origin = getTopLevelComponent()->getLocalPoint (this, juce::Point<float>()) * scale;
    // Just the fraction is kept, in the range from 0 up to 1: a graph 31 units from the window's
    // left at scale 1.25 starts at 38.75 and has an offset of 0.75. Drawing the picture with this
    // offset puts its pixels on those of the device.
    return { origin.x - std::floor (origin.x), origin.y - std::floor (origin.y) };
}

bool BandeonSpectrumEditor::PictureKey::operator== (const PictureKey& other) const noexcept
{
    // The floats are compared exactly on purpose, as the smallest shift of scale or offset moves
    // the pixels.
    return width == other.width && height == other.height && scale == other.scale && offsetX == other.offsetX
           && offsetY == other.offsetY && look == other.look && series == other.series;
}

BandeonSpectrumEditor::PictureKey BandeonSpectrumEditor::makePictureKey (float scale, juce::Point<float> offset) const
{
    // FNV-1a over everything the drawing reads besides the curves' points.
    struct Hash
    {
        juce::uint64 value = 14695981039346656037ull;
        // Takes the eight bytes in one by one, lowest first, so both the values and their order
        // affect the result.
        void add (juce::uint64 x) noexcept
        {
            for (int i = 0; i < 8; ++i, x >>= 8)
                value = (value ^ (x & 0xff)) * 1099511628211ull;
        }
        void add (float x) noexcept
        {
            // The bit pattern is hashed, not the number. 0 and -0 therefore count as different,
            // which costs one extra rendering and nothing more.
            juce::uint32 bits;
            std::memcpy (&bits, &x, sizeof (bits));
            add ((juce::uint64) bits);
        }
        void add (juce::Colour c) noexcept { add ((juce::uint64) c.getARGB()); }
    };

    PictureKey key;
    key.width = getWidth();
    key.height = getHeight();
    key.scale = scale;
    key.offsetX = offset.x;
    key.offsetY = offset.y;

    Hash look;
    const auto* lookAndFeel = LookAndFeel_Bandeon::find (*this);
    look.add ((juce::uint64) (juce::pointer_sized_uint) lookAndFeel);
    look.add ((juce::uint64) ((isOpaque() ? 1 : 0) | (isEnabled() ? 2 : 0)));
    if (lookAndFeel != nullptr)
    {
        look.add (lookAndFeel->findColour (LookAndFeel_KR::backgroundColourId));
        look.add (lookAndFeel->findColour (LookAndFeel_KR::panelColourId));
        look.add (findColour (LookAndFeel_KR::backgroundColourId));
        look.add (findColour (LookAndFeel_KR::panelColourId));
        look.add (getGridColour (isEnabled()));
    }
    look.add ((juce::uint64) labelFontHeight);
    look.add ((juce::uint64) (juce::uint32) leftMargin);
    look.add ((juce::uint64) (juce::uint32) rightMargin);
    look.add ((juce::uint64) scaleMode);
    for (const float v : { xMin, xMax, yMin, yMax, persistence, edgeFade })
        look.add (v);

    // This repeats the conditions and inputs of paintSelectedBand(). Anything new that method
    // reads has to be added here, or a change of it would leave the old highlight in the picture.
    const int bands = getNumBands();
    const int band = processor.getSelectedBand()->getStepIndex();
    look.add ((juce::uint64) bands);
    look.add ((juce::uint64) band);
    if (bands >= 2 && band < bands)
    {
        auto& bandLook = *bandLookAndFeels[(size_t) band];
        look.add (bandLook.findColour (LookAndFeel_KR::accentColourId));
        look.add ((juce::uint64) (bandLook.isDarkTheme() ? 1 : 0));
        look.add ((juce::uint64) (juce::uint32) bandEdgeColumn (processor.getBandLowerFrequency (band)));
        look.add ((juce::uint64) (juce::uint32) bandEdgeColumn (processor.getBandUpperFrequency (band)));
    }
    key.look = look.value;

    // A series whose path waits to be rebuilt changed in a way the refresh
    // did not mark: every key then differs from the last one.
    Hash seriesHash;
    for (const auto& s : series)
    {
        if (s.dirty && s.numPoints > 0)
            return key;
        seriesHash.add ((juce::uint64) s.style);
        seriesHash.add (s.colour);
        seriesHash.add (s.lineWidth);
        seriesHash.add (s.smoothing);
        seriesHash.add (s.yOffset);
        // Whether a series has points is part of the key, the points are not: their movement is
        // marked strip by strip, and hashing them would render the whole graph at each frame.
        seriesHash.add ((juce::uint64) (s.numPoints > 0 ? 1 : 0));
    }
    // Zero is kept for the early return above, which updatePicture() takes as an order to render
    // everything, so a real hash of zero is moved to 1.
    key.series = seriesHash.value == 0 ? 1 : seriesHash.value;
    return key;
}

void BandeonSpectrumEditor::updatePicture (float scale, juce::Point<float> offset)
{
    // Rounded up so that a partly covered last pixel has a place: 401 units at scale 1.25 with an
    // offset of 0.75 need 502 pixels.
    const int width = (int) std::ceil (offset.x + scale * (float) getWidth());
    const int height = (int) std::ceil (offset.y + scale * (float) getHeight());
    const auto key = makePictureKey (scale, offset);
    const auto toDevice = juce::AffineTransform::scale (scale).translated (offset);

    if (! picture.isValid() || picture.getWidth() != width || picture.getHeight() != height)
    {
        // The new image is not cleared. Resetting the key forces a full rendering, whose backdrop
        // copy overwrites each pixel.
        picture = juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
        pictureKey = {};
    }
    if (key.series == 0 || ! (key == pictureKey))
    {
        // Rendered whole; a change that came without a repaint of the whole
        // graph shows everywhere at the next paint.
        if (pictureKey.width > 0 && ! pictureStale.containsRectangle (getLocalBounds()))
            repaint();
        // A key whose series is zero is stored as well; it differs from any regular key that
        // follows, so the first paint with clean paths renders whole once more.
        pictureKey = key;
        pictureStale.clear();
        pictureStale.add (getLocalBounds());
        renderLayers (toDevice);
    }
    if (pictureStale.isEmpty())
        return;

    // RectangleList::add() cuts away what overlaps rectangles already in the list, so no pixel is
    // in it twice. The steps below rely on that, since a grid pixel blended twice would come out
    // too strong.
    juce::RectangleList<int> area;
    for (const auto& r : pictureStale)
        area.add ((r.toFloat() * scale + offset).getSmallestIntegerContainer().getIntersection (picture.getBounds()));
    pictureStale.clear();
    pictureRendered.clear();
    if (area.isEmpty())
        return;
    // The rendered pixels are turned back into component units, rounded outwards, for paint() to
    // copy. At fractional scales they can be slightly larger than the areas that were asked for.
    for (const auto& r : area)
        pictureRendered.add (((r.toFloat() - offset) / scale).getSmallestIntegerContainer());

    // The background as it was drawn into the backdrop, row by row.
    {
        // The old pixels must be replaced before anything is blended, or translucent curves would
        // build up from frame to frame. The layers have the picture's size and format of four
        // bytes per pixel, so rows can be copied as they are.
        const juce::Image::BitmapData from (backdrop, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (picture, juce::Image::BitmapData::readWrite);
        for (const auto& r : area)
            for (int y = r.getY(); y < r.getBottom(); ++y)
                std::memcpy (to.getPixelPointer (r.getX(), y), from.getPixelPointer (r.getX(), y), (size_t) r.getWidth() * 4);
    }

    {
        // The clip is set before the transform because the area list is in picture pixels. The
        // other way round it would be scaled and shifted a second time.
        juce::Graphics g (picture);
        g.reduceClipRegion (area);
        g.addTransform (toDevice);
        paintGraph (g, area, toDevice);
    }

    // The grid over everything, blended where the grid layer has pixels:
    // blending its pixels, each of them drawn onto transparent black, gives
    // what drawing the grid does.
    const juce::Image::BitmapData from (gridLayer, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (picture, juce::Image::BitmapData::readWrite);
    // Only the parts of the area that meet a lit run are visited, which skips the large empty
    // spaces between grid lines and labels.
    for (const auto& r : area)
        for (const auto& lit : gridLayerRuns)
        {
            const auto both = r.getIntersection (lit);
            for (int y = both.getY(); y < both.getBottom(); ++y)
            {
                const auto* source = reinterpret_cast<const juce::PixelARGB*> (from.getPixelPointer (both.getX(), y));
                auto* target = reinterpret_cast<juce::PixelARGB*> (to.getPixelPointer (both.getX(), y));
                for (int x = 0; x < both.getWidth(); ++x)
                    if (source[x].getNativeARGB() != 0)
                        target[x].blend (source[x]);
            }
        }
}

void BandeonSpectrumEditor::renderLayers (const juce::AffineTransform& toDevice)
{
    const int width = picture.getWidth(), height = picture.getHeight();
    // Both layers are drawn onto transparent pixels: a new image is created cleared, and one that
    // still fits is wiped and used again.
    for (auto* layer : { &backdrop, &gridLayer })
    {
        if (layer->getWidth() != width || layer->getHeight() != height)
            *layer = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        else
            layer->clear (layer->getBounds());
    }

    {
        juce::Graphics g (backdrop);
        g.addTransform (toDevice);
        paintBackdrop (g);
    }
    {
        juce::Graphics g (gridLayer);
        g.addTransform (toDevice);
        paintGrid (g);
    }

    // The curves, band and grid blend over the backdrop: where it is opaque
    // (its rows are one colour each), so is the picture.
    backdropOpaque = true;
    {
        const juce::Image::BitmapData data (backdrop, juce::Image::BitmapData::readOnly);
        // The first and last pixel of a row stand for all of it. One that is not opaque ends the
        // search and makes paint() use ordinary drawing.
        for (int y = 0; y < height && backdropOpaque; ++y)
            backdropOpaque = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (0, y))->getAlpha() == 255
                             && reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (width - 1, y))->getAlpha() == 255;
    }

    // The grid layer's lit rows, in runs per strip of columns.
    gridLayerRuns.clear();
    constexpr int stripWidth = 32;
    const juce::Image::BitmapData data (gridLayer, juce::Image::BitmapData::readOnly);
    for (int x0 = 0; x0 < width; x0 += stripWidth)
    {
        const int w = std::min (stripWidth, width - x0);
        int runStart = -1;
        // The loop runs one row past the end, where nothing is lit, to close a run that touches
        // the bottom. Lit rows 10 to 12 give a run that starts at 10 and is 3 high.
        for (int y = 0; y <= height; ++y)
        {
            bool lit = false;
            if (y < height)
            {
                const auto* row = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x0, y));
                for (int x = 0; x < w && ! lit; ++x)
                    lit = row[x].getNativeARGB() != 0;
            }
            if (lit && runStart < 0)
                runStart = y;
            else if (! lit && runStart >= 0)
            {
                gridLayerRuns.push_back ({ x0, runStart, w, y - runStart });
                runStart = -1;
            }
        }
    }
}

void BandeonSpectrumEditor::paintBackground (juce::Graphics& g, LookAndFeel_Bandeon& lookAndFeel)
{
    // Drawn once per look and size, into the backdrop.
    const auto top = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    // The bottom colour is the panel colour moved 40 per cent of the way towards the background
    // colour.
    const auto bottom = lookAndFeel.findColour (LookAndFeel_KR::panelColourId).interpolatedWith (top, 0.4f);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) getHeight(), false));
    g.fillAll();
}

void BandeonSpectrumEditor::paintSelectedBand (juce::Graphics& g, const juce::RectangleList<int>& area, const juce::AffineTransform& toDevice)
{
    const int bands = getNumBands();
    const int band = processor.getSelectedBand()->getStepIndex();
    // A single band would mark the whole width and tell nothing. The selection can also point past
    // the current bands for a moment, before the parameters have settled.
    if (bands < 2 || band >= bands)
        return;

    auto& lookAndFeel = *bandLookAndFeels[(size_t) band];
    const auto colour = lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    const int x1 = bandEdgeColumn (processor.getBandLowerFrequency (band));
    const int x2 = bandEdgeColumn (processor.getBandUpperFrequency (band));
    // The highlight takes the lowest third, rounded down: in a height of 200 it is 66 high and
    // starts at row 134.
    const int h = getHeight(), third = h / 3;

    const auto alphaTimes = [&colour] (float factor)
    {
        // Scales the accent's own alpha, rounds it and caps it at 255: a full alpha times 0.15
        // gives 38.
        return (juce::uint8) std::min (255, (int) std::lround (colour.getAlpha() * factor));
    };

    // A gradient of one colour per row, blended straight into the picture's
    // pixels of the rectangle where they are rendered again.
    const juce::FillType fill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0), 0.0f, (float) (h - third),
                                                     colour.withAlpha (alphaTimes (0.15f)), 0.0f, (float) h, false));
    // Two edges can fall on the same column, so the width is kept from going below zero.
    const juce::Rectangle<int> rectangle (x1, h - third, std::max (0, x2 - x1), third);
    // The kind can be a constant 0 because this table serves a single gradient, fixed by the
    // colour and the height alone.
    if (const auto* rows = selectedBandRows.get (fill, colour, 0, toDevice, h, picture.getHeight()))
    {
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
        ScanlinePathFill::fillRectangle (pixels, area, rectangle.transformedBy (toDevice), rows);
    }
    else
    {
        g.setFillType (fill);
        g.fillRect (rectangle);
    }

    // The dark theme adds a line one unit high along the bottom edge, twice as strong as the
    // gradient's end.
    if (lookAndFeel.isDarkTheme())
    {
        g.setColour (colour.withAlpha (alphaTimes (0.3f)));
        g.fillRect (x1, h - 1, std::max (0, x2 - x1), 1);
    }
}

void BandeonSpectrumEditor::resized()
{
    DataGraph::resized();
    curveStripsValid = false;

    // Sizes follow the label font: a height of 12 gives buttons of 16 placed 21 from the right
    // edge, so 5 stay free beside them. The link button sits at y = 24, or higher if the graph is
    // too low for that.
    const int s = labelFontHeight * 4 / 3, e = s * 4 / 3;
    if (splitButton != nullptr)
        splitButton->setBounds (getWidth() - e, 0, s, s);
    if (linkButton != nullptr)
        linkButton->setBounds (getWidth() - e, std::min (s * 3 / 2, getHeight() - s), s, s);

    if (limiterMeter != nullptr)
    {
        // The limiter's switch is not among the parameters this class listens to; the meter takes
        // its state from here, at each layout.
        const bool limiterOn = processor.getLimiterEnable()->getStepIndex() != 0;
        limiterMeter->setVisible (limiterOn);
        limiterMeter->setEnabled (limiterOn);
    }
}

void BandeonSpectrumEditor::setLabelFontHeight (int height)
{
    // The base class is called for a real change, but the layout runs in any case, so a call with
    // the same height still refreshes the buttons and the limiter meter.
    if (height != labelFontHeight)
        XYGraph::setLabelFontHeight (height);
    resized();
}

//==============================================================================
void BandeonSpectrumEditor::timerCallback()
{
    timerOnVBlank.noteTick();
    // A disabled editor is fed no more than a hidden one: its curves stay empty.
    const bool live = isEnabled() && isShowingOnScreen (*this);
    if (live && analyser.hasNewData())
    {
        // The meters are refreshed along with a new spectrum, and only if the readouts have
        // something new, so they need no timer of their own.
        updateSpectrumSeries();
        if (processor.getReadouts().consumeNewData())
            updateMeters();
    }

    if (live && analyser.isEnabled())
    {
        // The time between two analyser frames. The lower limits of 1 keep a decimation or sample
        // rate of zero from giving a zero frame or a division by zero.
        const double frameSeconds = (double) std::max (1u, analyser.getDecimation()) * (double) analyser.getHopSize()
                                    / (double) std::max (1.0f, analyser.getSampleRate());
        // Frames that come faster than every 20 ms are sampled each 20 ms, slower ones are looked
        // for each 10 ms so that they show soon after arriving. A hop of 512 at 48 kHz takes 10.7
        // ms and gives 20; a hop of 1024 takes 21.3 ms and gives 10.
        const int interval = frameSeconds < 0.02 ? 20 : 10;
        // Restarting a JUCE timer starts its countdown again, so it is left alone while the
        // interval fits.
        if (getTimerInterval() != interval)
            startTimer (interval);
    }
    else if (getTimerInterval() != idleIntervalMs)
    {
        // Runs once on going idle, since afterwards the interval matches. The curves are emptied
        // so that no frozen spectrum stays on the graph.
        startTimer (idleIntervalMs);
        emptySpectrumSeries();
    }
}

void BandeonSpectrumEditor::emptySpectrumSeries()
{
    // The next frame has no earlier curve to compare with and must repaint everything.
    curveStripsValid = false;
    for (int index = 0; index < series.size(); ++index)
        if (series.getReference (index).numPoints > 0)
        {
            setSeriesData (nullptr, nullptr, 0, 0, 0, index, false);
            repaintGraph();
        }
}

void BandeonSpectrumEditor::updateSpectrumSeries()
{
    if (processor.getSpectrumAnalyzerMode()->getStepIndex() >= modeOff)
    {
        emptySpectrumSeries();
        return;
    }

    // The mapping is refreshed before the frequencies and the band count are read from it. The
    // bands here are the analyser's frequency points, not the compressor's.
    analyser.updateBandMapping();
    const float* frequencies = analyser.getBandFrequencies();
    const int numBands = analyser.getNumBands();
    const int channels = analyser.isPerChannel() ? analyser.getNumChannels() : 1;
    if (channels <= 0)
        return;

    const auto ringSize = (juce::uint32) (analyser.getFftSize() / 2);
    for (int channel = 0; channel < channels; ++channel)
    {
        const float* levels = analyser.getBandLevels (channel);
        auto& s = getOrCreateSeries (channel);
        // A silent channel shows no curve, except where its trail should fade out.
        if (s.style == SeriesStyle::glow || analyser.getMaxBandLevelDb (channel) > getYMin() - s.yOffset)
            setSeriesData (frequencies, levels, numBands, 0, ringSize, channel, false);
        else if (s.numPoints > 0)
            setSeriesData (nullptr, nullptr, 0, 0, 0, channel, false);
    }
    // Called once after the loop, so the strips are measured with the new data of all channels.
    repaintChangedCurves();
}

bool BandeonSpectrumEditor::measureCurveStrips (std::vector<juce::Range<int>>& strips)
{
    bool anyFills = false;
    const int width = getWidth(), height = getHeight();
    // Rounded up, so a narrower strip at the right edge is counted too. Each strip holds the range
    // of rows that the curves touch there; an empty range means none.
    const auto numStrips = (size_t) ((width + curveStripWidth - 1) / curveStripWidth);
    strips.assign (numStrips, {});

    for (int index = 0; index < series.size(); ++index)
    {
        auto& s = series.getReference (index);
        // Styles not named here count as filling the area below the curve. The answer covers
        // series without points as well, because a fill that has just gone still has to be erased.
        const bool fills = s.style != SeriesStyle::none && s.style != SeriesStyle::line && s.style != SeriesStyle::glow
                           && s.style != SeriesStyle::hueShiftedLine;
        anyFills = anyFills || fills;
        if (s.numPoints <= 0 || s.style == SeriesStyle::none)
            continue;
        // Building the path here also matters for the paint that follows: a path still marked
        // dirty makes makePictureKey() give up, and the whole picture would be rendered.
        if (s.dirty)
            buildSeriesPath (index);

        // How far the stroke, its antialiasing and (for the glow) the blurred
        // half-size layer reach beyond the path.
        const float margin = s.style == SeriesStyle::glow ? 2.0f * s.lineWidth + 8.0f : s.lineWidth + 2.0f;

        // Each segment's hull (its ends and control points) widens the strips
        // it crosses. The closing edge is left out: it lies on a fixed row and
        // the fill next to it changes only where the curve moved.
        float x0 = 0.0f, y0 = 0.0f;
        juce::Path::Iterator element (s.path);
        while (element.next())
        {
            // The box starts at the current point and grows by the segment's other points. A
            // Bezier curve never leaves the hull of its control points, so the box holds the curve
            // without following it.
            float left = x0, right = x0, top = y0, bottom = y0;
            const auto include = [&] (float x, float y)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            };

            switch (element.elementType)
            {
                case juce::Path::Iterator::startNewSubPath:
                    x0 = element.x1;
                    y0 = element.y1;
                    continue;
                case juce::Path::Iterator::lineTo:
                    include (element.x1, element.y1);
                    x0 = element.x1;
                    y0 = element.y1;
                    break;
                case juce::Path::Iterator::quadraticTo:
                    include (element.x1, element.y1);
                    include (element.x2, element.y2);
                    x0 = element.x2;
                    y0 = element.y2;
                    break;
                case juce::Path::Iterator::cubicTo:
                    include (element.x1, element.y1);
                    include (element.x2, element.y2);
                    include (element.x3, element.y3);
                    x0 = element.x3;
                    y0 = element.y3;
                    break;
                case juce::Path::Iterator::closePath:
                default:
                    continue;
            }

            const int firstColumn = std::max (0, (int) std::floor (left - margin));
            const int lastColumn = std::min (width - 1, (int) std::ceil (right + margin));
            int firstRow = std::max (0, (int) std::floor (top - margin));
            int endRow = std::min (height, (int) std::ceil (bottom + margin) + 1);
            // Under a filled curve outside the graph every row of its columns
            // is filled (above) or empty (below): its nearest edge row stands
            // for them, so that the rows between it and the curve's next
            // position count as changed.
            if (fills)
            {
                firstRow = std::min (firstRow, height - 1);
                endRow = std::max (endRow, firstRow + 1);
            }
            if (firstColumn > lastColumn || firstRow >= endRow)
                continue;

            const juce::Range<int> rows (firstRow, endRow);
            // A segment may cross several strips, and each gets the full height of its box. That
            // can be more than the curve touches there, but not less.
            for (int strip = firstColumn / curveStripWidth; strip <= lastColumn / curveStripWidth; ++strip)
            {
                auto& range = strips[(size_t) strip];
                range = range.isEmpty() ? rows : range.getUnionWith (rows);
            }
        }
    }
    return anyFills;
}

void BandeonSpectrumEditor::repaintChangedCurves()
{
    if (! isVisible())
        return;

    if (getWidth() <= 0 || getHeight() <= 0)
    {
        // Without an area there are no strips; the first frame after the graph gets a size starts
        // with a full repaint.
        curveStripsValid = false;
        repaintGraph();
        return;
    }

    // Trails fade wherever the glow layer is lit, at every paint: those rows
    // are repainted too, as the layer was lit at the paints since the last
    // frame's (the screen shows no more of it than that).
    const bool trails = persistence > 0.0f;
    const bool fills = measureCurveStrips (newCurveStrips);
    const auto n = newCurveStrips.size();
    // Strips can be compared only with valid ones of the same number. After a resize, a change of
    // mode or an idle phase, and while the trails are not known, the whole graph is repainted.
    if (! curveStripsValid || curveStrips.size() != n || (trails && (! trailStripsValid || trailStrips.size() != n)))
    {
        repaintGraph();
    }
    else
    {
        // Empty ranges are left out because a plain union would include their position: an empty
        // range at 0 joined with rows 100 to 120 would become 0 to 120.
        const auto unite = [] (juce::Range<int> a, juce::Range<int> b) { return a.isEmpty() ? b : (b.isEmpty() ? a : a.getUnionWith (b)); };
        changedCurveStrips.resize (n);
        const int height = getHeight();
        for (size_t strip = 0; strip < n; ++strip)
        {
            // The old rows have to be erased and the new ones drawn. A curve that moves from rows
            // 50 to 60 to rows 70 to 80 marks 50 to 80, and the rows between are where a fill
            // changes.
            changedCurveStrips[strip] = unite (curveStrips[strip], newCurveStrips[strip]);
            // A fill that appears or goes in a strip reaches down to the bottom.
            if (fills && curveStrips[strip].isEmpty() != newCurveStrips[strip].isEmpty())
                changedCurveStrips[strip] = changedCurveStrips[strip].withEnd (height);
            if (trails)
                changedCurveStrips[strip] = unite (changedCurveStrips[strip], trailStrips[strip]);
        }
        repaintStripGroups();
    }
    // The new strips become the ones to compare with next time, and the swap keeps both buffers
    // for reuse. The pending flag tells noteTrailStrips() to start its ranges afresh at the next
    // paint.
    std::swap (curveStrips, newCurveStrips);
    curveStripsValid = true;
    trailFramePending = trails;
}

void BandeonSpectrumEditor::noteTrailStrips()
{
    const auto& layer = getGlowLayer();
    const int width = getWidth(), height = getHeight();
    const auto numStrips = (size_t) ((width + curveStripWidth - 1) / curveStripWidth);
    const int layerWidth = (int) std::ceil ((float) width * glowLayerScale);
    const int layerHeight = (int) std::ceil ((float) height * glowLayerScale);
    // Without persistence or a glow layer of the expected format and size there are no trails to
    // track. Marking them invalid makes a later frame with trails repaint the whole graph.
    if (! (persistence > 0.0f) || ! layer.isValid() || layer.getFormat() != juce::Image::SingleChannel
        || layer.getWidth() != layerWidth || layer.getHeight() != layerHeight || width <= 0 || height <= 0)
    {
        trailStripsValid = false;
        return;
    }

    // The first and last lit row of each layer column, in one pass without
    // branches (a loop that vectorises: it runs at every paint).
    trailColumnFirstRow.assign ((size_t) layerWidth, layerHeight);
    trailColumnLastRow.assign ((size_t) layerWidth, -1);
    {
        const juce::Image::BitmapData data (layer, juce::Image::BitmapData::readOnly);
        const int stride = data.pixelStride;
        auto* firstRows = trailColumnFirstRow.data();
        auto* lastRows = trailColumnLastRow.data();
        // Going upwards from the bottom, the first lit row met is the last one of its column, and
        // each further one lowers the first. With rows 5 and 9 lit, row 9 sets both and row 5 then
        // replaces the first.
        for (int y = data.height; --y >= 0;)
        {
            const auto* row = data.getLinePointer (y);
            for (int x = 0; x < data.width; ++x)
            {
                const bool lit = row[x * stride] != 0;
                firstRows[x] = lit ? y : firstRows[x];
                lastRows[x] = (lit && lastRows[x] < 0) ? y : lastRows[x];
            }
        }
    }

    // A layer pixel covers 2 x 2 pixels of the graph; the next paint's blur
    // (radius 2 in the layer) spreads it by two layer pixels, one more is
    // kept for the rounding of the layer's size.
    const int layerPerStrip = (int) ((float) curveStripWidth * glowLayerScale);
    const int pixelsPerLayerPixel = juce::roundToInt (1.0f / glowLayerScale);
    constexpr int reach = 3;
    // Ranges start empty at the first paint after a new frame. Further paints before the next
    // frame add to them, so they cover whatever was lit at any of those paints.
    if (trailFramePending || ! trailStripsValid || trailStrips.size() != numStrips)
        trailStrips.assign (numStrips, {});
    for (size_t strip = 0; strip < numStrips; ++strip)
    {
        // Neighbouring columns within reach are included, since the blur can carry their light
        // into this strip.
        const int from = std::max (0, (int) strip * layerPerStrip - reach);
        const int to = std::min (layerWidth, ((int) strip + 1) * layerPerStrip + reach);
        int first = layerHeight, last = -1;
        for (int x = from; x < to; ++x)
        {
            first = std::min (first, trailColumnFirstRow[(size_t) x]);
            last = std::max (last, trailColumnLastRow[(size_t) x]);
        }
        if (last < first)
            continue;

        // Turns layer rows into graph rows: lit rows 10 to 12 become (10 - 3) * 2 = 14 up to (12 +
        // 1 + 3) * 2 = 32, cut to the graph.
        const juce::Range<int> rows (std::max (0, (first - reach) * pixelsPerLayerPixel),
                                     std::min (height, (last + 1 + reach) * pixelsPerLayerPixel));
        auto& range = trailStrips[strip];
        range = range.isEmpty() ? rows : range.getUnionWith (rows);
    }
    trailStripsValid = true;
    trailFramePending = false;
}

void BandeonSpectrumEditor::repaintStripGroups()
{
    // Every rectangle of the repainted region costs the renderer a pass over
    // each path it fills there, so the changed strips are repainted as at
    // most maxCurveRepaintAreas runs of neighbouring strips, each over the
    // union of its rows: the partition of least area, by dynamic programming
    // over (runs used, strips covered).
    const auto& changed = changedCurveStrips;
    const int n = (int) changed.size();
    constexpr int k = maxCurveRepaintAreas;
    // A quarter of the largest value still compares as unreachable but leaves room for adding an
    // area without overflow.
    const auto infinite = std::numeric_limits<juce::int64>::max() / 4;
    stripGroupCost.assign ((size_t) ((k + 1) * (n + 1)), infinite);
    stripGroupStart.assign ((size_t) ((k + 1) * (n + 1)), -1);
    // Both tables are flat, with one row per number of runs and a column for 0 to n strips
    // covered. The cost table holds the least area, the start table the first strip of the last
    // run or -1.
    const auto at = [n] (int runs, int strips) { return (size_t) (runs * (n + 1) + strips); };

    for (int runs = 0; runs <= k; ++runs)
        stripGroupCost[at (runs, 0)] = 0;

    // The rows a run over strips i .. j - 1 covers, for every run, once.
    stripRunRows.resize ((size_t) (n * n));
    for (int j = 1; j <= n; ++j)
    {
        juce::Range<int> rows;
        // The run grows to the left one strip at a time, so each step adds a single range to the
        // union instead of building it anew. Unchanged strips inside a run add no rows.
        for (int i = j - 1; i >= 0; --i)
        {
            const auto& r = changed[(size_t) i];
            if (! r.isEmpty())
                rows = rows.isEmpty() ? r : rows.getUnionWith (r);
            stripRunRows[(size_t) ((j - 1) * n + i)] = rows.getLength();
        }
    }

    // Rows are filled in order of runs, because each entry builds on those with one run fewer and
    // on shorter widths in its own row.
    for (int runs = 0; runs <= k; ++runs)
        for (int j = 1; j <= n; ++j)
        {
            auto& cost = stripGroupCost[at (runs, j)];
            auto& start = stripGroupStart[at (runs, j)];
            // Strip j - 1 left out of every run: allowed when it did not change.
            if (changed[(size_t) (j - 1)].isEmpty() && stripGroupCost[at (runs, j - 1)] < cost)
            {
                cost = stripGroupCost[at (runs, j - 1)];
                start = -1;
            }
            // Without a run only unchanged strips can be passed over, so the first changed one
            // leaves the rest of this row unreachable.
            if (runs == 0)
                continue;

            // Or a run over strips i .. j - 1.
            const int* runRows = stripRunRows.data() + (j - 1) * n;
            for (int i = j - 1; i >= 0; --i)
            {
                const auto before = stripGroupCost[at (runs - 1, i)];
                if (before >= infinite)
                    continue;
                // Measured in strips times rows, as the common strip width does not affect the
                // comparison. Two neighbours with rows 0 to 10 and 90 to 100 cost 2 * 100 = 200 as
                // one run but 10 + 10 = 20 as two.
                const auto area = (juce::int64) (j - i) * runRows[i];
                if (before + area < cost)
                {
                    cost = before + area;
                    start = i;
                }
            }
        }

    // Walk the choices back from the whole width.
    int runs = k, j = n;
    while (j > 0 && runs >= 0)
    {
        const int start = stripGroupStart[at (runs, j)];
        // A start of -1 means that strip j - 1 was left out; the walk moves on without using up a
        // run.
        if (start < 0)
        {
            --j;
            continue;
        }
        // The rows are united again here, as the table above keeps their number but not their
        // position.
        juce::Range<int> rows;
        for (int i = start; i < j; ++i)
            if (! changed[(size_t) i].isEmpty())
                rows = rows.isEmpty() ? changed[(size_t) i] : rows.getUnionWith (changed[(size_t) i]);
        // The last strip can reach past the right edge; updatePicture() cuts the area to the
        // picture.
        if (! rows.isEmpty())
            repaintArea ({ start * curveStripWidth, rows.getStart(), (j - start) * curveStripWidth, rows.getLength() });
        j = start;
        --runs;
    }
}

void BandeonSpectrumEditor::updateMeters()
{
    const int bands = getNumBands();
    const int audition = processor.getAudition()->getStepIndex();
    const int selected = processor.getSelectedBand()->getStepIndex();

    for (int n = 0; n < bands; ++n)
    {
        auto& block = processor.getBand (n);
        auto& bar = *inputMeters[(size_t) n];

        // The gains are read once and serve both the handle's hold marks and the info display, so
        // the two show the same reading.
        const auto gains = makeupMeters[(size_t) n]->readBandGains();
        makeupHandles[(size_t) n]->updateHolds (gains.minimumDb, gains.maximumDb);

        bar.updateLevelsAndRepaint();

        if (n == selected && infoDisplay != nullptr)
        {
            // The gains include the makeup, which is taken off again to show the compression
            // alone: with 2 dB of makeup, a minimum of -4 and a maximum of 5 are shown as -6 and
            // +3. The bar was updated just above, so its maximum is the current one.
            const float makeup = block.makeup->getRealValue();
            infoDisplay->showInputLevel (bar.getMaxLevel());
            infoDisplay->showDownwardGain (gains.minimumDb - makeup);
            infoDisplay->showUpwardGain (gains.maximumDb - makeup);
        }

        // Audition step 0 means that no band is singled out; step n + 1 stands for band n. With
        // step 2, band 1 alone stays enabled, provided its own switch is on.
        const bool enabled = block.enable->getStepIndex() != 0 && (audition == 0 || audition == n + 1);
        bar.setEnabled (enabled);
        makeupMeters[(size_t) n]->setEnabled (enabled);
        makeupHandles[(size_t) n]->setEnabled (enabled);
        for (auto& threshold : thresholdHandles[(size_t) n])
            threshold->setEnabled (enabled);
    }

    // The output and limiter bars belong to no band, so they are refreshed once, after the loop.
    for (auto* bar : { (VuMeter::VuBar*) outputLevelMeter.get(), limiterMeter.get() })
        if (bar != nullptr)
            bar->updateLevelsAndRepaint();
}
