#pragma once

class BandeonProcessor;

/** The edits of a BandeonProcessor's band layout: a crossover inserted into a
    free slot splits a band, a removed one merges the two bands beside it, and
    the band settings (the twelve BandParameterBlocks, one per band position)
    move with them, so that every band keeps its own settings. The selected band
    follows, and so does the auditioned band while the audition is on. The
    sorted view of the eleven crossover slots that these edits read is the
    processor's own (getNumBands, getCrossoverRank, getBandLowerFrequency, ...).

    It holds nothing but the processor: every band value lives in parameters,
    and every edit writes them through PluginParameter::setStepIndex, so the
    host, the undo history and the editors hear of each changed parameter once,
    and an edit made at once falls into one undo step. Message thread; the audio
    thread only reads the parameters, and may see a band half copied for one
    block. */
class BandLayout
{
public:
    /** A band's edges are clamped to this range, the one the spectrum editor
        shows, before its geometric centre is taken. */
    static constexpr float lowestCentreEdgeHz = 20.0f;
    static constexpr float highestCentreEdgeHz = 22000.0f;

    /** A band narrower than this ratio of its edges (half an octave) is not split at its centre. */
    static constexpr float minimumSplitRatio = 1.4142135f;

    explicit BandLayout (BandeonProcessor& processor) noexcept;

    /** "SelectedBand", clamped to the bands there are. */
    int getSelectedBand() const noexcept;

    /** Selects band min (n, bands - 1), at least 0; when the selection changed
        and the audition is on, the audition moves to the selected band. Returns
        whether the selection changed. */
    bool selectBand (int band);

    /** Inserts a crossover at the frequency, clamped to the crossover range and
        quantised to its step, in the first free slot. The band above it starts
        with the settings of the band it split, the bands above move up by one,
        and the new upper band is selected. Nothing happens when the frequency is
        not finite, when every slot is in use or when an enabled crossover
        already sits on that step (a band of zero width). Returns the new upper
        band, or -1. */
    int splitBandAt (float frequency);

    /** The geometric centre of the band when it is at least half an octave wide
        (edges clamped to 20 Hz..22 kHz) and the crossover step nearest to it
        lies strictly inside the band; -1 otherwise, for a band that does not
        exist, and with 12 bands. */
    float getSplitFrequency (int band) const noexcept;

    /** splitBandAt (getSplitFrequency (band)) when that is above 0; returns the
        new upper band, or -1. */
    int splitBand (int band);

    /** Merges the two bands on either side of an enabled crossover slot
        (0..10): the merged band keeps the lower band's settings, the bands above
        move down by one (the top block keeps its old values), the slot is
        switched off and the selection stays on the same settings. A disabled
        slot, whose bands automation has already merged, or one out of range
        changes nothing. Returns whether two bands were merged. */
    bool mergeBandsAt (int slot);

private:
    BandeonProcessor& processor;
};
