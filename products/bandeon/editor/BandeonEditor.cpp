/*
 * Builds the plug-in window around a spectrum editor, lays it out in multiples of one scaled unit
 * and keeps it in step with the processor. Change messages drive it: one from the processor
 * reapplies the preferences, while one from the limiter or bypass parameter runs the whole layout
 * again, which also sets the bypass fade. A timer refreshes the load display and the mid/side
 * state and tells the processor whether the editor is on screen. The settings panel is opened by
 * the gear button and closed by it or by a mouse listener on the whole window.
 */
#include "BandeonEditor.h"
#include "BandeonEditorSettingsBar.h"
#include "BandeonEditorSettingsPanel.h"

#include "BandeonIcons.h"
#include "../BandeonProcessor.h"

#include "BandeonSpectrumEditor.h"

#include <BandeonLogoData.h>
#include <chrome/PluginTitleBar.h>
#include <core/state/PluginState.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/effects/DirectCachedImage.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>

#ifndef KR_PRODUCT_VERSION
 #define KR_PRODUCT_VERSION ""
#endif

namespace
{
constexpr float heightFactor = 1.6f;

// A press anywhere in the window but the panel, its drop-down's list and the
// gear closes an unpinned settings panel. The panel's own auto-close follows
// the keyboard focus, which a click does not always move: after the drop-down
// has handed the focus back to the window, a click into the spectrum leaves
// it there, and the spectrum clears a focus inside it at once, which JUCE
// reports to focus listeners only afterwards, as no focus at all.
class PanelCloser : public juce::MouseListener
{
public:
    // Keeps a reference to the panel and a plain pointer to the gear, so both must outlive the
    // closer; the gear may be null.
    PanelCloser (BandeonEditor::SettingsPanel& panelToClose, juce::Component* gearButton)
        : panel (panelToClose), gear (gearButton)
    {
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        // The listener is registered for nested children too, so this is the component actually
        // pressed, not the editor.
        auto* clicked = e.eventComponent;
        if (clicked == nullptr || ! panel.isVisible() || panel.isPinned())
            return;

        // The gear is exempt because its click follows this press: hiding the panel here would
        // change the visibility on which toggleSettingsPanel bases its choice.
        auto& list = panel.getAnalyzerModeSelector().getListBox();
        for (auto* inside : { (juce::Component*) &panel, (juce::Component*) &list, gear })
            if (inside != nullptr && (clicked == inside || inside->isParentOf (clicked)))
                return;

        panel.hidePanel();
    }

private:
    BandeonEditor::SettingsPanel& panel;
    juce::Component* gear;
};
} // namespace

const void* BandeonEditor::getLogoData() noexcept
{
    return BandeonLogoData::bandeon_logo_png;
}

int BandeonEditor::getLogoDataSize() noexcept
{
    return BandeonLogoData::bandeon_logo_pngSize;
}

juce::String BandeonEditor::formatDspLoad (double load)
{
    // std::lround: 12.5 becomes 13 (juce::roundToInt would give 12).
    return "DSP: " + juce::String ((juce::int64) std::lround (load * 100.0)) + "%";
}

