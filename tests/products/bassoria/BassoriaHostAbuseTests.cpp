/*
 * Hands a fresh processor to the shared host-abuse helpers, one for calls in odd orders, one for
 * random automation.
 */
#include <bassoria/BassoriaProcessor.h>

#include <common/HostAbuse.h>

#include <gtest/gtest.h>

TEST (BassoriaHostAbuse, SurvivesCallsOutOfTheUsualOrder)
{
    BassoriaProcessor processor;
    krtest::abuseLikeAHost (processor, 2);
}

TEST (BassoriaHostAbuse, SurvivesRandomAutomationOfEveryParameter)
{
    BassoriaProcessor processor;
    krtest::automateEverything (processor, 2, 600);
}
