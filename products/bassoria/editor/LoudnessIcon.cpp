#include "LoudnessIcon.h"

#include "BassoriaBinaryData.h"

namespace LoudnessIcon
{
const char* getSvgText() noexcept
{
    // The SVG file is embedded at build time, with a 0 byte after it.
    return BassoriaData::LoudnessIcon_svg;
}

std::unique_ptr<juce::Drawable> createDrawable()
{
    auto xml = juce::XmlDocument::parse (juce::String (getSvgText()));
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}
} // namespace LoudnessIcon
