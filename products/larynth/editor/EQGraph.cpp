/*
 * Turns the settings of equaliser bands into the curves the graph draws. A change message from a
 * bound parameter, a rebind or a new band leads to computeNodeResponse, which designs a biquad,
 * samples its response on the shared grid and has updateSummedCurve add up the bands. Series i is
 * band i and the series after the last band is the sum, so the sum's index moves up with each
 * added band. Dragger i must belong to node i, which holds while nodes are added through addNode.
 */
#include "EQGraph.h"

#include <core/PluginParameter.h>
#include <dsp/filters/BiquadFilter.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <algorithm>
#include <cmath>

namespace
{
// Types whose curve computeNodeResponse also evaluates exactly at the band's own frequency.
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
    : DraggerGraph (xMin, xMax, yMin, yMax),
      grid (gridSize),
      sum ((size_t) gridSize, 0.0f)
{
    // The spacing must match the mapping computeNodeResponse uses to find a frequency's grid
    // point. Without bands, series 0 is the sum.
    grid.fillSpaced (xMin, xMax, isLogarithmicX() ? CurveBuffer::logarithmicSpacing : CurveBuffer::linearSpacing);
    setSeriesStyle (0, SeriesStyle::line);
    setSeriesData (grid.getData(), sum.data(), gridSize, 0u, (juce::uint32) gridSize, 0, false);
}

// The DraggerGraph part stops listening to the nodes' parameters.
EQGraph::~EQGraph() = default;

EQGraph::Node& EQGraph::addNode (juce::uint8 symbol, int filterType)
{
    auto* dragger = addDragger (symbol);
    auto node = std::make_unique<Node>();
    node->filterType = filterType;
    node->grid = &grid;
    node->response.assign ((size_t) gridSize, 0.0f);
    node->dragger = dragger;
    nodes.push_back (std::move (node));
    const int k = (int) nodes.size() - 1;
    // Series k held the sum until now, so both are restyled: adding the third band makes series 2
    // a band and moves the sum to series 3.
    setSeriesStyle (k, SeriesStyle::outlinedAroundZero);
    setSeriesStyle (k + 1, SeriesStyle::line);
    // No parameters are bound yet, so the first curve comes from the fallback values.
    computeNodeResponse (k);
    lookAndFeelChanged();
    return *nodes.back();
}

void EQGraph::setNodeParameters (int index, PluginParameter* frequency, PluginParameter* gain, PluginParameter* q,
                                 PluginParameter* enable)
{
    auto* dragger = getDragger (index);
    if (dragger == nullptr)
        return;
    if (! setDraggerParameters (index, frequency, gain, q, enable))
        return;
    computeNodeResponse (index);
}

// The factor is 10 because the input is a power: 4 gives about 6 dB. The floor keeps a zero from
// becoming minus infinity, which would spread into the sum.
float EQGraph::responseDb (double power) noexcept
{
    return (float) (10.0 * std::log10 (std::max (power, 1.0e-16)));
}

void EQGraph::computeNodeResponse (int index)
{
    if (index < 0 || index >= (int) nodes.size() || nodes[(size_t) index] == nullptr)
        return;
    ++computeCount;
    auto& node = *nodes[(size_t) index];
    auto* dragger = node.dragger;
    auto* frequency = dragger != nullptr ? dragger->getXParameter() : nullptr;
    auto* gain = dragger != nullptr ? dragger->getYParameter() : nullptr;
    auto* quality = dragger != nullptr ? dragger->getQParameter() : nullptr;
    auto* enable = dragger != nullptr ? dragger->getEnableParameter() : nullptr;
    // A band without an enable parameter counts as enabled; filter type 0 is inactive whatever the
    // parameter says.
    const bool active = node.filterType != 0 && (enable == nullptr || enable->getStepIndex() != 0);

    if (! active)
    {
        // The zeros keep the response at full length, so the band adds 0 dB to the sum, while its
        // own series is given no points.
        std::fill (node.response.begin(), node.response.end(), 0.0f);
        setSeriesData (grid.getData(), node.response.data(), 0, 0u, 0u, index, false);
    }
    else
    {
        const float f = valueOr (frequency, 1000.0f);
        const float g = valueOr (gain, 0.0f);
        const float q = valueOr (quality, 0.70710677f);
        BiquadFilter filter (1, 1, node.order);
        filter.setParameters (designRate, node.filterType, f, q, 1.0f, g, 0, node.order);

        const float* x = grid.getData();
        // The filter takes frequency as a fraction of the design rate: 1000 Hz is 1000 / 88200,
        // about 0.0113. The host's sample rate plays no part.
        for (int k = 0; k < gridSize; ++k)
            node.response[(size_t) k] = responseDb (filter.getPowerResponse (x[k] / designRate));

        if (isCentreType (node.filterType))
        {
            // A narrow peak can fall between two grid points and look too low, so the nearest
            // point takes the value at f itself. From 50 to 21000 Hz on a logarithmic axis, 1000
            // Hz gives r = 0.496 and k = 253.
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
    // Adding decibels multiplies the magnitudes, as for filters in series: +6 dB and -2 dB give +4
    // dB.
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
    const int count = juce::jmin ((int) nodes.size(), getNumDraggers());
    for (int i = 0; i < count; ++i)
    {
        auto* dragger = getDragger (i);
        if (nodes[(size_t) i] == nullptr || dragger == nullptr)
            continue;
        const juce::ChangeBroadcaster* parameters[] = { dragger->getXParameter(), dragger->getYParameter(),
                                                        dragger->getQParameter(), dragger->getEnableParameter() };
        // The search ends at the first node that uses the source, so it relies on a parameter
        // being bound to one node.
        if (std::find (std::begin (parameters), std::end (parameters), source) != std::end (parameters))
        {
            computeNodeResponse (i);
            break;
        }
    }
    DraggerGraph::changeListenerCallback (source);
}

// Series keep the colours set here, so this runs again whenever a band is added or the selection
// may have changed.
void EQGraph::lookAndFeelChanged()
{
    DraggerGraph::lookAndFeelChanged();
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;
    for (int i = 0; i < (int) nodes.size(); ++i)
        setSeriesColour (infoDisplayEnabled && i == selectedIndex
                             ? findColour (LookAndFeel_KR::accentColourId, false).withAlpha ((juce::uint8) 204)
                             : findColour (LookAndFeel_KR::secondaryTextColourId, false).withAlpha ((juce::uint8) 102),
                         i);
    setSeriesColour (lookAndFeel->findColour (LookAndFeel_KR::accentColourId), (int) nodes.size());
}

void EQGraph::setLabelFontHeight (int height)
{
    if (height != getLabelFontHeight())
    {
        DraggerGraph::setLabelFontHeight (height);
        repaint();
    }
    // Runs even for an unchanged height, as the line widths are derived from it there.
    resized();
}

void EQGraph::resized()
{
    DraggerGraph::resized();
    const float h = (float) getLabelFontHeight();
    for (int i = 0; i < getNumDraggers(); ++i)
        setSeriesLineWidth (i, juce::jmax (1.0f, 0.05f * h));
    setSeriesLineWidth ((int) nodes.size(), juce::jmax (1.0f, 0.1f * h));
}

void EQGraph::mouseDown (const juce::MouseEvent& event)
{
    DraggerGraph::mouseDown (event);
    // Comes after the base class has handled the press, so that the colours follow the resulting
    // selection.
    lookAndFeelChanged();
}

juce::Point<float> EQGraph::getNodeCentre (int index) const
{
    auto* dragger = getDragger (index);
    return dragger != nullptr ? dragger->getBounds().toFloat().getCentre() : juce::Point<float>();
}
