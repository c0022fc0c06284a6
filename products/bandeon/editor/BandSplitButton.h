#pragma once

#include <gui/buttons/CustomToggleButton.h>

/** The round plus button in the spectrum graph's top right corner that splits
    the selected band at its geometric centre. It holds no parameter: the
    spectrum editor sets its click action and enables it only while the
    selected band can be split. Paints only under a LookAndFeel_KR. */
class BandSplitButton : public CustomToggleButton
{
public:
    BandSplitButton();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The round frame both band buttons share: background, state fill and a
        translucent outline. Returns the colour of the symbol inside. */
    static juce::Colour paintRoundFrame (juce::Graphics& g, juce::Button& button);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandSplitButton)
};
