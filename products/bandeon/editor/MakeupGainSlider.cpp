/*
 * Places and paints one band's makeup handle on the spectrum graph and keeps the recent gain
 * extremes shown beside its value. updatePosition derives the bounds from the band's edges and the
 * makeup value, and restarts the holds whenever it brings a hidden handle back. Meter readings
 * enter through updateHolds, which stores them with an expiry time and asks for a repaint; paint
 * then compares the held values with the current makeup. The remaining overrides give BandHandle
 * the parameter, the row-to-value mapping and the set of linked parameters.
 */
#include "MakeupGainSlider.h"

#include "BandHandleDrawing.h"
#include "BandeonSpectrumHost.h"
#include "LookAndFeel_Bandeon.h"

#include <bandeon/BandeonProcessor.h>
#include <core/PluginParameter.h>
#include <gui/graphs/XYGraph.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>

MakeupGainSlider::MakeupGainSlider (int band, PluginParameter* makeupParameter, BandeonProcessor& owner,
                                    BandeonSpectrumHost& spectrumHost)
    : BandHandle (band, owner, spectrumHost, 600),
      makeup (makeupParameter)
{
    if (makeup != nullptr)
        makeup->addChangeListener (this);
}

MakeupGainSlider::~MakeupGainSlider()
{
    if (makeup != nullptr)
        makeup->removeChangeListener (this);
}

//==============================================================================
void MakeupGainSlider::updatePosition()
{
    if (bandIndex >= processor.getNumBands() || makeup == nullptr)
    {
        setBounds ({});
        setVisible (false);
        return;
    }

    auto& graph = host.getSpectrumGraph();
    const auto xLow = graph.getXMin(), xHigh = graph.getXMax();
    // The axis ends are sorted first because jlimit needs its lower bound before its upper one,
    // whichever way the graph's axis runs. A makeup beyond the axis leaves the handle at its end.
    const auto v = juce::jlimit (juce::jmin (graph.getYMin(), graph.getYMax()), juce::jmax (graph.getYMin(), graph.getYMax()),
                                 makeup->getRealValue());

    const auto x1 = (int) (graph.xToPixel (juce::jlimit (xLow, xHigh, processor.getBandLowerFrequency (bandIndex)), false, false) + 0.5f);
    const auto x2 = (int) (graph.xToPixel (juce::jlimit (xLow, xHigh, processor.getBandUpperFrequency (bandIndex)), false, false) + 0.5f);
    const auto y = (int) graph.yToPixel (v, true, false);
    // A narrow band still gets a handle wide enough for the value box, centred on the band. With
    // unit 16 the minimum is 36: edges at 100 and 120 give x = 92. The left edge never goes below
    // 0.
    const auto width = juce::jmax (x2 - x1, unit * 9 / 4);
    const auto x = juce::jmax (0, (x1 + x2 - width) / 2);

    setBounds (x, y - unit / 2, width, unit);

    if (! isVisible())
    {
        // A handle that reappears must not show extremes from before it was hidden. The expiry of
        // -1 counts as already over, so the next updateHolds takes both readings at once.
        heldMinimumGain = heldMaximumGain = v;
        minimumHoldExpiry = maximumHoldExpiry = -1;
        setVisible (true);
    }
}

juce::Rectangle<int> MakeupGainSlider::getValueBox() const
{
    const auto boxWidth = unit * 9 / 4;
    // The box is centred in a narrow handle but starts at most one unit from the left, which
    // leaves room for the held values on its right. With unit 16, a width of 50 puts it at x = 7
    // and a width of 200 at 16.
    return { juce::jmin (juce::jmax (0, (getWidth() - boxWidth) / 2), unit), 0, boxWidth, unit };
}

// The two holds run independently. A minimum of -6 taken at 1000 ms lasts until 4000; a reading of
// -4 at 2000 is ignored, and the first reading from 4000 on replaces it. An equal reading does not
// extend a running hold. The result speaks of the held values alone, so it can be true for a
// handle that is not showing and was not repainted.
bool MakeupGainSlider::updateHolds (float minimumGainDb, float maximumGainDb)
{
    const auto now = host.getWallClockMs();
    bool changed = false;

    if (minimumGainDb < heldMinimumGain || now >= minimumHoldExpiry)
    {
        // The comparison has to come before the assignment; renewing a hold with the same value
        // only moves its expiry and needs no repaint.
        changed = changed || heldMinimumGain != minimumGainDb;
        heldMinimumGain = minimumGainDb;
        minimumHoldExpiry = now + holdMs;
    }
    if (maximumGainDb > heldMaximumGain || now >= maximumHoldExpiry)
    {
        changed = changed || heldMaximumGain != maximumGainDb;
        heldMaximumGain = maximumGainDb;
        maximumHoldExpiry = now + holdMs;
    }

    if (changed && isShowingOnScreen (*this))
        repaint();
    return changed;
}

