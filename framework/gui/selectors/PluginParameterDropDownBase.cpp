/*
 * Keeps three pieces in step: the control's painted text, two arrow buttons that sit on its
 * parent, and an inline editor made on demand. Moves, resizes and changes of visibility, parent or
 * enablement close the editor and the popup and run updateArrowButtons, which works out the
 * arrows' state afresh from the control. Arrow clicks and the wheel end in the subclass's
 * selectPreviousItem and selectNextItem. Editing runs from setEditing through getTextEditor to
 * endEditing, and the editor hidden there is deleted by a later message.
 */
#include "PluginParameterDropDownBase.h"

#include <cmath>

namespace
{
// Animation types and times of the control and its arrows.
constexpr juce::uint8 animationRest = 0;
constexpr juce::uint8 animationHover = 1;
constexpr juce::uint8 animationPress = 2;
constexpr juce::uint8 animationRelease = 3;

constexpr int hoverMs = 150;
constexpr int restMs = 300;
constexpr int pressMs = 0;
constexpr int releaseMs = 150;

/** Half the height, rounded: the text margin at an end that shows an arrow. */
int textMarginFor (int height)
{
    // Adding 0.5 before the floor rounds a half up: height 21 gives 11, where the integer h / 2 in
    // getEditorArea gives 10.
    return (int) std::floor (height * 0.5 + 0.5);
}
} // namespace

//==============================================================================
PluginParameterDropDownBase::NavigationButton::NavigationButton (const juce::String& name, juce::uint8 directionToPoint)
    : juce::Button (name),
      direction (directionToPoint)
{
    // The triangle fills only part of the button, so the parent must be painted behind the rest.
    setOpaque (false);
}

void PluginParameterDropDownBase::NavigationButton::mouseEnter (const juce::MouseEvent& e)
{
    startFromMouseEvent (animationHover, hoverMs, e);
    juce::Button::mouseEnter (e);
}

void PluginParameterDropDownBase::NavigationButton::mouseExit (const juce::MouseEvent& e)
{
    startFromMouseEvent (animationRest, restMs, e);
    juce::Button::mouseExit (e);
}

void PluginParameterDropDownBase::NavigationButton::mouseDown (const juce::MouseEvent& e)
{
    startFromMouseEvent (animationPress, pressMs, e);
    juce::Button::mouseDown (e);
}

void PluginParameterDropDownBase::NavigationButton::mouseUp (const juce::MouseEvent& e)
{
    startFromMouseEvent (animationRelease, releaseMs, e);
    // The base handler has to run as well: it turns the press and release into the click that
    // reaches buttonClicked.
    juce::Button::mouseUp (e);
}

void PluginParameterDropDownBase::NavigationButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr || direction > 1)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    juce::Path triangle;
    // The corners are fractions of a button larger than the control's height. For a control 20
    // high the button is 30 wide and starts 25 before the control's right edge, so the right tip
    // at 0.82 * 30 = 24.6 lands 0.4 inside that edge; the left arrow mirrors this.
    if (direction == 1)
        triangle.addTriangle (0.6f * w, 0.3f * h, 0.82f * w, 0.51f * h, 0.6f * w, 0.72f * h);
    else
        triangle.addTriangle (0.4f * w, 0.3f * h, 0.18f * w, 0.51f * h, 0.4f * w, 0.72f * h);

    g.setColour (lf->getContentColourFor (*this, false));
    g.fillPath (triangle);
}

//==============================================================================
PluginParameterDropDownBase::PluginParameterDropDownBase (PluginParameter*, juce::Component* popupParentToUse)
    : popupParent (popupParentToUse)
{
    decrementButton.addListener (this);
    incrementButton.addListener (this);

    decrementButton.setWantsKeyboardFocus (false);
    incrementButton.setWantsKeyboardFocus (false);

    setWantsKeyboardFocus (true);
    setOpaque (true);
    // The control is drawn from a cached image, so a changed text or state shows only after
    // repaint().
    setBufferedToImage (true);
}

PluginParameterDropDownBase::~PluginParameterDropDownBase()
{
    decrementButton.removeListener (this);
    incrementButton.removeListener (this);
    if (editor != nullptr)
    {
        editor->removeListener (this);
        editor->setLookAndFeel (nullptr);
    }

    // The arrows may sit on a parent other than the current one, or on none
    // when the parent went first.
    for (auto* arrow : { &decrementButton, &incrementButton })
        if (auto* holder = arrow->getParentComponent())
            holder->removeChildComponent (arrow);

    decrementButton.setLookAndFeel (nullptr);
    incrementButton.setLookAndFeel (nullptr);
}

//==============================================================================
juce::String PluginParameterDropDownBase::getSelectedItemText()
{
    return {};
}

void PluginParameterDropDownBase::enableTextEditing()
{
    if (textEditingMode == 1)
        return;

    textEditingMode = 1;
    setArrowsTakeClicks (true);
    // An editor fetched through getTextEditor before typed entry was allowed has no parent yet. It
    // joins here as a hidden child, so that setEditing can show it later.
    if (editor != nullptr)
    {
        editor->setVisible (false);
        addChildComponent (*editor);
    }
}

