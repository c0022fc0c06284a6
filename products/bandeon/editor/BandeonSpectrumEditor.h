#pragma once

#include "BandInfoDisplay.h"
#include "BandeonSpectrumHost.h"
#include "FrequencyKeyboard.h"
#include "InputLevelMeter.h"
#include "LookAndFeel_Bandeon.h"
#include "MakeupGainMeter.h"
#include "MakeupGainSlider.h"
#include "OutputLevelMeter.h"
#include "ThresholdSlider.h"

#include <gui/effects/ScanlinePathFill.h>
#include <gui/graphs/DataGraph.h>
#include <gui/meters/VuMeter.h>
#include <gui/mixins/TimerOnVBlank.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class BandeonProcessor;
class BandLinkButton;
class BandSplitButton;
class CrossoverSlider;

namespace CDSP
{
class FFTAnalyzer;
}

/** The centre of the multiband compressor's editor: the live input spectrum on
    a logarithmic 20 Hz..22 kHz axis over -70..+30 dB, the selected band lit
    along the bottom, one crossover slider per crossover slot, and per band its
    handles and meters, each band painted through its own LookAndFeel_Bandeon
    whose accent is the editor's accent turned by 0.2 of the hue circle per band.

    It is where the user splits, merges and selects bands: a double click, the
    split button, the keyboard and the crossover sliders' remove buttons come
    here, and it hands them to the processor's BandLayout, which moves the band
    settings with the crossovers. Every band value lives in the processor's
    parameters; the editor keeps no copy, so automation and program loads reach
    it through change messages. It also owns, without showing them, the band panel, the
    frequency keyboard and the output and limiter bars that the window lays out.

    One timer refreshes the curve and every meter: 10 or 20 ms while showing
    and enabled, 120 ms with the curves emptied otherwise. A new frame
    repaints only the strips where the curve moved (its fill depends on the row
    alone); with trails also where the trails lit the glow layer at any render
    since the last frame's, which is all that their fading changes. It reads only what
    the processor publishes (analyser frames, meter records and flags).

    What the graph itself draws (background, curves, selected band, grid) is
    kept as a picture in device pixels and rendered again only where the graph
    changed; a paint for anything else (a meter or handle on it, a hover) only
    copies the picture. Message thread only. */
