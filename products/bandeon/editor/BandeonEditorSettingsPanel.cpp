/*
 * Builds five controls bound directly to the processor's parameters, places them in one row and
 * draws headings and divider lines around them. Positions are whole multiples or simple fractions
 * of the size unit, so updateBounds(), resized() and paint() have to agree on it. paint() takes
 * the headings and dividers from the controls' current bounds, so moving a control in resized()
 * moves its heading along.
 */
#include "BandeonEditorSettingsPanel.h"

#include "BandeonSettingsShades.h"
#include "../BandeonProcessor.h"

#include <gui/effects/DirectCachedImage.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

using BandeonSettingsShades::darkened;
using BandeonSettingsShades::lightened;
using BandeonSettingsShades::shadeFactor;

namespace
{
// Used in the light theme, where the divider lines are darker than the panel: a channel of 200
// becomes 153.
constexpr float lightPanelLineFactor = 0.7692308f;
} // namespace

BandeonEditor::SettingsPanel::SettingsPanel (BandeonProcessor& owner, BandeonEditor& ownerEditor)
    : PopupPanel (true),
      processor (&owner),
      editor (&ownerEditor)
{
    crossoverOrder = std::make_unique<PluginParameterToggleButton> (owner.getFilterbank(), "4th order", SymbolStyle::centredText, 1, 0);
    crossoverOrder->setTooltip ("Switch between a 2nd and 4th order cross-over network");

    inputGain = std::make_unique<PluginParameterSlider> (owner.getInputGain(), "In");
    inputGain->setTooltip ("Set the input gain in dB");

    hqButton = std::make_unique<PluginParameterToggleButton> (owner.getHqMode(), "HQ", SymbolStyle::centredText, 1, 0);
    hqButton->setTooltip ("Enable or disable the anti-aliasing (High Quality) mode");

    analyzerMode = std::make_unique<ItemSelector> (owner.getSpectrumAnalyzerMode(), &ownerEditor);
    analyzerMode->setTooltip ("Set the mode for the spectrum analyzer");

    limiterButton = std::make_unique<PluginParameterToggleButton> (owner.getLimiterEnable(), "Limiter", SymbolStyle::centredText, 1, 0);
    limiterButton->setTooltip ("Enable or disable the output peak limiter");

    for (auto* control : { (juce::Component*) crossoverOrder.get(), (juce::Component*) inputGain.get(), (juce::Component*) hqButton.get(),
                           (juce::Component*) analyzerMode.get(), (juce::Component*) limiterButton.get() })
    {
        control->setOpaque (false);
        DirectCachedImage::bufferToImage (*control);
        addAndMakeVisible (*control);
    }
}

BandeonEditor::SettingsPanel::~SettingsPanel()
{
    // Destroys the controls in the reverse of the order they were created in, which the
    // declaration order of the members would not give.
    limiterButton.reset();
    analyzerMode.reset();
    hqButton.reset();
    inputGain.reset();
    crossoverOrder.reset();
}

void BandeonEditor::SettingsPanel::updateBounds()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    const int a = getSizeUnit();
    // With a unit of 20 in a 1000 x 600 parent this gives x = 480, y = 495, width 480 and height
    // 75: the right edge stays 40 short of the parent's, and 30 remain free below for the bottom
    // row. The divisions are integer ones, so odd units round down.
    setBounds (parent->getWidth() - 26 * a, parent->getHeight() - 3 * a / 2 - 15 * a / 4, 24 * a, 15 * a / 4);
}

void BandeonEditor::SettingsPanel::resized()
{
    PopupPanel::resized(); // close and pin buttons

    // The row ends at 21 of the panel's 24 units, which leaves the rest to the buttons placed by
    // the base class. "Configuration" in paint() heads the last three controls together, starting
    // at the limiter button.
    const int a = getSizeUnit();
    inputGain->setSliderStyle (juce::Slider::LinearBar);
    inputGain->setTextBoxStyle (juce::Slider::TextBoxAbove, false, 5 * a / 2, a);
    inputGain->setBounds (a, 2 * a, 7 * a / 2, a);
    analyzerMode->setBounds (6 * a, 2 * a, 4 * a, a);
    limiterButton->setBounds (23 * a / 2, 2 * a, 3 * a, a);
    hqButton->setBounds (15 * a, 2 * a, 2 * a, a);
    crossoverOrder->setBounds (35 * a / 2, 2 * a, 7 * a / 2, a);
}

void BandeonEditor::SettingsPanel::paint (juce::Graphics& g)
{
    PopupPanel::paint (g);

    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const int a = getSizeUnit();
    const auto secondary = lf->findColour (LookAndFeel_KR::secondaryTextColourId);
    g.setColour (secondary.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) secondary.getAlpha() * 0.6f))));
    g.setFont (lf->getFontForHeight ((float) a));
    const struct
    {
        const char* text;
        juce::Component* control;
        int widthUnits;
    } headings[] = { { "Gain", inputGain.get(), 3 }, { "Spectrum", analyzerMode.get(), 3 }, { "Configuration", limiterButton.get(), 5 } };
    for (const auto& heading : headings)
        g.drawText (heading.text, heading.control->getX() + 1, 3 * a / 4, heading.widthUnits * a, a,
                    juce::Justification::centredLeft, true);

    // The lines keep 0.7 units clear at both ends; a panel too low for that, such as one not yet
    // sized, gets none.
    const float top = 0.7f * (float) a, bottom = (float) getHeight() - 0.7f * (float) a;
    if (top < bottom)
    {
        const auto panel = lf->findColour (LookAndFeel_KR::panelColourId);
        g.setColour (lf->isDarkTheme() ? lightened (panel, shadeFactor) : darkened (panel, lightPanelLineFactor));
        for (int x : { analyzerMode->getX() - 3 * a / 4, limiterButton->getX() - 3 * a / 4, getCloseButton().getX() - a / 2 })
            g.drawVerticalLine (x, top, bottom);
    }
}
