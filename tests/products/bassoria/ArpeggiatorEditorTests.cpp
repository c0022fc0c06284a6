// The arpeggiator note editor on a real processor: layout, binding by
// identifier, painting (pixel probes and PNGs) and editing through a desktop
// peer's mouse events, keys and the clipboard.
#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/ArpeggiatorEditor.h>
#include <bassoria/editor/ArpeggiatorNoteArea.h>
#include <core/PluginParameter.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <PngSheet.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

namespace
{
// Given to the editor and used again in the expected values: for a pattern of 4 beats, L - 2 eps
// is 3.999 and L - 4 eps is 3.998.
constexpr float eps = 0.0005f;

struct EditorFixture
{
    BassoriaProcessor processor;
    LookAndFeel_KR lookAndFeel;
    std::unique_ptr<ArpeggiatorEditor> editor;

    // A negative theme keeps the one the look-and-feel starts with. The unit and bounds set here
    // are the base of the pixel numbers in the tests.
    explicit EditorFixture (int theme = -1)
    {
        if (theme >= 0)
            lookAndFeel.setTheme (theme);
        editor = std::make_unique<ArpeggiatorEditor> (processor, eps);
        editor->setLookAndFeel (&lookAndFeel);
        editor->setUnitSize (19);
        editor->setBounds (0, 0, 851, 209);
    }

    virtual ~EditorFixture() { editor->setLookAndFeel (nullptr); }

    // The identifier must exist, because the result of the lookup is dereferenced unchecked.
    PluginParameter& p (const juce::String& id) { return *processor.findParameter (id); }
    float value (const juce::String& id) { return p (id).getRealValue(); }
    ArpeggiatorEditor::ArpeggiatorNoteArea& area() { return editor->getNoteArea(); }

    // Note numbers start at 1 as in the identifiers, while the area counts from 0: setNote (3,
    // ...) writes Arp3End and the rest, then refreshes getNote (2). The explicit readParameters
    // makes the note current at once, so callers need no message loop before they look at its
    // bounds.
    void setNote (int n, float begin, float end, int offset, int velocity = 0)
    {
        const auto s = juce::String (n);
        p ("Arp" + s + "End").setRealValue (end);
        p ("Arp" + s + "Beg").setRealValue (begin);
        p ("Arp" + s + "Off").setRealValue ((float) offset);
        p ("Arp" + s + "Vel").setRealValue ((float) velocity);
        area().getNote (n - 1).readParameters();
    }

    static void dispatch() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }
};

// Looks for the first of 32 themes with the wanted brightness, so tests depend on no fixed theme
// number. If none matches, theme 0 is used.
int findTheme (bool dark)
{
    for (int i = 0; i < 32; ++i)
    {
        LookAndFeel_KR lf;
        lf.setTheme (i);
        if (lf.isDarkTheme() == dark)
            return i;
    }
    return 0;
}
} // namespace

TEST (ArpeggiatorEditor, LayoutAtThePopupMinimum)
{
    EditorFixture f;
    // The bars take 29 px, the unit of 19 plus 10, on the left, right and bottom. That leaves 851
    // - 2 * 29 = 793 by 209 - 29 = 180 for the notes. The buttons follow the same 29 px pitch.
    EXPECT_EQ (f.area().getBounds(), juce::Rectangle<int> (29, 0, 793, 180));
    EXPECT_EQ (f.editor->getHorizontalZoomBar().getBounds(), juce::Rectangle<int> (29, 180, 793, 29));
    EXPECT_EQ (f.editor->getVerticalZoomBar().getBounds(), juce::Rectangle<int> (822, 0, 29, 180));
    for (int j = 0; j < 7; ++j)
        EXPECT_EQ (f.editor->getLeftButton (j).getBounds(), juce::Rectangle<int> (0, 29 * j, 19, 19)) << j;
    EXPECT_EQ (f.editor->getWarpToggle().getBounds(), juce::Rectangle<int> (823, 181, 19, 19));
}

