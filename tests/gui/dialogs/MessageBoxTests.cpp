/*
 * Checks the message box's layout, its buttons and above all its lifetime, which is shared between
 * two sides: the parent window shows the box as a child, while a unique pointer in Owner keeps it
 * alive. A click runs the callback and then detaches the box without deleting it; it is deleted
 * when the owner shows another or resets its pointer. Tests that dismiss a box use a plain JUCE
 * look-and-feel, so that it is gone at once and can be checked directly.
 */
#include <gui/dialogs/MessageBox.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include "ImageProbe.h"
#include "PeerMouse.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The owner of a box, as the title bar and the browser hold theirs: one unique
// pointer, the most recent box.
struct Owner
{
    // Declared before box, so the box is destroyed first, while its parent still exists.
    juce::Component window;
    std::unique_ptr<MessageBox> box;

    Owner (int w = 1000, int h = 600) { window.setSize (w, h); }

    MessageBox& show (bool hasCancel = true, const juce::String& third = "Later")
    {
        // The new box is built before the assignment deletes the old one, so for a moment both are
        // children of the window. References from earlier calls are dead afterwards.
        box = std::make_unique<MessageBox> ("File import error", "The file could not be read.", 20, &window, hasCancel, third);
        return *box;
    }
};
} // namespace

TEST (MessageBox, LaysOutTwentyByNineUnitsWithItsButtonsOnTheBottomRow)
{
    Owner owner;
    auto& box = owner.show();

    // One unit is the text height, 20: the box is 20 x 9 units, placed at (1000 - 400) / 2 = 300
    // and (600 - 180) / 2 = 210.
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (300, 210, 400, 180));
    EXPECT_EQ (box.getParentComponent(), &owner.window);
    EXPECT_TRUE (box.isVisible());
    EXPECT_TRUE (box.isAlwaysOnTop());
    // Buttons are 3 units by 1 and keep one unit of space to the bottom and the sides: 320 + 60 +
    // 20 = 400. The third is centred, (400 - 60) / 2 = 170.
    EXPECT_EQ (box.getOkButton()->getBounds(), juce::Rectangle<int> (320, 140, 60, 20));
    ASSERT_NE (box.getCancelButton(), nullptr);
    EXPECT_EQ (box.getCancelButton()->getBounds(), juce::Rectangle<int> (20, 140, 60, 20));
    ASSERT_NE (box.getThirdButton(), nullptr);
    EXPECT_EQ (box.getThirdButton()->getBounds(), juce::Rectangle<int> (170, 140, 60, 20));
    EXPECT_EQ (box.getOkButton()->getButtonText(), "OK");
    EXPECT_EQ (box.getCancelButton()->getButtonText(), "Cancel");
    EXPECT_EQ (box.getThirdButton()->getButtonText(), "Later");
}

TEST (MessageBox, WithoutCancelOrThirdTextOnlyOkExists)
{
    Owner owner;
    // An empty third text means no third button, not one without a label.
    auto& box = owner.show (false, {});
    EXPECT_EQ (box.getCancelButton(), nullptr);
    EXPECT_EQ (box.getThirdButton(), nullptr);
    EXPECT_EQ (box.getNumChildComponents(), 1);
}

TEST (MessageBox, ReCentresOnParentResizeRoundingAnOddDifferenceDown)
{
    struct Case
    {
        int parentWidth, parentHeight, x, y;
    };
    const Case cases[] = {
        { 1000, 600, 300, 210 },
        { 1001, 601, 300, 210 }, // 601 - 180 = 421: 210.5 rounds down
        { 1003, 183, 301, 1 },
        { 300, 100, -50, -40 }, // a parent smaller than the box
    };

    Owner owner;
    auto& box = owner.show();
    // One box goes through all sizes, so each row tests the move on a resize and not the first
    // placement. The last row shows that the position is not clamped: (300 - 400) / 2 = -50.
    for (auto& c : cases)
    {
        owner.window.setSize (c.parentWidth, c.parentHeight);
        EXPECT_EQ (box.getPosition(), juce::Point<int> (c.x, c.y)) << c.parentWidth << " x " << c.parentHeight;
    }
}

TEST (MessageBox, AClickRunsItsCallbackOnceThenTheBoxIsDetachedButStillOwned)
{
    // Another look-and-feel: dismissal is an immediate hide, no proxy fade.
    juce::LookAndFeel_V4 plain;
    Owner owner;
    owner.window.setLookAndFeel (&plain);
    // The simulated mouse works through a native window, so the owner has to be on the desktop.
    krtest::ScopedOnDesktop onDesktop (owner.window, { 0, 0, 1000, 600 });

    struct Row
    {
        const char* button;
        int ok, cancel, third;
    };
    const Row rows[] = { { "OK", 1, 0, 0 }, { "Cancel", 0, 1, 0 }, { "third", 0, 0, 1 } };

    for (auto& row : rows)
    {
        // Replaces the box of the previous row, which is detached by then but still held by the
        // owner.
        auto& box = owner.show();
        int ok = 0, cancel = 0, third = 0;
        box.onOk = [&] { ++ok; };
        box.onCancel = [&] { ++cancel; };
        box.onThirdButton = [&] { ++third; };

        juce::Button* target = juce::String (row.button) == "OK"       ? box.getOkButton()
                               : juce::String (row.button) == "Cancel" ? box.getCancelButton()
                                                                       : box.getThirdButton();
        {
            // The mouse refers to a button of this box, so it lives in its own scope and is gone
            // before the box is replaced.
            krtest::PeerMouse mouse (*target);
            mouse.click (mouse.centre());
        }

        EXPECT_EQ (ok, row.ok) << row.button;
        EXPECT_EQ (cancel, row.cancel) << row.button;
        EXPECT_EQ (third, row.third) << row.button;
        // Reading the box after its dismissal is valid only because the owner has not let go of
        // it.
        EXPECT_EQ (box.getParentComponent(), nullptr) << row.button;
        EXPECT_FALSE (box.isVisible()) << row.button;
        EXPECT_EQ (owner.box.get(), &box) << "the owner still holds it";
    }
    owner.box.reset();
    owner.window.setLookAndFeel (nullptr);
}

