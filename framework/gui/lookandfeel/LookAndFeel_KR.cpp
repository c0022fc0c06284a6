/*
 * Holds five theme colours and derives the colours of JUCE's standard widgets from them, along
 * with font, shadow and cursor choices. A theme index fills the five through updateThemeColours(),
 * setAccentHue() can then re-tint the accent, and updateStandardColours() copies the results into
 * the widget ids. That last step has to follow each change, since the ids hold copies. setTheme()
 * and setAccentHue() notify no components, so the caller must send the look-and-feel change.
 */
#include "LookAndFeel_KR.h"

#include "MouseCursorRole.h"

#include <EmbeddedFonts.h>
#include <juce_audio_utils/juce_audio_utils.h>

juce::Typeface::Ptr LookAndFeel_KR::getEmbeddedTypeface()
{
    // Made once per process, also when two look-and-feels are built at once on
    // different threads; it lives until the process ends.
    static const juce::Typeface::Ptr typeface = []() -> juce::Typeface::Ptr
    {
        auto made = juce::Typeface::createSystemTypefaceFor (EmbeddedFonts::IBMPlexSansCondensedMedium_ttf,
                                                             (size_t) EmbeddedFonts::IBMPlexSansCondensedMedium_ttfSize);
        // FreeType gives an empty typeface for data it cannot read.
        if (made == nullptr || made->getName().isEmpty())
            return nullptr;
        return made;
    }();
    return typeface;
}

// Compares the largest channel of each colour: a background of 30 against text of 220 is dark,
// while equal values count as light. A look-and-feel that lacks either id counts as dark.
bool LookAndFeel_KR::isDarkThemeOf (const juce::LookAndFeel& lookAndFeel)
{
    if (! lookAndFeel.isColourSpecified (backgroundColourId) || ! lookAndFeel.isColourSpecified (textColourId))
        return true;

    const auto brightness = [] (juce::Colour c)
    { return (float) juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) / 255.0f; };
    return brightness (lookAndFeel.findColour (backgroundColourId)) < brightness (lookAndFeel.findColour (textColourId));
}

LookAndFeel_KR::LookAndFeel_KR()
{
    loadEmbeddedFont();
    themeIndex = 0;
    // Runs this class's version even for a derived look-and-feel.
    updateThemeColours();
    updateStandardColours();
    // Null puts JUCE's own default back on the desktop, so building this object does not make it
    // the default.
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
}

LookAndFeel_KR::~LookAndFeel_KR() = default;

void LookAndFeel_KR::loadEmbeddedFont()
{
    juce::Typeface::clearTypefaceCache();
    // If the embedded face cannot be made, font keeps its previous value. The height is only a
    // starting point, as getFontForHeight() sets its own.
    if (auto typeface = getEmbeddedTypeface())
        font = juce::Font (typeface).withHeight (16.0f);
}

// A new index also drops any tint from setAccentHue(), because the accent is reloaded from the
// theme; the current index returns early and keeps it.
bool LookAndFeel_KR::setTheme (int index)
{
    if (index == themeIndex)
        return false;

    themeIndex = index;
    updateThemeColours();
    updateStandardColours();
    return true;
}

void LookAndFeel_KR::updateThemeColours()
{
    const auto theme = getThemeColours (themeIndex);
    setColour (backgroundColourId, theme.background);
    setColour (panelColourId, theme.panel);
    setColour (textColourId, theme.text);
    setColour (accentColourId, theme.accent);
    setColour (secondaryTextColourId, theme.secondaryText);
}

