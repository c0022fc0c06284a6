/*
 * Saves PluginState to chunks and loads them back as a bank, as the current program, through the
 * root-driven loadStateChunk and straight from an XmlElement. Most tests bind a state to a fresh
 * processor, pass it a saved chunk or a compressed hand-written document, then read both sides:
 * programs and GUI values from the state, live steps from the processor's parameters. Refusals are
 * proved by comparing snapshots taken before and after the call. The last test makes the same
 * calls from two threads at once.
 */
#include "StateTestProcessor.h"

#include <atomic>
#include <thread>

using namespace krtest;

namespace
{
juce::MemoryBlock chunkOf (const juce::String& document)
{
    return zlibOf (document);
}

// Goes through setStateInformation, so the text is judged as a bank whatever its root is. A
// ProgramData root is therefore refused here.
bool loadBank (PluginState& state, const juce::String& document)
{
    const auto chunk = chunkOf (document);
    return state.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

// Nothing is escaped, so both arguments must already be valid XML. The space after AllData is
// supplied here: the first attribute comes without one, later ones bring their own.
juce::String bankDocument (const juce::String& rootAttributes, const juce::String& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<AllData " + rootAttributes + ">" + children + "</AllData>";
}

// The pair that states from makeState accept; a document that differs in either code, or has
// neither, is refused.
const juce::String codes = "manufacturerCode=\"1263752274\" pluginCode=\"1263817521\"";
} // namespace

TEST (StateChunk, BankRoundTripBetweenInstances)
{
    StateTestProcessor source;
    auto written = makeState (source, { testPluginCode, 3 });

    // Order matters: Gain 11 and the name "First" land in program 0, while what follows the switch
    // to index 2 lands in program 2. Different values per program reveal a load that mixes them
    // up.
    source.gain->setStepIndex (11);
    written->setCurrentProgramName ("First");
    written->setCurrentProgramIndex (2);
    source.gain->setStepIndex (33);
    source.mode->setStepIndex (2);
    source.cutoff->setStepIndex (640);
    // The umlaut here and the ampersand in the category must survive UTF-8 encoding and XML
    // escaping.
    written->setCurrentProgramName (u8"Späte Stunde");
    written->setCurrentProgramCategory ("Pads & Strings");
    written->setGuiSize (1200, 750);
    written->setGuiColourTheme (21);
    written->setGuiTooltip (false);
    written->setGuiScaleMode (1);

    juce::MemoryBlock chunk;
    ASSERT_TRUE (written->getStateInformation (chunk));

    StateTestProcessor target;
    auto read = makeState (target, { testPluginCode, 3 });
    ASSERT_TRUE (read->setStateInformation (chunk.getData(), (int) chunk.getSize()));

    EXPECT_EQ (read->getCurrentProgramIndex(), 2);
    // Program 1 was never edited, so this also checks that an untouched program comes back equal.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (*read->getProgram (i), *written->getProgram (i)) << "program " << i;

    // The processor's live parameters must follow the loaded current program, not just the stored
    // program list.
    EXPECT_EQ (target.gain->getStepIndex(), 33);
    EXPECT_EQ (target.mode->getStepIndex(), 2);
    EXPECT_EQ (target.cutoff->getStepIndex(), 640);
    EXPECT_STREQ (read->getCurrentProgramName(), u8"Späte Stunde");
    EXPECT_STREQ (read->getProgram (0)->getName(), "First");
    EXPECT_EQ (read->getGuiWidth(), 1200);
    EXPECT_EQ (read->getGuiHeight(), 750);
    EXPECT_EQ (read->getGuiColourTheme(), 21);
    EXPECT_FALSE (read->getGuiTooltip());
    EXPECT_EQ (read->getGuiScaleMode(), 1);

    // loadStateChunk picks the bank mode from the root.
    StateTestProcessor third;
    auto viaRoot = makeState (third, { testPluginCode, 3 });
    ASSERT_TRUE (viaRoot->loadStateChunk (chunk.getData(), (int) chunk.getSize()));
    EXPECT_EQ (viaRoot->getCurrentProgramIndex(), 2);
    EXPECT_EQ (third.gain->getStepIndex(), 33);
}

TEST (StateChunk, CurrentProgramRoundTripReplacesOnlyThatProgram)
{
    StateTestProcessor source;
    auto written = makeState (source, { testPluginCode, 3 });
    // The chunk carries this index, and the reader has to switch to 1 by itself, as nothing below
    // selects a program on it.
    written->setCurrentProgramIndex (1);
    source.gain->setStepIndex (90);
    written->setCurrentProgramName ("Only this");

    juce::MemoryBlock chunk;
    ASSERT_TRUE (written->getCurrentProgramStateInformation (chunk));

    StateTestProcessor target;
    auto read = makeState (target, { testPluginCode, 3 });
    // Names on both neighbours make it visible if the load writes to a program other than 1.
    read->setProgramName (0, "Zero");
    read->setProgramName (2, "Two");

    for (bool viaRoot : { false, true })
    {
        ASSERT_TRUE (viaRoot ? read->loadStateChunk (chunk.getData(), (int) chunk.getSize())
                             : read->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize()));
        EXPECT_EQ (read->getCurrentProgramIndex(), 1);
        EXPECT_STREQ (read->getProgramName (1), "Only this");
        EXPECT_STREQ (read->getProgramName (0), "Zero");
        EXPECT_STREQ (read->getProgramName (2), "Two");
        EXPECT_EQ (target.gain->getStepIndex(), 90);
    }