TEST (ArpeggiatorEditor, NotesFollowTheirParametersAndTheLength)
{
    EditorFixture f;
    f.setNote (3, 1.0f, 2.0f, 14);
    auto& note = f.area().getNote (2);
    EXPECT_TRUE (note.isVisible());
    EXPECT_EQ (note.getX(), 198) << "beat 1 of 4 on 793 px";
    EXPECT_EQ (note.getY(), f.area().getRowTop (14));

    // Less than 10 px before the pattern end: at the end's x - 10, at least 10 wide.
    f.setNote (4, 3.99f, 3.999f, 0);
    // Beat 3.99 would fall at 3.99 / 4 * 793 = 791, only 2 px before the end, so the note is drawn
    // from 783 instead.
    EXPECT_EQ (f.area().getNote (3).getX(), 793 - 10);
    EXPECT_GE (f.area().getNote (3).getWidth(), 10);

    // Lowering the length hides the note and keeps its parameters.
    f.p ("ArpDur").setRealValue (1.0f);
    f.dispatch();
    // With a length of 1 the pattern covers beats 0 to 1, and a note that begins at beat 1 lies
    // outside it.
    EXPECT_FALSE (note.isVisible());
    EXPECT_FLOAT_EQ (f.value ("Arp3Beg"), 1.0f);
    f.p ("ArpDur").setRealValue (4.0f);
    f.dispatch();
    EXPECT_TRUE (note.isVisible());

    // A host change from another thread that makes the note too short frees the slot.
    std::thread host ([&] { f.p ("Arp3End").setRealValue (1.0f); });
    // The end now equals the begin, 1.0, so the note has no length left. Joining first makes sure
    // the write is complete, so that only the missing message loop can explain why the note is not
    // free yet.
    host.join();
    EXPECT_FALSE (note.isFree()) << "not before the message loop runs";
    // A message-thread timer posts the change, as late as a loaded machine runs it.
    krtest::pumpMessagesUntil ([&] { return note.isFree(); }, 5000);
    EXPECT_TRUE (note.isFree());
    EXPECT_FALSE (note.isVisible());
}

TEST (ArpeggiatorEditor, DoubleClickCreatesInTheFirstFreeSlot)
{
    for (const auto snap : { true, false })
    {
        EditorFixture f;
        f.p ("ArpSnap").setStepIndex (snap ? 1 : 0);
        // Slot 1 is taken, so the new note has to appear in slot 2.
        f.setNote (1, 3.0f, 3.5f, 20);
        f.dispatch();
        juce::Component host;
        host.setBounds (0, 0, 851, 209);
        host.addAndMakeVisible (*f.editor);
        krtest::ScopedOnDesktop onDesktop (host, { 50, 50, 851, 209 });
        krtest::PeerMouse mouse (f.area());
        mouse.stepMs = 15;
        // Beat 1.3 lies at 257.7 px, which the mouse event rounds to 258, or about beat 1.301.
        // With snap off the expected begin is therefore taken from the rounded pixel. With snap on
        // it falls back to the quarter at 1.25. In both cases the note is a quarter beat less eps
        // long, 0.2495.
        const auto x = f.area().getXForBeat (1.3f);
        const auto y = 0.5f * (float) (f.area().getRowTop (2) + f.area().getRowBottom (2));
        mouse.doubleClick ({ x, y });
        SCOPED_TRACE (snap ? "snap on" : "snap off");
        const auto beat = f.area().getBeatForX (std::round (x)); // the event's integer x
        EXPECT_NEAR (f.value ("Arp2Beg"), snap ? 1.25f : beat, eps * 0.6f);
        EXPECT_NEAR (f.value ("Arp2End"), snap ? 1.4995f : beat + 0.2495f, eps * 0.6f);
        EXPECT_EQ (f.value ("Arp2Off"), 2.0f);
        EXPECT_EQ (f.value ("Arp2Vel"), 0.0f);
        // The editor belongs to the fixture, so it leaves the temporary parent before that is
        // destroyed.
        host.removeChildComponent (f.editor.get());
    }
}

TEST (ArpeggiatorEditor, CreationWithAllSlotsInUseChangesNothing)
{
    EditorFixture f;
    // The notes are only 0.01 beats long and lie on top of each other, which is enough to occupy a
    // slot.
    for (int n = 1; n <= 64; ++n)
        f.setNote (n, 0.0f, 0.01f, 0);
    EXPECT_EQ (f.area().findFreeSlot(), -1);
    EXPECT_EQ (f.area().createNote (1.0f, 1.2f, 2, 0), -1);
    // The last slot is checked to show that a refused creation does not overwrite an existing
    // note.
    EXPECT_FLOAT_EQ (f.value ("Arp64Beg"), 0.0f);
}

