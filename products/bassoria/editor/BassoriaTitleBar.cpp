/*
 * Lays out a row of controls from right to left, paints the bar behind them and binds buttons to
 * their actions. Layout distances derive from the size unit u, the button size b and the side
 * margin. Randomize and reset clicks go through a PatchActions object that may be null, while
 * program stepping goes through the ProgramManager held by the browser. resized() must have run
 * before paint(), because the title and the group frames take their places from the bounds of the
 * logo and the buttons.
 */
#include "BassoriaTitleBar.h"

#include <bassoria/BassoriaProcessor.h>
#include <bassoria/PatchRandomizer.h>

#include <chrome/ConfigMenu.h>
#include <chrome/PresetSelector.h>
#include <chrome/ProgramManager.h>
#include <chrome/ProgramToggler.h>
#include <chrome/Resizer.h>
#include <chrome/ThemePicker.h>
#include <chrome/VersionInfoDisplay.h>
#include <gui/dialogs/PopupPanel.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <algorithm>

namespace
{
/** The patch actions of the synthesizer: its randomizer, when it has one. */
class ProcessorPatchActions : public BassoriaTitleBar::PatchActions
{
public:
    explicit ProcessorPatchActions (BassoriaProcessor& processorToUse) : processor (processorToUse) {}

    void randomizePatch() override
    {
        if (auto* randomizer = processor.getRandomizer())
            randomizer->randomize();
    }

    void resetPatch() override
    {
        if (auto* randomizer = processor.getRandomizer())
            randomizer->resetToDefaults (true, true);
    }

private:
    BassoriaProcessor& processor;
};

/** Each of red, green and blue multiplied by the factor and truncated; alpha kept. */
juce::Colour scaledRgb (juce::Colour colour, double factor)
{
    // A channel of 200 times 0.7692308 is 153.8 and becomes 153. The factor must stay between 0
    // and 1, since a larger product may not fit the 8 bits of a channel.
    return juce::Colour ((juce::uint8) (colour.getRed() * factor),
                         (juce::uint8) (colour.getGreen() * factor),
                         (juce::uint8) (colour.getBlue() * factor),
                         colour.getAlpha());
}
} // namespace

BassoriaTitleBar::BassoriaTitleBar (const juce::String& titleText,
                                    PluginState* stateToUse,
                                    juce::AudioProcessor* processorToUse,
                                    juce::Component* parentEditor,
                                    LocalTooltipWindow* tooltipWindow,
                                    juce::uint8 modeToUse,
                                    const void* logoData,
                                    int logoDataSize,
                                    const juce::String& versionText,
                                    const juce::String& pluginFileName)
    : PluginTitleBar (titleText, stateToUse, processorToUse, parentEditor, tooltipWindow, modeToUse,
                      logoData, logoDataSize, versionText, pluginFileName)
{
    if (auto* synth = dynamic_cast<BassoriaProcessor*> (processorToUse))
        patchActions = std::make_unique<ProcessorPatchActions> (*synth);

    randomizeButton = makeBarButton ({}, SymbolStyle::die, BackgroundMode::whileToggledOn, "Smart randomizer patch");
    randomizeButton->onClick = [this] { randomizePatch(); };

    resetButton = makeBarButton ({}, SymbolStyle::resetArrow, BackgroundMode::whileToggledOn, "Reset to default patch");
    resetButton->onClick = [this] { resetPatch(); };

    fxButton = makeBarButton ("FX", SymbolStyle::centredText, BackgroundMode::never, "Open effects and MIDI settings panel");
    fxButton->setBufferedToImage (true);

    arpButton = makeBarButton ("Arp", SymbolStyle::centredText, BackgroundMode::whileToggledOn, "Open Arpeggiator");

    editNameButton = makeBarButton ({}, SymbolStyle::pencil, BackgroundMode::whileToggledOn, "Edit program name");
    editNameButton->onClick = [this] { editProgramName(); };

    nextProgramButton = makeBarButton ({}, SymbolStyle::triangleRight, BackgroundMode::whileToggledOn, "Load next program");
    nextProgramButton->onClick = [this] { loadNextProgram(); };

    if (presetSelector != nullptr)
        presetSelector->setJustification (juce::Justification::centredLeft);
}

