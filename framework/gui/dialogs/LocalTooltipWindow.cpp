/*
 * Decides on a timer when the hovered component's tip appears and goes. Each tick compares the
 * pointer with lastComponent, lastMousePosition and lastChangeTime, and any change of component or
 * larger movement restarts the delay through forget. Once the pointer has rested long enough,
 * updateTip fetches the text, layoutTip places the box beside the pointer and the box is shown.
 * Within a tick mousePosition has to be called before isOverOrInside, because the system version
 * of the latter reuses the position just read.
 */
#include "LocalTooltipWindow.h"

#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

namespace
{
bool anySourceOver (juce::Component* c, bool needsButtonDown)
{
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        auto* under = source.getComponentUnderMouse();
        if (under == nullptr || (under != c && ! c->isParentOf (under)))
            continue;
        // isDragging is true in JUCE as soon as a button is held, even without movement, so a
        // plain press counts.
        if (! needsButtonDown || source.isDragging())
            return true;
    }
    return false;
}

/** juce::Component::isMouseOver (true) with the main mouse at a position
    already read: asking the main source for its position again is a second
    round trip to the window server on every poll. */
bool mouseOverOrInside (juce::Component* c, juce::Point<float> mainPosition)
{
    auto& desktop = juce::Desktop::getInstance();
    const int mainIndex = desktop.getMainMouseSource().getIndex();
    for (auto& source : desktop.getMouseSources())
    {
        auto* under = source.getComponentUnderMouse();
        if (under == nullptr || (under != c && ! c->isParentOf (under)))
            continue;
        // Touch and pen are over a component only while they are down.
        if (! source.isDragging() && (source.isTouch() || source.isPen()))
            continue;
        const auto position = source.getIndex() == mainIndex ? mainPosition : source.getScreenPosition();
        // The component under the mouse is what the source last recorded, so it is checked against
        // the position: the test fails once the pointer has left it or something else covers that
        // point.
        if (under->reallyContains (under->getLocalPoint (nullptr, position), false))
            return true;
    }
    return false;
}
} // namespace

LocalTooltipWindow::Environment LocalTooltipWindow::systemEnvironment()
{
    Environment e;
    // The poll reads the position once and then asks whether the mouse is over
    // the component: the second question uses the position of the first.
    auto lastPosition = std::make_shared<juce::Point<float>>();
    e.componentUnderMouse = []
    { return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(); };
    // This lambda and isOverOrInside own the position jointly, so it outlives this function and
    // copies of the Environment go on sharing it.
    e.mousePosition = [lastPosition]
    { return *lastPosition = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition(); };
    e.nowMs = []
    { return juce::Time::getApproximateMillisecondCounter(); };
    e.focusedComponent = []
    { return juce::Component::getCurrentlyFocusedComponent(); };
    e.isForegroundProcess = []
    { return juce::Process::isForegroundProcess(); };
    e.isOverOrInside = [lastPosition] (juce::Component* c)
    { return mouseOverOrInside (c, *lastPosition); };
    e.isPressedOver = [] (juce::Component* c)
    { return anySourceOver (c, true); };
    return e;
}

LocalTooltipWindow::LocalTooltipWindow (juce::Component* parentComponent)
    : parent (parentComponent)
    , environment (systemEnvironment())
{
    setName ("LocalTooltip");
    shadower = std::make_unique<juce::DropShadower> (makeDropShadow (2));
    shadower->setOwner (this);
    setOpaque (true);
    setAlwaysOnTop (true);
    setBufferedToImage (true);
    setWantsKeyboardFocus (false);

    // Without a parent the window is never added and the poll never starts; setTooltipsEnabled
    // then does nothing either.
    if (parent != nullptr)
    {
        setVisible (false);
        parent->addChildComponent (this);
        startTimer (pollIntervalMs);
    }
}

LocalTooltipWindow::~LocalTooltipWindow()
{
    stopTimer();
    shadower.reset();
}

void LocalTooltipWindow::setTooltipsEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled == enabled || parent == nullptr)
        return;

    enabled = shouldBeEnabled;

    if (enabled)
    {
        // With no component remembered, the first tick over one takes the change branch and starts
        // a full delay, so enabling never makes a tip pop up at once.
        lastComponent = nullptr;
        lastMousePosition = {};
        lastChangeTime = 0;
        startTimer (pollIntervalMs);
    }
    else
    {
        if (shown)
            hideTip();
        stopTimer();
    }
}

void LocalTooltipWindow::setTextHeight (int newHeight)
{
    if (newHeight == textHeight)
        return;

    textHeight = newHeight;
    if (shown)
        updateTip();
}

juce::String LocalTooltipWindow::getTipFor (juce::Component* c) const
{
    if (c == nullptr)
        return {};
    // Only this function may be left empty, which counts as being in the foreground. timerCallback
    // calls the others unconditionally, so a replacement Environment must supply them.
    if (environment.isForegroundProcess && ! environment.isForegroundProcess())
        return {};

    // Only the hovered component itself is asked; its parents are not searched for a tip.
    auto* client = dynamic_cast<juce::TooltipClient*> (c);
    if (client == nullptr || c->isCurrentlyBlockedByAnotherModalComponent())
        return {};

    return client->getTooltip();
}

void LocalTooltipWindow::forget (juce::uint32 now, juce::Point<float> position)
{
    lastChangeTime = now;
    lastMousePosition = position;
}

