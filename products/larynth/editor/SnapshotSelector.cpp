/*
 * Shows a strip of numbered pads and keeps the one that matches a parameter's value marked. A
 * press goes through padClicked, which writes the pad's index to the parameter and then calls
 * onSelect; the parameter's change message returns through changeListenerCallback and refreshes
 * the marks. A drag carries the index of its source pad, and the pad it lands on passes it to
 * padDropped, which calls onCopy. The selector owns the pads, they refer back to it, and a pad's
 * index is also its place in the list.
 */
#include "SnapshotSelector.h"

#include <core/PluginParameter.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

namespace
{
// Multiplies the colour channels and keeps alpha. f has to stay within 0..1 so that the result
// fits a byte; the cast drops the fraction, so 201 at 0.5 gives 100.
juce::Colour scaled (juce::Colour c, float f)
{
    auto channel = [f] (juce::uint8 v) { return (juce::uint8) ((float) v * f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Shrinks each channel's distance to 255 by f: 55 at 0.8 gives 255 - 200 * 0.8 = 95. An f of 1
// changes nothing and 0 gives white.
juce::Colour lightened (juce::Colour c, float f)
{
    auto channel = [f] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

constexpr int hoverMs = 150, exitMs = 300, releaseMs = 300;
} // namespace

SnapshotSelector::SnapshotSelector (PluginParameter* parameterToBind, int numberOfPads)
    : parameter (parameterToBind), numPads (juce::jmax (0, numberOfPads))
{
    setOpaque (true);
    setBufferedToImage (true);
    setWantsKeyboardFocus (true);
    // The strip takes no clicks itself, only its pads do.
    setInterceptsMouseClicks (false, true);

    for (int i = 0; i < numPads; ++i)
    {
        pads.push_back (std::make_unique<TouchPad> (*this, i));
        addAndMakeVisible (*pads.back());
    }
    // The pads exist by now, so both a change message and the first showSelection find the full
    // list. The parameter is not owned and must outlive the selector, whose destructor unregisters
    // from it.
    if (parameter != nullptr)
        parameter->addChangeListener (this);
    showSelection();
}

SnapshotSelector::~SnapshotSelector()
{
    if (parameter != nullptr)
        parameter->removeChangeListener (this);
}

void SnapshotSelector::showSelection()
{
    if (parameter == nullptr)
        return;
    // Adding a half before the cast rounds a value of 0 or more to the nearest index: 2.6 becomes
    // 3. A value that matches no pad leaves them all unmarked.
    const int k = (int) (parameter->getRealValue() + 0.5f);
    for (auto& pad : pads)
        pad->setSelected (pad->getIndex() == k);
}

void SnapshotSelector::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (parameter != nullptr && source == parameter)
        showSelection();
}

// The pointer rests over a pad rather than the strip, so each pad needs the text as its own
// tooltip.
void SnapshotSelector::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    for (auto& pad : pads)
        pad->setTooltip (text);
}

void SnapshotSelector::padClicked (TouchPad& pad)
{
    // The parameter is written before the callback, so onSelect runs with the new value already
    // requested. Without a parameter the callback still runs.
    if (parameter != nullptr)
        parameter->setRealValue ((float) pad.getIndex());
    if (onSelect)
        onSelect (pad.getIndex());
}

void SnapshotSelector::padDropped (TouchPad& pad, const juce::DragAndDropTarget::SourceDetails& details)
{
    if (onCopy)
    {
        // The description is the index that mouseDrag put into the drag, so the copy goes from the
        // dragged pad to the one under the pointer. The selection is not touched.
        const int source = (int) details.description;
        const int destination = pad.getIndex();
        onCopy (source, destination);
    }
}

// Picks the layout from the shape of the strip. With 8 pads and a height of 30 the first limit is
// 2 * 30 * 8 / 3 = 160, so a width of 160 or more gives one row. Below that, the pads go into two
// columns (4 rows for 8 pads, 3 rows for 5), unless the height is at least the width times the
// number of pads, which stacks them in one column.
int SnapshotSelector::getNumRows() const noexcept
{
    const int w = getWidth(), h = getHeight(), n = numPads;
    if (w >= (2 * h * n) / 3)
        return 1;
    if (h < w * n)
        return (n + 1) / 2;
    return n;
}

void SnapshotSelector::resized()
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0 || numPads == 0)
        return;
    const int rows = juce::jmax (1, getNumRows());
    const int rowHeight = (h - 2) / rows;
    // Rounds up so that every pad gets a cell: 5 pads in 3 rows need (5 + 2) / 3 = 2 columns, and
    // the last cell stays empty.
    const int columns = juce::jmax (1, (numPads + rows - 1) / rows);
    const int columnWidth = (w - 2) / columns;
    // One pixel on each side is kept for the border, and the pixels left over by the division are
    // split to centre the grid. For a width of 207 and 8 columns, 205 / 8 gives 25 with 5 left, so
    // the first pad starts at 5 / 2 + 1 = 3.
    const int x0 = ((w - 2) % columns) / 2 + 1;
    const int y0 = ((h - 2) % rows) / 2 + 1;
    for (int i = 0; i < numPads; ++i)
        pads[(size_t) i]->setBounds (x0 + (i % columns) * columnWidth, y0 + (i / columns) * rowHeight, columnWidth, rowHeight);
}

