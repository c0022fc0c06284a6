/*
 * Gives section panels their common frame and the helpers that build their controls. A derived
 * panel makes knobs with makeKnob, hands its controls to addPanelChild and places them in its own
 * resized, which setSizeUnit triggers. paint draws the header band and, when there is height for
 * it, the body behind those children.
 */
#include "FoldingPanel.h"

#include <bassoria/BassoriaProcessor.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

FoldingPanel::FoldingPanel (BassoriaPanelHost& panelHost)
    : host (panelHost)
{
    setOpaque (true);
    // Never shown: a child only so that it takes the panel's look-and-feel.
    headerProxy.setInterceptsMouseClicks (false, false);
    addChildComponent (headerProxy);
}

FoldingPanel::~FoldingPanel() = default;

void FoldingPanel::setSizeUnit (int u)
{
    if (u == sizeUnit)
        return;
    sizeUnit = u;
    // Called directly because a new unit need not change the bounds, and JUCE calls resized by
    // itself only when the size changes.
    resized();
}

// Clearing the opaque flag makes JUCE paint the panel behind the child, so the band and body show
// wherever the child leaves pixels unpainted.
void FoldingPanel::addPanelChild (juce::Component& child)
{
    // The knob widget passes the flag on to its inner knob.
    if (auto* knob = dynamic_cast<PluginParameterPopupSliderWidget*> (&child))
        knob->setOpaque (false);
    else
        child.setOpaque (false);
    addAndMakeVisible (child);
}

PluginParameter* FoldingPanel::parameter (BassoriaProcessor& processor, const juce::String& identifier)
{
    auto* p = processor.findParameter (identifier);
    // jassert does nothing in a release build, where p is returned as it is, null included.
    jassert (p != nullptr);
    return p;
}

std::unique_ptr<PluginParameterPopupSliderWidget> FoldingPanel::makeKnob (BassoriaProcessor& processor,
                                                                         const juce::String& identifier,
                                                                         const juce::String& caption, bool dotAtBottom)
{
    // The knob is only created here: the caller owns it and still has to pass it to addPanelChild.
    return std::make_unique<PluginParameterPopupSliderWidget> (parameter (processor, identifier), caption,
                                                               host.getPopupParent(), true, dotAtBottom);
}

void FoldingPanel::addPopupSliders (BassoriaProcessor& processor, const std::vector<PopupSliderEntry>& entries)
{
    for (const auto& entry : entries)
        if (auto* slider = entry.knob->addPopupSlider (parameter (processor, entry.identifier), entry.text, entry.countsForDot))
            if (entry.link)
                slider->onMouseDown = entry.link;
}

void FoldingPanel::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    // With u = 10 the band is 15 high, and a panel taller than 20 gets a body from y = 16 down to
    // its bottom edge, with a corner radius of 2.5.
    const int u = sizeUnit, W = getWidth(), H = getHeight(), c = 3 * u / 2;

    if (isOpaque())
        g.fillAll (lf->findColour (LookAndFeel_KR::backgroundColourId));

    // The header band is drawn as a plain component at rest: never toggled.
    lf->drawButtonShape (g, { 0, 0, W, c }, headerProxy, BackgroundMode::always, 0.9f);

    // The same limit as isUnfolded, so the two must change together.
    if (H > 2 * u)
    {
        g.setColour (lf->findColour (LookAndFeel_KR::panelColourId).withAlpha ((juce::uint8) 128));
        g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, (float) (c + 1), (float) W, (float) (H - c - 1)),
                                (float) u / 4.0f);
    }
}
