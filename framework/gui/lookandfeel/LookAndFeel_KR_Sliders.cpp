// LookAndFeel_KR: where a slider and its text box sit, the animated text box, and
// the linear and rotary slider painters.
#include <gui/lookandfeel/AnimatedLabel.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using Slider = juce::Slider;

// Covers the rotary styles whichever drag direction they use, so getSliderLayout treats them
// alike.
bool isRotaryStyle (Slider::SliderStyle style) noexcept
{
    return style == Slider::Rotary || style == Slider::RotaryHorizontalDrag || style == Slider::RotaryVerticalDrag
           || style == Slider::RotaryHorizontalVerticalDrag;
}

// The bar style counts as vertical too. getSliderLayout therefore gives a LinearBarVertical with
// its box on the right the same layout as a LinearVertical. Two-value and three-value styles match
// none of these helpers and end up in the LookAndFeel_V2 code.
bool isVerticalStyle (Slider::SliderStyle style) noexcept
{
    return style == Slider::LinearVertical || style == Slider::LinearBarVertical;
}

bool isHorizontalStyle (Slider::SliderStyle style) noexcept
{
    return style == Slider::LinearHorizontal || style == Slider::LinearBar;
}

// Only the size is clamped; the position stays as given. A rectangle that has been shrunk past
// nothing becomes an empty one at its own corner instead of having a negative width or height.
juce::Rectangle<int> nonNegative (int x, int y, int w, int h) noexcept
{
    return { x, y, juce::jmax (0, w), juce::jmax (0, h) };
}

juce::Rectangle<float> nonNegative (float x, float y, float w, float h) noexcept
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}
} // namespace