TEST (ArpeggiatorEditor, SelectionClipboardAndKeys)
{
    EditorFixture f;
    f.setNote (1, 1.0f, 2.0f, 0);
    f.setNote (2, 1.0f, 1.5f, 1);
    auto& area = f.area();

    // The result tells whether the key was used; with nothing to deselect, Escape stays available
    // to others.
    EXPECT_FALSE (area.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), nullptr)) << "nothing selected";
    EXPECT_TRUE (area.keyPressed (juce::KeyPress::createFromDescription ("ctrl + a"), nullptr));
    EXPECT_TRUE (area.hasMultipleSelection());
    EXPECT_TRUE (area.keyPressed (juce::KeyPress::createFromDescription ("ctrl + c"), nullptr));
    EXPECT_EQ (area.getClipboard().getNumEntries(), 2);
    // The copy of note 1 (1.0 to 2.0) moves two beats on and goes to slot 3. Its end would be 4.0,
    // the pattern length, and is cut to 3.999.
    EXPECT_TRUE (area.keyPressed (juce::KeyPress::createFromDescription ("ctrl + v"), nullptr));
    EXPECT_FLOAT_EQ (f.value ("Arp3Beg"), 3.0f) << "after the last note (ends at 2), on whole beats";
    EXPECT_NEAR (f.value ("Arp3End"), 4.0f - 2 * eps, 1e-6) << "limited to L - 2 eps";
    EXPECT_TRUE (area.getNote (2).isSelected()) << "the pasted notes are the selection";
    EXPECT_FALSE (area.getNote (0).isSelected());
    EXPECT_TRUE (area.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), nullptr));
    // Deleting a note shows in its parameters as a begin of -1.
    EXPECT_EQ (f.value ("Arp3Beg"), -1.0f);
    EXPECT_EQ (f.value ("Arp4Beg"), -1.0f);

    // Ctrl+X deletes without copying.
    area.getNote (0).setSelected (true);
    EXPECT_TRUE (area.keyPressed (juce::KeyPress::createFromDescription ("ctrl + x"), nullptr));
    EXPECT_EQ (f.value ("Arp1Beg"), -1.0f);
    EXPECT_EQ (area.getClipboard().getNumEntries(), 2) << "the clipboard still holds the earlier copy";
    EXPECT_FALSE (area.keyPressed (juce::KeyPress::createFromDescription ("ctrl + c"), nullptr)) << "nothing selected";
}

TEST (ArpeggiatorEditor, LassoSelectsTheSameEitherWayAndNotOnTheEdge)
{
    EditorFixture f;
    f.setNote (1, 1.0f, 2.0f, 0);
    f.setNote (2, 2.0f, 3.0f, 0);
    const auto a = f.area().getNote (0).getBounds();
    const auto b = f.area().getNote (1).getBounds();
    // The rectangle is 5 px narrower than the two notes on either side, so it covers neither of
    // them completely. Overlap is enough to select a note.
    const auto lasso = a.getUnion (b).reduced (5, 0);
    EXPECT_TRUE (f.area().selectNotesInRectangle (lasso));
    auto& l = f.area().getLasso();
    l.setPoint (lasso.getBottomRight(), true);
    l.setPoint (lasso.getTopLeft(), false);
    EXPECT_TRUE (f.area().getNote (0).isSelected());
    EXPECT_TRUE (f.area().getNote (1).isSelected());
    // Touching only the right edge of note 1.
    EXPECT_FALSE (f.area().selectNotesInRectangle ({ b.getRight(), b.getY(), 20, b.getHeight() }));
    // getRight() is the first pixel past the note, so the rectangle shares no pixel with it. The
    // note was selected before and loses that, because a new rectangle replaces the old selection
    // instead of adding to it.
    EXPECT_FALSE (f.area().getNote (1).isSelected());
}

TEST (ArpeggiatorEditor, PlayingBeatTimerSlowWhenHidden)
{
    EditorFixture f;
    f.p ("ArpEnable").setStepIndex (1);
    // The tick is called directly, so the test needs no running timer. The editor is on no desktop
    // and so counts as not showing: the timer slows down, and no playing beat is reported although
    // the arpeggiator is on.
    f.area().timerCallback();
    EXPECT_EQ (f.area().getTimerInterval(), 120) << "not showing";
    EXPECT_EQ (f.area().getPlayingBeat(), -1);
}

