#include "LoudnessIcon.h"

// The text of resources/LoudnessIcon.svg; keep the two the same.
namespace
{
const char* const svgText =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 400\" width=\"400\" height=\"400\">\n"
        "  <g fill=\"none\" stroke=\"rgb(128,128,128)\" stroke-linecap=\"round\">\n"
        "    <line x1=\"110\" y1=\"250\" x2=\"110\" y2=\"330\" stroke-width=\"35\"/>\n"
        "    <line x1=\"200\" y1=\"170\" x2=\"200\" y2=\"330\" stroke-width=\"35\"/>\n"
        "    <line x1=\"290\" y1=\"90\" x2=\"290\" y2=\"330\" stroke-width=\"19.8\"/>\n"
        "    <path d=\"M 60 300 C 150 280 240 200 340 60\" stroke-width=\"8\"/>\n"
        "  </g>\n"
        "</svg>\n";
} // namespace

namespace LoudnessIcon
{
const char* getSvgText() noexcept
{
    return svgText;
}

std::unique_ptr<juce::Drawable> createDrawable()
{
    auto xml = juce::XmlDocument::parse (juce::String (svgText));
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}
} // namespace LoudnessIcon
