#include "StateDocument.h"

#include <cstring>
#include <limits>

namespace StateDocument
{
namespace
{
    bool startsWith (const char* text, const char* end, const char* prefix)
    {
        const auto length = std::strlen (prefix);
        return (size_t) (end - text) >= length && std::memcmp (text, prefix, length) == 0;
    }

    bool startsWithIgnoringCase (const char* text, const char* end, const char* prefix)
    {
        const auto length = std::strlen (prefix);
        if ((size_t) (end - text) < length)
            return false;

        for (size_t i = 0; i < length; ++i)
            if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) text[i])
                != juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) prefix[i]))
                return false;

        return true;
    }

    const char* find (const char* text, const char* end, const char* token)
    {
        const auto length = std::strlen (token);
        for (; (size_t) (end - text) >= length; ++text)
            if (std::memcmp (text, token, length) == 0)
                return text;

        return nullptr;
    }
} // namespace

juce::String toText (const juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat());
}

bool isSafeToParse (const juce::String& text, int maxDepth)
{
    // A light scan of the tag structure. It only has to be right for documents
    // that JUCE's parser would accept; for anything else the parser fails anyway.
    const char* s = text.toRawUTF8();
    const char* end = s + std::strlen (s);
    int depth = 0;

    while (s < end)
    {
        if (*s != '<')
        {
            ++s;
            continue;
        }

        if (startsWith (s, end, "<!--"))
        {
            const char* close = find (s + 4, end, "-->");
            if (close == nullptr)
                return true;
            s = close + 3;
        }
        else if (startsWith (s, end, "<![CDATA["))
        {
            const char* close = find (s + 9, end, "]]>");
            if (close == nullptr)
                return true;
            s = close + 3;
        }
        else if (startsWith (s, end, "<!") || startsWithIgnoringCase (s, end, "<!doctype"))
        {
            // A DTD could define entities that expand without bound or re-enter
            // the element parser; our documents never carry one.
            return false;
        }
        else if (startsWith (s, end, "<?"))
        {
            const char* close = find (s + 2, end, "?>");
            if (close == nullptr)
                return true;
            s = close + 2;
        }
        else if (startsWith (s, end, "</"))
        {
            --depth;
            const char* close = find (s + 2, end, ">");
            if (close == nullptr)
                return true;
            s = close + 1;
        }
        else
        {
            char quote = 0;
            char lastNonSpace = 0;
            ++s;

            for (; s < end; ++s)
            {
                const char c = *s;
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }

                if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                    lastNonSpace = c;
            }

            if (s >= end)
                return true;

            ++s;

            if (lastNonSpace != '/' && ++depth > maxDepth)
                return false;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    if (text.isEmpty() || text.getNumBytesAsUTF8() > (size_t) maxStateDocumentBytes)
        return nullptr;

    // JUCE's parser steps over a multi-byte character without looking at its
    // bytes, so a lead byte cut off at the end would make it read past the text.
    const char* raw = text.toRawUTF8();
    if (! juce::CharPointer_UTF8::isValidString (raw, (int) std::strlen (raw)))
        return nullptr;

    if (! isSafeToParse (text))
        return nullptr;

    // JUCE's parser steps over the end of the text after an unterminated
    // character reference at the very end ("&#x41") and looks a few characters
    // ahead at markup starts.
    // Trailing white space after the document means nothing to XML and keeps
    // every such look-ahead inside the text.
    juce::XmlDocument document (text + juce::String::repeatedString (" ", 16));
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseBytes (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || size > (size_t) maxStateDocumentBytes)
        return nullptr;

    return parseText (juce::String::createStringFromData (data, (int) size));
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return nullptr;

    juce::MemoryBlock bytes;
    // One byte more than allowed, so that an oversized file is noticed and refused.
    in.readIntoMemoryBlock (bytes, (juce::pointer_sized_int) maxStateDocumentBytes + 1);

    if (bytes.getSize() > (size_t) maxStateDocumentBytes)
        return nullptr;

    return parseBytes (bytes.getData(), bytes.getSize());
}

bool writeBytesToFile (const void* data, size_t size, const juce::File& target)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;

        if (size > 0 && ! out.write (data, size))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

bool writeToFile (const juce::XmlElement& element, const juce::File& target)
{
    const auto text = toText (element);
    return writeBytesToFile (text.toRawUTF8(), text.getNumBytesAsUTF8(), target);
}

uint32_t adler32 (const void* data, size_t size) noexcept
{
    constexpr uint32_t modulus = 65521;
    uint32_t a = 1, b = 0;
    auto* bytes = static_cast<const uint8_t*> (data);

    while (size > 0)
    {
        // 5552 is the largest run for which b cannot overflow 32 bits.
        const size_t run = std::min<size_t> (size, 5552);
        for (size_t i = 0; i < run; ++i)
        {
            a += bytes[i];
            b += a;
        }

        a %= modulus;
        b %= modulus;
        bytes += run;
        size -= run;
    }

    return (b << 16) | a;
}

bool inflateZlib (const void* data, size_t size, juce::MemoryBlock& output, size_t maxOutputBytes)
{
    // Header (2 bytes), at least one deflate byte, the Adler-32 trailer (4 bytes).
    if (data == nullptr || size < 7)
        return false;

    auto* bytes = static_cast<const uint8_t*> (data);
    const unsigned cmf = bytes[0], flg = bytes[1];
    const bool validHeader = (cmf & 0x0f) == 8 // deflate
                             && (cmf >> 4) <= 7 // window of at most 32 KB
                             && ((cmf << 8) | flg) % 31 == 0
                             && (flg & 0x20) == 0; // no preset dictionary
    if (! validHeader)
        return false;

    juce::MemoryInputStream source (data, size, false);
    juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryOutputStream inflated;

    juce::HeapBlock<char> buffer (32768);
    for (;;)
    {
        const int numRead = inflater.read (buffer.get(), 32768);
        if (numRead <= 0)
            break;

        if (inflated.getDataSize() + (size_t) numRead > maxOutputBytes)
            return false;

        inflated.write (buffer.get(), (size_t) numRead);
    }

    // JUCE's inflater ends the same way on a clean end, a truncated stream and a
    // data error, so completeness is proven here: the stream's own trailer, the
    // Adler-32 of everything it produced, must follow the deflate data. A stream
    // cut short or damaged leaves output whose checksum is not in the chunk.
    const uint32_t check = adler32 (inflated.getData(), inflated.getDataSize());
    const uint8_t trailer[4] = { (uint8_t) (check >> 24), (uint8_t) (check >> 16),
                                 (uint8_t) (check >> 8), (uint8_t) check };

    bool trailerFound = false;
    for (size_t position = size - 4; position >= 3; --position)
    {
        if (std::memcmp (bytes + position, trailer, 4) == 0)
        {
            trailerFound = true;
            break;
        }
    }

    if (! trailerFound)
        return false;

    output.replaceAll (inflated.getData(), inflated.getDataSize());
    return true;
}
} // namespace StateDocument

