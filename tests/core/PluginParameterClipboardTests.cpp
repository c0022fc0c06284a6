#include <core/PluginParameterClipboard.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
struct CountingListener : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

struct HostCounter : public juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}
    int count = 0;
};

std::vector<std::unique_ptr<PluginParameter>> makeBand()
{
    std::vector<std::unique_ptr<PluginParameter>> band;
    for (int i = 0; i < 4; ++i)
        band.push_back (std::make_unique<PluginParameter> ("b" + juce::String (i), "B", "", 101, 0.0f, 100.0f, 50.0f));
    return band;
}
} // namespace

TEST (PluginParameterClipboard, ItemsPackKeyAndStep)
{
    struct Case
    {
        int key;
        juce::uint16 step;
        juce::int64 item;
    };
    const Case cases[] = {
        { 0, 0, 0 },
        { 21, 7, (7ll << 32) | 21 },
        { -1, 65535, (65535ll << 32) | 0xffffffffll },
        { std::numeric_limits<int>::min(), 1, (1ll << 32) | 0x80000000ll },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (ParameterClipboardEntry::makeItem (c.key, c.step), c.item);
        EXPECT_EQ (ParameterClipboardEntry::getKey (c.item), c.key);
        EXPECT_EQ (ParameterClipboardEntry::getStep (c.item), c.step);
        EXPECT_EQ ((juce::uint64) c.item >> 48, 0u) << "bits 48..63 stay zero";
    }
}

TEST (PluginParameterClipboard, EntriesOutsideTheRangeAreTheDefaultEntry)
{
    PluginParameterClipboard clipboard;

    for (int index : { -1, 0, 1 })
    {
        const auto entry = clipboard.getEntry (index);
        EXPECT_EQ (entry.sourceId, "DefaultSourceID");
        EXPECT_TRUE (entry.values.isEmpty());
    }

    auto band = makeBand();
    clipboard.storeParameter (*band[0], 0, "BandParameters");
    ASSERT_EQ (clipboard.getNumEntries(), 1);
    EXPECT_EQ (clipboard.getEntry (0).sourceId, "BandParameters");
    EXPECT_EQ (clipboard.getEntry (1).sourceId, "DefaultSourceID") << "the entry count is outside too";
    EXPECT_EQ (clipboard.getEntry (-1).sourceId, "DefaultSourceID");
}

TEST (PluginParameterClipboard, CopyChangePasteRestoresOnlyWhatChanged)
{
    PluginParameterClipboard clipboard;
    CountingListener listener;
    clipboard.addChangeListener (&listener);

    auto band = makeBand();
    for (int i = 0; i < 4; ++i)
        band[(size_t) i]->setStepIndex ((juce::uint16) (10 * i));

    EXPECT_FALSE (clipboard.hasEntry ("BandParameters"));
    for (int i = 0; i < 4; ++i)
        clipboard.storeParameter (*band[(size_t) i], i, "BandParameters");
    clipboard.dispatchPendingMessages();
    EXPECT_EQ (listener.count, 1) << "several stores before delivery give one message";
    EXPECT_TRUE (clipboard.hasValues ("BandParameters"));
    EXPECT_EQ (clipboard.getEntry (0).values.size(), 4);

    // The same copy again replaces nothing and tells nobody.
    for (int i = 0; i < 4; ++i)
        clipboard.storeParameter (*band[(size_t) i], i, "BandParameters");
    clipboard.dispatchPendingMessages();
    EXPECT_EQ (listener.count, 1);

    band[1]->setStepIndex (77);
    band[3]->setStepIndex (88);

    HostCounter hostCounter;
    for (auto& p : band)
        p->addListener (&hostCounter);

    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (clipboard.recallParameter (*band[(size_t) i], i, "BandParameters"));

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (band[(size_t) i]->getStepIndex(), 10 * i);
    EXPECT_EQ (hostCounter.count, 2) << "parameters that had the copied step are not written";

    for (auto& p : band)
        p->removeListener (&hostCounter);

    // A later copy overwrites in place; the entry does not grow.
    band[2]->setStepIndex (5);
    clipboard.storeParameter (*band[2], 2, "BandParameters");
    EXPECT_EQ (clipboard.getEntry (0).values.size(), 4);
    EXPECT_EQ (ParameterClipboardEntry::getStep (clipboard.getEntry (0).values[2]), 5);

    clipboard.removeChangeListener (&listener);
}

TEST (PluginParameterClipboard, PasteWithoutCopyChangesNothing)
{
    PluginParameterClipboard clipboard;
    auto band = makeBand();
    band[0]->setStepIndex (3);

    EXPECT_FALSE (clipboard.recallParameter (*band[0], 0, "BandParameters"));
    EXPECT_EQ (band[0]->getStepIndex(), 3);

    clipboard.storeParameter (*band[1], 1, "Other");
    EXPECT_FALSE (clipboard.recallParameter (*band[0], 0, "Other")) << "no value at that position";
    EXPECT_FALSE (clipboard.recallParameter (*band[1], 1, "other")) << "source ids compare case-sensitively";
    EXPECT_FALSE (clipboard.hasValues ("BandParameters"));
}

TEST (PluginParameterClipboard, SharedBetweenInstancesOfAProcess)
{
    auto first = makeBand();
    auto second = makeBand();
    first[0]->setStepIndex (42);

    {
        juce::SharedResourcePointer<PluginParameterClipboard> instanceA;
        juce::SharedResourcePointer<PluginParameterClipboard> instanceB;

        instanceA->storeParameter (*first[0], 0, "BandParameters");
        instanceB->recallParameter (*second[0], 0, "BandParameters");
        EXPECT_EQ (second[0]->getStepIndex(), 42);

        CountingListener listener;
        instanceA->addChangeListener (&listener);
        instanceA->dispatchPendingMessages();
        listener.count = 0;
        instanceB->clearEntries();
        instanceA->dispatchPendingMessages();
        EXPECT_EQ (listener.count, 1) << "clearing is a change too";
        EXPECT_EQ (instanceA->getNumEntries(), 0);
        instanceA->removeChangeListener (&listener);
    }
}
