#include <PhasoscopeProcessor.h>

#include <common/HostAbuse.h>

#include <gtest/gtest.h>

TEST (PhasoscopeHostAbuse, SurvivesCallsOutOfTheUsualOrder)
{
    PhasoscopeProcessor processor;
    krtest::abuseLikeAHost (processor, 2);
}
