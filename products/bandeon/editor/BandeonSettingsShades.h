#pragma once

#include <juce_graphics/juce_graphics.h>

/** The shades the settings bar and the settings panel derive from the theme's
    colours. Pure functions, any thread. */
namespace BandeonSettingsShades
{
// Per channel: towards white by the factor (k < 1 lightens) or multiplied.
inline juce::Colour lightened (juce::Colour c, float k) noexcept
{
    const auto f = [k] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * k); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
}

inline juce::Colour darkened (juce::Colour c, float k) noexcept
{
    const auto f = [k] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * k); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
}

constexpr float shadeFactor = 0.9090909f;
} // namespace BandeonSettingsShades
