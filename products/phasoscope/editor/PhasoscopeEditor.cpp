/*
 * Builds the editor's controls, places them on a grid of scaled units and decides when a display
 * frame is rendered. A layout in resized sets the unit, and the area getters derive their
 * rectangles from it, so they mean something only after a layout. Timer ticks render and repaint
 * while the window shows and is not bypassed. A click writes only the bypass parameter; its change
 * message then returns through changeListenerCallback and updates the tag. Listeners registered by
 * the constructor are removed by the destructor.
 */
#include "PhasoscopeEditor.h"
#include "PhasoscopeEditorBypassComponent.h"
#include "PhasoscopeEditorImageComponent.h"
#include "PhasoscopeEditorPhasoTextButton.h"
#include "PhasoscopeEditorShowingWatcher.h"

#include "../PhasoscopeProcessor.h"

#include <PhasoscopeLogoData.h>
#include <chrome/PluginTitleBar.h>
#include <core/state/PluginState.h>
#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/lookandfeel/ComponentFades.h>

#ifndef KR_PRODUCT_VERSION
 #define KR_PRODUCT_VERSION ""
#endif

namespace
{
constexpr float heightFactor = 1.0f;

struct KnobRow
{
    int slot;
    const char* name;
    const char* tooltip;
};

// Left to right on screen. The order must match knobOwners in the constructor, the placing loop in
// resized and the indices of getKnob.
const KnobRow knobRows[] = {
    { PhasoscopeProcessor::lineSlot, "LINE", "Set the line width" },
    { PhasoscopeProcessor::fadeTimeSlot, "FADE", "Set the fade time" },
    { PhasoscopeProcessor::blurSizeSlot, "BLUR", "Set the amount of blur" },
    { PhasoscopeProcessor::zoomSlot, "ZOOM", "Set phasoscope amount of zoom" },
};
} // namespace

// Static, because the constructor passes it to the shell while the editor's members are still
// being initialised.
const void* PhasoscopeEditor::getLogoData() noexcept
{
    return PhasoscopeLogoData::PhasoscopeLogo_png;
}

int PhasoscopeEditor::getLogoDataSize() noexcept
{
    return PhasoscopeLogoData::PhasoscopeLogo_pngSize;
}

// Out of line: the record owns its ImageComponent, complete only here.
PhasoscopeEditor::DisplayRecord::DisplayRecord (int widthToUse, int heightToUse, int marginToUse)
    : width (widthToUse), height (heightToUse), margin (marginToUse)
{
}

// Children are created before the shell opens, since resized dereferences the knobs, displays, tag
// and buttons without null checks. Listeners and the timer start last, when there is a complete
// editor for them to call.
PhasoscopeEditor::PhasoscopeEditor (PhasoscopeProcessor& p)
    : juce::AudioProcessorEditor (p),
      phaso (p),
      clock ([] { return juce::Time::currentTimeMillis(); }),
      shell (*this, *this, p.getPluginState(), { "Phasoscope", getLogoData(), getLogoDataSize(), KR_PRODUCT_VERSION, heightFactor },
             EditorShell::makeLookAndFeels<LookAndFeel_Phasoscope>())
{
    // Borrowed from the shell, which keeps ownership.
    lookAndFeel = &shell.getLookAndFeel<LookAndFeel_Phasoscope>();

    std::unique_ptr<PluginParameterSlider>* knobOwners[] = { &lineKnob, &fadeKnob, &blurKnob, &zoomKnob };
    for (int i = 0; i < 4; ++i)
    {
        auto& knob = *knobOwners[i];
        knob = std::make_unique<PluginParameterSlider> (parameter (knobRows[i].slot), knobRows[i].name);
        knob->setBufferedToImage (true);
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // Angles run clockwise from twelve o'clock: from 216 to 504 degrees, a sweep of 288 that
        // leaves a gap of 72 at the bottom. The last argument stops a drag at either end.
        knob->setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true);
        knob->setTooltip (knobRows[i].tooltip);
        addAndMakeVisible (*knob);
    }

    for (auto* record : { &scope, &pan, &correlation })
    {
        // The component keeps a pointer to the record's image, so a picture drawn later needs no
        // handing over.
        record->component = std::make_unique<ImageComponent> (&record->image);
        addAndMakeVisible (*record->component);
    }

    pausedTag = std::make_unique<BypassComponent>();
    addChildComponent (*pausedTag);
    // Set directly, so an editor opened while bypassed shows the tag at once; later changes fade
    // it.
    pausedTag->setVisible (isBypassed());

    logButton = std::make_unique<PhasoTextButton> ("LOG", parameter (PhasoscopeProcessor::logSlot));
    slowButton = std::make_unique<PhasoTextButton> ("SLOW", parameter (PhasoscopeProcessor::slowSlot));
    logButton->setTooltip ("Set phasoscope to logarithmic visualization mode");
    slowButton->setTooltip ("Set slow analysis mode");
    for (auto* button : { logButton.get(), slowButton.get() })
    {
        button->setBufferedToImage (true);
        button->setOpaque (false);
        addAndMakeVisible (*button);
    }

    setOpaque (true);
    setBufferedToImage (false);
    unit = 0;
    shell.open();

    phaso.addChangeListener (this);
    // The destructor walks the same three slots; a slot added here must be added there too.
    for (int slot : { (int) PhasoscopeProcessor::bypassSlot, (int) PhasoscopeProcessor::zoomSlot, (int) PhasoscopeProcessor::logSlot })
        if (auto* param = parameter (slot))
            param->addChangeListener (this);

    lastFrameTime = 0;
    startTimer (timerIntervalMs);
    phaso.setEditorShowing (true);
}

