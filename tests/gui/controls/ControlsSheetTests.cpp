// The PNG sheet of the JUCE widgets and the knob in the house style, a dark and
// a light theme side by side, at scale 1 and 2, for a person to look at.
#include <gui/controls/PluginParameterSlider.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include "ImageProbe.h"
#include "PngSheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// Paints with a function of the look-and-feel: for the parts that JUCE paints
// only inside open windows (menu items, the level meter).
struct PaintedBy : juce::Component
{
    // Must be set before the first paint, as calling an empty std::function throws. The last
    // argument is the component itself, from which the painter takes its size.
    std::function<void (juce::Graphics&, LookAndFeel_KR&, juce::Component&)> painter;

    void paint (juce::Graphics& g) override
    {
        // getLookAndFeel searches up through the parents, so inside the gallery this finds the
        // gallery's own. Under a look-and-feel of another class nothing is painted.
        if (auto* lookAndFeel = dynamic_cast<LookAndFeel_KR*> (&getLookAndFeel()))
            painter (g, *lookAndFeel, *this);
    }
};

struct Caption : juce::Component
{
    juce::String text;

    void paint (juce::Graphics& g) override
    {
        // The caption sets no colour of its own, so the lookup ends at the gallery's look-and-feel
        // and follows its theme.
        g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId));
        g.setFont (11.0f);
        g.drawText (text, getLocalBounds(), juce::Justification::centredLeft, false);
    }
};

// Every widget of the sheet on one background in one theme.
class Gallery : public juce::Component
{
public:
    explicit Gallery (int theme)
    {
        // The order matters: theme first, then the look-and-feel, then the children. Widgets may
        // take over colours as they are added or filled, so the right ones must be in place by
        // then.
        lookAndFeel.setTheme (theme);
        setLookAndFeel (&lookAndFeel);
        setSize (760, 560);
        buildKnobs();
        buildLinearSliders();
        buildMenuAndCombo();
        buildButtonsAndBars();
    }

    ~Gallery() override
    {
        // Deletes the children while the look-and-feel and the parameter they use still exist. The
        // gallery must then let go of the look-and-feel itself: that member dies before the
        // Component base class, and JUCE asserts that no component still uses a look-and-feel
        // being destroyed.
        deleteChildren();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (findColour (LookAndFeel_KR::backgroundColourId)); }

private:
    // Takes ownership, shows the component and returns a reference for further settings. The
    // reference is taken before the move empties the pointer, and stays valid as owned grows,
    // since the vector moves the pointers and not the components.
    template <typename T>
    T& place (std::unique_ptr<T> component, juce::Rectangle<int> bounds)
    {
        auto& c = *component;
        c.setBounds (bounds);
        addAndMakeVisible (c);
        owned.push_back (std::move (component));
        return c;
    }

    void caption (const juce::String& text, juce::Rectangle<int> bounds)
    {
        auto c = std::make_unique<Caption>();
        c->text = text;
        place (std::move (c), bounds);
    }

    // A JUCE component removes itself from its parent when destroyed, so clearing the list also
    // empties the gallery.
    void deleteChildren() { owned.clear(); }

