/*
 * Shows one node's parameters in a small floating panel and keeps it placed beside that node.
 * attachTo binds the widgets first and then calls updateLayout, which shows those with a
 * parameter, derives the panel's size from unit and ends in updatePosition. The pin's toggle state
 * decides whether updatePosition follows the node or leaves the panel where it is. Both ways, and
 * hand dragging too, go through setBoundsForComponent to checkBounds, which holds the margin to
 * the parent's edges.
 */
#include "DraggerGraphInfoDisplay.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

namespace
{
// The desktop's animator fades through a proxy image that needs a display.
bool canFade (const juce::Component& component)
{
    return component.isShowing() && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace

DraggerGraph::InfoDisplay::InfoDisplay()
{
    enableButton = std::make_unique<PluginParameterToggleButton> (nullptr, juce::String(), SymbolStyle::power);
    for (auto& slider : sliders)
    {
        slider = std::make_unique<PluginParameterSlider> (nullptr);
        slider->setTooltip ({});
        slider->setSliderStyle (juce::Slider::LinearBar);
        slider->setTextBoxIsEditable (true);
    }
    pinButton = std::make_unique<PluginParameterToggleButton> (nullptr, juce::String(), SymbolStyle::pin);
    pinButton->setToggleState (true, juce::dontSendNotification);
    pinButton->addListener (this);

    addChildComponent (*enableButton);
    for (auto& slider : sliders)
        addChildComponent (*slider);
    addChildComponent (*pinButton);
    for (auto* child : getChildren())
        child->setOpaque (false);

    setOpaque (false);
    setBufferedToImage (true);
    setAlwaysOnTop (true);
    updateLayout();
}

DraggerGraph::InfoDisplay::~InfoDisplay()
{
    // The animator belongs to the desktop and outlives the panel, so a fade in progress must be
    // dropped here.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    pinButton->removeListener (this);
    if (node != nullptr)
        node->removeComponentListener (this);
}

void DraggerGraph::InfoDisplay::attachTo (PluginParameterDragger* newNode)
{
    if (newNode != nullptr && newNode != node)
    {
        enableButton->setParameter (newNode->getEnableParameter());
        sliders[0]->setParameter (newNode->getXParameter());
        sliders[1]->setParameter (newNode->getYParameter());
        sliders[2]->setParameter (newNode->getQParameter());
        if (node != nullptr)
            node->removeComponentListener (this);
        juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
        node = newNode;
        node->addComponentListener (this);
        updateLayout();
        // A fade-out that ran to its end leaves the component at alpha 0, so setVisible alone
        // would show nothing.
        setAlpha (1.0f);
        setVisible (true);
        return;
    }
    if (newNode != nullptr)
    {
        updateLayout();
        return;
    }
    if (isVisible())
    {
        // Started before the widgets are unbound: the animator takes its proxy image now, so the
        // fading picture still shows the node's values.
        if (canFade (*this))
            juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeOutMs);
        else
            setVisible (false);
    }
    enableButton->setParameter (nullptr);
    for (auto& slider : sliders)
        slider->setParameter (nullptr);
    if (node != nullptr)
        node->removeComponentListener (this);
    node = nullptr;
}

void DraggerGraph::InfoDisplay::setUnitSize (int size)
{
    if (size == unit)
        return;
    unit = size;
    updateLayout();
}

void DraggerGraph::InfoDisplay::updateLayout()
{
    const int u = unit;
    const int g = u > 3 ? u / 4 : 1;

    pinButton->setBounds (u, u, u, u);
    if (! pinButton->isEnabled())
        pinButton->setButtonEnabled (true);
    pinButton->setVisible (true);

    const bool enableShown = enableButton->getParameter() != nullptr;
    if (enableShown)
    {
        enableButton->setBounds (u, 2 * u + g, u, u);
        enableButton->setButtonEnabled (true);
        enableButton->setVisible (true);
    }
    else
    {
        enableButton->setButtonEnabled (false);
        enableButton->setVisible (false);
    }
    // Like y below, this is the end of the last row plus one gap. At unit 16 the gap is 4, so the
    // column ends at 3 * 16 + 2 * 4 = 56 with the on/off button and at 36 without it.
    const int buttonColumnEnd = enableShown ? 3 * u + 2 * g : 2 * u + g;

    const int e = juce::jmax (u, 1);
    const int width = e + e / 3 + 6 * u;
    int y = u;
    for (auto& slider : sliders)
    {
        if (slider->getParameter() != nullptr)
        {
            // At unit 16 the panel is 16 + 5 + 96 = 117 px wide, which leaves a slider 117 - 48 -
            // 16 = 53 px from x = 48. A hidden slider does not advance y, so the bound ones close
            // up without holes.
            const int sliderWidth = width - 3 * u - e;
            slider->setBounds (e + 2 * u, y, sliderWidth, u);
            slider->setTextBoxStyle (juce::Slider::TextBoxAbove, false, juce::jmax (0, sliderWidth - 1), u);
            slider->setTextBoxIsEditable (true);
            slider->setEnabled (true);
            slider->setVisible (true);
            y += u + g;
        }
        else
        {
            slider->setEnabled (false);
            slider->setVisible (false);
        }
    }
    // The trailing gap is taken off and a margin of one unit added: three sliders bring y to 76,
    // so 16 + 76 - 4 = 88; with one slider the button column's 56 wins and gives 68.
    const int height = u + juce::jmax (y, buttonColumnEnd) - g;
    setSize (width, height);
    setMinimumOnscreenAmounts (height, width, height, width);
    updatePosition();
}

void DraggerGraph::InfoDisplay::applyConstraint()
{
    setBoundsForComponent (this, getBounds(), false, false, false, false);
}

void DraggerGraph::InfoDisplay::updatePosition()
{
    if (node != nullptr && pinButton->getToggleState())
    {
        int x = node->getX() + (node->getWidth() - getWidth()) / 2;
        int y = node->getBottom();
        // A node at y 100 to 120 with an 88 px panel needs 208 px; in a parent 200 px high the
        // panel goes above, to y = 12.
        if (auto* parent = getParentComponent(); parent != nullptr && parent->getHeight() < node->getBottom() + getHeight())
            y = node->getY() - getHeight();
        setBoundsForComponent (this, { x, y, getWidth(), getHeight() }, false, false, false, false);
        return;
    }
    applyConstraint();
}

void DraggerGraph::InfoDisplay::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                             const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    // In a parent 300 px wide a 117 px panel stops at 300 - 117 - 4 = 179. When the parent is too
    // small the upper limit becomes 4, so the near edge keeps its margin and the far one
    // overflows.
    const auto limit = [] (int position, int parentSize, int size)
    { return position < 4 ? 4 : juce::jmin (position, juce::jmax (4, parentSize - size - 4)); };
    bounds.setPosition (limit (bounds.getX(), parent->getWidth(), bounds.getWidth()),
                        limit (bounds.getY(), parent->getHeight(), bounds.getHeight()));
}

