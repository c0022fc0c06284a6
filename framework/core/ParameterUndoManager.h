#pragma once

#include "ParameterEventQueue.h"
#include "ParameterSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** One undo and redo history of all parameter values of a plug-in instance.

    Changes are grouped into steps: a step opens at the first change that comes
    at least 151 ms after the previous event while no gesture is open, so a drag,
    a burst of automation or a program load forms one step. Undo and redo apply a
    whole snapshot of normalised values.

    Threads: parameter callbacks may arrive on any thread, the audio thread among
    them. They only push an event into a lock-free queue (no allocation, no lock,
    no waiting); the message thread replays the events in order, with the times
    they carried, and owns the history. undo, redo and the queries run on the
    message thread and first catch up with the queued events. A callback that
    arrives on the message thread is replayed at once.

    The clock is injectable (nanoseconds of a monotonic clock) so that tests can
    step time without sleeping: at construction, or later through setClock,
    which is how a test reaches the history of a processor's PluginState.
*/
class ParameterUndoManager : public juce::AudioProcessorParameter::Listener,
                             public juce::ChangeBroadcaster
{
public:
    using Clock = std::function<juce::int64()>;

    /** Listens to every parameter of the list (its order gives the parameter
        index) and takes snapshot 0 of the current values. Without a clock the
        steady clock is used. */
    explicit ParameterUndoManager (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                   Clock clock = {});

    ~ParameterUndoManager() override;

    /** Replaces the clock (an empty one: the steady clock). The quiet time since
        the last event carries over, so a pause that has begun is neither lost
        nor lengthened. For tests; call it on the message thread while no other
        thread changes a parameter. */
    void setClock (Clock newClock);

    /** Applies the previous snapshot. 0 when a step was undone, 1 when there was
        nothing to undo (or when called off the message thread). */
    int undo();

    /** Applies the next snapshot. 0 when a step was redone, 1 when there was
        nothing to redo (or when called off the message thread). */
    int redo();

    int getNumUndoSteps() const;
    int getNumRedoSteps() const;
    bool canUndo() const { return getNumUndoSteps() > 0; }
    bool canRedo() const { return getNumRedoSteps() > 0; }
    bool anyGestureActive() const;

    /** Replays the queued parameter events into the history. Message thread; a
        timer also calls it every 30 ms. */
    void processPendingChanges();

    // A listener callback may come from any thread; see the class comment.
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    // The history, for displays and tests.
    int getHistorySize() const;
    int getCurrentIndex() const;
    int getLastIndex() const;
    const ParameterSnapshot* getSnapshot (int index) const;

    static constexpr juce::int64 minimumPauseNs = 151000000;
    static constexpr int keepCount = 500;
    static constexpr int maxCount = 600;

private:
    class Forwarder;
    class PollTimer;

    void pushEvent (const ParameterEventQueue::Event& event);
    void handleEvent (const ParameterEventQueue::Event& event);
    void recordValue (int index, float value, juce::int64 timeNs);
    bool maybeStartNewStep (juce::int64 timeNs);
    void resynchronise (juce::int64 timeNs);
    void applySnapshot (int index);
    void catchUp() const;
    juce::int64 now() const;

    const juce::Array<juce::AudioProcessorParameter*> parameters;
    Clock clock;

    // Written by any thread.
    ParameterEventQueue queue;
    std::atomic<bool> queueOverflowed { false };
    std::atomic<juce::int64> firstDroppedTime { 0 };
    std::atomic<juce::int64> lastDroppedTime { 0 };

    // Message thread only.
    juce::OwnedArray<ParameterSnapshot> history;
    int currentIndex = 0;
    int lastIndex = 0;
    juce::int64 lastChangeTime = 0;
    std::vector<juce::uint8> gestureActive;
    int numActiveGestures = 0;
    bool replaying = false;
    bool changeMessageDue = false;

    std::vector<std::unique_ptr<Forwarder>> forwarders;
    std::unique_ptr<PollTimer> pollTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterUndoManager)
};
