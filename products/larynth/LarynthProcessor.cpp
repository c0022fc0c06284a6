/*
 * Connects the host's parameters, transport and audio buffers to a voice engine with several
 * sections. The parameters hold several complete snapshots, and the snapshot index picks the one
 * that is heard. For each block runEngine refreshes the transport position, getSectionSettings
 * turns the chosen snapshot into engine units, applyParametersToEngine hands them to each section,
 * and the engine then processes the buffer in place. The same apply step runs at construction, in
 * prepareToPlay and after a state load, so the engine and the parameters have to exist before it
 * is called.
 */
#include "LarynthProcessor.h"

#include "editor/LarynthEditor.h"

#include "LarynthFactoryData.h"

#include <core/ParameterRow.h>
#include <dsp/LfoWave.h>

#include <cmath>
#include <limits>

namespace
{
// The settings every snapshot holds; the equaliser serves both sections.
const ParameterRow snapshotRows[LarynthProcessor::sectionAOffset] = {
    { "DryWetMix", "Dry wet mix", "%", 101, 0.0f, 100.0f, 50.0f, 0 },
    { "EqLshEnable", "Lsh enable", "", 2, 0.0f, 1.0f, 0.0f, 0 },
    { "EqLshFreq", "Lsh freq", "Hz", 17901, 100.0f, 18000.0f, 200.0f, 1 },
    { "EqLshQ", "Lsh q", "", 991, 0.1f, 10.0f, 0.7f, 1 },
    { "EqLshGain", "Lsh gain", "dB", 481, -24.0f, 24.0f, 0.0f, 0 },
    { "EqPeqEnable", "Peq enable", "", 2, 0.0f, 1.0f, 0.0f, 0 },
    { "EqPeqFreq", "Peq freq", "Hz", 17901, 100.0f, 18000.0f, 1000.0f, 1 },
    { "EqPeqQ", "Peq q", "", 991, 0.1f, 10.0f, 0.7f, 1 },
    { "EqPeqGain", "Peq gain", "dB", 481, -24.0f, 24.0f, 0.0f, 0 },
    { "EqHshEnable", "Hsh enable", "", 2, 0.0f, 1.0f, 0.0f, 0 },
    { "EqHshFreq", "Hsh freq", "Hz", 17901, 100.0f, 18000.0f, 5000.0f, 1 },
    { "EqHshQ", "Hsh q", "", 991, 0.1f, 10.0f, 0.7f, 1 },
    { "EqHshGain", "Hsh gain", "dB", 481, -24.0f, 24.0f, 0.0f, 0 },
};

// One section's settings, repeated for each section of each snapshot. A row's position is its
// parameter offset, so the order must match the section constants that getSectionSettings indexes
// with. The step count includes both ends: 25 steps from -12 to 12 make one semitone each.
const ParameterRow sectionRows[LarynthProcessor::parametersPerSection] = {
    { "Enable", "Enable", "", 2, 0.0f, 1.0f, 1.0f, 0 },
    { "PitchShift", "Pitch", "", 25, -12.0f, 12.0f, 0.0f, 0 },
    { "PitchTune", "Tune", "%", 201, -100.0f, 100.0f, 0.0f, 0 },
    { "FormantCor", "Formant", "%", 101, 0.0f, 100.0f, 50.0f, 0 },
    { "Level", "Level", "%", 201, 0.0f, 200.0f, 100.0f, 0 },
    { "Pan", "Pan", "", 201, -100.0f, 100.0f, 0.0f, 0 },
    { "Delay", "Delay", "ms", 51, 0.0f, 50.0f, 0.0f, 0 },
    { "Freeze", "Freeze", "", 2, 0.0f, 1.0f, 0.0f, 0 },
    { "LFOWave", "LFO wave", "", 30, 0.0f, 29.0f, 1.0f, 0 },
    { "LFOFreq", "LFO freq", "", 1000, 0.01f, 10.0f, 1.0f, 1 },
    { "LFOPhase", "LFO phase", "", 201, -100.0f, 100.0f, 0.0f, 0 },
    { "LFO2Tune", "LFO to tune", "%", 401, -200.0f, 200.0f, 0.0f, 0 },
    { "LFO2Delay", "LFO to delay", "ms", 101, -50.0f, 50.0f, 0.0f, 0 },
    { "LFO2Pan", "LFO to pan", "%", 201, -100.0f, 100.0f, 0.0f, 0 },
    { "LFO2Freeze", "LFO to freeze", "%", 101, 0.0f, 100.0f, 0.0f, 0 },
    { "LFOBeatSync", "LFO sync", "", 2, 0.0f, 1.0f, 0.0f, 0 },
};

// Given to the engine as its input and output limit and used as the size of the pointer array in
// runEngine, so the two stay in agreement.
constexpr int maxEngineChannels = 16;
} // namespace