    // A current-program chunk is no bank, and a bank no current program.
    EXPECT_FALSE (read->setStateInformation (chunk.getData(), (int) chunk.getSize()));
    juce::MemoryBlock bank;
    ASSERT_TRUE (written->getStateInformation (bank));
    EXPECT_FALSE (read->setCurrentProgramStateInformation (bank.getData(), (int) bank.getSize()));
}

TEST (StateChunk, BinaryXmlIsAcceptedLikeACompressedChunk)
{
    StateTestProcessor processor;
    auto state = makeState (processor);

    // Only Program1 has an element. With currentProgram 1 its Gain of 7 must also reach the live
    // parameter.
    const auto document = bankDocument (codes + " currentProgram=\"1\"",
                                        "<Program1 Name=\"Binary\" Category=\"\" Gain=\"7\"/>");
    const auto binary = binaryXmlOf (document);

    ASSERT_TRUE (state->setStateInformation (binary.getData(), (int) binary.getSize()));
    EXPECT_EQ (state->getCurrentProgramIndex(), 1);
    EXPECT_STREQ (state->getProgramName (1), "Binary");
    EXPECT_EQ (processor.gain->getStepIndex(), 7);

    // The framework's own writer gives the same form.
    juce::MemoryBlock juceBinary;
    auto xml = juce::parseXML (document);
    juce::AudioProcessor::copyXmlToBinary (*xml, juceBinary);
    // Moves Gain away from 7 first, so that the 7 read below can only come from the second load.
    processor.gain->setStepIndex (0);
    ASSERT_TRUE (state->loadStateChunk (juceBinary.getData(), (int) juceBinary.getSize()));
    EXPECT_EQ (processor.gain->getStepIndex(), 7);
}

// The element is tagged program0 in lower case and is still read as program 0, so the tag is
// matched without regard to case.
TEST (StateChunk, ProgramElementReadingRules)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    // Both steps are moved off their loaded results: if a missing Mode kept the old step, the test
    // would see 3 instead of the default 1.
    processor.gain->setStepIndex (80);
    processor.mode->setStepIndex (3);

    // Missing attributes give the default step, not the previous one; an
    // attribute that names no parameter is ignored; the category may be absent.
    ASSERT_TRUE (loadBank (*state, bankDocument (codes + " currentProgram=\"0\"",
                                                 "<program0 Name=\"Partial\" Gain=\"12\" Unknown=\"5\"/>")));
    EXPECT_EQ (processor.gain->getStepIndex(), 12);
    EXPECT_EQ (processor.mode->getStepIndex(), 1) << "default step of Mode";
    EXPECT_EQ (processor.cutoff->getStepIndex(), 49) << "default step of Cutoff";
    EXPECT_STREQ (state->getCurrentProgramCategory(), "");
    EXPECT_STREQ (state->getProgramName (1), "Default") << "program 1 had no element";
}

