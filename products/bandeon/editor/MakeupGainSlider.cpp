#include "MakeupGainSlider.h"

#include "BandHandleDrawing.h"
#include "BandeonSpectrumHost.h"
#include "LookAndFeel_Bandeon.h"

#include <bandeon/BandeonProcessor.h>
#include <core/PluginParameter.h>
#include <gui/graphs/XYGraph.h>

#include <cmath>

MakeupGainSlider::MakeupGainSlider (int band, PluginParameter* makeupParameter, BandeonProcessor& owner,
                                    BandeonSpectrumHost& spectrumHost)
    : bandIndex (band),
      makeup (makeupParameter),
      processor (owner),
      host (spectrumHost)
{
    setOpaque (false);
    setBufferedToImage (true);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setInterceptsMouseClicks (true, false);

    addChildComponent (valueEditor);
    valueEditor.onCommit = [this] (const juce::String& text)
    {
        if (makeup != nullptr)
            makeup->setRealValue (makeup->getRealValueForText (text));
    };

    for (auto* p : { makeup, processor.getBandControlLink() })
        if (p != nullptr)
            p->addChangeListener (this);
}

MakeupGainSlider::~MakeupGainSlider()
{
    for (auto* p : { makeup, processor.getBandControlLink() })
        if (p != nullptr)
            p->removeChangeListener (this);
}

bool MakeupGainSlider::isLinked() const
{
    auto* link = processor.getBandControlLink();
    return link != nullptr && link->getStepIndex() != 0;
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
    const auto v = juce::jlimit (juce::jmin (graph.getYMin(), graph.getYMax()), juce::jmax (graph.getYMin(), graph.getYMax()),
                                 makeup->getRealValue());

    const auto x1 = (int) (graph.xToPixel (juce::jlimit (xLow, xHigh, processor.getBandLowerFrequency (bandIndex)), false, false) + 0.5f);
    const auto x2 = (int) (graph.xToPixel (juce::jlimit (xLow, xHigh, processor.getBandUpperFrequency (bandIndex)), false, false) + 0.5f);
    const auto y = (int) graph.yToPixel (v, true, false);
    const auto width = juce::jmax (x2 - x1, unit * 9 / 4);
    const auto x = juce::jmax (0, (x1 + x2 - width) / 2);

    setBounds (x, y - unit / 2, width, unit);

    if (! isVisible())
    {
        heldMinimumGain = heldMaximumGain = v;
        minimumHoldExpiry = maximumHoldExpiry = -1;
        setVisible (true);
    }
}

void MakeupGainSlider::setUnitSize (int u)
{
    if (u == unit)
        return;
    unit = u;
    updatePosition();
    resized();
}

juce::Rectangle<int> MakeupGainSlider::getValueBox() const
{
    const auto boxWidth = unit * 9 / 4;
    return { juce::jmin (juce::jmax (0, (getWidth() - boxWidth) / 2), unit), 0, boxWidth, unit };
}

void MakeupGainSlider::resized()
{
    valueEditor.setBounds (getValueBox());
}

void MakeupGainSlider::parentSizeChanged()
{
    updatePosition();
}

bool MakeupGainSlider::updateHolds (float minimumGainDb, float maximumGainDb)
{
    const auto now = host.getWallClockMs();
    bool changed = false;

    if (minimumGainDb < heldMinimumGain || now >= minimumHoldExpiry)
    {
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

    if (changed && isVisible() && isShowing())
        repaint();
    return changed;
}

//==============================================================================
juce::Point<int> MakeupGainSlider::topLevelPosition (const juce::MouseEvent& e) const
{
    auto* top = getTopLevelComponent();
    return e.getEventRelativeTo (top != nullptr ? top : const_cast<MakeupGainSlider*> (this)).getPosition();
}

int MakeupGainSlider::collectLinkedParameters (std::array<PluginParameter*, 12>& out) const
{
    int count = 0;
    const auto bands = juce::jmin (processor.getNumBands(), BandeonProcessor::numBands);
    for (int b = 0; b < bands; ++b)
        if (auto* p = processor.getBand (b).makeup)
            out[(size_t) count++] = p;
    return count;
}

void MakeupGainSlider::mouseEnter (const juce::MouseEvent& e)
{
    startFromMouseEvent (hover, 150, e);
}

void MakeupGainSlider::mouseExit (const juce::MouseEvent& e)
{
    startFromMouseEvent (rest, 300, e);
}

void MakeupGainSlider::mouseDown (const juce::MouseEvent& e)
{
    startFromMouseEvent (press, 0, e);

    // A press on the handle while its text field is open commits the text.
    if (valueEditor.isOpen())
        valueEditor.hideEditor (false);

    lastMousePosition = pressPosition = topLevelPosition (e);
    movedSincePress = false;

    numGestureParameters = 0;
    if (isLinked())
        numGestureParameters = collectLinkedParameters (gestureParameters);
    else if (makeup != nullptr)
        gestureParameters[(size_t) numGestureParameters++] = makeup;

    for (int i = 0; i < numGestureParameters; ++i)
        gestureParameters[(size_t) i]->beginChangeGesture();

    host.selectBand (bandIndex);
}

void MakeupGainSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (makeup == nullptr)
        return;

    const auto position = topLevelPosition (e);
    if (position != pressPosition)
        movedSincePress = true;

    const auto dy = lastMousePosition.y - position.y;
    if (dy == 0)
        return;

    const int oldStep = makeup->getStepIndex();
    int newStep;
    if (e.mods.isShiftDown())
    {
        const auto x = juce::jlimit (0.0f, 1.0f, makeup->stepToNormalised (oldStep) + (float) dy * 0.0005f);
        newStep = makeup->getStepForNormalisedValue (x);
    }
    else
    {
        const auto row = getY() + unit / 2 - dy;
        const auto value = host.getSpectrumGraph().pixelToY ((float) row);
        newStep = makeup->getStepForRealValue (juce::jlimit (makeup->getMinimum(), makeup->getMaximum(), value));
    }

    applyStep (oldStep, newStep, position);
}

