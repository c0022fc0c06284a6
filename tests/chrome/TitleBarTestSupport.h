#pragma once

// A small product for the title bar: a few stepped parameters, a bank of n
// programs, the default editor size 1150 x 430, a recorder of what the host is
// told, and an editor that stores its size in the state the way product
// editors do.
#include <chrome/PluginTitleBar.h>
#include <chrome/VersionInfoDisplay.h>
#include <core/ParameterRow.h>
#include <core/PluginProcessor.h>
#include <core/state/PluginState.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace titlebartest
{
inline const ParameterRow parameterRows[] = {
    { "Gain", "Gain", "dB", 101, 0.0f, 100.0f, 50.0f, 0 },
    { "Mode", "Mode", "", 4, 0.0f, 3.0f, 1.0f, 0 },
};

class TinyProduct : public PluginProcessor
{
public:
    explicit TinyProduct (int numPrograms = 2, juce::String productName = "TinyProduct")
        : PluginProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          name (std::move (productName))
    {
        for (const auto& row : parameterRows)
            addParameter (row.create());
        StateSetup setup;
        setup.pluginCode = 0x4B545442; // "KTTB"
        setup.manufacturerCode = 0x4B535452;
        setup.numPrograms = numPrograms;
        setup.defaultEditorWidth = 1150;
        setup.defaultEditorHeight = 430;
        createPluginState (setup);
    }

    const juce::String getName() const override { return name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    PluginParameter* gain() const { return findParameter ("Gain"); }

    juce::String name;
};

/** Counts the program-change notices the host receives. */
struct HostRecorder : public juce::AudioProcessorListener
{
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.programChanged)
            ++programChanges;
    }

    juce::AudioProcessor& processor;
    int programChanges = 0;
};

/** The editor: painted through LookAndFeel_KR, storing its size in the state. */
class TestEditor : public juce::Component
{
public:
    explicit TestEditor (PluginState* stateToUse, int width = 1150, int height = 430)
        : state (stateToUse)
    {
        setLookAndFeel (&lookAndFeel);
        setBounds (0, 0, width, height);
    }

    ~TestEditor() override
    {
        removeAllChildren();
        setLookAndFeel (nullptr);
    }

    void resized() override
    {
        if (state != nullptr)
            state->setGuiSize (getWidth(), getHeight());
    }

    LookAndFeel_KR lookAndFeel;
    PluginState* state;
};

/** A browser that only counts what the bar asks of it. */
struct BrowserLog
{
    int created = 0;
    int reopened = 0;
    int destroyed = 0;
    std::vector<int> modes;
    int lastSizeUnit = 0;
};

class FakeBrowser : public PluginTitleBar::ProgramBrowser
{
public:
    FakeBrowser (BrowserLog& logToUse, int modeToUse, int sizeUnit)
        : log (logToUse), mode (modeToUse)
    {
        ++log.created;
        log.modes.push_back (mode);
        log.lastSizeUnit = sizeUnit;
    }
    ~FakeBrowser() override { ++log.destroyed; }

    int getMode() const override { return mode; }
    void reopen() override { ++log.reopened; }
    void setSizeUnit (int sizeUnit) override { log.lastSizeUnit = sizeUnit; }
    juce::Component* getComponent() override { return &component; }

    BrowserLog& log;
    int mode;
    juce::Component component;
};

inline PluginTitleBar::ProgramBrowserFactory makeFakeBrowserFactory (BrowserLog& log)
{
    return [&log] (juce::Component*, PluginTitleBar*, PluginState*, int mode, int sizeUnit)
    {
        return std::unique_ptr<PluginTitleBar::ProgramBrowser> (new FakeBrowser (log, mode, sizeUnit));
    };
}

/** A 4 x 4 PNG, enough for a logo button. */
inline juce::MemoryBlock makeLogoPng()
{
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    image.clear (image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** Processor, editor and bar together; the bar at the top, 4 units high. */
struct Fixture
{
    explicit Fixture (int numPrograms = 2, juce::uint8 mode = 0, bool withProcessor = true, bool withLogo = true,
                      bool withState = true, LocalTooltipWindow* tooltips = nullptr)
        : processor (numPrograms),
          editor (withState ? &processor.getPluginState() : nullptr),
          barMode (mode),
          barHasProcessor (withProcessor),
          barHasLogo (withLogo),
          barHasState (withState),
          barTooltips (tooltips)
    {
        // No plug-in file name: these bars' version displays make no check (the
        // update check has tests of its own); should one run, it would reach
        // nothing but a closed local port.
        PluginTitleBar::VersionInfoDisplay::setServerOriginForTesting ("https://127.0.0.1:1");
        reopenBar();
    }

    /** Closes the bar, if any, and opens a new one over the same processor and
        state, the way a newly opened editor does. */
    void reopenBar()
    {
        if (bar != nullptr)
            editor.removeChildComponent (bar.get());
        bar.reset();
        const auto logo = makeLogoPng();
        bar = std::make_unique<PluginTitleBar> ("Tiny", barHasState ? &processor.getPluginState() : nullptr,
                                                barHasProcessor ? &processor : nullptr, &editor, barTooltips, barMode,
                                                barHasLogo ? logo.getData() : nullptr, barHasLogo ? (int) logo.getSize() : 0,
                                                "1.1.2", juce::String());
        bar->setProgramBrowserFactory (makeFakeBrowserFactory (browsers));
        bar->setUrlLauncher ([this] (const juce::URL& url) { launched.add (url.toString (true)); });
        editor.addAndMakeVisible (*bar);
        bar->setBounds (0, 0, editor.getWidth(), 4 * bar->getSizeUnit());
    }

    ~Fixture()
    {
        editor.removeAllChildren();
        bar.reset();
    }

    PluginState& state() { return processor.getPluginState(); }

    TinyProduct processor;
    TestEditor editor;
    juce::uint8 barMode;
    bool barHasProcessor, barHasLogo, barHasState;
    LocalTooltipWindow* barTooltips;
    BrowserLog browsers;
    juce::StringArray launched;
    std::unique_ptr<PluginTitleBar> bar;
};

/** Delivers the change messages queued on the message thread. */
inline void deliverMessages()
{
    for (int i = 0; i < 5; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}
} // namespace titlebartest
