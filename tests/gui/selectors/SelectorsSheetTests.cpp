// A sheet of the selectors for a person to look at, in a dark (0) and a light
// (16) theme at scale 1 and 2: selectors with both arrows, with one arrow and
// editing; an open list below and one above, with the hover band, the tick and
// a shortened long text; a tab component with its front tab.
#include "SelectorTestSupport.h"

#include <gui/selectors/ItemSelector.h>
#include <gui/selectors/PluginParameterTabComponent.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <gtest/gtest.h>

using namespace selectortest;

namespace
{
class SheetSelector : public ItemSelector
{
public:
    using ItemSelector::ItemSelector;

    void withoutIncrement()
    {
        showIncrement = false;
        updateArrowButtons();
        repaint();
    }
};

/** The scene: a popup parent on the desktop (so the list casts its shadow). */
class Scene : public juce::Component
{
public:
    explicit Scene (int theme)
    {
        lookAndFeel.setTheme (theme);
        setLookAndFeel (&lookAndFeel);
        setOpaque (true);
        onDesktop = std::make_unique<krtest::ScopedOnDesktop> (*this, juce::Rectangle<int> (0, 0, 520, 440));

        for (auto* s : { &bothArrows, &oneArrow, &editing, &listBelow, &listAbove })
            addAndMakeVisible (s);

        const juce::StringArray programs { "Init", "Deep sub", "Round bass", "Acid line", "Wobble",
                                           "A very long program name that does not fit the list", "Pluck", "Growl" };
        for (auto* s : { &bothArrows, &oneArrow, &editing, &listBelow })
            for (int i = 0; i < programs.size(); ++i)
                s->setItemText (programs[i], i);
        for (int i = 0; i < 4; ++i)
            listAbove.setItemText ("Scale " + juce::String (100 + 25 * i) + " %", i);

        bothArrows.setBounds (30, 30, 200, 20);
        bothArrows.selectItem (2);
        oneArrow.setBounds (30, 70, 200, 20);
        oneArrow.withoutIncrement();
        oneArrow.selectItem (3);
        oneArrow.setJustification (juce::Justification::centredLeft);
        editing.setBounds (30, 110, 200, 20);
        editing.enableTextEditing();
        editing.selectItem (4);
        editing.setEditing (true);

        listBelow.setBounds (290, 30, 200, 20);
        listBelow.selectItem (5);
        listBelow.showPopup (true);
        listBelow.getListBox().selectRow (2); // the hover band, apart from the tick

        listAbove.setBounds (290, 410, 200, 20);
        listAbove.selectItem (1);
        listAbove.showPopup (true);
        listAbove.getListBox().selectRow (3);

        addAndMakeVisible (tabs);
        tabs.setBounds (30, 170, 230, 180);
        tabs.setTabBarDepth (30);
        for (int i = 0; i < 2; ++i)
        {
            auto* page = new PluginParameterTabComponent::ContentComponent();
            auto* label = new juce::Label ({}, "Curve " + juce::String (i + 1));
            label->setBounds (20, 20, 120, 20);
            page->addAndMakeVisible (label);
            pages.add (page);
            tabs.addTab (juce::String (i + 1), juce::Colours::transparentBlack, page, false);
        }
        tabs.setCurrentTabIndex (1);
        tabs.setBounds (30, 170, 231, 180); // a resize ends the page's fade-in
    }

    ~Scene() override
    {
        // Closing an open list fades it with a proxy, which needs a display:
        // take the lists off directly.
        removeChildComponent (&listBelow.getListBox());
        removeChildComponent (&listAbove.getListBox());
        tabs.clearTabs();
        for (auto* page : pages)
            page->deleteAllChildren();
        onDesktop.reset();
        removeAllChildren();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (findColour (LookAndFeel_KR::backgroundColourId)); }

    LookAndFeel_KR lookAndFeel;
    SheetSelector bothArrows { nullptr, this }, oneArrow { nullptr, this }, editing { nullptr, this };
    SheetSelector listBelow { nullptr, this }, listAbove { nullptr, this };
    PluginParameterTabComponent tabs { juce::TabbedButtonBar::TabsAtLeft };
    juce::OwnedArray<juce::Component> pages;

private:
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
};
} // namespace

TEST (SelectorsSheet, DarkAndLightThemesAtScaleOneAndTwo)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        krtest::PngSheet sheet ("selectors-scale-" + juce::String ((int) scale), 2);

        for (const int theme : { 0, 16 })
        {
            Scene scene (theme);
            const auto image = krtest::paintToImage (scene, scale);
            sheet.add ("theme " + juce::String (theme) + ", scale " + juce::String ((int) scale), image);

            const auto background = scene.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
            const auto panel = scene.lookAndFeel.findColour (LookAndFeel_KR::panelColourId);

            // The list below starts one row under its control, the one above ends
            // above its control; both are as wide as the control.
            EXPECT_EQ (scene.listBelow.getListBox().getBounds(), juce::Rectangle<int> (290, 58, 200, 230));
            EXPECT_EQ (scene.listAbove.getListBox().getBounds(), juce::Rectangle<int> (290, 292, 200, 118));

            // Inside the list frame, right of the text: the panel colour of the list.
            EXPECT_TRUE (krtest::pixelMatches (image, 480.0f, 62.0f + 6 * 28.0f, panel, 2, scale));
            // Between the controls: the scene background.
            EXPECT_TRUE (krtest::pixelMatches (image, 260.0f, 10.0f, background, 2, scale));
        }

        EXPECT_TRUE (sheet.write().existsAsFile());
    }
}
