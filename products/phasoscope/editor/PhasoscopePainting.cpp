// The phase-scope editor's own painting: background, scope frame with rings,
// in-phase sector, labels and level scale, the two arcs, and the frames, axes
// and labels around the pan and correlation displays.

#include "PhasoscopeEditor.h"
#include "PhasoscopeGeometry.h"

#include "../PhasoscopeProcessor.h"

#include <gui/effects/SoftwareRendererTarget.h>

/** The colours of one paint, read from the look-and-feel. */
struct PhasoscopeColours
{
    explicit PhasoscopeColours (LookAndFeel_KR& lf)
        : bg (lf.findColour (juce::ResizableWindow::backgroundColourId)),
          panel (lf.findColour (LookAndFeel_KR::panelColourId)),
          text (lf.findColour (LookAndFeel_KR::textColourId)),
          accent (lf.findColour (LookAndFeel_KR::accentColourId)),
          secondary (lf.findColour (LookAndFeel_KR::secondaryTextColourId)),
          disc (lf.isDarkTheme() ? bg.darker (0.5f) : bg.brighter (0.1f)),
          dim (secondary.interpolatedWith (bg, 0.5f)),
          lookAndFeel (lf)
    {
    }

    juce::Colour bg, panel, text, accent, secondary, disc, dim;
    LookAndFeel_KR& lookAndFeel;
};

namespace
{
using phasoscope::fastCos;
using phasoscope::fastSin;
using phasoscope::pi;

const float frequencyMarks[] = { 30.0f, 100.0f, 300.0f, 1000.0f, 3000.0f, 10000.0f };
const char* const frequencyTexts[] = { "30", "100", "300", "1k", "3k", "10k" };

void fillPie (juce::Graphics& g, juce::Rectangle<float> square, float from, float to, float innerProportion)
{
    if (! (to > from))
        return;
    juce::Path path;
    path.addPieSegment (square, from, to, innerProportion);
    // The renderer makes a path's edge table over the whole clip: within the
    // path's own bounds the same pixels cost less (a frame's clip spans the
    // window).
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (path.getBounds().getSmallestIntegerContainer().expanded (1));
    g.fillPath (path);
}

juce::Rectangle<float> squareAround (juce::Rectangle<int> area, float proportion)
{
    return juce::Rectangle<float> ((float) area.getWidth() * proportion, (float) area.getHeight() * proportion)
        .withCentre (area.toFloat().getCentre());
}

// The full top edge and u/2 of each corner along the bottom edge and the sides.
void drawCornerFrame (juce::Graphics& g, juce::Rectangle<int> r, int u)
{
    const int l = u / 2;
    g.fillRect (r.getX(), r.getY(), r.getWidth(), 1);
    g.fillRect (r.getX(), r.getBottom() - 1, l, 1);
    g.fillRect (r.getRight() - l, r.getBottom() - 1, l, 1);
    g.fillRect (r.getX(), r.getY(), 1, l);
    g.fillRect (r.getRight() - 1, r.getY(), 1, l);
    g.fillRect (r.getX(), r.getBottom() - l, 1, l);
    g.fillRect (r.getRight() - 1, r.getBottom() - l, 1, l);
}

void drawPanelTitle (juce::Graphics& g, const PhasoscopeColours& c, const juce::String& title, juce::Rectangle<int> r, int u)
{
    g.setColour (c.secondary);
    g.setFont (c.lookAndFeel.getFontForHeight ((float) u));
    g.drawSingleLineText (title, r.getX() + u / 2, r.getY() - u / 4);
    g.fillRect (r.getX(), r.getY() - 3 * u / 4, u / 4, u / 2);
}
} // namespace

