/*
 * Draws a tick list and turns clicks and keys into switches, while the derived list supplies row
 * count, text, tick state and the switching itself. The object is both list box and model, so it
 * is attached only when the derived constructor asks and detached on destruction. Background and
 * empty text come from the list's own paint, which shows through only while list and viewport are
 * not opaque.
 */
#include "DeviceSelectorListBox.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <algorithm>
#include <cmath>

namespace
{
juce::uint8 darken (juce::uint8 channel)
{
    // The cast drops the fraction: 200 gives 166.
    return (juce::uint8) (channel * 0.8333333);
}
} // namespace

DeviceSelectorListBox::DeviceSelectorListBox (const juce::String& emptyText, bool paintsRowsUnderAnyLookAndFeel)
    : juce::ListBox ({}, nullptr),
      noItemsMessage (emptyText),
      plainFallback (paintsRowsUnderAnyLookAndFeel)
{
}

DeviceSelectorListBox::~DeviceSelectorListBox()
{
    // The model part of this object is destroyed before the list box part, which must not keep a
    // pointer to it.
    setModel (nullptr);
}

void DeviceSelectorListBox::becomeOwnModel()
{
    setModel (this);
    makeSeeThrough();
}

void DeviceSelectorListBox::makeSeeThrough()
{
    setOpaque (false);
    if (auto* viewport = getViewport())
        viewport->setOpaque (false);
}

void DeviceSelectorListBox::colourChanged()
{
    // The base call sets the opacity again from the background colour, so it has to run before the
    // list is made see-through.
    juce::ListBox::colourChanged();
    makeSeeThrough();
}

void DeviceSelectorListBox::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ListBox::backgroundColourId));

    if (getNumRows() == 0)
    {
        const int rh = getRowHeight();
        g.setColour (juce::Colour (0xff808080));
        // The house typeface at half the row height, where there is one.
        const auto typeface = LookAndFeel_KR::find (*this) != nullptr ? LookAndFeel_KR::getEmbeddedTypeface() : nullptr;
        g.setFont (typeface != nullptr ? juce::Font (typeface).withHeight (0.5f * (float) rh) : juce::Font (0.5f * (float) rh));
        g.drawText (noItemsMessage, 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
    }
}

void DeviceSelectorListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int rowHeight, bool)
{
    // A list box may ask for rows past the last one to fill its height.
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return;

    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr && ! plainFallback)
        return;

    if (lf != nullptr)
    {
        const auto panel = findColour (LookAndFeel_KR::panelColourId);
        g.setColour (juce::Colour (darken (panel.getRed()), darken (panel.getGreen()), darken (panel.getBlue()),
                                   panel.getAlpha()));
    }
    else
    {
        g.setColour (findColour (juce::ListBox::backgroundColourId));
    }
    g.fillRect (0, 0, width, rowHeight);

    const bool ticked = isRowTicked (row);
    const float rh = (float) rowHeight;
    const float box = 0.75f * rh;
    // At row height 20 the box is 15 wide and spans x 5 to 20, so its right edge is where the
    // click test ends; the text starts at 25.
    getLookAndFeel().drawTickBox (g, *this, rh - box, (rh - box) / 2.0f, box, box, ticked, true, true, false);

    const auto textColour = findColour (juce::ListBox::textColourId);
    // An opaque text colour gives 153 when not ticked.
    const int alpha = std::min (255, (int) std::lround (textColour.getAlpha() * (ticked ? 1.0 : 0.6)));
    g.setColour (textColour.withAlpha ((juce::uint8) alpha));
    g.setFont (lf != nullptr ? lf->getFontForIntHeight ((2 * rowHeight) / 3) : juce::Font (0.6f * rh));
    g.drawText (getRowText (row), rowHeight + 5, 0, width - rowHeight - 5, rowHeight, juce::Justification::centredLeft, true);
}

void DeviceSelectorListBox::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);

    if (e.x < getRowHeight())
        flipEnablement (row);
}

void DeviceSelectorListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    flipEnablement (row);
}

void DeviceSelectorListBox::returnKeyPressed (int row)
{
    flipEnablement (row);
}
