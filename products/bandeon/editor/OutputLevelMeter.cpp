#include "OutputLevelMeter.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

OutputLevelMeter::OutputLevelMeter (LevelMeterData* record, float bottomDb, float topDb)
    : VuMeter::VuBar (record, bottomDb, topDb, 2)
{
    setTooltip ("Output VU meter");
}

void OutputLevelMeter::paint (juce::Graphics& g)
{
    VuMeter::VuBar::paint (g);

    if (dynamic_cast<LookAndFeel_KR*> (&getLookAndFeel()) == nullptr)
        return;

    const auto background = findColour (LookAndFeel_KR::backgroundColourId);
    const auto quarter = (float) getWidth() / 4.0f;
    g.setGradientFill (juce::ColourGradient (background.withMultipliedAlpha (0.6f), 0.0f, 0.0f,
                                             background.withAlpha (0.0f), quarter, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, quarter, (float) getHeight()));
}

void OutputLevelMeter::drawSegment (juce::Rectangle<int> area, bool highlighted, juce::Graphics& g)
{
    if (dynamic_cast<LookAndFeel_KR*> (&getLookAndFeel()) == nullptr || area.isEmpty())
        return;

    const auto height = (float) getHeight();
    const auto colour = findColour (LookAndFeel_KR::secondaryTextColourId).withMultipliedAlpha (highlighted ? 0.4f : 0.8f);
    g.setGradientFill (juce::ColourGradient (colour, 0.0f, 0.7f * height, colour.withAlpha (0.0f), 0.0f, height, false));

    auto row = area.getY();
    if (row % 2 != 0)
        ++row;
    for (; row < area.getBottom(); row += 2)
        g.fillRect (area.getX(), row, area.getWidth(), 1);
}
