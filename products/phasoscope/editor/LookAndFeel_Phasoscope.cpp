/*
 * Paints a rotary knob from back to front: background if opaque, ring track, value arc, then the
 * slider's name. Both rings are sized from the shorter side, so the knob stays round in any
 * rectangle.
 */
#include "LookAndFeel_Phasoscope.h"

void LookAndFeel_Phasoscope::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                               float startAngle, float endAngle, juce::Slider& slider)
{
    if (slider.isOpaque())
    {
        g.setColour (slider.findColour (backgroundColourId));
        g.fillRect (slider.getLocalBounds());
    }

    const auto content = getContentColourFor (slider, false);
    const auto fill = getFillColourFor (slider, false, false);
    const auto accent = slider.findColour (accentColourId);
    // The name borrows the text box's height; a slider without a text box gives 0 and shows no
    // name.
    const float h = (float) getSliderLayout (slider).textBoxBounds.getHeight();

    const float r = (float) juce::jmin (width / 2, height / 2);
    const juce::Point<float> centre ((float) x + (float) width * 0.5f, (float) y + (float) height * 0.5f);

    juce::Path track;
    // With r = 100 the track runs from radius 95 in to 80.75, and the value arc below from 73 in
    // to about 67.9, which leaves a gap between them.
    track.addPieSegment (juce::Rectangle<float> (1.9f * r, 1.9f * r).withCentre (centre), startAngle, endAngle, 0.85f);
    g.setColour (fill);
    g.fillPath (track);

    const float valueEnd = startAngle + juce::jlimit (0.0f, 1.0f, position) * (endAngle - startAngle);
    if (valueEnd > startAngle)
    {
        juce::Path value;
        value.addPieSegment (juce::Rectangle<float> (1.46f * r, 1.46f * r).withCentre (centre), startAngle, valueEnd, 0.93f);
        g.setColour (accent);
        g.fillPath (value);
    }

    if (h > 0.0f)
    {
        g.setFont (getFontForHeight (h));
        g.setColour (content);
        const int baselineX = (int) ((float) x + 0.5f + (float) width * 0.5f);
        // The baseline sits a quarter of the text height below the centre, so the letters look
        // vertically centred; the added 0.5 makes the cast round to the nearest pixel.
        const int baselineY = (int) ((float) y + 0.5f + (float) height * 0.5f + h * 0.25f);
        g.drawSingleLineText (slider.getName(), baselineX, baselineY, juce::Justification::horizontallyCentred);
    }
}
