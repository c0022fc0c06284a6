#include "BandeonIcons.h"

namespace
{
// Seven teeth on a 150 px tip circle and a 116 px root circle around
// (159, 156); the hole (radius 48) is cut out by the even-odd fill.
const char* const gearSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="318" height="312" viewBox="0 0 318 312">)svg"
    R"svg(<path fill="rgb(128,128,128)" fill-rule="evenodd" d=")svg"
    "M108.7 51.5 L130.2 43.6 L137.5 7.5 L180.5 7.5 L187.8 43.6 L209.3 51.5 L228.9 63.4 "
    "L261.7 46.7 L288.5 80.2 L264.8 108.5 L272.1 130.2 L275.0 152.9 L308.5 168.1 L299.0 210.0 "
    "L262.1 209.1 L249.7 228.3 L233.7 244.7 L242.8 280.4 L204.1 299.1 L181.8 269.7 L159.0 272.0 "
    "L136.2 269.7 L113.9 299.1 L75.2 280.4 L84.3 244.7 L68.3 228.3 L55.9 209.1 L19.0 210.0 "
    "L9.5 168.1 L43.0 152.9 L45.9 130.2 L53.2 108.5 L29.5 80.2 L56.3 46.7 L89.1 63.4 Z "
    "M207 156 A48 48 0 1 0 111 156 A48 48 0 1 0 207 156 Z"
    R"svg("/></svg>)svg";

// Drawn level (two loops facing each other and the bar between them), then
// turned onto the rising diagonal about the centre.
const char* const linkSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">)svg"
    R"svg(<g fill="none" stroke="rgb(128,128,128)" stroke-width="40" stroke-linecap="round" stroke-linejoin="round" transform="rotate(-45 200 200)">)svg"
    R"svg(<path d="M172 146 L104 146 A54 54 0 0 0 104 254 L172 254"/>)svg"
    R"svg(<path d="M228 146 L296 146 A54 54 0 0 1 296 254 L228 254"/>)svg"
    R"svg(<path d="M146 200 L254 200"/>)svg"
    R"svg(</g></svg>)svg";

std::unique_ptr<juce::Drawable> fromSvg (const char* text)
{
    if (auto xml = juce::parseXML (juce::String::fromUTF8 (text)))
        return juce::Drawable::createFromSVG (*xml);
    return nullptr;
}
} // namespace

namespace BandeonIcons
{
std::unique_ptr<juce::Drawable> createGearIcon() { return fromSvg (gearSvg); }
std::unique_ptr<juce::Drawable> createLinkIcon() { return fromSvg (linkSvg); }
const char* getGearSvg() noexcept { return gearSvg; }
const char* getLinkSvg() noexcept { return linkSvg; }
} // namespace BandeonIcons
