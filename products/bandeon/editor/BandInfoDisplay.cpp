/*
 * Shows and edits one compressor band at a time, through a fixed set of controls that is created
 * once and then bound to another band's parameters by setBand(). Controls start without a
 * parameter, and a null band or a missing curve unbinds them again. Edits go straight from a
 * control to its parameter; this component itself listens just to the switches that enable or
 * disable other controls and to the clipboard, which decides whether pasting is possible. Layout
 * is derived from the unit size, and the painted frames follow the bounds that layout has set.
 */
#include "BandInfoDisplay.h"

#include "LookAndFeel_Bandeon.h"

#include <bandeon/BandeonProcessor.h>
#include <core/ApproximatelyEqual.h>
#include <core/PluginParameterClipboard.h>
#include <gui/effects/DirectCachedImage.h>

namespace
{
constexpr auto rotary = juce::Slider::RotaryHorizontalVerticalDrag;

// Creates the knob without a parameter, since setBand() supplies it later. The parent shows the
// knob but the caller owns it, so the returned pointer has to be kept.
std::unique_ptr<PluginParameterSlider> makeKnob (juce::Component& parent, const char* tooltip)
{
    auto s = std::make_unique<PluginParameterSlider> (nullptr);
    s->setSliderStyle (rotary);
    s->setOpaque (false);
    DirectCachedImage::bufferToImage (*s);
    s->setTooltip (tooltip);
    parent.addAndMakeVisible (*s);
    return s;
}

std::unique_ptr<PluginParameterSlider> makeBar (juce::Component& parent, const char* tooltip)
{
    // The style set by makeKnob() is replaced here; the rest of the set-up is shared.
    auto s = makeKnob (parent, tooltip);
    s->setSliderStyle (juce::Slider::LinearBar);
    return s;
}

// Writes step 1 when on and step 0 when off unless setBand() gives it other steps. Unlike
// makeKnob(), it leaves adding the button to a parent to the caller.
std::unique_ptr<PluginParameterToggleButton> makeSwitch (const juce::String& text, juce::uint8 style, const char* tooltip)
{
    auto b = std::make_unique<PluginParameterToggleButton> (nullptr, text, style, (juce::uint16) 1, (juce::uint16) 0);
    b->setOpaque (false);
    DirectCachedImage::bufferToImage (*b);
    b->setBackgroundMode (BackgroundMode::whileToggledOn);
    b->setTooltip (tooltip);
    return b;
}

std::unique_ptr<CustomToggleButton> makePushButton (juce::uint8 style, const char* tooltip)
{
    auto b = std::make_unique<CustomToggleButton> (juce::String(), style);
    b->setOpaque (false);
    DirectCachedImage::bufferToImage (*b);
    // These buttons carry out an action and hold no state, so a click must not leave them toggled.
    b->setClickingTogglesState (false);
    b->setToggleable (false);
    b->setTooltip (tooltip);
    b->setBackgroundMode (BackgroundMode::whileToggledOn);
    return b;
}

// Tells for which plug-in formats the side-chain switch is shown. In other formats the switch
// still exists, bound and laid out like the rest, but is never added as a child, so the other
// methods need no special case.
bool hasSideChainBuses (juce::AudioProcessor::WrapperType type)
{
    using P = juce::AudioProcessor;
    return type == P::wrapperType_VST3 || type == P::wrapperType_AudioUnit || type == P::wrapperType_AudioUnitv3
        || type == P::wrapperType_AAX;
}

void setTextBoxBelow (juce::Slider& s, int w, int h)
{
    // The text box is read-only (true), so the value can't be typed into it.
    s.setTextBoxStyle (juce::Slider::TextBoxBelow, true, w, h);
}

void setTextBoxAbove (juce::Slider& s, int w, int h)
{
    s.setTextBoxStyle (juce::Slider::TextBoxAbove, true, w, h);
}
} // namespace

