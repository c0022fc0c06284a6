#pragma once

#include <gui/mixins/MouseEventAnimator.h>

namespace krtest
{
/** Replaces the clock of every MouseEventAnimator while it lives; time moves
    only through advance. */
class ManualClock
{
public:
    explicit ManualClock (juce::int64 startMs = 1'000'000)
        : nowMs (startMs)
    {
        MouseEventAnimator::setTimeSource ([this]
                                           { return nowMs; });
    }

    ~ManualClock() { MouseEventAnimator::setTimeSource ({}); }

    void advance (juce::int64 ms) noexcept { nowMs += ms; }
    juce::int64 now() const noexcept { return nowMs; }

private:
    juce::int64 nowMs;
    JUCE_DECLARE_NON_COPYABLE (ManualClock)
};
} // namespace krtest
