#pragma once

#include "PhasoscopeEditor.h"

#include <array>
#include <vector>

class SoftwareRendererTarget;

/** Shows one display picture stretched to its bounds, in the accent colour,
    each pixel's value acting as its opacity. Ignores clicks. */
class PhasoscopeEditor::ImageComponent : public juce::Component
{
public:
    explicit ImageComponent (const juce::Image* imageToShow);
    void paint (juce::Graphics&) override;

    /** The part of the component that shows these image pixels (with a pixel
        to spare on every side), in its own coordinates. */
    juce::Rectangle<int> getAreaShowing (juce::Rectangle<int> imageArea) const;

private:
    void paintTintStraight (const SoftwareRendererTarget& target, juce::Point<int> offset, int targetWidth, int targetHeight) const;

    const juce::Image* image;
    juce::Image tinted;
    std::vector<int> sourceColumns;
    int columnsSourceWidth = 0;
    std::array<juce::PixelARGB, 256> shades;
    juce::Colour shadesColour;
    bool shadesValid = false;
};