//==============================================================================
void DraggerGraph::InfoDisplay::mouseDown (const juce::MouseEvent& event)
{
    startDraggingComponent (this, event);
}

void DraggerGraph::InfoDisplay::mouseDrag (const juce::MouseEvent& event)
{
    // Unpinned before the move, or the next move of the node or resize of the parent would pull
    // the panel back.
    pinButton->setToggleState (false, juce::dontSendNotification);
    dragComponent (this, event, this);
}

void DraggerGraph::InfoDisplay::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;
    const int u = unit;
    lookAndFeel->drawShadowedBox (g, getLocalBounds(), u);
    if (getHeight() - u > u)
    {
        g.setColour (findColour (LookAndFeel_KR::secondaryTextColourId).withAlpha ((juce::uint8) 0x80));
        // At unit 16 the line stands at x = 40, midway between the buttons, which end at 32, and
        // the sliders, which start at 48.
        g.fillRect ((5 * u) / 2, u, 1, getHeight() - 2 * u);
    }
}

void DraggerGraph::InfoDisplay::resized()
{
    // checkBounds changes the position only, so this does not lead to another resized call.
    applyConstraint();
}

void DraggerGraph::InfoDisplay::parentSizeChanged()
{
    if (node != nullptr && pinButton->getToggleState())
        updatePosition();
    else
        applyConstraint();
}

void DraggerGraph::InfoDisplay::componentMovedOrResized (juce::Component&, bool, bool)
{
    updatePosition();
}

void DraggerGraph::InfoDisplay::buttonClicked (juce::Button* button)
{
    // Switching the pin on snaps the panel back at once, not at the next state change.
    if (button == pinButton.get())
        updatePosition();
}

void DraggerGraph::InfoDisplay::buttonStateChanged (juce::Button* button)
{
    if (button == pinButton.get())
        updatePosition();
}
