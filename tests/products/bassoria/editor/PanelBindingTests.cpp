// Bindings, menus, popup sliders, folding and unfold requests of the
// oscillator, noise and filter panels, against a real processor.
#include "PanelTestSupport.h"

#include <bassoria/editor/VCFPanel.h>
#include <bassoria/editor/VCNPanel.h>
#include <bassoria/editor/LoudnessIcon.h>
#include <bassoria/editor/VCOPanel.h>

#include <ImageProbe.h>

using namespace paneltest;

namespace
{
// Builds three oscillator panels, a noise panel and a filter panel on one processor and puts them
// into the recording host's editor. Tests mostly write a parameter, pump so that the widgets catch
// up, act on a button, menu or popup slider, and read the parameter or widget back. Requests to
// unfold another section end up in host.requests, which is cleared where a test needs a fresh
// start. A Panels object is made inside a test body, so it is gone before the fixture whose
// processor and host it refers to.
struct Panels
{
    explicit Panels (PanelFixture& f)
    {
        for (int v = 0; v < 3; ++v)
            vco.push_back (std::make_unique<VCOPanel> (f.processor, v, f.host));
        vcn = std::make_unique<VCNPanel> (f.processor, 0, f.host);
        vcf = std::make_unique<VCFPanel> (f.processor, f.host);
        // The host's editor doesn't own its children. A JUCE component leaves its parent when it
        // is deleted, so the panels can go first without leaving a stale child behind.
        for (int v = 0; v < 3; ++v)
            f.host.editor.addAndMakeVisible (*vco[(size_t) v]);
        f.host.editor.addAndMakeVisible (*vcn);
        f.host.editor.addAndMakeVisible (*vcf);
    }

    // Held by pointer because components can't be copied or moved; their addresses also stay the
    // same while the vector grows.
    std::vector<std::unique_ptr<VCOPanel>> vco;
    std::unique_ptr<VCNPanel> vcn;
    std::unique_ptr<VCFPanel> vcf;
};

using PanelBindings = PanelFixture;

// Lists the ids in slider order. A knob without a popup window gives an empty list, and sliders
// without a parameter are left out.
std::vector<juce::String> popupSliderIds (PluginParameterPopupSliderWidget& knob)
{
    std::vector<juce::String> ids;
    if (auto* window = knob.getKnob().getPopupWindow())
        for (int i = 0; i < window->getNumSliders(); ++i)
            if (auto* p = window->getSlider (i)->getParameter())
                ids.push_back (p->getParameterID());
    return ids;
}
} // namespace

TEST_F (PanelBindings, ToggleClicksWriteTheirSteps)
{
    Panels panels (*this);
    auto& vco2 = *panels.vco[1];

    struct Case
    {
        const char* why;
        const char* parameter;
        int before;
        juce::Button* button;
        int after;
    };
    // Waveform and filter buttons treat a click on a lit button differently: square at step 1
    // stays at 1, while LP at step 2 falls back to 0. LP from step 3 gives 2 rather than 0,
    // because LPF24 doesn't count as LP being lit.
    const Case cases[] = {
        { "VCO 2 enable on", "V1VCO2Enabl", 0, vco2.enableButton.get(), 1 },
        { "VCO 2 enable off", "V1VCO2Enabl", 1, vco2.enableButton.get(), 0 },
        { "sine selects step 14", "V1VCO2Wavef", 0, vco2.sineButton.get(), 14 },
        { "triangle selects step 0 (Saw in the menu)", "V1VCO2Wavef", 14, vco2.triangleButton.get(), 0 },
        { "square selects step 1", "V1VCO2Wavef", 0, vco2.squareButton.get(), 1 },
        { "a lit radio button stays", "V1VCO2Wavef", 1, vco2.squareButton.get(), 1 },
        { "stereo on", "V1VCO2Stereo", 0, vco2.stereoButton.get(), 1 },
        { "phase reset on", "V1VCO2Reset", 0, vco2.resetButton.get(), 1 },
        { "loudness on", "V1VCO2Loudn", 0, vco2.loudnessButton.get(), 1 },
        { "sync on", "V1VCO2Sync", 0, vco2.syncButton.get(), 1 },
        { "VCN stereo on", "V1VCN1Stereo", 0, panels.vcn->stereoButton.get(), 1 },
        { "LP on from passthrough gives LPF18", "V1VCFConfg", 0, panels.vcf->lowPassButton.get(), 2 },
        { "LP lit goes to passthrough", "V1VCFConfg", 2, panels.vcf->lowPassButton.get(), 0 },
        { "LP from LPF24 gives LPF18", "V1VCFConfg", 3, panels.vcf->lowPassButton.get(), 2 },
        { "BP gives BPF12", "V1VCFConfg", 0, panels.vcf->bandPassButton.get(), 10 },
        { "HP gives HPF18", "V1VCFConfg", 0, panels.vcf->highPassButton.get(), 19 },
        { "HP lit goes to passthrough", "V1VCFConfg", 19, panels.vcf->highPassButton.get(), 0 },
        { "supercharge on", "V1VCFSuper", 0, panels.vcf->superchargeButton.get(), 1 },
        { "non-linear model on", "V1VCFNLType", 0, panels.vcf->nonLinearButton.get(), 1 },
        { "note tracking on", "V1VCFNTrck", 0, panels.vcf->noteTrackingButton.get(), 1 },
    };

    for (const auto& c : cases)
    {
        param (c.parameter).setStepIndex ((juce::uint16) c.before);
        // The result of a click depends on whether the button is lit, so it has to show the
        // starting step first.
        pump();
        click (*c.button);
        EXPECT_EQ (param (c.parameter).getStepIndex(), c.after) << c.why;
    }
}