TEST (StateChunk, OutOfRangeStepsAreIgnoredByTheParameter)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    // Mode 2 and Cutoff 100 differ from the defaults 1 and 49, so keeping a step can be told from
    // falling back to the default, which is what a missing attribute gives.
    processor.gain->setStepIndex (40);
    processor.mode->setStepIndex (2);
    processor.cutoff->setStepIndex (100);

    // Bad steps do not refuse the document: the load succeeds and the name is taken.
    ASSERT_TRUE (loadBank (*state, bankDocument (codes + " currentProgram=\"0\"",
                                                 "<Program0 Name=\"Wild\" Gain=\"101\" Mode=\"65537\" "
                                                 "Cutoff=\"99999999999999999999\" Sync=\"-1\"/>")));

    // Each is outside the parameter's steps: the parameter keeps its step.
    EXPECT_EQ (processor.gain->getStepIndex(), 40);
    // 65537 is 65536 + 1, so cutting it to 16 bits before the range check would give 1, a valid
    // step of Mode.
    EXPECT_EQ (processor.mode->getStepIndex(), 2) << "65537 must not wrap onto step 1";
    EXPECT_EQ (processor.cutoff->getStepIndex(), 100);
    EXPECT_EQ (processor.sync->getStepIndex(), 0);
    EXPECT_STREQ (state->getCurrentProgramName(), "Wild");
}

TEST (StateChunk, RefusedDocumentsChangeNothing)
{
    struct Case
    {
        const char* why;
        juce::String document;
    };

    // Differs from the accepted codes only in the last digit of the plug-in code.
    const juce::String otherCodes = "manufacturerCode=\"1263752274\" pluginCode=\"1263817522\"";

    // The state has two programs, so 2 is the first index past the end. The row with only
    // GuiPreferences carries a width of 999, which must not be applied before the refusal.
    // Dropping 20 characters removes the closing root tag and the 10 before it, so the text ends
    // inside the Program1 tag.
    const Case cases[] = {
        { "another plug-in's code", bankDocument (otherCodes + " currentProgram=\"0\"", "<Program0 Name=\"X\" Gain=\"1\"/>") },
        { "another maker's code", bankDocument ("manufacturerCode=\"1\" pluginCode=\"1263817521\" currentProgram=\"0\"", "<Program0 Name=\"X\" Gain=\"1\"/>") },
        { "no codes", bankDocument ("currentProgram=\"0\"", "<Program0 Name=\"X\" Gain=\"1\"/>") },
        { "current program equal to the program count", bankDocument (codes + " currentProgram=\"2\"", "<Program0 Name=\"X\" Gain=\"1\"/>") },
        { "negative current program", bankDocument (codes + " currentProgram=\"-1\"", "<Program0 Name=\"X\" Gain=\"1\"/>") },
        { "no current program", bankDocument (codes, "<Program0 Name=\"X\" Gain=\"1\"/>") },
        { "valid index but no program elements", bankDocument (codes + " currentProgram=\"1\"", "<GuiPreferences guiWidth=\"999\"/>") },
        { "program elements without names only", bankDocument (codes + " currentProgram=\"1\"", "<Program0 Gain=\"1\"/><Program1 Gain=\"2\"/>") },
        { "another root", "<ProgramData " + codes + " currentProgram=\"0\"><Program0 Name=\"X\" Gain=\"1\"/></ProgramData>" },
        { "unterminated document", bankDocument (codes + " currentProgram=\"1\"", "<Program1 Name=\"X\" Gain=\"1\"/>").dropLastCharacters (20) },
    };

    for (const auto& c : cases)
    {
        // A fresh pair for each row keeps one row's outcome from affecting the next.
        StateTestProcessor processor;
        auto state = makeState (processor);
        // Sets a live step, a stored name and the GUI size to values of their own, so that a
        // partial load into any of these places changes the snapshot.
        processor.gain->setStepIndex (66);
        state->setProgramName (1, "Mine");
        state->setGuiSize (1000, 600);

        const auto before = snapshotOf (processor, *state);
        EXPECT_FALSE (loadBank (*state, c.document)) << c.why;
        EXPECT_TRUE (snapshotOf (processor, *state) == before) << c.why;
    }
}

