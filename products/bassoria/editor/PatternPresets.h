#pragma once

#include <bassoria/GroupedChoiceLists.h>

class BassoriaProcessor;

/** The 16 arpeggiator patterns in 3 groups; the value id is the pattern index. */
struct ArpPatternChoices : GroupedChoiceList
{
};

/** The 20 gate patterns in 4 groups (by length); the value id is the pattern index. */
struct GatePatternChoices : GroupedChoiceList
{
};

void makeArpPatternChoices (ArpPatternChoices& list);
void makeGatePatternChoices (GatePatternChoices& list);

/** The ready-made arpeggiator and gate patterns and how a chosen one is
    written into the processor's parameters. Every write is an ordinary
    parameter change the host is told of. Message thread only. */
namespace PatternPresets
{
constexpr int numArpSlots = 64;
constexpr int numGateSteps = 16;

struct ArpNote
{
    float begin, length;
    int offset, velocity;
};

struct ArpPattern
{
    float lengthBeats;
    int numNotes;
    const ArpNote* notes;
};

struct GatePattern
{
    int length;
    float duty;
    juce::uint8 shapes[numGateSteps];
    float levels[numGateSteps]; // percent, one decimal as designed
};

constexpr int numArpPatterns = 16;
constexpr int numGatePatterns = 20;

const ArpPattern& getArpPattern (int index) noexcept;
const GatePattern& getGatePattern (int index) noexcept;

/** Menu item id 1..16: the pattern of entry id - 1 into the 64 note slots
    (the rest emptied) and its length into "ArpDur". Returns false, writing
    nothing, for any other id (a dismissed menu gives 0). */
bool applyArpPattern (BassoriaProcessor& processor, int itemId);

/** Menu item id 1..20: levels and shapes of the 16 steps, the duty and the
    length of the pattern of entry id - 1. Levels land on whole percent with
    halves rounded up. Returns false, writing nothing, for any other id. */
bool applyGatePattern (BassoriaProcessor& processor, int itemId);
} // namespace PatternPresets
