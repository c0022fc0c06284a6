// The sizes an editor takes: the drawable limit (2^28 device pixels, worked
// out by hand below), the limits hosts are told at device scales 1 and 2, a
// size too large to draw never laid out, and a size set past the constrainer
// (as a plug-in wrapper sets the host's size) brought to the rules: the
// wrapper hears of it, a host that takes the size ends there, and one that
// puts its own size back keeps it without an endless exchange.
#include "TitleBarTestSupport.h"

#include <chrome/EditorSizeConstrainer.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace titlebartest;

namespace
{
using Size = juce::Point<int>;
// The limit counts device pixels, so the checks multiply width and height by the scale twice. They
// work in double because the scale may be fractional.
constexpr double twoToThe28 = 268435456.0;

// The product rule of these tests: at least half as high as wide, like a
// product rule that grows the height; replaceable per test.
struct RuledSizes : public EditorSizeConstrainer
{
    using EditorSizeConstrainer::EditorSizeConstrainer;

    // Changes the proposed bounds in place. A test may replace the rule, and an empty one leaves
    // the bounds as they came.
    void applySizeRule (juce::Rectangle<int>& bounds) const override
    {
        if (rule)
            rule (bounds);
    }

    // The default rule only grows the height: 1300 x 400 becomes 1300 x 650, while 1300 x 700
    // stays. The halving is integer division, so a width of 287 asks for a height of 143.
    std::function<void (juce::Rectangle<int>&)> rule = [] (juce::Rectangle<int>& b)
    { b.setHeight (juce::jmax (b.getHeight(), b.getWidth() / 2)); };
};

// An editor as the products write them: its own constrainer, the drawable
// limit first in resized, and a record of every size it was laid out at.
class SizedEditor : public juce::AudioProcessorEditor
{
public:
    // The constrainer is set before the first size, and that size, 1150 x 575, just meets the
    // default rule. The record is cleared last, so a test sees only the layouts it causes itself.
    explicit SizedEditor (TinyProduct& product)
        : juce::AudioProcessorEditor (product),
          sizes (*this, product.getPluginState())
    {
        setResizable (true, false);
        setConstrainer (&sizes);
        setSize (1150, 575);
        laidOut.clear();
    }

    void resized() override
    {
        // A true result ends this pass before anything is recorded, so a size over the limit never
        // enters the record. The tests rely on this to tell a size that was merely set from one
        // that was laid out.
        if (sizes.limitToDrawableSize())
            return;
        laidOut.push_back ({ getWidth(), getHeight() });
    }

    Size size() const { return { getWidth(), getHeight() }; }

    // Gives 0 when nothing was laid out, so an upper bound on it also holds for an empty record. A
    // test that needs a layout to have happened must check the record as well.
    int largestSideLaidOut() const
    {
        int largest = 0;
        for (const auto& s : laidOut)
            largest = juce::jmax (largest, s.x, s.y);
        return largest;
    }

    RuledSizes sizes;
    std::vector<Size> laidOut;
};

// A plug-in wrapper as JUCE's VST3 one works: the host's size goes to the
// editor from the wrapper's resized, where a change the editor makes to itself
// is not seen; a change of the editor's own later goes to the host, which
// either takes it or puts its own size back (a host answering the request by
// setting the view's size again).
class FakeWrapper : public juce::Component
{
public:
    // Decides how childBoundsChanged answers a size the editor took by itself: the wrapper follows
    // the editor, or forces its own size on it again.
    enum class Host
    {
        takesTheSize,
        putsItsSizeBack
    };

    FakeWrapper (juce::Component& editorToHold, Host hostKind)
        : editor (editorToHold),
          host (hostKind)
    {
        addAndMakeVisible (editor);
    }

    // The editor is not owned here. The tests declare the wrapper after the editor, so the wrapper
    // goes first and lets go of a child that still exists.
    ~FakeWrapper() override { removeAllChildren(); }

    /** The host setting the view's size. */
    void hostSets (int width, int height) { setSize (width, height); }

    // Passes the wrapper's size down to the editor. The two flags keep this method and
    // childBoundsChanged from answering each other: each is raised while one side sets the other,
    // and silences the call that comes back.
    void resized() override
    {
        // Here the wrapper is just taking over the editor's size, so the editor already has it.
        if (resizingParent)
            return;
        // The flag stays up for the whole setBounds call, including a smaller size the editor
        // takes inside it. After a host size of 24000 x 24000 the editor is at 16384 x 16384, the
        // wrapper still at 24000 x 24000, and no request is recorded.
        const juce::ScopedValueSetter<bool> scope (resizingChild, true);
        editor.setBounds (getLocalBounds());
    }

