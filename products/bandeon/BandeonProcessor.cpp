/*
 * Holds the parameter list and the DSP engine of a multiband compressor and carries the values
 * from one to the other. createParameters builds the list once and keeps pointers into it;
 * applyParameters turns dB, milliseconds and percent into what the engine takes, at the start of
 * each block as well as on construction, on prepare and after a state load. The band layout is not
 * stored anywhere: the query methods derive it afresh from the frequency and switch of the eleven
 * crossover slots, and both the engine feed and the response curve are built on them. Bypass is
 * not part of applyParameters but goes along with the process call.
 */
#include "BandeonProcessor.h"
#include "editor/BandeonEditor.h"

#include <BandeonFactoryData.h>

#include <core/ApproximatelyEqual.h>
#include <core/ParameterRow.h>
#include <dsp/FastMath.h>

#include <algorithm>

namespace
{
constexpr int defaultEditorWidth = 800;
constexpr int defaultEditorHeight = 500;
constexpr int defaultColourTheme = 8;

// With automatic release the detector releases after 70 ms and follows peaks
// with a weight of one quarter.
constexpr float autoReleaseSeconds = 0.07f;
// Goes to setBandTimes as its last argument; a band with manual release passes 0 there.
constexpr float autoReleasePeakWeight = 0.25f;

bool isOn (const PluginParameter* parameter) noexcept
{
    return parameter->getStepIndex() != 0;
}

// A bus that the layout lacks counts as 0 channels, so a layout without a side chain needs no
// special case.
int channelsOfBus (const juce::Array<juce::AudioChannelSet>& buses, int index)
{
    return index < buses.size() ? buses.getReference (index).size() : 0;
}
} // namespace