// Starts again from the theme's own accent, so repeated calls do not build on one another.
// Saturation is held to the given range: with 0.3 to 0.6, a theme value of 0.8 becomes 0.6.
void LookAndFeel_KR::setAccentHue (float hue, float minimumSaturation, float maximumSaturation)
{
    updateThemeColours();
    const auto themeAccent = findColour (accentColourId);
    auto saturation = themeAccent.getSaturation();
    saturation = saturation < minimumSaturation ? minimumSaturation : juce::jmin (saturation, maximumSaturation);

    // Subtracting the floor wraps the hue into one turn: 1.25 becomes 0.25 and -0.1 becomes 0.9.
    const auto hued = juce::Colour::fromHSV (hue - std::floor (hue), saturation, themeAccent.getBrightness(),
                                             themeAccent.getFloatAlpha());
    const bool dark = isDarkTheme();
    const auto shade = [dark] (juce::uint8 x)
    {
        // Dark themes move a channel towards 255 and light ones towards 0: 100 becomes 144 or 83.
        // The end values 255 and 0 stay put in their own direction.
        return (juce::uint8) (dark ? (int) (255.0f - (float) (255 - x) * 0.71428573f) : (int) ((float) x * 0.8333333f));
    };
    setColour (accentColourId, juce::Colour (shade (hued.getRed()), shade (hued.getGreen()), shade (hued.getBlue()),
                                             themeAccent.getAlpha()));
    updateStandardColours();
}

void LookAndFeel_KR::updateStandardColours()
{
    using namespace juce;
    const auto bg = findColour (backgroundColourId);
    const auto panel = findColour (panelColourId);
    const auto text = findColour (textColourId);
    const auto accent = findColour (accentColourId);
    const auto sec = findColour (secondaryTextColourId);
    const bool dark = isDarkTheme();

    // These ids are overwritten on each call, so a colour set by hand for one of them lasts only
    // until the next theme or hue change. White piano keys take the text colour in a dark theme
    // and the background in a light one, which is the lighter of the two unless they are equally
    // bright.
    const std::pair<int, Colour> table[] = {
        { TextButton::buttonColourId, Colour (0x00000000) },
        { TextButton::buttonOnColourId, panel },
        { TextButton::textColourOffId, sec },
        { TextButton::textColourOnId, text },
        { ToggleButton::textColourId, text },
        { TextEditor::backgroundColourId, bg },
        { TextEditor::textColourId, accent },
        { TextEditor::highlightColourId, accent },
        { TextEditor::highlightedTextColourId, bg },
        { TextEditor::outlineColourId, sec },
        { CaretComponent::caretColourId, sec },
        { ResizableWindow::backgroundColourId, bg },
        { Slider::backgroundColourId, bg },
        { Slider::textBoxBackgroundColourId, bg },
        { Slider::textBoxHighlightColourId, accent },
        { Slider::textBoxOutlineColourId, sec },
        { Slider::textBoxTextColourId, sec },
        { Label::textColourId, text },
        { Label::backgroundColourId, bg },
        { Label::outlineColourId, sec },
        { ComboBox::textColourId, text },
        { PopupMenu::backgroundColourId, panel },
        { PopupMenu::textColourId, text },
        { PopupMenu::headerTextColourId, text },
        { PopupMenu::highlightedTextColourId, text },
        { PopupMenu::highlightedBackgroundColourId, text.withAlpha ((uint8) 0x40) },
        { AlertWindow::backgroundColourId, bg },
        { AlertWindow::textColourId, text },
        { AlertWindow::outlineColourId, sec },
        { TabbedComponent::backgroundColourId, bg },
        { TabbedComponent::outlineColourId, bg },
        { TabbedButtonBar::tabOutlineColourId, bg },
        { TabbedButtonBar::frontOutlineColourId, bg },
        { TabbedButtonBar::frontTextColourId, text },
        { TabbedButtonBar::tabTextColourId, sec },
        { ListBox::backgroundColourId, panel },
        { ListBox::outlineColourId, accent },
        { ListBox::textColourId, sec },
        { ScrollBar::trackColourId, panel },
        { ScrollBar::thumbColourId, sec },
        { TooltipWindow::backgroundColourId, panel },
        { TooltipWindow::textColourId, text },
        { PropertyComponent::backgroundColourId, bg },
        { PropertyComponent::labelTextColourId, sec },
        { TableHeaderComponent::backgroundColourId, panel },
        { TableHeaderComponent::highlightColourId, accent },
        { TableHeaderComponent::outlineColourId, sec },
        { TableHeaderComponent::textColourId, text },
        { MidiKeyboardComponent::whiteNoteColourId, dark ? text : bg },
        { MidiKeyboardComponent::blackNoteColourId, dark ? bg : sec },
        { MidiKeyboardComponent::shadowColourId, bg },
        { MidiKeyboardComponent::mouseOverKeyOverlayColourId, Colour (0x60808080) },
        { MidiKeyboardComponent::keyDownOverlayColourId, accent },
    };

    for (const auto& [id, colour] : table)
        setColour (id, colour);
}

