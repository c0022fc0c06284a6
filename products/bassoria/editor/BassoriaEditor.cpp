/*
 * Builds the synthesizer's main window and keeps it in step with the processor. The constructor
 * creates the keyboard, panels, columns and popups, lets the shell open the window, and then
 * registers for change broadcasts. Resizing turns the window size into a scale and a unit u, from
 * which the children are placed. Broadcasts arrive in changeListenerCallback, which refreshes
 * preferences, keyboard channel and tab marks. As panel host, the editor also opens tabs on
 * request and lends its edges to the popups.
 */
#include "BassoriaEditor.h"

#include "ArpeggiatorEditor.h"
#include "ArpeggiatorPanel.h"
#include "BassoriaTitleBar.h"
#include "EnvPanel.h"
#include "GatePanel.h"
#include "LFOPanel.h"
#include "BassoriaEditorSettingsPanel.h"
#include "BassoriaEditorWoodPanel.h"
#include "VCFPanel.h"
#include "VCNPanel.h"
#include "VCOPanel.h"

#include "../BassoriaProcessor.h"

#include <BassoriaEditorData.h>
#include <core/state/PluginState.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/keyboard/PluginParameterMidiKeyboard.h>

#ifndef KR_PRODUCT_VERSION
 #define KR_PRODUCT_VERSION ""
#endif

namespace
{
// The order is a contract with the constructor: the first four entries are tabs 0 to 3 of the left
// column, the last four those of the right column. Moving an entry or an addTab() call alone would
// mark the wrong tab.
constexpr const char* sectionSwitchIds[BassoriaEditor::numSections] = {
    "V1VCO1Enabl", "V1VCO2Enabl", "V1VCO3Enabl", "V1VCN1Enabl", "LFO1Enbl", "LFO2Enbl", "Env1Enable", "Gat1Enable",
};

constexpr float heightFactor = 1.03f;
} // namespace

const void* BassoriaEditor::getLogoData() noexcept { return BassoriaEditorData::bassoria_logo_png; }
int BassoriaEditor::getLogoDataSize() noexcept { return BassoriaEditorData::bassoria_logo_pngSize; }
const void* BassoriaEditor::getWoodData() noexcept { return BassoriaEditorData::bassoria_wood_png; }
int BassoriaEditor::getWoodDataSize() noexcept { return BassoriaEditorData::bassoria_wood_pngSize; }

