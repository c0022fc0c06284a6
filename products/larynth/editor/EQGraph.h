#pragma once

#include "DraggerGraph.h"

#include <gui/graphs/CurveBuffer.h>

#include <memory>
#include <vector>

class PluginParameter;

/** The equaliser display: a DraggerGraph whose nodes are the bands of a
    three-band equaliser. Each band's magnitude response in dB is a filled curve
    around 0 dB and the sum of all bands a line, evaluated in closed form
    (biquads designed at 88200 Hz) on a fixed 512-point frequency grid that a
    later range change does not refill. Node i edits band i (x = frequency,
    y = gain, q = Q, enable); a band's curve is recomputed on its parameters'
    change messages only, so drags, the node panel, automation and snapshot
    changes all redraw it. The selected band's curve is drawn in the accent
    colour. Message thread only. */
class EQGraph : public DraggerGraph
{
public:
    static constexpr int gridSize = 512;
    static constexpr float designRate = 88200.0f;
    static constexpr float floorDb = -160.0f;

    /** One band: its filter type, its curve and its node. */
    struct Node
    {
        int filterType = 0;
        int order = 1;
        const CurveBuffer* grid = nullptr;
        std::vector<float> response;
        PluginParameterDragger* dragger = nullptr;
    };

    EQGraph (float xMin, float xMax, float yMin, float yMax);
    ~EQGraph() override;

    /** Appends a band of the filter type with a node of the glyph. */
    Node& addNode (juce::uint8 symbol, int filterType);
    /** Binds node index; nothing when the four are the bound ones. */
    virtual void setNodeParameters (int index, PluginParameter* frequency, PluginParameter* gain, PluginParameter* q,
                                    PluginParameter* enable);
    virtual void computeNodeResponse (int index);
    virtual void updateSummedCurve();
    /** 10 log10 of a power, floored at 1e-16 (-160 dB). */
    static float responseDb (double power) noexcept;

    int getNumNodes() const noexcept { return (int) nodes.size(); }
    const Node& getNode (int index) const { return *nodes[(size_t) index]; }
    const CurveBuffer& getGrid() const noexcept { return grid; }
    const std::vector<float>& getSum() const noexcept { return sum; }
    int getComputeCount() const noexcept { return computeCount; }
    /** The centre of node index in pixels. */
    juce::Point<float> getNodeCentre (int index) const;

    void setLabelFontHeight (int height) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void lookAndFeelChanged() override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    std::vector<std::unique_ptr<Node>> nodes;
    CurveBuffer grid;
    std::vector<float> sum;
    int computeCount = 0;
};