// A bank needs at least one element with a name; a current-program chunk needs it on its single
// element.
TEST (StateChunk, ProgramWithoutNameCountsAsNotRead)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    state->setProgramName (1, "Kept name");

    // In a bank another program is read, so the document is accepted; the
    // nameless element gives its values but not its name.
    ASSERT_TRUE (loadBank (*state, bankDocument (codes + " currentProgram=\"0\"",
                                                 "<Program0 Name=\"Named\" Gain=\"1\"/><Program1 Gain=\"2\"/>")));
    EXPECT_STREQ (state->getProgramName (1), "Kept name");
    // Value 0 is Gain. It is read from the stored program, because program 0 is the current one
    // after this load.
    EXPECT_EQ (state->getProgram (1)->getValue (0), 2);

    // As the current program alone it is refused, and nothing changes.
    const auto before = snapshotOf (processor, *state);
    // Index and tag fit program 1, so the missing Name is what gets it refused. The snapshot
    // already includes the bank loaded above.
    const auto chunk = zlibOf ("<ProgramData " + codes + " currentProgram=\"1\"><Program1 Gain=\"9\"/></ProgramData>");
    EXPECT_FALSE (state->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize()));
    EXPECT_FALSE (state->loadStateChunk (chunk.getData(), (int) chunk.getSize()));
    EXPECT_TRUE (snapshotOf (processor, *state) == before);
}

TEST (StateChunk, AnyOtherRootLoadsOneProgramElement)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    // The file below names no program index and its tag has no number, so the values go to
    // whichever program is current in the reader, here 1.
    state->setCurrentProgramIndex (1);

    const auto file = zlibOf ("<kvx " + codes + "><Program Name=\"From file\" Category=\"Lead\" Gain=\"3\"/></kvx>");
    ASSERT_TRUE (state->loadStateChunk (file.getData(), (int) file.getSize()));
    EXPECT_EQ (state->getCurrentProgramIndex(), 1);
    EXPECT_STREQ (state->getProgramName (1), "From file");
    EXPECT_STREQ (state->getProgramName (0), "Default");
    EXPECT_EQ (processor.gain->getStepIndex(), 3);

    // Bare text is neither binary XML nor a zlib stream.
    const juce::String text ("<kvx " + codes + "><Program Name=\"Text\" Gain=\"4\"/></kvx>");
    // Gain is 4 in this text and 3 in the state, so a load that took it would show in the next
    // check.
    EXPECT_FALSE (state->loadStateChunk (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()));
    EXPECT_EQ (processor.gain->getStepIndex(), 3);
}

TEST (StateChunk, GuiPreferencesFromTheirElementOrTheRoot)
{
    struct Case
    {
        const char* why;
        juce::String document;
        // Expected values after the load. The rows fill them by position, and swapping two of the
        // integers would still compile.
        int width, height, theme;
        bool tooltip;
        int scaleMode;
    };

    // Each row needs a named program, since a bank without one is refused.
    const juce::String program = "<Program0 Name=\"P\"/>";
    // A number in a row that is not in its document is the fresh state's own value: 800 by 500,
    // theme 8, tooltip on, scale mode 0. Sizes are clamped, 99999999 to 32767 and -5 to 125, but
    // theme 4000 is dropped and leaves 8. JUCE takes a boolean as true when its first non-blank
    // character is 1, t or y in either case, so "no" is false.
    const Case cases[] = {
        { "from the element", bankDocument (codes + " currentProgram=\"0\"", program + "<guipreferences guiWidth=\"900\" guiHeight=\"640\" guiColourTheme=\"3\" guiTooltip=\"0\" guiScaleMode=\"2\"/>"),
          900, 640, 3, false, 2 },
        { "from the root without the element", bankDocument (codes + " currentProgram=\"0\" guiWidth=\"1000\" guiTooltip=\"no\"", program),
          1000, 500, 8, false, 0 },
        { "absent attributes keep the current values", bankDocument (codes + " currentProgram=\"0\"", program + "<GuiPreferences guiHeight=\"700\"/>"),
          800, 700, 8, true, 0 },
        { "boolean text read as JUCE does", bankDocument (codes + " currentProgram=\"0\"", program + "<GuiPreferences guiTooltip=\" yes\"/>"),
          800, 500, 8, true, 0 },
        { "sizes kept within what an editor shows", bankDocument (codes + " currentProgram=\"0\"", program + "<GuiPreferences guiWidth=\"99999999\" guiHeight=\"-5\" guiColourTheme=\"4000\"/>"),
          32767, 125, 8, true, 0 },
    };

    for (const auto& c : cases)
    {
        StateTestProcessor processor;
        auto state = makeState (processor);
        ASSERT_TRUE (loadBank (*state, c.document)) << c.why;
        EXPECT_EQ (state->getGuiWidth(), c.width) << c.why;
        EXPECT_EQ (state->getGuiHeight(), c.height) << c.why;
        EXPECT_EQ (state->getGuiColourTheme(), c.theme) << c.why;
        EXPECT_EQ (state->getGuiTooltip(), c.tooltip) << c.why;
        EXPECT_EQ (state->getGuiScaleMode(), c.scaleMode) << c.why;
    }
}