void MakeupGainSlider::applyStep (int oldStep, int newStep, juce::Point<int> position)
{
    if (oldStep == newStep)
        return;

    if (! isLinked())
    {
        lastMousePosition = position;
        makeup->setStepIndex ((juce::uint16) newStep);
        // Follow at once: the next drag event measures from the new place.
        updatePosition();
        return;
    }

    std::array<PluginParameter*, 12> linked {};
    const auto n = collectLinkedParameters (linked);

    int delta = newStep - oldStep;
    for (int i = 0; i < n; ++i)
    {
        const int step = linked[(size_t) i]->getStepIndex();
        delta = juce::jlimit (0, linked[(size_t) i]->numSteps - 1, step + delta) - step;
    }
    if (delta == 0)
        return;

    lastMousePosition = position;
    for (int i = 0; i < n; ++i)
    {
        auto* p = linked[(size_t) i];
        p->setStepIndex ((juce::uint16) juce::jlimit (0, p->numSteps - 1, p->getStepIndex() + delta));
    }
    updatePosition();
}

void MakeupGainSlider::mouseUp (const juce::MouseEvent& e)
{
    startFromMouseEvent (release, 150, e);

    for (int i = 0; i < numGestureParameters; ++i)
        gestureParameters[(size_t) i]->endChangeGesture();
    numGestureParameters = 0;

    if (topLevelPosition (e) != pressPosition)
        movedSincePress = true;

    // The release of a double click opens nothing: the double click resets.
    if (! movedSincePress && e.getNumberOfClicks() <= 1 && makeup != nullptr && ! isLinked())
        valueEditor.open (makeup->getCurrentValueAsText());
}

void MakeupGainSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (makeup != nullptr)
        makeup->setStepIndex (makeup->defaultStep);
}

//==============================================================================
void MakeupGainSlider::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == makeup)
    {
        updatePosition();
        repaint();
        return;
    }

    // "BandControlLink": the link outline vanishes and fades back in.
    jumpToPressed();
    fadeToRest (600);
    repaint();
}

void MakeupGainSlider::paint (juce::Graphics& g)
{
    auto* lookAndFeel = dynamic_cast<LookAndFeel_Bandeon*> (&getLookAndFeel());
    if (lookAndFeel == nullptr || getWidth() <= 8)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight(), u = (float) unit;
    const auto content = lookAndFeel->getContentColourFor (*this, false);

    // The makeup level across the band.
    if (getWidth() - 4 > 4)
    {
        g.setGradientFill (juce::ColourGradient (content.withMultipliedAlpha (0.8f), 0.5f * w, 0.5f * h,
                                                 content.withMultipliedAlpha (0.2f), 0.0f, 0.5f * h, true));
        g.fillRect (4, unit / 2, getWidth() - 8, 1);
    }

    const auto box = getValueBox();
    lookAndFeel->drawButtonShape (g, box, *this, 0, 1.0f);
    const bool linked = isLinked();
    if (lookAndFeel->isDarkTheme() && ! linked)
        BandHandleDrawing::drawValueBoxHighlight (g, findColour (LookAndFeel_KR::accentColourId), box);

    if ((float) box.getWidth() >= 1.5f * u && makeup != nullptr && ! valueEditor.isOpen())
    {
        const auto value = makeup->getRealValue();
        g.setColour (content);
        g.setFont (lookAndFeel->getFontForHeight (u));
        g.drawText (juce::String (value, 1), box, juce::Justification::centred, false);

        if (! isMouseButtonDown())
        {
            g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 153));
            g.setFont (lookAndFeel->getFontForHeight (0.75f * u));
            const auto right = (float) box.getRight();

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
        const auto alpha = juce::jlimit (0.0f, 1.0f, 1.0f - std::abs (getAnimationValue()));
        g.setColour (content.withAlpha ((juce::uint8) (alpha * 255.0f)));
        lookAndFeel->drawRoundedOutline (g, box, 1.0f);
    }
}