juce::Font LookAndFeel_KR::getFontForHeight (float height)
{
    // Leaves a small margin: 20 gives 18 and 16 gives 15, but 17 also gives 15 because the margin
    // grows there. The floor of 1 below covers zero and negative heights.
    const float fontHeight = height > 16.0f ? height - 2.0f : height - 1.0f;
    return font.withHeight (juce::jmax (1.0f, fontHeight));
}

juce::Colour LookAndFeel_KR::getOwnColourOr (const juce::Component& component, int colourId, juce::Colour fallback)
{
    // Only a colour set on the component itself counts; findColour() alone would go on to the
    // look-and-feel and the fallback would never be used.
    return component.isColourSpecified (colourId) ? component.findColour (colourId) : fallback;
}

std::unique_ptr<juce::DropShadower> LookAndFeel_KR::createDropShadowerForComponent (juce::Component&)
{
    return std::make_unique<juce::DropShadower> (juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 153), 10, { 0, 3 }));
}

// The first match wins: disabled state, a cursor set on the component, its widget type, then its
// MouseCursorRole. isEnabled() is also false under a disabled ancestor, so a whole disabled panel
// shows the normal cursor.
juce::MouseCursor LookAndFeel_KR::getMouseCursorFor (juce::Component& component)
{
    using Cursor = juce::MouseCursor;
    if (! component.isEnabled())
        return Cursor::NormalCursor;

    const auto own = component.getMouseCursor();
    if (own == Cursor::ParentCursor)
    {
        auto* parent = component.getParentComponent();
        // Applies all the rules afresh to the parent, so a child that defers to a slider without a
        // cursor of its own gets the pointing hand.
        return parent != nullptr ? getMouseCursorFor (*parent) : Cursor (Cursor::NormalCursor);
    }
    // NormalCursor is what a JUCE component starts with, so it is read as no choice made and the
    // type tests decide.
    if (! (own == Cursor::NormalCursor))
        return own;

    auto* c = &component;
    // The null pointers passed in only carry a type; the object tested is c.
    const auto is = [c] (auto* typeTag)
    { return dynamic_cast<std::remove_pointer_t<decltype (typeTag)>*> (c) != nullptr; };

    if (is ((juce::Slider*) nullptr) || is ((juce::Label*) nullptr) || is ((juce::Button*) nullptr))
        return Cursor::PointingHandCursor;
    if (is ((juce::TextEditor*) nullptr))
        return Cursor::IBeamCursor;
    if (is ((juce::ListBox*) nullptr) || is ((juce::ComboBox*) nullptr) || is ((juce::ScrollBar*) nullptr))
        return Cursor::PointingHandCursor;
    if (is ((juce::ResizableCornerComponent*) nullptr))
        return Cursor::BottomRightCornerResizeCursor;
    if (is ((juce::ConcertinaPanel*) nullptr))
        return Cursor::PointingHandCursor;
    if (auto* role = dynamic_cast<MouseCursorRole*> (c))
        return role->getCursorRole();
    return Cursor::NormalCursor;
}