juce::String LarynthProcessor::getDefaultBank()
{
    return juce::String::fromUTF8 (LarynthFactory::DefaultBank_xml, LarynthFactory::DefaultBank_xmlSize);
}

LarynthProcessor::LarynthProcessor()
    : PluginProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , defaultBankText (getDefaultBank())
{
    // The engine comes first because applyParametersToEngine, at the end of this constructor,
    // works on its sections.
    engine = std::make_unique<CDSP::CDSPLarynthProcessor> ((uint8_t) getMainBusNumInputChannels(),
                                                           (uint8_t) getMainBusNumOutputChannels(),
                                                           (uint8_t) maxEngineChannels, (uint8_t) maxEngineChannels,
                                                           numSections);

    auto main = std::make_unique<juce::AudioProcessorParameterGroup> ("Main", "Main", " - ");
    snapshotIndexParameter = ParameterRow { "SnapShotIndex", "Snap shot index", "", 4, 0.0f, 3.0f, 0.0f }.create();
    // The group takes ownership here and passes it on to the processor with addParameterGroup. The
    // member stays a plain pointer for fast reads and must not be deleted.
    main->addChild (std::unique_ptr<juce::AudioProcessorParameter> (snapshotIndexParameter));

    for (int s = 0; s < numSnapshots; ++s)
    {
        const juce::String snapshotPrefix = "Snapshot" + juce::String (s + 1);
        auto group = std::make_unique<juce::AudioProcessorParameterGroup> (snapshotPrefix, snapshotPrefix, " - ");

        for (int i = 0; i < sectionAOffset; ++i)
        {
            snapshotParameters[s][i] = snapshotRows[i].create (snapshotPrefix);
            group->addChild (std::unique_ptr<juce::AudioProcessorParameter> (snapshotParameters[s][i]));
        }

        for (int section = 0; section < numSections; ++section)
        {
            const juce::String sectionName = section == 0 ? "SectionA" : "SectionB";
            const juce::String prefix = snapshotPrefix + sectionName;
            // Group ids count from 0 while parameter prefixes count from 1: the second section of
            // the first snapshot has the group id Snapshot0Section1 and the prefix
            // Snapshot1SectionB.
            auto sectionGroup = std::make_unique<juce::AudioProcessorParameterGroup> (
                "Snapshot" + juce::String (s) + "Section" + juce::String (section), sectionName, " - ");

            for (int i = 0; i < parametersPerSection; ++i)
            {
                auto* parameter = sectionRows[i].create (prefix);
                if (i == sectionLfoWave)
                    for (int w = 0; w < LfoWave::numWaves; ++w)
                        parameter->setValueLabel (LfoWave::getName (w), (float) w);
                // Flat layout of a snapshot: the 13 shared settings, then 16 per section. Pan (row
                // 5) of the second section is therefore at 13 + 16 + 5 = 34.
                snapshotParameters[s][sectionAOffset + section * parametersPerSection + i] = parameter;
                sectionGroup->addChild (std::unique_ptr<juce::AudioProcessorParameter> (parameter));
            }
            group->addChild (std::move (sectionGroup));
        }
        main->addChild (std::move (group));
    }
    addParameterGroup (std::move (main));

    // Added outside the snapshot groups, so it applies whichever snapshot is chosen and
    // copySnapshot leaves it alone.
    lowLatencyParameter = ParameterRow { "LowLatency", "Low latency", "", 2, 0.0f, 1.0f, 0.0f }.create();
    addParameter (lowLatencyParameter);

    StateSetup setup;
    setup.pluginCode = pluginCode;
    setup.manufacturerCode = manufacturerCode;
    setup.numPrograms = 1;
    setup.defaultEditorWidth = 900;
    setup.defaultEditorHeight = 600;
    setup.defaultColourTheme = 11;
    // This pointer refers to the text inside defaultBankText, so that member must stay unchanged
    // for as long as the pointer is in use.
    setup.defaultBank = defaultBankText.toRawUTF8();
    setup.factoryZip = LarynthFactory::LarynthFactory_zip;
    setup.factoryZipSize = LarynthFactory::LarynthFactory_zipSize;
    auto& state = createPluginState (setup);

#if ! (JUCE_ANDROID || JUCE_IOS)
    if (state.getGuiScaleMode() == 0)
        state.setGuiScaleMode (1);
#endif

    state.installFactoryPresets (false);

    // The engine takes on the parameter values before its latency is read, since the low latency
    // setting can change that number.
    applyParametersToEngine();
    reportLatency (engine->getLatencySamples());
}

