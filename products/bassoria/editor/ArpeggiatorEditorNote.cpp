/*
 * Shows one pattern note and turns mouse gestures on it into edits. Values flow from the four
 * parameters through readParameters into the members, and resized() derives the position and
 * visibility from them; writeParameters sends the members back. A gesture is fixed at mouseDown
 * together with an anchor, previewed during mouseDrag and committed at mouseUp. Moves and resizes
 * are handed to the note area as differences from that anchor, while velocity changes are applied
 * as the drag goes on.
 */
#include "ArpeggiatorEditorNote.h"

#include "ArpeggiatorNoteArea.h"

#include <core/PluginParameter.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

using NoteComponent = ArpeggiatorEditor::Note;

NoteComponent::Note (ArpeggiatorNoteArea& a, int i, PluginParameter* b, PluginParameter* e, PluginParameter* o,
                     PluginParameter* v)
    : area (a), index (i), beginParameter (b), endParameter (e), offsetParameter (o), velocityParameter (v)
{
    setBufferedToImage (true);
    // paint() depends on whether the mouse is over the note, so the buffered image has to be
    // redrawn on entry and exit.
    setRepaintsOnMouseActivity (true);
    setInterceptsMouseClicks (true, false);
    setOpaque (false);
    for (auto* p : { beginParameter, endParameter, offsetParameter, velocityParameter })
        if (p != nullptr)
            p->addChangeListener (this);
    // Runs before the first read so that a note lacking one of its parameters, for which
    // readParameters returns early, stays hidden and disabled.
    clear();
    readParameters();
}

NoteComponent::~Note()
{
    for (auto* p : { beginParameter, endParameter, offsetParameter, velocityParameter })
        if (p != nullptr)
            p->removeChangeListener (this);
}

void NoteComponent::readParameters()
{
    if (beginParameter == nullptr || endParameter == nullptr || offsetParameter == nullptr || velocityParameter == nullptr)
        return;
    begin = beginParameter->getRealValue();
    end = endParameter->getRealValue();
    offset = (int) std::lround (offsetParameter->getRealValue());
    velocity = (int) std::lround (velocityParameter->getRealValue());
    // Called directly because new values can need a new position or visibility even when no size
    // change would trigger it.
    resized();
    repaint();
}

void NoteComponent::writeParameters()
{
    if (beginParameter == nullptr || endParameter == nullptr || offsetParameter == nullptr || velocityParameter == nullptr)
        return;
    endParameter->setRealValue (end);
    beginParameter->setRealValue (begin);
    offsetParameter->setRealValue ((float) offset);
    velocityParameter->setRealValue ((float) velocity);
    // Reading back makes the note show what the parameters now hold, which need not equal what was
    // passed to them.
    readParameters();
}

void NoteComponent::clear()
{
    begin = end = -1.0f;
    offset = velocity = 0;
    setSelected (false);
    setVisible (false);
    setEnabled (false);
    setBounds (0, 0, 0, 0);
}

void NoteComponent::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
}

void NoteComponent::setVelocityDragMode (bool on)
{
    if (velocityDragMode == on)
        return;
    velocityDragMode = on;
    // Ends a gesture in progress: further drags fall into the default case, which hides the
    // preview, and mouseUp then commits no move or resize.
    gestureMode = 0;
    repaint();
}

void NoteComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == beginParameter || source == endParameter || source == offsetParameter || source == velocityParameter)
        readParameters();
}

void NoteComponent::resized()
{
    // setBounds below calls back here; the outer call places the note.
    if (placing)
        return;
    // The guard also covers the setBounds inside clear(), and it is released on the early return
    // as well.
    const juce::ScopedValueSetter<bool> guard (placing, true);
    if (! isValid())
    {
        clear();
        return;
    }
    const auto xB = ArpeggiatorNoteGeometry::toPixel (area.getXForBeat (begin));
    const auto xE = ArpeggiatorNoteGeometry::toPixel (area.getXForBeat (end));
    const auto width = area.getWidth();
    // The pixel position of the pattern's end, used below to keep late notes reachable.
    const auto xP = ArpeggiatorNoteGeometry::toPixel (area.warp (0, 1.0f) * (float) width);
    if (begin < area.getLength() && xB <= width && xE >= 0)
    {
        const auto top = area.getRowTop (offset);
        // Keeps at least 10 pixels to grab. With xP 400, a note from 396 to 420 starts at 390 and
        // is 24 wide; a note from 100 to 104 stays at 100 but becomes 10 wide.
        setBounds (std::min (xP - 10, xB), top, std::max (xE - xB, 10), std::max (area.getRowBottom (offset) - top, 2));
        setVisible (true);
        setEnabled (true);
    }
    else
    {
        setVisible (false);
        setEnabled (false);
    }
}

