/*
 * Gives a knob a floating window of bar sliders and decides when it opens and closes. Mouse
 * presses and touch releases lead to showPopup, which sizes the window, places it beside the knob,
 * captures the backdrop and only then makes it visible. From then on focus changes, the window's
 * own change messages and visibility changes go through checkFocus, which closes the window unless
 * it finds a reason to keep it. The knob owns the window but only borrows the popup parent and the
 * extra parameters, so those parameters must outlive the knob.
 */
#include "PluginParameterPopupSlider.h"

#include <gui/dialogs/LocalTooltipWindow.h>
#include <gui/effects/ImageEffects.h>
#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <cmath>

const juce::Identifier PluginParameterPopupSlider::onScreenKeyboardProperty ("krOnScreenKeyboard");

namespace
{
// Stands in for the row unit when the knob's text box has no height.
constexpr int defaultRowUnit = 16;
constexpr int longPressMs = 300;
constexpr float tapTolerancePixels = 2.0f;

// Climbs from c to the top of its hierarchy, so a child of the marked component counts too. Only
// the presence of the property matters, not its value; null gives false.
bool isOnScreenKeyboard (juce::Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
        if (c->getProperties().contains (PluginParameterPopupSlider::onScreenKeyboardProperty))
            return true;
    return false;
}

bool isEnabledWithParent (const juce::Component& c)
{
    auto* parent = c.getParentComponent();
    return c.isEnabled() && (parent == nullptr || parent->isEnabled());
}
} // namespace

//==============================================================================
PluginParameterPopupSlider::PopupWindow::PopupWindow (bool blurred)
    : blurredBackdrop (blurred)
{
    pinButton.setClickingTogglesState (true);
    pinButton.setOpaque (false);
    pinButton.setTooltip ("Pin this window");
    pinButton.onClick = [this]
    {
        // The toggle state has already changed when onClick runs, so switching the pin off sets
        // the flag. The change message arrives asynchronously, so the knob closes the window after
        // this button callback has ended, not from inside it.
        unpinnedByUser = ! pinButton.getToggleState();
        sendChangeMessage();
    };
    addAndMakeVisible (pinButton);

    resetButton.setClickingTogglesState (false);
    resetButton.setOpaque (false);
    resetButton.setTooltip ("Reset these values");
    resetButton.onClick = [this]
    { resetSliders(); };
    addAndMakeVisible (resetButton);

    shadower = std::make_unique<juce::DropShadower> (makeDropShadow (2));
    shadower->setOwner (this);

    setOpaque (true);
    setBufferedToImage (true);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
}

PluginParameterPopupSlider::PopupWindow::~PopupWindow()
{
    // The shadower watches this window as its owner, so it goes while the window is still whole.
    shadower.reset();
}

PluginParameterSlider* PluginParameterPopupSlider::PopupWindow::addSlider (PluginParameter* parameter, const juce::String& name)
{
    auto slider = std::make_unique<PluginParameterSlider> (parameter, name);
    if (name.isNotEmpty())
        slider->setName (name);
    slider->setSliderStyle (juce::Slider::LinearBar);
    slider->setTextBoxStyle (juce::Slider::TextBoxAbove, true, slider->getTextBoxWidth(), slider->getTextBoxHeight());
    slider->setOpaque (false);
    addAndMakeVisible (*slider);
    sliders.push_back (std::move (slider));
    gridSliders = -1; // the next sizing counts again
    // Before the first setFontHeight the row unit is 0 and this layout gives empty bounds; the
    // real ones come with the sizing.
    resized();
    return sliders.back().get();
}