// The playing beat moves by repainting two beat columns: the area painted
// whole before a move, then again only inside the old and the new beat's
// columns after it, gives what a whole paint after the move gives (notes
// over the columns included), linear and warped.
TEST (ArpeggiatorEditor, AMoveOfThePlayingBeatRepaintsOnlyItsTwoColumns)
{
    for (const int warp : { 0, 1 })
    {
        SCOPED_TRACE (warp);
        EditorFixture f;
        // The first note runs from beat 0 into beat 1 and the second lies within beat 2, so moves
        // of the playing beat pass underneath notes.
        f.setNote (1, 0.5f, 1.7f, 1);
        f.setNote (2, 2.25f, 2.5f, 14);
        f.p ("ArpEnable").setStepIndex (1);
        f.p ("ArpMode").setStepIndex (1);
        f.p ("ArpZmMode").setStepIndex ((juce::uint16) warp);
        // A view from 0.1 to 0.7 cuts off both ends of the pattern, so some beat columns are
        // partly or wholly out of sight.
        f.p ("ArpVpXMin").setRealValue (0.1f);
        f.p ("ArpVpXMax").setRealValue (0.7f);
        f.dispatch();
        krtest::ScopedOnDesktop onDesktop (*f.editor, { 40, 40, 851, 209 });
        auto& area = f.area();

        // This image plays the part of the screen: it is painted whole once and afterwards changed
        // only inside the clipped columns, so an error in one move would still be there in the
        // next.
        auto screen = krtest::paintToImage (area);
        int shownBeat = area.getPlayingBeat();
        // The positions truncate to beats 0, 1, 2, 3 and 0, which covers moves to the next beat as
        // well as the jump back from the last beat to the first.
        for (const double position : { 0.5, 1.2, 2.9, 3.1, 0.2 })
        {
            f.processor.getReadouts().songPositionBeats.store ((float) position);
            area.timerCallback();
            const int beat = area.getPlayingBeat();
            ASSERT_EQ (beat, (int) position);
            {
                // The context lives in its own block, so its drawing is finished before the pixels
                // are compared.
                juce::Graphics g (screen);
                juce::RectangleList<int> columns;
                // Both columns are needed: the old one to remove the highlight and the new one to
                // draw it.
                columns.add (area.getBeatColumn (shownBeat));
                columns.add (area.getBeatColumn (beat));
                g.reduceClipRegion (columns);
                area.paintEntireComponent (g, true);
            }
            const auto whole = krtest::paintToImage (area);
            for (int y = 0; y < whole.getHeight(); ++y)
                for (int x = 0; x < whole.getWidth(); ++x)
                    ASSERT_EQ (screen.getPixelAt (x, y), whole.getPixelAt (x, y))
                        << "pixel " << x << ", " << y << " from beat " << shownBeat << " to " << beat;
            shownBeat = beat;
        }
    }
}

TEST (ArpeggiatorEditor, NotePixelsAndScreenshots)
{
    for (const auto dark : { true, false })
    {
        EditorFixture f (findTheme (dark));
        // One note per row hue across the four bands, one selected, one narrow.
        const int offsets[] = { 24, 25, 14, 15, 2, 3, -12, -11, 26, 0 };
        // The eight notes begin a quarter beat apart and overlap, with velocities from -64 to 48
        // in steps of 16.
        for (int i = 0; i < 8; ++i)
            f.setNote (i + 1, 0.25f * (float) i, 0.25f * (float) i + 0.9f, offsets[i], i * 16 - 64);
        f.setNote (9, 2.5f, 3.9f, 26, 32);
        f.setNote (10, 3.0f, 3.01f, 0, 127);
        f.area().getNote (8).setSelected (true);
        f.processor.getReadouts().songPositionBeats.store (1.5f);
        f.p ("ArpEnable").setStepIndex (1);
        f.p ("ArpMode").setStepIndex (1);
        f.dispatch();
        // The playing beat needs the area showing: on the desktop, one timer tick.
        krtest::ScopedOnDesktop onDesktop (*f.editor, { 40, 40, 851, 209 });
        f.area().timerCallback();
        EXPECT_EQ (f.area().getPlayingBeat(), 1);
        EXPECT_EQ (f.area().getTimerInterval(), 40);
        // The images are written for looking at and are not compared with anything; the checks
        // below work on a separate paint at scale 1.
        for (const auto scale : { 1.0f, 2.0f })
        {
            auto image = krtest::paintToImage (*f.editor, scale);
            krtest::writePng (image, juce::String ("ArpeggiatorEditor_") + (dark ? "dark" : "light") + "_x"
                                         + juce::String ((int) scale));
        }
        auto image = krtest::paintToImage (*f.editor, 1.0f);
        const auto background = f.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
        // The last of the left buttons ends at y = 6 * 29 + 19 = 193, so the point (1, 200) shows
        // bare background.
        EXPECT_EQ (krtest::probe (image, 1.0f, 200.0f).toString(), background.toString()) << "editor background";
        // Beat 1 lit in the bottom band's lowest row, beat 2 not.
        const auto rowY = (float) f.area().getRowTop (-10) + 2.0f;
        // The probe works in editor coordinates, hence the 29 px of the area's left edge. Another
        // 30 px go well into a beat column, which is about 198 px wide here, and the 2 px in rowY
        // keep away from the row's top edge.
        const auto lit = krtest::probe (image, 29.0f + f.area().getXForBeat (1.0f) + 30.0f, rowY);
        EXPECT_EQ (lit.toString(), f.area().getPlayingCellColour().toString());
        EXPECT_NE (krtest::probe (image, 29.0f + f.area().getXForBeat (2.0f) + 30.0f, rowY).toString(), lit.toString());
    }
}

