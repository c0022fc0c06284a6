// LookAndFeel_KR: the standard JUCE drawing methods, so that plain JUCE widgets
// (buttons, labels, editors, menus, combo boxes, scroll bars, tabs, table headers,
// resizers, tooltips and the level meter) paint in the theme and typeface.
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <gui/lookandfeel/PlatformTraits.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace
{
// Half away from zero, as "+ 0.5, truncated" means for the non-negative sizes here.
int roundHalfUp (float v) noexcept
{
    return (int) (v + 0.5f);
}

// Scales a colour's existing alpha, so a translucent theme colour stays proportionally fainter. An
// opaque colour with factor 0.3 gives 77, and jmin stops a factor above 1 from wrapping round in
// the 8-bit result.
juce::uint8 scaledAlpha (juce::Colour c, float factor) noexcept
{
    return (juce::uint8) juce::jmin (255, (int) std::lround ((float) c.getAlpha() * factor));
}

juce::Path makeTriangle (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path p;
    p.addTriangle (a, b, c);
    return p;
}
} // namespace

//==============================================================================
// Scroll bars

bool LookAndFeel_KR::areScrollbarButtonsVisible()
{
    // Without arrow buttons the thumb's track takes the full length of the bar.
    return false;
}

void LookAndFeel_KR::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                    bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                    bool isMouseOver, bool isMouseDown)
{
    // An opaque component promises JUCE to cover all its pixels, so the background is filled
    // before either kind of bar is drawn.
    if (bar.isOpaque())
    {
        g.setColour (findColour (backgroundColourId));
        g.fillRect (x, y, width, height);
    }

    // Only vertical bars get the thin thumb; horizontal ones keep the stock drawing.
    if (! isScrollbarVertical)
    {
        juce::LookAndFeel_V2::drawScrollbar (g, bar, x, y, width, height, isScrollbarVertical,
                                             thumbStartPosition, thumbSize, isMouseOver, isMouseDown);
        return;
    }

    // A vertical bar shows only a thin centred thumb.
    const auto thickness = juce::jmax (1.0f, 0.25f * (float) width);
    // A quarter of the bar's width, at least 1 pixel: a 12 pixel bar gets a thumb 3 wide starting
    // at x = 4.5. The length is one less than the thumb size, but never below 1, so even a size of
    // 0 leaves a mark.
    const juce::Rectangle<float> thumb (juce::jmax (0.0f, ((float) width - thickness) / 2.0f),
                                        (float) thumbStartPosition,
                                        thickness,
                                        (float) juce::jmax (1, thumbSize - 1));
    const auto colour = getContentColourFor (bar, false);
    g.setColour (colour.withAlpha (scaledAlpha (colour, 0.3f)));
    // A corner radius of half the thickness makes the ends fully round.
    g.fillRoundedRectangle (thumb, thickness / 2.0f);
}

//==============================================================================
// Buttons, toggle and tick boxes

void LookAndFeel_KR::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // The colour and the two state flags that JUCE passes in are not used; the shape is drawn from
    // the button itself, over its full bounds.
    drawButtonShape (g, button.getLocalBounds(), button, BackgroundMode::always, 1.0f);
}

juce::Font LookAndFeel_KR::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return getFontForHeight ((float) buttonHeight);
}

int LookAndFeel_KR::getTextButtonWidthToFitText (juce::TextButton& button, int buttonHeight)
{
    const auto font = getTextButtonFont (button, buttonHeight);
    return buttonHeight + (int) std::ceil (font.getStringWidthFloat (button.getButtonText()));
}

void LookAndFeel_KR::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (getContentColourFor (button, false));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