//==============================================================================
juce::Slider::SliderLayout LookAndFeel_KR::getSliderLayout (juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    const auto boxPosition = slider.getTextBoxPosition();
    const auto W = slider.getWidth();
    const auto H = slider.getHeight();
    const auto tw = slider.getTextBoxWidth();
    const auto th = slider.getTextBoxHeight();
    // The inner jmax keeps the upper limit from dropping below the lower one, which jlimit
    // requires, even if the width were negative.
    const auto clampToWidth = [W] (int v)
    { return juce::jlimit (0, juce::jmax (0, W), v); };

    Slider::SliderLayout layout;

    if (style == Slider::LinearBar && boxPosition == Slider::TextBoxLeft)
    {
        // [name][text box][gap][bar]
        const auto e = clampToWidth (W - 2 * tw);
        // Worked through for W = 300, tw = 60 and H = 20: the name gets 0 to 180, the box 180 to
        // 240, the gap is H / 2 = 10, and the bar runs from 250 to 300. If the text box is wider
        // than half the slider, e clamps to 0 and the name has no room left.
        const auto f = clampToWidth (tw);
        const auto s = juce::jmin (W, e + f + H / 2);
        layout.textBoxBounds = { e, 0, f, H };
        layout.sliderBounds = { s, 0, W - s, H };
        return layout;
    }

    // The width and height set for the text box are used even with NoTextBox, so the strip above
    // the bar is kept in both cases. drawLinearSlider writes the name there, at the left of the
    // same strip.
    if (isHorizontalStyle (style) && (boxPosition == Slider::NoTextBox || boxPosition == Slider::TextBoxAbove))
    {
        // With no height left for a bar, the text box takes the strip at the right edge and the
        // slider area gets zero height. drawLinearSlider checks for that height and then paints
        // only the name.
        if (th >= H)
        {
            layout.textBoxBounds = { W - tw, 0, tw, th };
            layout.sliderBounds = { 0, 0, W, 0 };
            return layout;
        }

        // The bar gets what remains below one and a quarter text box heights, but at least 1
        // pixel. For H = 40 and th = 16 that is h1 = 20 and m = 2, so the bar spans y = 22 to 38
        // and leaves 2 pixels below. drawLinearSlider reads its frame margin from those 2 pixels.
        const auto h1 = juce::jmax (1, H - 5 * th / 4);
        const auto m = juce::jmin (2, h1 / 5);
        // On a very narrow slider this moves the left edge back so that the width W - m - left
        // can't go negative: W = 1 with m = 2 gives left = -1 and width 0.
        const auto left = juce::jmin (m, W - m);
        layout.textBoxBounds = { W - tw - m - 1, 0, tw, th };
        layout.sliderBounds = { left, H - h1 + m, W - m - left, juce::jmax (0, h1 - 2 * m) };
        return layout;
    }

    if (isVerticalStyle (style) && boxPosition == Slider::TextBoxRight)
    {
        // The column left of the text box holds the bar, with a gap of m plus two thirds of the
        // box height before the box. With W = 80, tw = 40, th = 15 and H = 120, the bar spans x =
        // 2 to 28 and y = 2 to 118, and the box starts at x = 40, y = 103. The space above the box
        // is where drawLinearSlider puts the name.
        const auto a = juce::jmax (1, W - tw);
        const auto m = juce::jmin (2, a / 5);
        layout.textBoxBounds = { W - tw, H - m - th, tw, th };
        layout.sliderBounds = { m, m, juce::jmax (m, a - 2 * m - 2 * th / 3), H - 2 * m };
        return layout;
    }

    if (isRotaryStyle (style) && boxPosition == Slider::TextBoxBelow)
    {
        // The knob is a square at the top, centred across the width, and the box starts at the
        // square's left edge at the very bottom. The two overlap when the slider is not taller
        // than the square by the box height: at 80 by 80 with th = 16, the box covers the knob's
        // last 16 rows.
        const auto s = juce::jmin (W, H);
        const auto c = juce::jmin (th, H);
        layout.textBoxBounds = { (W - s) / 2, H - c, tw, c };
        layout.sliderBounds = { (W - s) / 2, 0, s, s };
        return layout;
    }

    if (style == Slider::LinearBarVertical && boxPosition == Slider::TextBoxBelow)
    {
        // The same strip of k + 1 pixels is reserved at the top for the name and at the bottom for
        // the text box. With th = 15 and H = 120, k is 18, so the bar spans y = 19 to 101 and the
        // box y = 104 to 119. When H is too small for both strips, y0 moves up and the bar height
        // becomes 0 instead of negative.
        const auto k = 6 * th / 5;
        const auto x0 = juce::jmin (1, W - 2);
        const auto y0 = juce::jmin (k + 1, H - k - 1);
        layout.textBoxBounds = { x0, H - th - 1, W - 2 - x0, th };
        layout.sliderBounds = { x0, y0, W - 2 - x0, H - k - 1 - y0 };
        return layout;
    }

    // Every pairing of style and box position not handled above keeps the stock JUCE layout, for
    // example a horizontal slider with its box on the right.
    return juce::LookAndFeel_V2::getSliderLayout (slider);
}

//==============================================================================
juce::Justification LookAndFeel_KR::getSliderTextBoxJustification (const juce::Slider& slider)
{
    // A box as wide as the slider centres its text. A narrower one above the bar is right-aligned,
    // since getSliderLayout puts it at the right edge, and other narrower ones are left-aligned.
    const auto wider = slider.getWidth() > slider.getTextBoxWidth();
    const auto above = slider.getTextBoxPosition() == Slider::TextBoxAbove;
    return wider ? (above ? juce::Justification::centredRight : juce::Justification::centredLeft) : juce::Justification::centred;
}