// The reference must not be kept across a hideEditor: the object is then deleted by a later
// message and the next call makes a plain new one. That is why setEditing applies bounds, colours,
// font and text on each opening.
juce::TextEditor& PluginParameterDropDownBase::getTextEditor()
{
    if (editor == nullptr)
    {
        editor = std::make_unique<juce::TextEditor>();
        editor->addListener (this);
        editor->setWantsKeyboardFocus (true);
        if (textEditingMode == 1)
            addChildComponent (*editor);
    }
    return *editor;
}

void PluginParameterDropDownBase::hideEditor()
{
    if (editor == nullptr)
        return;

    // Hiding comes first, so isEditing() is false at once although the object lives on until the
    // message below arrives.
    editor->setVisible (false);
    // Not deleted here: this may run inside the editor's own key or focus callback.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<PluginParameterDropDownBase> (this)]
    {
        // By now the control may be gone, an earlier queued call may have deleted the editor (two
        // hides queue two calls), or setEditing may have shown the same editor again, which must
        // then stay.
        if (self == nullptr || self->editor == nullptr || self->editor->isVisible())
            return;
        self->editor->removeListener (self.getComponent());
        self->editor.reset();
    });
}

void PluginParameterDropDownBase::setEditing (bool editing)
{
    auto* lf = LookAndFeel_KR::find (*this);

    // A request to edit while the editor is already open also lands here and closes it, so
    // setEditing (true) works as a toggle.
    if (! editing || isEditing() || textEditingMode != 1 || lf == nullptr)
    {
        endEditing();
        return;
    }

    // With clicks off, a press at either end goes through the arrow to what lies beneath it, until
    // endEditing turns clicks on again.
    setArrowsTakeClicks (false);

    auto& textEditor = getTextEditor();

    textEditor.setBounds (getEditorArea());
    textEditor.setBorder (juce::BorderSize<int> (0));
    textEditor.setIndents (0, 0);

    const auto font = lf->getFontForHeight ((float) getHeight());
    textEditor.setColour (juce::TextEditor::backgroundColourId, findColour (LookAndFeel_KR::backgroundColourId));
    textEditor.setFont (font);

    // False keeps this from being reported as a text change, since nothing was typed.
    textEditor.setText (getSelectedItemText(), false);
    textEditor.setJustification (textJustification);
    // setFont sets the font for text added from now on; this call restyles the text already there.
    textEditor.applyFontToAllText (font);
    textEditor.selectAll();

    textEditor.setAlwaysOnTop (true);
    textEditor.setVisible (true);
    // Focus comes last because a component that isn't showing can't take it.
    textEditor.grabKeyboardFocus();
}

// Return, Escape and loss of focus all end here, and none of them reads the text. A subclass that
// wants the typed text must take it before the editor's deferred deletion.
void PluginParameterDropDownBase::endEditing()
{
    hideEditor();
    setArrowsTakeClicks (true);
}

// Works in two passes: the first puts each arrow on the right parent or on none, the second sets
// visibility and enablement. Placement follows only for a visible control. It can be called
// repeatedly, as each step starts from the current state.
void PluginParameterDropDownBase::updateArrowButtons()
{
    auto* parent = getParentComponent();

    const std::pair<NavigationButton*, bool> arrows[] = { { &decrementButton, showDecrement },
                                                          { &incrementButton, showIncrement } };

    for (auto& [arrow, shown] : arrows)
    {
        auto* holder = arrow->getParentComponent();

        // An arrow follows the control: it leaves a parent the control has left.
        if (holder != nullptr && (! shown || holder != parent))
        {
            holder->removeChildComponent (arrow);
            holder = nullptr;
        }

        // The arrow is added hidden; the second pass decides whether it shows.
        if (shown && holder == nullptr && parent != nullptr)
            parent->addChildComponent (arrow);
    }

    if (parent == nullptr)
        return;

    const auto controlVisible = isVisible();

    for (auto& [arrow, shown] : arrows)
    {
        arrow->setVisible (controlVisible && shown);
        arrow->setEnabled (controlVisible && shown && isEnabled());
    }

    if (! controlVisible)
        return;

    const auto bounds = getBounds();
    // Bounds are in the parent's coordinates, which the arrows share as siblings of the control.
    // At x 100, width 200 and height 20, g is 5 and s is 30: the left arrow spans 95 to 125 and
    // the right one 275 to 305, each reaching 5 beyond the control on its three outer sides.
    const auto g = (int) std::floor (bounds.getHeight() * 0.25 + 0.5);
    const auto s = bounds.getHeight() + 2 * g;

    decrementButton.setBounds (bounds.getX() - g, bounds.getY() - g, s, s);
    incrementButton.setBounds (bounds.getRight() + g - s, bounds.getY() - g, s, s);
}

void PluginParameterDropDownBase::hideArrowButtons()
{
    if (! (showDecrement || showIncrement))
        return;

    // These flags also drive getTextArea and getEditorArea, so the text gets the full width once
    // the arrows are gone.
    showDecrement = false;
    showIncrement = false;
    updateArrowButtons();
}