void PhasoscopeEditor::paint (juce::Graphics& g)
{
    if (lookAndFeel == nullptr)
        return;
    const PhasoscopeColours colours (*lookAndFeel);
    if (unit <= 0)
    {
        g.fillAll (colours.bg);
        return;
    }

    // Everything but the arcs changes only with the size, the theme, Log and
    // Zoom: it is painted once into an image at the screen's pixel scale.
    const float scale = juce::jmax (0.25f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (! frameCache.isValid() || frameCacheScale != scale)
    {
        frameCacheScale = scale;
        frameCache = juce::Image (juce::Image::RGB, juce::jmax (1, juce::roundToInt ((float) getWidth() * scale)),
                                  juce::jmax (1, juce::roundToInt ((float) getHeight() * scale)), false);
        juce::Graphics cacheGraphics (frameCache);
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintFrame (cacheGraphics, colours);
        opaqueFrameCache = {};
    }
    // Copied straight into the screen's image where juce would copy it pixel
    // for pixel: the clip's rectangles need no edge table then.
    // An ARGB screen gets the rows of an ARGB copy as they are.
    const auto fromCache = juce::AffineTransform::scale (1.0f / scale);
    const SoftwareRendererTarget target (g);
    bool copied = false;
    if (target.isDirect() && target.getImage().getFormat() == juce::Image::ARGB)
    {
        if (! opaqueFrameCache.isValid())
            opaqueFrameCache = frameCache.convertedToFormat (juce::Image::ARGB);
        copied = target.blitOpaqueImage (opaqueFrameCache, fromCache);
    }
    if (! copied && ! target.blitImage (frameCache, fromCache))
        g.drawImageTransformed (frameCache, fromCache);

    if (g.clipRegionIntersects (getScopeArea()))
        paintArcs (g, colours);
}

void PhasoscopeEditor::invalidateFrame()
{
    frameCache = {};
    repaint();
}

void PhasoscopeEditor::paintFrame (juce::Graphics& g, const PhasoscopeColours& colours)
{
    g.fillAll (colours.bg);
    paintScopeFrame (g, colours);
    paintCorrelationPanel (g, colours);
    paintPanPanel (g, colours);
}

void PhasoscopeEditor::paintScopeFrame (juce::Graphics& g, const PhasoscopeColours& c)
{
    const int u = unit;
    const auto s = getScopeArea();
    const auto inner = s.reduced (s.getWidth() / 8, s.getHeight() / 8);
    const auto innerF = inner.toFloat();

    // Disc, dim ring at 80 % of the radius, panel bevel fading into the background.
    juce::ColourGradient gradient (c.panel.interpolatedWith (c.bg, 0.5f), innerF.getCentre(), c.bg,
                                   innerF.getCentre().translated ((float) inner.getWidth() * 0.5f, 0.0f), true);
    gradient.addColour (0.8, c.disc);
    gradient.addColour (0.805, c.dim);
    gradient.addColour (0.815, c.dim);
    gradient.addColour (0.816, c.panel);
    gradient.addColour (0.88, c.panel.interpolatedWith (c.bg, 0.7f));
    g.setGradientFill (gradient);
    g.fillRect (inner);

    // Rings: the inner one over the upper half with gaps at L, M and R; the outer
    // one leaving room for the balance arc on top and the correlation arc right.
    g.setColour (c.panel);
    const auto ring70 = squareAround (s, 0.7f);
    fillPie (g, ring70, 1.5f * pi, 1.74f * pi, 0.9f);
    fillPie (g, ring70, 1.76f * pi, 1.99f * pi, 0.9f);
    fillPie (g, ring70, 0.01f * pi, 0.24f * pi, 0.9f);
    fillPie (g, ring70, 0.26f * pi, 0.5f * pi, 0.9f);
    const auto ring98 = squareAround (s, 0.98f);
    fillPie (g, ring98, 0.71f * pi, 1.74f * pi, 0.92f);
    fillPie (g, ring98, 0.26f * pi, 0.29f * pi, 0.92f);

    // In-phase sector with its rim.
    g.setColour (c.panel.withMultipliedAlpha (0.4f));
    fillPie (g, innerF, 1.75f * pi, 2.25f * pi, 0.0f);
    g.setColour (c.dim);
    fillPie (g, innerF, 1.75f * pi, 2.25f * pi, 0.99f);

    // The arcs come here in the drawing order; they share no pixels with the
    // labels below, so paint draws them over the cached frame instead.

    // Channel labels around the disc.
    const float cx = innerF.getCentreX(), cy = innerF.getCentreY();
    const float iw = innerF.getWidth(), ih = innerF.getHeight();
    g.setColour (c.text);
    g.setFont (c.lookAndFeel.getFontForHeight ((float) u));
    const char* const channelTexts[] = { "L", "M", "R" };
    for (int i = 0; i < 3; ++i)
    {
        const float a = (float) i * pi / 4.0f - pi / 4.0f;
        const int x = (int) (cx + 0.52f * iw * fastSin (a) + 0.5f);
        const int y = (int) (cy - 0.52f * ih * fastCos (a) + 0.5f);
        g.drawSingleLineText (channelTexts[i], x, y, juce::Justification::horizontallyCentred);
    }

    // Scale of the correlation arc.
    const char* const correlationTexts[] = { "+1.0", "0.0", "-1.0" };
    for (int j = 0; j < 3; ++j)
    {
        const float theta = (0.3f + 0.2f * (float) j) * pi;
        const int x = (int) (cx + 0.43f * iw * fastSin (theta) + (float) u * 0.5f + 0.5f);
        const int y = (int) (cy - 0.43f * ih * fastCos (theta) + (float) u * 0.25f + (float) (1 - j) * (float) u * 0.25f + 0.5f);
        g.drawSingleLineText (correlationTexts[j], x, y);
    }

    // Level scale below the centre.
    const bool logMode = parameterValue (PhasoscopeProcessor::logSlot) >= 0.5f;
    const float zoom = parameterValue (PhasoscopeProcessor::zoomSlot) / 100.0f;
    const float marks[] = { 6.0f, 0.0f, -3.0f, -6.0f, -12.0f, -20.0f, -40.0f };
    const int numMarks = logMode ? 7 : 6;
    g.setColour (c.panel.interpolatedWith (c.secondary, 0.4f));
    g.setFont (c.lookAndFeel.getFontForHeight (0.8f * (float) u));
    const float centreX = (float) s.getCentreX(), centreY = (float) s.getCentreY();
    float lowest = -1.0e9f;
    for (int i = 0; i < numMarks; ++i)
    {
        const float v = marks[i];
        const float y = centreY + 0.5f * (float) s.getHeight() * std::pow (10.0f, v * 0.05f * (logMode ? 0.5f : 1.0f)) * zoom;
        if (! (y < (float) (s.getBottom() - u)))
            continue;
        g.drawSingleLineText (juce::String ((int) v), (int) (centreX + 0.5f + (float) (u / 2)), (int) (y + 0.5f + 0.2f * (float) u));
        g.fillRect ((float) s.getCentreX(), (float) (int) (y + 0.5f), 0.2f * (float) u, 1.0f);
        lowest = juce::jmax (lowest, y);
    }
    const float lineTop = centreY + 0.05f * (float) s.getHeight() * zoom;
    if (lowest > lineTop)
        g.fillRect ((float) s.getCentreX(), lineTop, 1.0f, lowest - lineTop);
}

namespace
{
// The arcs' angles from the running mean squares: the balance arc spans
// 0 .. balance, the correlation arc correlationAngle .. 0.7 pi.
void readArcs (const PhasoscopeProcessor::Readouts& readouts, float& balance, float& correlationAngle)
{
    const auto reading = phasoscope::readStereo (readouts.leftPower.load(), readouts.rightPower.load(),
                                                 readouts.crossPower.load());
    balance = reading.balance;
    correlationAngle = 0.3f * pi + (1.0f - reading.correlation) * 0.2f * pi;
}

// An angle step that moves an arc's end by less than a 255th of a pixel at
// the largest scale: smaller moves are not painted.
constexpr float arcStepRadians = 5.0e-6f;
} // namespace

void PhasoscopeEditor::paintArcs (juce::Graphics& g, const PhasoscopeColours& c)
{
    if (! std::isfinite (shownBalance) || ! std::isfinite (shownCorrelationAngle))
        readArcs (phaso.getReadouts(), shownBalance, shownCorrelationAngle);
    const auto square = squareAround (getScopeArea(), 0.94f);
    g.setColour (c.accent);
    fillPie (g, square, juce::jmin (shownBalance, 0.0f), juce::jmax (shownBalance, 0.0f), 0.965f);
    fillPie (g, square, shownCorrelationAngle, 0.7f * pi, 0.965f);
}

juce::Rectangle<int> PhasoscopeEditor::getArcArea (float from, float to) const
{
    juce::Path path;
    path.addPieSegment (squareAround (getScopeArea(), 0.94f), from, to, 0.965f);
    return path.getBounds().getSmallestIntegerContainer().expanded (2);
}

// An arc's outline is made of curves that follow its whole span, so when its
// moving end moves, the pixels along all of it may change a little: the area
// of the old arc and the new one together is repainted.
void PhasoscopeEditor::noteMovedArcs()
{
    float balance, correlationAngle;
    readArcs (phaso.getReadouts(), balance, correlationAngle);
    if (! std::isfinite (shownBalance) || ! std::isfinite (shownCorrelationAngle))
    {
        shownBalance = balance; // not painted yet: the first paint shows these
        shownCorrelationAngle = correlationAngle;
        return;
    }
    if (std::abs (balance - shownBalance) > arcStepRadians)
    {
        frameRepaintArea.add (getArcArea (juce::jmin (balance, shownBalance, 0.0f), juce::jmax (balance, shownBalance, 0.0f)));
        shownBalance = balance;
    }
    if (std::abs (correlationAngle - shownCorrelationAngle) > arcStepRadians)
    {
        frameRepaintArea.add (getArcArea (juce::jmin (correlationAngle, shownCorrelationAngle), 0.7f * pi));
        shownCorrelationAngle = correlationAngle;
    }
}

void PhasoscopeEditor::paintCorrelationPanel (juce::Graphics& g, const PhasoscopeColours& c)
{
    const int u = unit;
    const auto area = getCorrelationArea();
    const auto q = area.reduced (u / 2);
    const int w = correlation.width, h = correlation.height, m = correlation.margin;

    drawPanelTitle (g, c, "CORRELATION", q, u);

    const auto rowToWindow = [&] (float row) { return (int) ((float) area.getY() + (row + 0.5f) / (float) h * (float) area.getHeight()); };
    const int yTop = rowToWindow (phasoscope::correlationY (1.0f, h, m));
    const int yZero = rowToWindow (phasoscope::correlationY (0.0f, h, m));
    const int yBottom = rowToWindow (phasoscope::correlationY (-1.0f, h, m));
    g.setColour (c.secondary.withAlpha (0.1f));
    g.fillRect (area.getX(), yTop, area.getWidth(), yBottom - yZero - 1);
    g.fillRect (area.getX(), yZero + 1, area.getWidth(), yBottom - yZero - 2);

    g.setColour (c.secondary);
    drawCornerFrame (g, q, u);

    g.setFont (c.lookAndFeel.getFontForHeight (0.8f * (float) u));
    for (int i = 0; i < 6; ++i)
    {
        const int x = area.getX() + (int) (phasoscope::correlationX (frequencyMarks[i], w, m) / (float) w * (float) area.getWidth() + 0.5f);
        g.setColour (c.secondary);
        g.drawSingleLineText (frequencyTexts[i], x, q.getBottom() + 7 * u / 8, juce::Justification::horizontallyCentred);
        g.setColour (c.dim);
        g.fillRect ((float) x, (float) q.getBottom(), 1.0f, 0.3f * (float) u);
    }

    g.setColour (c.dim);
    g.fillRect (area.getX(), q.getBottom(), area.getWidth(), 1);
    g.fillRect (q.getX(), area.getY(), 1, area.getHeight());

    const float values[] = { -1.0f, 0.0f, 1.0f };
    const char* const valueTexts[] = { "-1.0", "0", "+1.0" };
    g.setFont (c.lookAndFeel.getFontForHeight ((float) u));
    for (int i = 0; i < 3; ++i)
    {
        const int y = rowToWindow (phasoscope::correlationY (values[i], h, m));
        g.setColour (c.secondary);
        g.drawSingleLineText (valueTexts[i], q.getRight() + u / 2, y + u / 5);
        g.setColour (c.dim);
        g.fillRect ((float) q.getRight(), (float) y, 0.3f * (float) u, 1.0f);
    }
    g.fillRect (q.getRight(), area.getY(), 1, area.getHeight());
}

void PhasoscopeEditor::paintPanPanel (juce::Graphics& g, const PhasoscopeColours& c)
{
    const int u = unit;
    const auto area = getPanArea();
    const auto r = area.reduced (u / 4, u / 2);
    const int w = pan.width, h = pan.height, m = pan.margin;
    const int windowMargin = 10;
    const int middle = area.getX() + area.getWidth() / 2;
    const int left = area.getX() + windowMargin, right = area.getRight() - windowMargin;

    drawPanelTitle (g, c, "PAN", r, u);

    g.setColour (c.secondary.withAlpha (0.1f));
    g.fillRect (left, area.getY(), middle - left - 1, area.getHeight());
    g.fillRect (middle + 1, area.getY(), right - middle - 1, area.getHeight());

    g.setColour (c.secondary);
    drawCornerFrame (g, r, u);

    g.setFont (c.lookAndFeel.getFontForHeight (0.8f * (float) u));
    for (int i = 0; i < 6; ++i)
    {
        const int y = area.getY() + (int) (phasoscope::panY (frequencyMarks[i], h, m) / (float) h * (float) area.getHeight() + 0.5f);
        g.setColour (c.secondary);
        g.drawSingleLineText (frequencyTexts[i], r.getRight() + u / 2, y + u / 5);
        g.setColour (c.dim);
        g.fillRect ((float) r.getRight(), (float) y, 0.3f * (float) u, 1.0f);
    }
    juce::ignoreUnused (w);

    g.fillRect (r.getRight(), area.getY(), 1, area.getHeight());
    g.fillRect (r.getX(), area.getY(), 1, area.getHeight());

    g.setColour (c.secondary);
    g.setFont (c.lookAndFeel.getFontForHeight ((float) u));
    const int baseline = r.getBottom() + 7 * u / 8;
    g.drawSingleLineText ("L", left, baseline, juce::Justification::horizontallyCentred);
    g.drawSingleLineText ("M", middle, baseline, juce::Justification::horizontallyCentred);
    g.drawSingleLineText ("R", right, baseline, juce::Justification::horizontallyCentred);

    g.setColour (c.dim);
    g.fillRect (left, r.getBottom(), right - left, 1);
    for (int x : { left, middle, right })
        g.fillRect ((float) x, (float) r.getBottom(), 1.0f, 0.3f * (float) u);
}
