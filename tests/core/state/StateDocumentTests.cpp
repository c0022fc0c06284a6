#include "StateTestProcessor.h"

using namespace krtest;

namespace
{
// The bank of the test processor, written by hand: declaration, empty line,
// two-space indent, CR LF, attribute order codes / current program, then Name,
// Category and the stepped parameters in list order ("Other" is not a stepped
// parameter and is absent). JUCE wraps before an attribute once the attributes
// already on the line exceed 60 characters, aligning the continuation under
// the first attribute.
const char* const handWrittenBank =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<AllData manufacturerCode=\"1263752274\" pluginCode=\"1263817521\" currentProgram=\"1\">\r\n"
    "  <Program0 Name=\"Init\" Category=\"\" Gain=\"50\" Mode=\"1\" Cutoff=\"49\" Sync=\"1\"/>\r\n"
    "  <Program1 Name=\"Deep Bass &amp; Sub\" Category=\"Bass\" Gain=\"75\" Mode=\"3\"\r\n"
    "            Cutoff=\"999\" Sync=\"1\"/>\r\n"
    "  <GuiPreferences guiWidth=\"800\" guiHeight=\"500\" guiColourTheme=\"8\" guiTooltip=\"1\"\r\n"
    "                  guiScaleMode=\"2\"/>\r\n"
    "</AllData>\r\n";

void fillBank (StateTestProcessor& processor, PluginState& state)
{
    state.setProgramName (0, "Init");
    state.setCurrentProgramIndex (1);
    state.setCurrentProgramName ("Deep Bass & Sub");
    state.setCurrentProgramCategory ("Bass");
    processor.gain->setStepIndex (75);
    processor.mode->setStepIndex (3);
    processor.cutoff->setStepIndex (999);
    processor.sync->setStepIndex (1);
    state.setGuiScaleMode (2);
}
} // namespace

TEST (StateDocument, BankChunkIsTheHandWrittenDocumentAsOneZlibStream)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    fillBank (processor, *state);

    juce::MemoryBlock chunk;
    ASSERT_TRUE (state->getStateInformation (chunk));

    auto* bytes = static_cast<const juce::uint8*> (chunk.getData());
    ASSERT_GT (chunk.getSize(), 6u);
    // RFC 1950 header: deflate with a 32 KB window (0x78); levels 2 to 5 carry
    // FLEVEL 1, and the check bits make 0x785E a multiple of 31.
    EXPECT_EQ (bytes[0], 0x78);
    EXPECT_EQ (bytes[1], 0x5E);

    EXPECT_EQ (inflateToText (chunk), juce::String (handWrittenBank));

    // Nothing follows the stream: its last four bytes are the Adler-32 of the text.
    const auto check = StateDocument::adler32 (handWrittenBank, std::strlen (handWrittenBank));
    const size_t n = chunk.getSize();
    EXPECT_EQ (((juce::uint32) bytes[n - 4] << 24) | ((juce::uint32) bytes[n - 3] << 16)
                   | ((juce::uint32) bytes[n - 2] << 8) | bytes[n - 1],
               check);
}

TEST (StateDocument, CurrentProgramChunkAndProgramFileTextForms)
{
    StateTestProcessor processor;
    auto state = makeState (processor);
    fillBank (processor, *state);
    state->setGuiScaleMode (0);

    juce::MemoryBlock chunk;
    ASSERT_TRUE (state->getCurrentProgramStateInformation (chunk));
    EXPECT_EQ (inflateToText (chunk),
               juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "\r\n"
                             "<ProgramData manufacturerCode=\"1263752274\" pluginCode=\"1263817521\" currentProgram=\"1\">\r\n"
                             "  <Program1 Name=\"Deep Bass &amp; Sub\" Category=\"Bass\" Gain=\"75\" Mode=\"3\"\r\n"
                             "            Cutoff=\"999\" Sync=\"1\"/>\r\n"
                             "  <GuiPreferences guiWidth=\"800\" guiHeight=\"500\" guiColourTheme=\"8\" guiTooltip=\"1\"/>\r\n"
                             "</ProgramData>\r\n"));

    // Mode 2, as program files are written: no current program, tag "Program".
    juce::XmlElement root ("kvx");
    ASSERT_TRUE (state->saveToXml (root, PluginState::singleProgramMode, false));
    EXPECT_EQ (StateDocument::toText (root),
               juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "\r\n"
                             "<kvx manufacturerCode=\"1263752274\" pluginCode=\"1263817521\">\r\n"
                             "  <Program Name=\"Deep Bass &amp; Sub\" Category=\"Bass\" Gain=\"75\" Mode=\"3\"\r\n"
                             "           Cutoff=\"999\" Sync=\"1\"/>\r\n"
                             "</kvx>\r\n"));
}