// Builds the value label for a slider, which takes ownership of the returned pointer. The look of
// the typing field can't be set here because the label creates its editor only when editing
// starts, so that part waits in the onEditorShow callback.
juce::Label* LookAndFeel_KR::createSliderTextBox (juce::Slider& slider)
{
    auto* label = new AnimatedLabel();
    label->setBorderSize (getLabelBorderSize (*label));
    // These are TextEditor colour ids set on a label: JUCE's Label hands its explicitly set
    // colours to the editor it creates.
    label->setColour (juce::TextEditor::backgroundColourId, slider.findColour (Slider::textBoxBackgroundColourId));
    label->setColour (juce::TextEditor::textColourId, findColour (secondaryTextColourId));

    // Worked out once, from the slider's width and box position at this moment. The callback below
    // reads the label's justification back, so the text keeps its alignment when editing begins.
    label->setJustificationType (getSliderTextBoxJustification (slider));

    // The label stores this callback, and it may run after the look-and-feel has been deleted.
    // Both captures are therefore weak references that turn null, not raw pointers that would
    // dangle.
    label->onEditorShow = [safeLabel = juce::Component::SafePointer<juce::Label> (label),
                           lookAndFeel = juce::WeakReference<juce::LookAndFeel> (this)]
    {
        auto* shown = safeLabel.getComponent();
        auto* editor = shown != nullptr ? shown->getCurrentTextEditor() : nullptr;

        if (editor == nullptr)
            return;

        // If the look-and-feel has gone, the editor simply keeps the border it was created with.
        if (lookAndFeel != nullptr)
            editor->setBorder (lookAndFeel->getLabelBorderSize (*shown));

        const auto rightJustified = shown->getJustificationType() == juce::Justification::centredRight;
        // The editor is 2 pixels wider than the label for right-aligned text and 2 narrower for
        // left-aligned or centred text: a 60 pixel label gets an editor of 62 or 58.
        editor->setBounds (0, 0, shown->getWidth() + (rightJustified ? 2 : -2), shown->getHeight());
        // With border and indents already zero, fillTextEditorBackground finds nothing to change
        // on the first paint and does not lay the editor out again.
        editor->setIndents (0, 0);
        editor->setJustification (shown->getJustificationType());
        editor->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    };

    return label;
}

