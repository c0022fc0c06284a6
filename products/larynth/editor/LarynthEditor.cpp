/*
 * Builds the plug-in window, binds its widgets to the selected snapshot and lays them out. The
 * constructor creates the widgets, binds them, opens the shell and only then starts listening to
 * the processor and the snapshot index. A message from the processor re-applies the shell's
 * preferences, one from the index rebinds the snapshot widgets. Each layout derives one size unit
 * from the shell's scale, and the positions and sizes follow from it.
 */
#include "LarynthEditor.h"
#include "LarynthEditorButtonAreaShader.h"
#include "LarynthEditorButtonSection.h"
#include "LarynthEditorDisplayAreaShader.h"
#include "LarynthEditorDisplayLabel.h"
#include "LarynthEditorDisplaySection.h"

#include "../LarynthProcessor.h"

#include <LarynthLogoData.h>
#include <chrome/PluginTitleBar.h>
#include <core/state/PluginState.h>
#include <gui/dialogs/LocalTooltipWindow.h>

#ifndef KR_PRODUCT_VERSION
 #define KR_PRODUCT_VERSION ""
#endif

namespace
{
constexpr float heightFactor = 1.1f;

// The knob does not own the look-and-feel, which must stay alive for as long as the knob uses it.
void makeKnob (PluginParameterSlider& knob, const char* tooltip, juce::LookAndFeel& lookAndFeel)
{
    knob.setOpaque (false);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setLookAndFeel (&lookAndFeel);
    knob.setTooltip (tooltip);
}
} // namespace

const void* LarynthEditor::getLogoData() noexcept
{
    return LarynthLogoData::larynth_logo_png;
}

int LarynthEditor::getLogoDataSize() noexcept
{
    return LarynthLogoData::larynth_logo_pngSize;
}