BassoriaTitleBar::~BassoriaTitleBar()
{
    // The buttons go before the members are destroyed, so patchActions, which two of their click
    // handlers use, still exists while they are torn down. Left to default destruction,
    // patchActions would go first, being declared last.
    nextProgramButton.reset();
    editNameButton.reset();
    arpButton.reset();
    fxButton.reset();
    resetButton.reset();
    randomizeButton.reset();
}

std::unique_ptr<CustomToggleButton> BassoriaTitleBar::makeBarButton (const juce::String& text, juce::uint8 symbolStyle,
                                                                     juce::uint8 backgroundMode, const juce::String& tooltip)
{
    auto button = std::make_unique<CustomToggleButton> (text, symbolStyle);
    button->setBackgroundMode (backgroundMode);
    button->setTooltip (tooltip);
    button->setOpaque (false);
    button->setWantsKeyboardFocus (false);
    // A click runs onClick without flipping the toggle state, so a toggled look has to be set from
    // code.
    button->setClickingTogglesState (false);
    addAndMakeVisible (*button);
    return button;
}

//==============================================================================
void BassoriaTitleBar::randomizePatch()
{
    if (patchActions != nullptr)
        patchActions->randomizePatch();
}

void BassoriaTitleBar::resetPatch()
{
    if (patchActions != nullptr)
        patchActions->resetPatch();
}

void BassoriaTitleBar::editProgramName()
{
    if (presetSelector != nullptr)
        presetSelector->setEditing (true);
}

void BassoriaTitleBar::loadNextProgram()
{
    // With no browser and a size unit of 0 or less nothing is opened, and the null test further
    // down ends the call.
    if (getProgramBrowser() == nullptr && sizeUnit > 0)
    {
        // The browser only serves as the list to step through: it stays hidden.
        openProgramBrowser (0);

        if (auto* browser = getProgramBrowser())
            if (auto* window = browser->getComponent())
                window->setVisible (false);
    }

    auto* browser = getProgramBrowser();
    if (browser == nullptr)
        return;

    // Loads only when the selection moved, so the single program of a
    // one-program list is not reloaded over the user's edits.
    if (auto* manager = dynamic_cast<ProgramManager*> (browser->getComponent()))
        manager->selectNextProgram();
}

void BassoriaTitleBar::setPopupPanels (PopupPanel* settingsPanel, PopupPanel* arpeggiatorPanel)
{
    juce::Component::SafePointer<PopupPanel> settings (settingsPanel), arpeggiator (arpeggiatorPanel);

    fxButton->onClick = [settings, arpeggiator]
    {
        // Evaluated left to right: the toggle happens whenever the settings panel exists, and the
        // other panel is hidden only if togglePanel() returned true, so closing one popup leaves
        // the other alone.
        if (settings != nullptr && settings->togglePanel() && arpeggiator != nullptr)
            arpeggiator->hidePanel();
    };

    arpButton->onClick = [settings, arpeggiator]
    {
        if (arpeggiator != nullptr && arpeggiator->togglePanel() && settings != nullptr)
            settings->hidePanel();
    };
}

//==============================================================================
int BassoriaTitleBar::getButtonSize() const noexcept
{
    // Integer division truncates: in mode 1 a u of 20 gives 180 / 8 = 22.
    return mode == 1 ? 9 * sizeUnit / 8 : sizeUnit;
}

void BassoriaTitleBar::resized()
{
    layoutRow();
    layoutBrowser();
    layoutAudioSettings();
}