//==============================================================================
void LookAndFeel_KR::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPos, float minSliderPos, float maxSliderPos,
                                       const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto boxPosition = slider.getTextBoxPosition();
    const auto barWithBoxLeft = style == Slider::LinearBar && boxPosition == Slider::TextBoxLeft;
    // TextBoxRight is painted here although getSliderLayout leaves its geometry to LookAndFeel_V2,
    // so this painter can't assume the margins computed in this class.
    const auto horizontal = isHorizontalStyle (style)
                            && (boxPosition == Slider::NoTextBox || boxPosition == Slider::TextBoxRight
                                || boxPosition == Slider::TextBoxAbove);
    const auto vertical = isVerticalStyle (style);

    // Unhandled pairings must go to the base class here just as they do in getSliderLayout, or the
    // painting would not fit the geometry.
    if (! (barWithBoxLeft || horizontal || vertical))
    {
        juce::LookAndFeel_V2::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                style, slider);
        return;
    }

    const auto bg = findColour (backgroundColourId);
    const auto accent = findColour (accentColourId);
    const auto panel = getPanelColourFor (slider);
    const auto content = getContentColourFor (slider, false);
    const auto dark = isDarkTheme();
    const auto enabled = slider.isEnabled();
    // Rounds to the nearest whole pixel for the positions at or above zero that occur inside a
    // slider: 41.6 becomes 42.
    const auto p = (int) (sliderPos + 0.5f);
    // JUCE passes in only the slider area, so the text box position is computed again. Changes to
    // getSliderLayout therefore move the name and the margins drawn below as well.
    const auto layout = getSliderLayout (slider);
    const auto box = layout.textBoxBounds;
    const auto name = slider.getName();

    if (slider.isOpaque())
        g.fillAll (bg);

    if (barWithBoxLeft)
    {
        if (enabled)
        {
            // A range centred on zero fills from the middle, any other from the left edge. A range
            // of -12 to 12 sums to 0 and is symmetric; -12 to 6 is not. The tolerance absorbs
            // rounding in the limits.
            const auto symmetric = std::abs (slider.getMinimum() + slider.getMaximum()) <= 0.001;
            const auto from = symmetric ? x + width / 2 : x;
            const auto x0 = juce::jmin (from, p);
            const auto x1 = juce::jmax (from, p);
            // Sorting the two ends lets the value lie on either side of the middle. With x = 250
            // and width = 50 the middle is 275, so p = 262 gives a bar from 262 to 275. At exactly
            // the middle the width would be 0, and the jmax leaves a 1 pixel mark.
            const juce::Rectangle<int> bar (x0, 0, juce::jmax (1, x1 - x0), height);
            // One pixel in from the bar on each side. Below 3 pixels nothing would remain inside
            // the rim, so the size becomes 0.
            const juce::Rectangle<int> inner (bar.getX() + 1, 1,
                                              bar.getWidth() < 3 ? 0 : bar.getWidth() - 2,
                                              bar.getHeight() < 3 ? 0 : bar.getHeight() - 2);

            g.setGradientFill (createHorizontalGradient (accent, bar, 0.2f));
            fillRoundedArea (g, inner);
            g.setColour (accent.brighter (0.3f));
            drawRoundedOutline (g, inner, 1.0f);
            const auto rim = accent.darker (0.8f);
            // An opaque rim gets alpha 204. The cast matters: it selects the withAlpha overload
            // that takes 0 to 255, not the float one that takes 0 to 1.
            g.setColour (rim.withAlpha ((juce::uint8) juce::jmin (255, (int) std::lround (rim.getAlpha() * 0.8f))));
            drawRoundedOutline (g, bar, 1.0f);
        }

        g.setColour (content);
        g.setFont (getFontForHeight ((float) box.getHeight()));
        // The text starts a quarter of the box height from the left edge. The last argument turns
        // ellipses off, so a long name is cut short.
        g.drawText (name, box.getHeight() / 4, box.getY(), box.getX(), box.getHeight(),
                    juce::Justification::centredLeft, false);
        return;
    }

    if (horizontal)
    {
        // The frame is larger than the bar by the margin on each side, so without this check an
        // empty bar would still leave a visible frame.
        if (width > 0 && height > 0)
        {
            const auto margin = juce::jmax (0, slider.getHeight() - layout.sliderBounds.getBottom());
            g.setColour (dark ? bg.darker (1.0f) : bg.darker (0.5f));
            fillRoundedArea (g, nonNegative (x - margin, y - margin, width + 2 * margin, height + 2 * margin));
            // The panel is drawn over the darker shape but reaches one pixel less on each side,
            // which leaves a 1 pixel rim. With a margin of 2 the shapes grow by 2 and 1; with a
            // margin of 0 the panel shrinks by 1 instead.
            const auto grow = margin - 1;
            g.setColour (dark ? panel : panel.darker (0.1f));
            fillRoundedArea (g, nonNegative (x - grow, y - grow, width + 2 * grow, height + 2 * grow));

            // At the minimum there is no width to fill, so the bar stays empty. A disabled slider
            // shows the empty bar at any value.
            if (enabled && p > x)
            {
                const juce::Rectangle<int> value (x, y, p - x, height);
                g.setGradientFill (createHorizontalGradient (accent, value, 0.3f));
                fillRoundedArea (g, value);
            }
        }

        // The name gets the part of the strip that the text box does not use: a 200 pixel bar with
        // a 60 pixel box leaves 140.
        const auto nameWidth = width - box.getWidth();

        if (nameWidth > 1 && box.getHeight() > 1)
        {
            g.setColour (content);
            g.setFont (getFontForHeight ((float) box.getHeight()));
            g.drawText (name, x, box.getY(), nameWidth, box.getHeight(), juce::Justification::centredLeft, false);
        }

        return;
    }

    // Vertical
    if (name.isNotEmpty() && box.getWidth() > 1 && box.getHeight() > 1)
    {
        g.setColour (content);
        g.setFont (getFontForHeight ((float) box.getHeight()));
        // The same 6 / 5 factor as k in getSliderLayout, so the two must change together. For a
        // box height of 15 the lift is 18, and a bar starting at y = 19 puts the name at y = 1.
        const auto lift = 6 * box.getHeight() / 5;

        if (boxPosition == Slider::TextBoxRight)
        {
            g.drawText (name, box.getX(), box.getY() - lift, box.getWidth(), box.getHeight(),
                        juce::Justification::centredLeft, false);
        }
        else if (boxPosition == Slider::TextBoxBelow)
        {
            const auto top = layout.sliderBounds.getY() - lift;

            // On a slider too short for both strips the bar has moved up, and the name would start
            // above the component; it is left out then.
            if (top >= 0)
                g.drawText (name, box.getX(), top, box.getWidth(), box.getHeight(), juce::Justification::centred, false);
        }
    }

    if (width > 0 && height > 0)
    {
        // The bar's left inset serves as the margin on all four sides, as getSliderLayout insets
        // the bar by the same m at the left, top and bottom.
        const auto margin = juce::jmax (0, x);
        g.setColour (dark ? bg.darker (1.0f) : bg.darker (0.5f));
        fillRoundedArea (g, nonNegative (x - margin, y - margin, width + 2 * margin, height + 2 * margin));

        g.setColour (dark ? panel : panel.darker (0.1f));
        if (dark)
        {
            // In the dark theme the panel covers just the bar area, so the rim is as wide as the
            // whole margin; the light theme below leaves 1 pixel.
            fillRoundedArea (g, { x, y, width, height });
        }
        else
        {
            const auto grow = margin - 1;
            fillRoundedArea (g, nonNegative (x - grow, y - grow, width + 2 * grow, height + 2 * grow));
        }

        // y grows downwards, so the value fills from p to the bottom edge: a bar from y = 2 to 118
        // with p = 60 gets a fill 58 pixels high.
        if (enabled && p < y + height)
        {
            const juce::Rectangle<int> value (x, p, width, y + height - p);
            g.setGradientFill (createVerticalGradient (accent, value, 0.3f));
            fillRoundedArea (g, value);
        }
    }
}