TEST (StateDocument, Adler32OfKnownTexts)
{
    EXPECT_EQ (StateDocument::adler32 ("", 0), 1u);
    EXPECT_EQ (StateDocument::adler32 ("Wikipedia", 9), 0x11E60398u);

    // Long enough to need the periodic reduction.
    std::string bytes (100000, '\xff');
    juce::uint32 a = 1, b = 0;
    for (unsigned char c : bytes)
    {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ (StateDocument::adler32 (bytes.data(), bytes.size()), (b << 16) | a);
}

TEST (StateDocument, ChunkDecodingAcceptsOnlyCompleteStreamsAndBinaryXml)
{
    const juce::String text ("<?xml version=\"1.0\"?>\r\n<Doc a=\"1\"/>\r\n");
    const auto stream = zlibOf (text);

    auto truncated = stream;
    truncated.setSize (stream.getSize() - 1);

    auto flipped = stream;
    static_cast<char*> (flipped.getData())[stream.getSize() / 2] ^= 0x10;

    auto padded = stream;
    padded.append ("\0\0\0\0", 4);

    const auto binary = binaryXmlOf (text);
    auto binaryZeroLength = binary;
    static_cast<char*> (binaryZeroLength.getData())[4] = 0;
    static_cast<char*> (binaryZeroLength.getData())[5] = 0;

    struct Case
    {
        const char* why;
        juce::MemoryBlock data;
        bool accepted;
    };

    const Case cases[] = {
        { "a complete zlib stream", stream, true },
        { "a stream without its last trailer byte", truncated, false },
        { "a stream with a flipped bit", flipped, false },
        { "padding after the stream (a host that rounds chunk sizes)", padded, true },
        { "JUCE's binary XML", binary, true },
        { "binary XML announcing no text", binaryZeroLength, false },
        { "bare XML text", juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), false },
        { "a gzip stream (other header)", [] {
              juce::MemoryBlock b;
              {
                  juce::MemoryOutputStream out (b, false);
                  juce::GZIPCompressorOutputStream gz (out, 2, juce::GZIPCompressorOutputStream::windowBitsGZIP);
                  gz.write ("<a/>", 4);
              }
              return b;
          }(),
          false },
        { "a zlib stream of empty text", zlibOf (""), false },
        { "a zlib stream of text that is not XML", zlibOf ("just words"), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getXmlFromStateChunk (c.data.getData(), (int) c.data.getSize()) != nullptr, c.accepted) << c.why;

    EXPECT_EQ (getXmlFromStateChunk (nullptr, 10), nullptr);
    EXPECT_EQ (getXmlFromCompressedBinary (stream.getData(), 0), nullptr);
    EXPECT_EQ (getXmlFromCompressedBinary (stream.getData(), -5), nullptr);
}

TEST (StateDocument, BinaryXmlWithBrokenUtf8IsRefused)
{
    // A four-byte lead byte inside an attribute value right before the end:
    // JUCE's parser would skip its missing continuation bytes past the text.
    // Strings are allocated in rounded sizes, so several lengths make sure one
    // of them ends exactly at its allocation (where a sanitizer sees it).
    for (int padding = 0; padding < 8; ++padding)
    {
        const auto text = "<a b=\"" + std::string ((size_t) padding, 'x') + "\xf0";
        juce::MemoryBlock chunk;
        {
            juce::MemoryOutputStream out (chunk, false);
            out.write ("VC2!", 4);
            out.writeInt ((int) text.size());
            out.write (text.data(), text.size());
        }

        EXPECT_EQ (getXmlFromBinaryXml (chunk.getData(), (int) chunk.getSize()), nullptr) << padding;
    }

    EXPECT_EQ (StateDocument::parseText (juce::String::fromUTF8 ("<a b=\"\xc3\"/>")), nullptr);
    EXPECT_NE (StateDocument::parseText (juce::String::fromUTF8 ("<a b=\"\xc3\xa9\"/>")), nullptr);
}

TEST (StateDocument, TextsEndingInsideAReferenceOrMarkupAreRefused)
{
    // JUCE's parser steps past the end after an unterminated character
    // reference and looks ahead past markup starts; each must simply fail.
    // Several lengths, for the same reason as above.
    for (int padding = 0; padding < 8; ++padding)
    {
        for (const char* ending : { "&#x4", "&#xFFFFF", "&#65", "&amp", "<", "<!", "<!-", "<![CDATA" })
        {
            for (const char* start : { "<a>", "<a b=\"" })
            {
                const auto text = start + juce::String::repeatedString ("x", padding) + ending;
                EXPECT_EQ (StateDocument::parseText (text), nullptr) << text;
            }
        }
    }

    EXPECT_NE (StateDocument::parseText ("<a><b/></a>"), nullptr);
}

TEST (StateDocument, Utf16TextWithByteOrderMarkIsRead)
{
    // "<a b="1"/>" in UTF-16 little-endian with its byte-order mark.
    const char utf16[] = { '\xff', '\xfe', '<', 0, 'a', 0, ' ', 0, 'b', 0, '=', 0, '"', 0, '1', 0, '"', 0, '/', 0, '>', 0 };
    const auto stream = [&] {
        juce::MemoryBlock b;
        {
            juce::MemoryOutputStream out (b, false);
            juce::GZIPCompressorOutputStream zlib (out, 2);
            zlib.write (utf16, sizeof (utf16));
        }
        return b;
    }();

    auto xml = getXmlFromCompressedBinary (stream.getData(), (int) stream.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "a");
    EXPECT_EQ (xml->getIntAttribute ("b"), 1);
}

TEST (StateDocument, ZlibBombIsRefusedWithBoundedOutput)
{
    // 24 MB of one repeated byte deflates to about 24 KB: far beyond the limit
    // once inflated.
    juce::MemoryBlock bomb;
    {
        juce::MemoryOutputStream out (bomb, false);
        juce::GZIPCompressorOutputStream zlib (out, 9);
        zlib.write ("<a b=\"", 6);
        juce::HeapBlock<char> spaces (1 << 20);
        std::memset (spaces.get(), 'x', 1 << 20);
        for (int i = 0; i < 24; ++i)
            zlib.write (spaces.get(), 1 << 20);
        zlib.write ("\"/>", 3);
    }

    ASSERT_LT (bomb.getSize(), 1u << 20);

    juce::MemoryBlock output;
    EXPECT_FALSE (StateDocument::inflateZlib (bomb.getData(), bomb.getSize(), output));
    EXPECT_EQ (output.getSize(), 0u);
    EXPECT_EQ (getXmlFromCompressedBinary (bomb.getData(), (int) bomb.getSize()), nullptr);

    // The same inflater accepts it when allowed to grow that far.
    EXPECT_TRUE (StateDocument::inflateZlib (bomb.getData(), bomb.getSize(), output, (size_t) 25 << 20));
}

TEST (StateDocument, DeepNestingAndDtdsAreRefusedBeforeParsing)
{
    juce::String deep;
    for (int i = 0; i < 10000; ++i)
        deep << "<a>";

    struct Case
    {
        const char* why;
        juce::String text;
        bool safe;
    };

    const Case cases[] = {
        { "a flat document", "<?xml version=\"1.0\"?><r a=\"1\"><p b=\"2\"/><q></q></r>", true },
        { "quoted '>' and '/' inside attribute values", "<r a=\"x>y/\" b='</r>'><p/></r>", true },
        { "comments and CDATA with tags inside", "<r><!-- <a><a><a> --><![CDATA[<b><b>]]></r>", true },
        { "10000 open tags", deep, false },
        { "a DTD with entities", "<!DOCTYPE r [<!ENTITY a \"&b;&b;\">]><r>&a;</r>", false },
        { "a lower-case doctype", "<!doctype r><r/>", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (StateDocument::isSafeToParse (c.text), c.safe) << c.why;
        if (! c.safe)
            EXPECT_EQ (StateDocument::parseText (c.text), nullptr) << c.why;
    }

    // Exactly at the depth limit still parses.
    juce::String atLimit, closing;
    for (int i = 0; i < StateDocument::maxStateDocumentDepth; ++i)
    {
        atLimit << "<a>";
        closing << "</a>";
    }
    EXPECT_NE (StateDocument::parseText (atLimit + closing), nullptr);
    EXPECT_EQ (StateDocument::parseText ("<a>" + atLimit + closing + "</a>"), nullptr);
}

TEST (StateDocument, IntegerAttributesReadLikeJuceWithoutOverflow)
{
    struct Case
    {
        const char* text;
        int expected;
    };

    const Case cases[] = {
        { "42", 42 },
        { "  -7", -7 },
        { "+12", 12 },
        { "12abc", 12 },
        { "abc", 0 },
        { "", 0 },
        { "2147483647", 2147483647 },
        { "99999999999999999999999", 2147483647 },
        { "-99999999999999999999999", (int) 0x80000000 },
    };

    for (const auto& c : cases)
    {
        juce::XmlElement e ("e");
        e.setAttribute ("v", c.text);
        EXPECT_EQ (readIntegerAttribute (e, "v", -1), c.expected) << c.text;
    }

    juce::XmlElement e ("e");
    EXPECT_EQ (readIntegerAttribute (e, "missing", -1), -1);
}

TEST (StateDocument, FileWritesReplaceAtomically)
{
    const auto folder = juce::File::createTempFile ("kr-state-write");
    folder.createDirectory();
    const auto target = folder.getChildFile ("p.xml");

    juce::XmlElement first ("kvx");
    first.setAttribute ("v", 1);
    ASSERT_TRUE (StateDocument::writeToFile (first, target));
    EXPECT_EQ (target.loadFileAsString(), StateDocument::toText (first));

    juce::XmlElement second ("kvx");
    second.setAttribute ("v", 2);
    ASSERT_TRUE (StateDocument::writeToFile (second, target));
    EXPECT_EQ (target.loadFileAsString(), StateDocument::toText (second));

    // Only the target is left: no temporary file beside it.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    // A write into a missing folder fails.
    EXPECT_FALSE (StateDocument::writeToFile (second, folder.getChildFile ("missing/p.xml")));
    folder.deleteRecursively();
}
