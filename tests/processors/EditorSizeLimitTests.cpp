// Every product editor against sizes too large to draw, by each way one comes
// in: a settings file, a host's state chunk (with the editor open and opened
// after), a host setting the size, and a content scale of 2 on a large editor.
// Each ends within 2^28 device pixels (16384 a side at scale 1, 8192 at 2),
// and no child of the editor is ever placed beyond that.
#include <bandeon/BandeonProcessor.h>
#include <bassoria/BassoriaProcessor.h>
#include <larynth/LarynthProcessor.h>
#include <phasoscope/PhasoscopeProcessor.h>

#include <core/state/ProgramFiles.h>
#include <core/state/PluginState.h>
#include <core/state/StateDocument.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace
{
using Size = juce::Point<int>;

// The size an editor takes for a request of 24000 x 24000 at scale 1: the
// largest square, sqrt (2^28) = 16384 a side; Bassoria's rule then keeps the
// height at int (0.92 x 16384) = 15073.
template <typename Product>
Size limitFor24000()
{
    return std::is_same_v<Product, BassoriaProcessor> ? Size (16384, 15073) : Size (16384, 16384);
}

Size sizeOf (const juce::Component& c)
{
    return { c.getWidth(), c.getHeight() };
}

// Records how far any child of the editor ever reaches: a layout at a size
// too large to draw shows as a child placed beyond where the layout at the
// limit places any.
class ChildReach : private juce::ComponentListener
{
public:
    explicit ChildReach (juce::Component& editorToWatch)
        : editor (editorToWatch)
    {
        for (auto* child : editor.getChildren())
        {
            child->addComponentListener (this);
            children.push_back (child);
        }
    }

    ~ChildReach() override
    {
        for (auto& child : children)
            if (child != nullptr)
                child->removeComponentListener (this);
    }

    int farthest = 0;

    /** How far the children reach now. */
    int reachNow() const
    {
        int reach = 0;
        for (auto* child : editor.getChildren())
            reach = juce::jmax (reach, child->getRight(), child->getBottom());
        return reach;
    }

private:
    void componentMovedOrResized (juce::Component& child, bool, bool) override
    {
        farthest = juce::jmax (farthest, child.getRight(), child.getBottom());
    }

    juce::Component& editor;
    std::vector<juce::Component::SafePointer<juce::Component>> children;
};

// The document of a state: its GuiPreferences get the given size.
void setGuiSizeIn (juce::XmlElement& document, int width, int height)
{
    auto* preferences = document.getChildByName ("GuiPreferences");
    ASSERT_NE (preferences, nullptr);
    preferences->setAttribute ("guiWidth", width);
    preferences->setAttribute ("guiHeight", height);
}

template <typename Product>
class EditorSizeLimit : public ::testing::Test
{
protected:
    void TearDown() override { getSettingsFile().deleteFile(); }
};

using Products = ::testing::Types<BassoriaProcessor, BandeonProcessor, LarynthProcessor, PhasoscopeProcessor>;
TYPED_TEST_SUITE (EditorSizeLimit, Products);
} // namespace

TYPED_TEST (EditorSizeLimit, ASettingsFileWithASizeTooLargeToDrawOpensEveryEditorWithinTheLimit)
{
    {
        TypeParam writer;
        ASSERT_TRUE (writer.getPluginState().saveToFile (0, true, getSettingsFile()));
    }
    auto document = juce::parseXML (getSettingsFile());
    ASSERT_NE (document, nullptr);
    setGuiSizeIn (*document, 24000, 24000);
    ASSERT_TRUE (document->writeTo (getSettingsFile()));

    TypeParam processor;
    ASSERT_EQ (processor.getPluginState().getGuiWidth(), 24000) << "the stored fields keep their range";
    for (int open = 0; open < 2; ++open)
    {
        SCOPED_TRACE (open == 0 ? "first open" : "opened again");
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (sizeOf (*editor), limitFor24000<TypeParam>());
    }
}

TYPED_TEST (EditorSizeLimit, AHostChunkWithASizeTooLargeToDrawIsAppliedWithinTheLimit)
{
    TypeParam processor;
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    auto document = getXmlFromStateChunk (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (document, nullptr);
    setGuiSizeIn (*document, 24000, 24000);
    ASSERT_TRUE (compressXmlToBlock (*document, chunk));

    {
        SCOPED_TRACE ("with the editor open");
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ChildReach reach (*editor);
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return sizeOf (*editor) != Size (processor.getPluginState().getDefaultGuiWidth(),
                                                                                         processor.getPluginState().getDefaultGuiHeight()); }));
        EXPECT_EQ (sizeOf (*editor), limitFor24000<TypeParam>());
        EXPECT_LE (reach.farthest, reach.reachNow());
        EXPECT_LE (reach.reachNow(), 16385) << "within a pixel of the editor's edge";
    }
    {
        SCOPED_TRACE ("opened after the chunk");
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        krtest::pumpMessagesFor (20);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        EXPECT_EQ (sizeOf (*editor), limitFor24000<TypeParam>());
    }
}

TYPED_TEST (EditorSizeLimit, AHostSizeTooLargeToDrawIsNeverLaidOut)
{
    TypeParam processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMaximumWidth(), 16384);
    EXPECT_EQ (constrainer->getMaximumHeight(), 16384);

    ChildReach reach (*editor);
    editor->setBounds (0, 0, 24000, 24000); // as a VST3 host's onSize sets it
    EXPECT_EQ (sizeOf (*editor), limitFor24000<TypeParam>());
    EXPECT_LE (reach.farthest, reach.reachNow());
    EXPECT_LE (reach.reachNow(), 16385) << "within a pixel of the editor's edge";
}

TYPED_TEST (EditorSizeLimit, AContentScaleOfTwoHalvesTheLimitAtOnce)
{
    TypeParam processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setBounds (0, 0, 10000, 10000);
    const auto atScaleOne = sizeOf (*editor);

    ChildReach reach (*editor);
    editor->setScaleFactor (2.0f); // as a wrapper applies a host's content scale
    auto* constrainer = editor->getConstrainer();
    EXPECT_EQ (constrainer->getMaximumWidth(), 8192);
    EXPECT_EQ (constrainer->getMaximumHeight(), 8192);
    // 8192 x 8192 x 2^2 = 2^28 device pixels; Bassoria's rule keeps the
    // height of a width of 8192 at most int (0.92 x 8192) = 7536.
    const Size expected = std::is_same_v<TypeParam, BassoriaProcessor> ? Size (8192, 7536) : Size (8192, 8192);
    EXPECT_EQ (sizeOf (*editor), expected) << "was " << atScaleOne.x << " x " << atScaleOne.y;
    EXPECT_LE (reach.farthest, reach.reachNow());
    EXPECT_LE (reach.reachNow(), 8193) << "within a pixel of the editor's edge";
}