TEST_F (PanelBindings, TypeButtonsLightForTheirStepsOnly)
{
    Panels panels (*this);
    auto& vcf = *panels.vcf;
    auto& vco = *panels.vco[0];

    struct Case
    {
        const char* why;
        const char* parameter;
        int step;
        juce::Button* lit; // null: none of the group
    };
    // A button stands for one exact step, not for a family: HPF18 (step 19) lights HP but HPF12
    // (step 18) doesn't. Steps that are reachable through the menu alone leave their whole group
    // dark.
    const Case cases[] = {
        { "LPF18 lights LP", "V1VCFConfg", 2, vcf.lowPassButton.get() },
        { "BPF12 lights BP", "V1VCFConfg", 10, vcf.bandPassButton.get() },
        { "HPF18 lights HP", "V1VCFConfg", 19, vcf.highPassButton.get() },
        { "HPF12 lights none", "V1VCFConfg", 18, nullptr },
        { "a step past the known types lights none", "V1VCFConfg", 40, nullptr },
        { "Saw (step 0) lights the triangle symbol", "V1VCO1Wavef", 0, vco.triangleButton.get() },
        { "Triangle split (step 19) lights none", "V1VCO1Wavef", 19, nullptr },
        { "Sine lights Sin", "V1VCO1Wavef", 14, vco.sineButton.get() },
    };

    for (const auto& c : cases)
    {
        param (c.parameter).setStepIndex ((juce::uint16) c.step);
        pump();
        const bool filter = juce::String (c.parameter) == "V1VCFConfg";
        std::vector<juce::Button*> group;
        if (filter)
            group = { vcf.lowPassButton.get(), vcf.bandPassButton.get(), vcf.highPassButton.get() };
        else
            group = { vco.sineButton.get(), vco.triangleButton.get(), vco.squareButton.get() };
        // Each button is compared with the expected one, so a null entry demands that every button
        // of the group is off.
        for (auto* b : group)
            EXPECT_EQ (b->getToggleState(), b == c.lit) << c.why << ": " << b->getButtonText();
    }
}

