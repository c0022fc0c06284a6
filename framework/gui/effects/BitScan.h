#pragma once

#include <juce_core/juce_core.h>

/** The index of the lowest and of the highest set bit of a non-zero mask (the
    byte masks of the pixel searches), inline: juce's findHighestSetBit is a
    call. */
inline int lowestSetBit (juce::uint32 mask) noexcept
{
#if defined(__GNUC__)
    return __builtin_ctz (mask);
#else
    return juce::countNumberOfBits ((mask & (0u - mask)) - 1u);
#endif
}

inline int highestSetBit (juce::uint32 mask) noexcept
{
#if defined(__GNUC__)
    return 31 - __builtin_clz (mask);
#else
    return juce::findHighestSetBit (mask);
#endif
}
