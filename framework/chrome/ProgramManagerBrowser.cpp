/*
 * Adapts the program manager window to the title bar's browser interface: the factory builds an
 * adapter that owns the window, forwards calls to it and refreshes the bar's preset names when the
 * window reports a change.
 */
#include "ProgramManagerBrowser.h"

#include "ProgramManager.h"

namespace
{
class ProgramManagerBrowser : public PluginTitleBar::ProgramBrowser
{
public:
    ProgramManagerBrowser (juce::Component* editor, PluginTitleBar* titleBar, PluginState* state, int mode, int sizeUnit)
        : manager (editor, titleBar, state, (juce::uint8) mode, sizeUnit)
    {
        // The callback holds a weak pointer, so a name change reported after the title bar is
        // deleted does nothing.
        juce::Component::SafePointer<PluginTitleBar> bar (titleBar);
        manager.onPresetNamesChanged = [bar]
        {
            if (bar != nullptr)
                bar->refreshPresetNames (true);
        };
    }

    int getMode() const override { return manager.getMode(); }
    void reopen() override { manager.reopen(); }

    void setSizeUnit (int sizeUnit) override
    {
        // An unchanged size unit stops here and does not reach the manager.
        if (manager.getSizeUnit() != sizeUnit)
            manager.setSizeUnit (sizeUnit);
    }

    juce::Component* getComponent() override { return &manager; }

private:
    ProgramManager manager;
};
} // namespace

PluginTitleBar::ProgramBrowserFactory makeProgramManagerBrowserFactory()
{
    return [] (juce::Component* editor, PluginTitleBar* titleBar, PluginState* state, int mode, int sizeUnit)
    {
        return std::unique_ptr<PluginTitleBar::ProgramBrowser> (
            new ProgramManagerBrowser (editor, titleBar, state, mode, sizeUnit));
    };
}
