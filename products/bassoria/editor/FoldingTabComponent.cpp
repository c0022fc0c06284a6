/*
 * Stacks panels and their ribbons in a column and decides which of them are open. Clicks reach
 * openTab or toggleTab, which change one ribbon's flag and call layoutTabs; that first lets
 * enforceOpenCount correct the other flags and then has placeTab move or animate each pair. The
 * ribbons' flags are the single record of what is open, so a flag changed without a layout leaves
 * the bounds behind. Size changes take the same path without animation and with no tab excepted.
 */
#include "FoldingTabComponent.h"

#include "FoldingPanel.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

FoldingTabComponent::FoldingTabComponent (bool onRight)
    : ribbonOnRight (onRight)
{
    setOpaque (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setRepaintsOnMouseActivity (false);
    setInterceptsMouseClicks (true, true);
}

FoldingTabComponent::~FoldingTabComponent()
{
    // All children are detached before a ribbon is deleted. The panels are not deleted, as the
    // column does not own them.
    for (auto& entry : tabs)
    {
        removeChildComponent (entry.panel);
        removeChildComponent (entry.ribbon);
    }
    for (auto& entry : tabs)
        delete entry.ribbon;
    tabs.clear();
}

void FoldingTabComponent::addTab (FoldingPanel* panel)
{
    if (panel == nullptr)
        return;

    // The index is taken before push_back, so it equals the entry's position. Tabs are only
    // appended, which keeps it valid for toggleTab.
    auto* ribbon = new TabRibbon ((int) tabs.size());
    tabs.push_back ({ panel, ribbon });
    addAndMakeVisible (panel);
    addAndMakeVisible (ribbon);

    if (isShowing())
        resized();
}

bool FoldingTabComponent::openTab (int index)
{
    if (! juce::isPositiveAndBelow (index, getNumTabs()) || tabs[(size_t) index].ribbon->isOpen())
        return false;

    tabs[(size_t) index].ribbon->setOpen (true);
    // Passing the index keeps the tab just opened from being the one folded to make room.
    layoutTabs (true, index);
    return true;
}

void FoldingTabComponent::toggleTab (int index)
{
    if (! juce::isPositiveAndBelow (index, getNumTabs()))
        return;

    auto* ribbon = tabs[(size_t) index].ribbon;
    ribbon->setOpen (! ribbon->isOpen());
    layoutTabs (true, index);
}

void FoldingTabComponent::setTabPinned (int index, bool pinned)
{
    if (juce::isPositiveAndBelow (index, getNumTabs()))
        tabs[(size_t) index].ribbon->setPinned (pinned);
}

bool FoldingTabComponent::isTabOpen (int index) const
{
    return juce::isPositiveAndBelow (index, getNumTabs()) && tabs[(size_t) index].ribbon->isOpen();
}

FoldingTabComponent::TabRibbon* FoldingTabComponent::getRibbon (int index) const
{
    return juce::isPositiveAndBelow (index, getNumTabs()) ? tabs[(size_t) index].ribbon : nullptr;
}

FoldingPanel* FoldingTabComponent::getPanel (int index) const
{
    return juce::isPositiveAndBelow (index, getNumTabs()) ? tabs[(size_t) index].panel : nullptr;
}

int FoldingTabComponent::getTabIndexAt (int y) const
{
    const int n = getNumTabs();
    if (n == 0)
        return -1;
    if (y <= 0)
        return 0;
    if (y >= getHeight())
        return n - 1;

    int acc = 0;
    for (int i = 0; i < n; ++i)
    {
        const int h = tabs[(size_t) i].ribbon->isOpen() ? openHeight : closedHeight;
        // With heights 100 open and 20 closed, a gap of 2 and only tab 0 open, y = 101 fails 100
        // >= 101; the next tab starts at 102 and 122 >= 101 holds, so the gap belongs to tab 1.
        if (acc + h >= y)
            return i;
        acc += h + gap;
    }
    return -1;
}

int FoldingTabComponent::getMaxOpenTabs() const
{
    const int n = getNumTabs();
    // Starts from all tabs folded plus the gaps; each open tab then costs the difference in
    // height. For height 304, four tabs, gap 2, closed 20 and open 100: (304 - 6 - 80) / 80 = 2.
    // The first tests avoid a division by zero, and the result can exceed n in a tall column.
    if (openHeight > 0 && closedHeight < openHeight && n > 0)
        return (getHeight() - (n - 1) * gap - n * closedHeight) / (openHeight - closedHeight);
    return n;
}

int FoldingTabComponent::getNumOpenTabs() const
{
    int open = 0;
    for (auto& entry : tabs)
        open += entry.ribbon->isOpen() ? 1 : 0;
    return open;
}

void FoldingTabComponent::setLayout (int x, int y, int width, int height, int newOpenHeight, int newClosedHeight,
                                     int newGap, int newRibbonWidth)
{
    const juce::Rectangle<int> bounds (x, y, width, height);
    if (bounds == getBounds() && newOpenHeight == openHeight && newClosedHeight == closedHeight && newGap == gap
        && newRibbonWidth == ribbonWidth)
        return;

    // Stored before setBounds, because resized lays out with these values.
    openHeight = newOpenHeight;
    closedHeight = newClosedHeight;
    gap = newGap;
    ribbonWidth = newRibbonWidth;

    if (bounds != getBounds())
        setBounds (bounds); // resized() lays out
    else
        layoutTabs (false, -1);
}

void FoldingTabComponent::enforceOpenCount (int exceptIndex)
{
    const int n = getNumTabs();
    // Positive when too many tabs are open, negative when there is room for more. Both walks stop
    // as soon as it reaches 0 or the tabs run out.
    int excess = getNumOpenTabs() - getMaxOpenTabs();

    // Goes from the bottom up. If two tabs fit, 0 and 1 are open and the user opens 3, the excess
    // is 1: tab 3 is excepted, 2 is already folded, so 1 folds. If 1 is pinned, the first pass
    // folds 0 instead; if both are pinned, the second pass folds 1.
    const auto closeWalk = [&] (bool skipPinned) {
        for (int i = n - 1; i >= 0 && excess > 0; --i)
        {
            auto* ribbon = tabs[(size_t) i].ribbon;
            if (! ribbon->isOpen() || i == exceptIndex || (skipPinned && ribbon->isPinned()))
                continue;
            ribbon->setOpen (false);
            --excess;
        }
    };
    // Goes from the top down. If two tabs fit, 0 and 1 are open and the user folds 0, then 0 is
    // excepted and 1 is open already, so 2 opens unless a pinned tab further down is taken first.
    const auto openWalk = [&] (bool onlyPinned) {
        for (int i = 0; i < n && excess < 0; ++i)
        {
            auto* ribbon = tabs[(size_t) i].ribbon;
            if (ribbon->isOpen() || i == exceptIndex || (onlyPinned && ! ribbon->isPinned()))
                continue;
            ribbon->setOpen (true);
            ++excess;
        }
    };

    if (excess > 0)
    {
        closeWalk (true);
        closeWalk (false);
    }
    else if (excess < 0)
    {
        openWalk (true);
        openWalk (false);
    }
}

void FoldingTabComponent::layoutTabs (bool animate, int exceptIndex)
{
    enforceOpenCount (exceptIndex);
    // The open count is settled before this test. Without sizes getMaxOpenTabs returns the tab
    // count, so every tab but the excepted one is opened; the first layout with real sizes then
    // folds the surplus.
    if (openHeight <= 0)
        return;

    int y = 0;
    for (auto& entry : tabs)
    {
        const int h = entry.ribbon->isOpen() ? openHeight : closedHeight;
        placeTab (entry, y, h, animate);
        y += h + gap;
    }
}

void FoldingTabComponent::placeTab (const Entry& entry, int y, int h, bool animate)
{
    // Panel, gap and ribbon fill the width. For width 200, gap 2 and ribbon 18 the panel is 180
    // wide; the ribbon sits at 182 on the right, or at 0 with the panel at 20.
    const int panelWidth = getWidth() - gap - ribbonWidth;
    if (panelWidth <= 0)
        return;

    const int panelX = ribbonOnRight ? 0 : gap + ribbonWidth;
    const int ribbonX = ribbonOnRight ? panelWidth + gap : 0;
    const juce::Rectangle<int> panelBounds (panelX, y, panelWidth, h);
    const juce::Rectangle<int> ribbonBounds (ribbonX, y, ribbonWidth, h);

    auto& animator = juce::Desktop::getInstance().getAnimator();
    // true sends a running slide to its destination at once, so the comparison below is with the
    // last target and not with a position halfway.
    animator.cancelAnimation (entry.panel, true);
    animator.cancelAnimation (entry.ribbon, true);

    // A change of width (a zoom) jumps; a change of height alone slides.
    const bool moves = entry.panel->getY() != y || entry.panel->getHeight() != h;
    if (isShowing() && animate && moves && entry.panel->getWidth() == panelWidth)
    {
        // The false animates the component itself instead of a snapshot, so a panel is laid out
        // again as its height changes. The speeds 20 and 0 make the slide start fast and slow to a
        // stop.
        animator.animateComponent (entry.panel, panelBounds, 1.0f, animationMs, false, 20.0, 0.0);
        animator.animateComponent (entry.ribbon, ribbonBounds, 1.0f, animationMs, false, 20.0, 0.0);
    }
    else
    {
        entry.panel->setBounds (panelBounds);
        entry.ribbon->setBounds (ribbonBounds);
    }
}

void FoldingTabComponent::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;
    // Takes clicks that miss the panels and ribbons, such as those in a gap. The -1 for a click
    // past the last tab is rejected by openTab.
    openTab (getTabIndexAt (juce::roundToInt (e.position.y)));
}

