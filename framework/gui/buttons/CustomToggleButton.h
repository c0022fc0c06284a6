#pragma once

#include <gui/mixins/MouseEventAnimator.h>
#include <gui/symbols/SymbolStyle.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LookAndFeel_KR;

/** The framework's one button for symbols and text: a toggle button (a click
    flips its state) with the hover and press animation, painted in one of the 72
    styles of SymbolStyle.

    Styles: the standard toggle look, a label without body, a supplied drawable,
    two kinds of centred text and 67 vector symbols; any number from
    SymbolStyle::numStyles up paints as the standard toggle. The background mode
    (BackgroundMode) says when the body is drawn: always, only while toggled on
    (the default) or never.

    The button is opaque and painted through a cached image, so it repaints only
    when its state, toggle, animation, mode or size change. Under a look-and-feel
    other than LookAndFeel_KR it paints nothing. Mouse input is ignored while the
    button or its parent is disabled. Message thread only.
*/
class CustomToggleButton : public juce::ToggleButton,
                           public MouseEventAnimator
{
public:
    /** The drawable, when given, is copied (used by SymbolStyle::drawable). */
    explicit CustomToggleButton (const juce::String& buttonText = {},
                                 juce::uint8 symbolStyle = SymbolStyle::standardToggle,
                                 const juce::Drawable* symbolDrawable = nullptr);
    ~CustomToggleButton() override;

    juce::uint8 getSymbolStyle() const noexcept { return symbolStyle; }

    /** A BackgroundMode: body always, only while toggled on, or never; repaints
        on a change. */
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
    /** The style that is painted: numbers from SymbolStyle::numStyles up paint
        as the standard toggle. */
    int getPaintedStyle() const noexcept;

    /** True for the styles that put a symbol at the left and may have a label. */
    bool hasSymbolAndLabel() const noexcept;

private:
    const juce::uint8 symbolStyle;
    juce::uint8 backgroundMode = BackgroundMode::whileToggledOn;
    std::unique_ptr<juce::Drawable> symbolDrawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToggleButton)
};
