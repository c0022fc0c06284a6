/*
 * Builds the note grid, keeps it in step with its parameters and paints it with the beat that is
 * playing. Parameter changes arrive in changeListenerCallback(), which copies them into the
 * geometry or a flag and asks for a new layout or a repaint as needed. A polling timer works out
 * the playing beat and repaints the columns that differ. The notes are child components that are
 * laid out again through updateLayout() whenever the mapping from beats and rows to pixels
 * changes, so the geometry has to be updated before that call.
 */
#include "ArpeggiatorNoteArea.h"

#include <bassoria/BassoriaProcessor.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>

using Area = ArpeggiatorEditor::ArpeggiatorNoteArea;
using Rules = ArpeggiatorNoteRules;

namespace
{
// A parameter that was not found counts as off.
bool isOn (const PluginParameter* p) { return p != nullptr && p->getStepIndex() != 0; }
} // namespace

PluginParameter* Area::parameter (const char* identifier) const
{
    return processor.findParameter (identifier);
}

// The notes, the preview and the lasso must exist before the parameters are read further down,
// because that step already lays out the notes and passes the velocity drag mode to them.
Area::ArpeggiatorNoteArea (BassoriaProcessor& p, int bottomOctave, int topOctave, int rowsPerOctave,
                           float length, float grid, float minimumLength)
    : processor (p), geometry (bottomOctave, topOctave, rowsPerOctave), eps (minimumLength)
{
    geometry.length = length;
    geometry.grid = grid;
    preview = std::make_unique<TemporaryNotes> (*this);
    lasso = std::make_unique<Lasso>();
    for (int i = 0; i < 64; ++i)
    {
        // Slots count from 0 but parameter names from 1: slot 0 is bound to Arp1Beg, Arp1End,
        // Arp1Off and Arp1Vel, slot 63 to Arp64Beg and so on.
        const auto n = juce::String (i + 1);
        auto note = std::make_unique<Note> (*this, i, parameter (("Arp" + n + "Beg").toRawUTF8()),
                                            parameter (("Arp" + n + "End").toRawUTF8()),
                                            parameter (("Arp" + n + "Off").toRawUTF8()),
                                            parameter (("Arp" + n + "Vel").toRawUTF8()));
        // Added hidden, since a slot may hold no note.
        addChildComponent (*note);
        notes.push_back (std::move (note));
    }
    // Added after the notes so that both lie above them.
    addChildComponent (*preview);
    addChildComponent (*lasso);
    lasso->setInterceptsMouseClicks (false, false);

    lengthParameter = parameter ("ArpDur");
    gridParameter = parameter ("ArpGridSz");
    snapParameter = parameter ("ArpSnap");
    monoParameter = parameter ("ArpMono");
    warpParameter = parameter ("ArpZmMode");
    velocityDragParameter = parameter ("ArpVelDrag");
    enableParameter = parameter ("ArpEnable");
    syncParameter = parameter ("ArpMode");
    viewXMin = parameter ("ArpVpXMin");
    viewXMax = parameter ("ArpVpXMax");
    viewYMin = parameter ("ArpVpYMin");
    viewYMax = parameter ("ArpVpYMax");
    // The four view parameters are left out of this list; the view reaches the geometry through
    // setTimeView() and setPitchView().
    for (auto* s : { lengthParameter, gridParameter, snapParameter, monoParameter, warpParameter,
                     velocityDragParameter, enableParameter, syncParameter })
        if (s != nullptr)
        {
            s->addChangeListener (this);
            // Called by hand once, because registering a listener does not deliver the current
            // value.
            changeListenerCallback (s);
        }

    setOpaque (true);
    setWantsKeyboardFocus (true);
    // The area listens to itself, so keys reach the two-argument keyPressed(), also when a child
    // component has the focus and leaves the key unused.
    addKeyListener (this);
    playingBeat = -1;
    ticker.start (slowTimerMs);
}

Area::~ArpeggiatorNoteArea()
{
    // Stopped first so that no tick can run on a half-destroyed area.
    ticker.stop();
    removeKeyListener (this);
    for (auto* s : { lengthParameter, gridParameter, snapParameter, monoParameter, warpParameter,
                     velocityDragParameter, enableParameter, syncParameter })
        if (s != nullptr)
            s->removeChangeListener (this);
    // The notes refer back to this area, so they go while its other members are still alive.
    notes.clear();
}