std::unique_ptr<juce::XmlElement> getXmlFromCompressedBinary (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return nullptr;

    juce::MemoryBlock text;
    if (! StateDocument::inflateZlib (data, (size_t) size, text))
        return nullptr;

    return StateDocument::parseBytes (text.getData(), text.getSize());
}

std::unique_ptr<juce::XmlElement> getXmlFromBinaryXml (const void* data, int size)
{
    constexpr uint32_t magic = 0x21324356; // "VC2!" read as a little-endian number

    if (data == nullptr || size <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    auto* bytes = static_cast<const char*> (data);
    const auto textLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (textLength <= 0)
        return nullptr;

    const int available = juce::jmin (size - 8, textLength);
    if (available > StateDocument::maxStateDocumentBytes)
        return nullptr;

    if (! juce::CharPointer_UTF8::isValidString (bytes + 8, available))
        return nullptr;

    return StateDocument::parseText (juce::String::fromUTF8 (bytes + 8, available));
}

std::unique_ptr<juce::XmlElement> getXmlFromStateChunk (const void* data, int size)
{
    if (auto xml = getXmlFromBinaryXml (data, size))
        return xml;

    return getXmlFromCompressedBinary (data, size);
}

bool compressXmlToBlock (const juce::XmlElement& element, juce::MemoryBlock& block)
{
    const auto text = StateDocument::toText (element);

    juce::MemoryBlock compressed;
    {
        juce::MemoryOutputStream out (compressed, false);
        juce::GZIPCompressorOutputStream zlib (out, StateDocument::chunkCompressionLevel);

        if (! zlib.write (text.toRawUTF8(), text.getNumBytesAsUTF8()))
            return false;

        zlib.flush();
    }

    block = std::move (compressed);
    return true;
}

int readIntegerAttribute (const juce::XmlElement& element, juce::StringRef name, int defaultValue)
{
    if (! element.hasAttribute (name))
        return defaultValue;

    return readInteger (element.getStringAttribute (name));
}

int readInteger (const juce::String& textToRead)
{
    auto text = textToRead.getCharPointer().findEndOfWhitespace();

    const bool negative = *text == '-';
    if (negative || *text == '+')
        ++text;

    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 value = 0;

    for (;;)
    {
        const auto c = text.getAndAdvance();
        if (c < '0' || c > '9')
            break;

        value = juce::jmin (value * 10 + (c - '0'), limit);
    }

    if (negative)
        return (int) -value;

    return (int) juce::jmin (value, (juce::int64) std::numeric_limits<int>::max());
}

juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, juce::StringRef tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}