PhasoscopeEditor::~PhasoscopeEditor()
{
    // Stopped before the showing flag is cleared below, because a tick writes that flag as well.
    stopTimer();
    phaso.removeChangeListener (this);
    for (int slot : { (int) PhasoscopeProcessor::bypassSlot, (int) PhasoscopeProcessor::zoomSlot, (int) PhasoscopeProcessor::logSlot })
        if (auto* param = parameter (slot))
            param->removeChangeListener (this);

    phaso.setEditorShowing (false);
}

//==============================================================================
PluginParameter* PhasoscopeEditor::parameter (int slot) const noexcept
{
    return phaso.getParameterForSlot (slot);
}

float PhasoscopeEditor::parameterValue (int slot) const noexcept
{
    auto* param = parameter (slot);
    return param != nullptr ? param->getRealValue() : 0.0f;
}

// A stepped value: every step other than 0 counts as bypassed, and a missing parameter counts as
// running.
bool PhasoscopeEditor::isBypassed() const noexcept
{
    auto* param = parameter (PhasoscopeProcessor::bypassSlot);
    return param != nullptr && param->getStepIndex() != 0;
}

PluginParameterSlider* PhasoscopeEditor::getKnob (int index) const noexcept
{
    switch (index)
    {
        case 0: return lineKnob.get();
        case 1: return fadeKnob.get();
        case 2: return blurKnob.get();
        case 3: return zoomKnob.get();
        default: return nullptr;
    }
}

//==============================================================================
void PhasoscopeEditor::resized()
{
    // When the shell answers true nothing below runs, so the unit, the cached frame and the
    // children's bounds stay as they were.
    if (shell.limitToDrawableSize())
        return;

    frameCache = {};
    const int w = getWidth();
    const int h = getHeight();
    const float c = shell.storeSizeAndGetScale (w, h);

    // Rounds to the nearest pixel: a scale of 1.25 gives 22.5 and so a unit of 23. The title bar
    // rounds its own unit, here 25, which makes it 100 pixels high.
    unit = (int) std::floor (18.0f * c + 0.5f);
    const int u = unit;
    const int titleUnit = (int) std::floor (20.0f * c + 0.5f);
    shell.placeTitleBar ({ 0, 0, w, titleBarUnits * titleUnit }, titleUnit);

    // Half the height left over by a 20-unit layout, which centres the content; negative when the
    // window is lower than that.
    const int v = (h - 20 * u) / 2;
    const int knobRow = juce::jmax (w * 7 / 12 - 15 * u, 0);
    // Four knobs with gaps of a third of a knob take at most five knob widths, hence the fifth of
    // the row. With a width of 1000 and a unit of 18 the row is 313, a knob 62 and the step 82, so
    // the last knob ends at 344, inside the knob area's right edge of 349.
    const int o = juce::jmin (knobRow / 5, juce::jmax (6 * u + 3 * u / 2, 0) - u / 2);
    int index = 0;
    for (auto* knob : { lineKnob.get(), fadeKnob.get(), blurKnob.get(), zoomKnob.get() })
    {
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, o, u);
        knob->setBounds (2 * u + index * (o + o / 3), 4 * u + v, o, o + u / 2);
        ++index;
    }

    scope.component->setBounds (getScopeArea());
    correlation.component->setBounds (getCorrelationArea());
    pan.component->setBounds (getPanArea());

    // The scope's left edge, computed as in getScopeArea; the two must change together. The tag
    // ends at this edge, and both buttons end level with the scope's bottom, 21 units down.
    const int g = w * 7 / 12 - 8 * u;
    pausedTag->setBounds (g - 4 * u, 9 * u + v, 4 * u, 3 * u / 2);
    pausedTag->setUnitSize (u);

    logButton->setBounds (g + 16 * u - 5 * u / 2, 21 * u + v - 3 * u / 2, 7 * u / 2, 3 * u / 2);
    slowButton->setBounds (g - u, 21 * u + v - 3 * u / 2, 7 * u / 2, 3 * u / 2);

    const int tipHeight = (int) std::floor (14.0f * c + 0.5f);
    if (auto* tooltipWindow = getTooltipWindow(); tooltipWindow->getTextHeight() != tipHeight)
        tooltipWindow->setTextHeight (tipHeight);
}

