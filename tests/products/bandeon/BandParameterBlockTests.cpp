// Whole-band operations on a real processor: copying one band into another,
// copying a band to the process-wide parameter clipboard and pasting it back
// (also into a second processor), and resetting a band, counting what the host
// and the listeners are told.
#include <bandeon/BandeonProcessor.h>
#include <core/PluginParameterClipboard.h>

#include <common/MessagePump.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
// copyToClipboard files a band under this source name: hasValues is true for it after a copy, and
// hasEntry must be false for it before the first one.
const juce::String bandSource { "BandParameters" };

// Counts host notifications per parameter index (what the host would see).
struct HostNotificationCounter : juce::AudioProcessorListener
{
    // Registers a raw pointer with the processor, so a counter must be declared after its
    // processor: locals die in reverse order, and the destructor still needs the processor to
    // unregister.
    explicit HostNotificationCounter (juce::AudioProcessor& p)
        : processor (p)
    {
        processor.addListener (this);
    }
    ~HostNotificationCounter() override { processor.removeListener (this); }

    // Keyed by the host's parameter index, not by block position; the new value is ignored because
    // only the number of notifications matters. A first notification creates its map entry at 0
    // and then raises it to 1.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++counts[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int total() const
    {
        int n = 0;
        for (const auto& [index, count] : counts)
            n += count;
        return n;
    }

    juce::AudioProcessor& processor;
    std::map<int, int> counts;
};

struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// The 22 parameters of a block in clipboard order, written out by hand from
// the record's fields (not through the block's own iteration).
std::vector<PluginParameter*> blockOrder (const BandParameterSet& b)
{
    // Positions 0 to 11 are the band's common values, 12 to 16 the first curve and 17 to 21 the
    // second, so position 18 is ratio[1]. A null pointer stays in the list as an element, which
    // keeps all later positions in place here.
    return { b.makeup, b.attack, b.release, b.autoRelease, b.curveSelect, b.enable, b.midSide,
             b.saturationAmount, b.saturationDrive, b.externalSideChain, b.compDrive, b.compLink,
             b.threshold[0], b.ratio[0], b.range[0], b.mode[0], b.knee[0],
             b.threshold[1], b.ratio[1], b.range[1], b.mode[1], b.knee[1] };
}

// A step other than the current one, inside the parameter's range.
juce::uint16 otherStep (const PluginParameter& p)
{
    // Wraps at the top: with 2 steps, 0 gives 1 and 1 gives 0. The result differs from the current
    // step only if the parameter has at least two steps.
    return (juce::uint16) ((p.getStepIndex() + 1) % p.numSteps);
}