void FoldingTabComponent::paint (juce::Graphics& g)
{
    if (LookAndFeel_KR::find (*this) != nullptr && isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));
}

void FoldingTabComponent::resized()
{
    layoutTabs (false, -1);
}

//==============================================================================
FoldingTabComponent::TabRibbon::TabRibbon (int tabIndex)
    : index (tabIndex)
{
    setOpaque (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setRepaintsOnMouseActivity (false);
}

void FoldingTabComponent::TabRibbon::setOpen (bool shouldBeOpen)
{
    if (open == shouldBeOpen)
        return;
    open = shouldBeOpen;
    repaint();
}

void FoldingTabComponent::TabRibbon::setEnabledMark (bool shouldShowMark)
{
    if (enabledMark == shouldShowMark)
        return;
    enabledMark = shouldShowMark;
    repaint();
}

void FoldingTabComponent::TabRibbon::mouseEnter (const juce::MouseEvent& e)
{
    if (isEnabled() && isMouseOver())
        startFromMouseEvent (hover, 150, e);
}

void FoldingTabComponent::TabRibbon::mouseExit (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (rest, 300, e);
}

void FoldingTabComponent::TabRibbon::mouseDown (const juce::MouseEvent& e)
{
    if (isEnabled())
        startFromMouseEvent (press, 0, e);
}

void FoldingTabComponent::TabRibbon::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    startFromMouseEvent (release, 150, e);
    // Does nothing when the ribbon has no column as its parent.
    if (auto* column = dynamic_cast<FoldingTabComponent*> (getParentComponent()))
        column->toggleTab (index);
}

