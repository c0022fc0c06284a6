/*
 * Hosts the plug-in in a window that takes its first size from the editor and its position from
 * the last run. The constructor builds the holder, then the content with the editor, then places
 * the window, since each step needs the one before; the destructor takes content and holder down
 * in reverse. While the user drags an edge, the nested constrainer puts the proposed bounds
 * through the editor's own rule.
 */
#include "StandaloneWindow.h"

#include "CurrentStandaloneHolder.h"
#include "JuceStandaloneHolder.h"
#include "StandaloneWindowMainContentComponent.h"

//==============================================================================
/** Window sizes that the editor's own constrainer accepts, so that a drag of
    the window edge does not resize the window twice. */
struct StandaloneWindow::DecoratorConstrainer : public juce::ComponentBoundsConstrainer
{
    // The window's border is taken off, the editor's constrainer judges the inner size and the
    // border goes back on: with a border of 10 by 40 in total, 810 x 640 is tested as 800 x 600,
    // and a result of 800 x 500 becomes a window of 810 x 540.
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

        // The size is final by now, so these steps only move the rectangle to hold the edge
        // opposite the dragged one still: with the bottom at 700 and a new height of 540, dragging
        // the top gives y = 160.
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
    // Registered before the content is built, so code that runs while the editor is created can
    // already look the holder up.
    setCurrentStandaloneHolder (pluginHolder.get());

    content = new MainContentComponent (*pluginHolder);
    // The window owns the content from here and fits itself to its size, which restoredBounds
    // reads; the member is a plain pointer.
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

    // Another window may have registered its own holder since, and that one is left in place.
    if (getCurrentStandaloneHolder() == pluginHolder.get())
        setCurrentStandaloneHolder (nullptr);

    // Playback stops first, then the content goes together with the editor, because its destructor
    // still uses the holder's processor; the holder goes last.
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
                // Keeps the window inside the display's user area: from 0 to 1920, a width of 800
                // turns x = 1500 into 1120. For a window wider than the area, jmax shrinks the
                // range to one value, the left edge.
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
    // The static quit ends the message loop without passing through systemRequestedQuit, so the
    // state has to be saved here.
    pluginHolder->savePluginState();
    juce::JUCEApplicationBase::quit();
}