TEST (MessageBox, OkWithoutCallbackOnlyDismissesAndClearDismissOnClickKeepsItOpen)
{
    juce::LookAndFeel_V4 plain;
    Owner owner;
    owner.window.setLookAndFeel (&plain);
    auto& box = owner.show();

    box.getOkButton()->triggerClick();
    // triggerClick() just posts a message, so the click happens while this loop runs.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (box.getParentComponent(), nullptr);

    auto& second = owner.show();
    int ok = 0;
    second.onOk = [&] { ++ok; };
    second.clearDismissOnClick();
    // Called directly, so the callback has run by the next line and no loop is needed.
    second.buttonClicked (second.getOkButton());
    EXPECT_EQ (ok, 1);
    EXPECT_EQ (second.getParentComponent(), &owner.window);
    EXPECT_TRUE (second.isVisible());
    owner.box.reset();
    owner.window.setLookAndFeel (nullptr);
}

TEST (MessageBox, ASecondBoxForTheSameOwnerDestroysTheFirstAtOnce)
{
    Owner owner;
    // A SafePointer turns null when its component is deleted, which tells a deleted box from one
    // that is only hidden.
    juce::Component::SafePointer<MessageBox> first (&owner.show());
    owner.show (false, {});

    EXPECT_EQ (first.getComponent(), nullptr);
    int boxes = 0;
    for (auto* child : owner.window.getChildren())
        boxes += dynamic_cast<MessageBox*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (boxes, 1);
    EXPECT_EQ (owner.box->getParentComponent(), &owner.window);
}

TEST (MessageBox, ACallbackMayMakeItsOwnerShowTheNextBox)
{
    // The box the callback came from is destroyed inside the callback; dismissing
    // it afterwards would touch freed memory (seen by an address-sanitizer build).
    juce::LookAndFeel_V4 plain;
    Owner owner;
    owner.window.setLookAndFeel (&plain);
    krtest::ScopedOnDesktop onDesktop (owner.window, { 0, 0, 1000, 600 });

    auto& box = owner.show();
    int shown = 0;
    // From the click on, box is a dangling reference; the checks below go through owner.box
    // instead.
    box.onOk = [&]
    {
        owner.show (false, {}).setTitle ("Next");
        ++shown;
    };
    {
        krtest::PeerMouse mouse (*box.getOkButton());
        mouse.click (mouse.centre());
    }

    EXPECT_EQ (shown, 1);
    ASSERT_NE (owner.box, nullptr);
    // The dismissal that follows a click must not reach the new box, though it now sits in the
    // same owner.
    EXPECT_EQ (owner.box->getParentComponent(), &owner.window) << "the next box stays up";
    EXPECT_TRUE (owner.box->isVisible());
    owner.box.reset();
    owner.window.setLookAndFeel (nullptr);
}

TEST (MessageBox, PaintsPanelTitleAndTextUnderTheFrameworkLook)
{
    LookAndFeel_KR lookAndFeel;
    Owner owner;
    owner.window.setLookAndFeel (&lookAndFeel);
    auto& box = owner.show (true, "Later");

    const auto image = krtest::paintToImage (box);
    const auto panel = lookAndFeel.findColour (LookAndFeel_KR::panelColourId);
    // Both points lie 10 px from a side edge, in the margins beside the text, so no glyph can hide
    // the panel colour.
    EXPECT_TRUE (krtest::pixelMatches (image, 10.0f, 120.0f, panel)) << "panel body left of the text";
    EXPECT_TRUE (krtest::pixelMatches (image, 390.0f, 100.0f, panel)) << "right margin";
    owner.window.setLookAndFeel (nullptr);
}

TEST (MessageBox, AnotherLookAndFeelDrawsNothingAndHidesAtOnce)
{
    juce::LookAndFeel_V4 plain;
    Owner owner;
    owner.window.setLookAndFeel (&plain);
    auto& box = owner.show();

    // The box itself draws nothing (its buttons are theirs): every pixel off
    // the button row is untouched.
    const auto image = krtest::paintToImage (box);
    // The buttons start at y = 140, so the scan stops there. It samples every fifth pixel in both
    // directions.
    for (int y = 0; y < 140; y += 5)
        for (int x = 0; x < image.getWidth(); x += 5)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

    // Called without a click. The box is also disabled, so its buttons take no further input while
    // the owner still holds it.
    box.dismiss();
    EXPECT_FALSE (box.isVisible());
    EXPECT_FALSE (box.isEnabled());
    EXPECT_EQ (box.getParentComponent(), nullptr);
    owner.window.setLookAndFeel (nullptr);
}
