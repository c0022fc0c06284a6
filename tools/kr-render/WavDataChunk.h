#pragma once

#include <juce_core/juce_core.h>

namespace kr::render
{
// Where a WAV file's sample data lies, found by walking its RIFF (or RF64)
// chunks: the first byte of the "data" chunk's content and the number of
// bytes its header declares, against the bytes the file really holds. A file
// cut short (a copy or a download that stopped) declares more than it holds.
struct WavDataChunk
{
    bool found = false;           // a "data" chunk header was read
    juce::int64 start = 0;        // byte offset of the first sample
    juce::uint64 declaredBytes = 0;
    juce::int64 fileBytes = 0;

    // The bytes of sample data the file really holds from start.
    juce::int64 presentBytes() const noexcept;

    bool isCutShort() const noexcept { return found && (juce::uint64) presentBytes() < declaredBytes; }

    // Reads the chunk headers of the stream from its start; found stays false
    // for a stream that is no RIFF or RF64 WAVE file or ends before a "data" chunk.
    static WavDataChunk locate (juce::InputStream& stream);
};
} // namespace kr::render