void NoteComponent::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto base = findColour (isEnabled() ? LookAndFeel_KR::accentColourId : LookAndFeel_KR::secondaryTextColourId);
    const auto hover = isMouseOver (true);
    const auto colour = ArpeggiatorNoteRules::noteColour (base, findColour (LookAndFeel_KR::backgroundColourId), velocity,
                                                          offset, selected, hover);
    const auto dark = lookAndFeel->isDarkTheme();
    // Smaller q moves the colour towards black in a dark theme and towards white in a light one: a
    // channel of 200 with q 0.4 becomes 80 or 233.
    auto shade = [&] (float q)
    {
        auto channel = [&] (juce::uint8 c)
        { return (juce::uint8) (dark ? (float) c * q : 255.0f - (255.0f - (float) c) * q); };
        return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()), colour.getAlpha());
    };

    if (h > 2.0f)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (0.0f, 1.0f, w, h - 2.0f, (h - 2.0f) * 0.3f);
    }
    // The same limit as edgeZone(), so the drawn arrows mark the area that resizes.
    const auto zone = std::min (h, w * 0.32f);
    if ((hover || selected) && ! velocityDragMode)
    {
        g.setColour (shade (0.5555556f));
        juce::Path edges;
        edges.addTriangle (0.2f * zone, 0.5f * h, 0.8f * zone, 0.2f * h, 0.8f * zone, 0.8f * h);
        edges.addTriangle (w - 0.2f * zone, 0.5f * h, w - 0.8f * zone, 0.2f * h, w - 0.8f * zone, 0.8f * h);
        g.fillPath (edges);
    }

    const auto D = 1.6f * h;
    const auto E = 0.05f * h;
    // Without a parameter, -127 to 127 maps linearly to 0 to 1, so a velocity of 0 gives 0.5.
    const auto F = velocityParameter != nullptr ? velocityParameter->getNormalisedValueForRealValue ((float) velocity)
                                                : ((float) velocity + 127.0f) / 254.0f;
    // The filled part follows the slope of the full wedge: with F at 0.5 it ends at half the width
    // and half the wedge's height.
    auto wedge = [&] (float left, float size)
    {
        juce::Path empty, filled;
        empty.addTriangle (left, 0.8f * h, left + size, 0.8f * h, left + size, 0.2f * h);
        filled.addTriangle (left, 0.8f * h, left + F * size, 0.8f * h, left + F * size, (0.8f - 0.6f * F) * h);
        g.setColour (shade (0.7692308f));
        g.fillPath (empty);
        g.setColour (shade (0.4f));
        g.fillPath (filled);
    };
    auto text = [&] (juce::Rectangle<float> box, juce::Justification justification)
    {
        g.setColour (shade (0.4f));
        g.setFont (lookAndFeel->getFontForHeight (h));
        g.drawText (juce::String (velocity), box, justification, false);
    };
    // Drops detail as the note narrows. At h 20, D is 32, E is 1 and zone is 20, so number and
    // wedge need a width of 106 and the number alone 74; below that only the wedge is drawn.
    if (w >= 2.0f * D + 2.0f * E + 2.0f * zone)
    {
        text ({ w / 2.0f + E, 0.0f, D, h }, juce::Justification::centredRight);
        wedge (w / 2.0f - D - E, D);
    }
    else if (w >= 2.0f * E + 2.0f * zone + D)
        text ({ (w - D) / 2.0f, 0.0f, D, h }, juce::Justification::centred);
    else if (w > 2.0f * zone)
        wedge (zone, w - 2.0f * zone);
}

//==============================================================================
bool NoteComponent::acceptsMouse() const
{
    return isEnabled() && isVisible() && area.isEnabled();
}

