// The band parameter panel on a real processor: binding to the shown band,
// the layout at u = 16 as a table, dependent enablement after change
// messages, curve pages, audition, side-chain visibility per plug-in format,
// copy and paste between two processors, and painting (with PNG files for a
// person to look at).
#include <bandeon/BandeonProcessor.h>
#include <bandeon/editor/BandInfoDisplay.h>
#include <bandeon/editor/LookAndFeel_Bandeon.h>
#include <core/PluginParameterClipboard.h>

#include <ImageProbe.h>
#include <PeerMouse.h>
#include <PngSheet.h>
#include <common/MessagePump.h>
#include <gtest/gtest.h>

namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;

// Sets the plug-in format a new processor will see and puts things back on destruction. JUCE's
// AudioProcessor picks up its wrapperType in its constructor, so this object must exist before the
// processor is made; changing the type later leaves an existing processor as it is.
struct ScopedWrapperType
{
    explicit ScopedWrapperType (Wrapper type)
        : previous (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    }
    ~ScopedWrapperType()
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
        // Unlike the host's current type, the type for the next plug-in isn't saved; it goes back
        // to undefined, so a processor made after this scope doesn't inherit the format.
        juce::AudioProcessor::setTypeOfNextNewPlugin (Wrapper::wrapperType_Undefined);
    }
    Wrapper previous;
};

// A press and release 10 ms apart: a click, not a long press.
void quickClick (juce::Component& target)
{
    // The clock is static and starts 100,000,000 ms (about 28 hours) ahead of real time, so
    // made-up events stay later than real ones. Each call moves it on by 2000 + 10 + 20 + 20 =
    // 2050 ms, and the 2000 ms lead keeps two calls in a row from counting as a double click.
    static juce::int64 time = juce::Time::currentTimeMillis() + 100'000'000;
    auto* peer = target.getPeer();
    // The target must be in a window, so call putOnDesktop() first. A failed ASSERT returns only
    // from this helper; the calling test carries on.
    ASSERT_NE (peer, nullptr);
    // Peer events take positions relative to the peer's component, so the target's centre is
    // converted from its own coordinates.
    const auto at = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().toFloat().getCentre());
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // The pointer first moves over the target with no button held, so that the press that follows
    // arrives on a component already under the mouse.
    peer->handleMouseEvent (mouse, at, {}, juce::MouseInputSource::defaultPressure, 0.0f, time += 2000);
    // The global modifier state is kept in step with the event, for code that asks for the current
    // modifiers instead of reading those in the event. It must be cleared again before the
    // release.
    juce::ModifierKeys::currentModifiers = left;
    peer->handleMouseEvent (mouse, at, left, juce::MouseInputSource::defaultPressure, 0.0f, time += 10);
    juce::ModifierKeys::currentModifiers = {};
    peer->handleMouseEvent (mouse, at, {}, juce::MouseInputSource::defaultPressure, 0.0f, time += 20);
    // Moves the pointer far outside the panel, so no hover state is left on the target for later
    // checks.
    peer->handleMouseEvent (mouse, { -500.0f, -500.0f }, {}, juce::MouseInputSource::defaultPressure, 0.0f, time += 20);
}

// Runs the message loop for 30 ms so that queued change messages reach the panel. Tests call it
// between writing a parameter and checking what the panel made of it; without it the controls
// still show the old state.
void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

// One processor with one panel at the size and unit the layout table expects. Member order
// matters: the wrapper type is set before the processor is built, the processor exists before the
// panel that refers to it, and destruction runs the other way round.
struct PanelFixture
{
    explicit PanelFixture (Wrapper type = Wrapper::wrapperType_Standalone)
        : wrapper (type),
          processor (std::make_unique<BandeonProcessor>()),
          panel (std::make_unique<BandInfoDisplay> (*processor))
    {
        lf.setTheme (0);
        panel->setLookAndFeel (&lf);
        panel->setSize (800, 160);
        panel->setUnit (16);
    }
    ~PanelFixture()
    {
        // The desktop window goes first, while the panel it holds still exists. The panel then
        // lets go of the look and feel before lf is destroyed, as JUCE requires of every component
        // that uses one.
        onDesktop.reset();
        panel->setLookAndFeel (nullptr);
        panel.reset();
    }

