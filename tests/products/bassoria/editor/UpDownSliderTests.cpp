// The up/down slider's layout in the size unit and its step buttons.
#include "PanelTestSupport.h"

#include <bassoria/editor/PluginParameterUpDownSlider.h>

using namespace paneltest;

using UpDownSlider = PanelFixture;

TEST_F (UpDownSlider, LayoutAtUnit19)
{
    PluginParameterUpDownSlider slider (&param ("BPM"), "BPM");
    // A size alone lays out nothing, and neither does the unit 0 set below; the children keep
    // empty bounds until a positive unit arrives.
    slider.setSize (172, 19);
    EXPECT_EQ (slider.getNumLayouts(), 0);
    EXPECT_TRUE (slider.getSlider().getBounds().isEmpty()) << "nothing before a positive unit";
    slider.setSizeUnit (0);
    EXPECT_TRUE (slider.getMinusButton().getBounds().isEmpty());

    slider.setSizeUnit (19);
    // The buttons are one unit square at either end, so plus starts at 172 - 19 = 153. Half a
    // unit, 9 px, separates each from the slider: it starts at 19 + 9 = 28 and is 172 - 2 * 28 =
    // 116 wide. The text box takes 3 units.
    EXPECT_EQ (slider.getMinusButton().getBounds(), juce::Rectangle<int> (0, 0, 19, 19));
    EXPECT_EQ (slider.getPlusButton().getBounds(), juce::Rectangle<int> (153, 0, 19, 19));
    EXPECT_EQ (slider.getSlider().getBounds(), juce::Rectangle<int> (28, 0, 116, 19));
    EXPECT_EQ (slider.getSlider().getTextBoxWidth(), 57);
    EXPECT_EQ (slider.getSlider().getTextBoxPosition(), juce::Slider::TextBoxAbove);

    const int layouts = slider.getNumLayouts();
    slider.setSizeUnit (19);
    EXPECT_EQ (slider.getNumLayouts(), layouts) << "the same unit again lays out nothing";
}

TEST_F (UpDownSlider, ButtonsStepAndMinusDisablesAtTheMinimum)
{
    auto& bpm = param ("BPM");
    PluginParameterUpDownSlider slider (&bpm, "BPM");
    slider.setSize (172, 19);
    slider.setSizeUnit (19);

    // One step above the minimum, so a single click on minus reaches 50. The pump() after that
    // click lets the buttons see the new value before their enablement is checked.
    bpm.setRealValue (51.0f);
    pump();
    click (slider.getMinusButton());
    EXPECT_EQ (bpm.getRealValue(), 50.0f);
    pump();
    EXPECT_FALSE (slider.getMinusButton().isEnabled()) << "\"-\" is disabled at the minimum";
    EXPECT_TRUE (slider.getPlusButton().isEnabled());
    click (slider.getPlusButton());
    EXPECT_EQ (bpm.getRealValue(), 51.0f);
}

TEST_F (UpDownSlider, TooltipOnAllThree)
{
    // No size or unit is set here, so passing the tooltip on to the three children must not depend
    // on a layout.
    PluginParameterUpDownSlider slider (&param ("BPM"), "BPM");
    slider.setTooltip ("tempo");
    EXPECT_EQ (slider.getSlider().getTooltip(), "tempo");
    EXPECT_EQ (slider.getMinusButton().getTooltip(), "tempo");
    EXPECT_EQ (slider.getPlusButton().getTooltip(), "tempo");
}