BassoriaEditor::BassoriaEditor (BassoriaProcessor& p)
    : juce::AudioProcessorEditor (p),
      EditorSizeConstrainer (*this, p.getPluginState()),
      bassoria (p),
      shell (*this, *this, p.getPluginState(),
             { "Bassoria", getLogoData(), getLogoDataSize(), KR_PRODUCT_VERSION, heightFactor,
               EditorShell::titleBarOfType<BassoriaTitleBar>(), this }, // its own title bar and size rule
             EditorShell::makeLookAndFeels<LookAndFeel_Bassoria>())
{
    getBassoriaTitleBar()->setOpaque (false);

    keyboard = std::make_unique<PluginParameterMidiKeyboard> (bassoria.keyboardState, &bassoria.controllerState,
                                                              parameter ("KeyboardOct"));
    midiChannel = parameter ("MidiChannel");
    // Needs both the keyboard and midiChannel set: it returns at once without the first and falls
    // back to all channels without the second.
    updateKeyboardChannel();
    addAndMakeVisible (*keyboard);

    // Both strips get the address of this one member. It is declared before them, so it is
    // destroyed after them.
    woodImage = juce::ImageFileFormat::loadFrom (getWoodData(), (size_t) getWoodDataSize());
    leftWood = std::make_unique<WoodPanel> (&woodImage);
    rightWood = std::make_unique<WoodPanel> (&woodImage);
    addAndMakeVisible (*leftWood);
    addAndMakeVisible (*rightWood);

    // The order of addTab() fixes the tab numbers: oscillators 0 to 2, noise 3. showVcoPanel(),
    // showVcnPanel() and the section switches count on it. The columns get plain pointers; the
    // panels belong to the editor's own members, which are declared earlier and so outlive the
    // columns.
    leftColumn = std::make_unique<FoldingTabComponent> (false);
    for (int i = 0; i < 3; ++i)
    {
        vcoPanels[i] = std::make_unique<VCOPanel> (bassoria, i, *this);
        leftColumn->addTab (vcoPanels[i].get());
    }
    vcnPanel = std::make_unique<VCNPanel> (bassoria, 0, *this);
    leftColumn->addTab (vcnPanel.get());
    addAndMakeVisible (*leftColumn);

    vcfPanel = std::make_unique<VCFPanel> (bassoria, *this);
    addAndMakeVisible (*vcfPanel);

    // Tab numbers here are LFOs 0 and 1, envelope 2, gate 3, as showLfoPanel(), showEnvPanel() and
    // showGatePanel() expect.
    rightColumn = std::make_unique<FoldingTabComponent> (true);
    for (int i = 0; i < 2; ++i)
    {
        lfoPanels[i] = std::make_unique<LFOPanel> (bassoria, i, *this);
        rightColumn->addTab (lfoPanels[i].get());
    }
    envPanel = std::make_unique<EnvPanel> (bassoria, 0, *this);
    rightColumn->addTab (envPanel.get());
    gatePanel = std::make_unique<GatePanel> (bassoria, (juce::uint8) 0, *this);
    rightColumn->addTab (gatePanel.get());
    addAndMakeVisible (*rightColumn);

    settingsPanel = std::make_unique<SettingsPanel> (bassoria, *this);
    arpeggiatorPanel = std::make_unique<ArpeggiatorPanel> (bassoria, *this,
                                                           std::make_unique<ArpeggiatorEditor> (bassoria, 0.0005f));
    // Added without being made visible, so both popups stay hidden until a title bar button
    // toggles them.
    addChildComponent (*settingsPanel);
    addChildComponent (*arpeggiatorPanel);
    connectPopupButtons();

    // Entry 6, for example, is Env1Enable: 6 is not below 4, so it goes to the right column, and 6
    // % 4 gives tab 2, the envelope.
    for (int i = 0; i < numSections; ++i)
        sectionSwitches[(size_t) i] = { parameter (sectionSwitchIds[i]), i < 4 ? leftColumn.get() : rightColumn.get(), i % 4 };

    setOpaque (true);
    // Comes after all children are made, because resized() uses the panels, columns and keyboard
    // without null checks.
    shell.open();

    bassoria.addChangeListener (this);
    if (midiChannel != nullptr)
        midiChannel->addChangeListener (this);
    for (auto& s : sectionSwitches)
        if (s.parameter != nullptr)
            s.parameter->addChangeListener (this);

    // Called by hand as if the processor had broadcast, so that preferences and tab marks are
    // right from the start and need not wait for a first change.
    changeListenerCallback (&bassoria);
    bassoria.setEditorShowing (true);
}

// The processor and its parameters outlive the window and keep plain listener pointers, so each
// registration made in the constructor has to be undone here.
BassoriaEditor::~BassoriaEditor()
{
    bassoria.setEditorShowing (false);
    bassoria.removeChangeListener (this);
    if (midiChannel != nullptr)
        midiChannel->removeChangeListener (this);
    for (auto& s : sectionSwitches)
        if (s.parameter != nullptr)
            s.parameter->removeChangeListener (this);
}

BassoriaTitleBar* BassoriaEditor::getBassoriaTitleBar() const noexcept
{
    // The shell made it with this product's factory.
    return static_cast<BassoriaTitleBar*> (shell.getTitleBar());
}

// Runs after both popups exist, since the actions use them. A title bar without one of the buttons
// is accepted, but the title bar itself must be there.
void BassoriaEditor::connectPopupButtons()
{
    auto* titleBar = getBassoriaTitleBar();
    if (auto* fx = titleBar->getFxButton())
        fx->onClick = [this] { toggleSettingsPopup(); };
    if (auto* arp = titleBar->getArpButton())
        arp->onClick = [this] { toggleArpeggiatorPopup(); };
}

PluginParameter* BassoriaEditor::parameter (const char* identifier) const
{
    return bassoria.findParameter (identifier);
}

