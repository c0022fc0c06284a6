#pragma once

#include <gui/symbols/SymbolStyle.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** The look-and-feel through which every framework widget, the title bar and
    the product editors paint.

    It carries 33 colour themes, each reduced to five theme colours stored under
    the five colour ids below, copies them into the standard JUCE colour ids so
    that plain JUCE components follow the theme, and supplies the embedded
    typeface (IBM Plex Sans Condensed Medium). Widgets reach the state colours
    and box painters through find(), which gives the LookAndFeel_KR a component
    paints with or null under any other look-and-feel; product look-and-feels
    derive from it and override what they need.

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

    /** The LookAndFeel_KR (or derived look-and-feel) the component paints with,
        its own or the one it inherits from its parents; null under any other
        look-and-feel, where a widget paints nothing or its plain fallback. The
        one way a widget reaches its skin. */
    static LookAndFeel_KR* find (const juce::Component& component) noexcept
    {
        return find (component.getLookAndFeel());
    }

    /** The look-and-feel as a LookAndFeel_KR, or null when it is another one. */
    static LookAndFeel_KR* find (juce::LookAndFeel& lookAndFeel) noexcept
    {
        return dynamic_cast<LookAndFeel_KR*> (&lookAndFeel);
    }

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

    /** Recolours the accent from the theme's own accent: the given hue, the
        accent's saturation limited to [minimumSaturation, maximumSaturation], its
        brightness and alpha; then lightened in dark themes (each channel x to
        255 - (255 - x) * 0.71428573) or darkened in light ones (x * 0.8333333),
        and the standard colours updated. A product gives each band its colour so. */
    void setAccentHue (float hue, float minimumSaturation, float maximumSaturation);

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

    /** A button body: fillMode is a BackgroundMode (always, only while toggled
        on; any other mode never); alpha scales the body. An opaque component
        gets its background first. */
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

    // JUCE widgets in the house style: the standard drawing methods that plain JUCE
    // components call (LookAndFeel_KR_Standard.cpp) and the slider layout, text box
    // and painters (LookAndFeel_KR_Sliders.cpp). Every method not listed here keeps
    // LookAndFeel_V2's behaviour.

    // Scroll bars
    bool areScrollbarButtonsVisible() override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

    // Buttons, toggle and tick boxes
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    int getTextButtonWidthToFitText (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;

    // Text editors
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // Popup menus
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSize() override;
    void preparePopupMenuWindow (juce::Component&) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;

    // Combo boxes
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    // Labels
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::BorderSize<int> getLabelBorderSize (juce::Label&) override;

    // Sliders
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    /** The slider text box's justification for the slider's present width:
        right when the slider is wider than the box and the box is above, left
        when wider with the box anywhere else, centred otherwise. */
    static juce::Justification getSliderTextBoxJustification (const juce::Slider&);
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    // Resizer, tooltips
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Tabs
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    juce::Font getTabButtonFont (juce::TabBarButton&, float height) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

    // Table headers
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height,
                                bool isMouseOver, bool isMouseDown, int columnFlags) override;

    // The audio device selector's level meter
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;

private:
    // The rotary knob's layers that do not show its value (ring and shade below
    // the value arc, the knob body above it), kept as images for the few sizes
    // and states of an editor's knobs, so that repainting a knob costs little
    // more than its arc and texts.
    struct RotaryKnobLayerCache;
    std::shared_ptr<RotaryKnobLayerCache> rotaryKnobLayerCache;
    // End of the JUCE widget overrides.
    //==============================================================================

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