    void childBoundsChanged (juce::Component*) override
    {
        if (resizingChild)
            return;
        // Recorded before the host answers, so the list holds what the editor asked for even when
        // the host refuses it.
        requests.push_back ({ editor.getWidth(), editor.getHeight() });
        if (host == Host::takesTheSize)
        {
            const juce::ScopedValueSetter<bool> scope (resizingParent, true);
            setSize (editor.getWidth(), editor.getHeight());
        }
        else
        {
            // The wrapper's own size has not changed, so setting it again would not trigger a
            // layout; resized is called directly. It raises resizingChild, so the editor going
            // back from 1300 x 650 to 1300 x 400 does not count as another request.
            resized();
        }
    }

    Size size() const { return { getWidth(), getHeight() }; }

    juce::Component& editor;
    Host host;
    std::vector<Size> requests;
    bool resizingChild = false, resizingParent = false;
};

// Message-loop turns in which nothing more may happen.
void letItSettle()
{
    // Corrections arrive on later message turns, so a list of requests is compared in full only
    // after this wait; a surplus request would have shown up by then.
    krtest::pumpMessagesFor (60);
}
} // namespace

//==============================================================================
TEST (EditorSizeConstrainer, TheLargestDrawableSideIsSixteenThousandThreeHundredEightyFourOverTheDeviceScale)
{
    // The expected sides are rounded down. At 1.5, a side of 10923 would be 16384.5 device pixels,
    // just over the limit.
    const struct
    {
        float scale;
        int side;
        const char* why;
    } rows[] = {
        { 1.0f, 16384, "sqrt (2^28) = 16384" },
        { 2.0f, 8192, "8192^2 x 4 = 2^28" },
        { 1.5f, 10922, "16384 / 1.5 = 10922.7" },
        { 1.25f, 13107, "16384 / 1.25 = 13107.2" },
        { 3.0f, 5461, "16384 / 3 = 5461.3" },
        { 0.5f, 32767, "32768 at scale 0.5, held to the stored fields' 32767" },
        { 0.0f, 16384, "no scale counts as 1" },
        { std::nanf (""), 16384, "nor does one that is not a number" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.why);
        const int side = EditorSizeConstrainer::getMaximumSide (row.scale);
        EXPECT_EQ (side, row.side);
        // A comparison with NaN is false, so the NaN row falls back to 1 just as the zero row
        // does.
        const double s = row.scale > 0.0f ? (double) row.scale : 1.0;
        EXPECT_LE ((double) side * side * s * s, twoToThe28);
        EXPECT_TRUE (EditorSizeConstrainer::isDrawable (side, side, row.scale));
        // The limit holds for each side, not just for the area: 10923 x 10922 at 1.5 comes to
        // 268427263.5 device pixels, below 2^28, and must still be refused. The row capped at
        // 32767 is exempt, because there the stored field and not the drawing limit sets the side.
        EXPECT_FALSE (EditorSizeConstrainer::isDrawable (side + 1, side, row.scale) && side < 32767);
    }
}

TEST (EditorSizeConstrainer, ASizeTooLargeToDrawIsScaledDownInProportion)
{
    // The longer side is brought to the maximum and the other follows, rounded down. In the last
    // row 1 x 16384 / 32767 is about 0.5, which would become 0 without the floor of one pixel.
    const struct
    {
        int width, height;
        float scale;
        int expectedWidth, expectedHeight;
        const char* why;
    } rows[] = {
        { 24000, 24000, 1.0f, 16384, 16384, "a square over the limit becomes the largest square" },
        { 24000, 12000, 1.0f, 16384, 8192, "2:1 stays 2:1" },
        { 12000, 24000, 1.0f, 8192, 16384, "1:2 stays 1:2" },
        { 16384, 16384, 1.0f, 16384, 16384, "the largest square stays" },
        { 16384, 16384, 2.0f, 8192, 8192, "at scale 2 half as large each way" },
        { 10000, 3000, 2.0f, 8192, 2457, "3000 x 8192 / 10000 = 2457.6" },
        { 1150, 430, 1.0f, 1150, 430, "a size that can be drawn stays" },
        { 32767, 1, 1.0f, 16384, 1, "never below one pixel" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.why);
        // The position 7, 9 must come through unchanged; only the size is limited.
        const auto limited = EditorSizeConstrainer::limitToDrawable ({ 7, 9, row.width, row.height }, row.scale);
        EXPECT_EQ (limited, juce::Rectangle<int> (7, 9, row.expectedWidth, row.expectedHeight));
        const double s = row.scale;
        EXPECT_LE ((double) limited.getWidth() * limited.getHeight() * s * s, twoToThe28);
    }
}