//==============================================================================
void BassoriaEditor::resized()
{
    // A true result ends this pass before any size is stored or any child is moved.
    if (shell.limitToDrawableSize())
        return;

    const int W = getWidth(), H = getHeight();
    // Width beyond 11/4 of the height becomes an empty band on each side: 1300 x 400 allows 1100,
    // so e is 100. Narrower windows get 0.
    const int e = juce::jmax (0, W - (11 * H) / 4) / 2;
    const int b = sideMarginPixels;

    // The bands are left out, so extra width alone does not enlarge the scale. At f = 1 the unit
    // is 19 and the side margin 26; at 1.5 they round to 29 and 39.
    const float f = shell.storeSizeAndGetScale (W - 2 * e, H);

    const int u = (int) (19.0f * f + 0.5f);
    const int m = (int) (26.0f * f + 0.5f);
    sizeUnit = u;
    sideMargin = m;

    shell.placeTitleBar ({ m, 0, W - 2 * m, 4 * u }, u);

    leftWood->setBounds (e, 0, m, H);
    rightWood->setBounds (W - m - e, 0, m, H);

    for (auto& panel : vcoPanels)
        panel->setSizeUnit (u);
    vcnPanel->setSizeUnit (u);
    vcfPanel->setSizeUnit (u);
    for (auto& panel : lfoPanels)
        panel->setSizeUnit (u);
    envPanel->setSizeUnit (u);
    gatePanel->setSizeUnit (u);

    // The division by 10 * u below needs a positive unit.
    if (u > 0)
    {
        const int g = u / 3, t = (3 * u) / 2, P = 9 * u;
        const int nL = leftColumn->getNumTabs(), nR = rightColumn->getNumTabs();
        // The number of open panels the height has room for, at most one per tab. With H = 600 and
        // u = 19 it is (600 - 209 - 12) / 190 = 1. Four tabs then take 4 * (6 + 28) for the folded
        // strips plus 171 - 28 for the open panel, 279 pixels in all. In a very low window k can
        // turn negative, hence the clamps on the heights.
        const int k = juce::jmin ((H - 11 * u - b) / (10 * u), nL);
        const int inset = juce::jmax (b, m + u / 2);

        const int xL = e + inset, widthL = 25 * u;
        const int heightL = juce::jmax (0, nL * (g + t) + k * (P - t));
        const int xR = W - 18 * u - inset - e, widthR = 18 * u;
        const int heightR = juce::jmax (0, nR * (g + t) + k * (P - t));
        const int y = 4 * u;

        leftColumn->setLayout (xL, y, widthL, heightL, P, t, g, u);
        rightColumn->setLayout (xR, y, widthR, heightR, P, t, g, u);

        // The filter takes what lies between the columns, less a gap g on either side, and shrinks
        // to nothing before its width could turn negative.
        vcfPanel->setBounds (xL + widthL + g, y, juce::jmax (0, xR - 2 * g - xL - widthL), juce::jmax (0, heightL - g));

        // The keyboard gets all height left below the right column, which matches the left one
        // because both have four tabs.
        const int yK = y + heightR + 1;
        keyboard->setBounds (m + e, yK, juce::jmax (0, W - 2 * (m + e)), juce::jmax (0, H - yK));
    }
    keyboard->setKeyWidth ((float) (int) (50.0f * f + 0.5f));
    keyboard->setLayoutUnit (u);

    // The popups come last: ArpeggiatorPanel::updateBounds() measures against the wood strips,
    // title bar and keyboard, which must already have their new bounds.
    settingsPanel->setSizeUnit (u);
    arpeggiatorPanel->setSizeUnit (u);

    getTooltipWindow()->setTextHeight ((int) (18.0f * f + 0.5f));
}

void BassoriaEditor::applySizeRule (juce::Rectangle<int>& bounds) const
{
    const auto& state = bassoria.getPluginState();
    const int w0 = state.getDefaultGuiWidth(), h0 = state.getDefaultGuiHeight();
    if (w0 <= 0 || h0 <= 0)
        return;

    // Only the height is changed. With a default size of 1000 x 400, a width of 1010 allows
    // heights from 404 to 929: 300 grows to 404 and 1000 shrinks to 929. Without a usable default
    // size the bounds stay as they are.
    const double w = (double) bounds.getWidth();
    const int minimumHeight = (int) (w / ((double) w0 / (double) h0));
    const int maximumHeight = (int) (w * 0.92);
    bounds.setHeight (bounds.getHeight() < minimumHeight ? minimumHeight : juce::jmin (bounds.getHeight(), maximumHeight));
}