void PluginParameterPopupSlider::PopupWindow::setFontHeight (int fh, int parentHeight)
{
    const auto n = (int) sliders.size();

    // Recomputed also when the parent height or the slider count changed since
    // the last sizing, so a grown editor or a late slider gets a fitting grid.
    if (fh > 0 && parentHeight > 0 && (fh != rowUnit || parentHeight != gridParentHeight || n != gridSliders))
    {
        rowUnit = fh;
        gridParentHeight = parentHeight;
        gridSliders = n;

        // One slider takes 2.5 row units of height, and 1.5 are kept for the margins. Both
        // divisions round up. With fh 16, a parent height of 400 and 10 sliders: room 376, columns
        // (400 + 375) / 376 = 2, rows 11 / 2 = 5, which makes a window of 264 x 224.
        const auto room = juce::jmax (1, parentHeight - 3 * fh / 2);
        columns = (n * fh * 5 / 2 + room - 1) / room;
        rows = (n + juce::jmax (columns, 1) - 1) / juce::jmax (columns, 1);

        const auto width = 2 * fh + fh * (3 * columns - 3) / 2 + 13 * fh * columns / 2;
        const auto height = 3 * fh / 2 + 5 * fh * rows / 2;
        setSize (width, height);
    }

    // Cleared at each opening, since a flag left over from the last one would make checkFocus
    // close the new window at once. Without a notification onClick does not run, so releasing the
    // pin here does not count as the user's doing.
    unpinnedByUser = false;
    pinButton.setToggleState (false, juce::dontSendNotification);
}

void PluginParameterPopupSlider::PopupWindow::setArrow (int side, int y)
{
    if (side == arrowSide && y == arrowY)
        return;

    arrowSide = side;
    arrowY = y;
    // A new arrow side moves the buttons and sliders without changing the size, so JUCE would not
    // call resized by itself. It also drops the backdrop, which is why the arrow is set before
    // updateBackdrop.
    resized();
}

void PluginParameterPopupSlider::PopupWindow::resetSliders()
{
    for (auto& slider : sliders)
        if (auto* parameter = slider->getParameter())
            parameter->resetToDefault();
}

void PluginParameterPopupSlider::PopupWindow::updateBackdrop()
{
    if (! blurredBackdrop)
        return;

    auto* parent = getParentComponent();
    // A visible window would be caught in its own snapshot, so the capture needs it hidden but
    // already added to the parent.
    if (isVisible() || parent == nullptr)
    {
        backdrop = {};
        return;
    }

    // Tooltips would be caught in the capture and blurred into the backdrop.
    for (auto* child : parent->getChildren())
        if (auto* tip = dynamic_cast<LocalTooltipWindow*> (child))
            tip->hideTipNow();

    // In parent coordinates. The 2 pixels left out on each side match the offset at which paint
    // draws the image.
    const auto area = getBounds().reduced (2).getIntersection (parent->getLocalBounds());
    if (area.isEmpty())
    {
        backdrop = {};
        return;
    }

    auto image = parent->createComponentSnapshot (area, true, 1.0f);
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
    {
        backdrop = {};
        return;
    }

    // An image without an alpha channel could not be made translucent below. At 0.4 the panel
    // background drawn first still shows through.
    image = image.convertedToFormat (juce::Image::ARGB);
    blurImage (image, 10, BlurKind::stack);
    image.multiplyAllAlphas (0.4f);
    backdrop = image;
}

void PluginParameterPopupSlider::PopupWindow::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    lookAndFeel->drawPanelBackground (g, getLocalBounds(), 0, 0);

    if (backdrop.isValid())
        g.drawImageAt (backdrop, 2, 2);

    if (arrowSide != 1 && arrowSide != 2)
        return;

    const auto fh = rowUnit;
    const auto w = getWidth(), h = getHeight();
    const auto colour = lookAndFeel->findColour (LookAndFeel_KR::secondaryTextColourId);
    const bool left = arrowSide == 1;

    g.setColour (colour.withAlpha ((juce::uint8) 76));
    g.fillRect (left ? 3 : w - fh + 1, fh + 1, fh - 4, h - 2 * fh - 2);

    // The upper limit never drops below fh, so the range stays valid in a window less than two row
    // units high. The triangle's base reaches 4 row units to either side of arrowY but stays
    // inside the strip: with fh 16, h 224 and arrowY 20 it runs from 16 to 84.
    const auto tipY = (float) juce::jlimit (fh, juce::jmax (fh, h - fh), arrowY);
    const auto tipX = left ? 2.0f : (float) (w - 2);
    const auto baseX = left ? (float) (fh - 2) : (float) (w - fh + 2);
    const auto top = (float) juce::jmax (fh, arrowY - 4 * fh);
    const auto bottom = (float) juce::jmin (arrowY + 4 * fh, h - fh);

    juce::Path triangle;
    triangle.addTriangle (tipX, tipY, baseX, top, baseX, bottom);
    g.setColour (colour.withAlpha ((juce::uint8) 204));
    g.fillPath (triangle);
}

