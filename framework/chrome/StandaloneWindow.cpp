#include "StandaloneWindow.h"

#include "CurrentStandaloneHolder.h"
#include "JuceStandaloneHolder.h"
#include "PluginTitleBar.h"

namespace
{
bool containsTitleBar (const juce::Component& component)
{
    if (dynamic_cast<const PluginTitleBar*> (&component) != nullptr)
        return true;
    for (auto* child : component.getChildren())
        if (containsTitleBar (*child))
            return true;
    return false;
}
} // namespace

//==============================================================================
/** The editor, and the window's size following the editor's. An editor
    without our title bar (JUCE's generic editor) gets a strip above it with a
    button that opens the holder's own audio settings, so that a device can
    still be chosen and the input unmuted. */
class StandaloneWindow::MainContentComponent : public juce::Component,
                                               private juce::ComponentListener
{
public:
    explicit MainContentComponent (juce::StandalonePluginHolder& holderToUse)
        : holder (holderToUse)
    {
        auto* processor = holder.processor.get();
        editor.reset (processor->hasEditor() ? processor->createEditorIfNeeded()
                                             : new juce::GenericAudioProcessorEditor (*processor));

        if (editor != nullptr && ! containsTitleBar (*editor))
        {
            settingsButton = std::make_unique<juce::TextButton> ("Audio/MIDI settings...");
            settingsButton->onClick = [this] { holder.showAudioSettingsDialog(); };
            addAndMakeVisible (*settingsButton);
        }

        if (editor != nullptr)
        {
            editor->addComponentListener (this);
            componentMovedOrResized (*editor, false, true);
            addAndMakeVisible (editor.get());
        }
    }

    juce::Button* getSettingsButton() const noexcept { return settingsButton.get(); }

    ~MainContentComponent() override
    {
        if (editor != nullptr)
        {
            editor->removeComponentListener (this);
            holder.processor->editorBeingDeleted (editor.get());
            editor = nullptr;
        }
    }

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    juce::ComponentBoundsConstrainer* getEditorConstrainer() const
    {
        return editor != nullptr ? editor->getConstrainer() : nullptr;
    }

    juce::BorderSize<int> computeBorder (juce::ResizableWindow& window) const
    {
        juce::BorderSize<int> frame;
        if (auto* peer = window.getPeer())
            if (const auto frameSize = peer->getFrameSizeIfPresent())
                frame = *frameSize;
        return frame.addedTo (window.getContentComponentBorder()).addedTo (juce::BorderSize<int> (stripHeight(), 0, 0, 0));
    }

    int stripHeight() const noexcept { return settingsButton != nullptr ? settingsStripHeight : 0; }

    void resized() override
    {
        if (editor == nullptr)
            return;

        auto area = getLocalBounds();
        if (settingsButton != nullptr)
            settingsButton->setBounds (area.removeFromTop (settingsStripHeight).reduced (4, 3).withWidth (160));

        const auto position = area.getTopLeft().toFloat().transformedBy (editor->getTransform().inverted());
        if (preventResizingEditor)
            editor->setTopLeftPosition (position.roundToInt());
        else
            editor->setBoundsConstrained (
                editor->getLocalArea (this, area.toFloat()).withPosition (position).toNearestInt());
    }

private:
    void componentMovedOrResized (juce::Component&, bool, bool) override
    {
        const juce::ScopedValueSetter<bool> scope (preventResizingEditor, true);
        if (editor != nullptr)
        {
            const auto area = getLocalArea (editor.get(), editor->getLocalBounds());
            setSize (area.getWidth(), area.getHeight() + stripHeight());
        }
    }

    static constexpr int settingsStripHeight = 30;

    juce::StandalonePluginHolder& holder;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::TextButton> settingsButton;
    bool preventResizingEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};

//==============================================================================
/** Window sizes that the editor's own constrainer accepts, so that a drag of
    the window edge does not resize the window twice. */
