#pragma once

#include <gui/mixins/MouseEventAnimator.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LookAndFeel_KR;

/** The framework's one button for symbols and text: a toggle button (a click
    flips its state) with the hover and press animation, painted in one of 72
    symbol styles.

    Styles: 0 the standard toggle look, 1 a label without body, 2 a supplied
    drawable, 13 and 14 centred text, 3 to 12 and 15 to 71 vector symbols; any
    other value paints as 0. The background mode says when the body is drawn:
    0 always, 1 only while toggled on (the default), 2 never.

    The button is opaque and painted through a cached image, so it repaints only
    when its state, toggle, animation, mode or size change. Under a look-and-feel
    other than LookAndFeel_KR it paints nothing. Mouse input is ignored while the
    button or its parent is disabled. Message thread only.
*/
class CustomToggleButton : public juce::ToggleButton,
                           public MouseEventAnimator
{
public:
    /** The drawable, when given, is copied (used by style 2). */
    explicit CustomToggleButton (const juce::String& buttonText = {},
                                 juce::uint8 symbolStyle = 0,
                                 const juce::Drawable* symbolDrawable = nullptr);
    ~CustomToggleButton() override;

    juce::uint8 getSymbolStyle() const noexcept { return symbolStyle; }

    /** 0 body always, 1 only while toggled on, 2 never; repaints on a change. */
    void setBackgroundMode (juce::uint8 newMode);
    juce::uint8 getBackgroundMode() const noexcept { return backgroundMode; }

    /** Changes the enablement when it differs from the current one (own flag and
        parent) and then returns the animation to rest. */
    void setButtonEnabled (bool shouldBeEnabled);

    /** Keeps a copy of the drawable in place of the previous one and repaints; a
        null drawable changes nothing. */
    void setSymbolDrawable (const juce::Drawable* drawable);
    const juce::Drawable* getSymbolDrawable() const noexcept { return symbolDrawable.get(); }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonStateChanged() override {}

    /** Paints the button body and returns the area left for the symbol. */
    virtual juce::Rectangle<int> paintBody (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown);

    /** Paints the text beside a symbol. */
    virtual void paintLabel (juce::Graphics&);

    /** The colour of the symbol and of text styles for the button's state;
        opaque white under another look-and-feel. */
    virtual juce::Colour getSymbolColour();

protected:
    /** The style that is painted: values above 71 paint as 0. */
    int getPaintedStyle() const noexcept;

    /** True for the styles that put a symbol at the left and may have a label. */
    bool hasSymbolAndLabel() const noexcept;

private:
    const juce::uint8 symbolStyle;
    juce::uint8 backgroundMode = 1;
    std::unique_ptr<juce::Drawable> symbolDrawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToggleButton)
};
