#include "EQGraph.h"

#include <core/PluginParameter.h>
#include <dsp/filters/BiquadFilter.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

namespace
{
bool isCentreType (int type)
{
    return type == 6 || type == 7 || type == 8 || type == 17;
}

float valueOr (const PluginParameter* parameter, float fallback)
{
    return parameter != nullptr ? parameter->getRealValue() : fallback;
}
} // namespace

EQGraph::EQGraph (float xMin, float xMax, float yMin, float yMax)
    : DataGraph (xMin, xMax, yMin, yMax, logarithmicX),
      grid (gridSize),
      sum ((size_t) gridSize, 0.0f)
{
    grid.fillSpaced (xMin, xMax, isLogarithmicX() ? CurveBuffer::logarithmicSpacing : CurveBuffer::linearSpacing);
    setSeriesStyle (0, SeriesStyle::line);
    setSeriesData (grid.getData(), sum.data(), gridSize, 0u, (juce::uint32) gridSize, 0, false);
}

EQGraph::~EQGraph()
{
    for (auto& node : nodes)
        for (auto* p : { node->frequency, node->gain, node->q, node->enable })
            listen (p, false);
}

void EQGraph::listen (PluginParameter* parameter, bool shouldListen)
{
    if (parameter == nullptr)
        return;
    if (shouldListen)
        parameter->addChangeListener (this);
    else
        parameter->removeChangeListener (this);
}

int EQGraph::addNode (juce::uint8 symbol, int filterType)
{
    auto node = std::make_unique<Node>();
    node->filterType = filterType;
    node->symbol = symbol;
    node->response.assign ((size_t) gridSize, 0.0f);
    nodes.push_back (std::move (node));
    const int k = (int) nodes.size() - 1;
    setSeriesStyle (k, SeriesStyle::outlinedAroundZero);
    setSeriesStyle (k + 1, SeriesStyle::line);
    computeNodeResponse (k);
    lookAndFeelChanged();
    return k;
}

void EQGraph::setNodeParameters (int index, PluginParameter* frequency, PluginParameter* gain, PluginParameter* q,
                                 PluginParameter* enable)
{
    if (index < 0 || index >= (int) nodes.size())
        return;
    auto& node = *nodes[(size_t) index];
    if (node.frequency == frequency && node.gain == gain && node.q == q && node.enable == enable)
        return;
    for (auto* p : { node.frequency, node.gain, node.enable, node.q })
        listen (p, false);
    node.frequency = frequency;
    node.gain = gain;
    node.q = q;
    node.enable = enable;
    for (auto* p : { frequency, gain, q, enable })
        listen (p, true);
    computeNodeResponse (index);
}

float EQGraph::responseDb (double power) noexcept
{
    return (float) (10.0 * std::log10 (std::max (power, 1.0e-16)));
}

void EQGraph::computeNodeResponse (int index)
{
    if (index < 0 || index >= (int) nodes.size())
        return;
    ++computeCount;
    auto& node = *nodes[(size_t) index];
    const bool active = node.filterType != 0 && (node.enable == nullptr || node.enable->getStepIndex() != 0);

    if (! active)
    {
        std::fill (node.response.begin(), node.response.end(), 0.0f);
        setSeriesData (grid.getData(), node.response.data(), 0, 0u, 0u, index, false);
    }
    else
    {
        const float f = valueOr (node.frequency, 1000.0f);
        const float g = valueOr (node.gain, 0.0f);
        const float q = valueOr (node.q, 0.70710677f);
        BiquadFilter filter (1, 1, node.order);
        filter.setParameters (designRate, node.filterType, f, q, 1.0f, g, 0, node.order);

        const float* x = grid.getData();
        for (int k = 0; k < gridSize; ++k)
            node.response[(size_t) k] = responseDb (filter.getPowerResponse (x[k] / designRate));

        if (isCentreType (node.filterType))
        {
            const float lo = getXMin(), hi = getXMax();
            const float r = isLogarithmicX() ? (std::log (f) - std::log (lo)) / (std::log (hi) - std::log (lo)) : (f - lo) / (hi - lo);
            const int k = (int) ((float) (gridSize - 1) * r + 0.5f);
            if (k >= 0 && k < gridSize)
                node.response[(size_t) k] = responseDb (filter.getPowerResponse (f / designRate));
        }
        setSeriesData (grid.getData(), node.response.data(), gridSize, 0u, (juce::uint32) gridSize, index, false);
    }
    updateSummedCurve();
}

void EQGraph::updateSummedCurve()
{
    std::fill (sum.begin(), sum.end(), 0.0f);
    for (auto& node : nodes)
        if (node != nullptr && (int) node->response.size() == gridSize)
            for (int k = 0; k < gridSize; ++k)
                sum[(size_t) k] += node->response[(size_t) k];
    setSeriesData (grid.getData(), sum.data(), gridSize, 0u, (juce::uint32) gridSize, (int) nodes.size(), false);
    if (isVisible())
        repaint();
}

//==============================================================================
void EQGraph::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int i = 0; i < (int) nodes.size(); ++i)
    {
        auto& node = *nodes[(size_t) i];
        for (auto* p : { node.frequency, node.gain, node.q, node.enable })
            if (p != nullptr && source == p)
            {
                computeNodeResponse (i);
                return;
            }
    }
}