// An editor that is already open keeps its old justification; setEditing reads the new one at the
// next opening.
void PluginParameterDropDownBase::setTextJustification (juce::Justification justification)
{
    if (justification == textJustification)
        return;

    textJustification = justification;
    repaint();
}

juce::Rectangle<int> PluginParameterDropDownBase::getTextArea() const
{
    const auto h = getHeight();
    const auto left = showDecrement ? textMarginFor (h) : 0;
    const auto right = showIncrement ? textMarginFor (h) : 0;
    return { left, 0, getWidth() - left - right, h };
}

juce::Rectangle<int> PluginParameterDropDownBase::getEditorArea() const
{
    const auto h = getHeight();
    const auto left = showDecrement ? h / 2 : 0;
    const auto right = showIncrement ? h / 2 : 0;
    // The limit keeps a narrow control from giving a negative width: width 10 and height 21 with
    // both arrows would give 10 - 10 - 10 - 2 = -12, so 0 is used.
    return { left, 0, juce::jmax (getWidth() - left - right - 2, 0), h };
}

bool PluginParameterDropDownBase::isControlEnabled() const
{
    auto* parent = getParentComponent();
    return isEnabled() && (parent == nullptr || parent->isEnabled());
}

void PluginParameterDropDownBase::setArrowsTakeClicks (bool takeClicks)
{
    if (showDecrement)
        decrementButton.setInterceptsMouseClicks (takeClicks, takeClicks);

    if (showIncrement)
        incrementButton.setInterceptsMouseClicks (takeClicks, takeClicks);
}

// Calls the subclass's showPopup, so it must not run from this class's constructor or destructor,
// where that override doesn't exist.
void PluginParameterDropDownBase::closeEverything()
{
    setArrowsTakeClicks (true);
    hideEditor();
    showPopup (false);
}

//==============================================================================
void PluginParameterDropDownBase::mouseEnter (const juce::MouseEvent& e)
{
    if (isControlEnabled())
        startFromMouseEvent (animationHover, hoverMs, e);
}

void PluginParameterDropDownBase::mouseExit (const juce::MouseEvent& e)
{
    if (isControlEnabled())
        startFromMouseEvent (animationRest, restMs, e);
}

void PluginParameterDropDownBase::mouseDoubleClick (const juce::MouseEvent&)
{
    // The first press of the double click may have opened the popup, as it does in
    // PluginParameterPopupMenu, so the popup is closed after the editor opens. Without typed entry
    // only the closing remains.
    setEditing (true);
    showPopup (false);
}

void PluginParameterDropDownBase::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One event moves one item however large its delta; a purely horizontal movement has a deltaY
    // of 0 and does nothing.
    if (wheel.deltaY > 0.0f)
        selectPreviousItem();
    else if (wheel.deltaY < 0.0f)
        selectNextItem();
}

void PluginParameterDropDownBase::visibilityChanged()
{
    showPopup (false);
    setArrowsTakeClicks (true);
    hideEditor();
    updateArrowButtons();
}

void PluginParameterDropDownBase::parentHierarchyChanged()
{
    // This is a virtual call, so a subclass that overrides visibilityChanged also changes what
    // happens on a new parent.
    visibilityChanged();
}

void PluginParameterDropDownBase::resized()
{
    closeEverything();
    updateArrowButtons();
}

void PluginParameterDropDownBase::moved()
{
    // The editor's bounds are set only on opening and the arrows don't move with the control by
    // themselves, so the one is closed and the others are placed again.
    closeEverything();
    updateArrowButtons();
}

void PluginParameterDropDownBase::parentSizeChanged()
{
    closeEverything();
    updateArrowButtons();
}

void PluginParameterDropDownBase::enablementChanged()
{
    updateArrowButtons();
    closeEverything();
    repaint();
}

void PluginParameterDropDownBase::lookAndFeelChanged()
{
    positionPopup();
}

void PluginParameterDropDownBase::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;

    // An opaque control covers its whole area, also the ends beside the editor.
    if (isOpaque())
        g.fillAll (findColour (LookAndFeel_KR::backgroundColourId));

    // The editor shows the text while it is open; painting it here too would let it appear around
    // the editor's edges.
    if (isEditing())
        return;

    g.setColour (lf->getContentColourFor (*this, false));
    g.setFont (lf->getFontForHeight ((float) getHeight()));
    // False means that text too long for the area is cut off without an ellipsis.
    g.drawText (getSelectedItemText(), getTextArea(), textJustification, false);
}

//==============================================================================
void PluginParameterDropDownBase::buttonClicked (juce::Button* button)
{
    if (button == &decrementButton)
        selectPreviousItem();
    else if (button == &incrementButton)
        selectNextItem();

    // The step is taken first; then the popup and any open editor close, since both could show the
    // previous choice.
    showPopup (false);
    setEditing (false);
}

void PluginParameterDropDownBase::textEditorReturnKeyPressed (juce::TextEditor&)
{
    endEditing();
}

void PluginParameterDropDownBase::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    endEditing();
}

void PluginParameterDropDownBase::textEditorFocusLost (juce::TextEditor&)
{
    endEditing();
}
