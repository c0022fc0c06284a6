/*
 * Stands in for an audio driver in tests: a list of specs goes into the type, createDevice() looks
 * one up by name, and the device built from it answers queries from its own copy. open() keeps the
 * channels, rate and size that the current-value getters then report, while start() and stop()
 * tell a callback of the change without sending it audio. openFakeDevice() runs the whole path
 * through a juce::AudioDeviceManager. A device must be opened before it is started, or a callback
 * that asks for its rate and size is told 0.
 */
#pragma once

// A device type that opens no hardware: its devices report the rates, buffer
// sizes, channels, control panel and open error that a test gives them, and
// never call back. For the device selector's lists, ids and layout.
#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

namespace krtest
{
// The defaults describe a stereo output without inputs; an empty openError lets open() succeed.
struct FakeDeviceSpec
{
    juce::String name;
    juce::Array<double> sampleRates { 44100.0, 48000.0 };
    juce::Array<int> bufferSizes { 128, 256, 512 };
    int defaultBufferSize = 512;
    juce::StringArray outputNames { "Out 1", "Out 2" };
    juce::StringArray inputNames {};
    bool controlPanel = false;
    juce::String openError {};
};

class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice (const FakeDeviceSpec& specToUse, const juce::String& typeName)
        : juce::AudioIODevice (specToUse.name, typeName),
          spec (specToUse)
    {
    }

    juce::StringArray getOutputChannelNames() override { return spec.outputNames; }
    juce::StringArray getInputChannelNames() override { return spec.inputNames; }
    juce::Array<double> getAvailableSampleRates() override { return spec.sampleRates; }
    juce::Array<int> getAvailableBufferSizes() override { return spec.bufferSizes; }
    int getDefaultBufferSize() override { return spec.defaultBufferSize; }

    // Channel bits beyond the spec's name lists are cleared: with two outputs, a request for bits
    // 0 to 3 leaves bits 0 and 1. The rate and size are stored as asked, without a look at the
    // lists.
    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate, int size) override
    {
        // Returned before anything is stored, so a refused open leaves the earlier state as it
        // was.
        if (spec.openError.isNotEmpty())
            return spec.openError;
        activeInputs = inputs;
        activeInputs.setRange (spec.inputNames.size(), 256, false);
        activeOutputs = outputs;
        activeOutputs.setRange (spec.outputNames.size(), 256, false);
        currentRate = rate;
        currentSize = size;
        opened = true;
        return {};
    }

    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override
    {
        if (callback != nullptr)
            callback->audioDeviceAboutToStart (this);
        playing = callback;
    }
    void stop() override
    {
        // Clearing the pointer afterwards means that a second stop() tells nobody.
        if (playing != nullptr)
            playing->audioDeviceStopped();
        playing = nullptr;
    }
    bool isPlaying() override { return playing != nullptr; }
    // The error text travels only as the return value of open().
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return currentSize; }
    double getCurrentSampleRate() override { return currentRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
    bool hasControlPanel() const override { return spec.controlPanel; }

private:
    FakeDeviceSpec spec;
    juce::BigInteger activeInputs, activeOutputs;
    double currentRate = 0.0;
    int currentSize = 0;
    bool opened = false;
    // Borrowed from the caller of start(); null means not playing.
    juce::AudioIODeviceCallback* playing = nullptr;
};

class FakeAudioDeviceType : public juce::AudioIODeviceType
{
public:
    FakeAudioDeviceType (const juce::String& typeName, std::vector<FakeDeviceSpec> devicesToUse, bool separateInputs = true)
        : juce::AudioIODeviceType (typeName),
          devices (std::move (devicesToUse)),
          separate (separateInputs)
    {
    }

    // The list is fixed at construction, so there is nothing to look for.
    void scanForDevices() override {}

    // With separate lists a device without inputs is missing from the input list: for A without
    // and B with inputs, the outputs are A and B, the inputs just B. Otherwise both lists are the
    // same.
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        juce::StringArray names;
        for (const auto& device : devices)
            if (! wantInputNames || ! device.inputNames.isEmpty() || ! separate)
                names.add (device.name);
        return names;
    }

    int getDefaultDeviceIndex (bool) const override { return 0; }

    // The index counts within the list for that direction, so B above is 1 as an output and 0 as
    // an input. A device that is not in the list gives -1, like null.
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device != nullptr ? getDeviceNames (asInput).indexOf (device->getName()) : -1;
    }

    bool hasSeparateInputsAndOutputs() const override { return separate; }

    // The output name wins and the input name counts only when that is empty, so one device serves
    // both directions. The caller owns the result; an unknown name gives null.
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        const auto name = outputName.isNotEmpty() ? outputName : inputName;
        for (const auto& device : devices)
            if (device.name == name)
                return new FakeAudioDevice (device, getTypeName());
        return nullptr;
    }

private:
    std::vector<FakeDeviceSpec> devices;
    bool separate;
};

/** Builds the manager with the fake type only (no system types are created
    once a type was added) and opens the first output device at the rate and
    size given. */
inline void openFakeDevice (juce::AudioDeviceManager& manager, std::unique_ptr<FakeAudioDeviceType> type,
                            double rate, int bufferSize, int inputs = 0, int outputs = 2)
{
    // Both are read first, because the move below leaves type null.
    const auto typeName = type->getTypeName();
    const auto names = type->getDeviceNames (false);
    manager.addAudioDeviceType (std::move (type));
    manager.setCurrentAudioDeviceType (typeName, true);

    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = names[0];
    // The same device is named for both directions; an empty name asks for no input device.
    setup.inputDeviceName = inputs > 0 ? names[0] : juce::String();
    setup.sampleRate = rate;
    setup.bufferSize = bufferSize;
    manager.initialise (inputs, outputs, nullptr, false, {}, &setup);
}
} // namespace krtest
