/*
 * Shows, places and hides a floating child panel, and closes it when the keyboard focus leaves it.
 * Its place is computed from the parent's size and the size unit, so a change of either runs
 * updateBounds again. The close button, togglePanel and a focus change all end in hidePanel, the
 * one place that calls onClose. With auto-close the panel listens to the desktop's focus changes
 * from construction to destruction.
 */
#include "PopupPanel.h"

#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/selectors/PluginParameterListBox.h>

PopupPanel::PopupPanel (bool shouldAutoClose)
    : autoClose (shouldAutoClose)
{
    setOpaque (true);
    setBufferedToImage (true);
    setInterceptsMouseClicks (true, true);

    // resized uses this button without a null check, so it must exist before the panel first gets
    // a size.
    closeButton = std::make_unique<CustomToggleButton> (juce::String(), SymbolStyle::cross);
    closeButton->setOpaque (false);
    closeButton->setBufferedToImage (true);
    closeButton->setClickingTogglesState (false);
    closeButton->setTooltip ("Close this window");
    closeButton->onClick = [this]
    { hidePanel(); };
    addAndMakeVisible (*closeButton);

    if (autoClose)
    {
        pinButton = std::make_unique<CustomToggleButton> (juce::String(), SymbolStyle::pin);
        pinButton->setOpaque (false);
        pinButton->setBufferedToImage (true);
        // The toggle state is the only record of being pinned; isPinned reads it.
        pinButton->setClickingTogglesState (true);
        pinButton->setTooltip ("Pin this window");
        addAndMakeVisible (*pinButton);
        juce::Desktop::getInstance().addFocusChangeListener (this);
    }

    shadower = std::make_unique<juce::DropShadower> (makeDropShadow (2));
    shadower->setOwner (this);
}

PopupPanel::~PopupPanel()
{
    // The desktop keeps a plain pointer to its listeners, so the panel has to leave the list
    // before it is gone.
    if (autoClose)
        juce::Desktop::getInstance().removeFocusChangeListener (this);

    shadower.reset();
    pinButton.reset();
    closeButton.reset();
}

void PopupPanel::setSizeUnit (int u)
{
    if (u == sizeUnit)
        return;

    sizeUnit = u;
    updateBounds();
}

void PopupPanel::updateBounds()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    const auto u = sizeUnit;
    // With u = 20 in an 800 x 600 parent this gives x = 590, y = 350 and a size of 200 x 220.
    setBounds (parent->getWidth() - u / 2 - 10 * u, parent->getHeight() - 3 * u / 2 - 11 * u, 10 * u, 11 * u);
}

void PopupPanel::showPanel (bool animate)
{
    updateBounds();

    auto& animator = juce::Desktop::getInstance().getAnimator();
    // Stops a running fade where it is, so the alpha test below sees how far it got; a half-faded
    // panel is shown anew.
    animator.cancelAnimation (this, false);

    if (isVisible() && getAlpha() >= 1.0f)
        return;

    setAlpha (1.0f);
    setVisible (true);
    toFront (false);
    grabKeyboardFocus();

    if (onOpen)
        onOpen();

    if (animate && isShowing())
    {
        setAlpha (0.1f);
        animator.animateComponent (this, getBounds(), 1.0f, 150, true, 0.0, 10.0);
    }
}

void PopupPanel::hidePanel()
{
    // The fade needs a panel that is still visible, so it comes before setVisible (false).
    if (isVisible() && getAlpha() > 0.0f && LookAndFeel_KR::find (*this) != nullptr)
        setVisibleWithSlowFade (*this, false);

    setVisible (false);

    if (onClose)
        onClose();
}

bool PopupPanel::togglePanel()
{
    if (juce::Desktop::getInstance().getAnimator().isAnimating (this))
        return false;

    if (isVisible())
    {
        hidePanel();
        return false;
    }

    showPanel (false);
    return true;
}

void PopupPanel::paint (juce::Graphics& g)
{
    if (auto* lookAndFeel = LookAndFeel_KR::find (*this))
        lookAndFeel->drawPanelBackground (g, getLocalBounds(), 0, 0);
}

void PopupPanel::resized()
{
    const auto u = sizeUnit;
    closeButton->setBounds (getWidth() - 7 * u / 4, 3 * u / 4, u, u);

    if (pinButton != nullptr)
        pinButton->setBounds (getWidth() - 7 * u / 4, 2 * u, u, u);
}

void PopupPanel::mouseDoubleClick (const juce::MouseEvent&)
{
    updateBounds();
}

void PopupPanel::parentSizeChanged()
{
    updateBounds();
}

void PopupPanel::globalFocusChanged (juce::Component* focused)
{
    // A null component means that nothing has the focus now; the panel stays open. The visibility
    // test keeps a focus change after hiding from calling onClose again.
    if (! autoClose || ! isVisible() || focused == nullptr)
        return;

    if (focused == this || isParentOf (focused))
        return;

    if (isPinned())
        return;

    // The list a drop-down opens, or a component inside it (its rows).
    if (dynamic_cast<PluginParameterListBox*> (focused) != nullptr
        || focused->findParentComponentOfClass<PluginParameterListBox>() != nullptr)
    {
        focusInList = true;
        return;
    }

    // Spends the flag on the first change that gets this far after a list had the focus; the next
    // one closes the panel.
    if (focusInList)
    {
        focusInList = false;
        return;
    }

    hidePanel();
    focusInList = false;
}