TEST (ArpeggiatorEditor, ANoteCreatedAtThePatternEndSounds)
{
    // Two renders, with and without the note the editor makes by a double
    // click at the very end of a 4-beat pattern (snap on: 3.75 .. L - 2 eps).
    auto render = [] (bool withNote)
    {
        EditorFixture f;
        // Both renders have to start from the same defaults, so that the note is the only
        // difference between them.
        for (auto* parameter : f.processor.getParameterSlots())
            parameter->resetToDefault();
        f.p ("BPM").setRealValue (120.0f);
        f.p ("ArpEnable").setStepIndex (1);
        f.p ("ArpSnap").setStepIndex (1);
        f.dispatch();
        if (withNote)
        {
            // A click at beat 4.0 of a 4-beat pattern would leave no room for a note, so the rules
            // move it back to the last quarter, 3.75 to 3.999.
            const auto span = ArpeggiatorNoteRules::creation (4.0f, 0, 4.0f, 4.0f, eps, true);
            EXPECT_GE (f.area().createNote (span.begin, span.end, span.offset, 0), 0);
            EXPECT_NEAR (f.value ("Arp1End"), 4.0f - 2 * eps, 1e-6);
        }
        const double rate = 48000.0;
        const int blockSize = 480;
        f.processor.setPlayConfigDetails (0, 2, rate, blockSize);
        f.processor.prepareToPlay (rate, blockSize);
        // 120 BPM: one beat is 24000 samples; the note spans 90000 .. 95976.
        double energyInNote = 0.0;
        // 96000 samples are exactly one pass through the 4 beats, so the note gets one chance to
        // sound.
        for (int start = 0; start < 96000; start += blockSize)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            buffer.clear();
            juce::MidiBuffer midi;
            // The arpeggiator needs a held key. It goes down at the first sample and is never
            // released during the render.
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
            f.processor.processBlock (buffer, midi);
            // 90000 is a multiple of the block size, so the sum begins exactly where the note
            // does, at 3.75 * 24000 samples.
            if (start >= 90000)
                for (int i = 0; i < blockSize; ++i)
                    energyInNote += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        }
        f.processor.releaseResources();
        return energyInNote;
    };
    const auto silent = render (false);
    const auto sounding = render (true);
    // The small constant matters when the render without the note is completely silent: 100 * 0
    // would accept any trace of sound.
    EXPECT_GT (sounding, 100.0 * silent + 1e-6) << "with " << sounding << ", without " << silent;
}

namespace
{
/** The editor on the desktop with a mouse on its note area. */
struct MouseFixture : EditorFixture
{
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
    std::unique_ptr<krtest::PeerMouse> mouse;

    MouseFixture()
    {
        // The mouse sends its events through the window of the component, so the editor is put on
        // the desktop first.
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (*editor, juce::Rectangle<int> (40, 40, 851, 209));
        mouse = std::make_unique<krtest::PeerMouse> (area());
        mouse->stepMs = 15;
    }

    // Runs before the base destructor, so mouse and window are gone while the editor they refer to
    // still exists.
    ~MouseFixture() override
    {
        mouse.reset();
        onDesktop.reset();
    }

    juce::Point<float> middleOf (int index)
    {
        return area().getNote (index).getBounds().toFloat().getCentre();
    }
};
} // namespace

TEST (ArpeggiatorEditorMouse, MoveWithSnapAndReleaseWherePressed)
{
    MouseFixture f;
    f.p ("ArpSnap").setStepIndex (1);
    f.dispatch();
    f.setNote (1, 0.1f, 0.6f, 0);
    const auto start = f.middleOf (0);
    // Where it was pressed: nothing committed.
    f.mouse->press (start);
    f.mouse->release (start);
    EXPECT_FLOAT_EQ (f.value ("Arp1Beg"), 0.1f);

    // 0.3 beats to the right: the selection moves by 0.4 (the note lands on 0.5).
    f.mouse->press (start);
    // 0.3 beats are about 59 px. The note would begin at 0.4, which is nearer to 0.5 than to 0.25
    // on the quarter grid. The end moves by the same 0.4, from 0.6 to 1.0, so the length is kept.
    const auto target = start + juce::Point<float> (0.3f / 4.0f * 793.0f, 0.0f);
    f.mouse->dragTo (target);
    // The preview stands in for the note during the drag and has to be gone after the release,
    // when the new position is in the parameters.
    EXPECT_TRUE (f.area().getPreview().isVisible());
    f.mouse->release (target);
    EXPECT_FALSE (f.area().getPreview().isVisible());
    EXPECT_NEAR (f.value ("Arp1Beg"), 0.5f, eps * 0.6f);
    EXPECT_NEAR (f.value ("Arp1End"), 1.0f, eps * 0.6f);
}

