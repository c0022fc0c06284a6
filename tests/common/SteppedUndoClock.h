#pragma once

// A hand-stepped clock for the undo history of a plug-in (its PluginState, a
// ParameterUndoManager): time moves only when the test says so, so an undo step
// opens exactly where the test lets the quiet pause pass, without sleeping.
#include <core/ParameterUndoManager.h>

#include <atomic>
#include <memory>

namespace krtest
{
class SteppedUndoClock
{
public:
    /** Installs itself as the history's clock. The history keeps its own share
        of the time, so it may outlive this object. */
    explicit SteppedUndoClock (ParameterUndoManager& history)
    {
        history.setClock ([time = time] { return time->load(); });
    }

    void advance (juce::int64 nanoseconds) noexcept { time->fetch_add (nanoseconds); }

    /** Lets the quiet pause pass after which the next change opens a new step. */
    void passThePause() noexcept { advance (ParameterUndoManager::minimumPauseNs); }

private:
    std::shared_ptr<std::atomic<juce::int64>> time = std::make_shared<std::atomic<juce::int64>> (0);
};
} // namespace krtest
