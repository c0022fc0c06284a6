#include "PatternPresets.h"

#include <bassoria/BassoriaProcessor.h>

#include <cmath>

void makeArpPatternChoices (ArpPatternChoices& list)
{
    list.groupNames = { "Mono basic", "Mono advanced", "Poly" };
    list.entries = {
        { "Up/down 3 notes", 0, 0 },
        { "Up/down 3 notes, 2 oct", 1, 0 },
        { "Up 3 notes", 2, 0 },
        { "Down 3 notes", 3, 0 },
        { "Up 4 notes", 4, 0 },
        { "Down 4 notes", 5, 0 },
        { "Pinky 3 notes", 6, 0 },
        { "Thumb 3 notes", 7, 0 },
        { "Fiddling 3 notes", 8, 1 },
        { "Fiddling 4 notes", 9, 1 },
        { "Bassline basics", 10, 1 },
        { "Octave with accent", 11, 1 },
        { "Acid sequence", 12, 1 },
        { "Eighties octaves", 13, 2 },
        { "Triggered chords", 14, 2 },
        { "Chord splitter", 15, 2 },
    };
}

void makeGatePatternChoices (GatePatternChoices& list)
{
    list.groupNames = { "Length 2", "Length 4", "Length 8", "Length 16" };
    list.entries = {
        { "Pump", 0, 0 },
        { "Pump", 1, 1 },
        { "Pump", 2, 2 },
        { "Trance gate", 3, 1 },
        { "Wobble", 4, 0 },
        { "Dragon tail", 5, 0 },
        { "Sharks", 6, 0 },
        { "Dragon tail down", 7, 1 },
        { "Dragon tail up", 8, 1 },
        { "Sharks down", 9, 1 },
        { "Sharks up", 10, 1 },
        { "Dragon tail down", 11, 2 },
        { "Dragon tail up", 12, 2 },
        { "Sharks down", 13, 2 },
        { "Sharks up", 14, 2 },
        { "Dragon tail down", 15, 3 },
        { "Dragon tail up", 16, 3 },
        { "Sharks down", 17, 3 },
        { "Sharks up", 18, 3 },
        { "Dragon tail drop", 19, 3 },
    };
}