void PluginParameterPopupSlider::PopupWindow::resized()
{
    const auto fh = rowUnit;
    const auto buttonX = arrowSide == 1 ? 0 : getWidth() - fh;
    pinButton.setBounds (buttonX, 0, fh, fh);
    resetButton.setBounds (buttonX, getHeight() - fh, fh, fh);

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        // Fills column by column: with 5 rows, slider 7 goes to column 1, row 2. At fh 16 that is
        // x = 104 + 24 + 24 = 152, y = 16 + 80 = 96. With the arrow on the right the strip for
        // arrow and buttons is there too, so the sliders move one row unit left.
        const auto c = rows > 0 ? (int) i / rows : 0;
        const auto r = rows > 0 ? (int) i % rows : (int) i;
        auto x = c * 13 * fh / 2 + 3 * fh * c / 2 + 3 * fh / 2;
        if (arrowSide == 2)
            x -= fh;
        auto& slider = *sliders[i];
        slider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, 13 * fh / 4, fh);
        slider.setBounds (x, fh + 5 * fh * r / 2, 13 * fh / 2, 3 * fh / 2);
    }

    // The captured pixels belong to the old layout; the next updateBackdrop takes new ones.
    if (blurredBackdrop)
        backdrop = {};
}

//==============================================================================
PluginParameterPopupSlider::PluginParameterPopupSlider (PluginParameter* parameterToBind, const juce::String& name,
                                                        juce::Component* parentForPopup, bool blurredBackdrop, bool dotBottom)
    : PluginParameterSlider (parameterToBind, name)
    , popupParent (parentForPopup)
    , dotAtBottom (dotBottom)
{
    // Looks through the list at call time, so sliders added later are included.
    popupActiveTest = [this]
    {
        for (auto& [p, counts] : extraParameters)
            if (counts != 0 && p->getRealValue() != 0.0f)
                return true;
        return false;
    };

    if (parentForPopup != nullptr)
    {
        popupWindow = std::make_unique<PopupWindow> (blurredBackdrop);
        popupWindow->addChangeListener (this);
        juce::Desktop::getInstance().addFocusChangeListener (this);
        popupEnabled = true;
    }

    setWantsKeyboardFocus (true);
}

PluginParameterPopupSlider::~PluginParameterPopupSlider()
{
    // Mirrors the constructor: the focus listener is registered only when there is a window. The
    // parent holds just a plain pointer to its child, so the window is taken out before it is
    // destroyed.
    if (popupWindow != nullptr)
    {
        if (auto* parent = popupWindow->getParentComponent())
            parent->removeChildComponent (popupWindow.get());
        popupWindow->removeChangeListener (this);
        juce::Desktop::getInstance().removeFocusChangeListener (this);
    }

    // The parameters keep a plain pointer to this listener and would call a destroyed knob after
    // their next change.
    for (auto& [p, counts] : extraParameters)
        p->removeChangeListener (this);

    popupWindow.reset();
}

PluginParameterSlider* PluginParameterPopupSlider::addPopupSlider (PluginParameter* p, const juce::String& name, bool countsForDot)
{
    if (popupWindow == nullptr || p == nullptr)
        return nullptr;

    // The window owns the slider; the returned pointer is valid as long as the window exists.
    auto* slider = popupWindow->addSlider (p, name);
    extraParameters.emplace_back (p, (juce::uint8) (countsForDot ? 1 : 0));
    p->addChangeListener (this);

    if (isVisible())
        repaint();
    return slider;
}

bool PluginParameterPopupSlider::isPopupOpen() const
{
    // Both tests are needed, because during opening the window already has its parent while it is
    // still hidden.
    return popupWindow != nullptr && popupWindow->getParentComponent() != nullptr && popupWindow->isVisible();
}