//==============================================================================
namespace
{
// Everything the two value-independent layers of a rotary knob are made of.
struct RotaryLayerKey
{
    juce::Rectangle<float> area;
    float startAngle, endAngle;
    // Physical pixels per logical unit. It belongs to the key because the images are rendered at
    // the resolution of the display.
    float scale;
    juce::uint32 panel, fill, background;
    bool dark;

    // Every input of the two layer painters has to be compared here, or a stale image would be
    // drawn after it changed. Floats are compared exactly: a tiny difference only costs another
    // render. The slider's value is left out on purpose, so turning a knob reuses its images.
    bool operator== (const RotaryLayerKey& other) const noexcept
    {
        return area == other.area && startAngle == other.startAngle && endAngle == other.endAngle
               && scale == other.scale && panel == other.panel && fill == other.fill
               && background == other.background && dark == other.dark;
    }
};

// Ring and shade (below the value arc), drawn in the knob's own coordinates.
void paintRotaryBase (juce::Graphics& g, const RotaryLayerKey& key)
{
    const auto area = key.area;
    const auto cx = area.getX() + area.getWidth() / 2.0f;
    const auto cy = area.getY() + area.getHeight() / 2.0f;
    const auto r = juce::jmin (area.getWidth() / 2.0f, area.getHeight() / 2.0f);
    const auto bg = juce::Colour (key.background);

    juce::Path ring;
    // The 0.77 hollows out the pie so that only a ring remains. The ring runs 0.03 radians past
    // both ends of the value arc, so a little track shows even at the maximum.
    ring.addPieSegment (nonNegative (cx - r + 1.0f, cy - r + 1.0f, 2.0f * r - 2.0f, 2.0f * r - 2.0f),
                        key.startAngle - 0.03f, key.endAngle + 0.03f, 0.77f);
    g.setColour (juce::Colour (key.panel).darker (0.1f).withMultipliedAlpha (0.8f));
    g.fillPath (ring);
    g.setColour (key.dark ? bg.darker (0.8f) : bg.darker (0.3f));
    g.strokePath (ring, juce::PathStrokeType (1.0f));

    // A radial fade centred 0.1 r below the knob's centre: clear in the middle, reaching its full
    // translucent black at a distance of 0.9 r. The ellipse has the same centre and radius r, so
    // it ends at cy + 1.1 r, which getLayerPixels has to include.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, cx, cy + 0.1f * r,
                                             juce::Colour (0x90000000), cx, cy + r, true));
    g.fillEllipse (cx - r, cy - 0.9f * r, 2.0f * r, 2.0f * r);
}