// Capped at 32% of the width so that a short note keeps a middle part for moving: 100 by 20 gives
// 20, 40 by 20 gives 12.
int NoteComponent::edgeZone() const
{
    return std::min (getHeight(), (int) ((float) getWidth() * 0.32f));
}

// Event positions are relative to the note, so getX() is added before converting to the area's
// scale. The minimum of 1 avoids dividing by zero while the area has no width.
float NoteComponent::pointerBeat (const juce::MouseEvent& e) const
{
    const auto width = std::max (1, area.getWidth());
    return area.unwarp (0, (float) (getX() + e.x) / (float) width) * area.getLength();
}

int NoteComponent::pointerRowDistance (const juce::MouseEvent& e) const
{
    // anchorOffset is set only when a move starts, so the result is meaningful only for gesture 2.
    return area.getGeometry().getCompressedRowDistance (area.getOffsetForY ((float) (getY() + e.y)), anchorOffset);
}

void NoteComponent::mouseMove (const juce::MouseEvent& e)
{
    if (! acceptsMouse())
        return;
    const auto zone = edgeZone();
    if (velocityDragMode)
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    else if (e.x < zone)
        setMouseCursor (juce::MouseCursor::LeftEdgeResizeCursor);
    else if (e.x > getWidth() - zone)
        setMouseCursor (juce::MouseCursor::RightEdgeResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void NoteComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! acceptsMouse())
        return;
    area.selectSingleNote (index);
    mouseDownPosition = e.getPosition();
    const auto zone = edgeZone();
    // Gestures are 1 for the start edge, 2 for a move, 3 for the end edge and 4 for velocity.
    // Velocity is tested first, so it applies over the edges too.
    if (velocityDragMode || e.mods.isRightButtonDown())
        gestureMode = 4;
    else if (e.x < zone)
    {
        gestureMode = 1;
        anchorTime = begin;
    }
    else if (e.x > getWidth() - zone)
    {
        gestureMode = 3;
        anchorTime = end;
    }
    else
    {
        gestureMode = 2;
        // Anchors the beat under the pointer instead of the note's start, so the note does not
        // jump when dragged: pressing a quarter of the way into a note from 2 to 4 gives 2.5, and
        // dragging to beat 3.5 is a shift of 1.
        anchorTime = begin + (float) e.x / (float) std::max (getWidth(), 1) * (end - begin);
        anchorOffset = offset;
    }
}

void NoteComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! acceptsMouse() || e.getPosition() == mouseDownPosition)
        return;
    const auto t = pointerBeat (e) - anchorTime;
    switch (gestureMode)
    {
        case 1: area.showPreview (true); area.previewResizeBegin (t); break;
        case 2: area.showPreview (true); area.previewMove (t, pointerRowDistance (e)); break;
        case 3: area.showPreview (true); area.previewResizeEnd (t); break;
        case 4:
        {
            area.showPreview (false);
            const auto last = mouseDownPosition;
            // Moving the reference point along makes each event add only its own step. Right and
            // up both raise the velocity: 6 pixels right and 4 up pass on 5.
            mouseDownPosition = e.getPosition();
            area.changeVelocityOfSelection ((float) ((e.x - last.x) + (last.y - e.y)) * 0.5f);
            break;
        }
        default: area.showPreview (false); break;
    }
}

void NoteComponent::mouseUp (const juce::MouseEvent& e)
{
    if (! acceptsMouse())
        return;
    area.showPreview (false);
    if (e.getPosition() != mouseDownPosition)
    {
        // Recomputed from the release point, so the commit does not depend on the last preview. A
        // velocity gesture matches no branch here, as its changes were already applied during the
        // drag.
        const auto d = pointerBeat (e) - anchorTime;
        if (gestureMode == 1)
            area.commitResizeBegin (d);
        else if (gestureMode == 2)
            area.commitMove (d, pointerRowDistance (e));
        else if (gestureMode == 3)
            area.commitResizeEnd (d);
    }
    writeParameters();
    gestureMode = 0;
}

void NoteComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! acceptsMouse())
        return;
    // Deletion is a write like any other: clear() sets the times to -1 and offset and velocity to
    // 0, and those values then go to the parameters.
    clear();
    writeParameters();
}

void NoteComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! acceptsMouse())
        return;
    // A wheel step of 0.25 passes on a change of 5.
    area.changeVelocityOfSelection (wheel.deltaY * 20.0f);
}