juce::AudioProcessor::BusesProperties BandeonProcessor::makeBuses()
{
    using Wrapper = juce::AudioProcessor::WrapperType;
    // This runs while the base class is still being constructed, so the processor's own
    // wrapperType cannot be read yet; the static value can.
    const auto wrapper = juce::PluginHostType::jucePlugInClientCurrentWrapperType;

    auto buses = BusesProperties()
                     .withInput ("Input", juce::AudioChannelSet::stereo(), true);

    // VST2 and stand-alone hosts have no notion of a side-chain bus.
    if (wrapper != Wrapper::wrapperType_VST && wrapper != Wrapper::wrapperType_Standalone)
        buses = buses.withInput ("SideChain", juce::AudioChannelSet::stereo(), true);

    return buses.withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

//==============================================================================
BandeonProcessor::BandeonProcessor()
    : PluginProcessor (makeBuses())
{
    for (int b = 0; b < numBands; ++b)
        bands[(size_t) b] = BandParameterSet();

    readouts.cpuMeter.reset();

    // Built before the parameters, from the bus layout that makeBuses has just set up.
    // applyParameters needs both the engine and the parameters, so it comes only after
    // createParameters.
    engine = std::make_unique<CDSP::CDSPBandeonProcessor> ((uint8_t) getChannelCountOfBus (true, 0),
                                                           (uint8_t) getChannelCountOfBus (false, 0),
                                                           (uint8_t) maxChannels, (uint8_t) maxChannels,
                                                           (uint8_t) numBands, (uint8_t) numCurves,
                                                           (uint8_t) getChannelCountOfBus (true, 1),
                                                           (uint8_t) maxSideChainChannels, true);
    // A plain pointer beside the owning unique_ptr: whoever replaces the engine must set this one
    // again.
    readouts.engine = engine.get();

    createParameters();

    StateSetup setup;
    setup.pluginCode = pluginCode;
    setup.manufacturerCode = manufacturerCode;
    setup.numPrograms = 1;
    setup.defaultEditorWidth = defaultEditorWidth;
    setup.defaultEditorHeight = defaultEditorHeight;
    setup.defaultColourTheme = defaultColourTheme;
    setup.factoryZip = getFactoryZip();
    setup.factoryZipSize = getFactoryZipSize();
    createPluginState (setup).installFactoryPresets();

    applyParameters();
    reportLatency (engine->getLatencySamples());
    setEditorShowing (false);
}

BandeonProcessor::~BandeonProcessor() = default;

juce::StringArray BandeonProcessor::getAlternateDisplayNames() const
{
    return { getName(), "KR Bandeon", "Bandeon" };
}

const void* BandeonProcessor::getFactoryZip() noexcept
{
    return BandeonFactoryData::bandeonfactory_zip;
}

int BandeonProcessor::getFactoryZipSize() noexcept
{
    return BandeonFactoryData::bandeonfactory_zipSize;
}

//==============================================================================
PluginParameter* BandeonProcessor::addStepped (const juce::String& identifier, const juce::String& name,
                                               const juce::String& unit, juce::uint16 steps, float minimum,
                                               float maximum, float defaultValue, juce::uint8 scale)
{
    // The pointer returned is for access only; the parameter list owns the object once it is
    // added.
    auto* parameter = ParameterRow { identifier, name, unit, steps, minimum, maximum, defaultValue, scale != 0 }.create();
    addParameter (parameter);
    return parameter;
}

// Parameters get their index in the order they are added, so a row inserted in the middle shifts
// the index of all later ones. New parameters belong at the end.
void BandeonProcessor::createParameters()
{
    for (int n = 1; n <= numCrossovers; ++n)
    {
        const juce::String number (n);
        // The list alternates XFreq1, XEnable1, XFreq2 and so on, but the array keeps the
        // frequencies in places 0 to 10 and the switches in 11 to 21. The defaults rise from 1000
        // Hz to 11000 Hz, so slots switched on without further edits do not share a step.
        crossoverParameters[(size_t) (n - 1)] = addStepped ("XFreq" + number, "XFreq" + number, "Hz", 14971,
                                                            30.0f, 15000.0f, 1000.0f * (float) n, 1);
        // All slots start switched off, which makes the default layout a single band.
        crossoverParameters[(size_t) (n - 1 + numCrossovers)] = addStepped ("XEnable" + number, "XEnable" + number, "",
                                                                            2, 0.0f, 1.0f, 0.0f, 0);
    }

    // Indexed by curve. The two curves differ in threshold, range and mode but share ratio 1, the
    // same ratio that applyParameters sends for a band that is off.
    static constexpr float thresholdDefaults[numCurves] = { -20.0f, -40.0f };
    static constexpr float rangeDefaults[numCurves] = { 20.0f, 10.0f };
    static constexpr float modeDefaults[numCurves] = { 0.0f, 1.0f };

    for (int b = 0; b < numBands; ++b)
    {
        auto& band = bands[(size_t) b];
        band.bandIndex = b;
        const juce::String number (b + 1);
        const auto stepped = [&] (const char* stem, const char* nameStem, const char* unit, juce::uint16 steps,
                                  float minimum, float maximum, float defaultValue, juce::uint8 scale)
        {
            return addStepped (stem + number, nameStem + number, unit, steps, minimum, maximum, defaultValue, scale);
        };

        band.makeup = stepped ("Makeup", "Makeup", "dB", 601, -40.0f, 20.0f, 0.0f, 0);
        band.attack = stepped ("Attack", "Attack", "ms", 5000, 0.1f, 500.0f, 3.0f, 1);
        band.release = stepped ("Release", "Release", "ms", 971, 30.0f, 1000.0f, 100.0f, 1);
        band.autoRelease = stepped ("AutoRel", "AutoRel", "", 2, 0.0f, 1.0f, 1.0f, 0);
        band.curveSelect = stepped ("Curve", "Curve", "", 2, 0.0f, 1.0f, 0.0f, 0);
        band.enable = stepped ("Enable", "Enable", "", 2, 0.0f, 1.0f, 1.0f, 0);
        band.midSide = stepped ("MidSide", "MidSide", "%", 201, -100.0f, 100.0f, 0.0f, 0);
        band.saturationAmount = stepped ("SatAmount", "Saturation amount", "%", 201, -100.0f, 100.0f, 0.0f, 0);
        band.saturationDrive = stepped ("SatDrive", "Saturation drive", "dB", 801, -40.0f, 40.0f, 0.0f, 0);
        band.externalSideChain = stepped ("ExtSideChain", "External side chain", "", 2, 0.0f, 1.0f, 0.0f, 0);

        for (int k = 0; k < numCurves; ++k)
        {
            // The five parameters of a curve are all made before any is added.
            const auto id = [&] (const char* stem)
            { return stem + number + "c" + juce::String (k + 1); };
            // The identifier joins stem, band and curve, both counted from 1: the threshold of
            // curve 2 in band 3 is "Thrb3c2".
            const auto make = [&] (const char* stem, const char* unit, juce::uint16 steps, float minimum,
                                   float maximum, float defaultValue, juce::uint8 scale)
            {
                return ParameterRow { id (stem), id (stem), unit, steps, minimum, maximum, defaultValue, scale != 0 }.create();
            };

            auto* threshold = make ("Thrb", "dB", 601, -60.0f, 0.0f, thresholdDefaults[k], 0);
            auto* ratio = make ("Ratb", "", 191, 1.0f, 20.0f, 1.0f, 1);
            auto* range = make ("Rngb", "dB", 401, 0.0f, 40.0f, rangeDefaults[k], 0);
            auto* mode = make ("Modb", "", 2, 0.0f, 1.0f, modeDefaults[k], 0);
            auto* knee = make ("Kneb", "dB", 201, 0.0f, 20.0f, 3.0f, 0);

            for (auto* p : { threshold, ratio, range, mode, knee })
                addParameter (p);

            band.threshold[(size_t) k] = threshold;
            band.ratio[(size_t) k] = ratio;
            band.range[(size_t) k] = range;
            band.mode[(size_t) k] = mode;
            band.knee[(size_t) k] = knee;
        }
    }

    // Thirteen steps for twelve bands: step 0 (value -1) is off and step n + 1 auditions band n.
    // SelectedBand has no such offset, its step is the band itself.
    audition = addStepped ("Audition", "Audition", "", 13, -1.0f, 11.0f, -1.0f, 0);
    selectedBand = addStepped ("SelectedBand", "Selected band", "", 12, 0.0f, 11.0f, 0.0f, 0);
    filterbank = addStepped ("Filterbank", "Filterbank", "", 2, 0.0f, 1.0f, 1.0f, 0);
    filterbank->setValueLabel ("2nd order", 0.0f);
    filterbank->setValueLabel ("4th order", 1.0f);
    bypass = addStepped ("Bypass", "Bypass", "", 2, 0.0f, 1.0f, 0.0f, 0);
    inputGain = addStepped ("InputGain", "InputGain", "dB", 601, -30.0f, 30.0f, 0.0f, 0);
    outputGain = addStepped ("OutputGain", "OutputGain", "dB", 601, -30.0f, 30.0f, 0.0f, 0);
    amount = addStepped ("Amount", "Amount", "%", 101, 0.0f, 100.0f, 100.0f, 0);
    hqMode = addStepped ("HqMode", "HqMode", "", 2, 0.0f, 1.0f, 0.0f, 0);
    spectrumAnalyzerMode = addStepped ("SpectrumAnalyzerMode", "Analyzer mode", "", 5, 0.0f, 4.0f, 0.0f, 0);
    {
        const char* const modeNames[] = { "Fill", "Stroke", "Blur", "Fade", "Off" };
        for (int i = 0; i < 5; ++i)
            spectrumAnalyzerMode->setValueLabel (modeNames[i], (float) i);
    }
    limiterEnable = addStepped ("LimiterEnable", "Limiter", "", 2, 0.0f, 1.0f, 0.0f, 0);

    // These two complete the band records but sit behind the global parameters in the list, so a
    // band's parameters are not contiguous there and must be reached through its record.
    for (int b = 0; b < numBands; ++b)
    {
        const juce::String number (b + 1);
        bands[(size_t) b].compDrive = addStepped ("ComDrive" + number, "Comp drive" + number, "dB", 401, -20.0f, 20.0f, 0.0f, 0);
        bands[(size_t) b].compLink = addStepped ("ComLink" + number, "Comp band link" + number, "%", 201, -100.0f, 100.0f, 0.0f, 0);
    }

    bandControlLink = addStepped ("BandControlLink", "Link band controls", "", 2, 0.0f, 1.0f, 0.0f, 0);

    // With twelve bands and two curves: 22 for the crossovers, 240 in the band loop, 10 global
    // ones, 24 for comp drive and link, and 1 for the control link make 297. A new parameter has
    // to be counted in numParameters too; the check runs in debug builds only.
    jassert (getParameters().size() == numParameters);
}

// Null for a slot outside 0..10. The layout queries below dereference the result directly, so they
// pass only slots they have checked or counted themselves.
PluginParameter* BandeonProcessor::getCrossoverFrequency (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, numCrossovers) ? crossoverParameters[(size_t) slot] : nullptr;
}

