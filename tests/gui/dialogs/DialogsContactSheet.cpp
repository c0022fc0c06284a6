// A contact sheet of the in-window dialogs and indicators for a person to look
// at, in a dark and a light theme at scales 1 and 2: a message box with three
// buttons, an auto-close panel with its pin, an open popup slider window
// (blurred backdrop, arrow, lit dot), a tooltip, meters in modes 1 to 3 with
// axis and maximum display (one over its warning level) and the lamp lit and
// unlit. Written into the build tree's gui-png folder.
#include <gui/controls/PluginParameterPopupSlider.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/dialogs/MessageBox.h>
#include <gui/dialogs/PopupPanel.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/meters/ProgressBlinker.h>
#include <gui/meters/VuMeter.h>

#include "ImageProbe.h"
#include "PngSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A themed area with some content for the backdrop blur to show.
struct Area : juce::Component
{
    // Opaque means JUCE paints nothing behind it, so paint() has to cover the whole bounds;
    // fillAll does.
    juce::String caption;
    explicit Area (juce::String text) : caption (std::move (text)) { setOpaque (true); }
    void paint (juce::Graphics& g) override
    {
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
        // The look-and-feel is inherited from the editor. Under any other class the cast gives
        // null and the caption keeps the default font.
        auto* lf = dynamic_cast<LookAndFeel_KR*> (&getLookAndFeel());
        g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId));
        if (lf != nullptr)
            g.setFont (lf->getFontForHeight (14.0f));
        g.drawText (caption, 6, 2, getWidth() - 12, 16, juce::Justification::left);
        g.setColour (findColour (LookAndFeel_KR::accentColourId).withAlpha (0.5f));
        // Stripes 10 px wide every 24 px, from x = 100 to the right edge, leaving 30 px free above
        // for the caption and 10 px below. Their hard edges are what makes a blur visible.
        for (int x = 100; x < getWidth(); x += 24)
            g.fillRect (x, 30, 10, getHeight() - 40);
    }
};

struct TipClient : juce::Component, juce::SettableTooltipClient
{
    void paint (juce::Graphics& g) override
    {
        g.setColour (findColour (LookAndFeel_KR::panelColourId));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    }
};

// Builds the whole scene in its constructor and drives it by hand: one fake clock serves the
// tooltip and the meters, and every timer callback is called directly. Lambdas capture this and
// feeds point at members, so a Board must stay where it was built. Members die in reverse order,
// so the look-and-feel and the meter data outlive the components that use them.
struct Board
{
    LookAndFeel_KR lookAndFeel;
    juce::Component editor;
    Area boxArea{ "Message box" }, panelArea{ "Popup panel (auto-close, pinned)" }, sliderArea{ "Popup slider" };
    Area tipArea{ "Local tooltip" }, meterArea{ "Meters: peak, gain reduction, peak + power" }, lampArea{ "Lamp" };

    std::unique_ptr<MessageBox> box;
    PopupPanel panel{ true };
    PluginParameter knobParameter{ "Tune", "Tune", "", 201, -1.0f, 1.0f, 0.2f };
    PluginParameter amount1{ "A1", "Env amount", "", 201, -1.0f, 1.0f, 0.0f };
    PluginParameter amount2{ "A2", "LFO amount", "", 201, -1.0f, 1.0f, 0.0f };
    PluginParameter amount3{ "A3", "Velocity", "", 201, -1.0f, 1.0f, 0.0f };
    PluginParameterPopupSlider knob{ &knobParameter, "Tune", &sliderArea, true, false };
    TipClient tipTarget;
    LocalTooltipWindow tip{ &tipArea };

    // The last value is the mode that tick() asks for: mode 2 is fed single levels, the others
    // sample blocks.
    LevelMeterData peakData{ 2, 2, 1 }, reductionData{ 1, 1, 2 }, powerData{ 2, 2, 3 };
    std::vector<std::unique_ptr<VuMeter>> meters;
    // Milliseconds, moved on only by showTip() and tick(). Callbacks read it anew at each call, so
    // an advance is seen by the next one.
    juce::int64 now = 1'000'000;
    ProgressBlinker litLamp{ 0.3f }, darkLamp{ 0.3f };