LarynthProcessor::~LarynthProcessor() = default;

juce::StringArray LarynthProcessor::getAlternateDisplayNames() const
{
    return { getName(), "KR Larynth", "Larynth", "KR Laryn" };
}

PluginParameter* LarynthProcessor::getSnapshotParameter (int snapshot, int offset) const noexcept
{
    // Both indices are checked, so a caller must be ready for a null result when either is out of
    // range.
    if (! juce::isPositiveAndBelow (snapshot, numSnapshots) || ! juce::isPositiveAndBelow (offset, parametersPerSnapshot))
        return nullptr;
    return snapshotParameters[snapshot][offset];
}

//==============================================================================
void LarynthProcessor::getDryWetGains (float mix, float& dry, float& wet) noexcept
{
    // For a mix m from 0 to 1 these parabolas reduce to dry = 1 - m x m and wet = m x (2 - m). The
    // ends give exactly 1 and 0, and the middle gives 0.75 for both, so the level dips less than
    // with a linear crossfade.
    const auto f = [] (float x)
    { return 16.0f * x * (std::abs (x) - 0.5f); };
    const float quarter = mix * 0.25f;
    dry = f (quarter - std::floor (quarter + 0.25f) - 0.25f);
    wet = f (quarter - 0.5f);
}

// Reads one section of the chosen snapshot and converts it to the units the engine takes: ratios,
// gains, seconds and LFO cycles. Mix and equaliser come from the shared part, so the sections
// receive the same values for them. The LFO values also depend on the transport members, which
// have to be current before the call.
LarynthProcessor::SectionSettings LarynthProcessor::getSectionSettings (int section) const noexcept
{
    SectionSettings settings;
    const int s = juce::jlimit (0, numSnapshots - 1, (int) snapshotIndexParameter->getStepIndex());
    const auto* const* snapshot = snapshotParameters[s];
    const auto* const* p = snapshot + sectionAOffset + juce::jlimit (0, numSections - 1, section) * parametersPerSection;
    const auto value = [] (const PluginParameter* parameter)
    { return parameter->getRealValue(); };
    const auto on = [] (const PluginParameter* parameter)
    { return parameter->getStepIndex() != 0; };

    float dry = 0.0f, wet = 0.0f;
    getDryWetGains (value (snapshot[dryWetMix]) / 100.0f, dry, wet);

    // Only the first section carries the dry signal; otherwise it would be added once per section.
    settings.dryLevel = section == 0 ? dry : 0.0f;
    // Tune is in hundredths of a semitone: a shift of 7 with a tune of 50 gives 2^(7.5 / 12),
    // about 1.542.
    settings.pitchRatio = std::exp2 ((value (p[sectionPitchTune]) / 100.0f + value (p[sectionPitchShift])) / 12.0f);
    settings.formantAmount = value (p[sectionFormantCor]) / 100.0f;
    // A disabled section gets level 0 instead of being skipped, so its other settings stay up to
    // date. Enabled at 100 % with a mix of 50 %, it gets 0.75.
    settings.level = on (p[sectionEnable]) ? value (p[sectionLevel]) / 100.0f * wet : 0.0f;
    settings.pan = value (p[sectionPan]) / 100.0f * 0.5f + 0.5f;
    settings.delaySeconds = value (p[sectionDelay]) / 1000.0f;
    settings.freeze = on (p[sectionFreeze]);

    const bool synced = on (p[sectionLfoBeatSync]);
    const float frequency = value (p[sectionLfoFreq]);
    settings.lfoWave = (int) p[sectionLfoWave]->getStepIndex();
    // With sync on, the frequency counts cycles per beat: 2 at 120 bpm becomes 4 Hz.
    settings.lfoRate = synced ? frequency * (float) bpm / 60.0f : frequency;
    settings.lfoPhaseOffset = value (p[sectionLfoPhase]) / 100.0f;
    // The position is in cycles since the start of the timeline, which ties the LFO to the song
    // position. It is kept in double because it grows with playing time and a float would lose the
    // fraction.
    settings.lfoPosition = (double) frequency * (synced ? ppqPosition : timeInSeconds);

    settings.lfoTuneDepth = value (p[sectionLfo2Tune]) / 100.0f;
    settings.lfoDelayDepth = value (p[sectionLfo2Delay]) / 1000.0f;
    settings.lfoPanDepth = value (p[sectionLfo2Pan]) / 100.0f;
    // An amount of 30 % gives the threshold 0.7 and 100 % gives 0. At 0 % the threshold is
    // infinite, because 1 could still be reached by an LFO at its peak.
    settings.lfoFreezeThreshold = p[sectionLfo2Freeze]->getStepIndex() != 0 ? 1.0f - value (p[sectionLfo2Freeze]) / 100.0f
                                                                            : std::numeric_limits<float>::infinity();

    for (int band = 0; band < 3; ++band)
    {
        // Each band takes four rows in the order enable, frequency, q, gain, so the bands start at
        // rows 1, 5 and 9 of the snapshot.
        const auto* const* b = snapshot + eqLshEnable + 4 * band;
        settings.eq[band] = { on (b[0]), value (b[1]), value (b[2]), value (b[3]) };
    }

    settings.lowLatency = lowLatencyParameter->getStepIndex() != 0;
    return settings;
}