void deliverPendingChangeMessages()
{
    // Change messages are delivered asynchronously by the message loop. Without these 20 ms a
    // listener count of 0 would prove nothing, as the message could still be waiting.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

TEST (BandParameterBlock, RecordHoldsTheTwentyTwoParametersInBlockOrder)
{
    BandeonProcessor processor;
    const auto& band = processor.getBand (3);
    const char* stems[] = { "Makeup", "Attack", "Release", "AutoRel", "Curve", "Enable", "MidSide", "SatAmount",
                            "SatDrive", "ExtSideChain", "ComDrive", "ComLink", "Thrb", "Ratb", "Rngb", "Modb", "Kneb",
                            "Thrb", "Ratb", "Rngb", "Modb", "Kneb" };
    const auto order = blockOrder (band);
    ASSERT_EQ (order.size(), 22u);
    for (size_t i = 0; i < order.size(); ++i)
    {
        ASSERT_NE (order[i], nullptr) << i;
        // Band index 3 carries the number 4 in its IDs, and the curve parameters add "c1" or "c2":
        // position 0 gives "Makeup4", position 12 "Thrb4c1" and position 17 "Thrb4c2".
        const auto expected = juce::String (stems[i]) + "4" + (i >= 12 ? "c" + juce::String (i < 17 ? 1 : 2) : juce::String());
        EXPECT_EQ (order[i]->getParameterID(), expected) << "position " << i;
    }
}

TEST (BandParameterBlock, PasteBeforeAnyCopyChangesAndNotifiesNothing)
{
    BandeonProcessor processor;
    auto& clipboard = processor.getParameterClipboard();
    // The clipboard is shared across the process, so this stops the test if a band entry is
    // already there; the paste would then have something to write.
    ASSERT_FALSE (clipboard.hasEntry (bandSource));

    HostNotificationCounter host (processor);
    ChangeCounter listener;
    clipboard.addChangeListener (&listener);

    auto& band = processor.getBand (3);
    std::vector<juce::uint16> before;
    for (auto* p : blockOrder (band))
        before.push_back (p->getStepIndex());

    band.pasteFromClipboard (clipboard);
    deliverPendingChangeMessages();

    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (blockOrder (band)[i]->getStepIndex(), before[i]);
    EXPECT_EQ (host.total(), 0);
    EXPECT_EQ (listener.count, 0);
    // The listener is a local and the clipboard holds a pointer to it, so it has to be removed
    // before the scope ends.
    clipboard.removeChangeListener (&listener);
}

TEST (BandParameterBlock, PasteWritesOnlyTheParametersThatChangedSinceTheCopy)
{
    BandeonProcessor processor;
    auto& clipboard = processor.getParameterClipboard();
    auto& band = processor.getBand (3);
    const auto order = blockOrder (band);

    std::vector<juce::uint16> copied;
    for (auto* p : order)
        copied.push_back (p->getStepIndex());
    band.copyToClipboard (clipboard);
    ASSERT_TRUE (clipboard.hasValues (bandSource));

    // Change positions 1 (attack), 9 (side chain) and 18 (ratio of curve 2).
    const std::vector<size_t> changed { 1, 9, 18 };
    for (auto i : changed)
        order[i]->setStepIndex (otherStep (*order[i]));

    // Created after the three edits, so that their own notifications are not counted and only the
    // paste is measured.
    HostNotificationCounter host (processor);
    band.pasteFromClipboard (clipboard);

    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ (order[i]->getStepIndex(), copied[i]) << "position " << i;

    // A total of 3 together with exactly one notification for each of the three indices leaves
    // none for the other 19 parameters.
    EXPECT_EQ (host.total(), (int) changed.size());
    for (auto i : changed)
        EXPECT_EQ (host.counts[order[i]->getParameterIndex()], 1) << "position " << i;
}

TEST (BandParameterBlock, ASecondUnchangedCopySendsNoChangeMessage)
{
    BandeonProcessor processor;
    auto& clipboard = processor.getParameterClipboard();
    ChangeCounter listener;
    clipboard.addChangeListener (&listener);
    auto& band = processor.getBand (5);

    band.copyToClipboard (clipboard);
    deliverPendingChangeMessages();
    EXPECT_EQ (listener.count, 1) << "22 stores before delivery coalesce into one message";

    // The same 22 steps are stored again. The previous message has already been delivered, so a
    // new one could not hide by merging with it.
    band.copyToClipboard (clipboard);
    deliverPendingChangeMessages();
    EXPECT_EQ (listener.count, 1);

    band.makeup->setStepIndex (otherStep (*band.makeup));
    band.copyToClipboard (clipboard);
    deliverPendingChangeMessages();
    EXPECT_EQ (listener.count, 2) << "one changed step is a change";
    clipboard.removeChangeListener (&listener);
}

TEST (BandParameterBlock, ResetWritesOnlyTheParametersAwayFromTheirDefault)
{
    BandeonProcessor processor;
    auto& band = processor.getBand (2);
    const auto order = blockOrder (band);
    // Makeup, saturation amount, the first curve's ratio and the second curve's knee: positions
    // from the common part and from both curves.
    const std::vector<size_t> moved { 0, 7, 13, 21 };
    // Counts on from the default step, not from the current one, so the parameter is off its
    // default whatever the band started with.
    for (auto i : moved)
        order[i]->setStepIndex ((juce::uint16) ((order[i]->getDefaultStepIndex() + 1) % order[i]->numSteps));

    HostNotificationCounter host (processor);
    band.resetToDefaults();

    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ (order[i]->getStepIndex(), order[i]->getDefaultStepIndex()) << "position " << i;
    EXPECT_EQ (host.total(), (int) moved.size());
}

TEST (BandParameterBlock, CopyFromGivesEveryParameterTheSourceStep)
{
    BandeonProcessor processor;
    auto& source = processor.getBand (1);
    auto& target = processor.getBand (2);
    for (auto* p : blockOrder (source))
        p->setStepIndex (otherStep (*p));

    // The source was moved first, so two bands that start out alike cannot pass the comparison
    // without a copy having happened.
    target.copyFrom (source);
    const auto from = blockOrder (source);
    const auto to = blockOrder (target);
    for (size_t i = 0; i < from.size(); ++i)
        EXPECT_EQ (to[i]->getStepIndex(), from[i]->getStepIndex()) << "position " << i;
}

TEST (BandParameterBlock, ANullGapShiftsLaterPositionsConsistentlyForCopyAndPaste)
{
    BandeonProcessor processor;
    auto& clipboard = processor.getParameterClipboard();

    // Band 4 and band 6 without their attack pointer (position 1).
    BandParameterSet source = processor.getBand (4);
    // These are copies of the records, but their pointers still lead to the processor's
    // parameters. Clearing attack in them leaves the processor's own bands complete, while copy
    // and paste act on the real values.
    BandParameterSet target = processor.getBand (6);
    source.attack = nullptr;
    target.attack = nullptr;

    for (auto* p : blockOrder (processor.getBand (4)))
        p->setStepIndex (otherStep (*p));
    source.copyToClipboard (clipboard);

    // 21 pairs: release went to position 1, the last knee to 20; nothing at 21.
    ASSERT_EQ (clipboard.getNumEntries(), 1);
    const auto entry = clipboard.getEntry (0);
    EXPECT_EQ (entry.values.size(), 21);
    std::map<int, juce::uint16> stored;
    // Each stored item packs a block position and a step; unpacking them into a map lets the
    // checks look up positions regardless of the order of the items.
    for (auto item : entry.values)
        stored[ParameterClipboardEntry::getKey (item)] = ParameterClipboardEntry::getStep (item);
    // Uses count because operator[] would insert position 21 while asking for it.
    EXPECT_EQ (stored.count (21), 0u);
    EXPECT_EQ (stored[1], source.release->getStepIndex());
    EXPECT_EQ (stored[20], source.knee[1]->getStepIndex());

    const auto attackBefore = processor.getBand (6).attack->getStepIndex();
    target.pasteFromClipboard (clipboard);
    // Compares through the processor's complete bands, where attack is still at position 1. That
    // position is left out of the loop because the source's attack moved and the target's must
    // not.
    const auto from = blockOrder (processor.getBand (4));
    const auto to = blockOrder (processor.getBand (6));
    for (size_t i = 0; i < from.size(); ++i)
        if (i != 1)
            EXPECT_EQ (to[i]->getStepIndex(), from[i]->getStepIndex()) << "position " << i;
    EXPECT_EQ (to[1]->getStepIndex(), attackBefore) << "the gap is not written";
}
} // namespace