    explicit Board (int theme)
    {
        lookAndFeel.setTheme (theme);
        editor.setLookAndFeel (&lookAndFeel);
        // The areas tile this exactly: 360 + 250 + 370 and 360 + 450 + 170 both give 980, and two
        // rows of 220 give 440.
        editor.setSize (980, 440);

        place (boxArea, { 0, 0, 360, 220 });
        place (panelArea, { 360, 0, 250, 220 });
        place (sliderArea, { 610, 0, 370, 220 });
        place (tipArea, { 0, 220, 360, 220 });
        place (meterArea, { 360, 220, 450, 220 });
        place (lampArea, { 810, 220, 170, 220 });

        // At a text height of 16 the box is 20 x 9 units, 320 x 144, centred in its 360 x 220 area
        // at (20, 38). The area must have its size before this.
        box = std::make_unique<MessageBox> ("Delete program", "Do you want to delete the program \"Deep bass\"?\r\nThis cannot be undone.", 16,
                                            &boxArea, true, "Keep");

        // Added without being made visible; showPanel() below brings it up.
        panelArea.addChildComponent (panel);
        panel.setSizeUnit (16);
        panel.showPanel (false);
        // Only the toggle state changes here; no click or state listener is told.
        panel.getPinButton()->setToggleState (true, juce::dontSendNotification);

        sliderArea.addAndMakeVisible (knob);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 60, 16);
        knob.setBounds (20, 60, 60, 76);
        knob.addPopupSlider (&amount1, "Env amount", true);
        knob.addPopupSlider (&amount2, "LFO amount", true);
        knob.addPopupSlider (&amount3, "Velocity", true);
        // Set off zero before the popup opens, so that one slider differs from its neighbours. No
        // message loop runs while the board is built, so the pending messages are dispatched by
        // hand.
        amount2.setRealValue (0.4f);
        amount2.dispatchPendingMessages();
        knob.showPopup (true);

        tipArea.addAndMakeVisible (tipTarget);
        tipTarget.setBounds (30, 40, 120, 40);
        tipTarget.setTooltip ("Opens the program browser: libraries, categories and programs");
        showTip();

        addMeter (peakData, { 20, 25, 64, 185 }, { 0.7f, 0.3f }, {});
        addMeter (reductionData, { 110, 25, 64, 185 }, { 0.5f }, {});
        addMeter (powerData, { 200, 25, 64, 185 }, { 0.8f, 0.5f }, {});
        // Set before the first tick. The peak meter's 0.7 is about -3.1 dB and so passes -6; the
        // third meter gets louder input, 0.8, but no warning level, and the test expects it not to
        // be over.
        meters[0]->setMaxWarningLevel (-6.0f);
        tick (30);

        // A component without a window on the desktop does not count as showing, so the lamps,
        // like the meters, are told that they are.
        for (auto* lamp : { &litLamp, &darkLamp })
        {
            lampArea.addAndMakeVisible (*lamp);
            lamp->showingTest = [] { return true; };
        }
        litLamp.setBounds (30, 50, 20, 20);
        darkLamp.setBounds (80, 50, 20, 20);
        // The fractions 0.25 and 0.31 lie on either side of the 0.3 both lamps were built with:
        // the first has to come out lit, the second dark. The progress must be in place before the
        // callbacks below read it.
        litLamp.getProgress = [] { return 2.25f; };
        darkLamp.getProgress = [] { return 2.31f; };
        litLamp.timerCallback();
        darkLamp.timerCallback();
    }

    // The popup is closed and the box deleted while the areas they sit in still exist, and the
    // editor lets go of the look-and-feel before that is destroyed.
    ~Board()
    {
        knob.showPopup (false);
        box.reset();
        editor.setLookAndFeel (nullptr);
    }

    void place (juce::Component& area, juce::Rectangle<int> bounds)
    {
        editor.addAndMakeVisible (area);
        area.setBounds (bounds);
    }

    void showTip()
    {
        LocalTooltipWindow::Environment e;
        e.componentUnderMouse = [this] { return &tipTarget; };
        // In screen coordinates: the area's position plus (90, 60), the centre of tipTarget's 120
        // x 40 at (30, 40).
        e.mousePosition = [this] { return tipArea.getScreenPosition().toFloat() + juce::Point<float> (90.0f, 60.0f); };
        e.nowMs = [this] { return (juce::uint32) now; };
        // Nothing has the focus, since focus on the hovered component would block the tip.
        e.focusedComponent = [] { return nullptr; };
        e.isForegroundProcess = [] { return true; };
        e.isOverOrInside = [] (juce::Component*) { return true; };
        e.isPressedOver = [] (juce::Component*) { return false; };
        tip.setEnvironment (e);
        tip.setTextHeight (14);
        // The first poll notes the arrival; the clock then jumps 2000 ms, past the hover delay,
        // and the second poll shows the tip. Without the first there would be no wait to complete.
        tip.timerCallback();
        now += 2000;
        tip.timerCallback();
    }

    void addMeter (LevelMeterData& data, juce::Rectangle<int> bounds, std::vector<float> levels, int)
    {
        auto meter = std::make_unique<VuMeter> (&data, -60.0f, 0.0f, (juce::uint8) 2);
        meter->getBar()->clock = [this] { return now; };
        meter->showingTest = [] { return true; };
        for (auto [db, text] : { std::pair<float, const char*> { 0.0f, "  0" }, { -20.0f, "-20" }, { -40.0f, "-40" }, { -60.0f, "-60" } })
            meter->addScaleLabel ({ db, text });
        meterArea.addAndMakeVisible (*meter);
        meter->setBounds (bounds);
        meter->timerCallback(); // to the fast rate, from rest
        // Pushed together with the meter, so feeds and meters share their indices. The pointer
        // stays good when the vector grows, because the data is a Board member.
        feeds.push_back ({ &data, std::move (levels) });
        meters.push_back (std::move (meter));
    }

    // Ticks at 20 ms with the levels fed before each: the peaks hold, the power rises.
    void tick (int count)
    {
        // Each round feeds all data, then moves the clock, then lets the meters read. tick (30)
        // covers 600 ms.
        for (int i = 0; i < count; ++i)
        {
            for (auto& feed : feeds)
            {
                std::vector<std::vector<float>> buffers;
                std::vector<const float*> pointers;
                for (auto level : feed.levels)
                {
                    // With a count of 30, rounds 0 to 21 run at full level and the last 8 at 30 %,
                    // so 0.7 drops to 0.21 and a held peak stands apart from the bar.
                    buffers.emplace_back (441, level * (i < count - 8 ? 1.0f : 0.3f));
                    // The pointer survives later growth of buffers: reallocation moves the inner
                    // vectors, and a moved vector keeps its sample storage.
                    pointers.push_back (buffers.back().data());
                }
                if (feed.data->getMode() == 2)
                    feed.data->pushLevel (feed.levels[0]);
                else
                    feed.data->process (pointers.data(), 441);
            }
            now += 20;
            for (auto& meter : meters)
                meter->timerCallback();
        }
    }

    struct Feed
    {
        LevelMeterData* data;
        std::vector<float> levels;
    };
    std::vector<Feed> feeds;
};