TEST (ArpeggiatorEditorMouse, RightEdgeDragStopsAtTheLimit)
{
    MouseFixture f;
    f.p ("ArpSnap").setStepIndex (0);
    f.dispatch();
    f.setNote (1, 2.0f, 3.0f, 0);
    const auto bounds = f.area().getNote (0).getBounds().toFloat();
    // 2 px inside the right edge is close enough to take hold of the edge, where the middle of the
    // note would move it.
    const juce::Point<float> edge (bounds.getRight() - 2.0f, bounds.getCentreY());
    f.mouse->press (edge);
    // 300 px are about 1.5 beats, which would put the end near 4.5. It stops at 4 - 4 eps = 3.998,
    // a little earlier than the 4 - 2 eps that limits a pasted note.
    f.mouse->dragTo (edge + juce::Point<float> (300.0f, 0.0f));
    f.mouse->release (edge + juce::Point<float> (300.0f, 0.0f));
    EXPECT_NEAR (f.value ("Arp1End"), 4.0f - 4 * eps, 1e-6);
    EXPECT_FLOAT_EQ (f.value ("Arp1Beg"), 2.0f);
}

TEST (ArpeggiatorEditorMouse, RightButtonDragAndWheelChangeVelocity)
{
    MouseFixture f;
    f.setNote (1, 0.0f, 1.0f, 0, -5);
    f.setNote (2, 2.0f, 3.0f, 0, 5);
    f.area().selectAll();
    const auto start = f.middleOf (0);
    f.mouse->press (start, juce::ModifierKeys::rightButtonModifier);
    // One pixel to the right adds 0.5 to each selected note's own velocity: -5 becomes -4.5 and 5
    // becomes 5.5. The fraction is then dropped toward zero, so only the negative one visibly
    // changes.
    f.mouse->dragTo (start + juce::Point<float> (1.0f, 0.0f));
    f.mouse->release (start + juce::Point<float> (1.0f, 0.0f));
    EXPECT_EQ (f.value ("Arp1Vel"), -4.0f) << "-4.5 truncated toward zero";
    EXPECT_EQ (f.value ("Arp2Vel"), 5.0f) << "5.5 truncated";

    // The second note has to rise from 5 to 127 within 20 notches; what goes beyond the range is
    // cut off.
    for (int i = 0; i < 20; ++i)
        f.mouse->wheel (f.middleOf (1), 1.0f);
    EXPECT_EQ (f.value ("Arp2Vel"), 127.0f);
    // The wheel turns over note 2, but note 1 is checked: the wheel acts on the whole selection.
    // 40 notches are enough to cross the full range of 254.
    for (int i = 0; i < 40; ++i)
        f.mouse->wheel (f.middleOf (1), -1.0f);
    EXPECT_EQ (f.value ("Arp1Vel"), -127.0f);
}

TEST (ArpeggiatorEditorMouse, LassoDragFromEitherCorner)
{
    for (const auto reversed : { false, true })
    {
        MouseFixture f;
        f.setNote (1, 1.0f, 2.0f, 0);
        f.setNote (2, 2.5f, 3.0f, 1);
        // This note lies many rows away from the other two and shows that the lasso leaves out
        // what it does not touch.
        f.setNote (3, 0.0f, 0.5f, 27);
        // The extra 3 px put the corners on empty ground. A press on a note would start a move
        // instead of a lasso.
        const auto box = f.area().getNote (0).getBounds().getUnion (f.area().getNote (1).getBounds()).toFloat().expanded (3.0f);
        const auto from = reversed ? box.getBottomRight() : box.getTopLeft();
        const auto to = reversed ? box.getTopLeft() : box.getBottomRight();
        f.mouse->press (from);
        f.mouse->dragTo (to);
        EXPECT_TRUE (f.area().getLasso().isVisible());
        f.mouse->release (to);
        EXPECT_FALSE (f.area().getLasso().isVisible());
        EXPECT_TRUE (f.area().getNote (0).isSelected()) << reversed;
        EXPECT_TRUE (f.area().getNote (1).isSelected()) << reversed;
        EXPECT_FALSE (f.area().getNote (2).isSelected()) << reversed;
        EXPECT_TRUE (f.area().hasMultipleSelection());
    }
}

