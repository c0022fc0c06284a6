#pragma once

#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/BassoriaPanelHost.h>
#include <bassoria/editor/LookAndFeel_Bassoria.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace paneltest
{
/** The editor side of the panels, recording every unfold request. */
struct RecordingHost : public BassoriaPanelHost
{
    struct Request
    {
        juce::String kind;
        int value;
        bool operator== (const Request& o) const { return kind == o.kind && value == o.value; }
    };

    juce::Component* getPopupParent() override { return &editor; }
    bool showVcoPanel (int index) override { return record ("vco", index); }
    bool showVcnPanel (bool skip) override { return record ("vcn", skip ? 1 : 0); }
    bool showLfoPanel (int index) override { return record ("lfo", index); }
    bool showEnvPanel (bool skip) override { return record ("env", skip ? 1 : 0); }
    bool showGatePanel (bool skip) override { return record ("gate", skip ? 1 : 0); }

    bool record (const char* kind, int value)
    {
        requests.push_back ({ kind, value });
        return true;
    }

    juce::Component editor;
    std::vector<Request> requests;
};

/** A real processor, the product's look-and-feel on a stand-in editor, and
    the recording host. */
struct PanelFixture : public ::testing::Test
{
    PanelFixture()
    {
        host.editor.setLookAndFeel (&lookAndFeel);
        host.editor.setSize (1200, 800);
    }
    ~PanelFixture() override { host.editor.setLookAndFeel (nullptr); }

    PluginParameter& param (const juce::String& id)
    {
        auto* p = processor.findParameter (id);
        if (p == nullptr)
            ADD_FAILURE() << "no parameter " << id;
        return *p;
    }

    /** Lets the parameters' change messages reach the widgets. */
    static void pump()
    {
        for (int i = 0; i < 5; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    BassoriaProcessor processor;
    LookAndFeel_Bassoria lookAndFeel;
    RecordingHost host;
};

/** A mouse event on a component as JUCE delivers it (no peer needed). */
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, bool dragged = false,
                                    juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                    juce::Point<float> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                             dragged ? downPosition : position, now, 1, dragged);
}

/** A click as a button receives it: toggling and clicked(), through the message loop. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    for (int i = 0; i < 5; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

/** The items of a menu in order (submenus by name with their items). */
struct MenuItem
{
    juce::String text;
    int id;
    bool isSubmenu;
    bool ticked;
    std::vector<MenuItem> children;
};

inline std::vector<MenuItem> walkMenu (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        MenuItem m { item.text, item.itemID, item.subMenu != nullptr, item.isTicked, {} };
        if (item.subMenu != nullptr)
            m.children = walkMenu (*item.subMenu);
        items.push_back (m);
    }
    return items;
}
} // namespace paneltest
