#pragma once

#include <gui/graphs/CurveBuffer.h>
#include <gui/graphs/DataGraph.h>

class BassoriaProcessor;
class PluginParameter;

/** The filter's magnitude response for the current type, cutoff, resonance
    and supercharge, over a frequency ratio 0.4..2500 (log) and -60..+40 dB.
    A horizontal drag steps the cutoff (the full width sweeps its range), a
    vertical drag the resonance (twice the height sweeps it). Recomputes only
    while visible; non-finite response values are shown at the bottom.
    Message thread only. */
class VcfResponseGraph : public DataGraph,
                         public juce::ChangeListener
{
public:
    static constexpr int numPoints = 512;

    explicit VcfResponseGraph (BassoriaProcessor& processor);
    ~VcfResponseGraph() override;

    /** Recomputes the curve from the four parameters and shows it. */
    void updateResponse();

    /** How many times the response was computed (for tests). */
    int getNumUpdates() const noexcept { return numUpdates; }
    const CurveBuffer& getYBuffer() const noexcept { return yBuffer; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Seam for tests: replaces the response function (same signature as the
        engine's analog-model response). */
    using ResponseFunction = void (*) (int type, float resonance, bool supercharge, const float* relative, int count, float* outDb);
    void setResponseFunction (ResponseFunction f) noexcept { responseFunction = f; }

private:
    PluginParameter* type = nullptr;
    PluginParameter* cutoff = nullptr;
    PluginParameter* resonance = nullptr;
    PluginParameter* supercharge = nullptr;

    CurveBuffer xBuffer { numPoints }, yBuffer { numPoints }, relativeBuffer { numPoints };
    int lastX = 0, lastY = 0;
    int numUpdates = 0;
    ResponseFunction responseFunction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VcfResponseGraph)
};
