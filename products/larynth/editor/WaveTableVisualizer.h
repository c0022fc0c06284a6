#pragma once

#include <dsp/WaveTable.h>
#include <gui/graphs/CurveBuffer.h>
#include <gui/graphs/DataGraph.h>

#include <array>

/** One cycle of a wave-table shape over x = 0..1, y = -1.2..1.2, rotated by a
    phase offset, with a dot at the phase of the oscillator that plays it. The
    dot lies on the drawn curve and wraps around the cycle boundary. Message
    thread only. */
class WaveTableVisualizer : public DataGraph,
                            public CDSP::WaveTable
{
public:
    WaveTableVisualizer();
    ~WaveTableVisualizer() override;

    /** Re-points series 0 at the table, starting at the offset phase. */
    void updateCurve();
    void setWaveType (juce::uint8 newType);
    void setPhaseOffset (float offsetCycles);
    /** Phase in cycles (only its fraction counts) and the dot's radius in label
        font heights (0 hides it); on a real change repaints where the dot was
        and where it is now, nothing else. */
    void setCursor (float phase, float size);

    float getPhaseOffset() const noexcept { return phaseOffset; }
    float getCursorPhase() const noexcept { return cursorPhase; }
    float getCursorSize() const noexcept { return cursorSize; }
    /** The start entry of the curve for the current offset. */
    juce::uint32 getCurveStart() const noexcept;
    /** Where the dot's centre is drawn (pixels). */
    juce::Point<float> getCursorCentre() const;
    /** The areas the dot and its copy across the cycle boundary cover, with
        their outline and its antialiasing; both empty while it is hidden. */
    std::array<juce::Rectangle<int>, 2> getCursorAreas() const;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;

private:
    CurveBuffer xPoints;
    float phaseOffset = 0.0f;
    float cursorPhase = 0.0f;
    float cursorSize = 0.0f;
};