TEST_F (PanelBindings, MenusNameAndNumberTheirItems)
{
    Panels panels (*this);

    const auto vcoMenu = walkMenu (*panels.vco[0]->waveformMenu);
    // An assertion rather than an expectation, as the loop below indexes four groups.
    ASSERT_EQ (vcoMenu.size(), 4u);
    const char* vcoGroups[] = { "Saw", "Saw half", "Square", "Other" };
    // 14 + 5 + 6 + 6 = 31 waveforms.
    const size_t vcoSizes[] = { 14, 5, 6, 6 };
    for (size_t g = 0; g < 4; ++g)
    {
        EXPECT_EQ (vcoMenu[g].text, vcoGroups[g]);
        EXPECT_TRUE (vcoMenu[g].isSubmenu);
        EXPECT_EQ (vcoMenu[g].children.size(), vcoSizes[g]) << vcoGroups[g];
    }
    EXPECT_EQ (vcoMenu[0].children[0].text, "Saw");
    EXPECT_EQ (vcoMenu[0].children[0].id, 1);
    EXPECT_EQ (vcoMenu[0].children[3].text, "Saw full pls B");
    // Fourth in its group but id 21, so step 20: the groups order the waveforms by kind, and the
    // id alone carries the step.
    EXPECT_EQ (vcoMenu[0].children[3].id, 21);
    EXPECT_EQ (vcoMenu[3].children[5].text, "Triangle split");
    EXPECT_EQ (vcoMenu[3].children[5].id, 20);

    const auto noiseMenu = walkMenu (*panels.vcn->noiseMenu);
    ASSERT_EQ (noiseMenu.size(), 4u);
    EXPECT_EQ (noiseMenu[0].text, "Bandpass");
    EXPECT_EQ (noiseMenu[0].children.size(), 4u);
    EXPECT_EQ (noiseMenu[1].text, "Lowpass");
    EXPECT_EQ (noiseMenu[2].text, "Highpass");
    EXPECT_FALSE (noiseMenu[3].isSubmenu);
    EXPECT_EQ (noiseMenu[3].text, "White") << "White stands at the top level after the submenus";
    // Step 0 has id 1, since JUCE keeps 0 for a menu closed without a choice.
    EXPECT_EQ (noiseMenu[3].id, 1);

    const auto vcfMenu = walkMenu (*panels.vcf->typeMenu);
    ASSERT_EQ (vcfMenu.size(), 5u);
    const char* vcfGroups[] = { "Lowpass", "Highpass", "Bandpass", "Notch" };
    // 8 + 3 + 5 + 4 = 20 types in submenus; with Passthrough at the top level that makes 21.
    const size_t vcfSizes[] = { 8, 3, 5, 4 };
    for (size_t g = 0; g < 4; ++g)
    {
        EXPECT_EQ (vcfMenu[g].text, vcfGroups[g]);
        EXPECT_EQ (vcfMenu[g].children.size(), vcfSizes[g]) << vcfGroups[g];
    }
    EXPECT_EQ (vcfMenu[1].children[0].text, "HPF12");
    EXPECT_EQ (vcfMenu[1].children[0].id, 19) << "item id = position + 1 = 18 + 1";
    EXPECT_EQ (vcfMenu[4].text, "Passthrough");
    EXPECT_EQ (vcfMenu[4].id, 1);
}

TEST_F (PanelBindings, MenuChoicesWriteStepIdMinusOne)
{
    Panels panels (*this);
    struct Case
    {
        const char* why;
        PluginParameterPopupMenu* dropDown;
        const char* parameter;
        int itemId;
        int step;
    };
    const Case cases[] = {
        { "Triangle split", panels.vco[0]->waveformDropDown.get(), "V1VCO1Wavef", 20, 19 },
        { "Saw", panels.vco[0]->waveformDropDown.get(), "V1VCO1Wavef", 1, 0 },
        { "White", panels.vcn->noiseDropDown.get(), "V1VCN1Wavef", 1, 0 },
        { "HP12dB", panels.vcn->noiseDropDown.get(), "V1VCN1Wavef", 7, 6 },
        { "HPF12", panels.vcf->typeDropDown.get(), "V1VCFConfg", 19, 18 },
    };
    for (const auto& c : cases)
    {
        // None of the rows expects step 5, so a choice that writes nothing can't pass.
        param (c.parameter).setStepIndex (5);
        // The item id goes in and the step is one less: 20 selects step 19, 1 selects step 0.
        c.dropDown->selectItem (c.itemId);
        pump();
        EXPECT_EQ (param (c.parameter).getStepIndex(), c.step) << c.why;
    }
}