// The knob body (above the value arc).
void paintRotaryKnob (juce::Graphics& g, const RotaryLayerKey& key, LookAndFeel_KR& lookAndFeel)
{
    const auto area = key.area;
    const auto cx = area.getX() + area.getWidth() / 2.0f;
    const auto cy = area.getY() + area.getHeight() / 2.0f;
    const auto r = juce::jmin (area.getWidth() / 2.0f, area.getHeight() / 2.0f);
    const auto fill = juce::Colour (key.fill);
    // Large knobs fill the hole of the ring; small ones keep at least 3 pixels of ring visible. A
    // radius of 40 gives 30.8, a radius of 10 gives 7, and the rule switches at a radius of about
    // 13. Below 3 the result is negative, hence the nonNegative calls.
    const auto kr = juce::jmin (r - 3.0f, 0.77f * r);
    const auto knob = nonNegative (cx - kr, cy - kr, 2.0f * kr, 2.0f * kr);
    const auto inner = nonNegative (knob.getX() + 1.5f, knob.getY() + 1.5f, 2.0f * kr - 3.0f, 2.0f * kr - 3.0f);
    // All the gradients use this one area, so body and edge highlights fade over the same span.
    const auto gradientArea = knob.toNearestInt();

    if (key.dark)
    {
        g.setColour (juce::Colour (key.background));
        g.drawEllipse (knob, 1.5f);
        g.setGradientFill (lookAndFeel.createVerticalGradient (fill, gradientArea, 0.4f));
        g.fillEllipse (inner);
        g.setGradientFill (lookAndFeel.createVerticalGradient (fill.brighter (0.1f), gradientArea, 0.4f));
        g.drawEllipse (inner, 1.5f);
    }
    else
    {
        g.setGradientFill (lookAndFeel.createVerticalGradient (fill, gradientArea, 0.2f));
        g.fillEllipse (knob);
        g.setGradientFill (lookAndFeel.createVerticalGradient (fill.darker (0.4f), gradientArea, 0.2f));
        g.drawEllipse (knob, 1.0f);
        g.setGradientFill (lookAndFeel.createVerticalGradient (fill.brighter (0.2f), gradientArea, 0.2f));
        g.drawEllipse (inner, 1.5f);
    }
}

// Layer images are kept for scales up to this; beyond, the knob is painted directly.
constexpr float maximumCachedScale = 8.0f;
} // namespace

// Holds the rendered ring and body of recently drawn knobs, so that a change of value repaints
// only the arc between them. Knobs with equal keys share one entry.
struct LookAndFeel_KR::RotaryKnobLayerCache
{
    struct Layers
    {
        RotaryLayerKey key;
        juce::Image base, knob;
    };

    // Bounds the memory held in images. If more than 16 different keys are painted in turn, each
    // lookup misses and renders again.
    static constexpr size_t maximumEntries = 16;
    std::vector<Layers> entries; // most recently used first