// Null parameters are never registered, so the pointer that equals the source can be used without
// a check.
void Area::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == lengthParameter)
    {
        geometry.length = lengthParameter->getRealValue();
        updateLayout();
    }
    else if (source == gridParameter)
    {
        // Grid lines are painted by the area itself, so no note has to be laid out again.
        geometry.grid = gridParameter->getRealValue();
        repaint();
    }
    else if (source == snapParameter)
        snap = isOn (snapParameter);
    else if (source == monoParameter)
        mono = isOn (monoParameter);
    else if (source == warpParameter)
    {
        geometry.warped = isOn (warpParameter);
        updateLayout();
    }
    else if (source == velocityDragParameter)
        setVelocityDragMode (isOn (velocityDragParameter));
    else if (source == enableParameter || source == syncParameter)
        repaint();
}

void Area::timerCallback()
{
    // While hidden or switched off, the poll drops to the slow rate. Turning the arpeggiator on is
    // therefore noticed after up to about 120 ms, and from then on the poll runs every 40 ms.
    if (! isShowingOnScreen (*this) || ! isOn (enableParameter))
    {
        playingBeat = -1;
        if (getTimerInterval() != slowTimerMs)
            ticker.start (slowTimerMs);
        return;
    }
    // The interval is compared first so that the ticker is not restarted on each tick.
    if (getTimerInterval() != fastTimerMs)
        ticker.start (fastTimerMs);
    const auto position = (double) processor.getReadouts().songPositionBeats.load();
    const auto start = processor.getArpeggiator().getStartPosition();
    const auto beat = Rules::playingBeat (true, isOn (syncParameter), position, start, geometry.length);
    if (beat != playingBeat)
    {
        // Only the old and the new beat's columns change.
        for (const auto column : { getBeatColumn (playingBeat), getBeatColumn (beat) })
            if (! column.isEmpty())
                repaint (column);
        playingBeat = beat;
    }
}

juce::Rectangle<int> Area::getBeatColumn (int beat) const
{
    // No beat (-1) and beats past the end give an empty rectangle: with a length of 4, beats 0 to
    // 3 have a column and beat 4 has none.
    if (beat < 0 || beat >= (int) std::lround (geometry.length))
        return {};
    // With edges at 100 and 150 the result covers columns 100 to 150. Column 150 must be included
    // so that paintGrid() does not clip away the next cell, whose first line also redraws column
    // 149.
    const auto v = ArpeggiatorNoteGeometry::toPixel (getXForBeat ((float) beat));
    const auto x1 = ArpeggiatorNoteGeometry::toPixel (getXForBeat ((float) (beat + 1)));
    // One column more on the right: the next beat's first grid line covers
    // this beat's last column.
    return juce::Rectangle<int> (v, 0, x1 - v + 1, getHeight()).getIntersection (getLocalBounds());
}

void Area::setTimeView (float start, float end)
{
    // A new layout is made only when the geometry answers true, which spares 64 notes the work
    // otherwise.
    if (geometry.setTimeView (start, end))
        updateLayout();
}

void Area::setPitchView (float start, float end)
{
    if (geometry.setPitchView (start, end))
        updateLayout();
}

void Area::updateLayout()
{
    // Called directly because JUCE calls resized() on a size change, while a new length, warp or
    // view leaves the sizes as they were.
    for (auto& note : notes)
        note->resized();
    repaint();
}

void Area::resized()
{
    // Width and height must be in the geometry before the layout, since positions are computed
    // from them.
    geometry.width = getWidth();
    geometry.height = getHeight();
    updateLayout();
    // A lasso drawn for the old size would no longer match the notes beneath it.
    lasso->setVisible (false);
    preview->setBounds (getLocalBounds());
}

juce::Colour Area::getBackgroundColour() const
{
    return LookAndFeel_KR::find (*this) != nullptr ? findColour (LookAndFeel_KR::backgroundColourId)
                                                                       : juce::Colour (0xff404040);
}

juce::Colour Area::getGridLineColour (bool enabled) const
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return juce::Colour (0xff808080);
    const auto panel = findColour (LookAndFeel_KR::panelColourId);
    // Enabled lines take 15 percent of the text colour and 85 percent of the panel colour;
    // disabled ones are plain panel colour.
    return enabled ? findColour (LookAndFeel_KR::secondaryTextColourId).interpolatedWith (panel, 0.85f) : panel;
}