TEST (ArpeggiatorEditor, ZoomBarsAndWarpReachTheArea)
{
    EditorFixture f;
    f.setNote (1, 1.0f, 2.0f, 0);
    f.p ("ArpVpXMin").setRealValue (0.25f);
    f.p ("ArpVpXMax").setRealValue (0.5f);
    f.p ("ArpVpYMin").setRealValue (0.2f);
    f.p ("ArpVpYMax").setRealValue (0.6f);
    f.dispatch();
    // Held by reference, so the checks after the warp change below see the updated geometry.
    const auto& geometry = f.area().getGeometry();
    EXPECT_NEAR (geometry.viewX, 0.25f, 1e-6);
    EXPECT_NEAR (geometry.viewWidth, 0.25f, 1e-6);
    // The vertical range is turned over: the parameters run from 0.2 to 0.6 and the view begins at
    // 1 - 0.6 = 0.4 from the top. The horizontal range is taken over as it is.
    EXPECT_NEAR (geometry.viewY, 0.4f, 1e-6);
    EXPECT_NEAR (geometry.viewHeight, 0.4f, 1e-6);
    EXPECT_EQ (f.area().getNote (0).getX(), 0) << "beat 1 of 4 at the left edge of the zoomed view";
    EXPECT_EQ (f.area().getNote (0).getWidth(), 793);

    // Warp: the whole pattern in view again, the zoomed quarter wider than a quarter.
    f.p ("ArpZmMode").setStepIndex (1);
    f.dispatch();
    EXPECT_TRUE (geometry.warped);
    EXPECT_NEAR (f.area().getXForBeat (4.0f), 793.0f, 0.05f);
    // Unwarped, one beat of the whole pattern would be 198 px wide. The warped note has to be at
    // least 50 px wider, yet still end inside the area.
    EXPECT_GT (f.area().getNote (0).getWidth(), 793 / 4 + 50);
    EXPECT_LT (f.area().getNote (0).getRight(), 793);
}

TEST (ArpeggiatorEditorMouse, TwoFingerPinchZoomsThroughTheViewParameters)
{
    MouseFixture f;
    const juce::Point<float> first (300.0f, 90.0f);
    f.mouse->press (first);
    // Linux makes no touch sources: two fingers stored as touch slots, spread
    // apart; the mouse drag then runs the area's drag handling.
    for (const auto& [source, startX, nowX] : { std::tuple<int, int, int> { 7, 300, 150 }, { 8, 500, 650 } })
    {
        // The fingers start 200 px apart (300 and 500) and are now 500 px apart (150 and 650). A
        // spread of 2.5 times would shrink the view to about 1 / 2.5 = 0.4 of the pattern, inside
        // the bounds checked below.
        TouchSlot finger;
        finger.sourceIndex = source;
        finger.isTouch = finger.active = finger.down = finger.moved = true;
        finger.startX = startX;
        finger.currentX = nowX;
        finger.startY = finger.currentY = 90;
        f.area().storeSource (finger);
    }
    ASSERT_EQ (f.area().getNumTouchesDown(), 2);
    // Storing the fingers does not zoom by itself; the drag event makes the area evaluate them.
    f.mouse->dragTo ({ 150.0f, 90.0f });
    EXPECT_FALSE (f.area().getLasso().isVisible()) << "a pinch hides the lasso";
    const auto width = f.value ("ArpVpXMax") - f.value ("ArpVpXMin");
    EXPECT_LT (width, 0.9f) << "fingers spread: zoomed in";
    EXPECT_GT (width, 0.2f) << "at most 5 x";
    f.mouse->release ({ 150.0f, 90.0f });
    // The parameters are already written at this point, but the geometry follows only after
    // messages have been delivered.
    f.dispatch();
    EXPECT_NEAR (f.area().getGeometry().viewWidth, width, 1e-3) << "the zoom bar passed the range on";
}