namespace PatternPresets
{
namespace
{
// Arpeggiator notes: begin and length in beats, offset in semitones, velocity offset.
const ArpNote upDown3[] = { { 0, 0.48f, 0, 0 }, { 0.5f, 0.48f, 1, 0 }, { 1, 0.48f, 2, 0 }, { 1.5f, 0.48f, 1, 0 } };
const ArpNote upDown3TwoOct[] = { { 0, 0.24f, 0, 0 }, { 0.25f, 0.24f, 12, 0 }, { 0.5f, 0.24f, 1, 0 }, { 0.75f, 0.24f, 13, 0 },
                                  { 1, 0.24f, 2, 0 }, { 1.25f, 0.24f, 14, 0 }, { 1.5f, 0.24f, 1, 0 }, { 1.75f, 0.24f, 13, 0 } };
const ArpNote up3[] = { { 0, 0.4995f, 0, 0 }, { 0.5f, 0.4995f, 1, 0 }, { 1, 0.4995f, 2, 0 }, { 1.5f, 0.4995f, 0, 0 },
                        { 2, 0.4995f, 1, 0 }, { 2.5f, 0.4995f, 2, 0 }, { 3, 0.4995f, 0, 0 }, { 3.5f, 0.4995f, 1, 0 } };
const ArpNote down3[] = { { 0, 0.4995f, 2, 0 }, { 0.5f, 0.4995f, 1, 0 }, { 1, 0.4995f, 0, 0 }, { 1.5f, 0.4995f, 2, 0 },
                          { 2, 0.4995f, 1, 0 }, { 2.5f, 0.4995f, 0, 0 }, { 3, 0.4995f, 2, 0 }, { 3.5f, 0.4995f, 1, 0 } };
const ArpNote up4[] = { { 0, 0.4995f, 0, 0 }, { 0.5f, 0.4995f, 1, 0 }, { 1, 0.4995f, 2, 0 }, { 1.5f, 0.4995f, 3, 0 } };
const ArpNote down4[] = { { 0, 0.4995f, 3, 0 }, { 0.5f, 0.4995f, 2, 0 }, { 1, 0.4995f, 1, 0 }, { 1.5f, 0.4995f, 0, 0 } };
const ArpNote pinky3[] = { { 0, 0.48f, 0, 0 }, { 0.5f, 0.48f, 1, 0 }, { 1, 0.48f, 0, 0 }, { 1.5f, 0.48f, 2, 0 } };
const ArpNote thumb3[] = { { 0, 0.48f, 0, 0 }, { 0.5f, 0.48f, 2, 0 }, { 1, 0.48f, 1, 0 }, { 1.5f, 0.48f, 2, 0 } };
const ArpNote fiddling3[] = { { 0, 0.2495f, 12, 0 }, { 0.25f, 0.2495f, 1, 0 }, { 0.5f, 0.2495f, 14, 0 }, { 0.75f, 0.2495f, 0, 0 },
                              { 1, 0.2495f, 13, 0 }, { 1.25f, 0.2495f, 2, 0 }, { 1.5f, 0.2495f, 14, 0 }, { 1.75f, 0.2495f, 0, 0 },
                              { 2, 0.2495f, 12, 0 }, { 2.25f, 0.2495f, 1, 0 }, { 2.5f, 0.2495f, 13, 0 }, { 2.75f, 0.2495f, 2, 0 },
                              { 3, 0.2495f, 14, 0 }, { 3.25f, 0.2495f, 0, 0 }, { 3.5f, 0.2495f, 12, 0 }, { 3.75f, 0.2495f, 1, 0 } };
const ArpNote fiddling4[] = { { 0, 0.2495f, 12, 0 }, { 0.25f, 0.2495f, 1, 0 }, { 0.5f, 0.2495f, 15, 0 }, { 0.75f, 0.2495f, 0, 0 },
                              { 1, 0.2495f, 13, 0 }, { 1.25f, 0.2495f, 3, 0 }, { 1.5f, 0.2495f, 14, 0 }, { 1.75f, 0.2495f, 2, 0 },
                              { 2, 0.2495f, 15, 0 }, { 2.25f, 0.2495f, 1, 0 }, { 2.5f, 0.2495f, 13, 0 }, { 2.75f, 0.2495f, 2, 0 },
                              { 3, 0.2495f, 12, 0 }, { 3.25f, 0.2495f, 0, 0 }, { 3.5f, 0.2495f, 14, 0 }, { 3.75f, 0.2495f, 3, 0 } };
const ArpNote basslineBasics[] = { { 0, 0.5f, 0, 0 }, { 0.5f, 0.25f, 12, 0 }, { 0.75f, 0.24f, 24, 0 } };
const ArpNote octaveAccent[] = { { 0, 0.48f, 0, 0 }, { 0.5f, 0.48f, 12, 0 }, { 1, 0.48f, 0, 0 }, { 1.5f, 0.48f, 12, 0 },
                                 { 2, 0.48f, 0, 0 }, { 2.5f, 0.48f, 12, 0 }, { 3, 0.48f, 0, 0 }, { 3.5f, 0.48f, 12, 48 } };
const ArpNote acid[] = { { 0, 0.25f, 0, 0 }, { 0.5f, 0.25f, 0, 0 }, { 0.75f, 0.25f, 12, 0 }, { 1, 0.5f, 0, 0 },
                         { 1.5f, 0.5f, 12, 0 }, { 2, 0.25f, 0, 0 }, { 2.25f, 0.25f, 13, 0 }, { 2.5f, 0.25f, 12, 0 },
                         { 2.75f, 0.25f, 13, 0 }, { 3, 0.5f, 0, 0 }, { 3.5f, 0.5f, 12, 48 } };
const ArpNote eighties[] = { { 0, 0.48f, -12, 0 }, { 0.5f, 0.48f, 0, 0 }, { 0.5f, 0.48f, 1, 0 }, { 0.5f, 0.48f, 2, 0 },
                             { 1, 0.48f, 0, 0 }, { 1, 0.48f, 1, 0 }, { 1, 0.48f, 2, 0 }, { 1.5f, 0.48f, -12, 0 },
                             { 2, 0.48f, 0, 0 }, { 2, 0.48f, 1, 0 }, { 2, 0.48f, 2, 0 }, { 2.5f, 0.24f, -12, 0 },
                             { 2.75f, 0.48f, 0, 0 }, { 2.75f, 0.48f, 1, 0 }, { 2.75f, 0.48f, 2, 0 }, { 3.25f, 0.24f, -12, 0 },
                             { 3.5f, 0.48f, 0, 0 }, { 3.5f, 0.48f, 1, 0 }, { 3.5f, 0.48f, 2, 0 } };
const ArpNote triggeredChords[] = { { 0, 0.9365f, 0, 0 }, { 0, 0.9365f, 2, 0 }, { 0, 0.936f, 1, 0 },
                                    { 1, 0.436f, 2, 0 }, { 1, 0.436f, 1, 0 }, { 1, 0.436f, 0, 0 },
                                    { 1.5f, 0.1855f, 2, 0 }, { 1.5f, 0.1855f, 1, 0 }, { 1.5f, 0.1855f, 0, 0 },
                                    { 1.75f, 0.1855f, 2, 0 }, { 1.75f, 0.1855f, 1, 0 }, { 1.75f, 0.1855f, 0, 0 } };
const ArpNote chordSplitter[] = { { 0, 0.5f, 0, 0 }, { 0, 0.5f, 2, 0 }, { 0.75f, 0.5f, 1, 0 }, { 0.75f, 0.5f, 0, 0 },
                                  { 1.5f, 0.5f, 0, 0 }, { 1.5f, 0.5f, 2, 0 }, { 2.25f, 0.5f, 0, 0 }, { 2.25f, 0.5f, 1, 0 },
                                  { 3, 0.41f, 2, 0 }, { 3, 0.41f, 0, 0 }, { 3.5f, 0.41f, 0, 0 }, { 3.5f, 0.41f, 1, 0 } };

#define KR_PATTERN(length, notes) { length, (int) (sizeof (notes) / sizeof (notes[0])), notes }
const ArpPattern arpPatterns[numArpPatterns] = {
    KR_PATTERN (2, upDown3),        KR_PATTERN (2, upDown3TwoOct), KR_PATTERN (4, up3),          KR_PATTERN (4, down3),
    KR_PATTERN (2, up4),            KR_PATTERN (2, down4),         KR_PATTERN (2, pinky3),       KR_PATTERN (2, thumb3),
    KR_PATTERN (4, fiddling3),      KR_PATTERN (4, fiddling4),     KR_PATTERN (1, basslineBasics), KR_PATTERN (4, octaveAccent),
    KR_PATTERN (4, acid),           KR_PATTERN (4, eighties),      KR_PATTERN (2, triggeredChords), KR_PATTERN (4, chordSplitter),
};
#undef KR_PATTERN

#define KR_ALL(v) { v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v }
#define KR_FOUR(a, b, c, d) { a, b, c, d, a, b, c, d, a, b, c, d, a, b, c, d }
#define KR_EIGHT(a, b, c, d, e, f, g, h) { a, b, c, d, e, f, g, h, a, b, c, d, e, f, g, h }
const GatePattern gatePatterns[numGatePatterns] = {
    { 2, 0, { 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2 }, KR_ALL (100) },
    { 4, 0, { 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2 }, KR_ALL (100) },
    { 8, 0, { 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2 }, KR_ALL (100) },
    { 4, 0, { 2, 2, 0, 2, 2, 2, 0, 2, 2, 2, 0, 2, 2, 2, 0, 2 }, KR_ALL (100) },
    { 2, 50, { 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1 }, KR_ALL (100) },
    { 2, 0, KR_ALL (2), KR_ALL (100) },
    { 2, 0, KR_ALL (1), KR_ALL (100) },
    { 4, 0, KR_ALL (2), KR_FOUR (100, 75, 50, 25) },
    { 4, 0, KR_ALL (2), KR_FOUR (25, 50, 75, 100) },
    { 4, 0, KR_ALL (1), KR_FOUR (100, 75, 50, 25) },
    { 4, 0, KR_ALL (1), KR_FOUR (25, 50, 75, 100) },
    { 8, 0, KR_ALL (2), KR_EIGHT (100, 88, 75, 63, 50, 38, 25, 13) },
    { 8, 0, KR_ALL (2), KR_EIGHT (13, 25, 38, 50, 63, 75, 88, 100) },
    { 8, 0, KR_ALL (1), KR_EIGHT (100, 88, 75, 63, 50, 38, 25, 13) },
    { 8, 0, { 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 }, KR_EIGHT (13, 25, 38, 50, 63, 75, 88, 100) },
    { 16, 0, KR_ALL (2), { 100, 93.8f, 87.5f, 81.2f, 75, 68.8f, 62.5f, 56.2f, 50, 43.8f, 37.5f, 31.2f, 25, 18.8f, 12.5f, 6.2f } },
    { 16, 0, KR_ALL (2), { 6.2f, 12.5f, 18.8f, 25, 31.2f, 37.5f, 43.8f, 50, 56.2f, 62.5f, 68.8f, 75, 81.2f, 87.5f, 93.8f, 100 } },
    { 16, 0, KR_ALL (1), { 100, 93.8f, 87.5f, 81.2f, 75, 68.8f, 62.5f, 56.2f, 50, 43.8f, 37.5f, 31.2f, 25, 18.8f, 12.5f, 6.2f } },
    { 16, 0, KR_ALL (1), { 6.2f, 12.5f, 18.8f, 25, 31.2f, 37.5f, 43.8f, 50, 56.2f, 62.5f, 68.8f, 75, 81.2f, 87.5f, 93.8f, 100 } },
    { 16, 0, KR_ALL (2), { 100, 50, 33.3f, 25, 20, 16.7f, 14.3f, 12.5f, 11.1f, 10, 9.1f, 8.3f, 7.7f, 7.1f, 6.7f, 6.3f } },
};
#undef KR_ALL
#undef KR_FOUR
#undef KR_EIGHT

PluginParameter& param (BassoriaProcessor& processor, const juce::String& identifier)
{
    auto* p = processor.findParameter (identifier);
    jassert (p != nullptr);
    return *p;
}
} // namespace

const ArpPattern& getArpPattern (int index) noexcept
{
    return arpPatterns[juce::jlimit (0, numArpPatterns - 1, index)];
}

const GatePattern& getGatePattern (int index) noexcept
{
    return gatePatterns[juce::jlimit (0, numGatePatterns - 1, index)];
}

bool applyArpPattern (BassoriaProcessor& processor, int itemId)
{
    ArpPatternChoices list;
    makeArpPatternChoices (list);
    if (itemId < 1 || itemId > list.getNumChoices())
        return false;

    const auto& pattern = getArpPattern (list.getChoice (itemId - 1).valueId);

    for (int n = 1; n <= numArpSlots; ++n)
    {
        const auto A = "Arp" + juce::String (n);
        const bool used = n <= pattern.numNotes;
        const ArpNote note = used ? pattern.notes[n - 1] : ArpNote { -1.0f, 0.0f, 0, 0 };
        param (processor, A + "Beg").setRealValue (note.begin);
        param (processor, A + "End").setRealValue (used ? note.begin + note.length : -1.0f);
        param (processor, A + "Off").setRealValue ((float) note.offset);
        param (processor, A + "Vel").setRealValue ((float) note.velocity);
    }

    param (processor, "ArpDur").setRealValue (pattern.lengthBeats);
    return true;
}

bool applyGatePattern (BassoriaProcessor& processor, int itemId)
{
    GatePatternChoices list;
    makeGatePatternChoices (list);
    if (itemId < 1 || itemId > list.getNumChoices())
        return false;

    const auto& pattern = getGatePattern (list.getChoice (itemId - 1).valueId);

    for (int j = 0; j < numGateSteps; ++j)
    {
        const auto G = "Gat1pos" + juce::String (j);
        // Whole percent, halves up: the parameter's own rounding would take 12.5 to 12.
        param (processor, G + "Level").setRealValue ((float) std::lround (pattern.levels[j]));
        param (processor, G + "Shape").setRealValue ((float) pattern.shapes[j]);
    }

    // The duty goes through the host like the rest, so undo and automation see it.
    param (processor, "Gat1Duty").setRealValue (pattern.duty);
    param (processor, "Gat1Length").setRealValue ((float) pattern.length);
    return true;
}
} // namespace PatternPresets
