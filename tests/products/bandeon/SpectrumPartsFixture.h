/*
 * Puts the band controls of a spectrum display around a prepared processor, so that tests can
 * drive them without the full editor. The host refers to the processor, and the controls work on
 * the parameters of their band and reach the graph's surroundings through the host. Sizing goes
 * through setUnit, which hands the unit to the handles and input bars and then calls relayout; the
 * fixture does not watch the processor, so a test that changes the bands calls relayout itself.
 * Tests that need a window call putOnDesktop first.
 */
#pragma once

// A stand-in for the spectrum editor: a plain XYGraph with the editor's
// ranges (20..22000 Hz logarithmic, -70..30 dB) implementing
// BandeonSpectrumHost over a real BandeonProcessor, carrying every band's
// makeup meter, makeup handle and input bar (with its two threshold handles)
// in the editor's order. Its selectBand and addCrossoverAt record what they
// were asked; the wall clock moves only when a test says so.
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandeonSpectrumHost.h>
#include <bandeon/editor/InputLevelMeter.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>
#include <bandeon/editor/MakeupGainMeter.h>
#include <bandeon/editor/MakeupGainSlider.h>
#include <bandeon/editor/ThresholdSlider.h>
#include <gui/graphs/XYGraph.h>

#include "BandLayoutTestSupport.h"

#include <PeerMouse.h>
#include <common/MessagePump.h>

#include <array>
#include <memory>
#include <vector>

namespace krtest
{
// Keeps only a reference to the processor, which therefore has to outlive it.
class TestSpectrumHost : public BandeonSpectrumHost
{
public:
    explicit TestSpectrumHost (BandeonProcessor& p)
        : processor (p)
    {
        graph.setOpaque (true);
    }

    XYGraph& getSpectrumGraph() override { return graph; }

    void selectBand (int band) override
    {
        // The request is recorded as it came, before the clamp. With two bands, selectBand (5)
        // records 5 and selects band 1, and a negative band selects band 0.
        selectRequests.push_back (band);
        processor.getSelectedBand()->setStepIndex ((juce::uint16) juce::jmax (0, juce::jmin (band, processor.getNumBands() - 1)));
    }

    // No crossover is switched on, so the band count stays as it was after a request.
    void addCrossoverAt (float frequency) override { crossoverRequests.push_back (frequency); }

    juce::int64 getWallClockMs() const override { return nowMs; }

    BandeonProcessor& processor;
    XYGraph graph { 20.0f, 22000.0f, -70.0f, 30.0f };
    juce::int64 nowMs = 50'000'000;
    std::vector<int> selectRequests;
    std::vector<float> crossoverRequests;
};

inline void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

struct SpectrumPartsFixture
{
    struct Band
    {
        std::unique_ptr<MakeupGainMeter> meter;
        std::unique_ptr<MakeupGainSlider> makeup;
        std::unique_ptr<InputLevelMeter> input;
        std::array<std::unique_ptr<ThresholdSlider>, 2> thresholds;
    };

    /** The graph at the editor's size for 800 x 500 (u = 14 for the handles)
        or a multiple of it. */
    explicit SpectrumPartsFixture (double sampleRate = 48000.0, int scale = 1, int theme = 0)
        : processor (std::make_unique<BandeonProcessor>()),
          host (*processor)
    {
        // In JUCE, prepareToPlay does not store the rate in the base class. Without this call,
        // code that asks getSampleRate() would not get the rate given here.
        processor->setRateAndBufferSizeDetails (sampleRate, 512);
        processor->prepareToPlay (sampleRate, 512);
        lookAndFeel.setTheme (theme);
        host.graph.setLookAndFeel (&lookAndFeel);
        // At scale 2 the graph is 1536 x 518 and the unit 28, so sizes and handles grow together.
        host.graph.setSize (768 * scale, 259 * scale);
        unit = 14 * scale;

        for (int b = 0; b < BandeonProcessor::numBands; ++b)
        {
            auto& block = processor->getBand (b);
            auto& band = bands[(size_t) b];
            band.meter = std::make_unique<MakeupGainMeter> (b, block.makeup, *processor, host);
            band.makeup = std::make_unique<MakeupGainSlider> (b, block.makeup, *processor, host);
            band.input = std::make_unique<InputLevelMeter> (b, *processor, host);
            host.graph.addAndMakeVisible (*band.meter);
            host.graph.addAndMakeVisible (*band.makeup);
            host.graph.addAndMakeVisible (*band.input);
            for (int c = 0; c < 2; ++c)
            {
                band.thresholds[(size_t) c] = std::make_unique<ThresholdSlider> (block.threshold[(size_t) c], block.ratio[(size_t) c],
                                                                                 block.curveSelect, host, b, c, *processor);
                // The handles are children of the input bar, not of the graph, and they start
                // hidden, unlike the other parts.
                band.input->addChildComponent (*band.thresholds[(size_t) c]);
            }
        }
        setUnit (unit);
    }

    // The desktop window goes first because it refers to the graph. The graph has to let go of the
    // look-and-feel here: that member is declared after the host and would otherwise be destroyed
    // while the graph still used it.
    ~SpectrumPartsFixture()
    {
        onDesktop.reset();
        host.graph.setLookAndFeel (nullptr);
        for (auto& band : bands)
        {
            for (auto& t : band.thresholds)
                t.reset();
            band.input.reset();
            band.makeup.reset();
            band.meter.reset();
        }
    }

    // The sizes are set before relayout, so that positions are worked out with the new unit.
    void setUnit (int u)
    {
        unit = u;
        for (auto& band : bands)
        {
            band.makeup->setUnitSize (u);
            band.input->setUnitSize (u);
            for (auto& t : band.thresholds)
                t->setUnitSize (u);
        }
        relayout();
    }

    /** What the spectrum editor does on a band change. */
    void relayout()
    {
        for (auto& band : bands)
        {
            band.makeup->updatePosition();
            band.meter->updateBounds();
            band.input->updateBounds();
            for (auto& t : band.thresholds)
                t->updatePosition();
        }
    }

    void putOnDesktop()
    {
        onDesktop = std::make_unique<ScopedOnDesktop> (host.graph, juce::Rectangle<int> (40, 40, host.graph.getWidth(), host.graph.getHeight()));
    }

    /** A point of a child in graph coordinates. */
    juce::Point<float> inGraph (juce::Component& child, juce::Point<float> local) const
    {
        // Converts through the parents in between, so it also works for a threshold handle, which
        // sits two levels below the graph.
        return host.graph.getLocalPoint (&child, local);
    }

    juce::Point<float> centreInGraph (juce::Component& child) const
    {
        return inGraph (child, child.getLocalBounds().toFloat().getCentre());
    }

    // Has to stay ahead of the host, which binds a reference to it during construction and is
    // destroyed before it.
    std::unique_ptr<BandeonProcessor> processor;
    TestSpectrumHost host;
    LookAndFeel_Bandeon lookAndFeel;
    std::array<Band, BandeonProcessor::numBands> bands;
    std::unique_ptr<ScopedOnDesktop> onDesktop;
    int unit = 14;
};
} // namespace krtest