// Sends the complete settings to each section on every call, with no check for changes here. It
// runs once per block, so whatever is added to it costs time on the audio thread.
void LarynthProcessor::applyParametersToEngine()
{
    bool latencyChanged = false;

    for (int i = 0; i < juce::jmin (numSections, engine->getNumSections()); ++i)
    {
        const auto settings = getSectionSettings (i);
        auto& section = engine->getSection (i);

        section.setDryLevel (settings.dryLevel);
        section.setPitchRatio (settings.pitchRatio);
        section.setFormantAmount (settings.formantAmount);
        section.setLevel (settings.level);
        section.setPan (settings.pan);
        section.setDelay (settings.delaySeconds);
        section.setFreeze (settings.freeze);
        section.setLfo (settings.lfoWave, settings.lfoRate, settings.lfoPhaseOffset);
        section.setLfoPosition (settings.lfoPosition);
        section.setLfoTuneDepth (settings.lfoTuneDepth);
        section.setLfoDelayDepth (settings.lfoDelayDepth);
        section.setLfoPanDepth (settings.lfoPanDepth);
        section.setLfoFreezeThreshold (settings.lfoFreezeThreshold);
        for (int band = 0; band < 3; ++band)
            section.setEqBand (band, settings.eq[band].enabled, settings.eq[band].frequency,
                               settings.eq[band].q, settings.eq[band].gainDb);
        if (section.setLowLatency (settings.lowLatency))
            latencyChanged = true;
    }

    // Asked for once, after the loop, so that the latency is read when all sections have the new
    // mode.
    if (latencyChanged)
        requestLatencyReport (engine->getLatencySamples());
}

// Copies one snapshot over another by walking their parameter groups side by side. Parameters are
// paired by position, not by id, which holds because the constructor fills each snapshot group in
// the same order. Equal or invalid indices leave everything unchanged.
void LarynthProcessor::copySnapshot (int source, int destination)
{
    if (source == destination || ! juce::isPositiveAndBelow (source, numSnapshots)
        || ! juce::isPositiveAndBelow (destination, numSnapshots))
        return;

    const auto topGroups = getParameterTree().getSubgroups (false);
    if (topGroups.isEmpty())
        return;

    // The first top group is Main, and its direct subgroups are the snapshots. The snapshot index
    // is a plain parameter of Main, so it is not among them.
    const auto snapshotGroups = topGroups.getFirst()->getSubgroups (false);
    if (snapshotGroups.size() > numSnapshots || source >= snapshotGroups.size() || destination >= snapshotGroups.size())
        return;

    // The recursive call also collects the parameters in the nested section groups.
    const auto from = snapshotGroups[source]->getParameters (true);
    const auto to = snapshotGroups[destination]->getParameters (true);
    if (from.size() != to.size())
        return;

    // The normalised value lands on the same step also for the logarithmic
    // parameters (their mapping round-trips every step).
    for (int j = 0; j < from.size(); ++j)
    {
        const float v = from[j]->getValue();
        // In JUCE setValue alone tells no one; the message after it lets the host and the editor
        // see the new value.
        to[j]->setValue (v);
        to[j]->sendValueChangedMessageToListeners (v);
    }
}

