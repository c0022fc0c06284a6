/*
 * Tests a callback that other threads may request but that runs on the message thread, with
 * repeated requests merged into one run. The first test lets the message loop deliver it, the
 * second drives it by hand with handlePending.
 */
#include <core/MessageThreadCall.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <thread>

TEST (MessageThreadCall, RequestFromAnotherThreadRunsOnceOnTheMessageThread)
{
    int calls = 0;
    bool onMessageThread = false;
    MessageThreadCall call ([&]
    {
        ++calls;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    });

    std::thread audio ([&] { for (int i = 0; i < 100; ++i) call.request(); });
    audio.join();
    EXPECT_TRUE (call.isPending());
    EXPECT_EQ (calls, 0) << "nothing runs on the requesting thread";

    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return calls > 0; }));
    EXPECT_EQ (calls, 1) << "requests before a run collapse into one";
    EXPECT_TRUE (onMessageThread);
    EXPECT_FALSE (call.isPending());
}

TEST (MessageThreadCall, CancelAndHandlePending)
{
    int calls = 0;
    MessageThreadCall call ([&] { ++calls; }, 100000);
    call.request();
    call.cancel();
    // After the cancel there is nothing to run. After the new request below, the first of two
    // calls uses the request up, so the count stays at 1.
    call.handlePending();
    EXPECT_EQ (calls, 0);

    call.request();
    call.handlePending();
    call.handlePending();
    EXPECT_EQ (calls, 1);
}