void LookAndFeel_KR::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                       bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto height = button.getHeight();
    const auto width = button.getWidth();

    if (button.isOpaque())
        g.fillAll (findColour (backgroundColourId));

    // For a height of 24 the margin is 2 and the square 20, with a corner radius of 2. Taking the
    // margin off twice keeps the square centred in the height after rounding.
    const auto margin = roundHalfUp (0.1f * (float) height);
    const auto side = height - 2 * margin;
    g.setColour (getFillColourFor (button, false, true));
    g.fillRoundedRectangle ((float) margin, (float) margin, (float) side, (float) side, 0.1f * (float) side);

    // A disabled button shows the filled square alone, without a tick or an outline.
    if (button.isEnabled())
        drawTickBox (g, button, (float) margin, (float) margin, (float) side, (float) side,
                     button.getToggleState(), true, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    if (button.getButtonText().isNotEmpty())
    {
        g.setColour (getContentColourFor (button, true));
        g.setFont (getFontForHeight ((float) height));
        // The text starts 1.2 heights from the left, clear of the square: at a height of 24 that
        // is x = 28, while the square ends at 22. Two pixels stay free at the right, and a button
        // too narrow for that shows no text.
        const auto left = (int) (1.2f * (float) height);

        if (left + 2 < width)
            g.drawText (button.getButtonText(), left, 0, juce::jmax (0, width - left - 2), height,
                        juce::Justification::centredLeft, false);
    }
}

// Draws either the tick or the empty outline. The component is read only for the outline, which
// lets drawPopupMenuItem pass in a throwaway one when it needs a tick.
void LookAndFeel_KR::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                  bool ticked, bool, bool, bool)
{
    if (ticked)
    {
        juce::Path tick;
        // The points are fractions of the box, so the tick scales with it. In a 20 by 20 box it
        // goes from 5, 10 down to 9, 14.6 and up to 15, 6, with a stroke of 2.
        tick.startNewSubPath (x + 0.25f * w, y + 0.5f * h);
        tick.lineTo (x + 0.45f * w, y + 0.73f * h);
        tick.lineTo (x + 0.75f * w, y + 0.3f * h);
        g.setColour (findColour (textColourId));
        g.strokePath (tick, juce::PathStrokeType (0.1f * h));
    }
    else if (w > 2.0f && h > 2.0f && ! component.isOpaque())
    {
        // An unticked box gets a half transparent outline. Boxes of 2 pixels or less and opaque
        // components get none.
        const auto colour = getContentColourFor (component, false);
        g.setColour (colour.withAlpha (scaledAlpha (colour, 0.5f)));
        drawRoundedOutline (g, juce::Rectangle<float> (x, y, w, h).toNearestInt(), 2.0f);
    }
}

void LookAndFeel_KR::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    // The font size stops growing at 15. A button 24 high would reach 18, so 15 is used, and the
    // width becomes 17 for the box, the text width rounded up, and 9 more. The height is left as
    // it is.
    const auto fontSize = juce::jmin (0.75f * (float) button.getHeight(), 15.0f);
    const juce::Font font (fontSize);
    const auto width = (int) std::lround (1.1f * fontSize)
                       + (int) std::ceil (font.getStringWidthFloat (button.getButtonText()))
                       + 9;
    button.setSize (width, button.getHeight());
}

//==============================================================================
// Text editors

void LookAndFeel_KR::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Only when they differ: setting the border lays the editor out again, which
    // from paint would scroll a single-line editor on every repaint.
    if (editor.getLeftIndent() != 0 || editor.getTopIndent() != 0)
        editor.setIndents (0, 0);

    // The comparison serves the same purpose as the one for the indents: after the first paint
    // neither setter runs again.
    if (editor.getBorder() != juce::BorderSize<int> (0))
        editor.setBorder (juce::BorderSize<int> (0));

    if (editor.isOpaque())
    {
        g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
        g.fillRect (0, 0, width, height);
    }
}

// Empty on purpose: the override keeps the base class from drawing its outline round every editor.
void LookAndFeel_KR::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
}

//==============================================================================
// Popup menus

void LookAndFeel_KR::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawPanelBackground (g, { 0, 0, width, height }, 0, 0);
}