BandeonEditor::BandeonEditor (BandeonProcessor& p)
    : juce::AudioProcessorEditor (p),
      bandeon (p),
      dspLoadSource ([&p] { return p.getReadouts().getDspLoad(); }),
      shell (*this, *this, p.getPluginState(), { "Bandeon", getLogoData(), getLogoDataSize(), KR_PRODUCT_VERSION, heightFactor },
             EditorShell::makeLookAndFeels<LookAndFeel_Bandeon>())
{
    spectrumEditor = std::make_unique<BandeonSpectrumEditor> (bandeon.getReadouts().getAnalyzer(), bandeon);
    addAndMakeVisible (*spectrumEditor);
    // These parts become direct children of the editor, not of the spectrum, because the layout
    // places them outside the spectrum's bounds.
    for (auto* part : { (juce::Component*) spectrumEditor->getInfoDisplay(), (juce::Component*) spectrumEditor->getFrequencyKeyboard(),
                        (juce::Component*) spectrumEditor->getLimiterMeter(), (juce::Component*) spectrumEditor->getOutputLevelMeter() })
        if (part != nullptr)
            addAndMakeVisible (*part);

    settingsBar = std::make_unique<SettingsBar>();
    addAndMakeVisible (*settingsBar);

    if (auto gear = BandeonIcons::createGearIcon())
    {
        settingsButton = std::make_unique<CustomToggleButton> (juce::String(), SymbolStyle::drawable, gear.get());
        settingsButton->setOpaque (false);
        DirectCachedImage::bufferToImage (*settingsButton);
        settingsButton->setBackgroundMode (BackgroundMode::whileToggledOn);
        // The gear leaves the keyboard focus where it is, since the panel's own auto-close follows
        // it.
        settingsButton->setWantsKeyboardFocus (false);
        settingsButton->setMouseClickGrabsKeyboardFocus (false);
        settingsButton->setTooltip ("Open a window with filterbank and gain configuration settings");
        settingsButton->onClick = [this] { toggleSettingsPanel(); };
        addAndMakeVisible (*settingsButton);
    }

    settingsPanel = std::make_unique<SettingsPanel> (bandeon, *this);
    // The panel can also close without the gear, so the gear's state is reset here. No
    // notification is sent, as that would run onClick and toggle the panel again.
    settingsPanel->onClose = [this] {
        if (settingsButton != nullptr)
            settingsButton->setToggleState (false, juce::dontSendNotification);
    };
    addChildComponent (*settingsPanel);
    // Created after the panel and the gear because it stores both; true below extends the listener
    // to all nested children.
    panelCloser = std::make_unique<PanelCloser> (*settingsPanel, settingsButton.get());
    addMouseListener (panelCloser.get(), true);

    dspLabel = std::make_unique<juce::Label>();
    dspLabel->setOpaque (false);
    DirectCachedImage::bufferToImage (*dspLabel);
    dspLabel->setEditable (false);
    // Clicks pass through the label to whatever lies beneath it.
    dspLabel->setInterceptsMouseClicks (false, false);
    dspLabel->setAlpha (0.6f);
    addAndMakeVisible (*dspLabel);

    bypassButton = std::make_unique<PluginParameterToggleButton> (bandeon.getBypass(), juce::String(), SymbolStyle::screenOnBaseLine, 1, 0);
    bypassButton->setOpaque (false);
    DirectCachedImage::bufferToImage (*bypassButton);
    bypassButton->setTooltip ("Enable or disable processing bypass");
    bypassButton->setBackgroundMode (BackgroundMode::whileToggledOn);
    addAndMakeVisible (*bypassButton);

    outputSlider = std::make_unique<PluginParameterSlider> (bandeon.getOutputGain(), "Out");
    outputSlider->setOpaque (false);
    DirectCachedImage::bufferToImage (*outputSlider);
    outputSlider->setTooltip ("Set the output gain in dB");
    addAndMakeVisible (*outputSlider);

    processingSlider = std::make_unique<PluginParameterSlider> (bandeon.getAmount());
    processingSlider->setOpaque (false);
    DirectCachedImage::bufferToImage (*processingSlider);
    processingSlider->setTooltip ("Set the processing in percent");
    addAndMakeVisible (*processingSlider);

    setOpaque (true);
    // The layout uses the bottom row's controls without null checks, so they have to exist before
    // anything resizes the editor.
    shell.open();
    startTimer (timerIntervalMs);

    bandeon.addChangeListener (this);
    bandeon.getLimiterEnable()->addChangeListener (this);
    bandeon.getBypass()->addChangeListener (this);

    bandeon.setEditorShowing (true);
}

BandeonEditor::~BandeonEditor()
{
    // Stopped before setEditorShowing (false) below, so that no later tick can report the editor
    // as showing again.
    stopTimer();
    removeMouseListener (panelCloser.get());
    bandeon.removeChangeListener (this);
    bandeon.getLimiterEnable()->removeChangeListener (this);
    bandeon.getBypass()->removeChangeListener (this);

    // The animator belongs to the desktop and outlives this editor, so running fades are ended
    // here; false leaves each part as it is instead of jumping to its final state.
    for (int i = 0; i < 3; ++i)
        if (auto* part = getFadedPart (i))
            juce::Desktop::getInstance().getAnimator().cancelAnimation (part, false);

    bandeon.setEditorShowing (false);
}

//==============================================================================
bool BandeonEditor::isOn (PluginParameter* parameter) const noexcept
{
    // A missing parameter counts as off, and any step other than the first counts as on.
    return parameter != nullptr && parameter->getStepIndex() != 0;
}