//==============================================================================
void BassoriaEditor::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    g.fillAll (lf->findColour (juce::ResizableWindow::backgroundColourId));

    // A shadow falls from each wood strip towards its column, over the whole gap in the dark theme
    // and half of it in the light one. The right shadow mirrors x1 at the window width, which
    // works because resized() places the two strips symmetrically.
    const int x1 = leftWood->getRight();
    const int d = leftColumn->getX() - x1;
    const bool dark = lf->isDarkTheme();
    const int s = dark ? d : d / 2;
    if (s <= 0)
        return;

    const auto shadow = juce::Colour (dark ? 0xB0000000u : 0x40000000u);
    const int W = getWidth(), H = getHeight();

    g.setGradientFill (juce::ColourGradient (shadow, (float) x1, 0.0f, juce::Colours::transparentBlack, (float) (x1 + s), 0.0f, false));
    g.fillRect (x1, 0, s, H);
    g.setGradientFill (juce::ColourGradient (shadow, (float) (W - x1), 0.0f, juce::Colours::transparentBlack, (float) (W - x1 - s), 0.0f, false));
    g.fillRect (W - x1 - s, 0, s, H);
}

//==============================================================================
void BassoriaEditor::applyGuiPreferences()
{
    shell.applyPreferences();
}

void BassoriaEditor::updateKeyboardChannel()
{
    if (keyboard == nullptr)
        return;

    // Step 0, or no parameter at all, means all channels: the keys then show all 16 but play on
    // channel 1. Channel 3 gives the mask 1 << 2 = 4, so only its notes are shown.
    const int c = midiChannel != nullptr ? (int) midiChannel->getStepIndex() : 0;
    auto& keys = keyboard->getKeyboard();
    // Through the strip's setter: a change releases held keys before the channel moves.
    if (c >= 1 && c <= 16)
    {
        keyboard->setMidiChannel (c);
        keys.setMidiInChannelMask (1 << (c - 1));
    }
    else
    {
        keyboard->setMidiChannel (1);
        keys.setMidiInChannelMask (0xFFFF);
    }
    keys.checkStateOnNextTick();
}

void BassoriaEditor::updateTabMarks()
{
    for (auto& s : sectionSwitches)
        if (s.parameter != nullptr && s.column != nullptr)
            if (auto* ribbon = s.column->getRibbon (s.tab))
                ribbon->setEnabledMark (s.parameter->getStepIndex() != 0);
}

// Section switches match neither branch and only refresh the marks. All marks are redone each
// time, which spares a search for the sender.
void BassoriaEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &bassoria)
        applyGuiPreferences();
    else if (source == midiChannel)
        updateKeyboardChannel();

    updateTabMarks();
}

//==============================================================================
bool BassoriaEditor::keyStateChanged (bool isKeyDown, juce::Component*)
{
    return shell.handleShortcut (isKeyDown);
}

//==============================================================================
void BassoriaEditor::toggleSettingsPopup()
{
    // The other popup is hidden only when this one has just appeared; closing one leaves the other
    // alone.
    if (settingsPanel->togglePanel())
        arpeggiatorPanel->hidePanel();
}

void BassoriaEditor::toggleArpeggiatorPopup()
{
    if (arpeggiatorPanel->togglePanel())
        settingsPanel->hidePanel();
}

// Returns false for an index outside 0 to 2 or before the column exists; otherwise openTab()
// decides the result.
bool BassoriaEditor::showVcoPanel (int index)
{
    return index >= 0 && index < 3 && leftColumn != nullptr && leftColumn->openTab (index);
}

bool BassoriaEditor::showVcnPanel (bool skip)
{
    // A true skip refuses the request without touching the column. Tab 3 is the noise panel, added
    // after the three oscillators.
    return ! skip && leftColumn != nullptr && leftColumn->openTab (3);
}

bool BassoriaEditor::showLfoPanel (int index)
{
    return index >= 0 && index < 2 && rightColumn != nullptr && rightColumn->openTab (index);
}

bool BassoriaEditor::showEnvPanel (bool skip)
{
    return ! skip && rightColumn != nullptr && rightColumn->openTab (2);
}

bool BassoriaEditor::showGatePanel (bool skip)
{
    return ! skip && rightColumn != nullptr && rightColumn->openTab (3);
}

juce::Component* BassoriaEditor::getLeftWoodPanel() { return leftWood.get(); }
juce::Component* BassoriaEditor::getRightWoodPanel() { return rightWood.get(); }
juce::Component* BassoriaEditor::getTitleBar() { return shell.getTitleBar(); }
juce::Component* BassoriaEditor::getKeyboardStrip() { return keyboard.get(); }
