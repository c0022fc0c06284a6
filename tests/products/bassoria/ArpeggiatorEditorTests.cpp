// The arpeggiator note editor on a real processor: layout, binding by
// identifier, painting (pixel probes and PNGs) and editing through a desktop
// peer's mouse events, keys and the clipboard.
#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/ArpeggiatorEditor.h>
#include <core/PluginParameter.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

namespace
{
constexpr float eps = 0.0005f;

struct EditorFixture
{
    BassoriaProcessor processor;
    LookAndFeel_KR lookAndFeel;
    std::unique_ptr<ArpeggiatorEditor> editor;

    explicit EditorFixture (int theme = -1)
    {
        if (theme >= 0)
            lookAndFeel.setTheme (theme);
        editor = std::make_unique<ArpeggiatorEditor> (processor, eps);
        editor->setLookAndFeel (&lookAndFeel);
        editor->setUnitSize (19);
        editor->setBounds (0, 0, 851, 209);
    }

    ~EditorFixture() { editor->setLookAndFeel (nullptr); }

    PluginParameter& p (const juce::String& id) { return *processor.findParameter (id); }
    float value (const juce::String& id) { return p (id).getRealValue(); }
    ArpeggiatorEditor::ArpeggiatorNoteArea& area() { return editor->getNoteArea(); }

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
    EXPECT_EQ (f.area().getNote (3).getX(), 793 - 10);
    EXPECT_GE (f.area().getNote (3).getWidth(), 10);

    // Lowering the length hides the note and keeps its parameters.
    f.p ("ArpDur").setRealValue (1.0f);
    f.dispatch();
    EXPECT_FALSE (note.isVisible());
    EXPECT_FLOAT_EQ (f.value ("Arp3Beg"), 1.0f);
    f.p ("ArpDur").setRealValue (4.0f);
    f.dispatch();
    EXPECT_TRUE (note.isVisible());

