// The settings and arpeggiator popups: placement and layout at u = 19, the
// BPM slider's enablement by the host tempo, the play-mode radio buttons, the
// sync pair and the minimum size.
#include "PanelTestSupport.h"

#include <bassoria/editor/ArpeggiatorPanel.h>
#include <bassoria/editor/BassoriaEditorSettingsPanel.h>

using namespace paneltest;

namespace
{
// Both popups on one 1300 x 740 editor at unit 19. They are members of the derived fixture, so
// processor and host exist before them and outlive them. The constructor sizes and parents first
// and sets the unit last, because the placement depends on the editor's size. addChildComponent()
// does not show them.
struct Popups : public PanelFixture
{
    Popups()
    {
        host.editor.setSize (1300, 740);
        host.editor.addChildComponent (settings);
        host.editor.addChildComponent (arp);
        settings.setSizeUnit (19);
        arp.setSizeUnit (19);
    }

    BassoriaEditor::SettingsPanel settings { processor, host };
    ArpeggiatorPanel arp { processor, host };
};
} // namespace

TEST_F (Popups, SettingsPanelLayoutAtUnit19)
{
    // In units of 19 px the panel is 54 wide, 18 high and 4 below the top. It is centred across
    // the editor: (1300 - 1026) / 2 = 137.
    EXPECT_EQ (settings.getBounds(), juce::Rectangle<int> ((1300 - 1026) / 2, 76, 1026, 342));
    // Each box is 10 units (190 px) wide and the next starts 199 px further on, which leaves a gap
    // of 9 px, half a unit rounded down.
    const int boxX[] = { 19, 218, 417, 616, 815 };
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (settings.getBoxBounds (k).getX(), boxX[k]) << k;
        EXPECT_EQ (settings.getBoxBounds (k).getWidth(), 190);
    }
    EXPECT_EQ (settings.chorusEnable.getBounds(), juce::Rectangle<int> (19 + 9, 47 + 4, 76, 19));
    EXPECT_EQ (settings.channelSlider.getBounds(), juce::Rectangle<int> (616 + 9, 38 + 47, 190 - 18, 19));
    EXPECT_EQ (settings.channelSlider.getSizeUnit(), 19);
    EXPECT_EQ (settings.playModeLegato.getBounds(), juce::Rectangle<int> (616 + 95 - 28, 47 + 247, 57, 19));
    EXPECT_EQ (settings.outputMeter.getBounds(), juce::Rectangle<int> (815 + 190 - 47 - 9, 85, 47, 228));
    EXPECT_EQ (settings.outputMeter.getTextHeight(), 14);
}

TEST_F (Popups, SettingsPanelFollowsTheHostTempo)
{
    auto& readouts = processor.getReadouts();
    readouts.hostTempoKnown.store (true);
    // The callback is called directly, so the test need not wait for the 240 ms timer checked at
    // the end. A known host tempo disables the slider, an unknown one gives it back.
    settings.timerCallback();
    EXPECT_FALSE (settings.bpmSlider.isEnabled());
    readouts.hostTempoKnown.store (false);
    settings.timerCallback();
    EXPECT_TRUE (settings.bpmSlider.isEnabled());
    EXPECT_EQ (settings.getTimerInterval(), 240);
}

TEST_F (Popups, PlayModeButtonsAreRadioButtons)
{
    auto& mode = param ("PlayMode");
    mode.setStepIndex (0);
    // The buttons learn of a parameter change through the message loop, so they must be pumped up
    // to date before a click and again before their toggle states are read.
    pump();
    click (settings.playModeLegato);
    EXPECT_EQ (mode.getStepIndex(), 1);
    pump();
    EXPECT_TRUE (settings.playModeLegato.getToggleState());
    EXPECT_FALSE (settings.playModeOff.getToggleState());
    EXPECT_FALSE (settings.playModeOn.getToggleState());
    click (settings.playModeLegato);
    EXPECT_EQ (mode.getStepIndex(), 1) << "a lit radio button keeps its mode";
}

TEST_F (Popups, ArpPanelCannotShrinkBelowItsMinimum)
{
    // The starting size is well above the minimum: the full 1300 px across and 399 - 76 = 323 px
    // high.
    EXPECT_EQ (arp.getBounds(), juce::Rectangle<int> (0, 76, 1300, 21 * 19 - 76));
    // The panel acts as its own bounds constrainer. The last two flags say that the bottom and
    // right edges are being dragged, so the requested 100 x 100 is widened to 46 by 14 units, 874
    // x 266.
    arp.setBoundsForComponent (&arp, { 0, 76, 100, 100 }, false, false, true, true);
    EXPECT_EQ (arp.getWidth(), 874);
    EXPECT_EQ (arp.getHeight(), 266);
}

TEST_F (Popups, ArpSyncButtonsPair)
{
    // Step 1 of the mode is host sync and step 0 is key sync. Clicking key sync selects step 0
    // when it is unlit and returns to step 1 when it is lit, so one of the two modes stays
    // selected.
    auto& mode = param ("ArpMode");
    mode.setStepIndex (1);
    pump();
    EXPECT_TRUE (arp.hostSyncButton.getToggleState());
    EXPECT_FALSE (arp.keySyncButton.getToggleState());
    click (arp.keySyncButton);
    EXPECT_EQ (mode.getStepIndex(), 0) << "key sync while host sync is lit";
    pump();
    EXPECT_TRUE (arp.keySyncButton.getToggleState());
    click (arp.keySyncButton);
    EXPECT_EQ (mode.getStepIndex(), 1) << "the lit key sync switches to host sync";
}

TEST_F (Popups, ArpLayoutAndNoteEditorSlot)
{
    const int u = 19;
    EXPECT_EQ (arp.sizeSlider.getBounds(), juce::Rectangle<int> (7 * u, 9, 7 * u, u));
    EXPECT_EQ (arp.bpmSlider.getBounds().getX(), 25 * u);
    EXPECT_EQ (arp.presetsButton.getBounds(), juce::Rectangle<int> (40 * u, 9, 4 * u, u));
    EXPECT_EQ (arp.noteEditor->getBounds(), juce::Rectangle<int> (u, 52, arp.getWidth() - 23, arp.getHeight() - 3 * u));
    EXPECT_EQ (arp.noteEditor->getUnitSize(), u);
    // The counter shows whether a resize caused a new note layout. Ten more pixels at unit 19
    // leave it alone, while changing the unit to 20 raises it by exactly one.
    const int layouts = arp.noteEditor->getNumLayoutUpdates();
    arp.setSize (arp.getWidth() + 10, arp.getHeight());
    EXPECT_EQ (arp.noteEditor->getNumLayoutUpdates(), layouts) << "the same unit needs no new note layout";
    arp.setSizeUnit (20);
    EXPECT_EQ (arp.noteEditor->getNumLayoutUpdates(), layouts + 1);
}

TEST_F (Popups, ArpBpmFollowsTheHostTempoOnlyWhileShown)
{
    auto& readouts = processor.getReadouts();
    readouts.hostTempoKnown.store (true);
    arp.setVisible (false);
    // Enabled by hand although the host tempo is known, so a callback that ignored visibility
    // would show up as a disabled slider.
    arp.bpmSlider.setEnabled (true);
    arp.timerCallback();
    EXPECT_TRUE (arp.bpmSlider.isEnabled()) << "hidden, it keeps its enablement";
    arp.setVisible (true);
    arp.timerCallback();
    EXPECT_FALSE (arp.bpmSlider.isEnabled());
}