    void buildKnobs()
    {
        struct KnobSpec
        {
            const char* caption;
            bool textBox;
            bool named;
            int state; // 0 idle, 1 hovered, 2 disabled
        };

        // Four layouts, with and without text box and name, each in three states: 12 knobs.
        const KnobSpec specs[] = {
            { "box, name", true, true, 0 },
            { "hover", true, true, 1 },
            { "disabled", true, true, 2 },
            { "box", true, false, 0 },
            { "hover", true, false, 1 },
            { "disabled", true, false, 2 },
            { "name", false, true, 0 },
            { "hover", false, true, 1 },
            { "disabled", false, true, 2 },
            { "plain", false, false, 0 },
            { "hover", false, false, 1 },
            { "disabled", false, false, 2 },
        };

        // Columns are 62 apart for knobs 60 wide. The twelfth starts at 10 + 11 × 62 = 692 and
        // ends at 752, within the gallery's 760.
        int x = 10;

        for (const auto& spec : specs)
        {
            auto knob = std::make_unique<PluginParameterSlider> (&cutoff);
            knob->setName (spec.named ? "Cutoff" : "");

            if (! spec.textBox)
                knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 60, 16);

            auto& k = place (std::move (knob), { x, 24, 60, spec.textBox ? 80 : 76 });

            // No mouse is involved in painting to an image, so hovering is imitated by setting the
            // animation value to 1.0 by hand.
            if (spec.state == 1)
                k.animationValue = 1.0f;
            else if (spec.state == 2)
                k.setEnabled (false);

            caption (spec.caption, { x, 8, 60, 14 });
            x += 62;
        }
    }

    void linear (const juce::String& name, juce::Slider::SliderStyle style, juce::Slider::TextEntryBoxPosition box,
                 int boxWidth, int boxHeight, juce::Rectangle<int> bounds, double minimum, double maximum,
                 double value, bool enabled = true)
    {
        auto slider = std::make_unique<juce::Slider> (name);
        slider->setSliderStyle (style);
        slider->setBounds (bounds);
        // The range must come before the value: a new JUCE slider runs from 0 to 10 and would
        // limit 18 to 10. The interval 0.0 makes it continuous.
        slider->setRange (minimum, maximum, 0.0);
        slider->setValue (value, juce::dontSendNotification);
        auto& s = place (std::move (slider), bounds);
        s.setTextBoxStyle (box, true, boxWidth, boxHeight);
        s.setEnabled (enabled);
    }

    void buildLinearSliders()
    {
        using S = juce::Slider;
        caption ("LinearBar, text box left: -12..12 at 6; 0..24 at 18; disabled", { 10, 112, 400, 14 });
        // This bar and the next stand at the same proportion, (6 + 12) / 24 = 18 / 24 = 0.75, so a
        // difference between their fills comes from the range, which has its zero in the middle
        // here and at the left end there.
        linear ("Pan", S::LinearBar, S::TextBoxLeft, 50, 20, { 10, 128, 220, 20 }, -12.0, 12.0, 6.0);
        linear ("Gain", S::LinearBar, S::TextBoxLeft, 50, 20, { 240, 128, 220, 20 }, 0.0, 24.0, 18.0);
        linear ("Off", S::LinearBar, S::TextBoxLeft, 50, 20, { 470, 128, 220, 20 }, 0.0, 24.0, 18.0, false);

        caption ("LinearHorizontal: no box; box above; box right; box height >= height; disabled", { 10, 156, 600, 14 });
        linear ("Rate", S::LinearHorizontal, S::NoTextBox, 50, 14, { 10, 172, 140, 30 }, 0.0, 1.0, 0.6);
        linear ("Depth", S::LinearHorizontal, S::TextBoxAbove, 50, 14, { 160, 172, 140, 34 }, 0.0, 1.0, 0.3);
        linear ("Width", S::LinearHorizontal, S::TextBoxRight, 50, 20, { 310, 172, 160, 20 }, 0.0, 1.0, 0.8);
        // The case of a box at least as high as the slider: 30 against a height of 24.
        linear ("Flat", S::LinearBar, S::NoTextBox, 50, 30, { 480, 172, 120, 24 }, 0.0, 1.0, 0.5);
        linear ("Off", S::LinearHorizontal, S::TextBoxAbove, 50, 14, { 610, 172, 140, 34 }, 0.0, 1.0, 0.3, false);

        caption ("Vertical: box right; bar with box below; disabled", { 10, 214, 400, 14 });
        linear ("Level", S::LinearVertical, S::TextBoxRight, 40, 16, { 10, 230, 90, 120 }, 0.0, 1.0, 0.7);
        linear ("Send", S::LinearBarVertical, S::TextBoxBelow, 40, 16, { 110, 230, 50, 120 }, 0.0, 1.0, 0.4);
        linear ("Off", S::LinearBarVertical, S::TextBoxBelow, 40, 16, { 170, 230, 50, 120 }, 0.0, 1.0, 0.4, false);
        linear ("Off", S::LinearVertical, S::TextBoxRight, 40, 16, { 230, 230, 90, 120 }, 0.0, 1.0, 0.7, false);
    }

    void buildMenuAndCombo()
    {
        caption ("Combo box", { 340, 214, 150, 14 });
        auto combo = std::make_unique<juce::ComboBox>();
        combo->addItem ("Lowpass 24", 1);
        combo->addItem ("Highpass 12", 2);
        combo->setSelectedId (1, juce::dontSendNotification);
        place (std::move (combo), { 340, 230, 150, 24 });

        caption ("Menu items", { 340, 262, 200, 14 });
        auto menu = std::make_unique<PaintedBy>();
        // Runs at each paint, after this method has returned, so it captures nothing and gets all
        // it needs as arguments.
        menu->painter = [] (juce::Graphics& g, LookAndFeel_KR& lf, juce::Component& c)
        {
            lf.drawPopupMenuBackground (g, c.getWidth(), c.getHeight());
            struct Item
            {
                const char* text;
                bool separator, active, highlighted, ticked, submenu;
            };
            const Item items[] = {
                { "Plain", false, true, false, false, false },
                { "Highlighted", false, true, true, false, false },
                { "Ticked", false, true, false, true, false },
                { "Submenu", false, true, false, false, true },
                { "Disabled", false, false, false, false, false },
                { "", true, true, false, false, false },
                { "Disabled highlighted", false, false, true, false, false },
            };
            int y = lf.getPopupMenuBorderSize();

            for (const auto& item : items)
            {
                int w = 0, h = 0;
                lf.getIdealPopupMenuItemSize (item.text, item.separator, 0, w, h);
                // Restores the origin after each item. Otherwise the offsets would add up, since
                // setOrigin is relative to the current origin while y counts from the top of the
                // menu.
                juce::Graphics::ScopedSaveState save (g);
                g.setOrigin (0, y);
                lf.drawPopupMenuItem (g, { 0, 0, c.getWidth(), h }, item.separator, item.active, item.highlighted,
                                      item.ticked, item.submenu, item.text, {}, nullptr, nullptr);
                y += h;
            }
        };
        // Six text items of 22, one separator of 11 and 8 more for the border make 151. The
        // painter stacks items by the heights the look-and-feel reports, so if those grow, this
        // sum must follow or the last item is cut off.
        place (std::move (menu), { 340, 278, 200, 8 + 6 * 22 + 11 });
    }

    void buildButtonsAndBars()
    {
        caption ("Toggle buttons, text buttons (off, on)", { 10, 360, 300, 14 });
        auto toggleOff = std::make_unique<juce::ToggleButton> ("Sync");
        place (std::move (toggleOff), { 10, 376, 90, 22 });
        auto toggleOn = std::make_unique<juce::ToggleButton> ("Retrigger");
        toggleOn->setToggleState (true, juce::dontSendNotification);
        place (std::move (toggleOn), { 100, 376, 110, 22 });
        auto text = std::make_unique<juce::TextButton> ("Reset");
        place (std::move (text), { 220, 376, 70, 24 });
        auto textOn = std::make_unique<juce::TextButton> ("Solo");
        textOn->setClickingTogglesState (true);
        textOn->setToggleState (true, juce::dontSendNotification);
        place (std::move (textOn), { 296, 376, 70, 24 });

        caption ("Scroll bars", { 560, 262, 190, 14 });
        auto vertical = std::make_unique<juce::ScrollBar> (true);
        vertical->setAutoHide (false);
        // Limits before the current range: a new scroll bar runs from 0 to 1, and the range set
        // next would be squeezed into that. The thumb then covers 20 to 50, as the second argument
        // is a size and not an end.
        vertical->setRangeLimits (0.0, 100.0);
        vertical->setCurrentRange (20.0, 30.0);
        place (std::move (vertical), { 560, 278, 8, 120 });
        auto horizontal = std::make_unique<juce::ScrollBar> (false);
        horizontal->setAutoHide (false);
        horizontal->setRangeLimits (0.0, 100.0);
        horizontal->setCurrentRange (40.0, 25.0);
        place (std::move (horizontal), { 580, 278, 160, 12 });

        caption ("Tab bar", { 10, 410, 200, 14 });
        auto tabs = std::make_unique<juce::TabbedButtonBar> (juce::TabbedButtonBar::TabsAtTop);
        tabs->addTab ("Filter", juce::Colours::transparentBlack, -1);
        tabs->addTab ("Envelope", juce::Colours::transparentBlack, -1);
        tabs->addTab ("LFO", juce::Colours::transparentBlack, -1);
        // The middle tab, so the front tab has a neighbour on each side. false sends no change
        // message.
        tabs->setCurrentTabIndex (1, false);
        place (std::move (tabs), { 10, 426, 300, 28 });

        caption ("Table header, sorted by Name", { 330, 430, 240, 14 });
        auto header = std::make_unique<juce::TableHeaderComponent>();
        header->addColumn ("Name", 1, 120);
        header->addColumn ("Category", 2, 100);
        header->setSortColumnId (1, true);
        place (std::move (header), { 330, 446, 220, 24 });

        caption ("Level meter 0.6, corner resizer", { 10, 470, 300, 14 });
        auto meter = std::make_unique<PaintedBy>();
        meter->painter = [] (juce::Graphics& g, LookAndFeel_KR& lf, juce::Component& c)
        { lf.drawLevelMeter (g, c.getWidth(), c.getHeight(), 0.6f); };
        place (std::move (meter), { 10, 486, 166, 20 });
        auto resizer = std::make_unique<PaintedBy>();
        resizer->painter = [] (juce::Graphics& g, LookAndFeel_KR& lf, juce::Component& c)
        { lf.drawCornerResizer (g, c.getWidth(), c.getHeight(), false, false); };
        place (std::move (resizer), { 190, 486, 16, 16 });

        caption ("Label, text editor", { 330, 480, 240, 14 });
        auto label = std::make_unique<juce::Label> ("label", "Label text");
        place (std::move (label), { 330, 496, 100, 20 });
        // Text takes its colour when inserted: insert it under the look-and-feel.
        auto& editor = place (std::make_unique<juce::TextEditor>(), { 440, 496, 120, 22 });
        editor.setText ("Editor text", false);
    }

    // Declared before owned, as is the parameter: members are destroyed in reverse order, so the
    // components would go first even without the destructor's call.
    LookAndFeel_KR lookAndFeel;
    PluginParameter cutoff { "cutoff", "Cutoff", "Hz", 1001, 20.0f, 2000.0f, 440.0f };
    std::vector<std::unique_ptr<juce::Component>> owned;
};