void PluginParameterPopupSlider::showPopup (bool shouldShow)
{
    if (popupWindow == nullptr)
        return;

    if (! shouldShow)
    {
        if (popupWindow->getParentComponent() != nullptr)
        {
            if (LookAndFeel_KR::find (*popupWindow) != nullptr)
                setVisibleWithFade (*popupWindow, false);
            popupWindow->getParentComponent()->removeChildComponent (popupWindow.get());
            popupWindow->setVisible (false);
        }
        return;
    }

    // popupParent is a SafePointer and turns null when that component is deleted, so a knob that
    // outlives it simply stops opening its window.
    if (popupWindow->getNumSliders() == 0 || popupParent == nullptr || ! popupEnabled)
        return;

    auto& parent = *popupParent;
    auto fh = getTextBoxHeight();
    if (fh <= 0)
        fh = defaultRowUnit;

    // Must come before the placement, which needs the new width and height.
    popupWindow->setFontHeight (fh, parent.getHeight());

    const auto knobTopLeft = parent.getLocalPoint (this, juce::Point<int>());
    const auto kx = knobTopLeft.x, ky = knobTopLeft.y;
    const auto W = parent.getWidth(), H = parent.getHeight();
    const auto ww = popupWindow->getWidth(), wh = popupWindow->getHeight();
    const bool leftOfKnob = kx > W / 2;

    // Opens toward the roomier half: in a parent 800 wide, a knob at 500 and a window of 264 give
    // x = 236. The outer jmax wins when the window is larger than the parent, keeping its left and
    // top edges in view.
    auto x = leftOfKnob ? kx - ww : kx + getWidth();
    x = juce::jmax (0, juce::jmin (x, W - ww));
    auto y = ky + getHeight() / 2 - wh / 2;
    y = juce::jmax (0, juce::jmin (y, H - wh));
    popupWindow->setTopLeftPosition (x, y);
    // The knob's centre in window coordinates, so the arrow still points at it after y was
    // limited. A 60 pixel knob at ky 10 with a window 224 high gives y = 0 and an arrow at 40.
    popupWindow->setArrow (leftOfKnob ? 2 : 1, ky + getHeight() / 2 - y);

    // Otherwise the window would inherit the look of the popup parent, not the knob's.
    popupWindow->setLookAndFeel (&getLookAndFeel());
    popupWindow->setAlpha (1.0f);
    // Hides a window that is already open, since updateBackdrop captures only behind a hidden one.
    popupWindow->setVisible (false);
    if (popupWindow->getParentComponent() != &parent)
        parent.addChildComponent (*popupWindow);
    popupWindow->updateBackdrop();

    if (! popupWindow->isVisible())
    {
        popupWindow->setVisible (true);
        popupWindow->toFront (false);
        // A component can take the focus only once it is showing. With the focus inside the
        // window, checkFocus has a reason to keep it open.
        popupWindow->grabKeyboardFocus();
    }
}

void PluginParameterPopupSlider::setPopupEnabled (bool shouldBeEnabled)
{
    if (popupParent == nullptr && popupWindow == nullptr)
        return;

    popupEnabled = shouldBeEnabled;
    if (! shouldBeEnabled)
        showPopup (false);
    repaint();
}

void PluginParameterPopupSlider::checkFocus (juce::Component* focused)
{
    if (! popupEnabled || popupWindow == nullptr || ! isPopupOpen())
        return;

    auto& window = *popupWindow;
    // Unpinning by hand overrules everything else, even focus inside the window. A pin holds
    // against focus moving to any other component, but not when nothing has the focus or the knob
    // itself is not showing.
    const bool keep = focused != nullptr && isShowing() && ! window.wasUnpinned()
                      && (focused == this || focused == &window || window.isParentOf (focused)
                          || isOnScreenKeyboard (focused) || window.isPinned());
    if (! keep)
        showPopup (false);
}

void PluginParameterPopupSlider::globalFocusChanged (juce::Component* focused)
{
    checkFocus (focused);
}

void PluginParameterPopupSlider::visibilityChanged()
{
    PluginParameterSlider::visibilityChanged();
    // Hiding the knob moves no focus by itself, so the check is made here; isShowing is then false
    // and the window closes.
    checkFocus (juce::Component::getCurrentlyFocusedComponent());
}

void PluginParameterPopupSlider::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (popupWindow != nullptr && source == popupWindow.get())
    {
        checkFocus (juce::Component::getCurrentlyFocusedComponent());
        return;
    }

    // An extra parameter affects only the dot, so its messages end here. Whatever is not found in
    // the list goes to the base class.
    for (auto& [p, counts] : extraParameters)
    {
        if (source == static_cast<juce::ChangeBroadcaster*> (p))
        {
            if (isVisible())
                repaint();
            return;
        }
    }

    PluginParameterSlider::changeListenerCallback (source);
}

bool PluginParameterPopupSlider::canTakeMouse() const
{
    return isEnabledWithParent (*this);
}

void PluginParameterPopupSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! canTakeMouse())
        return;

    // Only a real mouse opens the window on the press; touch and pen are decided at release, when
    // length and distance are known. The press then carries on as a normal slider press.
    if (popupWindow != nullptr && popupEnabled && e.source.isMouse()
        && (e.mods.isRightButtonDown() || e.mods.isCtrlDown()))
        showPopup (! isPopupOpen());

    startPressAnimation (e);
    storeDragReference (e);
    sliderMouseDown (e);
    notifyMouseDown();
}

void PluginParameterPopupSlider::handleTapRelease (juce::MouseInputSource::InputSourceType inputType, juce::int64 pressMs,
                                                   float distance, int numClicks)
{
    // Double taps and presses that moved more than 2 pixels are not taps.
    if (inputType == juce::MouseInputSource::InputSourceType::mouse || numClicks != 1 || distance > tapTolerancePixels)
        return;

    // Any tap closes an open window, however short. A closed one needs at least 300 ms: a tap of
    // 350 ms opens it, one of 200 ms does nothing.
    if (isPopupOpen())
        showPopup (false);
    else if (pressMs >= longPressMs)
        showPopup (true);
}

void PluginParameterPopupSlider::mouseUp (const juce::MouseEvent& e)
{
    // A knob disabled in mid-press must still pass the release on, to match the sliderMouseDown of
    // the press; only the tap rule and the animation are skipped.
    if (! canTakeMouse())
    {
        sliderMouseUp (e);
        return;
    }

    handleTapRelease (e.source.getType(), (juce::int64) e.getLengthOfMousePress(),
                      (float) e.getDistanceFromDragStart(), e.getNumberOfClicks());
    startReleaseAnimation (e);
    sliderMouseUp (e);
}

void PluginParameterPopupSlider::resized()
{
    PluginParameterSlider::resized();
    // The window's place and arrow were worked out from the knob's old bounds.
    if (isPopupOpen())
        showPopup (false);
}

bool PluginParameterPopupSlider::showsDot()
{
    return popupWindow != nullptr && popupWindow->getNumSliders() > 0 && popupEnabled && isEnabled()
           && LookAndFeel_KR::find (*this) != nullptr;
}

juce::Rectangle<int> PluginParameterPopupSlider::getDotBounds() const
{
    // 12% of the width, at most two fifths of the text box height. A knob 60 wide with a 16 pixel
    // text box gives min (7, 6) = 6 and x = 53. A limit of 0, from a missing or tiny text box, is
    // ignored.
    auto e = juce::roundToInt (0.12f * (float) getWidth());
    const auto limit = 2 * getTextBoxHeight() / 5;
    if (limit >= 1)
        e = juce::jmin (e, limit);

    // The smaller side stands for the square dial, so the lower dot stays above a text box placed
    // under it.
    const auto y = dotAtBottom ? juce::jmin (getWidth(), getHeight()) - e - 1 : 1;
    return { getWidth() - e - 1, y, e, e };
}

void PluginParameterPopupSlider::paint (juce::Graphics& g)
{
    PluginParameterSlider::paint (g);

    auto* lookAndFeel = LookAndFeel_KR::find (*this);

    if (lookAndFeel == nullptr || ! showsDot())
        return;

    const auto panel = findColour (LookAndFeel_KR::panelColourId);
    // Lit, the dot keeps 85% of the accent colour; unlit, it fades halfway into the panel.
    const auto colour = isPopupActive()
                            ? findColour (LookAndFeel_KR::accentColourId).interpolatedWith (panel, 0.15f)
                            : findColour (LookAndFeel_KR::secondaryTextColourId).interpolatedWith (panel, 0.5f);

    const auto dot = getDotBounds();
    g.setGradientFill (lookAndFeel->createVerticalGradient (colour, dot, 0.2f));
    g.fillEllipse (dot.toFloat());

    // Darkens each channel for the rim and leaves alpha alone: 200 becomes 153.
    constexpr float rimScale = 0.7692308f;
    const auto rim = juce::Colour ((juce::uint8) ((float) colour.getRed() * rimScale),
                                   (juce::uint8) ((float) colour.getGreen() * rimScale),
                                   (juce::uint8) ((float) colour.getBlue() * rimScale), colour.getAlpha());
    g.setColour (rim);
    g.drawEllipse (dot.toFloat(), 1.0f);
}
