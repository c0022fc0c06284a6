#include "BandLinkButton.h"

#include "BandSplitButton.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

namespace
{
// Two rounded links at 45 degrees joined by a short bar, grey so that the
// button can swap the colour for its own.
constexpr const char* chainSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400" width="400" height="400">
<g fill="none" stroke="#808080" stroke-width="44" stroke-linecap="round" stroke-linejoin="round">
<path d="M 176 112 L 226 62 C 256 32 306 32 336 62 C 366 92 366 142 336 172 L 286 222"/>
<path d="M 224 288 L 174 338 C 144 368 94 368 64 338 C 34 308 34 258 64 228 L 114 178"/>
<path d="M 150 250 L 250 150"/>
</g>
</svg>)";
} // namespace

BandLinkButton::BandLinkButton (PluginParameter* linkParameter, const juce::Drawable& chainIcon)
    : PluginParameterToggleButton (linkParameter, juce::String(), 2, 1, 0, &chainIcon)
{
}

std::unique_ptr<juce::Drawable> BandLinkButton::createChainIcon()
{
    const auto xml = juce::parseXML (juce::String (chainSvg));
    if (xml == nullptr)
        return nullptr;
    return juce::Drawable::createFromSVG (*xml);
}

void BandLinkButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (dynamic_cast<LookAndFeel_KR*> (&getLookAndFeel()) == nullptr)
        return;

    const auto content = BandSplitButton::paintRoundFrame (g, *this);
    const auto* icon = getSymbolDrawable();
    if (icon == nullptr)
        return;

    const float w = (float) getWidth(), h = (float) getHeight();
    const float side = std::max (0.0f, std::min (w - 4.0f, h - 4.0f));
    const auto area = getLocalBounds().toFloat().reduced (2.0f + 0.15f * side);
    if (area.isEmpty())
        return;

    auto coloured = icon->createCopy();
    coloured->replaceColour (juce::Colour (0xff808080), content);
    coloured->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
