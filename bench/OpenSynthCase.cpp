/*
 * Opens a VST2 synthesizer chosen at run time and renders held notes through it block by block.
 * The constructor does the whole start: it finds and opens the library, checks the effect, sets
 * rate and block size, switches it on, sends the note-ons and renders about half a second. A
 * failure on the way leaves loaded false and the reason in description, and renderBlocks and the
 * destructor then do nothing with the library. Each rendered block replaces the last in the one
 * stereo buffer.
 */
#include "OpenSynthCase.h"

#include <Vst2Library.h>

#include <cstdlib>
#include <filesystem>

namespace
{
// The host side the open synthesizer sees when it is entered by the older entry point: it asks
// for the host's version and gets nothing else.
VstIntPtr openSynthHost (AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    // 2400 is VST2's way of writing version 2.4.
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The events record of the VST2 interface with room for one event.
struct OneEvent
{
    // The order and types of these fields mirror VST2's own events record, because sendNote passes
    // the struct's address as one.
    int numEvents = 1;
    VstIntPtr reserved = 0;
    VstEvent* events[1] = {};
};
} // namespace

std::string OpenSynthCase::findLibrary()
{
    // A set KR_OPEN_SYNTH decides alone: if its path does not exist the result is empty and the
    // folders below are not searched.
    if (const char* path = std::getenv ("KR_OPEN_SYNTH"))
        return std::filesystem::exists (path) ? std::string (path) : std::string();

    std::string home = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
    for (const std::string& folder : { std::string ("/usr/lib/vst"), std::string ("/usr/local/lib/vst"), home + "/.vst" })
    {
        const auto candidate = folder + "/ZynAddSubFX.so";
        if (std::filesystem::exists (candidate))
            return candidate;
    }
    return {};
}

OpenSynthCase::OpenSynthCase (double sampleRate, int block, std::vector<int> notesToHold)
    : blockSize (block), notes (std::move (notesToHold)), buffer (2, block), inputs (2, block)
{
    // JUCE leaves new sample memory uninitialised. Clearing gives the effect silent inputs and
    // makes lastSample read 0 when nothing was loaded.
    buffer.clear();
    inputs.clear();
    const auto path = findLibrary();
    if (path.empty())
    {
        description = "no open synthesizer found (install zynaddsubfx-vst, or set KR_OPEN_SYNTH to a VST2 instrument)";
        return;
    }

    library = std::make_unique<krtest::Vst2Library> (path.c_str(), true);
    // Older VST2 libraries on Linux export their entry point as main.
    if (library->effect == nullptr && library->handle != nullptr)
        if (auto legacy = reinterpret_cast<AEffect* (*) (audioMasterCallback)> (dlsym (library->handle, "main")))
        {
            library->effect = legacy (reinterpret_cast<audioMasterCallback> (&openSynthHost));
            if (library->effect != nullptr)
                library->call (effOpen);
        }
    auto* effect = library->effect;
    // renderBlocks calls processReplacing directly and hands it two output pointers, so an effect
    // lacking either is dropped here.
    if (effect == nullptr || effect->numOutputs < 2 || effect->processReplacing == nullptr)
    {
        description = path + " did not open as a stereo VST2 instrument";
        library.reset();
        return;
    }

    char product[256] = {};
    library->call (effGetProductString, 0, 0, product);
    const auto version = library->call (effGetVendorVersion);
    // The version as its major, minor and patch bytes (0x030006 is 3.0.6).
    const auto v = (unsigned long long) version;
    description = path + " (" + product + " " + std::to_string (v >> 16) + "." + std::to_string ((v >> 8) & 255) + "."
                  + std::to_string (v & 255) + ")";

    // Rate and block size are set while the effect is still switched off, as VST2 expects;
    // processing starts after that.
    library->call (effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    library->call (effSetBlockSize, 0, block);
    library->call (effMainsChanged, 0, 1);
    library->call (effStartProcess);
    // Must be set before the warm-up below, since renderBlocks returns at once while it is false.
    loaded = true;

    for (int note : notes)
        sendNote (0x90, note, 100);
    // The division truncates: at 48 kHz with blocks of 512, 24000 / 512 gives 46 blocks.
    renderBlocks ((int) (0.5 * sampleRate) / blockSize);
}

OpenSynthCase::~OpenSynthCase()
{
    // After a failed start library may be null, so the flag also guards these calls.
    if (loaded)
    {
        for (int note : notes)
            sendNote (0x80, note, 0);
        library->call (effMainsChanged, 0, 0);
    }
}

void OpenSynthCase::sendNote (int status, int note, int velocity) noexcept
{
    // Zeroing leaves deltaFrames at 0, which places the note at the start of the next block.
    VstMidiEvent midi {};
    midi.type = kVstMidiType;
    midi.byteSize = (int) sizeof (midi);
    midi.midiData[0] = (unsigned char) status;
    midi.midiData[1] = (unsigned char) note;
    midi.midiData[2] = (unsigned char) velocity;
    OneEvent events;
    events.events[0] = reinterpret_cast<VstEvent*> (&midi);
    library->call (effProcessEvents, 0, 0, &events);
}

void OpenSynthCase::renderBlocks (int numBlocks) noexcept
{
    if (! loaded)
        return;
    auto* effect = library->effect;
    float* in[] = { inputs.getWritePointer (0), inputs.getWritePointer (1) };
    float* out[] = { buffer.getWritePointer (0), buffer.getWritePointer (1) };
    for (int b = 0; b < numBlocks; ++b)
        effect->processReplacing (effect, in, out, blockSize);
}
