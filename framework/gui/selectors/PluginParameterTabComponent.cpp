#include "PluginParameterTabComponent.h"

#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

//==============================================================================
PluginParameterTabComponent::CustomTabButton::CustomTabButton (const juce::String& name, juce::TabbedButtonBar& bar)
    : juce::TabBarButton (name, bar)
{
}

void PluginParameterTabComponent::CustomTabButton::mouseEnter (const juce::MouseEvent& e) { juce::Button::mouseEnter (e); }
void PluginParameterTabComponent::CustomTabButton::mouseExit (const juce::MouseEvent& e) { juce::Button::mouseExit (e); }
void PluginParameterTabComponent::CustomTabButton::mouseDown (const juce::MouseEvent& e) { juce::Button::mouseDown (e); }
void PluginParameterTabComponent::CustomTabButton::mouseUp (const juce::MouseEvent& e) { juce::Button::mouseUp (e); }

//==============================================================================
PluginParameterTabComponent::ContentComponent::ContentComponent()
{
    setOpaque (true);
}

void PluginParameterTabComponent::ContentComponent::paint (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) != nullptr)
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
    else
        g.fillAll (juce::Colours::black);
}

//==============================================================================
PluginParameterTabComponent::PluginParameterTabComponent (juce::TabbedButtonBar::Orientation orientation)
    : juce::TabbedComponent (orientation)
{
    setOpaque (true);
}

PluginParameterTabComponent::~PluginParameterTabComponent()
{
    if (parameter != nullptr)
        parameter->removeChangeListener (this);
    parameter = nullptr;
}

void PluginParameterTabComponent::addTab (const juce::String& tabName,
                                          juce::Colour tabBackgroundColour,
                                          juce::Component* contentComponent,
                                          bool deleteComponentWhenNotNeeded,
                                          int insertIndex)
{
    juce::TabbedComponent::addTab (tabName, tabBackgroundColour, contentComponent, deleteComponentWhenNotNeeded, insertIndex);

    if (transparentContent && contentComponent != nullptr)
        makeContentTransparent (*contentComponent);
}

void PluginParameterTabComponent::makeContentTransparent (juce::Component& content)
{
    for (auto* child : content.getChildren())
    {
        makeContentTransparent (*child);
        child->setOpaque (false);
    }
}

//==============================================================================
juce::TabBarButton* PluginParameterTabComponent::createTabButton (const juce::String& tabName, int)
{
    return new CustomTabButton (tabName, getTabbedButtonBar());
}

void PluginParameterTabComponent::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (parameter != nullptr && newCurrentTabIndex >= 0 && newCurrentTabIndex != (int) parameter->getStepIndex())
        parameter->setStepIndex ((juce::uint16) newCurrentTabIndex);

    auto* page = getCurrentContentComponent();
    if (! fadeContent || ! isShowing() || page == nullptr)
        return;

    juce::Desktop::getInstance().getAnimator().cancelAnimation (page, false);

    if (LookAndFeel_KR::find (*this) != nullptr)
    {
        page->setAlpha (pageFadeStartAlpha);
        setVisibleWithSlowFade (*page, true);
    }
    else
    {
        page->setAlpha (1.0f);
        page->setVisible (true);
    }
}

void PluginParameterTabComponent::resized()
{
    if (auto* page = getCurrentContentComponent())
    {
        if (fadeContent)
            juce::Desktop::getInstance().getAnimator().cancelAnimation (page, false);

        page->setAlpha (1.0f);
        page->setVisible (true);
    }

    juce::TabbedComponent::resized();
}

void PluginParameterTabComponent::paint (juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll (findColour (juce::TabbedComponent::backgroundColourId));
}

//==============================================================================
int PluginParameterTabComponent::tabForStep() const
{
    return juce::jmin ((int) parameter->getStepIndex(), getNumTabs() - 1);
}

void PluginParameterTabComponent::parameterAssigned()
{
    if (parameter != nullptr)
        setCurrentTabIndex (tabForStep(), true);
}

void PluginParameterTabComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (parameter == nullptr || source != parameter)
        return;

    juce::Component::SafePointer<juce::Component> focused (juce::Component::getCurrentlyFocusedComponent());

    setCurrentTabIndex (tabForStep(), false);

    if (focused != nullptr && juce::Component::getCurrentlyFocusedComponent() != focused.getComponent() && focused->isShowing())
        focused->grabKeyboardFocus();
}