TEST (EditorSizeConstrainer, TheDeviceScaleMultipliesTheEditorsScaleFactorAndItsParentsTransforms)
{
    juce::Component parent, editor;
    parent.addAndMakeVisible (editor);
    // Neither component is in a window, so the expected base scale is the primary display's, or 1
    // where there is no display.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const float displayScale = display != nullptr ? (float) display->scale : 1.0f;

    EXPECT_FLOAT_EQ (EditorSizeConstrainer::getDeviceScaleOf (editor), displayScale);
    editor.setTransform (juce::AffineTransform::scale (1.5f));
    EXPECT_FLOAT_EQ (EditorSizeConstrainer::getDeviceScaleOf (editor), 1.5f * displayScale);
    parent.setTransform (juce::AffineTransform::scale (2.0f));
    // Both transforms count: 1.5 on the editor times 2 on its parent.
    EXPECT_FLOAT_EQ (EditorSizeConstrainer::getDeviceScaleOf (editor), 3.0f * displayScale);
    parent.removeAllChildren();
}

//==============================================================================
TEST (EditorSizeConstrainer, HostsAreToldAQuarterOfTheDefaultAndWhatCanBeDrawnAtTheEditorsScale)
{
    TinyProduct product;
    SizedEditor editor (product);
    EXPECT_EQ (editor.getConstrainer(), &editor.sizes);

    // The last row returns to scale 1, so the maximum has to rise again and not only shrink. The
    // minimum, 287 x 107 after integer division, does not depend on the scale.
    const struct
    {
        float scaleFactor;
        int maximum;
    } rows[] = { { 1.0f, 16384 }, { 2.0f, 8192 }, { 1.5f, 10922 }, { 1.0f, 16384 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.scaleFactor);
        editor.setScaleFactor (row.scaleFactor);
        EXPECT_EQ (editor.sizes.getMinimumWidth(), 1150 / 4);
        EXPECT_EQ (editor.sizes.getMinimumHeight(), 430 / 4);
        EXPECT_EQ (editor.sizes.getMaximumWidth(), row.maximum);
        EXPECT_EQ (editor.sizes.getMaximumHeight(), row.maximum);
    }
}

TEST (EditorSizeConstrainer, TheDrawableLimitAppliesAfterTheProductRule)
{
    TinyProduct product;
    SizedEditor editor (product);
    // Twice as high as wide, so a width within the limit can still lead to a height beyond it.
    editor.sizes.rule = [] (juce::Rectangle<int>& b) { b.setHeight (2 * b.getWidth()); };

    const struct
    {
        juce::Rectangle<int> proposed, expected;
        const char* why;
    } rows[] = {
        { { 0, 0, 1000, 100 }, { 0, 0, 1000, 2000 }, "the rule alone" },
        { { 0, 0, 10000, 100 }, { 0, 0, 8192, 16384 }, "the rule's 10000 x 20000, then limited in proportion" },
        { { 0, 0, 30000, 100 }, { 0, 0, 8192, 16384 }, "limited first (16384 x 54), the rule, limited again" },
    };
    for (const auto& row : rows)
    {
        auto bounds = row.proposed;
        // The flags stand for a drag of the bottom right corner: top and left stay put, bottom and
        // right move.
        editor.sizes.checkBounds (bounds, editor.getBounds(), {}, false, false, true, true);
        EXPECT_EQ (bounds, row.expected) << row.why;
    }
}

TEST (EditorSizeConstrainer, ASizeTooLargeToDrawIsNeverLaidOut)
{
    TinyProduct product;

    {
        SCOPED_TRACE ("set directly");
        SizedEditor editor (product);
        // setBounds does not ask the constrainer, so only the check in resized can stop this size.
        editor.setBounds (0, 0, 24000, 24000);
        EXPECT_EQ (editor.size(), Size (16384, 16384));
        EXPECT_LE (editor.largestSideLaidOut(), 16384);
        EXPECT_FALSE (editor.laidOut.empty());
    }
    {
        SCOPED_TRACE ("a host's size through a wrapper");
        SizedEditor editor (product);
        FakeWrapper wrapper (editor, FakeWrapper::Host::takesTheSize);
        wrapper.hostSets (24000, 24000);
        EXPECT_EQ (editor.size(), Size (16384, 16384));
        EXPECT_LE (editor.largestSideLaidOut(), 16384);
    }
    {
        SCOPED_TRACE ("a content scale of 2 on a large editor");
        SizedEditor editor (product);
        // At scale 1 this size can be drawn and is laid out, so the record is cleared before the
        // scale changes. At scale 2 a side may be 8192 at most, though nobody has set a new size.
        editor.setSize (10000, 10000);
        editor.laidOut.clear();
        editor.setScaleFactor (2.0f);
        EXPECT_EQ (editor.size(), Size (8192, 8192)) << "at once, before anything can draw it";
        EXPECT_LE (editor.largestSideLaidOut(), 8192);
    }
}