// The order of the two look-and-feel types must match the indices buttonArea and displayArea, by
// which the getters fetch them.
LarynthEditor::LarynthEditor (LarynthProcessor& p)
    : juce::AudioProcessorEditor (p),
      larynth (p),
      shell (*this, *this, p.getPluginState(), { "Larynth", getLogoData(), getLogoDataSize(), KR_PRODUCT_VERSION, heightFactor },
             EditorShell::makeLookAndFeels<LookAndFeel_Larynth_ButtonArea, LookAndFeel_Larynth_DisplayArea>())
{
    auto& displayAreaLookAndFeel = getDisplayAreaLookAndFeel();

    buttonAreaShader = std::make_unique<ButtonAreaShader>();
    displayAreaShader = std::make_unique<DisplayAreaShader>();
    // Added first, so that the widgets added after them lie in front.
    addAndMakeVisible (*buttonAreaShader);
    addAndMakeVisible (*displayAreaShader);

    for (int k = 0; k < 2; ++k)
    {
        buttonSections[(size_t) k] = std::make_unique<ButtonSection> (larynth, k);
        addAndMakeVisible (*buttonSections[(size_t) k]);
    }
    for (int k = 0; k < 2; ++k)
    {
        displaySections[(size_t) k] = std::make_unique<DisplaySection> (larynth, k, *this);
        // Set explicitly, because a child without its own look-and-feel takes its parent's, here
        // the button area's.
        displaySections[(size_t) k]->setLookAndFeel (&displayAreaLookAndFeel);
        addAndMakeVisible (*displaySections[(size_t) k]);
    }

    // The mix and level knobs start without a parameter; bindToCurrentSnapshot attaches them.
    mixKnob = std::make_unique<PluginParameterSlider> (nullptr);
    makeKnob (*mixKnob, "Set the dry/wet mix ratio; 100% indicates that the output only consists of the result of the pitch shifters",
              displayAreaLookAndFeel);
    addAndMakeVisible (*mixKnob);
    for (auto& knob : levelKnobs)
    {
        knob = std::make_unique<PluginParameterSlider> (nullptr);
        makeKnob (*knob, "Set the level of this pitch shift section", displayAreaLookAndFeel);
        addAndMakeVisible (*knob);
    }

    equaliser = std::make_unique<EQGraph> (50.0f, 21000.0f, -30.0f, 30.0f);
    // The order fixes the node indices and must match the rows of the bands table in
    // bindToCurrentSnapshot.
    equaliser->addNode (1, 4); // low shelf
    equaliser->addNode (3, 8); // peak
    equaliser->addNode (2, 5); // high shelf
    equaliser->setOpaque (false);
    const std::pair<float, const char*> frequencyMarks[] = { { 100.0f, "100" }, { 300.0f, "300" }, { 1000.0f, "1k" }, { 3000.0f, "3k" }, { 10000.0f, "10k" } };
    // Frequency marks are anchored at -30 dB and gain marks at 50 Hz, the lower ends of the
    // graph's ranges, so they have to change together with the ranges.
    for (const auto& [x, label] : frequencyMarks)
        equaliser->addGridMarker (GridMarker (x, -30.0f, label, 1, 0, 0, 0, -1));
    const std::pair<float, const char*> gainMarks[] = { { 20.0f, "+20" }, { 0.0f, "0" }, { -20.0f, "-20" } };
    for (const auto& [y, label] : gainMarks)
        equaliser->addGridMarker (GridMarker (50.0f, y, label, 0, 1, 0, 0, -1));
    equaliser->setTooltip ("Set the pitch shift equalizer curve");
    equaliser->setInfoDisplayEnabled (true);
    // This also calls EQGraph::lookAndFeelChanged, which colours the curves, so it follows the
    // nodes and the info display setting.
    equaliser->setLookAndFeel (&displayAreaLookAndFeel);
    addAndMakeVisible (*equaliser);

    snapshotSelector = std::make_unique<SnapshotSelector> (larynth.getSnapshotIndexParameter(), LarynthProcessor::numSnapshots);
    snapshotSelector->setTooltip ("Select a snapshot to quickly recall all settings; or drag one snapshot onto another to copy all settings over.");
    addAndMakeVisible (*snapshotSelector);

    snapshotCaption = std::make_unique<DisplayLabel> ("Snapshot selector", juce::Justification::centredLeft);
    addAndMakeVisible (*snapshotCaption);

    lowLatencyButton = std::make_unique<PluginParameterTextButton> ("Low latency", larynth.getLowLatencyParameter());
    lowLatencyButton->setTooltip ("Enable low-latency mode; reduces plug-in latency at the expense of a small drop in sound quality. "
                                  "Recommended for live use only.");
    lowLatencyButton->setOpaque (false);
    lowLatencyButton->setBufferedToImage (true);
    addAndMakeVisible (*lowLatencyButton);

    snapshotSelector->onCopy = [this] (const int& source, const int& destination) { larynth.copySnapshot (source, destination); };

    bindToCurrentSnapshot();

    // The widgets must exist before the editor gets a size, since resized() dereferences them
    // without a check.
    shell.open();

    larynth.addChangeListener (this);
    if (auto* index = larynth.getSnapshotIndexParameter())
        index->addChangeListener (this);
}

LarynthEditor::~LarynthEditor()
{
    // The processor and its index parameter are not owned by the editor, so both registrations
    // have to end before it goes.
    larynth.removeChangeListener (this);
    if (auto* index = larynth.getSnapshotIndexParameter())
        index->removeChangeListener (this);
    // A menu opened from the editor could otherwise remain on screen after it.
    juce::PopupMenu::dismissAllActiveMenus();
}

