/*
 * Builds the grouped menu lists for oscillator waveforms, noise types and filter types, and looks
 * up LFO waveform names. The three make functions differ only in their tables: each hands its
 * group names and entries to one shared helper, which writes them into the caller's list. An entry
 * refers to its group by position in the group names, so the two tables of a list have to be
 * edited together.
 */
#include "GroupedChoiceLists.h"

#include <dsp/LfoWave.h>

#include <tuple>

namespace
{
// The caller names IdType, which picks the juce::uint8 or the int constructor of GroupedChoice;
// both store the id as an int. Group indices are copied unchecked, so a table must keep them at -1
// or below the number of group names.
template <typename IdType, typename List>
void fill (List& list, std::initializer_list<const char*> groups,
           std::initializer_list<std::tuple<const char*, int, int>> entries)
{
    // Clearing first makes a repeated call replace the contents instead of appending every entry
    // again.
    list.groupNames.clear();
    list.entries.clear();
    for (auto* g : groups)
        list.groupNames.emplace_back (g);
    list.entries.reserve (entries.size());
    for (const auto& [name, id, group] : entries)
        list.entries.emplace_back (juce::String (name), (IdType) id, group);
}
} // namespace

void makeVcoWaveformChoices (VcoWaveformChoices& list)
{
    enum
    {
        // These values are positions in the group names passed to fill below, so reordering the
        // names means renumbering here: 1 selects "Saw half", 3 selects "Other".
        saw = 0,
        sawHalf = 1,
        square = 2,
        other = 3
    };
    // Position and id are unrelated in this table: entry 0 is "Square" with id 2, while "Saw" with
    // id 1 is entry 6. Code that holds an id has to search valueId, since getChoice takes a
    // position.
    fill<juce::uint8> (list, { "Saw", "Saw half", "Square", "Other" },
                       {
                           { "Square", 2, square },
                           { "Square pls 1", 3, square },
                           { "Square pls 2", 4, square },
                           { "Square pls 4", 5, square },
                           { "Square pls 8", 6, square },
                           { "Square pls 16", 27, square },
                           { "Saw", 1, saw },
                           { "Saw full pls 1", 7, saw },
                           { "Saw full pls 2A", 8, saw },
                           { "Saw full pls B", 21, saw },
                           { "Saw full pls 3", 24, saw },
                           { "Saw full pls 4A", 9, saw },
                           { "Saw full pls 4B", 22, saw },
                           { "Saw full pls 5", 25, saw },
                           { "Saw full pls 8A", 10, saw },
                           { "Saw full pls 8B", 23, saw },
                           { "Saw full pls 9", 31, saw },
                           { "Saw full pls 16A", 28, saw },
                           { "Saw full pls 16B", 30, saw },
                           { "Saw trunc", 19, saw },
                           { "Saw half pls 1", 11, sawHalf },
                           { "Saw half pls 2", 12, sawHalf },
                           { "Saw half pls 4", 13, sawHalf },
                           { "Saw half pls 8", 14, sawHalf },
                           { "Saw half pls 16", 29, sawHalf },
                           { "Sine", 15, other },
                           { "Sine trunc", 26, other },
                           { "Trapezoid full", 16, other },
                           { "Trapezoid trunc", 17, other },
                           { "Triangle trunc", 18, other },
                           { "Triangle split", 20, other },
                       });
}

// Entry i carries id i + 1. Id 0 is left out of the list, and the engine renders noise only for
// types above 0. "White" has group -1 and so sits outside the three groups.
void makeNoiseTypeChoices (NoiseTypeChoices& list)
{
    fill<juce::uint8> (list, { "Bandpass", "Lowpass", "Highpass" },
                       {
                           { "White", 1, -1 },
                           { "BP6/6dB", 2, 0 },
                           { "BP12/3dB", 3, 0 },
                           { "BP12/6dB", 4, 0 },
                           { "BP12/12dB", 5, 0 },
                           { "LP12dB", 6, 1 },
                           { "HP12dB", 7, 2 },
                       });
}

// Ids run from 0 to 20 in step with the position, so a new type can only be appended; inserting
// one in the middle would break that match or change the ids after it.
void makeVcfTypeChoices (VcfTypeChoices& list)
{
    enum
    {
        // The numbers follow the group names, not the order of the entries: the bandpass entries
        // come before the highpass ones, yet bandpass is 2 and highpass is 1.
        lowpass = 0,
        highpass = 1,
        bandpass = 2,
        notch = 3
    };
    fill<int> (list, { "Lowpass", "Highpass", "Bandpass", "Notch" },
               {
                   { "Passthrough", 0, -1 },
                   { "LPF12", 1, lowpass },
                   { "LPF18", 2, lowpass },
                   { "LPF24", 3, lowpass },
                   { "LPF dual Q", 4, lowpass },
                   { "LPF triple Q", 5, lowpass },
                   { "LPF quad Q (A)", 6, lowpass },
                   { "LPF quad Q (B)", 7, lowpass },
                   { "LPF quad Q (C)", 8, lowpass },
                   { "BPF6", 9, bandpass },
                   { "BPF12", 10, bandpass },
                   { "BPF6 dual Q", 11, bandpass },
                   { "BPF6 triple Q", 12, bandpass },
                   { "BPF6 quad Q", 13, bandpass },
                   { "Notch", 14, notch },
                   { "Notch dual Q", 15, notch },
                   { "Notch triple Q", 16, notch },
                   { "Notch quad Q", 17, notch },
                   { "HPF12", 18, highpass },
                   { "HPF18", 19, highpass },
                   { "HPF24", 20, highpass },
               });
}

const char* getLfoWaveName (juce::uint8 index) noexcept
{
    // The lookup can yield null, which is replaced so that callers always get a printable string.
    const char* name = LfoWave::getName (index);
    return name != nullptr ? name : "N/A";
}
