/*
 * Runs a fresh LarynthProcessor through two shared stress helpers, one per test; the tests add no
 * expectations of their own.
 */
#include <larynth/LarynthProcessor.h>

#include <common/HostAbuse.h>

#include <gtest/gtest.h>

TEST (LarynthHostAbuse, SurvivesCallsOutOfTheUsualOrder)
{
    LarynthProcessor processor;
    krtest::abuseLikeAHost (processor, 2);
}

TEST (LarynthHostAbuse, SurvivesRandomAutomationOfEveryParameter)
{
    LarynthProcessor processor;
    krtest::automateEverything (processor, 2, 600);
}
