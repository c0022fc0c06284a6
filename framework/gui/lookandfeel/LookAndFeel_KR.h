#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look-and-feel through which every framework widget, the title bar and
    the product editors paint.

    It carries 33 colour themes, each reduced to five theme colours stored under
    the five colour ids below, copies them into the standard JUCE colour ids so
    that plain JUCE components follow the theme, and supplies the embedded
    typeface (IBM Plex Sans Condensed Medium). Widgets reach the state colours
    and box painters by a dynamic_cast of their look-and-feel to this class;
    product look-and-feels derive from it and override what they need.

    Message thread only. The embedded typeface is created once per process
    (thread-safe) and shared by all instances.
*/
class LookAndFeel_KR : public juce::LookAndFeel_V2
{
public:
    /** Theme colour ids. A component may set any of them on itself to override
        the theme locally; the state colours honour a component's own accent and
        panel colours. */
    enum ColourIds
    {
        backgroundColourId = 0x20000000,
        panelColourId = 0x20000001,
        textColourId = 0x20000002,
        accentColourId = 0x20000003,
        secondaryTextColourId = 0x20000004
    };

    /** Themes are numbered 0..numThemes-1; any other index paints as theme 0. */
    static constexpr int numThemes = 33;

    /** The five colours of one theme, as the table derives them. */
    struct ThemeColours
    {
        juce::Colour background, panel, text, accent, secondaryText;
    };

    /** The colours of a theme index (theme 0 for an index out of range). */
    static ThemeColours getThemeColours (int themeIndex);

    /** The name the theme picker lists for a theme index ("Lime bitters" for an
        index out of range). */
    static juce::String getThemeName (int themeIndex);

    /** The process-wide typeface made from the embedded font data; created on
        first use. Null only when the data cannot be read as a font. */
    static juce::Typeface::Ptr getEmbeddedTypeface();

    /** The dark/light rule on any look-and-feel: dark when the background or text
        theme colour is not specified, else when the background's HSB brightness is
        below the text's. */
    static bool isDarkThemeOf (const juce::LookAndFeel& lookAndFeel);

    LookAndFeel_KR();
    ~LookAndFeel_KR() override;

    //==============================================================================
    // Themes.

    /** Stores the index and updates the theme and standard colours; false and no
        change when the index is the current one. Repainting is the caller's. */
    bool setTheme (int index);
    int getTheme() const noexcept { return themeIndex; }
    bool isDarkTheme() const { return isDarkThemeOf (*this); }

    /** Copies the five theme colours into the standard JUCE colour ids. */
    void updateStandardColours();

    /** getFontForHeight with an integer height. */
    juce::Font getFontForIntHeight (int height) { return getFontForHeight ((float) height); }

    //==============================================================================
    // Own virtual operations, in this order.

    /** The embedded font at h - 2 for h > 16, else h - 1; never below 1. */
    virtual juce::Font getFontForHeight (float height);

    /** Body fill of a button-like widget by its state. */
    virtual juce::Colour getFillColourFor (juce::Component& component, bool showAsOn, bool clearAtRest);

    /** Colour of a widget's text or symbol by its state. */
    virtual juce::Colour getContentColourFor (juce::Component& component, bool ignoreToggleState);

    /** A panel-coloured body that reacts to hover and press. */
    virtual juce::Colour getPanelColourFor (juce::Component& component);

    /** Light (contrast >= 0) or dark at the top, over the area's height. */
    virtual juce::ColourGradient createVerticalGradient (juce::Colour colour, juce::Rectangle<int> area, float contrast);

    /** Dark (contrast >= 0) or light at the left, over the area's width. */
    virtual juce::ColourGradient createHorizontalGradient (juce::Colour colour, juce::Rectangle<int> area, float contrast);

    /** Fills the area with corner 0.15 x its shorter side, in the current colour or fill. */
    virtual void fillRoundedArea (juce::Graphics& g, juce::Rectangle<int> area);

    /** A rounded outline of the given thickness inside the area. */
    virtual void drawRoundedOutline (juce::Graphics& g, juce::Rectangle<int> area, float thickness);

    /** A framed panel with optional header and footer bands. */
    virtual void drawPanelBackground (juce::Graphics& g, juce::Rectangle<int> area, int headerHeight, int footerHeight);

    /** A button body: fillMode 0 always, 1 only when toggled, other modes never;
        alpha scales the body. An opaque component gets its background first. */
    virtual void drawButtonShape (juce::Graphics& g,
                                  juce::Rectangle<int> area,
                                  juce::Component& component,
                                  juce::uint8 fillMode,
                                  float alpha);

    /** A raised box with a drop shadow; size sets inset, shadow radius and corner. */
    virtual void drawShadowedBox (juce::Graphics& g, juce::Rectangle<int> area, int size);

    /** Sets the five theme colours from the theme index. */
    virtual void updateThemeColours();

    //==============================================================================
    // JUCE overrides: drop shadows and mouse cursors.
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;
    juce::MouseCursor getMouseCursorFor (juce::Component&) override;

    //==============================================================================
    // JUCE overrides of the standard drawing methods (sliders, buttons, combo
    // boxes, menus, ...) follow here, each group implemented in its own file.

protected:
    /** Clears JUCE's typeface cache and puts the embedded typeface at height 16
        into the font member (which stays the default font when there is none). */
    void loadEmbeddedFont();

    /** The component's own colour for the id when it set one, else the fallback. */
    static juce::Colour getOwnColourOr (const juce::Component& component, int colourId, juce::Colour fallback);

    int themeIndex = 0;
    juce::Font font;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_KR)
};