class BandeonSpectrumEditor : public DataGraph,
                              public BandeonSpectrumHost,
                              public juce::Timer,
                              public juce::ChangeListener
{
public:
    BandeonSpectrumEditor (CDSP::FFTAnalyzer& analyser, BandeonProcessor& processor);
    ~BandeonSpectrumEditor() override;

    //==============================================================================
    // The band model, through the processor's BandLayout; each repaints the
    // graph at once when the selection moved.

    /** Selects band min (n, bands - 1); with audition on, the audition follows. */
    void selectBand (int band) override;

    /** Inserts a crossover at the frequency, clamped to the crossover range and
        quantised, in the first free slot; the split band's settings are copied
        upwards and the new upper band selected. Nothing when every slot is in
        use or an enabled crossover already sits on that step. */
    void addCrossoverAt (float frequency) override;

    /** Merges the two bands at an enabled crossover slot (0..10): the merged
        band keeps the lower band's settings, the bands above move down and the
        selection stays on the same settings. A disabled slot or one out of
        range changes nothing. */
    void removeCrossover (int slot);

    /** The geometric centre of the selected band when it is at least half an
        octave wide (edges clamped to the graph) and its quantised crossover step
        lies strictly inside the band; -1 otherwise or with 12 bands. */
    float getSplitFrequency() const;

    /** addCrossoverAt (getSplitFrequency()) when that is above 0. */
    void splitSelectedBand();

    //==============================================================================
    /** The handles' layout unit, passed to every handle, bar, crossover slider
        and the band panel; each re-places itself when it changed. */
    void setUnitSize (int unit);
    int getUnitSize() const noexcept { return unitSize; }

    /** Enables or disables the band panel's width control. */
    void setMidSideEnabled (bool shouldBeEnabled);

    // The owned components the window adds to itself and lays out.
    BandInfoDisplay* getInfoDisplay() const noexcept { return infoDisplay.get(); }
    FrequencyKeyboard* getFrequencyKeyboard() const noexcept { return frequencyKeyboard.get(); }
    OutputLevelMeter* getOutputLevelMeter() const noexcept { return outputLevelMeter.get(); }
    VuMeter::VuBar* getLimiterMeter() const noexcept { return limiterMeter.get(); }

    //==============================================================================
    // Parts, for the window and for tests.
    CrossoverSlider* getCrossoverSlider (int slot) const noexcept;
    MakeupGainSlider* getMakeupHandle (int band) const noexcept { return makeupHandles[(size_t) band].get(); }
    MakeupGainMeter* getMakeupMeter (int band) const noexcept { return makeupMeters[(size_t) band].get(); }
    InputLevelMeter* getInputMeter (int band) const noexcept { return inputMeters[(size_t) band].get(); }
    ThresholdSlider* getThresholdHandle (int band, int curve) const noexcept { return thresholdHandles[(size_t) band][(size_t) curve].get(); }
    BandSplitButton* getSplitButton() const noexcept { return splitButton.get(); }
    BandLinkButton* getLinkButton() const noexcept { return linkButton.get(); }
    LookAndFeel_Bandeon& getBandLookAndFeel (int band) const noexcept { return *bandLookAndFeels[(size_t) band]; }
    BandeonProcessor& getProcessor() const noexcept { return processor; }

    /** Renders the whole graph again and repaints it. */
    void repaintGraph();

    /** The refresh's idle interval in milliseconds. */
    static constexpr int idleIntervalMs = 120;

    /** The refresh's interval in milliseconds (10, 20 or the idle one), also
        while a tick is held back for the next vertical blank. */
    int getRefreshInterval() const noexcept { return timerOnVBlank.getInterval(); }

    /** Replaces the wall clock of the meters' ballistics and holds (tests). */
    std::function<juce::int64()> wallClock;

    //==============================================================================
    XYGraph& getSpectrumGraph() override { return *this; }
    juce::int64 getWallClockMs() const override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void setLabelFontHeight (int height) override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    int getNumBands() const noexcept;
    int getSelectedBandIndex() const noexcept;
    void repaintIfSelectionMoved (int selectedBefore);
    /** Pixel column of a frequency clamped to the graph's x range, rounded. */
    int bandEdgeColumn (float frequency) const;
    void updateBandComponents();
    void updateSplitButton();
    void applyAnalyzerMode();
    /** What the picture holds under the curves: the background. */
    void paintBackdrop (juce::Graphics& g);
    /** What the picture holds between the backdrop and the grid: curves,
        selected band, edge fade; area is what is drawn again, in the
        picture's pixels. */
    void paintGraph (juce::Graphics& g, const juce::RectangleList<int>& area, const juce::AffineTransform& toDevice);
    /** The curves when every one is a fading area or a line, straight into
        the picture's pixels where it is rendered again: a fading area's fill
        row colour by row colour, then the outline of its stroke in one
        colour; false (nothing drawn) for any other style. */
    bool paintFadingAreas (juce::Graphics& g, const juce::RectangleList<int>& area, const juce::AffineTransform& toDevice);
    /** Draws the backdrop and the grid layer whole for the picture's key. */
    void renderLayers (const juce::AffineTransform& toDevice);
    /** What the picture's pixels depend on besides the curves' data and the
        areas marked stale: when it differs, the whole picture is rendered again. */
    struct PictureKey
    {
        int width = 0, height = 0;
        float scale = 0.0f, offsetX = 0.0f, offsetY = 0.0f;
        juce::uint64 look = 0, series = 0;
        bool operator== (const PictureKey& other) const noexcept;
    };
    PictureKey makePictureKey (float scale, juce::Point<float> offset) const;
    /** The fraction of a device pixel by which the graph's origin lies off
        the device pixel grid at this scale. */
    juce::Point<float> getDeviceOffset (float scale) const;
    /** Renders what is stale, or everything when the key changed. */
    void updatePicture (float scale, juce::Point<float> offset);
    /** Marks an area for rendering again and repaints it. */
    void repaintArea (juce::Rectangle<int> area);
    void paintBackground (juce::Graphics& g, LookAndFeel_Bandeon& lookAndFeel);
    void paintSelectedBand (juce::Graphics& g, const juce::RectangleList<int>& area, const juce::AffineTransform& toDevice);
    void updateSpectrumSeries();
    /** Repaints, in strips of curveStripWidth columns, only the rows where the
        curves were or are now drawn; everything else repaints in full. */
    void repaintChangedCurves();
    /** Per strip, the rows the curves cover; true when one of them is filled. */
    bool measureCurveStrips (std::vector<juce::Range<int>>& strips);
    /** After a paint: adds the strips the trails lit in the glow layer, grown
        by what the next paint's blur spreads, to trailStrips. */
    void noteTrailStrips();
    void repaintStripGroups();
    void updateMeters();
    void emptySpectrumSeries();
    void listenToParameters (bool shouldListen);

    CDSP::FFTAnalyzer& analyser;
    BandeonProcessor& processor;
    int unitSize = 0;

    std::array<std::unique_ptr<LookAndFeel_Bandeon>, 12> bandLookAndFeels;
    std::array<std::unique_ptr<CrossoverSlider>, 11> crossoverSliders;
    std::array<std::unique_ptr<MakeupGainSlider>, 12> makeupHandles;
    std::array<std::unique_ptr<MakeupGainMeter>, 12> makeupMeters;
    std::array<std::unique_ptr<InputLevelMeter>, 12> inputMeters;
    std::array<std::array<std::unique_ptr<ThresholdSlider>, 2>, 12> thresholdHandles;
    std::unique_ptr<BandSplitButton> splitButton;
    std::unique_ptr<BandLinkButton> linkButton;
    std::unique_ptr<BandInfoDisplay> infoDisplay;
    std::unique_ptr<FrequencyKeyboard> frequencyKeyboard;
    std::unique_ptr<OutputLevelMeter> outputLevelMeter;
    std::unique_ptr<VuMeter::VuBar> limiterMeter;

    // The graph's own drawing in device pixels (ARGB, as the window's), the
    // key it was rendered for and the areas (in component pixels) to render
    // again at the next paint.
    juce::Image picture;
    PictureKey pictureKey;
    juce::RectangleList<int> pictureStale;
    /** What the last updatePicture rendered again, in the graph's own
        coordinates rounded out to whole pixels. */
    juce::RectangleList<int> pictureRendered;
    // For the picture's key, at its size: the background, the grid alone on
    // transparent black, and the rectangles of the grid layer that have pixels.
    juce::Image backdrop, gridLayer;
    std::vector<juce::Rectangle<int>> gridLayerRuns;
    bool backdropOpaque = false;
    // One colour per row of the picture for a fill that has one, kept with
    // what it was worked out for.
    struct RowColours
    {
        juce::Colour colour;
        int kind = -1;
        juce::AffineTransform toDevice;
        int graphHeight = 0, pictureHeight = 0;
        bool valid = false;
        std::vector<juce::PixelARGB> rows;
        /** The rows for the fill (of the colour, of that kind), or null. */
        const juce::PixelARGB* get (const juce::FillType& fill, juce::Colour colour, int kind,
                                    const juce::AffineTransform& toDevice, int graphHeight, int pictureHeight);
    };
    // The fading areas' fill, its rows and the outline; the selected band's rows.
    ScanlinePathFill curveFill;
    RowColours curveFillRows, selectedBandRows;
    juce::Path curveOutline;

    // Per strip of columns, the rows the curves last drawn cover (empty: none);
    // invalid after anything that repaints the whole graph anyway.
    static constexpr int curveStripWidth = 16;
    static constexpr int maxCurveRepaintAreas = 6;
    std::vector<juce::Range<int>> curveStrips, newCurveStrips, changedCurveStrips;
    std::vector<juce::int64> stripGroupCost;
    std::vector<int> stripGroupStart, stripRunRows;
    bool curveStripsValid = false;

    // With trails: per strip, the rows that the glow layer lit at any paint
    // since the one that served the last frame, and so what the screen may
    // still show of them, grown by the reach of one more blur. Invalid while
    // the layer is missing, holds more than one series or has another size.
    std::vector<juce::Range<int>> trailStrips;
    std::vector<int> trailColumnFirstRow, trailColumnLastRow;
    bool trailStripsValid = false, trailFramePending = false;

    TimerOnVBlank timerOnVBlank { *this, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandeonSpectrumEditor)
};