BandInfoDisplay::BandInfoDisplay (BandeonProcessor& owner)
    : processor (&owner)
{
    // Clicks on the bare background pass through, while the child controls still receive theirs.
    setInterceptsMouseClicks (false, true);
    DirectCachedImage::bufferToImage (*this);
    setOpaque (true);

    tabs = std::make_unique<PluginParameterTabComponent> (juce::TabbedButtonBar::TabsAtLeft);
    tabs->setOpaque (true);
    tabs->setTransparentContent (true);

    for (int c = 0; c < 2; ++c)
    {
        auto& page = curves[(size_t) c];
        page.content = std::make_unique<juce::Component>();
        page.content->setOpaque (false);
        auto& content = *page.content;
        page.threshold = makeKnob (content, "Set the compressor curve threshold");
        page.ratio = makeKnob (content, "Set the compressor curve compression ratio");
        page.range = makeKnob (content, "Set the compressor curve gain or attenuation limit");
        page.mode = makeSwitch ("Upward", SymbolStyle::kneeCurve, "Switch between downward and upward compression modes");
        content.addAndMakeVisible (*page.mode);
        page.knee = makeKnob (content, "Adjust the soft knee range of the compressor curve");
        // The last argument keeps the tab component from deleting the page, which belongs to
        // curves.
        tabs->addTab (juce::String (c + 1), juce::Colours::transparentBlack, page.content.get(), false);

        page.select = makeSwitch ({}, SymbolStyle::centredText, "");
        page.select->setTooltip ("Select compressor curve " + juce::String (c + 1) + " for editing");
        addAndMakeVisible (*page.select);
    }

    tabs->setOpaque (false);
    addAndMakeVisible (*tabs);

    attack = makeKnob (*this, "Set the compressor attack time");
    release = makeKnob (*this, "Set the compressor release time");
    autoRelease = std::make_unique<PluginParameterTextButton> ("A");
    autoRelease->setOpaque (false);
    DirectCachedImage::bufferToImage (*autoRelease);
    autoRelease->setTooltip ("Enable or disable automatic, program-dependent release");
    addAndMakeVisible (*autoRelease);
    makeup = makeKnob (*this, "Set the compressor make-up gain");
    width = makeBar (*this, "Set the mid - side gain ratio. A value of 0 does not adjust the mid and side gains. "
                            "A higher value results in a larger side signal and more width");
    saturation = makeBar (*this, "Set the amount of analog saturation");
    drive = makeBar (*this, "Set how hard the signal is driven into analog saturation (if enabled)");
    enable = makeSwitch ({}, SymbolStyle::power, "Enable or disable compression and saturation");
    addAndMakeVisible (*enable);
    audition = makeSwitch ({}, SymbolStyle::headphones, "Enable the audition mode to listen to bands in isolation");
    addAndMakeVisible (*audition);
    sideChain = makeSwitch ({}, SymbolStyle::ringWithCentreDot, "Enable the external side chain input if available. If no external side chain is "
                                    "available, this switch will use the main input bus as side chain without "
                                    "applying the filterbank.");
    if (hasSideChainBuses (owner.wrapperType))
        addAndMakeVisible (*sideChain);
    compressorDrive = makeBar (*this, "Set how hard the signal is driven into the compressor");
    link = makeBar (*this, "Set the amount of band linking. Set to zero for minimum band linking. A value of 100 "
                           "represents full linking responding to all bands. A value of -100 causes this band to "
                           "only respond to other bands, but not its own.");

    graph = std::make_unique<CompressorCurveGraph>();
    graph->setTooltip ("This graphs shows the current compressor input-output curve");
    addAndMakeVisible (*graph);
    downwardMeter = std::make_unique<CompressorGainMeter> (-60.0f, 0.0f, true);
    downwardMeter->setTooltip ("This VU meter shows the amount of downward compression");
    addAndMakeVisible (*downwardMeter);
    upwardMeter = std::make_unique<CompressorGainMeter> (0.0f, 60.0f, false);
    upwardMeter->setTooltip ("This VU meter shows the amount of upward compression");
    addAndMakeVisible (*upwardMeter);

    copyButton = makePushButton (SymbolStyle::copy, "Copy the settings for the current band to the clipboard");
    pasteButton = makePushButton (SymbolStyle::paste, "Paste the settings from the clipboard into the current settings");
    resetButton = makePushButton (SymbolStyle::smallTrianglesAtVerticalLine, "Reset all parameters for this band");
    for (auto* b : { copyButton.get(), pasteButton.get(), resetButton.get() })
        addAndMakeVisible (*b);
    // Sets the state for values that were copied before this component existed; later changes
    // arrive through changeListenerCallback().
    pasteButton->setButtonEnabled (clipboard().hasValues (BandParameterSet::clipboardSourceId));

    // The three actions look up band when clicked, not when they are created, so they follow
    // setBand() and do nothing without a band.
    copyButton->onClick = [this]
    {
        if (band != nullptr)
            band->copyToClipboard (clipboard());
    };
    pasteButton->onClick = [this]
    {
        if (band != nullptr)
            band->pasteFromClipboard (clipboard());
    };
    resetButton->onClick = [this]
    {
        if (band != nullptr)
            band->resetToDefaults();
    };

    // Has to follow the creation of the controls, because setBand() uses them without a null
    // check.
    setBand (&owner.getBand (0));
    clipboard().addChangeListener (this);
}

