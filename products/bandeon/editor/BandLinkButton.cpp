/*
 * Draws a parameter-bound toggle as an icon inside the round frame of
 * BandSplitButton::paintRoundFrame, tinted with the colour that call returns.
 */
#include "BandLinkButton.h"

#include "BandSplitButton.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

BandLinkButton::BandLinkButton (PluginParameter* linkParameter, const juce::Drawable& chainIcon)
    : PluginParameterToggleButton (linkParameter, juce::String(), SymbolStyle::drawable, 1, 0, &chainIcon)
{
}

void BandLinkButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return;

    const auto content = BandSplitButton::paintRoundFrame (g, *this);
    const auto* icon = getSymbolDrawable();
    if (icon == nullptr)
        return;

    const float w = (float) getWidth(), h = (float) getHeight();
    const float side = std::max (0.0f, std::min (w - 4.0f, h - 4.0f));
    // A 24 by 24 button gives side 20 and an inset of 2 + 3 = 5, so the icon gets 14 by 14.
    const auto area = getLocalBounds().toFloat().reduced (2.0f + 0.15f * side);
    if (area.isEmpty())
        return;

    // Recolouring alters the drawable, so a copy keeps the grey for the next paint.
    auto coloured = icon->createCopy();
    coloured->replaceColour (juce::Colour (0xff808080), content);
    coloured->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
