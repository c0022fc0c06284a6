/*
 * Wires the arpeggiator controls to processor parameters and places them in a floating popup. The
 * host lends its side strips, title bar and keyboard as edges for updateBounds, and resized then
 * places the children in units of getSizeUnit. A preset choice runs from showPresetsMenu through
 * the asynchronous presetMenuResult to applyPreset, which writes to the processor. A ticker polls
 * the processor's readouts, while the beat lamp reads the song position through its own callback.
 */
#include "ArpeggiatorPanel.h"

#include "GroupedChoiceMenu.h"
#include "PatternPresets.h"

#include <bassoria/BassoriaProcessor.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/lookandfeel/PlatformTraits.h>

namespace
{
// An unknown identifier stops a debug build here. In a release build the assertion is gone and the
// null goes on to the control's constructor.
PluginParameter* find (BassoriaProcessor& processor, const char* identifier)
{
    auto* p = processor.findParameter (identifier);
    jassert (p != nullptr);
    return p;
}

bool isMobileSystem()
{
    return isAndroidSystem() || isIOSSystem();
}

juce::Colour scaledRgb (juce::Colour c, float k)
{
    return juce::Colour ((juce::uint8) (int) ((float) c.getRed() * k), (juce::uint8) (int) ((float) c.getGreen() * k),
                         (juce::uint8) (int) ((float) c.getBlue() * k), c.getAlpha());
}
} // namespace

// The two sync buttons share the ArpMode parameter with mirrored value pairs, (0, 1) and (1, 0),
// so they show opposite states of one setting. A missing note editor is replaced by a plain slot,
// which lets resized() use noteEditor without a null check.
ArpeggiatorPanel::ArpeggiatorPanel (BassoriaProcessor& owner, BassoriaPanelHost& panelHost,
                                    std::unique_ptr<ArpeggiatorNoteEditorSlot> editor)
    : PopupPanel (false)
    , processor (owner)
    , host (panelHost)
    , arpButton (find (owner, "ArpEnable"), "Arp", SymbolStyle::power, 1, 0)
    , keySyncButton (find (owner, "ArpMode"), "Key sync", SymbolStyle::pianoKeyboard, 0, 1)
    , hostSyncButton (find (owner, "ArpMode"), "Host sync", SymbolStyle::skipToEnd, 1, 0)
    , sizeSlider (find (owner, "ArpDur"), "Size")
    , gridSlider (find (owner, "ArpGridSz"), "Grid")
    , bpmSlider (find (owner, "BPM"), "BPM")
    , noteEditor (editor != nullptr ? std::move (editor) : std::make_unique<ArpeggiatorNoteEditorSlot>())
{
    // The callback holds a reference into the processor's readouts, so the processor has to
    // outlive the panel. Relaxed order is enough because the position is read alone, with no other
    // data depending on it.
    blinker.getProgress = [&readouts = processor.getReadouts()]
    { return readouts.songPositionBeats.load (std::memory_order_relaxed); };

    ArpPatternChoices patterns;
    makeArpPatternChoices (patterns);
    // Item ids start at 1 because a JUCE popup menu reports 0 when it is dismissed without a
    // choice.
    presetMenu = makeGroupedChoiceMenu (patterns, MenuItemIdRule::valueIdPlusOne);

    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, this);

    keySyncButton.setTooltip ("Set arpeggiator in key sync mode");
    hostSyncButton.setTooltip ("Set arpeggiator in host sync mode");
    sizeSlider.setTooltip ("Set the arp sequence duration in beats");
    gridSlider.setTooltip ("Set the arpeggiator grid size for editing");
    bpmSlider.setTooltip ("Set the arpeggiator BPM in case the host does not provide BPM information");
    presetsButton.setTooltip ("Bring up a list of arpeggiator preset patterns");

    presetsButton.setClickingTogglesState (false);
    presetsButton.setBackgroundMode (BackgroundMode::never);
    presetsButton.onClick = [this] { showPresetsMenu(); };

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &arpButton, &keySyncButton, &hostSyncButton, &sizeSlider, &gridSlider, &bpmSlider, &blinker,
             noteEditor.get(), &presetsButton, resizeCorner.get() })
    {
        c->setOpaque (false);
        addAndMakeVisible (c);
    }

    setMinimumOnscreenAmounts (40, 40, 40, 40);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    // Started last, when the controls that timerCallback() touches exist and are set up.
    ticker.start (timerIntervalMs);
}