//==============================================================================
float MakeupGainSlider::valueOfRow (int row) const
{
    return host.getSpectrumGraph().pixelToY ((float) row);
}

int MakeupGainSlider::collectLinkedParameters (LinkedParameters& out) const
{
    // Bands without a makeup parameter are skipped and the entries stay contiguous, so the count
    // is also the end of the valid ones. The array needs room for numBands entries.
    int count = 0;
    const auto bands = juce::jmin (processor.getNumBands(), BandeonProcessor::numBands);
    for (int b = 0; b < bands; ++b)
        if (auto* p = processor.getBand (b).makeup)
            out[(size_t) count++] = p;
    return count;
}

//==============================================================================
void MakeupGainSlider::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_Bandeon::find (*this);
    if (lookAndFeel == nullptr || getWidth() <= 8)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight(), u = (float) unit;
    const auto content = lookAndFeel->getContentColourFor (*this, false);

    // The makeup level across the band.
    if (getWidth() - 4 > 4)
    {
        // A radial gradient, brightest in the middle of the handle and fading to both sides.
        g.setGradientFill (juce::ColourGradient (content.withMultipliedAlpha (0.8f), 0.5f * w, 0.5f * h,
                                                 content.withMultipliedAlpha (0.2f), 0.0f, 0.5f * h, true));
        // Row unit / 2 is the makeup's own row on the graph, because updatePosition put the top of
        // the handle that far above it.
        g.fillRect (4, unit / 2, getWidth() - 8, 1);
    }

    const auto box = getValueBox();
    lookAndFeel->drawButtonShape (g, box, *this, BackgroundMode::always, 1.0f);
    const bool linked = isLinked();
    if (lookAndFeel->isDarkTheme() && ! linked)
        BandHandleDrawing::drawValueBoxHighlight (g, findColour (LookAndFeel_KR::accentColourId), box);

    // While the text field is open neither the value nor the held extremes are drawn, so nothing
    // shows through behind the typing.
    if ((float) box.getWidth() >= 1.5f * u && makeup != nullptr && ! valueEditor.isOpen())
    {
        const auto value = makeup->getRealValue();
        g.setColour (content);
        g.setFont (lookAndFeel->getFontForHeight (u));
        g.drawText (juce::String (value, 1), box, juce::Justification::centred, false);

        // The extremes disappear while the mouse button is down, leaving only the value during a
        // drag.
        if (! isMouseButtonDown())
        {
            g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 153));
            g.setFont (lookAndFeel->getFontForHeight (0.75f * u));
            const auto right = (float) box.getRight();

            // The margin of 0.05 dB is half of the last digit shown, so an extreme that is
            // practically the makeup value gets no text. The maximum sits in the upper half beside
            // the box, the minimum below it.
            if (heldMaximumGain > value + 0.05f)
            {
                g.drawSingleLineText (BandHandleDrawing::formatGainText (heldMaximumGain),
                                      (int) (right + u / 3.0f), (int) (0.5f * h - u / 8.0f));
                juce::Path up;
                up.addTriangle (right + 1.8f * u, 0.4f * h, right + 2.2f * u, 0.4f * h, right + 2.0f * u, 0.05f * h);
                g.fillPath (up);
            }
            if (heldMinimumGain < value - 0.05f)
            {
                g.drawSingleLineText (BandHandleDrawing::formatGainText (heldMinimumGain),
                                      (int) (right + u / 3.0f), (int) h);
                juce::Path down;
                down.addTriangle (right + 1.8f * u, 0.65f * h, right + 2.2f * u, 0.65f * h, right + 2.0f * u, h);
                g.fillPath (down);
            }
        }
    }

    if (linked)
    {
        // The outline is opaque at animation value 0 and gone at 1 or -1; 0.25 gives 0.75 and an
        // alpha of 191. The limit keeps the cast to eight bits in range.
        const auto alpha = juce::jlimit (0.0f, 1.0f, 1.0f - std::abs (getAnimationValue()));
        g.setColour (content.withAlpha ((juce::uint8) (alpha * 255.0f)));
        lookAndFeel->drawRoundedOutline (g, box, 1.0f);
    }
}
