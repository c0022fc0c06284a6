/*
 * Builds one of three sound sources by scenario and leaves it warmed up, so that renderBlocks
 * measures only steady rendering. The constructor fills either the open synthesizer, the plain
 * voice or the Bassoria processor, and the other two pointers stay null. renderBlocks and describe
 * choose their path by those pointers rather than by the scenario.
 */
#include "VoiceCostCase.h"

#include "../tests/common/BassoriaHeavyPatch.h"

#include <bassoria/BassoriaProcessor.h>

namespace
{
void setValue (BassoriaProcessor& processor, const char* id, float value)
{
    // An id the processor does not know is skipped silently.
    if (auto* p = processor.findParameter (id))
        p->setRealValue (value);
}

// Indexed by the Scenario value, so the order and number must follow the enum.
constexpr const char* names[] = { "held", "silent", "heavy", "eco", "vco3", "plain", "open", "open5" };
} // namespace

void VoiceCostCase::makeHeavyPatch (BassoriaProcessor& processor)
{
    krtest::applyBassoriaHeavyPatch (processor);
}

bool VoiceCostCase::scenarioNamed (const std::string& name, Scenario& out)
{
    for (int i = 0; i < (int) std::size (names); ++i)
        if (name == names[i])
        {
            out = (Scenario) i;
            return true;
        }
    // An unknown name leaves out untouched.
    return false;
}

const char* VoiceCostCase::nameOf (Scenario s) noexcept
{
    return names[(int) s];
}

VoiceCostCase::VoiceCostCase (Scenario s, int block)
    : scenario (s), blockSize (block), buffer (2, block)
{
    buffer.clear();
    // Half a second in whole blocks, rounded down: 24000 samples in blocks of 512 give 46.
    const int warmUpBlocks = (int) (0.5 * sampleRate) / blockSize;

    if (scenario == openSynthHeld || scenario == openSynthFiveNotes)
    {
        openSynth = scenario == openSynthHeld
                        ? std::make_unique<OpenSynthCase> (sampleRate, blockSize)
                        : std::make_unique<OpenSynthCase> (sampleRate, blockSize, std::vector<int> (std::begin (heavyNotes), std::end (heavyNotes)));
        return;
    }

    if (scenario == plainVoiceHeld)
    {
        plainVoice = std::make_unique<PlainReferenceVoice> ((float) sampleRate);
        plainVoice->noteOn (36, 0.8f);
        renderBlocks (warmUpBlocks);
        return;
    }

    processor = std::make_unique<BassoriaProcessor>();
    // Patch and single settings go in before prepareToPlay, so preparation already sees them.
    if (scenario == heavyFiveNotes)
        makeHeavyPatch (*processor);
    if (scenario == economyHeld)
        setValue (*processor, "EcoMode", 1);
    if (scenario == threeOscillatorsHeld)
        setValue (*processor, "V1VCO3Enabl", 1);
    processor->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    const int numNotes = scenario == heavyFiveNotes ? 5 : 1;
    for (int n = 0; n < numNotes; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, scenario == heavyFiveNotes ? heavyNotes[n] : 36, (juce::uint8) 100), 0);
    // Called directly for the block with the note-on, since renderBlocks clears the MIDI buffer
    // before each block and would drop the note.
    processor->processBlock (buffer, midi);
    midi.clear();
    renderBlocks (warmUpBlocks);

    if (scenario == silentAfterTail)
    {
        // The note ends and its tail dies away: what follows is the cost of no note at all.
        midi.addEvent (juce::MidiMessage::noteOff (1, 36), 0);
        processor->processBlock (buffer, midi);
        midi.clear();
        // Three seconds of blocks, 281 at 512 samples, for the tail to end.
        renderBlocks ((int) (3.0 * sampleRate) / blockSize);
    }
}

// Defined here, where BassoriaProcessor is a complete type, as the unique_ptr needs to delete it.
VoiceCostCase::~VoiceCostCase() = default;

std::string VoiceCostCase::describe() const
{
    return openSynth != nullptr ? openSynth->describe() : std::string (nameOf (scenario));
}

void VoiceCostCase::renderBlocks (int numBlocks) noexcept
{
    if (openSynth != nullptr)
    {
        openSynth->renderBlocks (numBlocks);
        return;
    }
    for (int b = 0; b < numBlocks; ++b)
    {
        if (plainVoice != nullptr)
        {
            // The voice adds to its output, so without clearing each block would pile up on the
            // last.
            buffer.clear();
            plainVoice->renderAdding (buffer.getWritePointer (0), blockSize);
            buffer.copyFrom (1, 0, buffer, 0, 0, blockSize);
            continue;
        }
        midi.clear();
        processor->processBlock (buffer, midi);
    }
}
