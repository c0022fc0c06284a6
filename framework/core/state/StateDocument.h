#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The text and chunk forms of the plug-in state documents.

    Every document is written in JUCE's default XML text format (declaration, an
    empty line, two-space indent, attribute lists wrapped after 60 columns, CR LF).
    Host chunks are that text as one zlib stream at compression level 2.

    Reading is defensive: documents larger than maxStateDocumentBytes (also after
    inflating), nested deeper than maxStateDocumentDepth, or carrying a DTD are
    refused before JUCE's parser sees them, so a hostile chunk can neither
    exhaust memory nor the stack.
*/
namespace StateDocument
{
constexpr int maxStateDocumentBytes = 16 * 1024 * 1024;
constexpr int maxStateDocumentDepth = 32;
constexpr int chunkCompressionLevel = 2;

/** The document text in the one format used for every file and chunk. */
juce::String toText (const juce::XmlElement& element);

/** Parses text after the size, UTF-8, depth and DTD checks; null when refused or malformed. */
std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

/** Decodes raw bytes as text (UTF-8, or UTF-16 with a byte-order mark) and parses them. */
std::unique_ptr<juce::XmlElement> parseBytes (const void* data, size_t size);

/** Reads at most maxStateDocumentBytes of a file and parses it; null for a missing file. */
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

/** Writes bytes to a hidden temporary file beside the target and moves it over
    the target, so a failed write never destroys the file that was there. */
bool writeBytesToFile (const void* data, size_t size, const juce::File& target);

/** Writes the document text (toText) to the file in the same way. */
bool writeToFile (const juce::XmlElement& element, const juce::File& target);

/** True when the text has no DTD and no element nesting beyond maxDepth. */
bool isSafeToParse (const juce::String& text, int maxDepth = maxStateDocumentDepth);

/** Inflates raw bytes as a zlib stream, at most maxOutputBytes. Fails for a stream
    that is truncated, corrupt (its Adler-32 trailer must match the output) or
    inflates beyond the limit. */
bool inflateZlib (const void* data, size_t size, juce::MemoryBlock& output,
                  size_t maxOutputBytes = (size_t) maxStateDocumentBytes);

/** Computes the Adler-32 checksum of RFC 1950. */
uint32_t adler32 (const void* data, size_t size) noexcept;
} // namespace StateDocument

/** The document inside a zlib-compressed chunk, or null for a null pointer,
    size <= 0, or anything that is not a complete zlib stream of XML text. */
std::unique_ptr<juce::XmlElement> getXmlFromCompressedBinary (const void* data, int size);

/** The document inside JUCE's binary XML form ("VC2!", little-endian length,
    UTF-8 text), or null. */
std::unique_ptr<juce::XmlElement> getXmlFromBinaryXml (const void* data, int size);

/** Binary XML first, then a zlib stream; bare XML text is refused. */
std::unique_ptr<juce::XmlElement> getXmlFromStateChunk (const void* data, int size);

/** Replaces the block's content with the element's text as one zlib stream
    (RFC 1950, level 2). */
bool compressXmlToBlock (const juce::XmlElement& element, juce::MemoryBlock& block);

/** JUCE's integer reading of a text (optional sign, leading digits, 0 for
    other text), saturating instead of overflowing. */
int readInteger (const juce::String& text);

/** JUCE's integer reading of an attribute (optional sign, leading digits, 0 for
    other text), saturating instead of overflowing; defaultValue when absent. */
int readIntegerAttribute (const juce::XmlElement& element, juce::StringRef name, int defaultValue);

/** The first child element whose tag equals the tag ignoring case. */
juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, juce::StringRef tag);
