// The framework's widgets with timers, each alone in a window with nothing to
// show: the keyboard strip (key and wheel polls), a drop-down with typed entry
// (its inline editor), a level meter over a record that reads silence (its
// 20 ms poll). However their timers tick, they paint nothing and ask the X
// server no more than an empty component of the same size; and each still
// repaints once it has something new to show (a key down, another item, a level).
#include <dsp/LevelMeterData.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/keyboard/MidiCustomKeyboard.h>
#include <gui/keyboard/PluginParameterMidiKeyboard.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/meters/VuMeter.h>
#include <gui/selectors/ItemSelector.h>
#include <core/MidiControllerState.h>

#include <IdlePaintCounter.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

namespace
{
constexpr int settleMs = 600;
constexpr int quietMs = 2000;

/** A component of the widget's size holding it, in our look-and-feel. */
struct Holder : public juce::Component
{
    explicit Holder (std::unique_ptr<juce::Component> widgetToHold, juce::Rectangle<int> size)
        : widget (std::move (widgetToHold))
    {
        setLookAndFeel (&lookAndFeel);
        setOpaque (true);
        setSize (size.getWidth(), size.getHeight());
        widget->setBounds (getLocalBounds().reduced (20));
        addAndMakeVisible (*widget);
    }
    ~Holder() override
    {
        widget = nullptr;
        setLookAndFeel (nullptr);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    LookAndFeel_KR lookAndFeel;
    std::unique_ptr<juce::Component> widget;
};

struct WidgetCase
{
    const char* name;
    juce::Rectangle<int> size;
    std::function<std::unique_ptr<juce::Component>()> make;
    std::function<void (juce::Component&)> showSomethingNew;
};

juce::MidiKeyboardState keyboardState;
MidiControllerState controllerState;
LevelMeterData silentMeter (2, 2, 1);

class FrameworkWidgetIdle : public ::testing::TestWithParam<WidgetCase>
{
};

TEST_P (FrameworkWidgetIdle, PaintsNothingAndAsksTheWindowServerNothingWhileIdle)
{
    juce::Component empty;
    empty.setSize (GetParam().size.getWidth(), GetParam().size.getHeight());
    unsigned long emptyRequests = 0;
    {
        krtest::IdlePaintWindow emptyWindow (empty);
        emptyWindow.measure (settleMs, quietMs);
        emptyRequests = emptyWindow.xRequests();
    }

    Holder holder (GetParam().make(), GetParam().size);
    krtest::IdlePaintWindow window (holder);
    window.measure (settleMs, quietMs);
    EXPECT_EQ (window.repaintRequests(), 0) << window.report();
    EXPECT_EQ (window.paints(), 0) << window.report();
    EXPECT_LE (window.xRequests(), emptyRequests) << "empty window: " << emptyRequests;
}

TEST_P (FrameworkWidgetIdle, StillRepaintsWhenThereIsSomethingNewToShow)
{
    Holder holder (GetParam().make(), GetParam().size);
    krtest::IdlePaintWindow window (holder);
    window.measure (settleMs, 500, [&] { GetParam().showSomethingNew (*holder.widget); });
    EXPECT_GT (window.repaintRequests(), 0);
    EXPECT_GT (window.paints(), 0);
    keyboardState.allNotesOff (1);
}

// The keyboard's 50 ms poll wakes the message thread no more than the window
// does: on a window it rides the window's vertical blanks, and a note from
// elsewhere (the host, the audio thread) still comes on screen through it.
TEST (KeyboardOnDisplay, ItsPollRidesTheWindowsVerticalBlanksAndStillShowsANoteFromTheState)
{
    juce::MidiKeyboardState state;
    auto* keyboard = new MidiCustomKeyboard (state, nullptr);
    EXPECT_FALSE (keyboard->isPollingOnVerticalBlank()) << "off any window its timer stands in";
    Holder holder (std::unique_ptr<juce::Component> (keyboard), { 900, 160 });
    krtest::IdlePaintWindow window (holder);
    EXPECT_TRUE (keyboard->isPollingOnVerticalBlank());
    window.measure (settleMs, 500, [&] { state.noteOn (1, 48, 1.0f); });
    EXPECT_GT (window.paints(), 0) << window.report();
}

INSTANTIATE_TEST_SUITE_P (
    Widgets, FrameworkWidgetIdle,
    ::testing::Values (
        WidgetCase { "KeyboardStrip", { 900, 160 }, [] {
                        return std::unique_ptr<juce::Component> (
                            new PluginParameterMidiKeyboard (keyboardState, &controllerState, nullptr));
                    },
                    [] (juce::Component&) { keyboardState.noteOn (1, 36, 1.0f); } },
        WidgetCase { "DropDownWithTypedEntry", { 300, 60 }, [] {
                        auto selector = std::make_unique<ItemSelector> (nullptr, nullptr);
                        selector->setItemText ("First", 0);
                        selector->setItemText ("Second", 1);
                        selector->enableTextEditing();
                        return std::unique_ptr<juce::Component> (std::move (selector));
                    },
                    [] (juce::Component& c) { dynamic_cast<ItemSelector&> (c).selectNextItem(); } },
        WidgetCase { "LevelMeterOverSilence", { 120, 300 }, [] {
                        return std::unique_ptr<juce::Component> (new VuMeter (&silentMeter, -60.0f, 0.0f, 2));
                    },
                    [] (juce::Component&) {
                        silentMeter.resetReadings();
                        float left[64], right[64];
                        std::fill (std::begin (left), std::end (left), 0.5f);
                        std::fill (std::begin (right), std::end (right), 0.5f);
                        const float* channels[] = { left, right };
                        silentMeter.process (channels, 64);
                    } }),
    [] (const ::testing::TestParamInfo<WidgetCase>& info) { return std::string (info.param.name); });

// The tooltip window polls the pointer every 100 ms: with the pointer resting
// on a component that has no tip, each poll is one pointer query to the X
// server and nothing else, and nothing is painted. (A window of its own asks
// the server a little now and then: an empty one is measured alongside.)
TEST (LocalTooltipWindowIdle, APollWithThePointerRestingIsOnePointerQueryAndNoPaint)
{
    unsigned long emptyRequests = 0;
    {
        juce::Component empty;
        empty.setSize (400, 300);
        krtest::IdlePaintWindow emptyWindow (empty);
        emptyWindow.measure (2000, quietMs);
        emptyRequests = emptyWindow.xRequests();
    }

    struct Parent : public juce::Component
    {
        Parent()
        {
            setSize (400, 300);
            addAndMakeVisible (child);
            child.setBounds (50, 50, 300, 200);
        }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
        juce::Component child;
    };

    Parent parent;
    LocalTooltipWindow tooltips (&parent);
    krtest::IdlePaintWindow window (parent);
    juce::Desktop::setMousePosition (parent.child.getScreenBounds().getCentre());
    window.measure (2000, quietMs);

    ASSERT_EQ (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), &parent.child)
        << "the pointer rests on the child";
    EXPECT_EQ (window.paints(), 0) << window.report();
    EXPECT_LE (window.xRequests(), emptyRequests + (unsigned long) (quietMs / 100 + 2)) << "empty window: " << emptyRequests;
}

// With the pointer outside every window of the program the poll has nothing
// to learn from the pointer's position: it asks the X server no more than an
// empty window. (The pointer goes over the window and out again first, so
// that the window system tells the program it has left.)
TEST (LocalTooltipWindowIdle, WithThePointerAwayThePollAsksTheWindowServerNothing)
{
    juce::Component empty;
    empty.setSize (400, 300);
    unsigned long emptyRequests = 0;
    {
        krtest::IdlePaintWindow emptyWindow (empty);
        emptyWindow.measure (settleMs, quietMs);
        emptyRequests = emptyWindow.xRequests();
    }

    juce::Component parent;
    parent.setSize (400, 300);
    LocalTooltipWindow tooltips (&parent);
    krtest::IdlePaintWindow window (parent);
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto away = parent.getScreenBounds().getBottomRight() + juce::Point<int> (40, 40);
    // On a loaded machine an event can be long in coming: the pointer is moved
    // again, a pixel to and fro, until the program sees it where it is.
    const auto movePointerUntil = [&] (juce::Point<int> to, juce::Component* under) {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            juce::Desktop::setMousePosition (to + juce::Point<int> (attempt % 2, 0));
            if (krtest::pumpMessagesUntil ([&] { return mouse.getComponentUnderMouse() == under; }, 1000))
                return true;
        }
        return false;
    };
    ASSERT_TRUE (movePointerUntil (parent.getScreenBounds().getCentre(), &parent));
    juce::Desktop::setMousePosition (away);
    if (! krtest::pumpMessagesUntil ([&] { return mouse.getComponentUnderMouse() == nullptr; }, 2000))
    {
        // Among many display tests at once the window system's leave notice
        // sometimes never comes; the window is told what that notice says.
        auto* peer = parent.getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                (away - peer->getBounds().getPosition()).toFloat(),
                                juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return mouse.getComponentUnderMouse() == nullptr; }));
    }

    window.measure (settleMs, quietMs);
    ASSERT_TRUE (tooltips.isPolling());
    EXPECT_EQ (mouse.getComponentUnderMouse(), nullptr);
    EXPECT_LE (window.xRequests(), emptyRequests) << "empty window: " << emptyRequests;
}
} // namespace