BandInfoDisplay::~BandInfoDisplay()
{
    // Unregisters first, while band still points to the parameters that hold this listener. The
    // graph then lets go of the band, and the tabs are emptied before the pages they show are
    // destroyed with curves.
    listenToBandSwitches (false);
    clipboard().removeChangeListener (this);
    graph->setBand (nullptr);
    tabs->clearTabs();
}

PluginParameterClipboard& BandInfoDisplay::clipboard() const
{
    return processor->getParameterClipboard();
}

// Adds or removes this component as listener of the two switches that updateDependentEnablement()
// reads. Either switch may be null. Calls have to come in pairs around a change of band, as in
// setBand().
void BandInfoDisplay::listenToBandSwitches (bool shouldListen)
{
    if (band == nullptr)
        return;

    for (auto* p : { band->autoRelease, band->externalSideChain })
    {
        if (p == nullptr)
            continue;
        if (shouldListen)
            p->addChangeListener (this);
        else
            p->removeChangeListener (this);
    }
}

void BandInfoDisplay::setBand (BandParameterSet* block)
{
    if (block == band)
        return;

    // The listener has to leave the old band before the pointer changes, as the old parameters
    // can't be reached through band afterwards.
    listenToBandSwitches (false);
    band = block;
    listenToBandSwitches (true);

    // Binds a control and then gives it a fixed name, so the name set here is the one that stays.
    // A null parameter unbinds the control.
    const auto bind = [] (auto& widget, PluginParameter* p, const juce::String& name)
    {
        widget.setParameter (p);
        if (name.isNotEmpty())
            widget.setName (name);
    };

    for (int c = 0; c < 2; ++c)
    {
        auto& page = curves[(size_t) c];
        const auto i = (size_t) c;
        // A band may have fewer curves than there are pages. With numCurves = 1, page 0 is bound
        // and the controls of page 1 receive null.
        const bool has = band != nullptr && c < band->numCurves;
        bind (*page.threshold, has ? band->threshold[i] : nullptr, "Threshold");
        bind (*page.ratio, has ? band->ratio[i] : nullptr, "Ratio");
        bind (*page.range, has ? band->range[i] : nullptr, "Range");
        bind (*page.knee, has ? band->knee[i] : nullptr, "Knee");
        bind (*page.mode, has ? band->mode[i] : nullptr, "Upward");
        page.mode->setButtonText ("Upward");
        // Both buttons share the band's curveSelect parameter and differ only in their step. With
        // the on and off steps both set to c, a second click on the selected button writes c again
        // instead of choosing the other curve.
        page.select->setParameter (band != nullptr ? band->curveSelect : nullptr);
        page.select->setOnStep ((juce::uint16) c);
        page.select->setOffStep ((juce::uint16) c);
        page.select->setButtonText (juce::String (c + 1));
    }

    bind (*attack, band != nullptr ? band->attack : nullptr, "Attack");
    bind (*release, band != nullptr ? band->release : nullptr, "Release");
    autoRelease->setParameter (band != nullptr ? band->autoRelease : nullptr);
    autoRelease->setButtonText ("A");
    bind (*makeup, band != nullptr ? band->makeup : nullptr, "Makeup");
    bind (*width, band != nullptr ? band->midSide : nullptr, "Width");
    bind (*saturation, band != nullptr ? band->saturationAmount : nullptr, "Saturation");
    bind (*drive, band != nullptr ? band->saturationDrive : nullptr, "Drive");
    enable->setParameter (band != nullptr ? band->enable : nullptr);

    audition->setParameter (processor->getAudition());
    // One audition parameter serves the whole processor: step 0 means no band, and step bandIndex
    // + 1 means this one. For bandIndex 2 the button writes 3 when switched on and 0 when switched
    // off.
    audition->setOnStep ((juce::uint16) (band != nullptr ? band->bandIndex + 1 : 0));
    audition->setOffStep (0);

    bind (*compressorDrive, band != nullptr ? band->compDrive : nullptr, "Drive");
    bind (*link, band != nullptr ? band->compLink : nullptr, "Link");
    sideChain->setParameter (band != nullptr ? band->externalSideChain : nullptr);

    // Runs after the binding, because it looks at the parameters that the release and link
    // controls hold now.
    updateDependentEnablement();

    // The tabs follow the same parameter as the two select buttons, so choosing a curve there also
    // turns the page.
    tabs->setParameter (band != nullptr ? band->curveSelect : nullptr);
    graph->setBand (band);
}

