/*
 * Hands a freshly built processor, not yet prepared by the test itself, to two shared helpers that
 * call it as a host might.
 */
#include <phasoscope/PhasoscopeProcessor.h>

#include <common/HostAbuse.h>

#include <gtest/gtest.h>

TEST (PhasoscopeHostAbuse, SurvivesCallsOutOfTheUsualOrder)
{
    PhasoscopeProcessor processor;
    krtest::abuseLikeAHost (processor, 2);
}

TEST (PhasoscopeHostAbuse, SurvivesRandomAutomationOfEveryParameter)
{
    PhasoscopeProcessor processor;
    krtest::automateEverything (processor, 2, 600);
}