ArpeggiatorPanel::~ArpeggiatorPanel()
{
    ticker.stop();
}

void ArpeggiatorPanel::applyPreset (int itemId)
{
    // The selection is dropped only after a pattern was really written, since it was made on the
    // notes that the preset has just replaced.
    if (PatternPresets::applyArpPattern (processor, itemId) && noteEditor != nullptr)
        noteEditor->deselectAll();
}

// Static because forComponent() takes a plain function pointer. JUCE passes a null component if
// the panel was deleted while the menu was open; the cast then yields null and the choice is
// dropped.
void ArpeggiatorPanel::presetMenuResult (int result, juce::Component* component)
{
    if (result <= 0)
        return;
    if (auto* panel = dynamic_cast<ArpeggiatorPanel*> (component))
        panel->applyPreset (result);
}

void ArpeggiatorPanel::showPresetsMenu()
{
    // Rows are taller on touch systems: a button 20 pixels high gives rows of 40 there and 28
    // elsewhere.
    const float rowFactor = isMobileSystem() ? 2.0f : 1.4f;
    auto options = juce::PopupMenu::Options()
                       .withTargetComponent (&presetsButton)
                       .withParentComponent (host.getPopupParent())
                       .withStandardItemHeight ((int) ((float) presetsButton.getHeight() * rowFactor + 0.5f))
                       .withMinimumWidth (presetsButton.getWidth());
    presetMenu.setLookAndFeel (&getLookAndFeel());
    presetMenu.showMenuAsync (options, juce::ModalCallbackFunction::forComponent (&ArpeggiatorPanel::presetMenuResult,
                                                                                  static_cast<juce::Component*> (this)));
}

void ArpeggiatorPanel::timerCallback()
{
    // A hidden panel skips the poll, so after it is shown the BPM slider catches up at the next
    // tick.
    if (isVisible())
        bpmSlider.setEnabled (! processor.getReadouts().hostTempoKnown.load (std::memory_order_relaxed));
}

void ArpeggiatorPanel::updateBounds()
{
    auto* parent = getParentComponent();
    // The edges below are in the popup parent's coordinates, so they mean nothing under another
    // parent.
    if (parent == nullptr || parent != host.getPopupParent())
        return;

    const int u = getSizeUnit();
    auto* leftWood = host.getLeftWoodPanel();
    auto* rightWood = host.getRightWoodPanel();
    auto* titleBar = host.getTitleBar();
    auto* keyboard = host.getKeyboardStrip();

    // Each edge has a fallback for a host without that neighbour. With u = 20 the panel then
    // starts 80 pixels down and ends at 420, over the parent's full width.
    const int left = leftWood != nullptr ? leftWood->getRight() + 2 * u : 0;
    const int right = rightWood != nullptr ? rightWood->getX() - 2 * u : parent->getWidth();
    const int top = titleBar != nullptr ? titleBar->getBottom() : 4 * u;
    const int bottom = keyboard != nullptr ? keyboard->getY() - u / 2 : 21 * u;
    setBounds (left, top, right - left, bottom - top);
}

