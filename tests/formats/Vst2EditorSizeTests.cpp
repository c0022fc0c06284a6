// Each product's VST2 library as a VST2 host sees its editor's size: the
// rectangle it reports (effEditGetRect) after a settings file or a state chunk
// carrying a size, and after a content scale of 2 (effVendorSpecific "PreS"
// "AeCs"). A VST2 host has no call that sets the editor's size; it learns the
// size from this rectangle and from the plug-in's own resize requests.
#include "Vst2Library.h"

#include <pluginterfaces/fst/aeffectx.h>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <ostream>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace
{
struct Product
{
    const char* name;
    const char* library;
    int defaultWidth, defaultHeight;
    bool heightRule; // Bassoria: height between w x 430 / 1150 and 0.92 w
};

const Product products[] = {
#ifdef KR_VST2_Bassoria
    { "KR_Bassoria_v1", KR_VST2_Bassoria, 1150, 430, true },
#endif
#ifdef KR_VST2_Larynth
    { "KR_Larynth_v4", KR_VST2_Larynth, 900, 600, false },
#endif
#ifdef KR_VST2_Bandeon
    { "KR_Bandeon_v1", KR_VST2_Bandeon, 800, 500, false },
#endif
#ifdef KR_VST2_Phasoscope
    { "KR_Phasoscope_v1", KR_VST2_Phasoscope, 1000, 480, false },
#endif
};

void PrintTo (const Product& product, std::ostream* out)
{
    *out << product.name;
}

struct Effect : public krtest::Vst2Library
{
    explicit Effect (const char* path) : krtest::Vst2Library (path, true) {}

    /** The editor's rectangle as the host reads it, as width and height. */
    juce::Point<int> editorSize()
    {
        ERect* rect = nullptr;
        if (call (effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            return {};
        return { rect->right - rect->left, rect->bottom - rect->top };
    }

    void setContentScale (float scale)
    {
        call (effVendorSpecific, krtest::fourCharacterCode ("PreS"), krtest::fourCharacterCode ("AeCs"), nullptr, scale);
    }

    /** The bank chunk's document. */
    std::unique_ptr<juce::XmlElement> bank()
    {
        void* data = nullptr;
        const auto size = call (effGetChunk, 0, 0, &data);
        if (size <= 0 || data == nullptr)
            return {};
        juce::MemoryInputStream raw (data, (size_t) size, false);
        juce::GZIPDecompressorInputStream unzipped (raw);
        return juce::parseXML (unzipped.readEntireStreamAsString());
    }
};

void setGuiSize (juce::XmlElement& document, int width, int height)
{
    if (auto* preferences = document.getChildByName ("GuiPreferences"))
    {
        preferences->setAttribute ("guiWidth", width);
        preferences->setAttribute ("guiHeight", height);
    }
}

juce::MemoryBlock compressed (const juce::XmlElement& document)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        juce::GZIPCompressorOutputStream zlib (out); // zlib format (RFC 1950)
        zlib << document.toString();
    }
    return block;
}

class Vst2EditorSize : public ::testing::TestWithParam<Product>
{
protected:
    juce::File settingsFile() const
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .getChildFile (".config/Kestrune")
            .getChildFile (juce::String (GetParam().name) + "_settings.xml");
    }

    void TearDown() override { settingsFile().deleteFile(); }

    /** The product's bank with the given editor size, as its settings file. */
    void writeSettingsWithSize (int width, int height)
    {
        std::unique_ptr<juce::XmlElement> document;
        {
            Effect writer (GetParam().library);
            ASSERT_NE (writer.effect, nullptr) << dlerror();
            document = writer.bank();
        }
        ASSERT_NE (document, nullptr);
        ASSERT_NE (document->getChildByName ("GuiPreferences"), nullptr);
        setGuiSize (*document, width, height);
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (document->writeTo (settingsFile()));
    }

    // 24000 x 24000 asked at scale 1: sqrt (2^28) = 16384 a side; Bassoria's
    // rule keeps the height of that width at int (0.92 x 16384) = 15073.
    juce::Point<int> limitFor24000() const
    {
        return GetParam().heightRule ? juce::Point<int> (16384, 15073) : juce::Point<int> (16384, 16384);
    }
};
} // namespace

TEST_P (Vst2EditorSize, ASettingsFileSizeIsReportedWithinTheRulesAndWhatCanBeDrawn)
{
    const auto& product = GetParam();
    struct Row
    {
        const char* why;
        int width, height;
        juce::Point<int> expected;
    };
    std::vector<Row> rows { { "too large to draw", 24000, 24000, limitFor24000() } };
    if (product.heightRule)
    {
        rows.push_back ({ "below the default aspect: grows to int (1300 x 430 / 1150)", 1300, 430, { 1300, 486 } });
        rows.push_back ({ "above 0.92 w: shrinks to int (1150 x 0.92)", 1150, 1200, { 1150, 1058 } });
        rows.push_back ({ "below the smallest: a quarter of the default each way", 100, 50, { 287, 107 } });
    }
    rows.push_back ({ "the default size", product.defaultWidth, product.defaultHeight, { product.defaultWidth, product.defaultHeight } });

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.why);
        writeSettingsWithSize (row.width, row.height);
        Effect effect (product.library);
        ASSERT_NE (effect.effect, nullptr);
        EXPECT_EQ (effect.editorSize(), row.expected);
    }
}

TEST_P (Vst2EditorSize, AStateChunkWithASizeTooLargeToDrawIsReportedWithinTheLimit)
{
    Effect effect (GetParam().library);
    ASSERT_NE (effect.effect, nullptr) << dlerror();
    auto document = effect.bank();
    ASSERT_NE (document, nullptr);
    setGuiSize (*document, 24000, 24000);
    auto chunk = compressed (*document);
    effect.call (effSetChunk, 0, (VstIntPtr) chunk.getSize(), chunk.getData());
    EXPECT_EQ (effect.editorSize(), limitFor24000());
}

TEST_P (Vst2EditorSize, AContentScaleOfTwoKeepsTheEditorWithinWhatCanBeDrawn)
{
    writeSettingsWithSize (10000, 10000);
    Effect effect (GetParam().library);
    ASSERT_NE (effect.effect, nullptr);
    const auto atScaleOne = effect.editorSize();
    EXPECT_EQ (atScaleOne, GetParam().heightRule ? juce::Point<int> (10000, 9200) : juce::Point<int> (10000, 10000));

    // 8192 x 8192 logical pixels at scale 2: 16384 x 16384 device pixels,
    // 2^28; Bassoria's 8192 x int (9200 x 8192 / 10000) = 8192 x 7536.
    effect.setContentScale (2.0f);
    EXPECT_EQ (effect.editorSize(), GetParam().heightRule ? juce::Point<int> (16384, 15072) : juce::Point<int> (16384, 16384));
}

INSTANTIATE_TEST_SUITE_P (Products, Vst2EditorSize, ::testing::ValuesIn (products),
                          [] (const ::testing::TestParamInfo<Product>& info) { return std::string (info.param.name).substr (3); });