void SnapshotSelector::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;
    const auto bg = findColour (LookAndFeel_KR::backgroundColourId);
    const int w = getWidth(), h = getHeight();
    g.fillAll (scaled (bg, 0.769231f));
    g.setColour (scaled (bg, 1.0f / (1.0f + (lookAndFeel->isDarkTheme() ? 1.2f : 0.4f))));
    g.fillRect (0, 1, w, 1);
    g.setColour (lightened (bg, 0.8f));
    g.fillRect (0, h - 1, w, 1);
    g.setColour (scaled (bg, 0.5f));
    g.fillRect (0, 0, 1, h);
    g.fillRect (w - 1, 0, 1, h);
}

//==============================================================================
SnapshotSelector::TouchPad::TouchPad (SnapshotSelector& ownerToUse, int padIndex)
    : owner (ownerToUse), index (padIndex)
{
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (true);
    // The pad is drawn from a cached image, so a changed state shows only after repaint(); this is
    // why setSelected and setDragHover call it.
    setBufferedToImage (true);
    setRepaintsOnMouseActivity (false);
}

void SnapshotSelector::TouchPad::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
}

void SnapshotSelector::TouchPad::setDragHover (bool hover)
{
    if (dragHover == hover)
        return;
    dragHover = hover;
    repaint();
}

bool SnapshotSelector::TouchPad::isEnabledWithParents() const
{
    for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return false;
    return true;
}

void SnapshotSelector::TouchPad::mouseEnter (const juce::MouseEvent& e)
{
    startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);
}

void SnapshotSelector::TouchPad::mouseExit (const juce::MouseEvent& e)
{
    startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
}

void SnapshotSelector::TouchPad::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabledWithParents())
        return;
    startFromMouseEvent (MouseEventAnimator::press, 0, e);
    // Marks this pad at once instead of waiting for the parameter's message, which later clears
    // the previous pad through showSelection. Clearing dragHover needs no repaint of its own,
    // because paint draws no hover ring on a selected pad.
    owner.padClicked (*this);
    dragHover = false;
    setSelected (true);
}

void SnapshotSelector::TouchPad::mouseDrag (const juce::MouseEvent& e)
{
    // Drag events keep arriving while a drag is under way, and a second one must not start.
    if (owner.isDragAndDropActive())
        return;
    // The distance is rounded before the test, so 10.4 pixels still count as a press and 10.6
    // start a drag.
    const int travel = juce::roundToInt (e.getMouseDownPosition().getDistanceFrom (e.getPosition()));
    if (travel <= dragThreshold)
        return;
    // The empty image makes JUCE use a snapshot of the pad as the drag image.
    owner.startDragging (index, this, juce::ScaledImage(), false, nullptr, nullptr);
}