juce::Rectangle<int> PhasoscopeEditor::getScopeArea() const
{
    const int u = unit, v = (getHeight() - 20 * u) / 2;
    const int g = getWidth() * 7 / 12 - 8 * u;
    return { g, 5 * u + v, 16 * u, 16 * u };
}

// Starts 13 units down, below the knobs, which end at 11.5 units at the latest.
juce::Rectangle<int> PhasoscopeEditor::getCorrelationArea() const
{
    const int u = unit, v = (getHeight() - 20 * u) / 2;
    return { 3 * u, 13 * u + v, getWidth() * 7 / 12 - 17 * u, 6 * u + 3 * u / 2 };
}

juce::Rectangle<int> PhasoscopeEditor::getPanArea() const
{
    const int u = unit, v = (getHeight() - 20 * u) / 2;
    const int g = getWidth() * 7 / 12 - 8 * u;
    // The width is what remains after a margin of four units on the right, so this panel takes up
    // the extra space of a wide window.
    return { g + 21 * u, 5 * u + v, getWidth() - 25 * u - g, 16 * u - u / 2 };
}

juce::Rectangle<int> PhasoscopeEditor::getKnobArea() const
{
    const int u = unit, v = (getHeight() - 20 * u) / 2;
    return { 2 * u, 4 * u + v, juce::jmax (getWidth() * 7 / 12 - 15 * u, 0), juce::jmax (6 * u + 3 * u / 2, 0) };
}

//==============================================================================
void PhasoscopeEditor::timerCallback()
{
    timerOnVBlank.noteTick();
    // A frame repaints only the pixels it changed, and the arcs only where they
    // moved: a frame of silence that left every picture as it was paints nothing.
    // Whether the editor shows comes from the watcher, which asks the window
    // system only when that may have changed.
    if (showingWatcher == nullptr)
        showingWatcher = std::make_unique<ShowingWatcher> (*this);
    const bool showing = showingWatcher->isShowing();
    if (showing && ! isBypassed() && phaso.getReadouts().analyzer.hasNewData())
    {
        // Must come before the loop, which repaints the areas this frame has just noted.
        renderDisplays();
        for (const auto& area : frameRepaintArea)
            repaint (area);
    }
    // Reported on every tick, also while bypassed, so the processor hears when the window is
    // hidden or shown again.
    phaso.setEditorShowing (showing);
}

// The displays and the tag let clicks through, so a click on them arrives here as well.
void PhasoscopeEditor::mouseUp (const juce::MouseEvent&)
{
    if (auto* bypass = parameter (PhasoscopeProcessor::bypassSlot))
        bypass->setStepIndex ((juce::uint16) (1 - juce::jmin (1, (int) bypass->getStepIndex())));
}

void PhasoscopeEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &phaso)
    {
        syncWithState();
        return;
    }
    if (source == parameter (PhasoscopeProcessor::bypassSlot))
    {
        setVisibleWithFade (*pausedTag, isBypassed());
        return;
    }
    // The cached frame is dropped for these two only; the other knobs and SLOW are not listened to
    // here.
    if (source == parameter (PhasoscopeProcessor::logSlot) || source == parameter (PhasoscopeProcessor::zoomSlot))
        invalidateFrame();
}

void PhasoscopeEditor::syncWithState()
{
    if (shell.applyPreferences())
        invalidateFrame();
}

//==============================================================================
bool PhasoscopeEditor::keyStateChanged (bool isKeyDown, juce::Component*)
{
    return shell.handleShortcut (isKeyDown);
}