// Indices 0 to 2 name the parts that fade together under bypass; the two level meters are not
// among them. Callers must check for null.
juce::Component* BandeonEditor::getFadedPart (int index) const noexcept
{
    if (spectrumEditor == nullptr)
        return nullptr;
    switch (index)
    {
        case 0: return spectrumEditor.get();
        case 1: return spectrumEditor->getInfoDisplay();
        case 2: return spectrumEditor->getFrequencyKeyboard();
        default: return nullptr;
    }

}

void BandeonEditor::toggleSettingsPanel()
{
    if (settingsButton == nullptr || settingsPanel == nullptr)
        return;

    // A click during the panel's animation does not start a second one.
    if (juce::Desktop::getInstance().getAnimator().isAnimating (settingsPanel.get()))
    {
        settingsButton->setToggleState (false, juce::dontSendNotification);
        return;
    }

    if (settingsPanel->isVisible())
    {
        settingsPanel->hidePanel();
        settingsButton->setToggleState (false, juce::dontSendNotification);
    }
    else
    {
        settingsPanel->showPanel (false);
        settingsButton->setToggleState (true, juce::dontSendNotification);
    }
}

//==============================================================================
void BandeonEditor::updateFromState()
{
    shell.applyPreferences();
}

void BandeonEditor::paint (juce::Graphics& g)
{
    // The editor is declared opaque, so it must cover its whole area here.
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void BandeonEditor::resized()
{
    // When this returns true, nothing is laid out in this pass and unit keeps its earlier value.
    if (shell.limitToDrawableSize())
        return;

    const int w = getWidth(), h = getHeight();
    const float s = shell.storeSizeAndGetScale (w, h);

    // Rounds to the nearest pixel: scale 1.0 gives 16 and 1.3 gives 21. The layout below is built
    // from this integer, so neighbouring edges meet without fractional gaps.
    unit = (int) (16.0f * s + 0.5f);
    const int u = unit;
    const int titleUnit = u;

    shell.placeTitleBar ({ 0, 0, w, 4 * titleUnit }, titleUnit);

    layOutSpectrumParts (w, h, u, titleUnit);
    layOutBottomRow (w, h, u);

    const int tipHeight = (int) (14.0f * s + 0.5f);
    if (auto* tooltipWindow = getTooltipWindow(); tooltipWindow != nullptr && tooltipWindow->getTextHeight() != tipHeight)
        tooltipWindow->setTextHeight (tipHeight);
}

// With w 1000, h 800, u 16 and the limiter on, l is 8 and m is 32. The spectrum is 960 wide and
// runs from y 65 to 624, the keyboard follows down to 640, and the info panel fills the rest to
// 800. Both meters share the spectrum's vertical span. With the limiter off, l is 0 and the
// spectrum gains those 8 pixels.
void BandeonEditor::layOutSpectrumParts (int w, int h, int u, int titleUnit)
{
    if (spectrumEditor == nullptr)
        return;

    const bool limiterOn = isOn (bandeon.getLimiterEnable());
    const int l = limiterOn ? u / 2 : 0;
    const int m = 2 * u;

    spectrumEditor->setBounds (0, 4 * titleUnit + 1, w - l - m, h - 11 * u - 4 * titleUnit - 1);
    spectrumEditor->setLabelFontHeight (4 * u / 5);
    spectrumEditor->setUnitSize (14 * u / 15);

    if (auto* panel = spectrumEditor->getInfoDisplay())
    {
        panel->setBounds (0, h - 10 * u, w, 10 * u);
        panel->setUnit (u);
    }
    if (auto* keyboard = spectrumEditor->getFrequencyKeyboard())
        keyboard->setBounds (0, h - 11 * u, w - l - m, u);
    if (auto* output = spectrumEditor->getOutputLevelMeter())
        output->setBounds (w - l - m + 1, 4 * u + 1, m - 2, h - 15 * u - 1);
    if (auto* limiter = spectrumEditor->getLimiterMeter())
    {
        limiter->setBounds (w - l + 1, 4 * u + 1, l - 2, h - 15 * u - 1);
        limiter->setVisible (limiterOn);
        limiter->setEnabled (limiterOn);
    }

    // A bypass change arrives through resized(), so this call is what makes it visible.
    updateBypassFade();

}

// Going into bypass fades the parts while the editor is showing; in the other cases the alpha is
// set at once, including the return to full opacity. The spectrum's alpha stands for all three
// parts.
void BandeonEditor::updateBypassFade()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    const bool bypassed = isOn (bandeon.getBypass());
    auto* spectrum = getFadedPart (0);
    if (spectrum == nullptr)
        return;

    // Alpha is kept in 8 bits (64 / 255 for a quarter): a margin keeps a
    // relayout while bypassed from starting the fade again.
    if (bypassed && isShowing() && spectrum->getAlpha() > bypassAlpha + 0.01f)
    {
        for (int i = 0; i < 3; ++i)
            if (auto* part = getFadedPart (i))
                animator.cancelAnimation (part, false);
        // The animator drives bounds as well as alpha, so the current bounds are passed as the
        // target to keep the parts in place. A relayout during the fade cancels it first, so the
        // old bounds are not restored.
        for (int i = 0; i < 3; ++i)
            if (auto* part = getFadedPart (i))
                animator.animateComponent (part, part->getBounds(), bypassAlpha, bypassFadeMs, false, 1.0, 0.0);
        return;
    }

    for (int i = 0; i < 3; ++i)
        if (auto* part = getFadedPart (i))
        {
            animator.cancelAnimation (part, false);
            part->setAlpha (bypassed ? bypassAlpha : 1.0f);
        }
}