TEST_F (PanelBindings, KnobPopupSlidersInOrder)
{
    Panels panels (*this);
    auto& vco = *panels.vco[1];
    auto& vcf = *panels.vcf;

    using Ids = std::vector<juce::String>;
    // Comparing whole vectors checks number, order and spelling at once. The order matters beyond
    // looks, since the section link test addresses these sliders by index.
    EXPECT_EQ (popupSliderIds (*vco.tuneKnob),
               (Ids { "V1LFO1VCO2Note", "V1LFO2VCO2Note", "V1VCO2LFO1MW2Note", "V1VCO2LFO2MW2Note", "V1Env1VCO2Note",
                      "V1Gat1VCO2Note", "V1VCO2PB2Note", "V1VCO2Rnd2Note" }));
    EXPECT_EQ (popupSliderIds (*vco.pwmKnob),
               (Ids { "V1LFO1VCO2Pwm", "V1LFO2VCO2Pwm", "V1Env1VCO2Pwm", "V1Gat1VCO2PWM", "V1VCO2MW2Pwm", "V1VCO2Vel2Pwm" }));
    EXPECT_EQ (popupSliderIds (*vco.fmKnob),
               (Ids { "V1LFO1VCO2FM", "V1LFO2VCO2FM", "V1Env1VCO2FM", "V1Gat1VCO2FM", "V1VCO2MW2FM", "V1VCO2Vel2FmD", "V1VCO2FMFreq" }));
    EXPECT_EQ (popupSliderIds (*vco.unisonKnob), (Ids { "V1VCO2UniNp", "V1VCO2UnisS" }));
    EXPECT_EQ (popupSliderIds (*vco.punchKnob), (Ids { "V1VCO2Vel2Pun", "V1VCO2PuncT" }));
    EXPECT_EQ (popupSliderIds (*vco.panKnob), (Ids { "V1LFO1VCO2Pan", "V1LFO2VCO2Pan", "V1Env1VCO2Pan", "V1Gat1VCO2Pan" }));
    EXPECT_EQ (popupSliderIds (*vco.levelKnob),
               (Ids { "V1LFO1VCO2Level", "V1LFO2VCO2Level", "V1Env1VCO2Level", "V1Gat1VCO2Level", "V1VCO2Vel2Lev" }));

    auto& vcn = *panels.vcn;
    EXPECT_EQ (popupSliderIds (*vcn.levelKnob),
               (Ids { "V1LFO1VCN1Level", "V1LFO2VCN1Level", "V1Env1VCN1Level", "V1Gat1VCN1Level", "V1VCN1Vel2Lev" }));
    EXPECT_EQ (popupSliderIds (*vcn.panKnob), (Ids { "V1LFO1VCN1Pan", "V1LFO2VCN1Pan", "V1Env1VCN1Pan", "V1Gat1VCN1Pan" }));
    EXPECT_EQ (popupSliderIds (*vcn.tuneKnob), (Ids { "V1VCN1PB2Note", "V1VCN1Rnd2Note" }));
    EXPECT_EQ (popupSliderIds (*vcn.punchKnob), (Ids { "V1VCN1PuncT" }));
    // No popup sliders at all, as with the filter's drive knob below.
    EXPECT_TRUE (popupSliderIds (*vcn.qKnob).empty());

    EXPECT_EQ (popupSliderIds (*vcf.cutoffKnob),
               (Ids { "V1LFO1VCFNote", "V1LFO2VCFNote", "V1Env1VCFNote", "V1Gat1VCFNote", "V1VCFMw2Note", "V1VCFVeloN",
                      "V1VCFCp2Note", "V1VCFRnd2Note" }));
    EXPECT_EQ (popupSliderIds (*vcf.resonanceKnob),
               (Ids { "V1LFO1VCFQ", "V1LFO2VCFQ", "V1Env1VCFQ", "V1Gat1VCFQ", "V1VCFMw2Q", "V1VCFVeloQ", "V1VCFCp2Q" }));
    EXPECT_TRUE (popupSliderIds (*vcf.driveKnob).empty());
}