// Greys out a control while a switch overrides it: the release knob during automatic release and
// the link bar while the external side chain is on. A control without a parameter is left alone.
void BandInfoDisplay::updateDependentEnablement()
{
    if (band == nullptr)
        return;

    if (band->autoRelease != nullptr && release->getParameter() != nullptr)
        release->setEnabled (band->autoRelease->getStepIndex() == 0);
    if (band->externalSideChain != nullptr && link->getParameter() != nullptr)
        link->setEnabled (band->externalSideChain->getStepIndex() == 0);
}

void BandInfoDisplay::setUnit (int newUnit)
{
    if (newUnit == unit)
        return;
    unit = newUnit;
    // The unit can change while the bounds stay the same, in which case JUCE would not call
    // resized().
    resized();
}

void BandInfoDisplay::setMidSideEnabled (bool shouldBeEnabled)
{
    width->setEnabled (shouldBeEnabled);
}

void BandInfoDisplay::showInputLevel (float levelDb)
{
    // Skips the graph when the level has practically not changed, which spares it needless
    // updates.
    if (! kr::approximatelyEqual (levelDb, graph->getInputLevel()))
        graph->setInputLevel (levelDb);
}

// Feeds the current gain to the meter and to the graph, which holds the lowest value because
// downward compression pushes the gain below 0 dB. showUpwardGain() mirrors this with the highest
// value.
void BandInfoDisplay::showDownwardGain (float gainDb)
{
    downwardMeter->setValue (gainDb);
    graph->holdMinimumGain (gainDb);
}

void BandInfoDisplay::showUpwardGain (float gainDb)
{
    upwardMeter->setValue (gainDb);
    graph->holdMaximumGain (gainDb);
}

void BandInfoDisplay::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Done for whichever source reports, since it merely reads two switches; the clipboard needs
    // the further step below.
    updateDependentEnablement();

    if (source == &clipboard())
    {
        const bool hasValues = clipboard().hasValues (BandParameterSet::clipboardSourceId);
        if (hasValues != pasteButton->isEnabled())
            pasteButton->setButtonEnabled (hasValues); // also returns the animation to rest
    }
}

void BandInfoDisplay::lookAndFeelChanged()
{
    graph->lookAndFeelChanged();
}

