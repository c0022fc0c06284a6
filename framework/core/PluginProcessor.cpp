/*
 * Connects the host's program, chunk and latency calls to the plug-in state and turns their
 * outcome into change messages for the editor side. A call that changes the state works under the
 * callback lock, releases it, and only then sends its notice through notifyChange. That collects
 * change bits in an atomic mask, which the relay empties on the message thread and hands to the
 * listeners. Latency takes a similar path: a request leaves a number and a flag, and a later
 * callback compares the number with the reported latency. Before createPluginState has run, the
 * program and chunk calls fall back to neutral results or do nothing.
 */
#include "PluginProcessor.h"

PluginProcessor::PluginProcessor (const BusesProperties& buses)
    : juce::AudioProcessor (buses)
{
}

PluginProcessor::~PluginProcessor()
{
    // Cancelled first so that no latency callback starts during teardown. The relay is a member
    // and dies before the broadcaster base that may still list it; removing it is harmless when it
    // is not registered.
    latencyCall.cancel();
    removeChangeListener (&changeRelay);
}

PluginState& PluginProcessor::createPluginState (const StateSetup& setup,
                                                 const PluginParameter* const* slotTable, int numSlots)
{
    jassert (state == nullptr);

    const auto& list = getParameters();
    slots.clear();
    parametersById.clear();
    parametersById.reserve ((size_t) list.size());

    if (slotTable != nullptr)
        for (int i = 0; i < numSlots; ++i)
            slots.push_back (const_cast<PluginParameter*> (slotTable[i]));

    // Without a slot table, a parameter of another type still takes a slot, as null, so slot
    // numbers stay equal to host indices. With a table, this loop fills only the identifier map.
    for (auto* parameter : list)
    {
        auto* stepped = dynamic_cast<PluginParameter*> (parameter);
        if (slotTable == nullptr)
            slots.push_back (stepped);
        if (stepped != nullptr)
        {
            [[maybe_unused]] const bool unique = parametersById.emplace (stepped->getParameterID(), stepped).second;
            jassert (unique); // two parameters with one identifier
        }
    }

    bankChunks = setup.bankChunks;
    // Built after both tables are filled, because it receives this processor and lookups made
    // through it must already work.
    state = std::make_unique<PluginState> (setup.pluginCode, setup.manufacturerCode, this, setup.numPrograms,
                                           setup.defaultEditorWidth, setup.defaultEditorHeight,
                                           setup.defaultColourTheme, setup.defaultBank, true, true,
                                           setup.factoryZip, setup.factoryZipSize);
    return *state;
}

//==============================================================================
PluginParameter* PluginProcessor::findParameter (const juce::String& identifier) const noexcept
{
    const auto found = parametersById.find (identifier);
    return found != parametersById.end() ? found->second : nullptr;
}

PluginParameter* PluginProcessor::getParameterForSlot (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, (int) slots.size()) ? slots[(size_t) slot] : nullptr;
}

//==============================================================================
void PluginProcessor::requestLatencyReport (int latencySamples) noexcept
{
    // The value goes in before the request is raised. Requests that pile up before the callback
    // overwrite each other, so only the latest number is reported.
    requestedLatency.store (latencySamples, std::memory_order_relaxed);
    latencyCall.request();
}

void PluginProcessor::reportLatency (int latencySamples)
{
    const juce::ScopedLock sl (latencyLock);
    latencyReportsPaused = false;
    // Overwrites what an older request left. If 256 is pending and 512 is reported here, the
    // callback later reads 512, finds it equal to the reported latency and leaves the host alone.
    requestedLatency.store (latencySamples, std::memory_order_relaxed);
    if (latencySamples != getLatencySamples())
        setLatencySamples (latencySamples);
}

void PluginProcessor::reportPendingLatency()
{
    {
        // A plug-in's message thread need not be the thread the host prepares
        // it on (JUCE's Linux VST3 wrapper runs one of its own).
        const juce::ScopedLock sl (latencyLock);
        if (latencyReportsPaused)
            return;
        const int latency = requestedLatency.load (std::memory_order_relaxed);
        if (latency != getLatencySamples())
            setLatencySamples (latency);
    }
    // Sent after the lock is released, and also when the latency was already right; only a paused
    // report returns without a notice.
    notifyChange (latencyChange);
}

void PluginProcessor::pauseLatencyReports()
{
    // Taking the lock waits for a report in progress. The flag is needed besides the cancel: a
    // callback that has already started may be waiting for this lock, and must find the pause when
    // it gets in.
    const juce::ScopedLock sl (latencyLock);
    latencyReportsPaused = true;
    latencyCall.cancel();
}

