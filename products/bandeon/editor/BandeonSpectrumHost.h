#pragma once

#include <juce_core/juce_core.h>

class XYGraph;

/** What the components that sit on the spectrum graph (makeup and threshold
    handles, band meters, the frequency keyboard) ask of the graph that owns
    them. The spectrum editor implements it; tests implement it over a plain
    XYGraph with the editor's ranges (x 20..22000 Hz logarithmic, y -70..30 dB).

    The components read the band layout and the parameters from the processor
    themselves; through this interface they only change the band model the way
    the editor does it, map values to pixels on the graph and read the clock.
    Message thread only. */
class BandeonSpectrumHost
{
public:
    virtual ~BandeonSpectrumHost() = default;

    /** The graph whose pixel mapping places the components: x in Hz, y in dB.
        Makeup handles, makeup meters and input level bars are its children,
        so its coordinates are theirs. */
    virtual XYGraph& getSpectrumGraph() = 0;

    /** Selects band min (n, bands - 1); the audition follows when it is on. */
    virtual void selectBand (int band) = 0;

    /** Inserts a crossover at a frequency (clamped and quantised by the
        crossover parameter); does nothing when no slot is free or when an
        enabled crossover already sits on that step. */
    virtual void addCrossoverAt (float frequency) = 0;

    /** Milliseconds of the wall clock used for the makeup meter's 40 dB/s
        return, the makeup handle's 3 s holds and the input bars' ballistics.
        Replaceable so that tests can script time. */
    virtual juce::int64 getWallClockMs() const { return juce::Time::currentTimeMillis(); }
};
