/*
 * Shows one compression curve's threshold as a handle on a level meter bar, with the curve's
 * number, the value and a pointer. The parent's dB scale sets the position: updatePosition and
 * paint go from dB to a row through parentRowOf, and valueOfRow goes back. The ratio parameter
 * decides visibility, its step 0 meaning hidden, and the mouse wheel changes that ratio while the
 * value box shows the threshold. Pressing the handle or turning the wheel also selects its curve.
 */
#include "ThresholdSlider.h"

#include "BandHandleDrawing.h"
#include "BandeonSpectrumHost.h"
#include "LookAndFeel_Bandeon.h"

#include <bandeon/BandeonProcessor.h>
#include <core/PluginParameter.h>
#include <gui/lookandfeel/ComponentFades.h>
#include <gui/meters/VuMeter.h>

#include <cmath>

ThresholdSlider::ThresholdSlider (PluginParameter* thresholdParameter, PluginParameter* ratioParameter,
                                  PluginParameter* curveSelectorParameter, BandeonSpectrumHost& spectrumHost,
                                  int band, int curve, BandeonProcessor& owner)
    : BandHandle (band, owner, spectrumHost, 500),
      threshold (thresholdParameter),
      ratio (ratioParameter),
      curveSelector (curveSelectorParameter),
      curveIndex (curve)
{
    // The threshold moves the handle and the ratio shows or hides it, so both are listened to; the
    // destructor must remove the same two.
    for (auto* p : { threshold, ratio })
        if (p != nullptr)
            p->addChangeListener (this);

    // Without a ratio parameter the handle is visible from the start.
    setVisible (ratio == nullptr || ratio->getStepIndex() != 0);
}

ThresholdSlider::~ThresholdSlider()
{
    for (auto* p : { threshold, ratio })
        if (p != nullptr)
            p->removeChangeListener (this);
}

//==============================================================================
int ThresholdSlider::parentRowOf (float db) const
{
    // The handle expects to be a child of a meter bar; under another parent the row is 0.
    if (auto* bar = dynamic_cast<VuMeter::VuBase*> (getParentComponent()))
        return bar->dbToPixel (db);
    return 0;
}

float ThresholdSlider::valueOfRow (int row) const
{
    auto* bar = dynamic_cast<VuMeter::VuBase*> (getParentComponent());
    // A bar of one row would make the divisor below zero, so the parameter's own value is
    // returned, or 0 without one.
    if (bar == nullptr || bar->getHeight() < 2)
        return threshold != nullptr ? threshold->getRealValue() : 0.0f;

    const auto h = bar->getHeight();
    const auto r = juce::jlimit (0, h - 1, row);
    const auto bottom = bar->getBottomDb(), top = bar->getTopDb();
    // Row 0 is the top level and row h - 1 the bottom one. For a bar of 101 rows from -60 to 0 dB,
    // row 25 gives -60 + 60 * 75 / 100 = -15 dB. Rows outside the bar are limited to its ends.
    return bottom + (top - bottom) * (float) (h - 1 - r) / (float) (h - 1);
}

void ThresholdSlider::updatePosition()
{
    auto* parent = getParentComponent();
    if (parent == nullptr || threshold == nullptr)
        return;

    const auto row = parentRowOf (threshold->getRealValue());
    // Only the bounds are set here; visibility is left to the ratio's listener.
    setBounds (0, row - unit / 2, parent->getWidth(), unit);
}

juce::Rectangle<int> ThresholdSlider::getCurveNumberBox() const
{
    return { 0, 0, unit, unit };
}

juce::Rectangle<int> ThresholdSlider::getValueBox() const
{
    return { unit, 0, unit * 9 / 4, unit };
}

//==============================================================================
int ThresholdSlider::collectLinkedParameters (LinkedParameters& out) const
{
    int count = 0;
    const auto bands = juce::jmin (processor.getNumBands(), BandeonProcessor::numBands);
    for (int b = 0; b < bands; ++b)
    {
        const auto& block = processor.getBand (b);
        for (int c = 0; c < juce::jmin (block.numCurves, BandParameterSet::maxCurves); ++c)
        {
            auto* t = block.threshold[(size_t) c];
            auto* r = block.ratio[(size_t) c];
            // Curves at ratio step 0 have no visible handle and stay out of the link. The size
            // check ends the collecting when the array is full, whatever the number of bands and
            // curves.
            if (t != nullptr && r != nullptr && r->getStepIndex() != 0 && count < (int) out.size())
                out[(size_t) count++] = t;
        }
    }
    return count;
}

void ThresholdSlider::handlePress()
{
    if (curveSelector != nullptr)
        curveSelector->setStepIndex ((juce::uint16) curveIndex);
}

void ThresholdSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || ratio == nullptr)
        return;

    const auto w = wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX;
    // An infinite or NaN movement is dropped before anything is selected or changed.
    if (! std::isfinite (w))
        return;

    if (curveSelector != nullptr)
        curveSelector->setStepIndex ((juce::uint16) curveIndex);
    host.selectBand (bandIndex);

    const int current = ratio->getStepIndex();
    const int last = ratio->numSteps - 1;
    // The movement is applied on the normalised scale, so one wheel turn covers a similar share of
    // the range however many steps there are. A movement of 0.1 shifts by 0.015, or by 0.003 with
    // Shift.
    const auto x = juce::jlimit (0.0f, 1.0f, ratio->stepToNormalised (current) + w * (e.mods.isShiftDown() ? 0.03f : 0.15f));
    // The lower limit of 1 keeps the wheel from reaching step 0, which would hide the handle under
    // the mouse.
    int s = juce::jmax (1, (int) ratio->getStepForNormalisedValue (x));

    // A small movement can map back to the step it came from. One step is then forced in the
    // wheel's direction, so slow scrolling is not lost; step 1 and the last step remain the ends.
    if (s == current)
    {
        if (w <= 0.0f)
        {
            if (current > 1 && s > 1)
                --s;
        }
        else if (current < last)
        {
            ++s;
        }
    }

    ratio->setStepIndex ((juce::uint16) juce::jlimit (0, last, s));
}

//==============================================================================
void ThresholdSlider::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != ratio)
    {
        // Everything but the ratio, the threshold included, is the base class's to handle.
        BandHandle::changeListenerCallback (source);
        return;
    }

    const bool shouldShow = ratio->getStepIndex() != 0;
    // Most ratio changes go from one non-zero step to another and leave visibility alone, so no
    // fade is started for them.
    if (shouldShow == isVisible())
        return;

    // Fades need the parent on screen; setVisibleWithFade checks that.
    if (LookAndFeel_Bandeon::find (*this) != nullptr)
    {
        setVisibleWithFade (*this, shouldShow);
        return;
    }
    // The alpha is set back to full so that a handle shown without a fade is opaque whatever alpha
    // it had before.
    setAlpha (1.0f);
    setVisible (shouldShow);
}

void ThresholdSlider::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_Bandeon::find (*this);
    auto* parent = getParentComponent();
    if (lookAndFeel == nullptr || parent == nullptr)
        return;

    const auto u = (float) unit;
    const auto h = (float) getHeight();
    // The threshold's row in the handle's own coordinates. After updatePosition this is unit / 2;
    // without a threshold the pointer sits in the middle.
    const auto r = threshold != nullptr ? (float) (parentRowOf (threshold->getRealValue()) - getY()) : 0.5f * h;
    const auto accent = findColour (LookAndFeel_KR::accentColourId);

    // The pointer starts a tenth of a unit right of the two boxes. With unit 16 that is 1.6 + 16 +
    // 36 = 53.6, and its tip lies 8 pixels further at the threshold's row.
    const auto m = 0.1f * u + u + (float) (unit * 9 / 4);
    juce::Path pointer;
    pointer.addTriangle (m, r - 0.45f * h, m + (float) (unit / 2), r, m, r + 0.45f * h);
    g.setColour (accent.withMultipliedAlpha (0.9f));
    g.fillPath (pointer);

    const auto valueBox = getValueBox();
    const auto numberBox = getCurveNumberBox();
    lookAndFeel->drawButtonShape (g, valueBox, *this, BackgroundMode::always, 1.0f);
    lookAndFeel->drawButtonShape (g, numberBox, *this, BackgroundMode::always, 1.0f);

    const bool linked = isLinked();
    if (lookAndFeel->isDarkTheme() && ! linked)
    {
        BandHandleDrawing::drawValueBoxHighlight (g, accent, valueBox);
        BandHandleDrawing::drawValueBoxHighlight (g, accent, numberBox);
    }

    const auto content = lookAndFeel->getContentColourFor (*this, false);
    g.setFont (lookAndFeel->getFontForHeight (u));
    g.setColour (content);
    g.drawText (juce::String (curveIndex + 1), numberBox, juce::Justification::centred, false);
    // The number stays visible while the text field is open; only the value gives way to it.
    if (threshold != nullptr && ! valueEditor.isOpen())
        g.drawText (juce::String (threshold->getRealValue(), 1), valueBox, juce::Justification::centred, false);

    if (linked)
    {
        const auto alpha = juce::jlimit (0.0f, 1.0f, 1.0f - std::abs (getAnimationValue()));
        g.setColour (content.withAlpha ((juce::uint8) (alpha * 255.0f)));
        // One outline encloses the number and the value together, and its strength follows the
        // animation.
        lookAndFeel->drawRoundedOutline (g, numberBox.getUnion (valueBox), 1.0f);
    }
}