// Positions count back from the right edge in quarters of c. With u 16, r is 21 and c is 16, so y0
// is h - 18: controls 16 high sit in a bar of 21 with 2 pixels below and 3 above.
void BandeonEditor::layOutBottomRow (int w, int h, int u)
{
    const int r = 4 * u / 3;
    const int c = u;
    const int y0 = h - (r - c) / 2 - c;

    settingsBar->setBounds (w - 67 * r / 4, h - r, 67 * r / 4, r);
    settingsPanel->setSizeUnit (u);

    if (settingsButton != nullptr)
        settingsButton->setBounds (w - 3 * c, y0, 2 * c, c);

    outputSlider->setSliderStyle (juce::Slider::LinearBar);
    outputSlider->setTextBoxStyle (juce::Slider::TextBoxAbove, false, 10 * c / 4, c);
    outputSlider->setBounds (w - 30 * c / 4, y0, 15 * c / 4, c);

    bypassButton->setBounds (w - 38 * c / 4, y0, c, c);

    processingSlider->setSliderStyle (juce::Slider::LinearBar);
    processingSlider->setTextBoxStyle (juce::Slider::TextBoxAbove, false, 2 * c, c);
    processingSlider->setBounds (w - 50 * c / 4, y0, 2 * c, c);

    dspLabel->setBounds (w - 66 * c / 4, y0, 4 * c, c);
}

//==============================================================================
void BandeonEditor::timerCallback()
{
    timerOnVBlank.noteTick();
    const bool showing = isShowingOnScreen (*this);
    if (showing)
    {
        // An empty source shows a load of zero.
        dspLabel->setText (formatDspLoad (dspLoadSource ? dspLoadSource() : 0.0), juce::dontSendNotification);

        const auto busChannels = [this] (bool isInput) {
            return bandeon.getBusCount (isInput) > 0 ? bandeon.getChannelCountOfBus (isInput, 0) : 0;
        };
        // The smaller side decides: stereo in with mono out gives 1 and disables mid/side, and a
        // missing bus counts as 0 channels.
        if (spectrumEditor != nullptr)
            spectrumEditor->setMidSideEnabled (juce::jmin (busChannels (true), busChannels (false)) > 1);
    }
    // Reported on every tick, hidden or not, so the processor also learns when the window
    // disappears.
    bandeon.setEditorShowing (showing);
}

void BandeonEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &bandeon)
    {
        updateFromState();
        return;
    }
    // The limiter switch changes the widths of the spectrum and keyboard, so it needs a full
    // layout, not just a repaint.
    if (source == bandeon.getLimiterEnable() || source == bandeon.getBypass())
        resized();
}

bool BandeonEditor::keyStateChanged (bool isKeyDown, juce::Component*)
{
    // The result tells JUCE whether the key was consumed; false lets it travel on.
    return shell.handleShortcut (isKeyDown);
}
