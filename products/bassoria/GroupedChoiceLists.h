#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One entry of a grouped choice list: a display name, the id the engine uses
    and the index of its group (-1: no group). */
struct GroupedChoice
{
    GroupedChoice (const juce::String& choiceName, juce::uint8 id, int group)
        : name (choiceName)
        , valueId (id)
        , groupIndex (group)
    {
    }
    GroupedChoice (const juce::String& choiceName, int id, int group)
        : name (choiceName)
        , valueId (id)
        , groupIndex (group)
    {
    }

    juce::String name;
    int valueId;
    int groupIndex;
};

/** A fixed list of choices with its group names, from which the editor builds
    one sub-menu per group. Filled once by its make function, never changed. */
struct GroupedChoiceList
{
    std::vector<juce::String> groupNames;
    std::vector<GroupedChoice> entries;

    int getNumChoices() const noexcept { return (int) entries.size(); }
    int getNumGroups() const noexcept { return (int) groupNames.size(); }

    /** Entry i; an index outside the list (negative ones included) gives entry 0. */
    const GroupedChoice& getChoice (int i) const noexcept
    {
        return entries[(size_t) ((unsigned) i < (unsigned) entries.size() ? i : 0)];
    }
};

/** The 31 oscillator waveforms in menu order; ids 1..31. */
struct VcoWaveformChoices : GroupedChoiceList
{
};
/** The 7 noise types; ids 1..7. */
struct NoiseTypeChoices : GroupedChoiceList
{
};
/** The 21 filter types; entry index equals id. */
struct VcfTypeChoices : GroupedChoiceList
{
};

void makeVcoWaveformChoices (VcoWaveformChoices& list);
void makeNoiseTypeChoices (NoiseTypeChoices& list);
void makeVcfTypeChoices (VcfTypeChoices& list);

/** The LFO waveform name for index 0..30 ("Off", "Sine" .. "Noise Gauss", "N/A");
    an index above 30 gives "N/A". */
const char* getLfoWaveName (juce::uint8 index) noexcept;
