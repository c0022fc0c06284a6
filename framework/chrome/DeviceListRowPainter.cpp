#include "DeviceListRowPainter.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <algorithm>
#include <cmath>

namespace DeviceListRows
{
namespace
{
juce::uint8 darken (juce::uint8 channel)
{
    return (juce::uint8) (channel * 0.8333333);
}
} // namespace

bool paintRow (juce::Graphics& g, juce::ListBox& list, int width, int rowHeight, const juce::String& text, bool ticked,
               bool plainFallback)
{
    auto* lf = LookAndFeel_KR::find (list);
    if (lf == nullptr && ! plainFallback)
        return false;

    if (lf != nullptr)
    {
        const auto panel = list.findColour (LookAndFeel_KR::panelColourId);
        g.setColour (juce::Colour (darken (panel.getRed()), darken (panel.getGreen()), darken (panel.getBlue()),
                                   panel.getAlpha()));
    }
    else
    {
        g.setColour (list.findColour (juce::ListBox::backgroundColourId));
    }
    g.fillRect (0, 0, width, rowHeight);

    const float rh = (float) rowHeight;
    const float box = 0.75f * rh;
    list.getLookAndFeel().drawTickBox (g, list, rh - box, (rh - box) / 2.0f, box, box, ticked, true, true, false);

    const auto textColour = list.findColour (juce::ListBox::textColourId);
    const int alpha = std::min (255, (int) std::lround (textColour.getAlpha() * (ticked ? 1.0 : 0.6)));
    g.setColour (textColour.withAlpha ((juce::uint8) alpha));
    g.setFont (lf != nullptr ? lf->getFontForIntHeight ((2 * rowHeight) / 3) : juce::Font (0.6f * rh));
    g.drawText (text, rowHeight + 5, 0, width - rowHeight - 5, rowHeight, juce::Justification::centredLeft, true);
    return true;
}

void paintListBackground (juce::Graphics& g, juce::ListBox& list, int numRows, const juce::String& emptyText)
{
    g.fillAll (list.findColour (juce::ListBox::backgroundColourId));

    if (numRows == 0)
    {
        const int rh = list.getRowHeight();
        g.setColour (juce::Colour (0xff808080));
        // The house typeface at half the row height, where there is one.
        const auto typeface = LookAndFeel_KR::find (list) != nullptr
                                  ? LookAndFeel_KR::getEmbeddedTypeface()
                                  : nullptr;
        g.setFont (typeface != nullptr ? juce::Font (typeface).withHeight (0.5f * (float) rh) : juce::Font (0.5f * (float) rh));
        g.drawText (emptyText, 0, 0, list.getWidth(), list.getHeight() / 2, juce::Justification::centred, true);
    }
}
void makeSeeThrough (juce::ListBox& list)
{
    list.setOpaque (false);
    if (auto* viewport = list.getViewport())
        viewport->setOpaque (false);
}
} // namespace DeviceListRows