juce::Colour Area::getPlayingCellColour() const
{
    if (LookAndFeel_KR::find (*this) == nullptr)
        return juce::Colour (0xff606060);
    return findColour (LookAndFeel_KR::accentColourId).interpolatedWith (findColour (LookAndFeel_KR::backgroundColourId), 0.85f);
}

void Area::paint (juce::Graphics& g)
{
    // JUCE expects an opaque component to cover its whole area, as nothing behind it is painted.
    if (isOpaque())
        g.fillAll (getBackgroundColour());
    paintGrid (g);
}

void Area::paintGrid (juce::Graphics& g)
{
    const auto background = getBackgroundColour();
    const auto cell = getGridLineColour (isEnabled()).interpolatedWith (background, 0.3f);
    const auto playing = getPlayingCellColour();
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    const auto width = getWidth();
    const auto rows = geometry.rowsPerOctave;
    const auto beats = (int) std::lround (geometry.length);
    // The enable parameter is tested again because playingBeat keeps its old value until the next
    // tick after switching off.
    const auto lit = playingBeat >= 0 && isOn (enableParameter);

    for (int b = 0; b < geometry.numOctaves; ++b)
    {
        const auto octave = geometry.topOctave - b;
        const auto base = octave * 12;
        // The band reaches from the top of its highest row to the bottom of its lowest, as higher
        // offsets lie further up.
        const auto e = (int) ((float) getRowTop (base + rows - 1) + 0.5f);
        const auto f = (int) ((float) getRowBottom (base) + 0.5f);

        for (int h = 0; h < beats; ++h)
        {
            const auto v = ArpeggiatorNoteGeometry::toPixel (getXForBeat ((float) h));
            const auto x1 = ArpeggiatorNoteGeometry::toPixel (getXForBeat ((float) (h + 1)));
            const juce::Rectangle<int> cellArea (v, e, x1 - v, f - e);
            // Beats squeezed to no width or outside the clip are skipped, so lighting a beat
            // redraws few cells.
            if (x1 > v && g.clipRegionIntersects (cellArea))
            {
                // The playing cell is flat; others fade from the left edge to the middle, 70
                // percent towards the background, and keep that colour.
                if (lit && h == playingBeat)
                    g.setColour (playing);
                else
                    g.setGradientFill (juce::ColourGradient (cell, (float) v, 0.0f, cell.interpolatedWith (background, 0.7f),
                                                             (float) (v + x1) * 0.5f, 0.0f, false));
                g.fillRect (cellArea);
                g.setColour (background);
                for (int i = 0; i < (int) geometry.grid; ++i)
                {
                    // With a grid of 4, beat 2 gets lines at 2.0, 2.25, 2.5 and 2.75. Each line is
                    // two pixels wide, x and x - 1, hence the test for x above 0.
                    const auto x = ArpeggiatorNoteGeometry::toPixel (getXForBeat ((float) h + (float) i / geometry.grid));
                    if (x >= 0 && x < width && f > e)
                    {
                        g.fillRect (x, e, 1, f - e);
                        if (x > 0)
                            g.fillRect (x - 1, e, 1, f - e);
                    }
                }
            }
        }

        g.setColour (background);
        // Draws a line at the top of each row except the highest, whose top is the edge of the
        // band: 12 rows give 11 lines.
        for (int i = 0; i <= rows - 2; ++i)
        {
            const auto y = (int) ((float) getRowTop (base + i) + 0.5f);
            g.fillRect (0, y, width, 1);
            g.fillRect (0, y - 1, width, 1);
        }

        // Painted last so that the row lines do not cut through the label. A height of 0 or less
        // means that there is no label.
        const auto hh = Rules::bandLabelHeight (e, (int) ((float) getRowBottom (base + rows - 1) + 0.5f));
        if (hh > 0 && lookAndFeel != nullptr)
        {
            g.setFont (lookAndFeel->getFontForHeight ((float) hh));
            g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId));
            // Gives "Oct +1", "Oct 0" and "Oct -1"; the minus sign comes from the number itself.
            const auto text = juce::String ("Oct") + (octave > 0 ? " +" : " ") + juce::String (octave);
            g.drawSingleLineText (text, 3, e + 3 * hh / 4);
        }
    }
}
