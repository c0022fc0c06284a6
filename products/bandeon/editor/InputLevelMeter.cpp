#include "InputLevelMeter.h"

#include "BandeonSpectrumHost.h"
#include "LookAndFeel_Bandeon.h"
#include "ThresholdSlider.h"

#include <bandeon/BandeonProcessor.h>
#include <gui/graphs/XYGraph.h>

InputLevelMeter::InputLevelMeter (int band, BandeonProcessor& owner, BandeonSpectrumHost& spectrumHost)
    : VuMeter::VuBar (&owner.getReadouts().getBandLevelMeter (band), bottomDb, topDb, 2),
      bandIndex (band),
      processor (owner),
      host (spectrumHost)
{
    clock = [this]
    { return host.getWallClockMs(); };
    setOpaque (false);
    setInterceptsMouseClicks (false, true);
}

void InputLevelMeter::updateBounds()
{
    if (bandIndex >= processor.getNumBands())
    {
        setBounds ({});
        setVisible (false);
        return;
    }

    auto& graph = host.getSpectrumGraph();
    const auto top = (int) (graph.yToPixel (getTopDb(), false, false) + 0.5f);
    const auto bottom = (int) (graph.yToPixel (getBottomDb(), false, false) + 0.5f);

    const auto xLow = graph.getXMin(), xHigh = graph.getXMax();
    const auto xU = (int) (graph.xToPixel (juce::jlimit (xLow, xHigh, processor.getBandUpperFrequency (bandIndex)), false, false) + 0.5f);
    const auto xL = (int) (graph.xToPixel (juce::jlimit (xLow, xHigh, processor.getBandLowerFrequency (bandIndex)), false, false) + 0.5f);
    const auto w = unit * 9 / 2;
    // Normally u pixels left of the band's upper edge; in a narrow band u
    // pixels right of its lower edge, but never past the upper edge.
    const auto x = juce::jmin (xU - w, juce::jmax (xL + unit, xU - unit - w));

    setBounds (x, top, w, bottom - top);
    setVisible (true);
}

void InputLevelMeter::setUnitSize (int u)
{
    if (u == unit)
        return;
    unit = u;
    updateBounds();
}

void InputLevelMeter::parentSizeChanged()
{
    updateBounds();
}

void InputLevelMeter::paint (juce::Graphics& g)
{
    if (dynamic_cast<LookAndFeel_Bandeon*> (&getLookAndFeel()) == nullptr)
        return;

    const auto width = getWidth(), height = getHeight();
    if (width <= 0 || height <= 0)
        return;

    const auto accent = findColour (LookAndFeel_KR::accentColourId);
    const auto top = accent.withMultipliedAlpha (isEnabled() ? 0.6f : 0.2f);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.5f * (float) height, accent.withAlpha (0.0f), 0.0f, (float) height, false));

    const auto left = (int) (0.7f * (float) width);
    const auto hasReading = ! levelPixel.empty();
    const auto levelRow = hasReading ? getLevelPixel (0) : 0;
    for (int row = height - 1; row >= levelRow; row -= 2)
        g.fillRect (left, row, width - left, 1);

    if (hasReading)
        g.fillRect (left, getPeakPixel (0), width - left, 1);
}