void LookAndFeel_KR::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                         const juce::PopupMenu::Options& options)
{
    // Both routes paint the same panel here. A subclass that overrides drawPopupMenuBackground
    // changes only the menus that have a parent component, such as those opened inside a plug-in
    // editor.
    if (options.getParentComponent() != nullptr)
        drawPopupMenuBackground (g, width, height);
    else
        drawPanelBackground (g, { 0, 0, width, height }, 0, 0);
}

// Paints one menu row from back to front: highlight, tick, submenu arrow, text. The shortcut text
// and the icon are accepted but not drawn.
void LookAndFeel_KR::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                        bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                        bool hasSubMenu, const juce::String& text, const juce::String&,
                                        const juce::Drawable*, const juce::Colour* textColour)
{
    // A separator is empty space.
    if (isSeparator)
        return;

    const auto x = (float) area.getX();
    const auto y = (float) area.getY();
    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();
    // The inverse of the scaling in getOptionsForComboBoxPopupMenu. With a ratio of, say, 1.25, a
    // label 20 high asks for rows of 25, and 25 / 1.25 gives a font height of 20 again.
    const auto fontHeight = h / getRowToFontRatio();
    const auto yOffset = (h - fontHeight) / 2.0f;
    const auto border = (float) getPopupMenuBorderSize();

    // Only an active row gets the highlight shape. An inactive one under the mouse still takes the
    // brighter text choice below, unless a colour was passed in.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (backgroundColourId).withAlpha ((juce::uint8) 0x80));
        g.fillRoundedRectangle (x + border + 2.0f, y + 2.0f,
                                juce::jmax (0.0f, w - 2.0f * (border + 2.0f)), juce::jmax (0.0f, h - 4.0f),
                                0.2f * h);
    }

    if (isTicked && isActive)
    {
        // drawTickBox wants a component but does not read it for a ticked box, so a plain
        // temporary one is enough.
        juce::Component plain;
        drawTickBox (g, plain, x + 0.2f * fontHeight + border, y + yOffset, fontHeight, fontHeight,
                     true, true, false, false);
    }

    if (hasSubMenu && isActive)
    {
        // Measured from the right edge, so the arrow stays there whatever the row's width. Its tip
        // ends 0.6 font heights before the border.
        const auto o = x + w - 1.3f * fontHeight - border;
        juce::Path chevron;
        chevron.startNewSubPath (o + 0.45f * fontHeight, y + yOffset + 0.3f * fontHeight);
        chevron.lineTo (o + 0.7f * fontHeight, y + yOffset + 0.575f * fontHeight);
        chevron.lineTo (o + 0.45f * fontHeight, y + yOffset + 0.85f * fontHeight);
        g.setColour (findColour (secondaryTextColourId));
        g.strokePath (chevron, juce::PathStrokeType (juce::jmax (1.0f, 0.1f * fontHeight)));
    }

    // A colour given for the item wins over the theme and over the highlight state.
    g.setColour (textColour != nullptr ? *textColour
                                       : findColour (isHighlighted ? textColourId : secondaryTextColourId));

    // This column is reserved in every row, ticked or not, so all texts line up. For a font height
    // of 16 it is 22 wide, and the tick ends at 19.2.
    const auto left = roundHalfUp (1.35f * fontHeight);

    // A row no wider than the column has no space for text.
    if (area.getWidth() - left < 1)
        return;

    g.setFont (getFontForHeight (fontHeight));
    g.drawText (text, area.getX() + left + (int) border, area.getY(), area.getWidth() - left, area.getHeight(),
                juce::Justification::centredLeft, false);
}

juce::Font LookAndFeel_KR::getPopupMenuFont()
{
    return getFontForHeight (16.0f);
}