    // Needed only by tests that click, because a component has no peer until it is on the desktop.
    void putOnDesktop() { onDesktop = std::make_unique<krtest::ScopedOnDesktop> (*panel, juce::Rectangle<int> (50, 50, 800, 160)); }

    ScopedWrapperType wrapper;
    std::unique_ptr<BandeonProcessor> processor;
    LookAndFeel_Bandeon lf;
    std::unique_ptr<BandInfoDisplay> panel;
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
};

TEST (BandInfoDisplay, SetBandBindsEveryControlToThatBlock)
{
    PanelFixture f;
    auto& p = *f.panel;
    auto& band = f.processor->getBand (3);
    p.setBand (&band);

    // Widgets of different kinds are compared through their common base PluginParameterManager.
    // The check is on pointer identity, so a control bound to the same parameter of another band
    // fails even when the values agree.
    struct Row { PluginParameterManager* widget; PluginParameter* expected; const char* what; };
    const Row rows[] = {
        { p.curves[0].threshold.get(), band.threshold[0], "threshold 1" }, { p.curves[1].threshold.get(), band.threshold[1], "threshold 2" },
        { p.curves[0].ratio.get(), band.ratio[0], "ratio 1" },             { p.curves[1].ratio.get(), band.ratio[1], "ratio 2" },
        { p.curves[0].range.get(), band.range[0], "range 1" },             { p.curves[1].range.get(), band.range[1], "range 2" },
        { p.curves[0].knee.get(), band.knee[0], "knee 1" },                { p.curves[1].knee.get(), band.knee[1], "knee 2" },
        { p.curves[0].mode.get(), band.mode[0], "mode 1" },                { p.curves[1].mode.get(), band.mode[1], "mode 2" },
        { p.curves[0].select.get(), band.curveSelect, "select 1" },        { p.curves[1].select.get(), band.curveSelect, "select 2" },
        { p.attack.get(), band.attack, "attack" },                         { p.release.get(), band.release, "release" },
        { p.autoRelease.get(), band.autoRelease, "auto release" },         { p.makeup.get(), band.makeup, "makeup" },
        { p.width.get(), band.midSide, "width" },                          { p.saturation.get(), band.saturationAmount, "saturation" },
        { p.drive.get(), band.saturationDrive, "drive" },                  { p.enable.get(), band.enable, "enable" },
        { p.audition.get(), f.processor->getAudition(), "audition" },      { p.sideChain.get(), band.externalSideChain, "side chain" },
        { p.compressorDrive.get(), band.compDrive, "compressor drive" },   { p.link.get(), band.compLink, "link" },
        { p.tabs.get(), band.curveSelect, "tabs" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.widget->getParameter(), row.expected) << row.what;

    EXPECT_EQ (p.graph->getBand(), &band);
    // Bands count from 0 but audition steps count from 1, since step 0 means off: band 3 gives
    // step 3 + 1 = 4.
    EXPECT_EQ (p.audition->getOnStep(), 4);
    // On step and off step are both 1, so clicking the button when it is already on writes 1
    // again. That is what makes the pair act as radio buttons.
    EXPECT_EQ (p.curves[1].select->getOnStep(), 1);
    EXPECT_EQ (p.curves[1].select->getOffStep(), 1);
    EXPECT_EQ (p.curves[0].threshold->getName(), "Threshold");
    EXPECT_EQ (p.compressorDrive->getName(), "Drive");
    EXPECT_EQ (p.width->getName(), "Width");
    EXPECT_EQ (p.curves[1].select->getButtonText(), "2");
}

TEST (BandInfoDisplay, LayoutAtUnitSixteenAndWidthEightHundred)
{
    PanelFixture f;
    auto& p = *f.panel;
    // Bounds are relative to each control's parent. Rows for the panel's own children are in panel
    // coordinates; the threshold, ratio, range, knee and mode rows are relative to their curve
    // page. Worked example: with W = 800 and u = 16 the attack knob starts at 800 - 16 * 16 = 544,
    // and the copy button at 544 - 2 * 16 = 512.
    struct Row { juce::Component* c; juce::Rectangle<int> bounds; const char* what; };
    const Row rows[] = {
        { p.attack.get(), { 544, 24, 64, 64 }, "attack (W - 16u, 3u/2, 4u, 4u)" },
        { p.copyButton.get(), { 512, 12, 18, 18 }, "copy (attack x - 2u, 3u/4, b, b)" },
        { p.pasteButton.get(), { 512, 40, 18, 18 }, "paste" },
        { p.resetButton.get(), { 512, 100, 18, 18 }, "reset" },
        { p.release.get(), { 616, 24, 64, 64 }, "release" },
        { p.makeup.get(), { 688, 24, 64, 64 }, "makeup" },
        { p.autoRelease.get(), { 664, 16, 18, 18 }, "auto release at the release's top right" },
        { p.enable.get(), { 768, 36, 18, 18 }, "enable" },
        { p.audition.get(), { 768, 72, 18, 18 }, "audition" },
        { p.sideChain.get(), { 768, 108, 18, 18 }, "side chain" },
        { p.compressorDrive.get(), { 664, 104, 72, 20 }, "compressor drive" },
        { p.link.get(), { 560, 104, 72, 20 }, "link" },
        { p.tabs.get(), { 32, 8, 280, 152 }, "tabs" },
        { p.graph.get(), { 344, 12, 144, 140 }, "graph between tabs and attack" },
        { p.downwardMeter.get(), { 493, 12, 8, 140 }, "downward meter right of the graph" },
        { p.upwardMeter.get(), { 331, 12, 8, 140 }, "upward meter left of the graph" },
        { p.width.get(), { 52, 128, 56, 20 }, "width" },
        { p.saturation.get(), { 140, 128, 72, 20 }, "saturation" },
        { p.drive.get(), { 240, 128, 60, 20 }, "drive" },
        { p.curves[0].select.get(), { 16, 36, 18, 18 }, "curve select 1" },
        { p.curves[1].select.get(), { 16, 72, 18, 18 }, "curve select 2" },
        { p.curves[1].threshold.get(), { 8, 8, 80, 80 }, "threshold on its page" },
        { p.curves[1].ratio.get(), { 88, 8, 80, 80 }, "ratio" },
        { p.curves[1].range.get(), { 176, 24, 48, 64 }, "range" },
        { p.curves[1].knee.get(), { 232, 24, 48, 64 }, "knee" },
        { p.curves[1].mode.get(), { 200, 10, 64, 16 }, "mode" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.c->getBounds(), row.bounds) << row.what;

    // The tab bar takes no room, so pages are changed through the curve select parameter and its
    // two buttons, not by visible tabs.
    EXPECT_EQ (p.tabs->getTabBarDepth(), 0);
    EXPECT_EQ (p.graph->getLabelFontHeight(), 12);
    EXPECT_EQ (p.width->getTextBoxHeight(), 13);
    EXPECT_EQ (p.drive->getTextBoxWidth(), 32);
}

TEST (BandInfoDisplay, AutoReleaseAndSideChainDisableReleaseAndLinkOnTheirChangeMessage)
{
    PanelFixture f;
    auto& p = *f.panel;
    auto& band3 = f.processor->getBand (3);
    auto& band4 = f.processor->getBand (4);
    // Both bands start from a known step, so the checks don't depend on the parameter's default.
    band3.autoRelease->setStepIndex (0);
    band4.autoRelease->setStepIndex (0);
    p.setBand (&band3);
    deliverMessages();
    ASSERT_TRUE (p.release->isEnabled());

    band3.autoRelease->setStepIndex (1);
    EXPECT_TRUE (p.release->isEnabled()) << "follows one message later";
    deliverMessages();
    EXPECT_FALSE (p.release->isEnabled());

    // Binding another band refreshes enablement at once; no message has to be delivered in
    // between.
    p.setBand (&band4);
    EXPECT_TRUE (p.release->isEnabled()) << "band 4 has its own auto release off";
    // Band 3 already stands at step 1, so writing 1 alone would change nothing. Going through 0
    // makes real changes that a listener left behind on band 3 would react to.
    band3.autoRelease->setStepIndex (0);
    band3.autoRelease->setStepIndex (1);
    deliverMessages();
    EXPECT_TRUE (p.release->isEnabled()) << "band 3 is no longer listened to";

    // The panel here is a stand-alone one, where the side-chain switch isn't shown, yet link still
    // follows the parameter.
    band4.externalSideChain->setStepIndex (0);
    deliverMessages();
    EXPECT_TRUE (p.link->isEnabled());
    band4.externalSideChain->setStepIndex (1);
    deliverMessages();
    EXPECT_FALSE (p.link->isEnabled());
}

TEST (BandInfoDisplay, CurveStepShowsItsPageAndTheSelectButtonsWriteIt)
{
    PanelFixture f;
    f.putOnDesktop();
    auto& p = *f.panel;
    auto& band = f.processor->getBand (0);
    // No setBand() call comes before this: a new panel is expected to show band 0 already.
    band.curveSelect->setStepIndex (1);
    deliverMessages();
    EXPECT_EQ (p.tabs->getCurrentTabIndex(), 1);
    EXPECT_TRUE (p.curves[1].select->getToggleState());
    EXPECT_FALSE (p.curves[0].select->getToggleState());

    quickClick (*p.curves[0].select);
    // The click writes the parameter straight away, while the page and the toggle states follow
    // with the next messages.
    EXPECT_EQ (band.curveSelect->getStepIndex(), 0);
    deliverMessages();
    EXPECT_EQ (p.tabs->getCurrentTabIndex(), 0);
    EXPECT_TRUE (p.curves[0].select->getToggleState());

    quickClick (*p.curves[0].select);
    EXPECT_EQ (band.curveSelect->getStepIndex(), 0) << "radio: the selected one stays";
}

TEST (BandInfoDisplay, AuditionWritesTheBandIndexPlusOneAndZeroWhenOff)
{
    PanelFixture f;
    f.putOnDesktop();
    auto& p = *f.panel;
    p.setBand (&f.processor->getBand (3));
    auto* audition = f.processor->getAudition();
    audition->setStepIndex (0);
    deliverMessages();

    quickClick (*p.audition);
    EXPECT_EQ (audition->getStepIndex(), 4);
    deliverMessages();
    EXPECT_TRUE (p.audition->getToggleState());

    // For band 2 the button's on step would be 3, but the parameter stands at 4, so the button
    // shows off. Going back to band 3 turns it on again with no change to the parameter.
    p.setBand (&f.processor->getBand (2));
    EXPECT_FALSE (p.audition->getToggleState()) << "another band is auditioned";
    p.setBand (&f.processor->getBand (3));
    EXPECT_TRUE (p.audition->getToggleState());

    quickClick (*p.audition);
    EXPECT_EQ (audition->getStepIndex(), 0);
}

TEST (BandInfoDisplay, SideChainSwitchShowsOnlyWhereTheFormatHasSideChainBuses)
{
    struct Row { Wrapper type; bool shown; const char* what; };
    for (const auto& row : { Row { Wrapper::wrapperType_VST3, true, "VST3" }, Row { Wrapper::wrapperType_VST, false, "VST2" },
                             Row { Wrapper::wrapperType_Standalone, false, "stand-alone" } })
    {
        PanelFixture f (row.type);
        // Confirms that the processor took the requested format; otherwise the visibility check
        // below would say nothing about it.
        ASSERT_EQ (f.processor->wrapperType, row.type);
        // Shown means both a child of the panel and visible, so a panel may hide the switch either
        // way. The binding is checked in every format, hidden or not.
        EXPECT_EQ (f.panel->sideChain->getParentComponent() == f.panel.get() && f.panel->sideChain->isVisible(), row.shown) << row.what;
        EXPECT_EQ (f.panel->sideChain->getParameter(), f.processor->getBand (0).externalSideChain) << row.what;
    }
}

TEST (BandInfoDisplay, CopyInOneProcessorEnablesPasteInAnotherAndPasteGivesEqualSteps)
{
    PanelFixture a;
    PanelFixture b;
    ASSERT_EQ (&a.processor->getParameterClipboard(), &b.processor->getParameterClipboard()) << "one clipboard per process";
    // The clipboard is shared by the whole process, so a band entry still in it from an earlier
    // copy would stop the test here.
    ASSERT_FALSE (a.processor->getParameterClipboard().hasEntry ("BandParameters"));
    EXPECT_FALSE (b.panel->pasteButton->isEnabled());

    auto& source = a.processor->getBand (3);
    auto& target = b.processor->getBand (5);
    // Lists the 22 parameters of a band in one fixed order, so source and target can be compared
    // by index. A failure at position 12, for example, points to threshold[0].
    const auto order = [] (BandParameterSet& s)
    {
        return std::vector<PluginParameter*> { s.makeup, s.attack, s.release, s.autoRelease, s.curveSelect, s.enable,
                                               s.midSide, s.saturationAmount, s.saturationDrive, s.externalSideChain,
                                               s.compDrive, s.compLink, s.threshold[0], s.ratio[0], s.range[0], s.mode[0],
                                               s.knee[0], s.threshold[1], s.ratio[1], s.range[1], s.mode[1], s.knee[1] };
    };
    // Moves each parameter with more than one step off its starting value, wrapping at the end: a
    // switch at step 1 of 2 goes to (1 + 1) % 2 = 0. Paste then has to carry real changes.
    for (auto* p : order (source))
        p->setStepIndex ((juce::uint16) ((p->getStepIndex() + 1) % p->numSteps));

    a.putOnDesktop();
    a.panel->setBand (&source);
    quickClick (*a.panel->copyButton);
    deliverMessages();
    EXPECT_TRUE (b.panel->pasteButton->isEnabled());
    EXPECT_TRUE (a.panel->pasteButton->isEnabled());
    // Both fixtures use the same screen rectangle, so the first panel leaves the desktop before
    // the second is put there to be clicked.
    a.onDesktop.reset();

    b.putOnDesktop();
    b.panel->setBand (&target);
    quickClick (*b.panel->pasteButton);
    // Steps are read right after the click with no messages delivered, so paste has to write the
    // parameters synchronously. The same holds for reset below.
    const auto from = order (source);
    const auto to = order (target);
    for (size_t i = 0; i < from.size(); ++i)
        EXPECT_EQ (to[i]->getStepIndex(), from[i]->getStepIndex()) << "position " << i;

    // Reset on the panel returns the band to its defaults.
    quickClick (*b.panel->resetButton);
    for (auto* p : to)
        EXPECT_EQ (p->getStepIndex(), p->getDefaultStepIndex()) << p->getParameterID();
}

//==============================================================================
TEST (BandInfoDisplay, PaintsNothingOfItsOwnWithoutTheBandLookAndFeel)
{
    PanelFixture f;
    LookAndFeel_KR plain;
    f.panel->setLookAndFeel (&plain);
    // A colour handed to the painting helper as background. A pixel that still equals it exactly,
    // with tolerance 0, was not painted over by the panel.
    const auto marker = juce::Colour (0xff12ab34);
    const auto image = krtest::paintToImage (800, 160, 1.0f, [&] (juce::Graphics& g)
                                             { f.panel->paintEntireComponent (g, true); }, marker);
    EXPECT_TRUE (krtest::pixelMatches (image, 6.0f, 4.0f, marker, 0)) << "no gradient";
    EXPECT_TRUE (krtest::pixelMatches (image, 2.0f, 140.0f, marker, 0)) << "no group frame";
    // The plain look and feel is declared after the fixture and so destroyed before it; the panel
    // must be switched back while it still exists.
    f.panel->setLookAndFeel (&f.lf);
}

// Band 2 in its own colour, fed with levels, as the spectrum editor will show it.
void prepareShowcase (PanelFixture& f, int theme)
{
    f.lf.setTheme (theme);
    const auto hue = LookAndFeel_KR::getThemeColours (theme).accent.getHue();
    // Each band's hue lies 0.2 further round from the theme accent, so band 2 is shifted by 0.4.
    f.lf.setAccentHue (hue + 0.2f * 2.0f, 0.2f, 1.0f);
    auto& band = f.processor->getBand (2);
    band.threshold[0]->setRealValue (-24.0f);
    band.ratio[0]->setRealValue (3.0f);
    band.range[0]->setRealValue (18.0f);
    band.knee[0]->setRealValue (6.0f);
    band.threshold[1]->setRealValue (-42.0f);
    band.ratio[1]->setRealValue (2.0f);
    band.range[1]->setRealValue (8.0f);
    band.mode[1]->setStepIndex (1);
    band.makeup->setRealValue (2.5f);
    band.compLink->setRealValue (40.0f);
    f.panel->setBand (&band);
    // The theme and accent were changed on a look and feel the panel already uses, which
    // components don't notice by themselves. This call tells the panel and its children to update.
    f.panel->sendLookAndFeelChange();
    deliverMessages();
    // The levels are fed in by hand, as no audio runs through the processor.
    f.panel->showInputLevel (-14.0f);
    f.panel->showDownwardGain (-5.26f);
    f.panel->showUpwardGain (3.4f);
}

TEST (BandInfoDisplay, PaintsGradientFramesAndTheBandControlsInDarkAndLightThemes)
{
    struct Row { int theme; const char* name; };
    for (const auto& row : { Row { 0, "dark" }, Row { 13, "light" } })
    {
        // VST3 is chosen so that the side-chain switch appears in the pictures too.
        PanelFixture f (Wrapper::wrapperType_VST3);
        prepareShowcase (f, row.theme);
        // Colours are read only after prepareShowcase(), which changes both theme and accent.
        const auto B = f.lf.findColour (LookAndFeel_KR::backgroundColourId);
        const auto A = f.lf.findColour (LookAndFeel_KR::accentColourId);

        // Probe positions stay in panel units and the scale is passed along, so the same points
        // are checked in the 800 x 160 and the 1600 x 320 image.
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = f.panel->createComponentSnapshot (f.panel->getLocalBounds(), true, scale);
            krtest::writePng (image, juce::String ("BandInfoDisplay_") + row.name + "_x" + juce::String ((int) scale));

            // Above 0.3 of the height the background is plain B.
            EXPECT_TRUE (krtest::pixelMatches (image, 6.0f, 4.0f, B, 1, scale)) << row.name;
            // The title tab of "Settings" (A at alpha 128 over the gradient) at
            // its right end, clear of the text.
            const auto tabPixel = krtest::probe (image, 800.0f - 0.3f * 16.0f, 0.8f * 16.0f + 1.0f, scale);
            // The probe lies at y = 0.8 * 16 + 1 = 13.8, well above 0.3 * 160 = 48 where the
            // gradient starts, so the colour beneath is plain B. Alpha 128 of 255 is about one
            // half, hence the 0.5 mix.
            EXPECT_TRUE (krtest::coloursMatch (tabPixel, B.interpolatedWith (A, 0.5f), 12)) << row.name;
            // The bottom row is B mixed toward A.
            EXPECT_TRUE (krtest::pixelMatches (image, 320.0f, 159.5f, B.interpolatedWith (A, 0.3f), 8, scale)) << row.name;
        }
    }
}
} // namespace
