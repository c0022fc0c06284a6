#pragma once

#include <core/MessageThreadCall.h>
#include <core/PluginParameter.h>
#include <core/state/PluginState.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

/** The base of every product processor: the one surface that editors, the
    chrome and the tests see, whatever the product.

    - Owns the PluginState (getPluginState) and implements the program and
      chunk calls of juce::AudioProcessor once, on top of it. The calls that
      change the state (setCurrentProgram, setStateInformation,
      setCurrentProgramStateInformation) run under the callback lock, so they
      never overlap a block; a state load ends with the product's
      afterStateLoad hook, still under that lock, and then tells the host and
      the editor.
    - Finds parameters by identifier (a map built when the state is created,
      after the product made all its parameters) and by slot.
    - Reports latency to the host from the message thread: any thread, the
      audio thread included, may call requestLatencyReport (an atomic store and
      a flag, nothing else); preparation reports at once with reportLatency.
    - Keeps the "editor showing" flag that the editor sets and the audio thread
      reads.
    - Says what changed: every change message carries a set of Change bits,
      delivered to Listeners on the message thread. A plain sendChangeMessage
      (without bits) reaches them as allChanges.

    A product constructor makes its parameters, then calls createPluginState
    exactly once. */
class PluginProcessor : public juce::AudioProcessor,
                        public juce::ChangeBroadcaster
{
public:
    /** What a change message is about; several may arrive together. */
    enum Change : juce::uint32
    {
        programChange = 1 << 0,      // current program switched or renamed
        stateChange = 1 << 1,        // a host chunk was loaded
        latencyChange = 1 << 2,      // a latency report reached the host
        parameterSetChange = 1 << 3, // parameters' ranges, labels or groups changed
        allChanges = programChange | stateChange | latencyChange | parameterSetChange
    };

    /** Told on the message thread; changes is a set of Change bits. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void processorChanged (PluginProcessor& processor, juce::uint32 changes) = 0;
    };

    /** Which chunk roots setStateInformation accepts. */
    enum class BankChunks
    {
        anyRoot,     // "AllData" loads the bank, "ProgramData" the current program, others one program
        bankRootOnly // only "AllData"; anything else loads nothing
    };

    /** What createPluginState hands to the PluginState. */
    struct StateSetup
    {
        int pluginCode = 0;
        int manufacturerCode = 0;
        int numPrograms = 1;
        int defaultEditorWidth = 800;
        int defaultEditorHeight = 500;
        int defaultColourTheme = 0;
        const char* defaultBank = nullptr; // must outlive the processor
        const void* factoryZip = nullptr;  // must outlive the processor
        int factoryZipSize = 0;
        BankChunks bankChunks = BankChunks::anyRoot;
    };

    explicit PluginProcessor (const BusesProperties& buses);
    ~PluginProcessor() override;

    //==============================================================================
    // State. Valid after createPluginState, i.e. once the product is constructed.
    PluginState& getPluginState() noexcept { return *state; }
    const PluginState& getPluginState() const noexcept { return *state; }

    //==============================================================================
    // Parameters (any thread; the tables do not change after construction).

    /** The parameter with this identifier, or null. */
    PluginParameter* findParameter (const juce::String& identifier) const noexcept;

    /** The parameter at a slot, or null. A slot is the position in
        getParameters() unless the product gave its own slot table. */
    PluginParameter* getParameterForSlot (int slot) const noexcept;

    int getNumParameterSlots() const noexcept { return (int) slots.size(); }

    //==============================================================================
    // Latency.

    /** Any thread, allocation- and lock-free: the host is told this latency
        from the message thread (when it differs from the reported one). */
    void requestLatencyReport (int latencySamples) noexcept;

    /** Host or message thread (prepareToPlay, construction): tells the host
        this latency now when it differs from the reported one. Serialised with
        the message thread's reports, and a request still pending reports this
        value too, so an older request never overwrites it. */
    void reportLatency (int latencySamples);

    /** Host thread, first thing in releaseResources: the message thread tells
        the host nothing more until the next reportLatency (prepareToPlay).
        Hosts tear a plug-in down on their own thread right after deactivating
        it, and JUCE's wrapper then removes the listener that a report from our
        message thread would be calling. A report running now finishes first;
        the latest request is kept, and prepareToPlay tells the latency anew. */
    void pauseLatencyReports();

    /** True from a request until the message thread has handled it. */
    bool isLatencyReportPending() const noexcept { return latencyCall.isPending(); }

    /** Message thread: handles a pending request now instead of at the next tick. */
    void handlePendingLatencyReport() { latencyCall.handlePending(); }

    //==============================================================================
    // Editor.

    /** Set by the editor while it is on screen; read by the audio thread. */
    void setEditorShowing (bool showing) noexcept { editorShowing.store (showing); }
    bool isEditorShowing() const noexcept { return editorShowing.load(); }

    //==============================================================================
    // Change notices. Listeners are added and removed on the message thread.
    void addProcessorListener (Listener* listener);
    void removeProcessorListener (Listener* listener);

    /** Posts a change message that carries these Change bits. Any thread but
        the audio thread (hosts may load state from a thread of their own). */
    void notifyChange (juce::uint32 changes);

    //==============================================================================
    // The program and chunk calls, once for every product.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& name) override;

    void getStateInformation (juce::MemoryBlock& destination) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int size) override;
    void setCurrentProgramStateInformation (const void* data, int size) override;

protected:
    /** Indexes the parameters made so far and builds the state over them. Call
        once, at the end of making the parameters. A product whose slot numbers
        are not the host order (parameters in groups made out of slot order)
        passes its table of parameters in slot order. */
    PluginState& createPluginState (const StateSetup& setup,
                                    const PluginParameter* const* slotTable = nullptr, int numSlots = 0);

    /** After a host chunk was loaded (whether or not it was accepted), under the
        callback lock: the product brings its DSP in line with the parameters. */
    virtual void afterStateLoad() {}

private:
    class ChangeRelay : public juce::ChangeListener
    {
    public:
        explicit ChangeRelay (PluginProcessor& p) : owner (p) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

    private:
        PluginProcessor& owner;
    };

    void finishStateLoad();
    void reportPendingLatency();

    std::unique_ptr<PluginState> state;
    BankChunks bankChunks = BankChunks::anyRoot;

    std::vector<PluginParameter*> slots;
    std::unordered_map<juce::String, PluginParameter*> parametersById;

    std::atomic<bool> editorShowing { false };
    std::atomic<int> requestedLatency { 0 };
    juce::CriticalSection latencyLock;
    bool latencyReportsPaused = false; // under latencyLock
    std::atomic<juce::uint32> pendingChanges { 0 };
    std::atomic<bool> listening { false };

    juce::ListenerList<Listener> processorListeners;
    ChangeRelay changeRelay { *this };

    // Last member: destroyed first, so its callback never outlives the rest.
    MessageThreadCall latencyCall { [this] { reportPendingLatency(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
