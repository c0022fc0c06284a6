#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace krtest
{
struct Vst2Library;
}

/** An open polyphonic synthesizer's VST2 library, hosted as a VST2 host hosts it (the tests' own
    small host on the fst header), playing its default program's note 36 held at 48 kHz stereo, or
    other notes held together: what Bassoria's voice cost is set against. The library is looked for at run time
    (KR_OPEN_SYNTH, else the usual VST2 folders); without it the case is not loaded and says why.
    It is never part of the project: only its cost is measured.
*/
class OpenSynthCase
{
public:
    OpenSynthCase (double sampleRate, int blockSize, std::vector<int> notesToHold = { 36 });
    ~OpenSynthCase();

    /** The library's path, or "" when none was found. */
    static std::string findLibrary();

    bool isLoaded() const noexcept { return loaded; }
    /** The library, its product name and version, or why it is not loaded. */
    const std::string& describe() const noexcept { return description; }

    /** Renders numBlocks blocks of the held notes. */
    void renderBlocks (int numBlocks) noexcept;
    float lastSample() const noexcept { return buffer.getReadPointer (1)[blockSize - 1]; }

private:
    void sendNote (int status, int note, int velocity) noexcept;

    int blockSize;
    std::vector<int> notes;
    std::unique_ptr<krtest::Vst2Library> library;
    bool loaded = false;
    std::string description;
    juce::AudioBuffer<float> buffer, inputs;
};