void SnapshotSelector::TouchPad::mouseUp (const juce::MouseEvent& e)
{
    if (isEnabledWithParents())
        startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
}

bool SnapshotSelector::TouchPad::isInterestedInDragSource (const SourceDetails& details)
{
    // The type check comes first, so the description is read as an index only when it came from a
    // pad. The source may be gone by then, which gives null and refuses the drag. A pad also
    // refuses its own index, so nothing is copied onto itself.
    return dynamic_cast<TouchPad*> (details.sourceComponent.get()) != nullptr && (int) details.description != index;
}

void SnapshotSelector::TouchPad::itemDragMove (const SourceDetails&)
{
    setDragHover (true);
}

void SnapshotSelector::TouchPad::itemDragExit (const SourceDetails&)
{
    setDragHover (false);
}

void SnapshotSelector::TouchPad::itemDropped (const SourceDetails& details)
{
    owner.padDropped (*this, details);
    // JUCE may not call itemDragExit after a drop, so the highlight has to be cleared here.
    dragHover = false;
    repaint();
}

void SnapshotSelector::TouchPad::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    const float e = (float) juce::jmin (w, h) * 0.02f;
    const auto r = getLocalBounds();
    // The insets are limited to 0 so that a very small pad gives empty rectangles, not negative
    // sizes.
    const auto inner = juce::Rectangle<int> (2, 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4));
    const auto hoverRing = juce::Rectangle<int> (3, 3, juce::jmax (0, w - 6), juce::jmax (0, h - 6));
    const auto bg = findColour (LookAndFeel_KR::backgroundColourId);
    const auto accent = findColour (LookAndFeel_KR::accentColourId);

    g.setColour (scaled (bg, 0.555556f).withMultipliedAlpha (0.8f));
    g.drawRoundedRectangle (r.toFloat(), e, 1.0f);

    const auto main = lookAndFeel->getFillColourFor (*this, selected, false);
    g.setGradientFill (lookAndFeel->createVerticalGradient (main.interpolatedWith (bg, 0.3f), r, 0.25f));
    g.fillRoundedRectangle (inner.toFloat(), e);
    if (lookAndFeel->isDarkTheme())
    {
        g.setColour (main.withMultipliedAlpha (0.4f));
        g.drawRoundedRectangle (inner.toFloat(), e, 0.5f);
    }
    g.setGradientFill (lookAndFeel->createVerticalGradient (lightened (main, 0.555556f), r, 0.6f));
    g.drawRoundedRectangle (inner.toFloat(), e, 0.5f);

    const float textHeight = (float) juce::jmin (w, h) * 0.3f;
    const auto content = lookAndFeel->getContentColourFor (*this, false);
    // The number takes its hue from the pad's fill but its saturation and brightness from the
    // content colour.
    g.setColour (juce::Colour (main.getHue(), content.getSaturation(), content.getBrightness(), content.getFloatAlpha())
                     .withMultipliedAlpha (0.8f));
    g.setFont (lookAndFeel->getFontForHeight (textHeight));
    g.drawText (juce::String (index + 1), r, juce::Justification::centred, true);

    if (selected)
    {
        // A radial glow that fades from 20% opacity (0x33 of 255) at the centre to nothing at
        // twice the text height: on a pad 50 pixels high and wide, text of 15 gives a radius of
        // 30.
        g.setGradientFill (juce::ColourGradient (accent.withAlpha ((juce::uint8) 0x33), (float) w / 2.0f, (float) h / 2.0f,
                                                 accent.withAlpha ((juce::uint8) 0), (float) w / 2.0f + 2.0f * textHeight,
                                                 (float) h / 2.0f, true));
        g.fillEllipse (r.toFloat());
    }
    if (dragHover && ! selected)
    {
        g.setColour (accent);
        g.drawRoundedRectangle (hoverRing.toFloat(), e, 2.0f);
    }
}