void BandInfoDisplay::resized()
{
    const int u = unit;
    // Before setUnit() has supplied a size there is nothing to lay out.
    if (u <= 0)
        return;

    const int W = getWidth();
    const int H = getHeight();
    // Button size b and bar height h, in whole pixels because the divisions truncate. A unit of 14
    // gives b = 16 and h = 14 + 3 = 17; for small units the bar keeps at least 2 pixels more than
    // the unit.
    const int b = 8 * u / 7;
    const int h = u + juce::jmax (2, u / 4);

    tabs->setBounds (2 * u, u / 2, 35 * u / 2, H - u / 2);
    // Depth 0 hides the tab component's own buttons; the select buttons placed at the left edge
    // take their role.
    tabs->setTabBarDepth (0);

    for (int c = 0; c < 2; ++c)
    {
        auto& page = curves[(size_t) c];
        page.content->setBounds (tabs->getLocalBounds());
        page.threshold->setBounds (u / 2, u / 2, 5 * u, 5 * u);
        page.ratio->setBounds (11 * u / 2, u / 2, 5 * u, 5 * u);
        page.range->setBounds (11 * u, 3 * u / 2, 3 * u, 4 * u);
        page.knee->setBounds (29 * u / 2, 3 * u / 2, 3 * u, 4 * u);
        for (auto* s : { page.threshold.get(), page.ratio.get() })
            setTextBoxBelow (*s, 5 * u, u);
        for (auto* s : { page.range.get(), page.knee.get() })
            setTextBoxBelow (*s, 3 * u, u);
        page.mode->setBounds (25 * u / 2, 2 * u / 3, 4 * u, u);
        // Multiplying before dividing keeps the fractions of a unit. With a unit of 14 the two
        // buttons start at 31 and 31 + 31 = 62.
        page.select->setBounds (u, 9 * u / 4 + 9 * c * u / 4, b, b);
    }

    // The controls from here to the link bar are anchored to the right edge, the pages and lower
    // bars to the left. The graph takes up the width between them, so extra width goes to the
    // graph.
    attack->setBounds (W - 16 * u, 3 * u / 2, 4 * u, 4 * u);
    release->setBounds (W - 23 * u / 2, 3 * u / 2, 4 * u, 4 * u);
    makeup->setBounds (W - 7 * u, 3 * u / 2, 4 * u, 4 * u);
    for (auto* s : { attack.get(), release.get(), makeup.get() })
        setTextBoxBelow (*s, 4 * u, u);
    // Sits over the upper right corner of the release knob, so the knob has to be placed first.
    autoRelease->setBounds (release->getRight() - u, release->getY() - u / 2, b, b);

    enable->setBounds (W - 2 * u, 9 * u / 4, b, b);
    audition->setBounds (W - 2 * u, 18 * u / 4, b, b);
    sideChain->setBounds (W - 2 * u, 27 * u / 4, b, b);

    compressorDrive->setBounds (W - 17 * u / 2, 26 * u / 4, 18 * u / 4, h);
    link->setBounds (W - 15 * u, 26 * u / 4, 18 * u / 4, h);
    for (auto* s : { compressorDrive.get(), link.get() })
        setTextBoxAbove (*s, 2 * u, 5 * u / 6);

    const int tabsRight = tabs->getRight();
    // Starts 2 units right of the tabs and ends 3.5 units left of the attack knob. The gap at the
    // right holds the downward meter and the copy, paste and reset buttons, the gap at the left
    // the upward meter. It reads the bounds of the tabs and the attack knob, so both must be set
    // before.
    graph->setBounds (tabsRight + 2 * u, 3 * u / 4, attack->getX() - 11 * u / 2 - tabsRight, H - 5 * u / 4);
    // Sets up the curve only while the graph has no series, so a repeated layout does not do it
    // again.
    if (graph->getNumSeries() == 0)
        graph->setSeriesData (0, graph->getInputPoints().getData(), graph->getOutputPoints().getData(), 0,
                              CompressorCurveGraph::numPoints);
    // The line grows with the unit but never gets thinner than one pixel: a unit of 12 gives 0.96
    // and is raised to 1, while 25 gives 2.
    graph->setSeriesLineWidth (0, juce::jmax (1.0f, 0.08f * (float) u));
    graph->setLabelFontHeight (4 * u / 5);

    // Both meters hang on the graph's bounds and share its height, so they follow once it is
    // placed.
    downwardMeter->setBounds (graph->getRight() + u / 3, graph->getY(), u / 2, graph->getHeight());
    upwardMeter->setBounds (graph->getX() - 5 * u / 6, graph->getY(), u / 2, graph->getHeight());

    width->setBounds (13 * u / 4, H - 2 * u, 14 * u / 4, h);
    saturation->setBounds (35 * u / 4, H - 2 * u, 9 * u / 2, h);
    for (auto* s : { width.get(), saturation.get() })
        setTextBoxAbove (*s, 10 * u / 6, 5 * u / 6);
    drive->setBounds (15 * u, H - 2 * u, 15 * u / 4, h);
    setTextBoxAbove (*drive, 2 * u, 5 * u / 6);

    copyButton->setBounds (attack->getX() - 2 * u, 3 * u / 4, b, b);
    pasteButton->setBounds (attack->getX() - 2 * u, 10 * u / 4, b, b);
    resetButton->setBounds (attack->getX() - 2 * u, 25 * u / 4, b, b);
}