    // Returns the entry for the key, rendering it on a miss. The reference points into the vector,
    // and the next call may move or drop entries, so it must not be kept beyond the current paint.
    const Layers& get (const RotaryLayerKey& key, LookAndFeel_KR& lookAndFeel)
    {
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i].key == key)
            {
                // Moves the found entry to the front and shifts the ones before it back by one: a
                // hit on C in A, B, C, D gives C, A, B, D. The order therefore always shows which
                // entry was used longest ago.
                if (i != 0)
                    std::rotate (entries.begin(), entries.begin() + (std::ptrdiff_t) i,
                                 entries.begin() + (std::ptrdiff_t) i + 1);

                return entries.front();
            }
        }

        // The last entry is the least recently used. Dropping it before the insertion keeps the
        // vector at 16 or fewer.
        if (entries.size() >= maximumEntries)
            entries.pop_back();

        Layers layers { key, render (key, [&] (juce::Graphics& g)
                                     { paintRotaryBase (g, key); }),
                        render (key, [&] (juce::Graphics& g)
                                { paintRotaryKnob (g, key, lookAndFeel); }) };
        entries.insert (entries.begin(), std::move (layers));
        return entries.front();
    }

    template <typename Painter>
    static juce::Image render (const RotaryLayerKey& key, Painter&& paint)
    {
        const auto pixels = getLayerPixels (key);
        // The image must start out cleared, since the layers are drawn over other content and need
        // transparent surroundings. The jmax avoids an image without any pixels.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, pixels.getWidth()), juce::jmax (1, pixels.getHeight()),
                           true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // Scales first, then shifts by the layer's pixel origin. At scale 2 with an origin of 6,
        // logical x = 10 lands on image column 14. getLayerTransform is the exact inverse, so the
        // two must be changed together.
        g.addTransform (juce::AffineTransform::scale (key.scale)
                            .translated ((float) -pixels.getX(), (float) -pixels.getY()));
        paint (g);
        return image;
    }

    /** The whole physical pixels around everything the layers paint (the shade
        reaches 0.1 r below the knob's square, strokes and edges a pixel beyond):
        drawn back at its own pixel position, a layer is a plain copy at any scale. */
    static juce::Rectangle<int> getLayerPixels (const RotaryLayerKey& key)
    {
        const auto r = juce::jmin (key.area.getWidth() / 2.0f, key.area.getHeight() / 2.0f);
        const auto centre = key.area.getCentre();
        const auto shade = juce::Rectangle<float> (centre.x - r, centre.y - 0.9f * r, 2.0f * r, 2.0f * r);
        // For an 80 by 80 area at 0, 0 the shade reaches y = 84, and the margin makes the logical
        // area -2, -2, 84 by 88. At scale 1.5 that becomes the pixel area -3, -3, 126 by 132.
        const auto logical = key.area.getUnion (shade).expanded (2.0f);
        return (logical * key.scale).getSmallestIntegerContainer();
    }

    /** Maps a layer image's pixels back onto the knob, in logical coordinates. */
    static juce::AffineTransform getLayerTransform (const RotaryLayerKey& key)
    {
        const auto pixels = getLayerPixels (key);
        // Puts the pixel origin back before dividing by the scale, so image column 0 with an
        // origin of -3 at scale 1.5 returns to logical x = -2. The scale must not be zero;
        // drawRotarySlider checks that before asking for a cached layer.
        return juce::AffineTransform::translation ((float) pixels.getX(), (float) pixels.getY())
            .scaled (1.0f / key.scale);
    }
};