//==============================================================================
void LarynthEditor::bindToCurrentSnapshot()
{
    auto* index = larynth.getSnapshotIndexParameter();
    // Without an index parameter snapshot 0 is used, and an index out of range goes to the nearest
    // valid snapshot.
    const int s = index != nullptr ? juce::jlimit (0, LarynthProcessor::numSnapshots - 1, (int) index->getStepIndex()) : 0;

    mixKnob->setParameter (larynth.getSnapshotParameter (s, LarynthProcessor::dryWetMix));
    mixKnob->setName ("Mix");

    // Row i belongs to equaliser node i; the columns follow the argument order of
    // setNodeParameters.
    const int bands[][4] = {
        { LarynthProcessor::eqLshFreq, LarynthProcessor::eqLshGain, LarynthProcessor::eqLshQ, LarynthProcessor::eqLshEnable },
        { LarynthProcessor::eqPeqFreq, LarynthProcessor::eqPeqGain, LarynthProcessor::eqPeqQ, LarynthProcessor::eqPeqEnable },
        { LarynthProcessor::eqHshFreq, LarynthProcessor::eqHshGain, LarynthProcessor::eqHshQ, LarynthProcessor::eqHshEnable },
    };
    for (int i = 0; i < 3; ++i)
        equaliser->setNodeParameters (i, larynth.getSnapshotParameter (s, bands[i][0]), larynth.getSnapshotParameter (s, bands[i][1]),
                                      larynth.getSnapshotParameter (s, bands[i][2]), larynth.getSnapshotParameter (s, bands[i][3]));

    const int sectionOffsets[] = { LarynthProcessor::sectionAOffset, LarynthProcessor::sectionBOffset };
    for (int k = 0; k < 2; ++k)
    {
        // A section's parameters are addressed by the section's offset plus the parameter's place
        // within the section.
        levelKnobs[(size_t) k]->setParameter (larynth.getSnapshotParameter (s, sectionOffsets[k] + LarynthProcessor::sectionLevel));
        levelKnobs[(size_t) k]->setName (k == 0 ? "Level A" : "Level B");
        displaySections[(size_t) k]->bindToCurrentSnapshot();
        buttonSections[(size_t) k]->bindToCurrentSnapshot();
    }
}

// A message from the processor does not rebind anything; switching snapshots is reported by the
// index parameter.
void LarynthEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &larynth)
        refreshFromState();
    else if (source == larynth.getSnapshotIndexParameter())
        bindToCurrentSnapshot();
}

void LarynthEditor::refreshFromState()
{
    shell.applyPreferences();
}

void LarynthEditor::lookAndFeelChanged()
{
    // The display area follows the button area's theme, which the title bar's
    // theme picker changes alone.
    auto& buttonAreaLookAndFeel = getButtonAreaLookAndFeel();
    auto& displayAreaLookAndFeel = getDisplayAreaLookAndFeel();
    // Once the themes agree this does nothing, so repeated calls cost no further round of updates.
    if (displayAreaLookAndFeel.getTheme() != buttonAreaLookAndFeel.getTheme())
    {
        displayAreaLookAndFeel.setTheme (buttonAreaLookAndFeel.getTheme());
        // Children that store colours, such as the equaliser with its series, need to fetch them
        // again from the new theme.
        for (auto* child : getChildren())
            child->sendLookAndFeelChange();
    }
}

