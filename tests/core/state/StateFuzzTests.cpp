/*
 * Feeds thousands of random, damaged and half-valid chunks to the three chunk loaders. An accepted
 * chunk must leave the program index and the steps in range; a refused one must leave the snapshot
 * unchanged. Damage is done to the bytes of finished chunks or to document text before packing, so
 * it reaches both the decoders and the XML parser behind them. One state lives through the whole
 * run, so a case starts from what earlier ones left.
 */
#include "StateTestProcessor.h"

#include <cstdlib>

using namespace krtest;

namespace
{
juce::MemoryBlock randomBytes (juce::Random& random, int maximumSize)
{
    // nextInt excludes its bound, so the + 1 makes maximumSize reachable. Size 0 is possible too
    // and tests an empty chunk.
    juce::MemoryBlock block ((size_t) random.nextInt (maximumSize + 1));
    random.fillBitsRandomly (block.getData(), block.getSize());
    return block;
}

// Flips, overwrites, inserts, deletes or truncates a few bytes.
juce::MemoryBlock mutate (juce::Random& random, juce::MemoryBlock block)
{
    const int edits = 1 + random.nextInt (4);
    // Stops once the block is empty, because nextInt needs a bound above zero.
    for (int e = 0; e < edits && block.getSize() > 0; ++e)
    {
        // Fetched again for each edit, since inserting, removing or resizing may move the data.
        auto* bytes = static_cast<char*> (block.getData());
        const auto position = (size_t) random.nextInt ((int) block.getSize());

        switch (random.nextInt (5))
        {
            case 0: bytes[position] ^= (char) (1 << random.nextInt (8)); break;
            case 1: bytes[position] = (char) random.nextInt (256); break;
            case 2:
            {
                const char inserted = (char) random.nextInt (256);
                block.insert (&inserted, 1, position);
                break;
            }
            // Removes 1 to 8 bytes; JUCE cuts the range off at the end of the block.
            case 3: block.removeSection (position, 1 + (size_t) random.nextInt (8)); break;
            // Keeps only the bytes before position, so position 0 empties the block.
            default: block.setSize (position); break;
        }
    }
    return block;
}

// Text edits that keep the result close to a document: tags, quotes, digits.
juce::String mutateText (juce::Random& random, juce::String text)
{
    // Includes numbers too large for an int, character references beyond the Unicode range,
    // unclosed markup, a UTF-8 lead byte without its continuation, and a byte that UTF-8 never
    // uses.
    static const char* const pieces[] = { "<", ">", "/>", "\"", "=", "-", "99999999999", "Program0", "Program1",
                                          "currentProgram=\"", "&amp;", "&#xFFFFFF;", "&#99999999999;",
                                          "<!DOCTYPE a>", "<![CDATA[", "<!--", " Name=\"\"", "\xc3", "\xff" };
    const int edits = 1 + random.nextInt (3);
    for (int e = 0; e < edits; ++e)
    {
        // The + 1 allows a position after the last character and keeps the bound above zero for
        // empty text.
        const int position = random.nextInt (text.length() + 1);
        // Either inserts a piece or deletes 1 to 6 characters, fewer near the end.
        if (random.nextBool())
            text = text.substring (0, position) + pieces[random.nextInt ((int) std::size (pieces))] + text.substring (position);
        else
            text = text.substring (0, position) + text.substring (position + 1 + random.nextInt (6));
    }
    return text;
}

// The test casts a random 0 to 2 to this type, so a new value needs a larger bound there and its
// own case in load.
enum class Entry
{
    bank,
    currentProgram,
    anyRoot
};

bool load (PluginState& state, Entry entry, const juce::MemoryBlock& chunk)
{
    switch (entry)
    {
        case Entry::bank: return state.setStateInformation (chunk.getData(), (int) chunk.getSize());
        case Entry::currentProgram: return state.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
        default: return state.loadStateChunk (chunk.getData(), (int) chunk.getSize());
    }
}
} // namespace

TEST (StateFuzz, RandomAndMutatedChunksNeverCrashAndRefusalsChangeNothing)
{
    StateTestProcessor processor;
    auto state = makeState (processor, { testPluginCode, 3 });

    // Valid material to mutate: the bank and current-program chunks, their
    // document texts and the binary XML form.
    processor.gain->setStepIndex (77);
    state->setCurrentProgramName ("Seed");
    juce::MemoryBlock bankChunk, programChunk;
    ASSERT_TRUE (state->getStateInformation (bankChunk));
    ASSERT_TRUE (state->getCurrentProgramStateInformation (programChunk));
    const auto bankText = inflateToText (bankChunk);
    const auto programText = inflateToText (programChunk);

    // The fixed seed repeats the same sequence on each run. Adding or moving a draw changes the
    // cases after it.
    juce::Random random (20261231);
    int accepted = 0, refused = 0;

    // CI runs a few thousand cases; KR_FUZZ_CASES asks for a longer run.
    const char* requested = std::getenv ("KR_FUZZ_CASES");
    // 3000 is a floor: 10000 runs 10000 cases, while 500 or text without a number still gives
    // 3000.
    const int cases = requested != nullptr ? juce::jmax (3000, juce::String (requested).getIntValue()) : 3000;

    for (int i = 0; i < cases; ++i)
    {
        juce::MemoryBlock chunk;
        // Eight recipes take turns, 375 cases each in a run of 3000.
        switch (i % 8)
        {
            // Documents cut at any point, the endings JUCE's parser handles worst.
            case 6: chunk = zlibOf (bankText.substring (0, random.nextInt (bankText.length()))); break;
            // The cut comes before packing, so the container stays whole and the parser itself
            // meets the broken ending.
            case 7: chunk = binaryXmlOf (mutateText (random, programText).substring (0, random.nextInt (programText.length()))); break;
            case 0: chunk = randomBytes (random, 300); break;
            case 1: chunk = mutate (random, bankChunk); break;
            case 2: chunk = mutate (random, programChunk); break;
            case 3: chunk = zlibOf (mutateText (random, bankText)); break;
            case 4: chunk = zlibOf (mutateText (random, programText)); break;
            default: chunk = mutate (random, binaryXmlOf (mutateText (random, bankText))); break;
        }

        // Drawn independently of the recipe, so bank chunks also reach the current-program loader
        // and the other way round.
        const auto entry = (Entry) random.nextInt (3);
        // Taken anew for each case, because accepted chunks change the state.
        const auto before = snapshotOf (processor, *state);

        if (load (*state, entry, chunk))
        {
            ++accepted;
            EXPECT_TRUE (juce::isPositiveAndBelow (state->getCurrentProgramIndex(), 3));
            // Catches a step that was stored without a range check or wrapped around.
            for (auto* p : { processor.gain, processor.mode, processor.cutoff, processor.sync })
                EXPECT_LT (p->getStepIndex(), p->numSteps);
        }
        else
        {
            ++refused;
            // An ASSERT, so the run stops at the first failure instead of going on from a state
            // that is already wrong.
            ASSERT_TRUE (snapshotOf (processor, *state) == before) << "case " << i << " changed state although refused";
        }

        // Go back to the seed now and then, so mutations keep meeting a rich state.
        if (i % 100 == 99)
            ASSERT_TRUE (state->setStateInformation (bankChunk.getData(), (int) bankChunk.getSize()));
    }

    // Both outcomes must have been exercised for the run to mean anything.
    EXPECT_GT (accepted, 100);
    EXPECT_GT (refused, 100);

    // The state still works after all of it.
    juce::MemoryBlock after;
    EXPECT_TRUE (state->getStateInformation (after));
}