TEST (ArpeggiatorEditor, WritesGoEndBeginOffsetVelocityWithoutGestures)
{
    // Notes parameter indices in the order the callbacks arrive. Both the start and the end of a
    // gesture would raise the counter, so 0 means there was neither.
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        juce::StringArray writes;
        int gestures = 0;
        void parameterValueChanged (int index, float) override { writes.add (juce::String (index)); }
        void parameterGestureChanged (int, bool) override { ++gestures; }
    };
    EditorFixture f;
    Recorder recorder;
    // The expected order of writes, which is compared as a sequence and not as a set.
    const char* ids[] = { "Arp1End", "Arp1Beg", "Arp1Off", "Arp1Vel" };
    juce::StringArray expected;
    for (auto* id : ids)
    {
        f.p (id).addListener (&recorder);
        expected.add (juce::String (f.p (id).getParameterIndex()));
    }
    EXPECT_EQ (f.area().createNote (1.0f, 1.5f, 2, 3), 0);
    EXPECT_EQ (recorder.writes, expected);
    EXPECT_EQ (recorder.gestures, 0);
    // The recorder is destroyed before the processor, so no parameter may keep a pointer to it.
    for (auto* id : ids)
        f.p (id).removeListener (&recorder);
}

TEST (ArpeggiatorEditor, NotePaintingProbes)
{
    EditorFixture f (findTheme (true));
    auto& area = f.area();
    const auto accent = f.lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
    const auto background = f.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
    struct Case { int velocity; const char* why; };
    for (const auto& c : { Case { 32, "velocity 32: the base unshaded" }, Case { 0, "velocity 0: darkened by 1 / 1.5" } })
    {
        f.setNote (1, 0.0f, 2.0f, 0, c.velocity);
        auto& note = area.getNote (0);
        const auto image = krtest::paintToImage (note);
        // The expected colour comes from the shared colour rule. This checks that the painting
        // applies the rule, not the numbers in the rule itself.
        const auto expected = ArpeggiatorNoteRules::noteColour (accent, background, c.velocity, 0, false, false);
        // Left of the wedge and text, right of the rounded corner.
        const auto got = krtest::probe (image, (float) note.getWidth() * 0.25f, (float) note.getHeight() * 0.5f);
        EXPECT_NEAR (got.getRed(), expected.getRed(), 1) << c.why;
        EXPECT_NEAR (got.getGreen(), expected.getGreen(), 1) << c.why;
        EXPECT_NEAR (got.getBlue(), expected.getBlue(), 1) << c.why;
    }

    // Narrow: only the wedge; velocity -127 leaves it unfilled, in shade 0.769 of the note colour.
    f.setNote (2, 1.0f, 1.06f, 0, -127);
    auto& narrow = area.getNote (1);
    // 0.06 beats are about 12 px, narrow enough for the reduced drawing.
    ASSERT_LT (narrow.getWidth(), 25);
    const auto image = krtest::paintToImage (narrow);
    const auto w = (float) narrow.getWidth();
    const auto h = (float) narrow.getHeight();
    // The wedge zone at the right is as wide as the note is high, but at most 0.32 of the width.
    // For 12 px that is about 3.8 px, and the probe sits 1.5 px to the left of it.
    const auto zone = std::min (h, w * 0.32f);
    const auto colour = ArpeggiatorNoteRules::noteColour (accent, background, -127, 0, false, false);
    const auto wedge = krtest::probe (image, w - zone - 1.5f, 0.7f * h);
    // The factor 0.7692308 is 1 / 1.3. The product is truncated to an integer, and a difference of
    // 2 leaves room for rounding and smoothed edges.
    EXPECT_NEAR (wedge.getRed(), (int) ((float) colour.getRed() * 0.7692308f), 2);
    EXPECT_NEAR (wedge.getGreen(), (int) ((float) colour.getGreen() * 0.7692308f), 2);
}

TEST (ArpeggiatorEditor, SelectionEdgesAndTheTopRow)
{
    EditorFixture f;
    f.setNote (1, 0.0f, 1.0f, 27);
    f.setNote (2, 1.0f, 2.0f, 26);
    auto& area = f.area();
    EXPECT_TRUE (area.selectAll());
    area.setCurrentNote (0);
    // Moves the selection by no beats and one row up. Row 27 has nothing above it, so that note is
    // deleted, while the one on row 26 takes its place.
    area.commitMove (0.0f, 1);
    EXPECT_EQ (f.value ("Arp1Beg"), -1.0f) << "the top row moved up is deleted";
    EXPECT_EQ (f.value ("Arp2Off"), 27.0f) << "the other moves";

    // Only one note is left after the move. Selecting it succeeds, but it does not count as a
    // multiple selection.
    EXPECT_TRUE (area.selectAll());
    EXPECT_FALSE (area.hasMultipleSelection()) << "one note is no multiple selection";
    EXPECT_TRUE (area.deselectAll());
    EXPECT_FALSE (area.deselectAll()) << "nothing left to deselect";
}
