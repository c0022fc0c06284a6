/*
 * Builds a panel of 20 by 9 size units with one to three buttons, centres it in its parent and
 * turns clicks into callbacks. buttonClicked runs the matching callback first and dismisses the
 * box afterwards, provided it still exists and dismissOnClick is set. Dismissing only hides the
 * box and takes it out of its parent; destroying it is left to the owner.
 */
#include "MessageBox.h"

#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

MessageBox::MessageBox (const juce::String& boxTitle, const juce::String& boxMessage, int u,
                        juce::Component* parentComponent, bool hasCancel, const juce::String& thirdButtonText)
    : title (boxTitle)
    , message (boxMessage)
    , sizeUnit (u)
    , parent (parentComponent)
{
    // Checked in debug builds only, so the null tests on parent below still count in release
    // builds.
    jassert (parent != nullptr);

    // The size comes first because centreInParent and the third button's position are computed
    // from it.
    setSize (20 * u, 9 * u);
    centreInParent();
    setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (this);

    // With u = 20 the box is 400 by 180: OK spans x 320 to 380, Cancel 20 to 80, and a third
    // button starts at (400 - 60) / 2 = 170.
    okButton = makeButton ("OK", { 16 * u, 7 * u, 3 * u, u });
    if (hasCancel)
        cancelButton = makeButton ("Cancel", { u, 7 * u, 3 * u, u });
    if (thirdButtonText.isNotEmpty())
        thirdButton = makeButton (thirdButtonText, { (getWidth() - 3 * u) / 2, 7 * u, 3 * u, u });

    shadower = std::make_unique<juce::DropShadower> (makeDropShadow (2));
    shadower->setOwner (this);

    setAlpha (1.0f);
    setVisible (true);
    setEnabled (true);
    setOpaque (true);
    if (getCachedComponentImage() == nullptr)
        setBufferedToImage (true);
    setAlwaysOnTop (true);
}

MessageBox::~MessageBox()
{
    for (auto* button : { okButton.get(), cancelButton.get(), thirdButton.get() })
        if (button != nullptr)
            button->removeListener (this);

    // Asks for the current parent rather than using the stored pointer, because dismiss may
    // already have detached the box.
    if (auto* p = getParentComponent())
        p->removeChildComponent (this);

    thirdButton.reset();
    cancelButton.reset();
    okButton.reset();
    shadower.reset();
}

std::unique_ptr<PluginParameterTextButton> MessageBox::makeButton (const juce::String& text, juce::Rectangle<int> bounds)
{
    auto button = std::make_unique<PluginParameterTextButton> (text, nullptr, (juce::uint16) 1, (juce::uint16) 0);
    button->setBounds (bounds);
    button->addListener (this);
    if (button->getCachedComponentImage() == nullptr)
        button->setBufferedToImage (true);
    addAndMakeVisible (*button);
    return button;
}

void MessageBox::setTitle (const juce::String& newTitle)
{
    title = newTitle;
    repaint();
}

void MessageBox::setMessage (const juce::String& newMessage)
{
    message = newMessage;
    repaint();
}

void MessageBox::hideCancelButton()
{
    if (cancelButton != nullptr)
        cancelButton->setVisible (false);
}

void MessageBox::centreInParent()
{
    if (parent != nullptr)
        setTopLeftPosition ((parent->getWidth() - getWidth()) / 2, (parent->getHeight() - getHeight()) / 2);
}

void MessageBox::dismiss()
{
    // Looked up while the box is still attached, as JUCE components inherit their look-and-feel
    // from the parent.
    if (LookAndFeel_KR::find (*this) != nullptr)
    {
        setVisibleWithFade (*this, false);
    }
    else
    {
        setVisible (false);
        setEnabled (false);
    }

    if (auto* p = getParentComponent())
        p->removeChildComponent (this);
}

void MessageBox::paint (juce::Graphics& g)
{
    auto* lookAndFeel = LookAndFeel_KR::find (*this);
    if (lookAndFeel == nullptr)
        return;

    const auto u = sizeUnit;
    lookAndFeel->drawPanelBackground (g, getLocalBounds(), 0, 0);

    g.setFont (lookAndFeel->getFontForHeight (1.2f * (float) u));
    g.setColour (findColour (LookAndFeel_KR::accentColourId));
    g.drawText (title, juce::Rectangle<int> (u, u, getWidth() - 2 * u, juce::roundToInt (1.2f * (float) u)),
                juce::Justification::topLeft, false);

    g.setFont (lookAndFeel->getFontForHeight ((float) u));
    g.setColour (lookAndFeel->findColour (LookAndFeel_KR::textColourId));
    // At most three lines of about u from 3 * u end near 6 * u, above the button row at 7 * u.
    g.drawFittedText (message, juce::Rectangle<int> (u, 3 * u, getWidth() - 2 * u, getHeight() - 3 * u),
                      juce::Justification::topLeft, 3);
}

void MessageBox::parentSizeChanged()
{
    if (parent != nullptr)
        centreInParent();
}

void MessageBox::buttonClicked (juce::Button* button)
{
    // The callback may destroy this box (its owner shows the next one): after it
    // returns, only the safe pointer may be looked at.
    juce::Component::SafePointer<MessageBox> self (this);

    // A local copy, so the function object stays alive while it runs even if the callback destroys
    // the box and its members.
    std::function<void()> callback;
    if (button == okButton.get())
        callback = onOk;
    else if (button == cancelButton.get())
        callback = onCancel;
    else if (button == thirdButton.get())
        callback = onThirdButton;

    if (callback)
        callback();

    // dismissOnClick is read after the callback, so the callback can still change whether the box
    // closes.
    if (self != nullptr && self->dismissOnClick)
        self->dismiss();
}
