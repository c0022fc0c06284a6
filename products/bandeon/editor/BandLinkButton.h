#pragma once

#include <gui/buttons/PluginParameterToggleButton.h>

#include <memory>

/** The round chain-link button under the split button that switches linked
    band controls ("BandControlLink"): while it is on, a handle drag moves the
    same value of every band. The icon is drawn in the button's content colour.
    Paints only under a LookAndFeel_KR. */
class BandLinkButton : public PluginParameterToggleButton
{
public:
    /** The drawable (grey 0xff808080 strokes, see BandeonIcons) is copied. */
    BandLinkButton (PluginParameter* linkParameter, const juce::Drawable& chainIcon);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandLinkButton)
};
