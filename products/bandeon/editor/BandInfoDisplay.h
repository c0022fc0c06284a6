#pragma once

#include "CompressorCurveGraph.h"
#include "CompressorGainMeter.h"

#include <bandeon/BandParameterSet.h>
#include <gui/buttons/CustomToggleButton.h>
#include <gui/buttons/PluginParameterTextButton.h>
#include <gui/buttons/PluginParameterToggleButton.h>
#include <gui/controls/PluginParameterSlider.h>
#include <gui/selectors/PluginParameterTabComponent.h>

#include <array>
#include <memory>

class BandeonProcessor;

/** The strip along the bottom of the multiband compressor's editor that shows
    every setting of one band: the two compressor curves on two overlaid pages
    (threshold, ratio, range, knee, upward mode), the curve graph between the
    downward and upward compression meters, attack, release with automatic
    release, makeup, the enable, audition and side-chain switches, compressor
    drive and band link, the pre-amplifier (width, saturation, drive), and the
    band's copy, paste and reset buttons.

    Every control is a framework widget bound to one parameter of the shown
    band's block (or the processor's "Audition"); setBand rebinds them all.
    Paste is enabled while the process-wide clipboard holds band settings.
    Paints its background and group frames only under a LookAndFeel_Bandeon.
    Message thread only. */
class BandInfoDisplay : public juce::Component,
                        public juce::ChangeListener
{
public:
    explicit BandInfoDisplay (BandeonProcessor& processor);
    ~BandInfoDisplay() override;

    /** Shows another band; the same block again changes nothing. */
    void setBand (BandParameterSet* block);
    BandParameterSet* getBand() const noexcept { return band; }

    /** Stores the layout unit and lays the panel out again when it changed. */
    void setUnit (int newUnit);

    void setMidSideEnabled (bool shouldBeEnabled);

    // Meter feed for the shown band (dB), called by the spectrum editor.
    void showInputLevel (float levelDb);
    void showDownwardGain (float gainDb);
    void showUpwardGain (float gainDb);

    //==============================================================================
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    //==============================================================================
    // The children, for the editor's layout and for tests.
    struct CurvePage
    {
        std::unique_ptr<juce::Component> content;
        std::unique_ptr<PluginParameterToggleButton> select;
        std::unique_ptr<PluginParameterSlider> threshold, ratio, range;
        std::unique_ptr<PluginParameterToggleButton> mode;
        std::unique_ptr<PluginParameterSlider> knee;
    };

    BandeonProcessor* const processor;
    int unit = 0;

    std::unique_ptr<PluginParameterTabComponent> tabs;
    std::array<CurvePage, 2> curves;
    std::unique_ptr<PluginParameterSlider> attack, release;
    std::unique_ptr<PluginParameterTextButton> autoRelease;
    std::unique_ptr<PluginParameterSlider> makeup;
    std::unique_ptr<PluginParameterSlider> width, saturation, drive;
    std::unique_ptr<PluginParameterToggleButton> enable, audition, sideChain;
    std::unique_ptr<PluginParameterSlider> compressorDrive, link;
    std::unique_ptr<CompressorCurveGraph> graph;
    std::unique_ptr<CompressorGainMeter> downwardMeter, upwardMeter;
    std::unique_ptr<CustomToggleButton> copyButton, pasteButton, resetButton;

private:
    void listenToBandSwitches (bool shouldListen);
    void updateDependentEnablement();
    PluginParameterClipboard& clipboard() const;

    BandParameterSet* band = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandInfoDisplay)
};
