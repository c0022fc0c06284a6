#pragma once

#include <core/PluginParameter.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <PeerMouse.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>

namespace selectortest
{
/** A parameter with one value label per step, steps 0..n-1 as real values. */
inline std::unique_ptr<PluginParameter> makeLabelledParameter (std::initializer_list<const char*> labels, int initialStep = 0)
{
    const auto steps = (juce::uint16) labels.size();
    auto p = std::make_unique<PluginParameter> ("choice", "Choice", "", steps, 0.0f, (float) juce::jmax (1, steps - 1), 0.0f);
    int step = 0;
    for (auto* label : labels)
        p->setValueLabel (label, (float) step++);
    p->setStepIndex ((juce::uint16) initialStep);
    p->dispatchPendingMessages();
    return p;
}

/** Counts the change messages a broadcaster delivers. */
struct ChangeCounter : public juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int deliver() { broadcaster.dispatchPendingMessages(); return count; }
    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

/** A top-level component painted through a LookAndFeel_KR, on the desktop
    (a peer works without a display) unless asked not to be, with a mouse that
    sends peer events in the window's coordinates. */
class TestWindow : public juce::Component
{
public:
    explicit TestWindow (int width = 400, int height = 400, bool onDesktop = true)
    {
        setLookAndFeel (&lookAndFeel);
        setOpaque (true);
        setBounds (0, 0, width, height);
        if (onDesktop)
            desktop = std::make_unique<krtest::ScopedOnDesktop> (*this, juce::Rectangle<int> (0, 0, width, height));
    }

    ~TestWindow() override
    {
        desktop.reset();
        removeAllChildren();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (findColour (LookAndFeel_KR::backgroundColourId)); }

    void click (juce::Point<int> p) { mouse.click (p.toFloat()); }
    void doubleClick (juce::Point<int> p) { mouse.doubleClick (p.toFloat()); }

    LookAndFeel_KR lookAndFeel;
    krtest::PeerMouse mouse { *this };

private:
    std::unique_ptr<krtest::ScopedOnDesktop> desktop;
};

/** Delivers the messages posted so far (text editor callbacks, async updates). */
inline void pump (int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace selectortest