void LocalTooltipWindow::timerCallback()
{
    pollOnVBlank.noteTick();
    auto* c = environment.componentUnderMouse();
    // The pointer over none of this program's windows, no tip and no
    // component being watched: nothing the position could change, and
    // reading it is a round trip to the window server.
    if (c == nullptr && ! shown && lastComponent == nullptr)
        return;

    const auto position = environment.mousePosition();
    const auto now = environment.nowMs();
    // The reference stays put while the pointer keeps within the threshold, so slow drift adds up:
    // at 8 pixels a tick the distances are 8, 16 and 24, and the third counts as a move.
    const bool moved = position.getDistanceFrom (lastMousePosition) > moveThreshold;
    const bool over = c != nullptr && environment.isOverOrInside (c);
    const bool pressed = c != nullptr && environment.isPressedOver (c);
    auto* focused = environment.focusedComponent();

    const bool focusBlocks = focused != nullptr && c != nullptr && (focused == c || c->isParentOf (focused));

    // With the last change at 10000 ms and a delay of 1500, the first tick later than 11500 can
    // show the tip. If the text turns out empty, shown stays false and the following ticks ask
    // again, so a text supplied later appears without a new delay.
    if (c != nullptr && dynamic_cast<juce::TextEditor*> (focused) == nullptr && now > lastChangeTime + (juce::uint32) hoverDelayMs
        && over && enabled && ! shown && c == lastComponent.getComponent() && ! focusBlocks)
    {
        // layoutTip places the box from this position, and later movement is measured from it.
        lastMousePosition = position;
        updateTip();
        return;
    }

    if (shown && (c != lastComponent.getComponent() || moved || pressed))
    {
        hideTip();
        // Forgetting the component makes the next tick treat it as new, so the same tip returns
        // only after another full delay.
        lastComponent = nullptr;
        forget (now, position);
        return;
    }

    if (c != lastComponent.getComponent())
    {
        lastComponent = c;
        forget (now, position);
    }
    else if (moved || ! over)
    {
        lastComponent = nullptr;
        forget (now, position);
    }
}

void LocalTooltipWindow::updateTip()
{
    // The safe pointer is null once the component has been deleted; the text is then empty and a
    // visible tip is hidden.
    tipText = getTipFor (lastComponent.getComponent());

    if (tipText.isEmpty())
    {
        if (shown)
            hideTip();
        return;
    }

    layoutTip();
    toFront (false);

    if (LookAndFeel_KR::find (*this) != nullptr)
    {
        setVisibleWithFade (*this, true);
    }
    else
    {
        // An interrupted fade can leave the box partly transparent.
        setAlpha (1.0f);
        setVisible (true);
    }
    shown = true;
    repaint();
}

void LocalTooltipWindow::layoutTip()
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lastComponent == nullptr || parent == nullptr || lookAndFeel == nullptr)
        return;

    const auto h = textHeight;
    const auto screen = parent->getScreenBounds();
    const auto mx = lastMousePosition.x, my = lastMousePosition.y;
    const auto leftRoom = mx - (float) screen.getX();
    const auto rightRoom = (float) screen.getRight() - mx;

    juce::AttributedString text;
    text.append (tipText, lookAndFeel->getFontForHeight ((float) h),
                 lookAndFeel->findColour (LookAndFeel_KR::backgroundColourId));
    text.setJustification (juce::Justification::topLeft);
    // Lines wrap at 20 text heights or at the wider side's room less one height. With height 16
    // and the pointer at 100 in an 800 wide parent, that is min(320, 700 - 16) = 320.
    textLayout.createLayout (text, juce::jmin (20.0f * (float) h, juce::jmax (leftRoom, rightRoom) - (float) h));

    // Adding one before truncating keeps the box from being narrower than the measured text: 40.3
    // becomes 41.
    const auto tw = (int) (textLayout.getWidth() + 1.0f);
    const auto th = (int) (textLayout.getHeight() + 1.0f);
    const auto width = 2 * h + tw;
    const auto height = 2 * h + th;

    // The box goes to the roomier side, one text height from the pointer. With h 16, tw 200 and
    // the pointer at 600 of 800, x is 600 - 48 - 200 = 352 and the right edge 352 + 232 = 584.
    const auto x = leftRoom < rightRoom ? (int) leftRoom + h : (int) leftRoom - 3 * h - tw;
    // Level with the pointer, but raised where needed to leave one text height free at the
    // parent's bottom.
    const auto y = juce::jmin ((int) (my - (float) screen.getY()), screen.getHeight() - h - height);
    setBounds (x, y, width, height);
}

void LocalTooltipWindow::hideTip()
{
    if (LookAndFeel_KR::find (*this) != nullptr)
    {
        setVisibleWithFade (*this, false);
    }
    else
    {
        setAlpha (1.0f);
        setVisible (false);
    }
    // Cleared when the fade begins, not when it ends, so the poll can already time the next tip.
    shown = false;
}

void LocalTooltipWindow::hideTipNow()
{
    // Cancelled first, since a running animation could change the alpha again after it is set
    // below.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    setAlpha (1.0f);
    setVisible (false);
    shown = false;
}

void LocalTooltipWindow::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    const auto h = textHeight;
    g.fillAll (lookAndFeel->findColour (LookAndFeel_KR::textColourId));
    // The inset of h on each side matches the 2 * h that layoutTip added to the text size.
    textLayout.draw (g, juce::Rectangle<int> (h, h, juce::jmax (0, getWidth() - 2 * h), juce::jmax (0, getHeight() - 2 * h)).toFloat());
}

void LocalTooltipWindow::mouseEnter (const juce::MouseEvent&)
{
    if (shown)
        hideTip();
}

void LocalTooltipWindow::parentSizeChanged()
{
    if (shown)
        hideTip();
}