void LookAndFeel_KR::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                int& idealWidth, int& idealHeight)
{
    // A height below 1 means that none was specified, and 22 is used instead.
    const auto itemHeight = standardMenuItemHeight < 1 ? 22 : standardMenuItemHeight;

    if (isSeparator)
    {
        // Separators are half a row high: a row height of 22 gives 110 by 11.
        idealWidth = 5 * itemHeight;
        idealHeight = itemHeight / 2;
        return;
    }

    const auto fontHeight = (float) itemHeight / getRowToFontRatio();
    // Measures at the font height that drawPopupMenuItem derives from the same row height. With
    // different heights the text could be cut off.
    const auto textWidth = getPopupMenuFont().withHeight (fontHeight).getStringWidthFloat (text);
    idealHeight = itemHeight;
    // Two font heights cover the tick column of 1.35 and leave the rest as space at the right. A
    // font height of 16 and a text 50.2 wide give 32 + 8 + 51 = 91.
    idealWidth = roundHalfUp (2.0f * fontHeight) + 2 * getPopupMenuBorderSize() + (int) std::ceil (textWidth);
}

int LookAndFeel_KR::getPopupMenuBorderSize()
{
    // Used on both sides in getIdealPopupMenuItemSize and as an inset in drawPopupMenuItem, so a
    // change here keeps the two consistent.
    return 4;
}

void LookAndFeel_KR::preparePopupMenuWindow (juce::Component&)
{
}

void LookAndFeel_KR::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 const juce::String& sectionName)
{
    juce::LookAndFeel_V2::drawPopupMenuSectionHeader (g, area, sectionName);
}

void LookAndFeel_KR::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    juce::LookAndFeel_V2::drawPopupMenuUpDownArrow (g, width, height, isScrollUpArrow);
}

//==============================================================================
// Combo boxes

void LookAndFeel_KR::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int buttonH, juce::ComboBox& box)
{
    if (box.isOpaque())
        g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    const auto h = (float) buttonH;
    // The button is a square at the left end, sized by its height alone. At a height of 24 the
    // inset is 4 and the panel 16 by 16.
    const auto inset = roundHalfUp (0.15f * h);
    g.setColour (findColour (panelColourId));
    g.fillRect (inset, inset, buttonH - 2 * inset, buttonH - 2 * inset);

    g.setColour (findColour (accentColourId));
    // Two points at the top and one below them make the arrow point down. It is drawn after the
    // panel, which would otherwise cover it.
    g.fillPath (makeTriangle ({ 0.3f * h, 0.4f * h }, { 0.5f * h, 0.65f * h }, { 0.7f * h, 0.4f * h }));
}

juce::Font LookAndFeel_KR::getComboBoxFont (juce::ComboBox& box)
{
    return getFontForHeight ((float) box.getHeight() / getRowToFontRatio());
}

// The combo box takes ownership of the returned label. The zero border makes the text start
// exactly where positionComboBoxText puts the label.
juce::Label* LookAndFeel_KR::createComboBoxTextBox (juce::ComboBox&)
{
    auto* label = new juce::Label ({}, {});
    label->setBorderSize (juce::BorderSize<int> (0));
    return label;
}

void LookAndFeel_KR::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Starts the text beyond the square that drawComboBox paints at the left: at a height of 24
    // the label begins at x = 28 and the panel ends at 20. The label takes all the remaining
    // width.
    const auto left = roundHalfUp (1.15f * (float) box.getHeight());
    label.setBounds (left, 0, box.getWidth() - left, box.getHeight());
    label.setFont (getComboBoxFont (box));
}

juce::PopupMenu::Options LookAndFeel_KR::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Opens the menu next to the box with the selected item in view, in one column at least as
    // wide as the box. The row height is the label's height times the row-to-font ratio, which
    // drawPopupMenuItem divides out again. Each call returns a new Options object, so the parent
    // component below must be assigned back.
    auto options = juce::PopupMenu::Options()
                       .withTargetComponent (&box)
                       .withItemThatMustBeVisible (box.getSelectedId())
                       .withInitiallySelectedItem (box.getSelectedId())
                       .withMinimumWidth (box.getWidth())
                       .withMaximumNumColumns (1)
                       .withStandardItemHeight (roundHalfUp ((float) label.getHeight() * getRowToFontRatio()));

    // Inside the plug-in window when there is one; else JUCE's desktop menu.
    if (auto* editor = box.findParentComponentOfClass<juce::AudioProcessorEditor>())
        options = options.withParentComponent (editor);

    return options;
}