TEST (EditorSizeConstrainer, TheWrapperHearsOfALimitTakenWhileItSetTheSize)
{
    TinyProduct product;
    SizedEditor editor (product);
    FakeWrapper wrapper (editor, FakeWrapper::Host::takesTheSize);
    wrapper.hostSets (24000, 24000);
    EXPECT_EQ (editor.size(), Size (16384, 16384));
    EXPECT_TRUE (wrapper.requests.empty()) << "not while the wrapper sets the size";

    // Until this turn the wrapper still has the 24000 x 24000 it was given; the request is what
    // brings it to the editor's size.
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ! wrapper.requests.empty(); }));
    EXPECT_EQ (wrapper.size(), Size (16384, 16384));
    letItSettle();
    EXPECT_EQ (wrapper.requests, (std::vector<Size> { { 16384, 16384 } }));
}

TEST (EditorSizeConstrainer, ASizeBreakingTheProductRuleIsAskedForOnTheNextTurn)
{
    TinyProduct product;
    SizedEditor editor (product);
    FakeWrapper wrapper (editor, FakeWrapper::Host::takesTheSize);

    wrapper.hostSets (1300, 400);
    EXPECT_EQ (editor.size(), Size (1300, 400)) << "laid out at the host's size first";
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return editor.size() == Size (1300, 650); }));
    EXPECT_EQ (wrapper.size(), Size (1300, 650));
    letItSettle();
    EXPECT_EQ (wrapper.requests, (std::vector<Size> { { 1300, 650 } })) << "one request, taken";
    EXPECT_EQ (editor.laidOut.back(), Size (1300, 650));
}

TEST (EditorSizeConstrainer, AHostThatPutsItsSizeBackKeepsItAfterOneRequest)
{
    // In both rows the host's size goes back to the editor. 1300 x 400 can be drawn and stays, and
    // the same size returning must not start a second correction. 24000 x 24000 is cut again
    // inside resized, so the editor ends at the size it requested.
    const struct
    {
        Size asked, requested, endsAt;
        const char* why;
    } rows[] = {
        { { 1300, 400 }, { 1300, 650 }, { 1300, 400 }, "the product rule: the host's size stays" },
        { { 24000, 24000 }, { 16384, 16384 }, { 16384, 16384 }, "the drawable limit holds against the host" },
    };
    TinyProduct product;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.why);
        SizedEditor editor (product);
        FakeWrapper wrapper (editor, FakeWrapper::Host::putsItsSizeBack);
        wrapper.hostSets (row.asked.x, row.asked.y);
        ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return ! wrapper.requests.empty(); }));
        letItSettle();
        EXPECT_EQ (wrapper.requests, (std::vector<Size> { row.requested })) << "one request";
        EXPECT_EQ (editor.size(), row.endsAt);
        EXPECT_LE (editor.largestSideLaidOut(), 16384);
    }
}

TEST (EditorSizeConstrainer, TheSameSizeFromTheHostAfterAnotherIsCorrectedAgain)
{
    TinyProduct product;
    SizedEditor editor (product);
    FakeWrapper wrapper (editor, FakeWrapper::Host::takesTheSize);

    wrapper.hostSets (1300, 400);
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return editor.size() == Size (1300, 650); }));
    // The height is above the 650 the rule asks for, so no request may follow. This different size
    // in between is what makes the next 1300 x 400 count as new.
    wrapper.hostSets (1300, 700);
    letItSettle();
    EXPECT_EQ (editor.size(), Size (1300, 700)) << "a size keeping the rule stays";

    wrapper.hostSets (1300, 400);
    ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return editor.size() == Size (1300, 650); }));
    // Two entries: one for each 1300 x 400, none for 1300 x 700.
    EXPECT_EQ (wrapper.requests, (std::vector<Size> { { 1300, 650 }, { 1300, 650 } }));
}

TEST (EditorSizeConstrainer, TheStoredSizeIsAppliedThroughTheRulesAndTheLimit)
{
    TinyProduct product;
    SizedEditor editor (product);
    auto& state = product.getPluginState();

    // In the last row the minimum first gives 287 x 107, then the rule raises the height to 287 /
    // 2 = 143.
    const struct
    {
        int storedWidth, storedHeight;
        Size expected;
        const char* why;
    } rows[] = {
        { 1300, 800, { 1300, 800 }, "a size keeping the rule" },
        { 1300, 400, { 1300, 650 }, "the rule" },
        { 24000, 24000, { 16384, 16384 }, "the drawable limit" },
        { 100, 50, { 287, 143 }, "a quarter of the default, then the rule" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.why);
        state.setGuiSize (row.storedWidth, row.storedHeight);
        // The size is checked right after this call with no message turn between, unlike a host's
        // size, which is corrected later.
        editor.sizes.applyStoredSize();
        EXPECT_EQ (editor.size(), row.expected);
        EXPECT_LE (editor.largestSideLaidOut(), 16384);
    }
}
