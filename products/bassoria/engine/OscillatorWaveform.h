#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

/** The band-limited tables of one oscillator slot, shared by every voice that plays that slot.

    Holds up to four sub-tables per table level (32 levels of 4096 samples each, each sample kept
    with its successor so that a linear read is one pair: 4 MB per slot), built from the
    bank's base tables by a recipe chosen from the waveform id, one level per build step, so that a
    waveform change never costs more than one 4096-sample pass at a time. While a sub-table is still
    being built the slot renders silence; once every changed sub-table is complete, the kernel of the
    waveform is installed. Never allocates after construction.
*/
class OscillatorWaveform
{
public:
    static constexpr int tableSize = 4096;
    static constexpr int tableMask = tableSize - 1;
    static constexpr int numLevels = 32;
    static constexpr int numSubTables = 4;
    static constexpr int maxPhases = 13;
    static constexpr int numWaveforms = 31;
    static constexpr int numRecipes = 37;

    /** Table levels per semitone of pitch. */
    static constexpr float levelFactor = 31.0f / 91.0f;

    /** baseTables: the bank's block of 32 levels x 3 base tables (saw, parabola, half sine). */
    OscillatorWaveform (const float* baseTables, int numChannels, int maxChannels);

    /** Changes the waveform id (0 = off, 1..31). Returns false when the id is unchanged. Sub-tables
        whose recipe changes are scheduled for rebuilding; the slot is silent until they are built. */
    bool setWaveform (int waveformId);

    /** Sets the four sub-table recipes directly, leaving the waveform id unchanged. */
    void setRecipes (const uint8_t recipes[numSubTables]);

    /** Builds one level of the first pending sub-table. Returns false when nothing was left to build
        (the render kernel is then selected). */
    bool buildStep();

    /** Runs up to maxSteps build steps; returns the number of steps that built something. */
    int buildSteps (int maxSteps);

    /** The first sub-table still to build, or -1 (selecting the render kernel) when none is left. */
    int firstPendingSubTable();

    void selectRenderRoutine();

    /** Switches to the interpolating kernels; returns false when they were already in use. */
    bool enableInterpolation();

    /** Ignored when n is unchanged (unless forced) or above the maximum; else stores n and the
        channel gain (1 for one channel, 1/sqrt 2 for two, 1/sqrt n otherwise). */
    void setNumChannels (int n, bool force = false);

    /** Runs the kernel over the main phase and, when unisonLevel > 0, the numUnison unison phases,
        crossfading the low and high table levels by fraction, and mixes the result into outputs
        (one value per channel): the main value with the channel gain on every channel, the unison
        values either alternating over the channels (spread, more than one channel) or on all of them. */
    void render (const float* const* lowSet, const float* const* highSet, const float* phases,
                 float fraction, float pulseWidth, float unisonLevel, float* outputs,
                 int numUnison, bool spread) noexcept
    {
        const bool withUnison = unisonLevel > 0.0f;
        const int count = withUnison ? numUnison + 1 : 1;

        if (kernel == nullptr)
            std::fill (buffer, buffer + maxPhases, 0.0f);
        else
            kernel ({ lowSet, highSet, phases, count, fraction, pulseWidth }, buffer);

        const int channels = numChannels;
        const float main = buffer[0] * channelGain;
        for (int c = 0; c < channels; ++c)
            outputs[c] = main;

        if (! withUnison)
            return;

        if (spread && channels == 2)
            addSpreadUnison (buffer, numUnison, unisonLevel, outputs[0], outputs[1]);
        else if (spread && channels > 1)
        {
            for (int i = 0; i < numUnison; ++i)
                outputs[i & (channels - 1)] += buffer[i + 1] * unisonLevel;
        }
        else
        {
            float sum = 0.0f;
            for (int i = 0; i < numUnison; ++i)
                sum += buffer[i + 1];
            const float added = sum * unisonLevel * channelGain;
            for (int c = 0; c < channels; ++c)
                outputs[c] += added;
        }
    }

    /** Adds the unison values of one sample (values[1 .. numUnison]) times unisonLevel to two
        channels, alternating: the sums in locals, each channel still adding its phases in order. */
    static void addSpreadUnison (const float* values, int numUnison, float unisonLevel, float& left, float& right) noexcept
    {
        float l = left, r = right;
        int i = 0;
        for (; i + 1 < numUnison; i += 2)
        {
            l += values[i + 1] * unisonLevel;
            r += values[i + 2] * unisonLevel;
        }
        if (i < numUnison)
            l += values[i + 1] * unisonLevel;
        left = l;
        right = r;
    }

    /** The kernel's values at numPositions table positions, all with the same tables, fraction and
        pulse width, into values (zeros while the slot is silent). render's per-phase values. */
    void renderPositions (const float* const* lowSet, const float* const* highSet, const float* positions,
                          int numPositions, float fraction, float pulseWidth, float* values) const noexcept
    {
        if (kernel == nullptr)
            std::fill (values, values + numPositions, 0.0f);
        else
            kernel ({ lowSet, highSet, positions, numPositions, fraction, pulseWidth }, values);
    }

    /** Sub-table s of level L as 4096 pairs: pair i holds sample i and sample i + 1 (wrapped),
        what a linear read takes. */
    const float* subTablePairs (int level, int s) const noexcept { return tables.data() + (size_t) (numSubTables * level + s) * tableSize * 2; }
    /** Sample n of sub-table s of level L. */
    float tableSample (int level, int s, int n) const noexcept { return subTablePairs (level, s)[2 * (n & tableMask)]; }

    int getWaveformId() const noexcept { return waveformId; }
    int getRecipe (int s) const noexcept { return recipes[s]; }
    int getPendingLevel (int s) const noexcept { return pendingLevel[s]; }
    bool isSilent() const noexcept { return kernel == nullptr; }
    bool isInterpolating() const noexcept { return interpolation != 0; }
    int getNumChannels() const noexcept { return numChannels; }
    int getMaxChannels() const noexcept { return maxChannels; }
    float getChannelGain() const noexcept { return channelGain; }
    const float* getPhaseOutputs() const noexcept { return buffer; }

    /** The recipe ids of the four sub-tables of a waveform id (all 0 outside 1..31). */
    static void recipesForWaveform (int waveformId, uint8_t recipesOut[numSubTables]) noexcept;

    /** Fills one 4096-sample table by a recipe from the three base tables of one level. Returns false
        for a recipe outside 1..37. */
    static bool fillByRecipe (int recipe, const float* saw, const float* parabola, const float* halfSine, float* out) noexcept;

    struct KernelArgs
    {
        const float* const* low;
        const float* const* high;
        const float* phases;
        int numPhases;
        float fraction;
        float pulseWidth;
    };

    using Kernel = void (*) (const KernelArgs&, float* out);

private:
    void applyRecipe (int s, int recipe);

    std::vector<float> tables;
    std::vector<float> scratch; // one sub-table as a recipe fills it, before it is paired
    const float* baseTables;
    uint8_t recipes[numSubTables] = { 0, 0, 0, 0 };
    int pendingLevel[numSubTables] = { -1, -1, -1, -1 };
    uint8_t numChannels;
    uint8_t maxChannels;
    float channelGain = 1.0f;
    float buffer[maxPhases] = {};
    uint8_t waveformId = 0;
    uint8_t interpolation = 0;
    Kernel kernel = nullptr;
};
