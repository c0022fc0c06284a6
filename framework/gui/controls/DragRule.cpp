/*
 * Turns pointer travel into a change of position or of normalised value, whichever the rate's unit
 * calls for, and gives 0 for the other kind.
 */
#include <gui/controls/DragRule.h>

float DragRule::Rate::positionChange (float travelPixels) const noexcept
{
    return movesPosition() ? travelPixels * amount : 0.0f;
}

int DragRule::Rate::positionChange (int travelPixels) const noexcept
{
    // Rounds to whole pixels: at 0.25, 7 pixels give 2 but 1 pixel gives 0, so slow drags must
    // pass the travel since a fixed reference point.
    return movesPosition() ? juce::roundToInt ((float) travelPixels * amount) : 0;
}

float DragRule::Rate::normalisedChange (const PluginParameter& parameter, float travelPixels) const noexcept
{
    switch (unit)
    {
        case Unit::normalised: return travelPixels * amount;
        // With 100 steps and an amount of 1, 10 pixels change the value by 0.1.
        case Unit::steps:      return travelPixels * (amount / (float) parameter.getNumSteps());
        case Unit::pixels:     break;
    }

    return 0.0f;
}

float DragRule::Rate::normalisedAfter (const PluginParameter& parameter, float travelPixels) const noexcept
{
    return juce::jlimit (0.0f, 1.0f, parameter.getValue() + normalisedChange (parameter, travelPixels));
}

juce::uint16 DragRule::Rate::stepAfter (const PluginParameter& parameter, float travelPixels) const noexcept
{
    return parameter.getStepForNormalisedValue (normalisedAfter (parameter, travelPixels));
}

juce::Point<float> DragRule::positionGains (const juce::ModifierKeys& mods) const noexcept
{
    const auto& rate = rateFor (mods);
    const auto gain = rate.movesPosition() ? rate.amount : 0.0f;
    return { locksHorizontal (mods) ? 0.0f : gain, locksVertical (mods) ? 0.0f : gain };
}