TEST (StateChunk, ScaleModeZeroIsNeverWritten)
{
    StateTestProcessor processor;
    // No setter is called, because a fresh state already has scale mode 0.
    auto state = makeState (processor);

    juce::XmlElement root ("AllData");
    ASSERT_TRUE (state->saveToXml (root, PluginState::bankMode, true));
    auto* preferences = root.getChildByName ("GuiPreferences");
    // Must be an ASSERT, as the pointer is used right below.
    ASSERT_NE (preferences, nullptr);
    EXPECT_FALSE (preferences->hasAttribute ("guiScaleMode"));
    EXPECT_EQ (preferences->getIntAttribute ("guiTooltip"), 1);
}

TEST (StateChunk, ChunkCallsWithoutDataOrPrograms)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    // Covers a null pointer with a positive size, then real pointers with sizes of 0 and -1;
    // converted to an unsigned size unchecked, -1 would become enormous.
    EXPECT_FALSE (state->setStateInformation (nullptr, 100));
    EXPECT_FALSE (state->setStateInformation ("x", 0));
    EXPECT_FALSE (state->loadStateChunk ("x", -1));

    // Has zero programs, so even current program 0 is out of range. The chunk comes from a state
    // that has programs, which leaves the receiver as the reason for the refusal.
    PluginState empty (testPluginCode, makerCode, &processor, 0, 800, 500, 0);
    juce::MemoryBlock chunk;
    ASSERT_TRUE (state->getStateInformation (chunk));
    EXPECT_FALSE (empty.setStateInformation (chunk.getData(), (int) chunk.getSize()));
}

TEST (StateChunk, OtherModesCarryOnlyCodesCurrentProgramAndPreferences)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    state->setCurrentProgramIndex (1);

    juce::XmlElement root ("kvx");
    // In mode 7 no program element is written, so GuiPreferences is the one child.
    ASSERT_TRUE (state->saveToXml (root, 7, true));
    EXPECT_EQ (root.getIntAttribute ("currentProgram"), 1);
    EXPECT_EQ (root.getNumChildElements(), 1);
    EXPECT_NE (root.getChildByName ("GuiPreferences"), nullptr);

    StateTestProcessor other;
    auto read = makeState (other);
    // 1234 differs from the initial 800, so the width checked below has to come from the load.
    root.getChildByName ("GuiPreferences")->setAttribute ("guiWidth", 1234);
    // Accepted without any program element, which a bank load would refuse.
    ASSERT_TRUE (read->loadFromXml (root, 7, true));
    EXPECT_EQ (read->getCurrentProgramIndex(), 1);
    EXPECT_EQ (read->getGuiWidth(), 1234);
}

TEST (StateChunk, HostStateCallsAndProgramChangesFromTwoThreads)
{
    // The host saves and restores state on its thread while the editor
    // switches and renames programs; the state lock keeps every chunk whole.
    StateTestProcessor processor;
    auto state = makeState (processor, { testPluginCode, 4 });

    std::atomic<bool> stop { false };
    std::atomic<int> badChunks { 0 };

    // Captures locals by reference, so it must be joined before they go out of scope. Failures are
    // counted and checked after the join, which keeps test macros off this thread.
    std::thread host ([&] {
        juce::MemoryBlock chunk;
        for (int i = 0; i < 200; ++i)
        {
            // Each round loads what it has just saved, possibly undoing edits made by the other
            // thread in between. Final names and steps are therefore unpredictable, and only
            // success is checked.
            if (! state->getStateInformation (chunk) || ! state->setStateInformation (chunk.getData(), (int) chunk.getSize()))
                ++badChunks;
        }
        // Ends the loop below, so the edits go on until the last round is done.
        stop = true;
    });

    for (int i = 0; ! stop; ++i)
    {
        state->setCurrentProgramIndex (i % 4);
        // The pointer belongs to a temporary String that lives until the end of this statement, so
        // the call must not be split from it.
        state->setProgramName (i % 4, ("Name " + juce::String (i)).toRawUTF8());
        processor.gain->setStepIndex ((juce::uint16) (i % 101));
    }

    host.join();
    EXPECT_EQ (badChunks.load(), 0);
}