TEST_F (PanelBindings, PressingASourceSliderSendsItsSectionLink)
{
    Panels panels (*this);
    auto* window = panels.vco[2]->tuneKnob->getKnob().getPopupWindow();
    ASSERT_NE (window, nullptr);

    struct Case
    {
        int slider;
        RecordingHost::Request expected;
    };
    // The indices follow the tune knob's popup order. Sliders 2 and 3 carry an LFO in their id
    // after the oscillator, and they link to that LFO just as 0 and 1 do.
    const Case cases[] = { { 0, { "lfo", 0 } }, { 1, { "lfo", 1 } }, { 2, { "lfo", 0 } }, { 3, { "lfo", 1 } },
                           { 4, { "env", 0 } }, { 5, { "gate", 0 } } };
    for (const auto& c : cases)
    {
        // Cleared for each slider, so the one request found must come from this press.
        host.requests.clear();
        auto* slider = window->getSlider (c.slider);
        // Calling an empty std::function throws, so the test stops here if no handler is set.
        ASSERT_TRUE (slider->onMouseDown != nullptr) << c.slider;
        slider->onMouseDown();
        ASSERT_EQ (host.requests.size(), 1u);
        EXPECT_EQ (host.requests[0], c.expected) << slider->getName();
    }
    EXPECT_TRUE (window->getSlider (6)->onMouseDown == nullptr) << "PB has no section";
}

TEST_F (PanelBindings, OscillatorOneSyncIsBoundButNeverShown)
{
    Panels panels (*this);
    for (int v = 0; v < 3; ++v)
    {
        auto& sync = *panels.vco[(size_t) v]->syncButton;
        // Compares addresses: the button must be bound to this very parameter object, not to one
        // of equal value.
        EXPECT_EQ (sync.getParameter(), &param ("V1VCO" + juce::String (v + 1) + "Sync"));
        // The first oscillator's button exists and is bound but has no place in its panel; the
        // other two are children of theirs.
        EXPECT_EQ (sync.getParentComponent() == panels.vco[(size_t) v].get(), v > 0) << v;
    }
}

TEST_F (PanelBindings, ReleasesOnTheFreeAreaAskToUnfold)
{
    Panels panels (*this);
    const int u = 19;
    for (auto& p : panels.vco)
    {
        p->setSizeUnit (u);
        // 28 * 19 = 532 wide and 3 * 19 / 2 = 28 high in integer division, so the release at (200,
        // 5) falls inside the panel.
        p->setBounds (0, 0, 28 * u, 3 * u / 2);
    }
    panels.vcn->setSizeUnit (u);
    panels.vcn->setBounds (0, 0, 28 * u, 3 * u / 2);

    panels.vco[2]->mouseUp (mouseEvent (*panels.vco[2], { 200.0f, 5.0f }));
    panels.vcn->mouseUp (mouseEvent (*panels.vcn, { 200.0f, 5.0f }));
    // Stops before the two lookups below if a request is missing.
    ASSERT_EQ (host.requests.size(), 2u);
    EXPECT_EQ (host.requests[0], (RecordingHost::Request { "vco", 2 }));
    EXPECT_EQ (host.requests[1], (RecordingHost::Request { "vcn", 0 }));

    // A release on a child reaches the panel as a parent listener would see
    // it: the event's component is the child, and nothing is asked.
    host.requests.clear();
    auto& child = *panels.vco[0]->enableButton;
    panels.vco[0]->mouseUp (mouseEvent (child, { 2.0f, 2.0f }));
    EXPECT_TRUE (host.requests.empty());
}

TEST_F (PanelBindings, FoldedPanelPaintsOnlyItsHeader)
{
    Panels panels (*this);
    auto& panel = *panels.vco[0];
    const int u = 19;
    panel.setSizeUnit (u);

    // 38 and 39 pixels: a panel counts as unfolded only above two units, so one pixel makes the
    // difference.
    for (const int height : { 2 * u, 2 * u + 1 })
    {
        // Each pass starts from a height of 171, so the tested height is always reached by a real
        // resize.
        panel.setBounds (0, 0, 500, 9 * u);
        panel.setSize (500, height);
        // Paint the panel alone (no children) to see its own header and body.
        juce::Image image (juce::Image::ARGB, 500, height, true);
        {
            juce::Graphics g (image);
            // Calling paint directly leaves out the children, which JUCE paints in a separate
            // pass.
            panel.paint (g);
        }
        const auto background = lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
        // Two rows above the bottom edge. The image starts out transparent, so a match with the
        // background colour means the folded panel filled this area itself.
        const auto body = image.getPixelAt (250, height - 2);
        EXPECT_EQ (panel.isUnfolded(), height > 2 * u);
        if (height == 2 * u)
            EXPECT_TRUE (krtest::coloursMatch (body, background, 1)) << "folded: the body stays background";
        else
            EXPECT_FALSE (krtest::coloursMatch (body, background, 1)) << "unfolded: the body is drawn";
    }
}