//==============================================================================
// Labels

void LookAndFeel_KR::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While the label is being edited its editor shows the text, and drawing it here as well would
    // put the old text underneath. A disabled label draws nothing at all.
    if (label.isBeingEdited() || ! label.isEnabled())
        return;

    g.setColour (getContentColourFor (label, false));
    g.setFont (getLabelFont (label));
    g.drawText (label.getText(), label.getBorderSize().subtractedFrom (label.getLocalBounds()),
                label.getJustificationType(), false);
}

juce::Font LookAndFeel_KR::getLabelFont (juce::Label& label)
{
    // The label's height alone decides the size, so resizing a label resizes its text.
    return getFontForHeight ((float) label.getHeight());
}

juce::BorderSize<int> LookAndFeel_KR::getLabelBorderSize (juce::Label&)
{
    // createSliderTextBox uses this for both the label and its editor, which keeps the text in the
    // same place when editing starts.
    return juce::BorderSize<int> (0);
}

//==============================================================================
// Resizer, tooltips

void LookAndFeel_KR::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    const auto colour = findColour (secondaryTextColourId);
    g.setColour (colour.withAlpha (scaledAlpha (colour, 0.5f)));
    // The right angle lies in the bottom right corner, so the shape fills the half of the square
    // next to the window's corner.
    g.fillPath (makeTriangle ({ 0.0f, (float) h }, { (float) w, 0.0f }, { (float) w, (float) h }));
}

void LookAndFeel_KR::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&)
{
}

void LookAndFeel_KR::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    juce::LookAndFeel_V2::drawTooltip (g, text, width, height);
}

//==============================================================================
// Tabs

int LookAndFeel_KR::getTabButtonOverlap (int)
{
    // With no overlap the tabs sit side by side, and the bar that drawTabButton paints is not
    // covered by a neighbour.
    return 0;
}

int LookAndFeel_KR::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    return juce::LookAndFeel_V2::getTabButtonBestWidth (button, tabDepth);
}

juce::Font LookAndFeel_KR::getTabButtonFont (juce::TabBarButton&, float height)
{
    return getFontForHeight (0.6f * height);
}

void LookAndFeel_KR::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    // Only the selected tab gets a bar; the others consist of their text.
    if (button.getToggleState())
    {
        const auto w = button.getWidth();
        const auto h = button.getHeight();
        // The bar's thickness is a twelfth of the tab's depth, at least 1 pixel because the
        // integer division gives 0 for tabs thinner than 12.
        const auto across = juce::jmax (1, h / 12);
        const auto down = juce::jmax (1, w / 12);
        juce::Rectangle<int> bar;

        switch (button.getTabbedButtonBar().getOrientation())
        {
            // The bar is inset by half the tab's depth at both ends. A tab of 100 by 30 at the top
            // gets a bar 70 wide and 2 high, starting at 15, 28.
            case juce::TabbedButtonBar::TabsAtTop: bar = { h / 2, h - across, w - 2 * (h / 2), across }; break;
            case juce::TabbedButtonBar::TabsAtBottom: bar = { h / 2, 0, w - 2 * (h / 2), across }; break;
            case juce::TabbedButtonBar::TabsAtLeft: bar = { 0, w / 2, down, h - 2 * (w / 2) }; break;
            case juce::TabbedButtonBar::TabsAtRight: bar = { w - down, w / 2, down, h - 2 * (w / 2) }; break;
            // An unknown orientation leaves the rectangle empty, and the fill below then paints
            // nothing.
            default: break;
        }

        g.setColour (findColour (accentColourId).withAlpha ((juce::uint8) 0xcc));
        g.fillRect (bar);
    }

    // Drawn after the bar, so the text stays on top where they meet.
    drawTabButtonText (button, g, isMouseOver, isMouseDown);
}