void BandInfoDisplay::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_Bandeon::find (*this);
    if (lf == nullptr)
        return;

    const auto A = lf->findColour (LookAndFeel_KR::accentColourId);
    const auto B = lf->findColour (LookAndFeel_KR::backgroundColourId);
    const float u = (float) unit;
    const float H = (float) getHeight();
    const float W = (float) getWidth();

    // Vertical gradient: plain background colour down to 30 % of the height, then a blend that
    // reaches 30 % accent at the bottom edge.
    g.setGradientFill (juce::ColourGradient (B, 0.0f, 0.3f * H, B.interpolatedWith (A, 0.3f), 0.0f, H, false));
    g.fillAll();

    // The frames are drawn around the bounds of real controls, so a change to the positions in
    // resized() moves them too.
    const auto P = width->getBounds().toFloat();
    const auto D = drive->getBounds().toFloat();
    const float attackX = (float) attack->getX();
    const auto titleFont = lf->getFontForHeight (0.8f * u);

    // Draws one titled group: a faint fill, a thin outline, a small tab behind the title and the
    // title itself. The 8-bit alphas amount to about 10 %, 15 %, 50 % and 90 %.
    const auto frame = [&] (juce::Rectangle<float> area, juce::Point<float> tab, juce::Rectangle<float> textArea,
                            const char* title)
    {
        g.setColour (B.withAlpha ((juce::uint8) 26));
        g.fillRoundedRectangle (area, 0.5f * u);
        g.setColour (A.withAlpha ((juce::uint8) 38));
        g.drawRoundedRectangle (area, 0.5f * u, 0.5f);
        g.setColour (A.withAlpha ((juce::uint8) 128));
        g.fillRoundedRectangle (tab.x, tab.y, 3.5f * u, 0.8f * u, 0.25f * u);
        g.setColour (B.withAlpha ((juce::uint8) 230));
        g.setFont (titleFont);
        g.drawText (title, textArea, juce::Justification::centredLeft, false);
    };

    // Starting one unit left of the component puts the rounded left corners out of view, so the
    // frame seems to run in from the edge. Its right edge ends one unit past the drive bar.
    frame ({ -u, P.getY() - 0.3f * u, D.getRight() + 2.0f * u, P.getHeight() + 0.6f * u }, { -u, P.getY() - 0.3f * u },
           { 0.3f * u, P.getY() - 0.3f * u, 3.0f * u, 0.8f * u }, "Pre amp");
    // Ends 0.5 units above the width bar, while the frame below it begins 0.3 units above that
    // bar, which leaves a gap of 0.2 units between the two.
    frame ({ -u, 0.8f * u, D.getRight() + 2.0f * u, P.getY() - 1.3f * u }, { -u, 0.8f * u },
           { 0.3f * u, 0.8f * u, 3.0f * u, 0.8f * u }, "Curves");
    // Runs half a unit past the right edge, just enough to hide corners of radius 0.5 units. Its
    // bottom lies 1.5 units below the top of the width bar, about half a unit above the lower edge
    // of the component.
    frame ({ attackX - 0.5f * u, 0.8f * u, W - attackX + u, P.getY() + 0.7f * u }, { W - 3.0f * u, 0.8f * u },
           { W - 2.5f * u, 0.8f * u, 3.0f * u, 0.8f * u }, "Settings");
}