void FoldingTabComponent::TabRibbon::focusLost (FocusChangeType)
{
    fadeToRest (300);
}

void FoldingTabComponent::TabRibbon::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    const float w = (float) getWidth(), h = (float) getHeight();
    g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));

    const auto fill = lf->getFillColourFor (*this, false, false);
    // Half the alpha of the fill colour: 200 becomes 100.
    g.setColour (fill.withAlpha ((juce::uint8) juce::jmin (255, (int) std::lround (fill.getAlpha() * 0.5))));
    // An open ribbon's strip reaches the bottom edge; a folded one stops a row short.
    g.fillRoundedRectangle (0.0f, 1.0f, w, open ? h - 1.0f : h - 2.0f, 0.2f * w);

    g.setColour (lf->getContentColourFor (*this, false));
    juce::Path arrow;
    // Measured in widths, so the arrow keeps its size and place while the height slides. At w = 20
    // the open arrow has its base at y = 14 and its tip at y = 8.
    if (open)
        arrow.addTriangle (0.2f * w, 0.7f * w, 0.8f * w, 0.7f * w, 0.5f * w, 0.4f * w);
    else
        arrow.addTriangle (0.2f * w, 0.4f * w, 0.8f * w, 0.4f * w, 0.5f * w, 0.7f * w);
    g.fillPath (arrow);

    if (enabledMark)
    {
        // At w = 20 the dot is centred at (10, 19) with radius 2.4, just below the arrow.
        const float r = 0.12f * w;
        g.setColour (findColour (LookAndFeel_KR::accentColourId));
        g.fillEllipse (0.5f * w - r, 0.95f * w - r, 2.0f * r, 2.0f * r);
    }
}