PluginParameter* BandeonProcessor::getCrossoverEnable (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, numCrossovers) ? crossoverParameters[(size_t) (slot + numCrossovers)] : nullptr;
}

// JUCE ties the host's bypass to the parameter returned here, so processBlock has to honour it
// itself.
juce::AudioProcessorParameter* BandeonProcessor::getBypassParameter() const
{
    return bypass;
}

//==============================================================================
int BandeonProcessor::getNumBands() const noexcept
{
    // No enabled crossover still leaves one band, and eleven make twelve. Crossovers on the same
    // step count separately, which gives a band of zero width between them.
    int count = 1;
    for (int i = 0; i < numCrossovers; ++i)
        if (isOn (getCrossoverEnable (i)))
            ++count;
    return count;
}

// The place of an enabled slot among the enabled crossovers sorted by frequency, counted from 1,
// which is also the number of the band above it. A negative slot gives 0, a disabled one or one
// past the end -1.
int BandeonProcessor::getCrossoverRank (int slot) const noexcept
{
    if (slot < 0)
        return 0;
    if (slot >= numCrossovers || ! isOn (getCrossoverEnable (slot)))
        return -1;

    const auto step = getCrossoverFrequency (slot)->getStepIndex();
    int rank = 0;
    for (int j = 0; j < numCrossovers; ++j)
    {
        if (! isOn (getCrossoverEnable (j)))
            continue;
        const auto other = getCrossoverFrequency (j)->getStepIndex();
        // The slot counts itself, hence the start at 1. On equal steps the higher slot comes
        // first, so that no two enabled slots share a rank: slots 0, 1 and 2 on steps 500, 200 and
        // 500 get ranks 3, 1 and 2.
        if (other < step || j == slot || (other == step && j > slot))
            ++rank;
    }
    return rank;
}