//==============================================================================
void LookAndFeel_KR::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                       juce::Slider& slider)
{
    const auto fill = getFillColourFor (slider, false, false);
    const auto panel = getPanelColourFor (slider);
    const auto content = getContentColourFor (slider, false);
    // A colour set on the slider itself wins over the theme's accent, so single knobs can be
    // tinted. It affects only the arc and needs no place in the cache key.
    const auto accent = slider.isColourSpecified (accentColourId) ? slider.findColour (accentColourId)
                                                                  : findColour (accentColourId);
    const auto bg = findColour (backgroundColourId);
    const auto dark = isDarkTheme();

    if (slider.isOpaque())
        g.fillAll (findColour (Slider::backgroundColourId));

    const auto cx = (float) x + (float) width / 2.0f;
    const auto cy = (float) y + (float) height / 2.0f;
    const auto r = juce::jmin ((float) width / 2.0f, (float) height / 2.0f);
    // Insets the value arc from the knob's edge by a tenth of the radius, at most 2 pixels: a
    // radius of 10 gives 1, and 20 or more gives 2.
    const auto v = juce::jmin (0.1f * r, 2.0f);
    const auto angle = rotaryStartAngle + (rotaryEndAngle - rotaryStartAngle) * sliderPosProportional;
    const auto th = slider.getTextBoxHeight();
    const auto hasTextBox = slider.getTextBoxPosition() != Slider::NoTextBox;

    // 1. Labels
    if (hasTextBox)
    {
        const auto box = getSliderLayout (slider).textBoxBounds;

        // The value is at the left of the strip, so a box narrower than the knob leaves room to
        // show the maximum at the right, in a half transparent colour.
        if (box.getWidth() < width)
        {
            const auto sec = findColour (secondaryTextColourId);
            g.setColour (sec.withAlpha ((juce::uint8) 0x80));
            g.setFont (getFontForHeight ((float) box.getHeight()));
            g.drawText (juce::String (slider.getMaximum()), 0, box.getY(), slider.getWidth(), box.getHeight(),
                        juce::Justification::centredRight, false);
        }
    }
    else
    {
        const auto name = slider.getName();
        // Without a text box a single line serves for both texts: the name at rest, the value
        // while the mouse is over the knob or dragging it. An unnamed knob shows its value all the
        // time.
        const auto showValue = slider.isMouseOverOrDragging() || slider.isMouseButtonDown() || name.isEmpty();
        g.setColour (content);
        g.setFont (getFontForHeight ((float) th));
        g.drawText (showValue ? slider.getTextFromValue (slider.getValue()) : name,
                    0, slider.getHeight() - th, slider.getWidth(), th, juce::Justification::centred, false);
    }

    const RotaryLayerKey key { { (float) x, (float) y, (float) width, (float) height },
                               rotaryStartAngle,
                               rotaryEndAngle,
                               g.getInternalContext().getPhysicalPixelScaleFactor(),
                               panel.getARGB(),
                               fill.getARGB(),
                               bg.getARGB(),
                               dark };
    const RotaryKnobLayerCache::Layers* layers = nullptr;

    // Beyond the limit the images would grow too large, so layers stays null and both parts are
    // painted directly. The first comparison also rejects a zero scale, by which getLayerTransform
    // would divide.
    if (key.scale > 0.0f && key.scale <= maximumCachedScale)
    {
        if (rotaryKnobLayerCache == nullptr)
            rotaryKnobLayerCache = std::make_shared<RotaryKnobLayerCache>();

        // The pointer stays valid for the rest of this method because nothing below calls get
        // again.
        layers = &rotaryKnobLayerCache->get (key, *this);
    }

    const auto toKnob = layers != nullptr ? RotaryKnobLayerCache::getLayerTransform (key) : juce::AffineTransform();

    // 2. Track ring, 3. shade. Images are drawn at the opacity of the current
    // colour, which the label text may have left translucent.
    if (layers != nullptr)
    {
        g.setOpacity (1.0f);
        g.drawImageTransformed (layers->base, toKnob);
    }
    else
        paintRotaryBase (g, key);

    // 4. Value arc
    if (slider.isEnabled())
    {
        // The arc has to be painted between the two layers: over the track, but under the body,
        // which covers its inner edge. It is the only shape here that depends on the value, and a
        // disabled knob leaves it out.
        juce::Path arc;
        arc.addPieSegment (nonNegative (cx - r + v, cy - r + v, 2.0f * r - 2.0f * v, 2.0f * r - 2.0f * v),
                           rotaryStartAngle, angle, 0.77f);
        g.setGradientFill (createVerticalGradient (accent, { x, y, width, height }, 0.9f));
        g.fillPath (arc);
    }

    // 5. Knob
    if (layers != nullptr)
    {
        g.setOpacity (1.0f);
        g.drawImageTransformed (layers->knob, toKnob);
    }
    else
        paintRotaryKnob (g, key, *this);

    // 6. With a text box, the name sits inside the knob.
    if (hasTextBox)
    {
        // The name gets a centred strip three quarters of the knob's diameter wide: 60 pixels for
        // a radius of 40. It comes last because the knob body would cover it.
        const auto n = (int) (1.5f * r);
        g.setColour (content);
        g.setFont (getFontForHeight ((float) th));
        g.drawText (slider.getName(), (int) (cx - (float) (n / 2)), (int) (cy - (float) th / 2.0f + 0.5f), n, th,
                    juce::Justification::centred, false);
    }
}
