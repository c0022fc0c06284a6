/*
 * Walks a WAV file's chunk headers up to the sample data and tells how many of its bytes the file
 * holds. locate returns early on trouble, so found turns true only together with start and
 * declaredBytes; presentBytes then sets start against the file's size.
 */
#include "WavDataChunk.h"

namespace kr::render
{
namespace
{
bool readTag (juce::InputStream& stream, char (&tag)[5])
{
    tag[4] = 0;
    return stream.read (tag, 4) == 4;
}
} // namespace

juce::int64 WavDataChunk::presentBytes() const noexcept
{
    return juce::jmax ((juce::int64) 0, fileBytes - start);
}

WavDataChunk WavDataChunk::locate (juce::InputStream& stream)
{
    WavDataChunk chunk;
    chunk.fileBytes = stream.getTotalLength();
    if (! stream.setPosition (0))
        return chunk;

    char riff[5], wave[5];
    if (! readTag (stream, riff))
        return chunk;
    stream.readInt(); // the RIFF size, which writers often leave unset
    if (! readTag (stream, wave) || juce::String (wave) != "WAVE")
        return chunk;
    const bool rf64 = juce::String (riff) == "RF64";
    if (! rf64 && juce::String (riff) != "RIFF")
        return chunk;

    juce::uint64 ds64DataBytes = 0;
    for (juce::int64 position = 12; position + 8 <= chunk.fileBytes;)
    {
        char tag[5];
        if (! stream.setPosition (position) || ! readTag (stream, tag))
            return chunk;
        const auto size = (juce::uint32) stream.readInt();
        const auto content = position + 8;

        // For RF64 the data size comes from here, so this chunk has to precede "data", whose own
        // 32-bit size is then ignored.
        if (rf64 && juce::String (tag) == "ds64" && content + 16 <= chunk.fileBytes)
        {
            stream.readInt64(); // the RIFF size
            ds64DataBytes = (juce::uint64) stream.readInt64();
        }
        else if (juce::String (tag) == "data")
        {
            chunk.found = true;
            chunk.start = content;
            chunk.declaredBytes = rf64 ? ds64DataBytes : size;
            return chunk;
        }
        // Chunks begin at even offsets: one at 12 with 5 content bytes ends at 25, so the next is
        // read at 26.
        position = content + (juce::int64) size + (juce::int64) (size & 1);
    }
    return chunk;
}
} // namespace kr::render
