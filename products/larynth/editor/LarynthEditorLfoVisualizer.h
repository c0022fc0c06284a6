#pragma once

#include "LarynthEditor.h"
#include "WaveTableVisualizer.h"

#include <gui/mixins/TimerOnVBlank.h>

#include <functional>

/** One section's LFO: the selected wave over a cycle, shifted by the phase
    offset, and a dot at the engine's LFO phase. Polls the phase (an atomic the
    processor publishes) every 40 ms while showing with a callback, else ticks
    every 200 ms doing nothing. */
class LarynthEditor::LfoVisualizer : public WaveTableVisualizer,
                                     public juce::ChangeListener,
                                     public juce::Timer
{
public:
    static constexpr int fastIntervalMs = 40;
    static constexpr int slowIntervalMs = 200;

    LfoVisualizer (PluginParameter* waveParameter, PluginParameter* phaseParameter);
    ~LfoVisualizer() override;

    void setWaveParameter (PluginParameter* parameter);
    void setPhaseParameter (PluginParameter* parameter);
    PluginParameter* getWaveParameter() const noexcept { return waveParameter; }
    PluginParameter* getPhaseParameter() const noexcept { return phaseParameter; }

    /** Called on every fast tick; set by the owning panel. */
    std::function<void()> cursorCallback;

    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    PluginParameter* waveParameter = nullptr;
    PluginParameter* phaseParameter = nullptr;
    TimerOnVBlank timerOnVBlank { *this, *this };
};