void LookAndFeel_KR::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    juce::LookAndFeel_V2::drawTabButtonText (button, g, isMouseOver, isMouseDown);
}

void LookAndFeel_KR::drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&)
{
}

// Empty so that the base class does not draw its shadow and line between the tabs and the content.
void LookAndFeel_KR::drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int)
{
}

//==============================================================================
// Table headers

void LookAndFeel_KR::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    if (header.isOpaque())
        g.fillAll (header.findColour (juce::TableHeaderComponent::backgroundColourId));
}

void LookAndFeel_KR::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                            const juce::String& columnName, int, int width, int height,
                                            bool isMouseOver, bool isMouseDown, int columnFlags)
{
    // Pressed wins over hovered. The chosen colour is set once and serves for both the column name
    // and the arrow, so the outline and highlight ids act as text colours here.
    const auto colourId = isMouseDown   ? juce::TableHeaderComponent::outlineColourId
                          : isMouseOver ? juce::TableHeaderComponent::highlightColourId
                                        : juce::TableHeaderComponent::textColourId;
    g.setColour (header.findColour (colourId));
    g.setFont (getFontForHeight (0.5f * (float) height));
    g.drawText (columnName, height / 4, 0, width - height / 2, height, juce::Justification::centredLeft, false);

    // A small square near the right end. For a column 100 wide and 24 high it is 6 by 6 at 76,
    // 9.6.
    const juce::Rectangle<float> arrowArea ((float) (width - height), 0.4f * (float) height,
                                            0.25f * (float) height, 0.25f * (float) height);
    const auto sortedForwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const auto sortedBackwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;
    juce::Path arrows;

    if (sortedForwards || sortedBackwards)
    {
        // Drawn in unit coordinates and scaled at the end. As y grows downwards, the tip at -0.8
        // points up for a forward sort and the one at 0.8 points down for a backward sort.
        arrows.addTriangle (0.0f, 0.0f, 0.5f, sortedForwards ? -0.8f : 0.8f, 1.0f, 0.0f);
    }
    else if (isMouseOver)
    {
        // An unsorted column under the mouse shows both directions at half the depth, with a small
        // gap between them.
        arrows.addTriangle (0.0f, -0.1f, 0.5f, -0.6f, 1.0f, -0.1f);
        arrows.addTriangle (0.0f, 0.1f, 0.5f, 0.6f, 1.0f, 0.1f);
    }

    // The path is empty when the column is neither sorted nor hovered, and there is nothing to
    // scale. The true argument keeps the arrow's proportions.
    if (! arrows.isEmpty())
        g.fillPath (arrows, arrows.getTransformToScaleToFit (arrowArea, true));
}

//==============================================================================
// The audio device selector's level meter

void LookAndFeel_KR::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
{
    drawPanelBackground (g, { 0, 0, width, height }, 0, 0);

    // Written as a negated comparison so that a level that is not a number also stops here, before
    // it reaches the rounding.
    if (! (level > 0.0f))
        return;

    constexpr int numSegments = 8;
    // Rounds to whole segments: a level of 0.5 lights 4 of 8, one below a sixteenth lights none,
    // and anything above 1 is limited to all 8.
    const auto lit = (int) std::lround (juce::jmin (1.0f, level) * (float) numSegments);
    // Leaves 3 pixels free at each side. A width of 86 gives a pitch of 10, so the first segment
    // spans x = 4 to 12: each one fills the middle 0.8 of its pitch, and the corner radius of 0.4
    // rounds it fully.
    const auto pitch = (float) (width - 6) / (float) numSegments;
    g.setColour (findColour (accentColourId));

    for (int i = 0; i < lit; ++i)
        g.fillRoundedRectangle (3.0f + (float) i * pitch + 0.1f * pitch, 3.0f, 0.8f * pitch, (float) (height - 6),
                                0.4f * pitch);
}