void ArpeggiatorPanel::resized()
{
    PopupPanel::resized();

    const int u = getSizeUnit(), W = getWidth(), H = getHeight();
    if (u <= 0)
        return;

    arpButton.setBounds (u / 2, 2 * u / 4, 3 * u, u);
    int i = 0;
    // Sliders start at 7u, 16u and 25u and are 7u wide, which leaves gaps of 2u. The last ends at
    // 32u, just before the lamp at 32.5u.
    for (auto* slider : { &sizeSlider, &gridSlider, &bpmSlider })
    {
        slider->setBounds (u * (9 * i++ + 7), 2 * u / 4, 7 * u, u);
        slider->setSizeUnit (u);
    }
    blinker.setBounds (65 * u / 2, 3 * u / 4, u / 2, u / 2);
    hostSyncButton.setBounds (35 * u, 2 * u / 4, u, u);
    keySyncButton.setBounds (73 * u / 2, 2 * u / 4, u, u);
    presetsButton.setBounds (40 * u, 2 * u / 4, 4 * u, u);

    // The mobile layout leaves about 3u/4 free at the right and bottom, against u/4 elsewhere, to
    // suit the larger resize corner below.
    if (isMobileSystem())
        noteEditor->setBounds (u, 11 * u / 4, W - 7 * u / 4, H - 14 * u / 4);
    else
        noteEditor->setBounds (u, 11 * u / 4, W - 5 * u / 4, H - 3 * u);
    // setBounds() above may have laid the editor out with the old unit, or not at all if its size
    // stayed the same. A new unit therefore needs an explicit layout.
    if (noteEditor->getUnitSize() != u)
    {
        noteEditor->setUnitSize (u);
        noteEditor->resized();
        noteEditor->updateLayout();
    }

    const int c = isMobileSystem() ? 6 * u / 4 : u;
    resizeCorner->setBounds (W - c, H - c, c, c);

    // At 46u the header just fits: the presets button ends at 44u and the close button starts at
    // about 44.25u. The maximum is only ever raised, so that it cannot fall below the minimum.
    setMinimumSize (46 * u, 14 * u);
    setMaximumSize (juce::jmax (getMaximumWidth(), 46 * u), juce::jmax (getMaximumHeight(), 14 * u));

    getCloseButton().setBounds (W - 7 * u / 4, 6 * u / 16, 10 * u / 8, 10 * u / 8);
    if (auto* pin = getPinButton())
        pin->setBounds (W - 2 * u, 3 * u, u, u);
}

void ArpeggiatorPanel::paint (juce::Graphics& g)
{
    PopupPanel::paint (g);
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const int u = getSizeUnit(), W = getWidth(), H = getHeight();
    const auto bg = lf->findColour (LookAndFeel_KR::backgroundColourId);

    g.setColour (bg.withAlpha ((juce::uint8) 0x80));
    g.fillRect (2, 2, W - 4, 2 * u - 3);

    if (W - 2 > 2)
    {
        g.setColour (scaledRgb (bg, 0.5f));
        g.fillRect (2, 2 * u, W - 4, 1);
    }

    // The shade runs from bg to bg / 1.3 in the dark theme and from bg / 1.2 to bg / 1.5 in the
    // light one, within the top 30 percent of the slider height. One gradient serves every well
    // because resized() gives these controls the same top and height.
    const float d = lf->isDarkTheme() ? 0.0f : 0.2f;
    const auto& sb = sizeSlider.getBounds();
    g.setGradientFill (juce::ColourGradient (scaledRgb (bg, 1.0f / (1.0f + d)), 0.0f, (float) sb.getY(),
                                             scaledRgb (bg, 1.0f / (1.3f + d)), 0.0f, (float) sb.getY() + 0.3f * (float) sb.getHeight(),
                                             false));
    const int t = juce::jmax (1, u / 8);
    const float corner = (float) u / 6.0f;
    for (auto* slider : { &sizeSlider, &gridSlider, &bpmSlider })
        g.fillRoundedRectangle (slider->getBounds().expanded (t).toFloat(), corner);
    // The union puts both sync buttons in one well, as they are two sides of one parameter.
    g.fillRoundedRectangle (hostSyncButton.getBounds().getUnion (keySyncButton.getBounds()).expanded (t).toFloat(), corner);

    g.setColour (scaledRgb (bg, 0.8333333f));
    g.fillRect (2, 2 * u + 1, W - 4, H - 2 * u - 3);
}

void ArpeggiatorPanel::mouseDown (const juce::MouseEvent& e)
{
    dragger.startDraggingComponent (this, e);
}

// Relies on the grab offset stored by mouseDown(). Passing the panel as its own constrainer
// applies the onscreen margins set in the constructor.
void ArpeggiatorPanel::mouseDrag (const juce::MouseEvent& e)
{
    dragger.dragComponent (this, e, this);
}
