#pragma once

#include "BandeonEditor.h"

/** The painted background of the bottom right control row: a bar whose left
    end slopes softly down, with a drop shadow, a vertical gradient and a thin
    outline. Takes no clicks; painted through a cached image, only under a
    LookAndFeel_KR. */
class BandeonEditor::SettingsBar : public juce::Component
{
public:
    SettingsBar();

    /** The outline for a bar of this size; its top, right and bottom edges lie
        just outside the component. */
    static juce::Path createOutline (float width, float height);

    void paint (juce::Graphics&) override;
};
