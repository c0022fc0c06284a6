/*
 * Hands a fresh processor to two shared routines: one upsets the call order, the other automates
 * its parameters.
 */
#include <bandeon/BandeonProcessor.h>

#include <common/HostAbuse.h>

#include <gtest/gtest.h>

TEST (BandeonHostAbuse, SurvivesCallsOutOfTheUsualOrder)
{
    BandeonProcessor processor;
    krtest::abuseLikeAHost (processor, 2);
}

TEST (BandeonHostAbuse, SurvivesRandomAutomationOfEveryParameter)
{
    BandeonProcessor processor;
    krtest::automateEverything (processor, 2, 600);
}