TEST_F (PanelBindings, ResponseGraphOnlyInATallFilterPanel)
{
    Panels panels (*this);
    auto& vcf = *panels.vcf;
    const int u = 19;
    vcf.setSizeUnit (u);

    struct Case
    {
        int height;
        bool graph;
        int knobRow;
    };
    // The graph appears above 20 units, that is from 381 pixels on. Without it the knobs start at
    // 5 * 19 / 2 = 47. At 381 the graph is 5 * 381 / 18 = 105 high and the knobs start at 105 + 38
    // = 143; at 570 these are 158 and 196. The division truncates, so multiplying first matters.
    const Case cases[] = { { 20 * u, false, 5 * u / 2 }, { 20 * u + 1, true, 5 * (20 * u + 1) / 18 + 2 * u }, { 30 * u, true, 5 * 30 * u / 18 + 2 * u } };
    for (const auto& c : cases)
    {
        vcf.setBounds (0, 0, 24 * u, c.height);
        EXPECT_EQ (vcf.responseGraph->isVisible(), c.graph) << c.height;
        EXPECT_EQ (vcf.cutoffKnob->getY(), c.knobRow) << c.height;
        if (c.graph)
            EXPECT_EQ (vcf.responseGraph->getBounds(), juce::Rectangle<int> (0, 3 * u / 2, 24 * u, 5 * c.height / 18));
    }
}

TEST_F (PanelBindings, OscillatorLayoutAtUnit19)
{
    Panels panels (*this);
    auto& p = *panels.vco[1];
    const int u = 19, W = 600;
    p.setSizeUnit (u);
    p.setBounds (0, 0, W, 9 * u);

    EXPECT_EQ (p.enableButton->getBounds(), juce::Rectangle<int> (4, 4, 57, 19));
    EXPECT_EQ (p.sineButton->getBounds(), juce::Rectangle<int> (71, 4, 19, 19));
    EXPECT_EQ (p.triangleButton->getBounds(), juce::Rectangle<int> (99, 4, 19, 19));
    EXPECT_EQ (p.waveformDropDown->getBounds(), juce::Rectangle<int> (166, 4, 114, 19));
    // x = 558 and a width of 38 end at 596, which leaves the same margin of 4 on the right as the
    // enable button has on the left.
    EXPECT_EQ (p.syncButton->getBounds(), juce::Rectangle<int> (W - 42, 4, 38, 19));
    // l = 600 - 399 = 201: x0 = 14, step 28 + 57 = 85.
    EXPECT_EQ (p.tuneKnob->getBounds(), juce::Rectangle<int> (14, 47, 57, 95));
    // The level knob is the seventh, so six steps of 85 put it at 524, and it ends at 581 within
    // the width of 600.
    EXPECT_EQ (p.levelKnob->getBounds(), juce::Rectangle<int> (14 + 6 * 85, 47, 57, 95));
}

TEST_F (PanelBindings, LoudnessButtonCarriesTheGreyIcon)
{
    Panels panels (*this);
    const auto* icon = panels.vco[0]->loudnessButton->getSymbolDrawable();
    ASSERT_NE (icon, nullptr);
    // Style 2 recolours the grey, so the button relies on the icon being drawn in exactly that
    // colour.
    EXPECT_EQ (panels.vco[0]->loudnessButton->getSymbolStyle(), 2);

    // Drawn alone, the icon's pixels are the grey that style 2 recolours.
    auto drawable = LoudnessIcon::createDrawable();
    ASSERT_NE (drawable, nullptr);
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (image);
        drawable->drawWithin (g, { 0.0f, 0.0f, 100.0f, 100.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
    int grey = 0, other = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Leaves out the empty area and the soft edges, so just the solid pixels are judged by
            // colour.
            if (c.getAlpha() < 250)
                continue;
            (krtest::coloursMatch (c.withAlpha ((juce::uint8) 255), juce::Colour (0xff808080), 3) ? grey : other)++;
        }
    // Needs a fair number of grey pixels, because an icon that draws nothing would also have no
    // pixel of another colour.
    EXPECT_GT (grey, 200);
    EXPECT_EQ (other, 0);
}
