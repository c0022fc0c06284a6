#include <gui/buttons/CustomToggleButton.h>

#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/symbols/SymbolPainter.h>

namespace
{
constexpr int hoverMs = 150;
constexpr int exitMs = 300;
constexpr int releaseMs = 150;

// The die's dots and edges: the window background, somewhat translucent.
constexpr juce::uint8 detailAlpha = 178;
} // namespace

CustomToggleButton::CustomToggleButton (const juce::String& buttonText,
                                        juce::uint8 style,
                                        const juce::Drawable* drawable)
    : symbolStyle (style)
{
    setOpaque (true);
    setBufferedToImage (true);

    if (buttonText.isNotEmpty())
        setButtonText (buttonText);

    setSymbolDrawable (drawable);
}

CustomToggleButton::~CustomToggleButton() = default;

void CustomToggleButton::setBackgroundMode (juce::uint8 newMode)
{
    if (newMode == backgroundMode)
        return;

    backgroundMode = newMode;
    repaint();
}

void CustomToggleButton::setButtonEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled == isEnabled())
        return;

    setEnabled (shouldBeEnabled);
    resetAnimation();
}

void CustomToggleButton::setSymbolDrawable (const juce::Drawable* drawable)
{
    if (drawable == nullptr)
        return;

    symbolDrawable = drawable->createCopy();
    repaint();
}

//==============================================================================
void CustomToggleButton::mouseEnter (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (e.eventComponent == this)
        startFromMouseEvent (MouseEventAnimator::hover, hoverMs, e);

    juce::ToggleButton::mouseEnter (e);
}

void CustomToggleButton::mouseExit (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    startFromMouseEvent (MouseEventAnimator::rest, exitMs, e);
    juce::ToggleButton::mouseExit (e);
}

void CustomToggleButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    startFromMouseEvent (MouseEventAnimator::press, 0, e);
    juce::ToggleButton::mouseDown (e);
}

void CustomToggleButton::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    startFromMouseEvent (MouseEventAnimator::release, releaseMs, e);
    juce::ToggleButton::mouseUp (e);
}

//==============================================================================
int CustomToggleButton::getPaintedStyle() const noexcept
{
    return symbolStyle < SymbolStyle::numStyles ? (int) symbolStyle : (int) SymbolStyle::standardToggle;
}

bool CustomToggleButton::hasSymbolAndLabel() const noexcept
{
    const auto style = getPaintedStyle();
    return style != SymbolStyle::standardToggle && ! SymbolStyle::isText (style);
}

juce::Colour CustomToggleButton::getSymbolColour()
{
    if (auto* lf = LookAndFeel_KR::find (*this))
        return lf->getContentColourFor (*this, false);

    return juce::Colours::white;
}

void CustomToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto* lf = LookAndFeel_KR::find (*this);

    if (lf == nullptr)
        return;

    if (isOpaque())
        g.fillAll (lf->findColour (LookAndFeel_KR::backgroundColourId));

    const auto style = getPaintedStyle();

    if (style == SymbolStyle::label)
    {
        // Only the label below.
    }
    else if (style == SymbolStyle::drawable)
    {
        const auto area = paintBody (g, highlighted, down);
        const auto colour = getSymbolColour();
        g.setColour (colour);

        if (symbolDrawable != nullptr)
        {
            auto copy = symbolDrawable->createCopy();
            copy->replaceColour (juce::Colour (0xff808080), colour);

            const auto r = 0.15f * (float) juce::jmin (area.getWidth(), area.getHeight());
            const juce::Rectangle<float> target ((float) area.getX() + r, (float) area.getY() + r,
                                                 juce::jmax (0.0f, (float) area.getWidth() - 2.0f * r),
                                                 juce::jmax (0.0f, (float) area.getHeight() - 2.0f * r));
            copy->drawWithin (g, target, juce::RectanglePlacement::centred, 1.0f);
        }
    }
    else if (SymbolStyle::isText (style))
    {
        const auto area = paintBody (g, highlighted, down);
        const auto h = (float) getHeight();
        g.setFont (lf->getFontForHeight (style == SymbolStyle::smallCentredText ? 0.8f * h : h));
        g.setColour (getSymbolColour());
        g.drawText (getButtonText(), area.toFloat(), juce::Justification::centred, false);
    }
    else if (SymbolPainter::isVectorSymbol (style))
    {
        const auto area = paintBody (g, highlighted, down);
        const auto detail = findColour (juce::ResizableWindow::backgroundColourId, false).withAlpha (detailAlpha);
        SymbolPainter::paint (style, SymbolFrame (g, area, getSymbolColour(), detail, getToggleState()));
    }
    else
    {
        lf->drawToggleButton (g, *this, highlighted, down);
    }

    paintLabel (g);
}

juce::Rectangle<int> CustomToggleButton::paintBody (juce::Graphics& g, bool, bool)
{
    auto* lf = LookAndFeel_KR::find (*this);
    auto area = getLocalBounds();

    if (lf == nullptr)
        return area;

    // With a text, the symbol takes the square at the left and the text goes to its right.
    if (getButtonText().isNotEmpty() && hasSymbolAndLabel())
    {
        const auto m = juce::jmin (getWidth(), getHeight());
        area = { 0, 0, m, m };
    }

    lf->drawButtonShape (g, area, *this, backgroundMode, 1.0f);
    return area;
}

void CustomToggleButton::paintLabel (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);

    if (lf == nullptr || getButtonText().isEmpty() || ! hasSymbolAndLabel())
        return;

    const auto style = getPaintedStyle();
    const auto h = getHeight();

    if (getWidth() <= 2 * h && style != SymbolStyle::label)
        return;

    // The toggle state does not colour the label.
    g.setColour (lf->getContentColourFor (*this, true));
    g.setFont (lf->getFontForHeight ((float) h));

    const auto x = style == SymbolStyle::label ? 0 : (int) (1.3f * (float) h);
    g.drawText (getButtonText(), x, 0, juce::jmax (getWidth() - x - 2, 0), h, juce::Justification::centredLeft, false);
}
