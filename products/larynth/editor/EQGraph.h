#pragma once

#include <gui/graphs/CurveBuffer.h>
#include <gui/graphs/DataGraph.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class PluginParameter;

/** The equaliser display: each band's magnitude response in dB as a filled
    curve around 0 dB and the sum of all bands as a line, evaluated in closed
    form (biquads designed at 88200 Hz) on a fixed 512-point frequency grid.
    Each band is a node at (frequency, gain): dragging it writes both parameters
    inside one host gesture, the wheel moves Q, a double click resets the band.
    A band's curve is recomputed on its parameters' change messages only.
    Message thread only. */
class EQGraph : public DataGraph,
                public juce::ChangeListener
{
public:
    static constexpr int gridSize = 512;
    static constexpr float designRate = 88200.0f;
    static constexpr float floorDb = -160.0f;

    /** One band: its filter type, the parameters it is bound to, its curve. */
    struct Node
    {
        int filterType = 0;
        int order = 1;
        juce::uint8 symbol = 0;
        PluginParameter* frequency = nullptr;
        PluginParameter* gain = nullptr;
        PluginParameter* q = nullptr;
        PluginParameter* enable = nullptr;
        std::vector<float> response;
    };

    EQGraph (float xMin, float xMax, float yMin, float yMax);
    ~EQGraph() override;

    /** Appends a band of the filter type; returns its index. */
    int addNode (juce::uint8 symbol, int filterType);
    /** Binds node index; nothing when the four are the bound ones. */
    void setNodeParameters (int index, PluginParameter* frequency, PluginParameter* gain, PluginParameter* q,
                            PluginParameter* enable);
    void computeNodeResponse (int index);
    void updateSummedCurve();
    /** 10 log10 of a power, floored at 1e-16 (-160 dB). */
    static float responseDb (double power) noexcept;

    void setNodeSize (int size);
    int getNodeSize() const noexcept { return nodeSize; }
    int getNumNodes() const noexcept { return (int) nodes.size(); }
    const Node& getNode (int index) const { return *nodes[(size_t) index]; }
    const CurveBuffer& getGrid() const noexcept { return grid; }
    const std::vector<float>& getSum() const noexcept { return sum; }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    /** Selects a node (-1 for none) and recolours the band curves. */
    void selectNode (int index);
    int getComputeCount() const noexcept { return computeCount; }
    /** The node's centre in pixels (its y is the 0 dB row without a gain parameter). */
    juce::Point<float> getNodeCentre (int index) const;
    /** The node under a point (within its circle), or -1. */
    int getNodeAt (juce::Point<float> position) const;

    void setLabelFontHeight (int height) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void lookAndFeelChanged() override;
    void enablementChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void listen (PluginParameter* parameter, bool shouldListen);

    std::vector<std::unique_ptr<Node>> nodes;
    CurveBuffer grid;
    std::vector<float> sum;
    int nodeSize = 24;
    int selectedIndex = -1;
    int draggingIndex = -1;
    int computeCount = 0;
};