void BassoriaTitleBar::layoutRow()
{
    const int u = sizeUnit;
    const int margin = getSideMargin();
    const int b = getButtonSize();
    const int y0 = 3 * u / 2;

    // The bar may stand inside its parent's margins: the row keeps clear of
    // the parent's edges by the side margin, and of its own by u/2.
    const int parentWidth = getParentComponent() != nullptr ? getParentComponent()->getWidth() : getRight();
    // With a margin of 30, u = 20 and a parent 1000 wide, a bar ending at 1000 gets an inset of
    // 30, and one ending at 985 gets 15. Without a parent the last two terms cancel and the larger
    // of margin and u/2 remains.
    const int rightInset = std::max (u / 2, margin + getRight() - parentWidth);
    int x = getWidth() - rightInset - u;

    if (logoButton != nullptr)
    {
        logoButton->setBounds (std::max (u / 2, margin - getX()), y0 + b / 2 - u, 2 * u, 2 * u);

        if (versionDisplay != nullptr)
            versionDisplay->setBounds (logoButton->getRight() + u / 4, logoButton->getBottom() - u / 2, 10 * u, 3 * u / 4);
    }

    // Places a control with its right edge at the running edge, then moves the
    // edge left by the control's width and the gap after it.
    auto place = [&] (juce::Component* component, int width, int gapAfter)
    {
        // A missing control leaves the running edge where it is, so the next one closes up. With x
        // = 900, a width of 20 and a gap of 20, the control spans 880 to 900 and x becomes 860.
        if (component == nullptr)
            return false;
        component->setBounds (x - width, y0, width, b);
        x -= width + gapAfter;
        return true;
    };

    if (place (configMenu.get(), b, u))
        configMenu->sizeUnit = u;

    place (themePicker.get(), 7 * b, u / 2);

    const int resizerWidth = (int) (3.9 * b + 0.5);
    place (resizer.get(), resizerWidth, u / 4);

    place (arpButton.get(), 4 * b / 3, u / 4);

    if (fxButton != nullptr)
    {
        x -= u / 4;
        place (fxButton.get(), b, 2 * u);
    }

    // Placement runs leftwards, so this list is the reverse of what the user sees: copy, paste,
    // undo, redo.
    for (auto* button : { redoButton.get(), undoButton.get(), pasteButton.get(), copyButton.get() })
        place (button, 3 * b / 2, u / 4);

    place (programToggler.get(), 2 * b, 2 * u);

    if (saveButton != nullptr && saveButton->isEnabled() != saveEnabled)
        saveButton->setButtonEnabled (saveEnabled);
    place (saveButton.get(), 7 * b / 4, u / 2);
    place (loadButton.get(), 7 * b / 4, u);

    place (resetButton.get(), b, u / 2);
    place (randomizeButton.get(), b, u / 4);

    if (nextProgramButton != nullptr)
    {
        x -= u / 2;
        place (nextProgramButton.get(), b, u / 4);
    }

    place (presetSelector.get(), 15 * b / 2, u / 2);
    // Last and therefore leftmost control of the row; nothing follows, so it needs no gap. paint()
    // starts the program group's frame from its left edge.
    place (editNameButton.get(), b, 0);
}

