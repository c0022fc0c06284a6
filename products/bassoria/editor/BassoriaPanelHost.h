#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the section panels and popups need of the editor that holds them:
    the component their drop-downs and knob popups open in, the unfold requests
    of the two folding columns and the section links of the modulation sources.
    The editor implements it; tests use a recording fake. Message thread only. */
class BassoriaPanelHost
{
public:
    virtual ~BassoriaPanelHost() = default;

    /** The editor component: parent of menus, popup sliders and popup panels. */
    virtual juce::Component* getPopupParent() = 0;

    /** Unfold requests; each returns whether a panel was unfolded. */
    virtual bool showVcoPanel (int index) = 0;
    virtual bool showVcnPanel (bool skip) = 0;
    virtual bool showLfoPanel (int index) = 0;
    virtual bool showEnvPanel (bool skip) = 0;
    virtual bool showGatePanel (bool skip) = 0;

    /** Parts of the editor the arpeggiator popup places itself between (null
        where the editor has none): the wood panels left and right, the title
        bar above and the keyboard strip below. */
    virtual juce::Component* getLeftWoodPanel() { return nullptr; }
    virtual juce::Component* getRightWoodPanel() { return nullptr; }
    virtual juce::Component* getTitleBar() { return nullptr; }
    virtual juce::Component* getKeyboardStrip() { return nullptr; }

    /** Section links for the modulation-source popup sliders: each unfolds the
        source's panel in the right column. */
    std::function<void()> lfoLink (int index)
    {
        return [this, index] { showLfoPanel (index); };
    }
    std::function<void()> envelopeLink (bool skip)
    {
        return [this, skip] { showEnvPanel (skip); };
    }
    std::function<void()> gateLink (bool skip)
    {
        return [this, skip] { showGatePanel (skip); };
    }
};