//==============================================================================
void LarynthProcessor::prepareToPlay (double sampleRate, int)
{
    int latency = 0;
    {
        // Holds off audio callbacks that run under the same JUCE lock, so none meets an engine
        // with a new rate but old channel counts.
        const juce::ScopedLock sl (getCallbackLock());

        engine->setSampleRate ((float) sampleRate);
        // The limit keeps the narrowing defined by the range: without it a count of 256 would wrap
        // to 0.
        engine->setNumChannels ((uint8_t) juce::jlimit (0, 255, getMainBusNumInputChannels()),
                                (uint8_t) juce::jlimit (0, 255, getMainBusNumOutputChannels()));
        PositionInfoProcessor::reset();
        applyParametersToEngine();
        engine->reset();
        latency = engine->getLatencySamples();
        for (auto& phase : readouts.lfoPhase)
            phase.exchange (0.0f);
    }

    // Told outside the lock: the host may call back into the processor.
    reportLatency (latency);
}

void LarynthProcessor::releaseResources()
{
    // Latency reports are paused before the lock is taken. The engine object itself stays and is
    // used again by the next prepareToPlay.
    pauseLatencyReports();
    const juce::ScopedLock sl (getCallbackLock());
    engine->reset();
}

void LarynthProcessor::reset()
{
    const juce::ScopedLock sl (getCallbackLock());
    engine->reset();
}

// The shared path of normal and bypassed processing. In bypass the position, the parameters and
// the LFO readouts keep moving too, and the engine decides what the flag does to the audio.
void LarynthProcessor::runEngine (juce::AudioBuffer<float>& buffer, bool bypass) noexcept
{
    const int numSamples = buffer.getNumSamples();
    // Must come before the parameters are applied, since a synced LFO takes its rate and position
    // from the tempo and beat of this block.
    updatePositionInfo (getPlayHead(), getSampleRate(), numSamples, 120.0);
    applyParametersToEngine();

    // A non-finite input sample would stay in the rings for good; it enters as
    // silence. Channels the host did not provide are null for the engine.
    float* channels[maxEngineChannels] {};
    // Channels beyond the array's 16 entries are not handed to the engine.
    const int available = juce::jmin (buffer.getNumChannels(), maxEngineChannels);
    for (int c = 0; c < available; ++c)
    {
        channels[c] = buffer.getWritePointer (c);
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (channels[c][i]))
                channels[c][i] = 0.0f;
    }

    // Input and output are the same pointers, so the engine works in place. The lower limit
    // matters because a negative count would turn into a huge unsigned one.
    engine->processBlock (channels, channels, (uint32_t) juce::jmax (0, numSamples), bypass);
    publishLfoPhases();
}

// Called after the engine has run, so the readouts hold each section's phase at the end of the
// block.
void LarynthProcessor::publishLfoPhases() noexcept
{
    for (int i = 0; i < juce::jmin (numSections, engine->getNumSections()); ++i)
        readouts.lfoPhase[(size_t) i].exchange (engine->getSection (i).getLfoPhase());
}

void LarynthProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runEngine (buffer, false);
}

void LarynthProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runEngine (buffer, true);
}

juce::AudioProcessorEditor* LarynthProcessor::createEditor()
{
    // The caller takes ownership of the editor, as JUCE expects.
    return new LarynthEditor (*this);
}

//==============================================================================
void LarynthProcessor::afterStateLoad()
{
    // As in prepareToPlay, the settings go in before the reset, so the engine restarts with the
    // loaded values.
    applyParametersToEngine();
    engine->reset();
}

bool LarynthProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A layout without buses counts as 0 channels, which also avoids asking for a main bus that is
    // not there.
    const int in = layouts.inputBuses.isEmpty() ? 0 : layouts.getMainInputChannels();
    const int out = layouts.outputBuses.isEmpty() ? 0 : layouts.getMainOutputChannels();

    // For AAX, differing counts pass only when the output is wider and the input has at most 2
    // channels: 1 to 2 and 2 to 6 pass, 2 to 1 and 6 to 8 do not.
    if (wrapperType == wrapperType_AAX && in != out && in > 0 && out > 0 && (out < in || in > 2))
        return false;

    return in <= engine->getMaxNumInputs() && out <= engine->getMaxNumOutputs();
}
