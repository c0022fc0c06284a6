#include "LarynthEditorDisplayAreaShader.h"

#include <gui/effects/GradientFills.h>

LarynthEditor::DisplayAreaShader::DisplayAreaShader()
{
    // Painted straight into the window: its rows cost no more than a cached
    // picture's copy, and a picture of it would be resampled wherever its top
    // edge falls inside a physical pixel (an odd position at scale 1.5).
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void LarynthEditor::DisplayAreaShader::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
    {
        g.fillAll (juce::Colour (0xff000000));
        return;
    }
    const auto background = findColour (LookAndFeel_KR::backgroundColourId);
    if (lookAndFeel->isDarkTheme())
    {
        juce::ColourGradient gradient (background, 0.0f, 0.0f, background, 0.0f, (float) getHeight(), false);
        gradient.addColour (0.5, findColour (LookAndFeel_KR::accentColourId).interpolatedWith (background, 0.9f));
        fillRectWithGradient (g, gradient, getLocalBounds());
    }
    else
    {
        g.fillAll (background);
    }
}
