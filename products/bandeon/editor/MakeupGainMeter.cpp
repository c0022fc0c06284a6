/*
 * Turns one band's gain records into a translucent rectangle on the spectrum graph. readBandGains
 * converts both records to dB and passes them to setLevels, which limits how fast the levels
 * return and ends in updateBounds. updateBounds is the one place that maps levels to pixels and
 * decides on visibility; a parent resize, an enablement change or a makeup change goes straight
 * there without a new reading. The component's bounds are themselves the drawn range, so paint
 * needs no levels.
 */
#include "MakeupGainMeter.h"

#include "BandeonSpectrumHost.h"
#include "LookAndFeel_Bandeon.h"

#include <bandeon/BandeonProcessor.h>
#include <core/ApproximatelyEqual.h>
#include <core/PluginParameter.h>
#include <dsp/FastMath.h>
#include <dsp/LevelMeterData.h>
#include <gui/graphs/XYGraph.h>

#include <cmath>

namespace
{
constexpr float floorDb = -70.0f;
} // namespace

MakeupGainMeter::MakeupGainMeter (int band, PluginParameter* makeupParameter, BandeonProcessor& owner,
                                  BandeonSpectrumHost& spectrumHost)
    : bandIndex (band),
      makeup (makeupParameter),
      processor (owner),
      host (spectrumHost)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    if (makeup != nullptr)
    {
        // Both levels start on the makeup value, so the area has no height until a reading differs
        // from it.
        upperLevel = lowerLevel = makeup->getRealValue();
        makeup->addChangeListener (this);
    }
}

MakeupGainMeter::~MakeupGainMeter()
{
    if (makeup != nullptr)
        makeup->removeChangeListener (this);
}

float MakeupGainMeter::readGainDb (const LevelMeterData& record)
{
    // The floor as the engine computes its gains: 2^(dB / 20 * log2 10).
    static const float floorGain = fastExp2 (floorDb * 0.05f * 3.321928f);

    const auto reading = record.getNumChannels() > 0 ? record.getPeak (0) : record.getDefaultLevel();
    // The comparison is false for NaN, which is why it is written this way round; the floor also
    // keeps zero and negative readings out of the logarithm.
    const auto gain = reading >= floorGain ? reading : floorGain; // NaN reads as the floor
    // log2 times 0.30103 gives log10. A gain of 0.5 has log2 -1, so about -6.02 dB, and the
    // rounding below makes it -6.0.
    const auto db = fastLog2 (gain) * 0.30103f * 20.0f;
    return (float) std::lround (db * 10.0f) * 0.1f;
}

MakeupGainMeter::BandGains MakeupGainMeter::readBandGains()
{
    auto& readouts = processor.getReadouts();
    auto& minimumRecord = readouts.getBandMinGainMeter (bandIndex);
    auto& maximumRecord = readouts.getBandMaxGainMeter (bandIndex);

    // Both records are read before either is marked, so the two gains are taken as close together
    // as possible.
    BandGains gains;
    gains.minimumDb = readGainDb (minimumRecord);
    gains.maximumDb = readGainDb (maximumRecord);
    minimumRecord.markConsumed();
    maximumRecord.markConsumed();

    setLevels (gains.minimumDb, gains.maximumDb);
    return gains;
}

void MakeupGainMeter::setLevels (float lowerDb, float upperDb)
{
    if (kr::approximatelyEqual (lowerDb, lowerLevel) && kr::approximatelyEqual (upperDb, upperLevel))
        return;

    const auto now = host.getWallClockMs();
    // The first update (and a clock set back) jumps straight to the reading.
    const auto elapsedMs = lastUpdateMs < 0 || now < lastUpdateMs ? std::numeric_limits<float>::max()
                                                                  : (float) (now - lastUpdateMs);
    // At 50 ms the step is 2 dB: a lower level of -12 with a new reading of -3 only rises to -10.
    // The maximum float from above still gives a finite step, far larger than any level, so jmin
    // and jmax pick the reading itself.
    const auto step = elapsedMs * 0.001f * returnDbPerSecond;

    lowerLevel = juce::jmin (lowerDb, lowerLevel + step);
    upperLevel = juce::jmax (upperDb, upperLevel - step);
    lastUpdateMs = now;
    updateBounds();
}

void MakeupGainMeter::updateBounds()
{
    const auto makeupDb = makeup != nullptr ? makeup->getRealValue() : 0.0f;

    if (bandIndex >= processor.getNumBands() || ! isEnabled())
    {
        // Resetting the levels here means a band that comes back starts from its makeup value and
        // not from an old range.
        lowerLevel = upperLevel = makeupDb;
        setBounds ({});
        setVisible (false);
        return;
    }

    auto& graph = host.getSpectrumGraph();
    // Band edges outside the graph's frequency axis are pulled to its ends. Adding 0.5 before the
    // cast rounds to the nearest pixel.
    const auto xLow = graph.getXMin(), xHigh = graph.getXMax();
    const auto xL = (int) (graph.xToPixel (juce::jlimit (xLow, xHigh, processor.getBandLowerFrequency (bandIndex)), false, false) + 0.5f);
    const auto xU = (int) (graph.xToPixel (juce::jlimit (xLow, xHigh, processor.getBandUpperFrequency (bandIndex)), false, false) + 0.5f);
    const auto row = [&graph] (float db)
    { return (int) (graph.yToPixel (db, true, true) + 0.5f); };

    // Rows grow downwards, so the higher level has the smaller row. The makeup row always belongs
    // to the area: with makeup on row 100, upper on 110 and lower on 130, the top is 100 and the
    // height 30.
    const auto yU = row (upperLevel), yLo = row (lowerLevel), yM = row (makeupDb);
    const auto top = juce::jmin (yU, yM);
    setBounds (xL, top, xU - xL, juce::jmax (yM, yLo) - top);
    setVisible (true);
}

void MakeupGainMeter::parentSizeChanged()
{
    updateBounds();
}

void MakeupGainMeter::enablementChanged()
{
    updateBounds();
}

void MakeupGainMeter::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the makeup is listened to; a moved band edge needs its own call to updateBounds.
    if (source == makeup)
        updateBounds();
}

void MakeupGainMeter::paint (juce::Graphics& g)
{
    const auto width = getWidth(), height = getHeight();
    if (width <= 8 || height <= 0 || ! isVisible() || LookAndFeel_Bandeon::find (*this) == nullptr)
        return;

    const auto accent = findColour (LookAndFeel_KR::accentColourId);
    // The fill is faint at both sides and strongest from 20 to 80 % of the width, so neighbouring
    // bands do not meet in a hard edge.
    juce::ColourGradient gradient (accent.withAlpha ((juce::uint8) 26), 0.0f, 0.0f,
                                   accent.withAlpha ((juce::uint8) 26), (float) width, 0.0f, false);
    gradient.addColour (0.2, accent.withAlpha ((juce::uint8) 64));
    gradient.addColour (0.8, accent.withAlpha ((juce::uint8) 64));
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (juce::Rectangle<float> (4.0f, 0.0f, (float) juce::jmax (0, width - 8), (float) height), 4.0f);
}
