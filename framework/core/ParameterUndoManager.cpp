#include "ParameterUndoManager.h"

#include <algorithm>
#include <chrono>

// Tells the manager the position of the parameter in its own list, so the
// history does not depend on the parameter being registered with a processor.
class ParameterUndoManager::Forwarder : public juce::AudioProcessorParameter::Listener
{
public:
    Forwarder (ParameterUndoManager& ownerToUse, juce::AudioProcessorParameter& parameterToUse, int positionInList)
        : owner (ownerToUse)
        , parameter (parameterToUse)
        , position (positionInList)
    {
        parameter.addListener (this);
    }

    // The parameter's listener lock is held while it calls listeners, so once
    // removeListener returns no callback of this forwarder is running.
    ~Forwarder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float newValue) override { owner.parameterValueChanged (position, newValue); }
    void parameterGestureChanged (int, bool starting) override { owner.parameterGestureChanged (position, starting); }

private:
    ParameterUndoManager& owner;
    juce::AudioProcessorParameter& parameter;
    const int position;
};

class ParameterUndoManager::PollTimer : public juce::Timer
{
public:
    explicit PollTimer (ParameterUndoManager& ownerToUse) : owner (ownerToUse) { startTimer (30); }
    ~PollTimer() override { stopTimer(); }
    void timerCallback() override { owner.processPendingChanges(); }

private:
    ParameterUndoManager& owner;
};

namespace
{
juce::int64 steadyClockNanoseconds()
{
    using namespace std::chrono;
    return (juce::int64) duration_cast<nanoseconds> (steady_clock::now().time_since_epoch()).count();
}

bool isConsumerThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager == nullptr || messageManager->isThisTheMessageThread();
}
} // namespace

//==============================================================================
ParameterUndoManager::ParameterUndoManager (const juce::Array<juce::AudioProcessorParameter*>& parameterList, Clock clockToUse)
    : parameters (parameterList)
    , clock (clockToUse ? std::move (clockToUse) : Clock (steadyClockNanoseconds))
    , queue (juce::jmax (4096, 8 * parameterList.size()))
    , gestureActive ((size_t) parameterList.size(), 0)
{
    history.ensureStorageAllocated (maxCount);

    auto* first = history.add (new ParameterSnapshot (parameters));
    first->setModified (true);
    currentIndex = lastIndex = 0;
    lastChangeTime = now();

    forwarders.reserve ((size_t) parameters.size());
    for (int i = 0; i < parameters.size(); ++i)
        if (auto* parameter = parameters.getUnchecked (i))
            forwarders.push_back (std::make_unique<Forwarder> (*this, *parameter, i));

    pollTimer = std::make_unique<PollTimer> (*this);
}

ParameterUndoManager::~ParameterUndoManager()
{
    forwarders.clear();
    pollTimer.reset();
}

juce::int64 ParameterUndoManager::now() const
{
    return clock();
}

void ParameterUndoManager::setClock (Clock newClock)
{
    // The queued events carry times of the old clock.
    catchUp();

    const auto quiet = now() - lastChangeTime;
    clock = newClock ? std::move (newClock) : Clock (steadyClockNanoseconds);
    lastChangeTime = now() - quiet;
}

//==============================================================================
void ParameterUndoManager::parameterValueChanged (int parameterIndex, float newValue)
{
    ParameterEventQueue::Event event;
    event.timeNs = now();
    event.value = newValue;
    event.index = parameterIndex;
    event.kind = ParameterEventQueue::Kind::value;

    pushEvent (event);
}

void ParameterUndoManager::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    ParameterEventQueue::Event event;
    event.timeNs = now();
    event.index = parameterIndex;
    event.kind = gestureIsStarting ? ParameterEventQueue::Kind::gestureStart : ParameterEventQueue::Kind::gestureEnd;

    pushEvent (event);
}

void ParameterUndoManager::pushEvent (const ParameterEventQueue::Event& event)
{
    if (! queue.push (event))
    {
        // Remember when the dropped events began and ended, so their values can
        // be recorded later as one continuation of the burst.
        juce::int64 expected = 0;
        firstDroppedTime.compare_exchange_strong (expected, event.timeNs, std::memory_order_relaxed);

        auto latest = lastDroppedTime.load (std::memory_order_relaxed);
        while (latest < event.timeNs && ! lastDroppedTime.compare_exchange_weak (latest, event.timeNs, std::memory_order_relaxed))
        {
        }

        queueOverflowed.store (true, std::memory_order_release);
    }

    if (juce::MessageManager::existsAndIsCurrentThread() && ! replaying)
        processPendingChanges();
}

//==============================================================================
void ParameterUndoManager::processPendingChanges()
{
    if (replaying)
        return;

    {
        const juce::ScopedValueSetter<bool> replayScope (replaying, true);
        ParameterEventQueue::Event event;

        while (queue.pop (event))
            handleEvent (event);

        // Events were dropped while the queue was full: take what is left, then
        // record whatever differs from the parameters, so no value is lost.
        if (queueOverflowed.exchange (false, std::memory_order_acquire))
        {
            while (queue.pop (event))
                handleEvent (event);

            const auto firstDropped = firstDroppedTime.exchange (0, std::memory_order_relaxed);
            const auto lastDropped = lastDroppedTime.exchange (0, std::memory_order_relaxed);
            resynchronise (firstDropped != 0 ? firstDropped : now());
            lastChangeTime = juce::jmax (lastChangeTime, lastDropped);

            // A dropped gesture end would hold every later step shut; at worst
            // this splits a drag that is still going on into two steps.
            std::fill (gestureActive.begin(), gestureActive.end(), juce::uint8 (0));
            numActiveGestures = 0;
        }
    }

    if (changeMessageDue)
    {
        changeMessageDue = false;
        sendChangeMessage();
    }
}