//==============================================================================
void BassoriaTitleBar::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr || logoButton == nullptr)
        return;

    const int w = getWidth();
    const int h = getHeight();
    const int u = sizeUnit;
    const bool dark = lf->isDarkTheme();

    g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));

    const auto panel = findColour (LookAndFeel_KR::panelColourId);
    const auto secondary = findColour (LookAndFeel_KR::secondaryTextColourId);
    g.setColour (panel.interpolatedWith (secondary, dark ? 0.15f : 0.0f));
    g.fillRect (0, 0, w, h - u / 2);

    // Computed in floats, unlike the strip above: with h = 60 and an odd u of 15 the strip ends at
    // 53 and the edges at 52.5. In a bar no taller than u/2 the edges are left out.
    const float edgeHeight = (float) h - 0.5f * (float) u;
    if (edgeHeight > 0.0f)
    {
        g.setColour (juce::Colour (0xc0000000));
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, 1.0f, edgeHeight));
        g.fillRect (juce::Rectangle<float> ((float) w - 1.0f, 0.0f, 1.0f, edgeHeight));
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x50000000), 0.0f, edgeHeight,
                                             juce::Colours::transparentBlack, 0.0f, (float) h, false));
    g.fillRect (0, h - u / 2, w, u / 2);

    const int titleHeight = 5 * u / 4;
    const auto text = findColour (LookAndFeel_KR::textColourId);
    const auto titleAlpha = (juce::uint8) std::min (255, juce::roundToInt (text.getAlpha() * 0.8));
    g.setFont (lf->getFontForHeight ((float) titleHeight));
    g.setColour (text.withAlpha (titleAlpha));
    const auto logo = logoButton->getBounds();
    // For u = 20 the text box is 125 by 25 and its top lies 12 above the logo's middle, which
    // centres it on the logo. A longer name is cut without an ellipsis.
    g.drawText (getName().toUpperCase(),
                juce::Rectangle<int> (logo.getRight() + u / 4, logo.getY() + logo.getHeight() / 2 - 5 * u / 8,
                                      5 * titleHeight, titleHeight),
                juce::Justification::centredLeft, false);

    // Takes the horizontal extent from the outer two controls and the vertical one from row, so
    // from must stand left of to, as layoutRow() arranges.
    auto span = [] (juce::Component& from, juce::Component& to, juce::Component& row)
    {
        return juce::Rectangle<int> (from.getX(), row.getY(), to.getRight() - from.getX(), row.getHeight());
    };

    if (editNameButton != nullptr && resetButton != nullptr && saveButton != nullptr)
        paintGroup (g, span (*editNameButton, *saveButton, *editNameButton), "Current program");

    if (fxButton != nullptr && configMenu != nullptr)
        paintGroup (g, span (*fxButton, *configMenu, *fxButton), "FX / ARP / UI / Settings");

    // JUCE paints children after their parent, so the frames end up behind the buttons. This one
    // also encloses copy, paste and undo, which lie between its two ends.
    if (programToggler != nullptr && redoButton != nullptr)
        paintGroup (g, span (*programToggler, *redoButton, *programToggler), "Edit");
}

void BassoriaTitleBar::paintGroup (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption) const
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const int u = sizeUnit;
    // Each side is padded by the same truncated amount: for u = 18 that is 13 and 3, so a 200 by
    // 18 area becomes 226 by 24. The lower limit of 0 keeps a reversed area from giving a negative
    // size.
    const juce::Rectangle<int> frame (area.getX() - 3 * u / 4, area.getY() - u / 6,
                                      std::max (0, area.getWidth() + 2 * (3 * u / 4)),
                                      std::max (0, area.getHeight() + 2 * (u / 6)));

    const auto base = lf->isDarkTheme() ? findColour (LookAndFeel_KR::backgroundColourId)
                                        : scaledRgb (findColour (LookAndFeel_KR::panelColourId), 0.9090909);

    const auto top = (float) frame.getY();
    // The colour starts darker at the top edge and reaches base after a quarter of the height;
    // below that it stays constant.
    g.setGradientFill (juce::ColourGradient (scaledRgb (base, 0.7692308), 0.0f, top,
                                             base, 0.0f, top + (float) frame.getHeight() / 4.0f, false));
    g.fillRoundedRectangle (frame.toFloat(), 0.5f * (float) u);

    if (caption.isNotEmpty())
    {
        g.setFont (lf->getFontForHeight (0.7f * (float) u));
        g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId));
        // The y value is the text's baseline. At u = 20 it lies 10 above the controls, while the
        // frame starts only 3 above them, so the caption stands above the frame.
        g.drawSingleLineText (caption, area.getX(), area.getY() - u / 2, juce::Justification::left);
    }
}