//==============================================================================
void PluginProcessor::addProcessorListener (Listener* listener)
{
    // The relay listens only while someone does: like any change broadcaster,
    // the processor posts nothing while nobody listens.
    if (processorListeners.isEmpty())
    {
        // Drops bits left from an earlier listening period, so the first listener is not told of
        // old changes.
        pendingChanges = 0;
        addChangeListener (&changeRelay);
    }
    processorListeners.add (listener);
    listening = true;
}

void PluginProcessor::removeProcessorListener (Listener* listener)
{
    processorListeners.remove (listener);
    if (processorListeners.isEmpty())
    {
        // Switched off before the relay goes, so that later notices stop collecting bits nobody
        // would fetch.
        listening = false;
        removeChangeListener (&changeRelay);
    }
}

// The bits are merged before the message is posted, because pending change messages collapse into
// one. A stateChange (2) followed by a programChange (1) can thus arrive as one call with 3.
void PluginProcessor::notifyChange (juce::uint32 changes)
{
    // Bits are kept only for a relay that will pick them up.
    if (listening.load())
        pendingChanges.fetch_or (changes);
    sendChangeMessage();
}

// The exchange reads and clears in one step, so a bit set meanwhile stays for the next message. If
// this call picks up bits whose own message is still to be posted, that message finds 0 and causes
// one full refresh more.
void PluginProcessor::ChangeRelay::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A change message sent without bits (a plain sendChangeMessage) says
    // nothing about what changed, so every listener refreshes everything.
    auto changes = owner.pendingChanges.exchange (0);
    if (changes == 0)
        changes = allChanges;
    owner.processorListeners.call ([&] (Listener& l) { l.processorChanged (owner, changes); });
}

//==============================================================================
int PluginProcessor::getNumPrograms()
{
    return state != nullptr ? juce::jmax (1, state->getNumPrograms()) : 1;
}

int PluginProcessor::getCurrentProgram()
{
    if (state == nullptr)
        return 0;
    const juce::ScopedLock sl (state->getLock());
    return state->getCurrentProgramIndex();
}

void PluginProcessor::setCurrentProgram (int index)
{
    if (state == nullptr)
        return;

    {
        // The callback lock is taken before the state lock; code that needs both must keep this
        // order, or two threads could block each other. Selecting the current program again
        // returns without a notice.
        const juce::ScopedLock block (getCallbackLock());
        const juce::ScopedLock sl (state->getLock());
        if (index == state->getCurrentProgramIndex())
            return;

        // Stores the parameters into the old program, switches, applies the
        // new one; an index out of range changes nothing.
        state->setCurrentProgramIndex (index);
    }

    notifyChange (programChange);
}

const juce::String PluginProcessor::getProgramName (int index)
{
    const char* name = state != nullptr ? state->getProgramName (index) : nullptr;
    return name != nullptr ? juce::String::fromUTF8 (name) : juce::String();
}

void PluginProcessor::changeProgramName (int index, const juce::String& name)
{
    if (state == nullptr)
        return;
    // With no programs there is nothing to rename, but the notice below is still sent.
    if (state->getNumPrograms() > 0)
        state->setProgramName (index, name.toRawUTF8());
    notifyChange (programChange);
}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    if (state != nullptr)
        state->getStateInformation (destination);
}

void PluginProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destination)
{
    if (state != nullptr)
        state->getCurrentProgramStateInformation (destination);
}

void PluginProcessor::setStateInformation (const void* data, int size)
{
    if (state == nullptr || data == nullptr || size <= 0)
        return;

    {
        // The load and the product's hook share one lock scope, so no audio block can run with new
        // parameters and a DSP not yet matched to them.
        const juce::ScopedLock block (getCallbackLock());
        if (bankChunks == BankChunks::bankRootOnly)
            state->setStateInformation (data, size);
        else
            state->loadStateChunk (data, size);
        afterStateLoad();
    }
    finishStateLoad();
}

void PluginProcessor::setCurrentProgramStateInformation (const void* data, int size)
{
    if (state == nullptr || data == nullptr || size <= 0)
        return;

    {
        // Only a "ProgramData" document is taken; the state refuses anything else.
        const juce::ScopedLock block (getCallbackLock());
        state->setCurrentProgramStateInformation (data, size);
        afterStateLoad();
    }
    finishStateLoad();
}

// Common end of both chunk loads. It also runs after a refused chunk, since the result of the load
// is not examined.
void PluginProcessor::finishStateLoad()
{
    // Told outside the callback lock: the host may call back into the processor.
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
    notifyChange (stateChange | programChange);
}