// The inverse of getCrossoverRank: -1 when fewer crossovers than that are enabled. It ranks the
// slots anew until one matches, so the cost grows with the square of the slot count.
int BandeonProcessor::getCrossoverSlotForRank (int rank) const noexcept
{
    if (rank < 1 || rank > numCrossovers)
        return -1;
    for (int i = 0; i < numCrossovers; ++i)
        if (isOn (getCrossoverEnable (i)) && getCrossoverRank (i) == rank)
            return i;
    return -1;
}

float BandeonProcessor::getBandUpperFrequency (int band) const noexcept
{
    if (band < getNumBands() - 1)
    {
        // Band n ends at the crossover of rank n + 1 and begins at the one of rank n.
        const int slot = getCrossoverSlotForRank (band + 1);
        if (slot >= 0)
            return getCrossoverFrequency (slot)->getRealValue();
    }
    // The top band ends at half the sample rate, but not below the highest crossover setting of
    // 15000 Hz. That also covers low rates, such as 22050 Hz with its half at 11025, and a rate
    // that is still 0 before the first prepare.
    return std::max ((float) (getSampleRate() * 0.5), getCrossoverFrequency (0)->getMaximum());
}

float BandeonProcessor::getBandLowerFrequency (int band) const noexcept
{
    if (band > 0)
    {
        const int slot = getCrossoverSlotForRank (band);
        if (slot >= 0)
            return getCrossoverFrequency (slot)->getRealValue();
    }
    return 0.0f;
}