    // A host change from another thread that makes the note too short frees the slot.
    std::thread host ([&] { f.p ("Arp3End").setRealValue (1.0f); });
    host.join();
    EXPECT_FALSE (note.isFree()) << "not before the message loop runs";
    f.dispatch();
    EXPECT_TRUE (note.isFree());
    EXPECT_FALSE (note.isVisible());
}

TEST (ArpeggiatorEditor, DoubleClickCreatesInTheFirstFreeSlot)
{
    for (const auto snap : { true, false })
    {
        EditorFixture f;
        f.p ("ArpSnap").setStepIndex (snap ? 1 : 0);
        f.setNote (1, 3.0f, 3.5f, 20);
        f.dispatch();
        juce::Component host;
        host.setBounds (0, 0, 851, 209);
        host.addAndMakeVisible (*f.editor);
        krtest::ScopedOnDesktop onDesktop (host, { 50, 50, 851, 209 });
        krtest::PeerMouse mouse (f.area());
        mouse.stepMs = 15;
        const auto x = f.area().getXForBeat (1.3f);
        const auto y = 0.5f * (float) (f.area().getRowTop (2) + f.area().getRowBottom (2));
        mouse.doubleClick ({ x, y });
        SCOPED_TRACE (snap ? "snap on" : "snap off");
        const auto beat = f.area().getBeatForX (std::round (x)); // the event's integer x
        EXPECT_NEAR (f.value ("Arp2Beg"), snap ? 1.25f : beat, eps * 0.6f);
        EXPECT_NEAR (f.value ("Arp2End"), snap ? 1.4995f : beat + 0.2495f, eps * 0.6f);
        EXPECT_EQ (f.value ("Arp2Off"), 2.0f);
        EXPECT_EQ (f.value ("Arp2Vel"), 0.0f);
        host.removeChildComponent (f.editor.get());
    }
}

TEST (ArpeggiatorEditor, CreationWithAllSlotsInUseChangesNothing)
{
    EditorFixture f;
    for (int n = 1; n <= 64; ++n)
        f.setNote (n, 0.0f, 0.01f, 0);
    EXPECT_EQ (f.area().findFreeSlot(), -1);
    EXPECT_EQ (f.area().createNote (1.0f, 1.2f, 2, 0), -1);
    EXPECT_FLOAT_EQ (f.value ("Arp64Beg"), 0.0f);
}

TEST (ArpeggiatorEditor, SelectionClipboardAndKeys)
{
    EditorFixture f;
    f.setNote (1, 1.0f, 2.0f, 0);
    f.setNote (2, 1.0f, 1.5f, 1);
    auto& area = f.area();

    EXPECT_FALSE (area.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), nullptr)) << "nothing selected";
    EXPECT_TRUE (area.keyPressed (juce::KeyPress::createFromDescription ("ctrl + a"), nullptr));
    EXPECT_TRUE (area.hasMultipleSelection());
    EXPECT_TRUE (area.keyPressed (juce::KeyPress::createFromDescription ("ctrl + c"), nullptr));
    EXPECT_EQ (area.getClipboard().getNumEntries(), 2);
    EXPECT_TRUE (area.keyPressed (juce::KeyPress::createFromDescription ("ctrl + v"), nullptr));
    EXPECT_FLOAT_EQ (f.value ("Arp3Beg"), 3.0f) << "after the last note (ends at 2), on whole beats";
    EXPECT_NEAR (f.value ("Arp3End"), 4.0f - 2 * eps, 1e-6) << "limited to L - 2 eps";
    EXPECT_TRUE (area.getNote (2).isSelected()) << "the pasted notes are the selection";
    EXPECT_FALSE (area.getNote (0).isSelected());
    EXPECT_TRUE (area.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), nullptr));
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
    const auto lasso = a.getUnion (b).reduced (5, 0);
    EXPECT_TRUE (f.area().selectNotesInRectangle (lasso));
    auto& l = f.area().getLasso();
    l.setPoint (lasso.getBottomRight(), true);
    l.setPoint (lasso.getTopLeft(), false);
    EXPECT_TRUE (f.area().getNote (0).isSelected());
    EXPECT_TRUE (f.area().getNote (1).isSelected());
    // Touching only the right edge of note 1.
    EXPECT_FALSE (f.area().selectNotesInRectangle ({ b.getRight(), b.getY(), 20, b.getHeight() }));
    EXPECT_FALSE (f.area().getNote (1).isSelected());
}

TEST (ArpeggiatorEditor, PlayingBeatTimerSlowWhenHidden)
{
    EditorFixture f;
    f.p ("ArpEnable").setStepIndex (1);
    f.area().timerCallback();
    EXPECT_EQ (f.area().getTimerInterval(), 120) << "not showing";
    EXPECT_EQ (f.area().getPlayingBeat(), -1);
}

TEST (ArpeggiatorEditor, NotePixelsAndScreenshots)
{
    for (const auto dark : { true, false })
    {
        EditorFixture f (findTheme (dark));
        // One note per row hue across the four bands, one selected, one narrow.
        const int offsets[] = { 24, 25, 14, 15, 2, 3, -12, -11, 26, 0 };
        for (int i = 0; i < 8; ++i)
            f.setNote (i + 1, 0.25f * (float) i, 0.25f * (float) i + 0.9f, offsets[i], i * 16 - 64);
        f.setNote (9, 2.5f, 3.9f, 26, 32);
        f.setNote (10, 3.0f, 3.01f, 0, 127);
        f.area().getNote (8).setSelected (true);
        f.processor.getReadouts().songPositionBeats.store (1.5f);
        f.p ("ArpEnable").setStepIndex (1);
        f.p ("ArpMode").setStepIndex (1);
        f.dispatch();
        for (const auto scale : { 1.0f, 2.0f })
        {
            auto image = krtest::paintToImage (*f.editor, scale);
            krtest::writePng (image, juce::String ("ArpeggiatorEditor_") + (dark ? "dark" : "light") + "_x"
                                         + juce::String ((int) scale));
        }
        auto image = krtest::paintToImage (*f.editor, 1.0f);
        const auto background = f.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
        EXPECT_EQ (krtest::probe (image, 1.0f, 200.0f).toString(), background.toString()) << "editor background";
    }
}