struct StandaloneWindow::DecoratorConstrainer : public juce::ComponentBoundsConstrainer
{
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                      const juce::Rectangle<int>& limits, bool stretchingTop, bool stretchingLeft,
                      bool stretchingBottom, bool stretchingRight) override
    {
        auto* decorated = window != nullptr && window->content != nullptr ? window->content->getEditorConstrainer()
                                                                          : nullptr;
        if (decorated == nullptr)
        {
            juce::ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, stretchingTop, stretchingLeft,
                                                           stretchingBottom, stretchingRight);
            return;
        }

        const auto border = window->content->computeBorder (*window);
        const auto requested = bounds;
        border.subtractFrom (bounds);
        decorated->checkBounds (bounds, border.subtractedFrom (previous), limits, stretchingTop, stretchingLeft,
                                stretchingBottom, stretchingRight);
        border.addTo (bounds);
        bounds = bounds.withPosition (requested.getPosition());

        if (stretchingTop && ! stretchingBottom)
            bounds = bounds.withBottomY (previous.getBottom());
        if (! stretchingTop && stretchingBottom)
            bounds = bounds.withY (previous.getY());
        if (stretchingLeft && ! stretchingRight)
            bounds = bounds.withRightX (previous.getRight());
        if (! stretchingLeft && stretchingRight)
            bounds = bounds.withX (previous.getX());
    }

    StandaloneWindow* window = nullptr;
};

//==============================================================================
StandaloneWindow::StandaloneWindow (const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settings,
                                    bool takeOwnershipOfSettings, const juce::Array<PluginInOuts>& channelConfigurations)
    : juce::DocumentWindow (title, backgroundColour, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      decoratorConstrainer (std::make_unique<DecoratorConstrainer>())
{
    decoratorConstrainer->window = this;
    setConstrainer (decoratorConstrainer.get());
    setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);

    juce::Array<juce::StandalonePluginHolder::PluginInOuts> channels;
    for (const auto& config : channelConfigurations)
        channels.add ({ config.numIns, config.numOuts });

    pluginHolder = std::make_unique<juce::StandalonePluginHolder> (settings, takeOwnershipOfSettings, juce::String(),
                                                                   nullptr, channels, false);
    setCurrentStandaloneHolder (pluginHolder.get());

    content = new MainContentComponent (*pluginHolder);
    setContentOwned (content, true);

    setBoundsConstrained (restoredBounds());

    if (auto* editor = getEditor())
        setResizable (editor->isResizable(), false);
}

StandaloneWindow::~StandaloneWindow()
{
    if (auto* props = pluginHolder->settings.get())
    {
        props->setValue ("windowX", getX());
        props->setValue ("windowY", getY());
    }

    if (getCurrentStandaloneHolder() == pluginHolder.get())
        setCurrentStandaloneHolder (nullptr);

    pluginHolder->stopPlaying();
    clearContentComponent();
    content = nullptr;
    pluginHolder = nullptr;
}

juce::Rectangle<int> StandaloneWindow::restoredBounds() const
{
    const int width = getWidth();
    const int height = getHeight();
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    if (auto* props = pluginHolder->settings.get())
    {
        constexpr int unset = -100;
        const int x = props->getIntValue ("windowX", unset);
        const int y = props->getIntValue ("windowY", unset);

        if (x != unset && y != unset)
        {
            if (const auto* display = displays.getDisplayForRect ({ x, y, width, height }))
            {
                const auto limits = display->userArea;
                return { juce::jlimit (limits.getX(), juce::jmax (limits.getX(), limits.getRight() - width), x),
                         juce::jlimit (limits.getY(), juce::jmax (limits.getY(), limits.getBottom() - height), y),
                         width, height };
            }
        }
    }

    if (const auto* primary = displays.getPrimaryDisplay())
        return juce::Rectangle<int> (width, height).withCentre (primary->userArea.getCentre());

    return { 0, 0, width, height };
}

juce::AudioProcessor* StandaloneWindow::getAudioProcessor() const noexcept
{
    return pluginHolder->processor.get();
}

juce::AudioDeviceManager& StandaloneWindow::getDeviceManager() const noexcept
{
    return pluginHolder->deviceManager;
}

juce::AudioProcessorEditor* StandaloneWindow::getEditor() const noexcept
{
    return content != nullptr ? content->getEditor() : nullptr;
}

juce::Button* StandaloneWindow::getAudioSettingsButton() const noexcept
{
    return content != nullptr ? content->getSettingsButton() : nullptr;
}

void StandaloneWindow::closeButtonPressed()
{
    pluginHolder->savePluginState();
    juce::JUCEApplicationBase::quit();
}