juce::AudioProcessor::CurveData BandeonProcessor::getResponseCurve (CurveData::Type curveType) const
{
    CurveData data;
    if (curveType != CurveData::Type::EQ)
        return data;

    const float halfRate = (float) getSampleRate() * 0.5f;
    // The outer maximum keeps the range from turning upside down while the sample rate is still 0.
    data.xRange = { 20.0f, std::max (20.0f, std::min (halfRate, 20000.0f)) };
    data.yRange = { -45.0f, 25.0f };
    // Captures this and reads the parameters when it is called, so the curve follows later edits
    // but must not be used after the processor is gone. It shows only the makeup gain of the
    // bands, without compression, input and output gain or Amount.
    data.curve = [this] (float frequency)
    {
        if (isOn (bypass))
            return 0.0f;

        const int count = getNumBands();
        for (int b = 0; b < count; ++b)
        {
            // The bands are tried from the lowest up and the comparison is strict, so a frequency
            // exactly on a crossover belongs to the band above: with crossovers at 1000 and 4000
            // Hz, 1000 Hz falls into band 1.
            if (frequency < getBandUpperFrequency (b))
            {
                const auto& band = bands[(size_t) b];
                return isOn (band.enable) ? juce::jlimit (-45.0f, 25.0f, band.makeup->getRealValue()) : 0.0f;
            }
        }
        return 0.0f;
    };
    return data;
}

//==============================================================================
float BandeonProcessor::decibelsToGain (float decibels) noexcept
{
    // 10 to the power dB / 20, written as a power of two with 3.321928 as the binary logarithm of
    // 10. For 20 dB the exponent is 3.32 and the gain about 10; for 0 dB it is 0 and the gain 1.
    return fastExp2 (decibels * 0.05f * 3.321928f);
}

