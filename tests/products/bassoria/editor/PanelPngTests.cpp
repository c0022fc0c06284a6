// Every panel and both popups at u = 19, dark and light theme, scale 1 and 2,
// written as PNG sheets for a person to look at (build/gui-png/bassoria-*.png).
#include "PanelTestSupport.h"

#include <bassoria/editor/ArpeggiatorPanel.h>
#include <bassoria/editor/BassoriaEditorSettingsPanel.h>
#include <bassoria/editor/EnvPanel.h>
#include <bassoria/editor/GatePanel.h>
#include <bassoria/editor/LFOPanel.h>
#include <bassoria/editor/PatternPresets.h>
#include <bassoria/editor/VCFPanel.h>
#include <bassoria/editor/VCNPanel.h>
#include <bassoria/editor/VCOPanel.h>

#include <ImageProbe.h>
#include <PngSheet.h>

using namespace paneltest;

namespace
{
// Tries the theme indices in ascending order on a look-and-feel of its own, so the fixture's theme
// stays as it was. If no theme is light the result is 0, and both theme passes below then draw
// theme 0 under the same sheet names.
int firstLightTheme()
{
    LookAndFeel_Bassoria lf;
    for (int t = 0; t < LookAndFeel_KR::numThemes; ++t)
    {
        lf.setTheme (t);
        if (! lf.isDarkTheme())
            return t;
    }
    return 0;
}

using PanelPngs = PanelFixture;
} // namespace

TEST_F (PanelPngs, EveryPanelAndPopup)
{
    const int u = 19;
    // The parameters get their values before the panels are constructed on the processor. No
    // pump() runs in this test, so nothing here waits for change messages to reach the widgets.
    param ("V1VCO1Enabl").setStepIndex (1);
    param ("V1VCO2Loudn").setStepIndex (1);
    param ("V1VCFConfg").setStepIndex (2);
    param ("V1VCFQ").setRealValue (60.0f);
    param ("Gat1Enable").setStepIndex (1);
    param ("Gat1Length").setRealValue (16.0f);
    PatternPresets::applyGatePattern (processor, 16);

    VCOPanel vco1 (processor, 0, host), vco2 (processor, 1, host);
    VCNPanel vcn (processor, 0, host);
    VCFPanel vcfTall (processor, host), vcfShort (processor, host);
    LFOPanel lfo (processor, 0, host);
    EnvPanel env (processor, 0, host);
    GatePanel gate (processor, 0, host);
    BassoriaEditor::SettingsPanel settings (processor, host);
    ArpeggiatorPanel arp (processor, host);

    struct Item
    {
        const char* name;
        juce::Component* component;
        juce::Rectangle<int> bounds;
    };
    // Sizes are whole multiples of u, so 24 * u is 456 px and 9 * u is 171 px. The folded height 3
    // * u / 2 is integer arithmetic: 57 / 2 gives 28 px. The entries only point at the panels
    // above, which outlive the array.
    const Item items[] = {
        { "VCO 1", &vco1, { 0, 0, 24 * u, 9 * u } },
        { "VCO 2 folded", &vco2, { 0, 0, 24 * u, 3 * u / 2 } },
        { "VCN", &vcn, { 0, 0, 24 * u, 9 * u } },
        { "VCF with graph", &vcfTall, { 0, 0, 16 * u, 30 * u } },
        { "VCF at 20u", &vcfShort, { 0, 0, 16 * u, 20 * u } },
        { "LFO 1", &lfo, { 0, 0, 17 * u, 9 * u } },
        { "Env", &env, { 0, 0, 17 * u, 9 * u } },
        { "Gate", &gate, { 0, 0, 17 * u, 9 * u } },
    };

    // The popups get no setBounds() call: setSizeUnit() places them within the editor, so the
    // editor needs its size, and the popups their parent, before the unit is set.
    host.editor.setSize (1300, 740);
    for (const auto& item : items)
    {
        host.editor.addAndMakeVisible (item.component);
        item.component->setBounds (item.bounds);
        // The items are held as plain components, so the cast finds those that take a size unit;
        // anything else would keep just its bounds.
        if (auto* panel = dynamic_cast<FoldingPanel*> (item.component))
            panel->setSizeUnit (u);
    }
    host.editor.addAndMakeVisible (settings);
    host.editor.addAndMakeVisible (arp);
    settings.setSizeUnit (u);
    arp.setSizeUnit (u);
    gate.stepEditor->setHighlightedStep (3);

    const int themes[] = { 0, firstLightTheme() };
    for (const int theme : themes)
    {
        lookAndFeel.setTheme (theme);
        // setTheme() changes the shared look-and-feel object only. This call passes the change
        // down to the editor's children before they are painted.
        host.editor.sendLookAndFeelChange();
        const auto tag = juce::String (lookAndFeel.isDarkTheme() ? "dark" : "light");
        for (const float scale : { 1.0f, 2.0f })
        {
            // Each theme and scale gets its own sheet, for example bassoria-panels-dark-x2; the
            // cast keeps a decimal point out of the name.
            krtest::PngSheet sheet ("bassoria-panels-" + tag + "-x" + juce::String ((int) scale), 3);
            for (const auto& item : items)
            {
                const auto image = krtest::paintToImage (*item.component, scale);
                // The one automatic check on the images: a panel that paints nothing but a single
                // colour fails by name. The popups below are drawn without such a check.
                EXPECT_FALSE (krtest::isOneColour (image)) << item.name;
                sheet.add (item.name, image);
            }
            sheet.write();

            krtest::PngSheet popups ("bassoria-popups-" + tag + "-x" + juce::String ((int) scale), 1);
            popups.add ("FX", krtest::paintToImage (settings, scale));
            popups.add ("Arp", krtest::paintToImage (arp, scale));
            popups.write();
        }
    }
}