// Gives the first light theme, or 0 if none is light; the test would then draw theme 0 twice, both
// times under the dark name.
int findLightTheme()
{
    for (int i = 0; i < LookAndFeel_KR::numThemes; ++i)
    {
        LookAndFeel_KR lf;
        lf.setTheme (i);
        if (! lf.isDarkTheme())
            return i;
    }
    return 0;
}
} // namespace

TEST (DialogsContactSheet, DarkAndLightThemesAtScalesOneAndTwo)
{
    const int light = findLightTheme();
    for (int theme : { 0, light })
    {
        for (float scale : { 1.0f, 2.0f })
        {
            // A fresh board for each picture, so no clock, peak or popup state carries over.
            Board board (theme);
            // These stop the test before anything is drawn if a part did not reach its state;
            // otherwise a sheet lacking a popup or tip would still be written.
            ASSERT_TRUE (board.knob.isPopupOpen());
            ASSERT_TRUE (board.tip.isTipShown());
            ASSERT_TRUE (board.meters[0]->getMaxDisplay()->isOverLimit());
            ASSERT_FALSE (board.meters[2]->getMaxDisplay()->isOverLimit());
            ASSERT_TRUE (board.litLamp.isLit());
            ASSERT_FALSE (board.darkLamp.isLit());

            const auto image = krtest::paintToImage (board.editor, scale);
            const auto name = juce::String ("dialogs-sheet-") + (theme == 0 ? "dark" : "light") + "-x" + juce::String (scale, 0);
            EXPECT_TRUE (krtest::writePng (image, name).existsAsFile());

            // A few named points: the message box body, the panel body, the tip box.
            const auto panel = board.lookAndFeel.findColour (LookAndFeel_KR::panelColourId);
            // boxArea sits at (0, 0), so the box's own bounds are already editor coordinates. The
            // panel and the tip below need their area's position added.
            const auto boxOrigin = board.box->getBounds().getPosition().toFloat();
            EXPECT_TRUE (krtest::pixelMatches (image, boxOrigin.x + 8.0f, boxOrigin.y + 100.0f, panel, 2, scale)) << name;
            const auto panelOrigin = (board.panel.getBounds() + board.panelArea.getPosition()).getPosition().toFloat();
            EXPECT_TRUE (krtest::pixelMatches (image, panelOrigin.x + 40.0f, panelOrigin.y + 120.0f, panel, 2, scale)) << name;
            // The tip is inverted: its box has the text colour, and 4 px from the corner is still
            // margin, clear of the letters.
            const auto tipOrigin = (board.tip.getBounds() + board.tipArea.getPosition()).getPosition().toFloat();
            EXPECT_TRUE (krtest::pixelMatches (image, tipOrigin.x + 4.0f, tipOrigin.y + 4.0f,
                                               board.lookAndFeel.findColour (LookAndFeel_KR::textColourId), 2, scale))
                << name;
        }
    }
}