TEST (ControlsSheet, DarkAndLightThemeAtScaleOneAndTwo)
{
    krtest::PngSheet sheet ("controls-sheet", 2);

    for (const float scale : { 1.0f, 2.0f })
    {
        for (const int theme : { 0, 16 })
        {
            Gallery gallery (theme);
            const auto image = krtest::paintToImage (gallery, scale);
            // The one automatic check on the picture itself: it catches a blank image, and the
            // rest is left to the eye.
            EXPECT_FALSE (krtest::isOneColour (image));
            // Gives "theme 0, scale 1" on the sheet. For the file name the comma and space become
            // a hyphen and the other spaces go: controls-theme0-scale1.
            const auto name = "theme " + juce::String (theme) + ", scale " + juce::String ((int) scale);
            sheet.add (name, image);
            krtest::writePng (image, "controls-" + name.replace (", ", "-").replace (" ", ""));
        }
    }

    // One knob up close, for the details of ring, arc, knob and texts.
    for (const int theme : { 0, 16 })
    {
        LookAndFeel_KR lookAndFeel;
        lookAndFeel.setTheme (theme);
        PluginParameter parameter ("cutoff", "Cutoff", "Hz", 1001, 20.0f, 2000.0f, 1200.0f);
        PluginParameterSlider knob (&parameter);
        // This knob has no gallery as parent to inherit from, so it is given the look-and-feel
        // directly, and lets go of it before the loop body ends and destroys both.
        knob.setLookAndFeel (&lookAndFeel);
        knob.setBounds (0, 0, 60, 80);
        krtest::writePng (krtest::paintToImage (knob, 4.0f), "controls-knob-theme" + juce::String (theme) + "-scale4");
        knob.setLookAndFeel (nullptr);
    }

    // Written once all images are added; on failure the message names the path.
    const auto file = sheet.write();
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
}
} // namespace
