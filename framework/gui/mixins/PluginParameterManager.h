#pragma once

#include <core/PluginParameter.h>

/** Binds a widget to one PluginParameter, as a mix-in.

    Holds a pointer to the parameter (not owned: the processor owns every
    parameter and outlives the editor), keeps the widget registered as a change
    listener of it, and calls parameterAssigned whenever the binding changes.
    The widget's changeListenerCallback must check isBoundTo (source) and
    ignore other broadcasters. Message thread only.
*/
class PluginParameterManager : public juce::ChangeListener
{
public:
    PluginParameterManager() = default;
    ~PluginParameterManager() override;

    /** Rebinds to p (null unbinds); nothing when p is the bound parameter.
        parameterAssigned runs after every real change, also for null. */
    virtual void setParameter (PluginParameter* p);

    /** The widget takes name, range and step from the new parameter and enables
        itself exactly when one is bound. */
    virtual void parameterAssigned() = 0;

    PluginParameter* getParameter() const noexcept { return parameter; }

    /** True when source is the bound parameter's change broadcaster. */
    bool isBoundTo (const juce::ChangeBroadcaster* source) const noexcept
    {
        return parameter != nullptr && source == static_cast<const juce::ChangeBroadcaster*> (parameter);
    }

    /** The bound parameter; null when unbound. Change it only through setParameter. */
    PluginParameter* parameter = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE (PluginParameterManager)
};