void EQGraph::lookAndFeelChanged()
{
    DataGraph::lookAndFeelChanged();
    auto* lookAndFeel = dynamic_cast<LookAndFeel_KR*> (&getLookAndFeel());
    if (lookAndFeel == nullptr)
        return;
    for (int i = 0; i < (int) nodes.size(); ++i)
        setSeriesColour (i == selectedIndex ? findColour (LookAndFeel_KR::accentColourId).withAlpha ((juce::uint8) 204)
                                            : findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 102),
                         i);
    setSeriesColour (lookAndFeel->findColour (LookAndFeel_KR::accentColourId), (int) nodes.size());
}

void EQGraph::enablementChanged()
{
    DataGraph::enablementChanged();
    for (auto* c = static_cast<juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
        {
            selectedIndex = -1;
            break;
        }
    repaint();
}

void EQGraph::setLabelFontHeight (int height)
{
    if (height != getLabelFontHeight())
    {
        DataGraph::setLabelFontHeight (height);
        repaint();
    }
    resized();
}

void EQGraph::setNodeSize (int size)
{
    if (size == nodeSize)
        return;
    nodeSize = size;
    repaint();
}

void EQGraph::resized()
{
    DataGraph::resized();
    const float h = (float) getLabelFontHeight();
    for (int i = 0; i < (int) nodes.size(); ++i)
        setSeriesLineWidth (i, juce::jmax (1.0f, 0.05f * h));
    setSeriesLineWidth ((int) nodes.size(), juce::jmax (1.0f, 0.1f * h));
}

//==============================================================================
juce::Point<float> EQGraph::getNodeCentre (int index) const
{
    const auto& node = *nodes[(size_t) index];
    const float f = valueOr (node.frequency, 1000.0f);
    const float g = node.gain != nullptr ? node.gain->getRealValue() : 0.0f;
    return { xToPixel (f, false, true), yToPixel (g, false, true) };
}

int EQGraph::getNodeAt (juce::Point<float> position) const
{
    const float radius = (float) nodeSize / 2.0f;
    for (int i = (int) nodes.size() - 1; i >= 0; --i)
        if (getNodeCentre (i).getDistanceFrom (position) <= radius)
            return i;
    return -1;
}

void EQGraph::selectNode (int index)
{
    if (index == selectedIndex)
        return;
    selectedIndex = index;
    lookAndFeelChanged();
    repaint();
}

void EQGraph::paint (juce::Graphics& g)
{
    DataGraph::paint (g);
    auto* lookAndFeel = dynamic_cast<LookAndFeel_KR*> (&getLookAndFeel());
    if (lookAndFeel == nullptr)
        return;
    const auto accent = findColour (LookAndFeel_KR::accentColourId);
    const auto background = findColour (LookAndFeel_KR::backgroundColourId);
    const float radius = (float) nodeSize / 2.0f;
    g.setFont (lookAndFeel->getFontForHeight (radius));
    for (int i = 0; i < (int) nodes.size(); ++i)
    {
        const auto& node = *nodes[(size_t) i];
        const bool on = node.enable == nullptr || node.enable->getStepIndex() != 0;
        const auto centre = getNodeCentre (i);
        const juce::Rectangle<float> circle (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
        g.setColour (background.withAlpha (0.6f));
        g.fillEllipse (circle);
        g.setColour (on ? accent : accent.withMultipliedAlpha (0.4f));
        g.drawEllipse (circle.reduced (1.0f), i == selectedIndex ? 2.0f : 1.0f);
        g.drawText (juce::String (i + 1), circle, juce::Justification::centred, false);
    }
}

void EQGraph::mouseDown (const juce::MouseEvent& e)
{
    const int index = getNodeAt (e.position);
    selectNode (index);
    draggingIndex = index;
    if (index < 0)
        return;
    auto& node = *nodes[(size_t) index];
    if (node.enable != nullptr)
        node.enable->setStepIndex (e.mods.isRightButtonDown() ? 0 : 1);
    for (auto* p : { node.frequency, node.gain })
        if (p != nullptr)
            p->beginChangeGesture();
}

void EQGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingIndex < 0 || e.mods.isRightButtonDown())
        return;
    auto& node = *nodes[(size_t) draggingIndex];
    const auto position = e.position;
    if (node.frequency != nullptr && ! e.mods.isCtrlDown())
        node.frequency->setRealValue (juce::jlimit (getXMin(), getXMax(), pixelToX (position.x)));
    if (node.gain != nullptr && ! e.mods.isAltDown())
        node.gain->setRealValue (juce::jlimit (getYMin(), getYMax(), pixelToY (position.y)));
}

void EQGraph::mouseUp (const juce::MouseEvent&)
{
    if (draggingIndex >= 0)
    {
        auto& node = *nodes[(size_t) draggingIndex];
        for (auto* p : { node.frequency, node.gain })
            if (p != nullptr)
                p->endChangeGesture();
    }
    draggingIndex = -1;
}

void EQGraph::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int index = getNodeAt (e.position);
    if (index < 0)
        return;
    auto& node = *nodes[(size_t) index];
    for (auto* p : { node.frequency, node.gain, node.q, node.enable })
        if (p != nullptr)
            p->setRealValue (p->getDefaultRealValue());
}

void EQGraph::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const int index = getNodeAt (e.position);
    if (index < 0 || nodes[(size_t) index]->q == nullptr)
        return;
    auto* q = nodes[(size_t) index]->q;
    const float delta = wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX;
    if (delta == 0.0f)
        return;
    const int steps = juce::jmax (1, juce::roundToInt (std::abs (delta) * 10.0f));
    const int step = juce::jlimit (0, juce::jmax (0, (int) q->numSteps - 1), (int) q->getStepIndex() + (delta > 0.0f ? steps : -steps));
    q->setStepIndex ((juce::uint16) step);
}
