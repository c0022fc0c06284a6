#pragma once

#include <gui/mixins/PluginParameterManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** A tabbed component whose current tab is the step of a bound parameter:
    choosing a tab writes the step, and a step changed elsewhere (automation,
    program load, undo) switches the tab without writing back and without taking
    the keyboard focus from where it was. A newly shown page fades in.

    With transparent content (the default) every component below a page is made
    non-opaque when the page is added, so the pages show what lies behind them.

    The owner adds the pages with addTab and then binds the parameter.
    Message thread only.
*/
class PluginParameterTabComponent : public juce::TabbedComponent,
                                    public PluginParameterManager
{
public:
    /** A tab that reacts to the mouse as a plain button does and paints as a
        tab of the look-and-feel. */
    class CustomTabButton : public juce::TabBarButton
    {
    public:
        CustomTabButton (const juce::String& name, juce::TabbedButtonBar& bar);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTabButton)
    };

    /** An opaque page that paints the theme background. */
    class ContentComponent : public juce::Component
    {
    public:
        ContentComponent();
        void paint (juce::Graphics&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentComponent)
    };

    explicit PluginParameterTabComponent (juce::TabbedButtonBar::Orientation orientation);
    ~PluginParameterTabComponent() override;

    /** juce::TabbedComponent::addTab, and with transparent content every
        descendant of the page made non-opaque. Hides the base's (not virtual)
        addTab: add pages through this class. */
    void addTab (const juce::String& tabName,
                 juce::Colour tabBackgroundColour,
                 juce::Component* contentComponent,
                 bool deleteComponentWhenNotNeeded,
                 int insertIndex = -1);

    /** setOpaque (false) on every descendant of the component, depth first. */
    static void makeContentTransparent (juce::Component& content);

    void setTransparentContent (bool shouldBeTransparent) noexcept { transparentContent = shouldBeTransparent; }
    bool hasTransparentContent() const noexcept { return transparentContent; }

    void setFadeContent (bool shouldFade) noexcept { fadeContent = shouldFade; }
    bool isFadingContent() const noexcept { return fadeContent; }

    /** The fade-in time of a newly shown page and its starting alpha. */
    static constexpr int pageFadeMs = 300;
    static constexpr float pageFadeStartAlpha = 0.1f;

    //==============================================================================
    juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;
    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void parameterAssigned() override;

private:
    int tabForStep() const;

    bool fadeContent = true;
    bool transparentContent = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterTabComponent)
};