void LarynthEditor::paint (juce::Graphics& g)
{
    g.fillAll (getButtonAreaLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

//==============================================================================
juce::Rectangle<int> LarynthEditor::getEqualiserArea() const noexcept
{
    // Leaves one unit beside each 15-unit side panel. With u = 18 the left edge is 300 and the
    // width is the window's less 600. The result depends on unit, so it is valid only after
    // resized() has set it.
    const int u = unit, m = bottomMargin;
    return { 16 * u + m, 4 * u + 1, getWidth() - 32 * u - 2 * m, getHeight() - 23 * u - m };
}

juce::Rectangle<int> LarynthEditor::getSnapshotArea() const noexcept
{
    // Leaves three units beside each button panel and ends bottomMargin above the window's lower
    // edge, level with those panels. It needs unit as well.
    const int u = unit, g = 18 * u + bottomMargin;
    return { g, getHeight() - 11 * u - bottomMargin, getWidth() - 2 * g, 11 * u };
}

void LarynthEditor::resized()
{
    // When this returns true nothing is placed and layoutCount stays as it is.
    if (shell.limitToDrawableSize())
        return;

    ++layoutCount;
    const int w = getWidth(), h = getHeight(), m = bottomMargin;
    const float scale = shell.storeSizeAndGetScale (w, h);

    // Rounds to the nearest pixel: scale 1 gives 18, scale 1.25 gives 22.5 and so 23. It has to be
    // set before the area getters are called below.
    unit = (int) (scale * 18.0f + 0.5f);
    const int u = unit;

    shell.placeTitleBar ({ 0, 0, w, 4 * u }, u);

    buttonAreaShader->setBounds (0, h - 14 * u - m, w, 14 * u + m);
    // Ends one pixel above the button area and starts one below the title bar, so the editor's own
    // background shows as a line in both places.
    displayAreaShader->setBounds (0, 4 * u + 1, w, h - 18 * u - m - 2);

    for (int k = 0; k < 2; ++k)
    {
        // Section 0 sits at the left margin and section 1 mirrors it at the right.
        const int x = k == 0 ? m : w - 15 * u - m;
        buttonSections[(size_t) k]->setBounds (x, h - 13 * u - m, 15 * u, 13 * u);
        buttonSections[(size_t) k]->setSizeUnit (u);
        displaySections[(size_t) k]->setBounds (x, 4 * u, 15 * u, h - 18 * u - m);
        displaySections[(size_t) k]->setSizeUnit (u);

        auto& level = *levelKnobs[(size_t) k];
        level.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 5 * u, u);
        // The factor 22 * k - 11 is -11 or 11, which puts the centres 5.5 units either side of the
        // middle. With u = 18 the knobs start at w / 2 - 144 and w / 2 + 54, leaving 9 pixels to
        // the mix knob on each side.
        level.setBounds (w / 2 + (u * (22 * k - 11)) / 2 - (5 * u) / 2, h + u / 2 - 19 * u - m, 5 * u, 5 * u);
    }

    mixKnob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 5 * u, u);
    mixKnob->setBounds (w / 2 - (5 * u) / 2, h + u / 2 - 19 * u - m, 5 * u, 5 * u);

    equaliser->setBounds (getEqualiserArea());
    // Follows setBounds and runs the graph's resized() again, so its line widths match the new
    // label height.
    equaliser->setLabelFontHeight ((3 * u) / 4);
    equaliser->setNodeSize ((3 * u) / 2);

    const auto pads = getSnapshotArea();
    snapshotSelector->setBounds (pads);
    // The caption and the low-latency button share the row that starts two units above the pads,
    // each inset by 2 pixels.
    snapshotCaption->setBounds (pads.getX() + 2, h - 13 * u - m, 10 * u, u);
    lowLatencyButton->setBounds (pads.getRight() - (9 * u) / 2 - 2, pads.getY() - 2 * u, (9 * u) / 2, u);

    const int tipHeight = (int) (scale * 14.0f + 0.5f);
    auto& tooltipWindow = getTooltipWindow();
    // The height is passed on only when it differs, and a tip already on screen is then updated to
    // match.
    if (tooltipWindow.getTextHeight() != tipHeight)
    {
        tooltipWindow.setTextHeight (tipHeight);
        if (tooltipWindow.isTipShown())
            tooltipWindow.updateTip();
    }
}

//==============================================================================
bool LarynthEditor::keyStateChanged (bool keyWentDown, juce::Component*)
{
    // Shortcuts are handled on key state changes; keyPressed leaves its events unconsumed.
    return shell.handleShortcut (keyWentDown);
}

void LarynthEditor::setKeyDownQuery (KeyDownQuery query)
{
    // Starts from the system's key state and replaces just the key-down test, so the rest still
    // comes from the system.
    auto keys = EditorKeyState::fromSystem();
    keys.isKeyDown = std::move (query);
    shell.setKeyState (std::move (keys));
}