void ParameterUndoManager::catchUp() const
{
    jassert (isConsumerThread());

    if (isConsumerThread())
        const_cast<ParameterUndoManager*> (this)->processPendingChanges();
}

void ParameterUndoManager::handleEvent (const ParameterEventQueue::Event& event)
{
    switch (event.kind)
    {
        case ParameterEventQueue::Kind::value:
            recordValue (event.index, event.value, event.timeNs);
            break;

        case ParameterEventQueue::Kind::gestureStart:
        case ParameterEventQueue::Kind::gestureEnd:
        {
            const bool starting = event.kind == ParameterEventQueue::Kind::gestureStart;

            if (starting && maybeStartNewStep (event.timeNs))
                changeMessageDue = true;

            if (event.index >= 0 && (size_t) event.index < gestureActive.size())
            {
                auto& active = gestureActive[(size_t) event.index];
                numActiveGestures += (starting ? 1 : 0) - (int) active;
                active = starting ? 1 : 0;
            }

            lastChangeTime = juce::jmax (lastChangeTime, event.timeNs);
            break;
        }
    }
}

void ParameterUndoManager::recordValue (int index, float value, juce::int64 timeNs)
{
    const bool opened = maybeStartNewStep (timeNs);
    const bool changed = history.getUnchecked (currentIndex)->setValue (index, value);

    // Events from several threads may carry times slightly out of order; the
    // quiet period is measured from the latest of them.
    lastChangeTime = juce::jmax (lastChangeTime, timeNs);

    if (opened || changed)
        changeMessageDue = true;
}

bool ParameterUndoManager::maybeStartNewStep (juce::int64 timeNs)
{
    auto* current = history.getUnchecked (currentIndex);

    if (! current->isModified())
        return false;

    if (numActiveGestures > 0)
        return false;

    if (timeNs - lastChangeTime < minimumPauseNs)
        return false;

    // The events are replayed later than they happened, so the new step starts
    // from the recorded values, not from the parameters' present ones (which may
    // already hold changes of later steps).
    auto* snapshot = new ParameterSnapshot (*current, false);
    ++currentIndex;
    history.set (currentIndex, snapshot, true);
    lastIndex = currentIndex;

    if (history.size() >= maxCount)
    {
        const int n = juce::jmin (maxCount - keepCount, currentIndex - keepCount);

        if (n > 0)
        {
            history.removeRange (0, n, true);
            currentIndex -= n;
            lastIndex -= n;
        }
    }

    return true;
}

void ParameterUndoManager::resynchronise (juce::int64 timeNs)
{
    for (int i = 0; i < parameters.size(); ++i)
        if (auto* parameter = parameters.getUnchecked (i))
            if (parameter->getValue() != history.getUnchecked (currentIndex)->getValue (i))
                recordValue (i, parameter->getValue(), timeNs);
}

//==============================================================================
int ParameterUndoManager::undo()
{
    // The history belongs to the message thread; from elsewhere nothing is done.
    if (! isConsumerThread())
        return 1;

    catchUp();

    const int k = currentIndex - (history.getUnchecked (currentIndex)->isModified() ? 0 : 1);
    if (k <= 0)
        return 1;

    lastChangeTime = juce::jmax (lastChangeTime, now());
    applySnapshot (k - 1);
    return 0;
}

int ParameterUndoManager::redo()
{
    if (! isConsumerThread())
        return 1;

    catchUp();

    const int k = lastIndex - currentIndex - (history.getUnchecked (lastIndex)->isModified() ? 0 : 1);
    if (k <= 0)
        return 1;

    lastChangeTime = juce::jmax (lastChangeTime, now());
    applySnapshot (currentIndex + 1);
    return 0;
}

void ParameterUndoManager::applySnapshot (int index)
{
    if (index > lastIndex || index < 0)
        return;

    currentIndex = index;

    {
        // The notifications below come back through parameterValueChanged; they
        // are queued and replayed after the loop, into the applied snapshot.
        const juce::ScopedValueSetter<bool> replayScope (replaying, true);
        const auto* snapshot = history.getUnchecked (index);

        for (int i = 0; i < parameters.size(); ++i)
        {
            if (auto* parameter = parameters.getUnchecked (i))
            {
                const float value = snapshot->getValue (i);
                parameter->setValue (value);
                parameter->sendValueChangedMessageToListeners (value);
            }
        }
    }

    processPendingChanges();
    sendChangeMessage();
}

//==============================================================================
int ParameterUndoManager::getNumUndoSteps() const
{
    catchUp();
    return juce::jmax (0, currentIndex - (history.getUnchecked (currentIndex)->isModified() ? 0 : 1));
}

int ParameterUndoManager::getNumRedoSteps() const
{
    catchUp();
    return juce::jmax (0, lastIndex - (history.getUnchecked (lastIndex)->isModified() ? 0 : 1) - currentIndex);
}

bool ParameterUndoManager::anyGestureActive() const
{
    catchUp();
    return numActiveGestures > 0;
}

int ParameterUndoManager::getHistorySize() const
{
    catchUp();
    return history.size();
}

int ParameterUndoManager::getCurrentIndex() const
{
    catchUp();
    return currentIndex;
}

int ParameterUndoManager::getLastIndex() const
{
    catchUp();
    return lastIndex;
}

const ParameterSnapshot* ParameterUndoManager::getSnapshot (int index) const
{
    catchUp();
    return history[index];
}