// Sends the complete set of values without tracking what changed. It runs on the audio thread in
// each block, so nothing added here may block or allocate.
void BandeonProcessor::applyParameters()
{
    if (engine == nullptr)
        return;

    auto& analyzer = engine->getAnalyzer();
    const bool visible = isEditorShowing();
    // The analyzer runs only while the editor is showing, and is switched only when that changes.
    if (visible != analyzer.isEnabled())
        analyzer.setEnabled (visible);

    engine->setInputGain (decibelsToGain (inputGain->getRealValue()));
    engine->setOutputGain (decibelsToGain (outputGain->getRealValue()));
    engine->setMix (amount->getRealValue() * 0.01f);

    float frequencies[numCrossovers] {};
    const int count = getNumBands();
    // Upper edges taken in band order give the crossovers in ascending order, whichever slots they
    // occupy. The top band has no crossover above it, so count - 1 entries are filled; a single
    // band passes none.
    for (int b = 0; b < count - 1; ++b)
        frequencies[b] = getBandUpperFrequency (b);
    engine->setCrossovers (frequencies, (uint8_t) (count - 1), isOn (filterbank) ? 2 : 0);

    // All twelve bands are sent, not just those in the layout, so a band that a new crossover
    // opens already has its values in the engine.
    for (int b = 0; b < numBands; ++b)
    {
        const auto& band = bands[(size_t) b];
        // A band that is off keeps its place between the crossovers. It gets neutral values
        // instead: ratio 1, makeup gain 1, and no width change or saturation. Times, threshold and
        // side-chain settings are sent regardless.
        const bool enabled = isOn (band.enable);

        const float attackSeconds = band.attack->getRealValue() * 0.001f;
        if (isOn (band.autoRelease))
            engine->setBandTimes (b, attackSeconds, autoReleaseSeconds, autoReleasePeakWeight);
        else
            engine->setBandTimes (b, attackSeconds, band.release->getRealValue() * 0.001f, 0.0f);

        for (int k = 0; k < numCurves; ++k)
            engine->setBandCurve (b, k, band.mode[(size_t) k]->getStepIndex() == 1,
                                  band.knee[(size_t) k]->getRealValue(),
                                  enabled ? band.ratio[(size_t) k]->getRealValue() : 1.0f,
                                  band.threshold[(size_t) k]->getRealValue(), 1.0f,
                                  band.range[(size_t) k]->getRealValue());

        engine->setBandOutputGain (b, enabled ? decibelsToGain (band.makeup->getRealValue()) : 1.0f);
        engine->setBandWidth (b, enabled ? band.midSide->getRealValue() * 0.01f : 0.0f);
        engine->setBandSaturation (b, enabled ? band.saturationAmount->getRealValue() * 0.01f : 0.0f,
                                   enabled ? decibelsToGain (band.saturationDrive->getRealValue()) : 0.0f);
        engine->setBandSideChain (b, isOn (band.externalSideChain));
        // Passed on in dB, unlike the other gains here, which go through decibelsToGain.
        engine->setBandDetectorGain (b, band.compDrive->getRealValue());
        engine->setBandDetectorSpread (b, band.compLink->getRealValue() * 0.01f);
    }

    // Undoes the offset of the parameter: step 0 becomes -1 for no audition, step 3 becomes band
    // 2.
    engine->setAuditionBand ((int) audition->getStepIndex() - 1);

    // Both setters are called before their results are tested. Joined in one condition, a change
    // of the first would skip the second.
    const bool hqChanged = engine->setHighQuality (isOn (hqMode));
    const bool limiterChanged = engine->setLimiterEnabled (isOn (limiterEnable));
    if (hqChanged || limiterChanged)
        requestLatencyReport (engine->getLatencySamples());
}

//==============================================================================
void BandeonProcessor::prepareToPlay (double sampleRate, int)
{
    if (engine == nullptr)
        return;

    // Sample rate and channel counts go in before the parameters, the reset follows once the
    // engine has its new settings, and the latency is read last, when all that may affect it is in
    // place.
    engine->setSampleRate ((float) sampleRate);
    engine->setNumChannels ((uint8_t) getChannelCountOfBus (true, 0), (uint8_t) getChannelCountOfBus (false, 0));

    int sideChain = 0;
    if (getBusCount (true) >= 2 && getChannelCountOfBus (true, 1) > 0)
        sideChain = std::min (getChannelCountOfBus (true, 1), maxSideChainChannels);
    engine->setSideChainChannels ((uint8_t) sideChain);
    readouts.lastSideChainChannels = sideChain;

    applyParameters();
    engine->reset();
    readouts.cpuMeter.reset();
    reportLatencyIfChanged();
}

void BandeonProcessor::releaseResources()
{
    pauseLatencyReports();
    engine->reset();
}

void BandeonProcessor::reset()
{
    engine->reset();
}

void BandeonProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    readouts.cpuMeter.beginBlock();
    applyParameters();

    const int mainInputs = getChannelCountOfBus (true, 0);
    const int sideInputs = getBusCount (true) >= 2 ? getChannelCountOfBus (true, 1) : 0;
    // JUCE puts the main input channels first and the side chain behind them, so what lies beyond
    // the main inputs is all the side chain can have. With 2 main inputs and a stereo side chain,
    // a buffer of 4 channels gives 2, and one of 2 channels gives 0.
    const int extra = buffer.getNumChannels() - mainInputs;
    const int sideChain = std::min (extra < 0 ? 0 : std::min (sideInputs, extra), maxSideChainChannels);
    engine->setSideChainChannels ((uint8_t) sideChain);
    readouts.lastSideChainChannels = sideChain;

    // The engine reads its main channels from the buffer and writes its outputs
    // into it; a buffer without all of them is left as it is.
    const int needed = std::max ((int) engine->getNumInputs(), (int) engine->getNumOutputs());
    if (buffer.getNumChannels() >= needed && buffer.getNumSamples() > 0)
    {
        auto* const* channels = buffer.getArrayOfWritePointers();
        // Input and output are the same pointers, so the engine works in place. Bypass is an
        // argument rather than an early return, which means the engine is called in both states.
        engine->process (channels, channels, (uint32_t) buffer.getNumSamples(), isOn (bypass));
    }

    readouts.cpuMeter.endBlock (getSampleRate(), (juce::uint32) buffer.getNumSamples());
}

// The same path as processBlock, except that bypass is on whatever the Bypass parameter says.
// Changes to the side-chain or buffer handling have to be made in both.
void BandeonProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    readouts.cpuMeter.beginBlock();
    applyParameters();

    const int mainInputs = getChannelCountOfBus (true, 0);
    const int sideInputs = getBusCount (true) >= 2 ? getChannelCountOfBus (true, 1) : 0;
    const int extra = buffer.getNumChannels() - mainInputs;
    const int sideChain = std::min (extra < 0 ? 0 : std::min (sideInputs, extra), maxSideChainChannels);
    engine->setSideChainChannels ((uint8_t) sideChain);
    readouts.lastSideChainChannels = sideChain;

    const int needed = std::max ((int) engine->getNumInputs(), (int) engine->getNumOutputs());
    if (buffer.getNumChannels() >= needed && buffer.getNumSamples() > 0)
    {
        auto* const* channels = buffer.getArrayOfWritePointers();
        engine->process (channels, channels, (uint32_t) buffer.getNumSamples(), true);
    }

    // Reached even when the buffer was left alone, so that each beginBlock has its endBlock.
    readouts.cpuMeter.endBlock (getSampleRate(), (juce::uint32) buffer.getNumSamples());
}

void BandeonProcessor::reportLatencyIfChanged()
{
    // Makes no comparison of its own; the current latency is handed to reportLatency each time.
    reportLatency (engine->getLatencySamples());
}

//==============================================================================
juce::AudioProcessorEditor* BandeonProcessor::createEditor()
{
    return new BandeonEditor (*this);
}

void BandeonProcessor::afterStateLoad()
{
    // The engine must not change under a running block: the caller holds the callback lock.
    applyParameters();
    engine->reset();
}

// Compares channel counts only, not speaker arrangements, and sets no lower limit, so an empty bus
// passes.
bool BandeonProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const int in = channelsOfBus (layouts.inputBuses, 0);
    const int out = channelsOfBus (layouts.outputBuses, 0);
    const int sideChain = channelsOfBus (layouts.inputBuses, 1);

    // For AAX, unequal counts pass only when going up from one or two channels: mono to stereo is
    // accepted, stereo to mono is not.
    if (wrapperType == wrapperType_AAX && in != out && in > 0 && out > 0 && (in > out || in > 2))
        return false;

    const int maxIn = engine != nullptr ? (int) engine->getMaxNumInputs() : maxChannels;
    const int maxOut = engine != nullptr ? (int) engine->getMaxNumOutputs() : maxChannels;
    return in <= maxIn && out <= maxOut && sideChain <= maxSideChainChannels;
}
