/*
 * Checks how a widget is bound to a PluginParameter, rebound, released and destroyed, and which
 * change messages reach it. setParameter stores the parameter and calls parameterAssigned, and
 * later changes arrive through changeListenerCallback. BoundWidget counts both calls, so the tests
 * can tell a call that did not happen from one without effect.
 */
#include <gui/mixins/PluginParameterManager.h>

#include <MessageLoop.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
// A widget as the parameter widgets are written: it shows the bound step and
// enables itself exactly when bound.
class BoundWidget : public juce::Component, public PluginParameterManager
{
public:
    void parameterAssigned() override
    {
        ++assignments;
        setEnabled (parameter != nullptr);
        // Binding shows the current step itself instead of waiting for a change message; -1 stands
        // for unbound.
        shownStep = parameter != nullptr ? parameter->getStepIndex() : -1;
    }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        // A widget can hear broadcasters it is not bound to, and the parameter may be null, so
        // this check has to come before the parameter is used.
        if (! isBoundTo (source))
            return;
        shownStep = parameter->getStepIndex();
        ++refreshes;
    }

    int assignments = 0, refreshes = 0, shownStep = -1;
};

PluginParameter makeParameter (const char* id)
{
    // Eleven steps from 0 to 10 make the step index equal to the value, so the default of 5 is
    // step 5.
    return { id, id, "", 11, 0.0f, 10.0f, 5.0f };
}

void deliverChangeMessages (PluginParameter& p)
{
    // Delivers the waiting messages at once, so these tests need no message loop.
    p.dispatchPendingMessages();
}
} // namespace

TEST (PluginParameterManager, BindingShowsTheParameterAndRebindingToItDoesNothing)
{
    auto a = makeParameter ("a");
    BoundWidget widget;
    EXPECT_EQ (widget.getParameter(), nullptr);

    widget.setParameter (&a);
    EXPECT_EQ (widget.assignments, 1);
    EXPECT_TRUE (widget.isEnabled());
    EXPECT_EQ (widget.shownStep, 5);

    widget.setParameter (&a);
    EXPECT_EQ (widget.assignments, 1) << "the same parameter: nothing";
}

TEST (PluginParameterManager, BindingToNullStillTellsTheWidgetWhichDisablesItself)
{
    auto a = makeParameter ("a");
    BoundWidget widget;
    widget.setParameter (&a);
    widget.setParameter (nullptr);
    EXPECT_EQ (widget.assignments, 2);
    EXPECT_FALSE (widget.isEnabled());

    a.setStepIndex (2);
    deliverChangeMessages (a);
    EXPECT_EQ (widget.refreshes, 0) << "no longer listening";
}

TEST (PluginParameterManager, ChangesOfTheBoundParameterReachTheWidgetAndOthersDoNot)
{
    auto a = makeParameter ("a");
    auto b = makeParameter ("b");
    BoundWidget widget;
    widget.setParameter (&a);
    // Registered directly, so b's messages arrive although the widget is bound to a.
    b.addChangeListener (&widget); // a broadcaster the widget hears but is not bound to

    a.setStepIndex (7);
    deliverChangeMessages (a);
    EXPECT_EQ (widget.shownStep, 7);

    b.setStepIndex (1);
    deliverChangeMessages (b);
    EXPECT_EQ (widget.shownStep, 7) << "another broadcaster leaves the widget unchanged";
    EXPECT_EQ (widget.refreshes, 1);

    widget.setParameter (&b);
    a.setStepIndex (3);
    deliverChangeMessages (a);
    // The 1 is b's step, taken over when the widget was bound to it.
    EXPECT_EQ (widget.shownStep, 1) << "rebound: the old parameter is not heard";
    b.removeChangeListener (&widget);
}

TEST (PluginParameterManager, DestroyingTheWidgetStopsListening)
{
    auto a = makeParameter ("a");
    {
        BoundWidget widget;
        widget.setParameter (&a);
    }
    a.setStepIndex (9); // would reach a dead listener
    deliverChangeMessages (a);
    SUCCEED();
}

TEST (PluginParameterManager, AChangeFromAnotherThreadIsShownOnceTheMessageThreadRuns)
{
    auto a = makeParameter ("a");
    BoundWidget widget;
    widget.setParameter (&a);

    std::thread host ([&a]
                      { a.setStepIndex (8); });
    // Joined first, so the change has certainly been made when the old step is checked.
    host.join();
    EXPECT_EQ (widget.shownStep, 5) << "not before the message thread runs";

    EXPECT_TRUE (krtest::runMessageLoopUntil ([&widget]
                                              { return widget.shownStep == 8; }));
    EXPECT_EQ (widget.refreshes, 1);
}
