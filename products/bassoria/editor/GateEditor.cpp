/*
 * Shows a row of gate steps and edits them with the mouse. The constructor picks the parameters
 * out of the processor's table and listens to them; edits go only into the parameters, and their
 * change messages bring the repaint back through changeListenerCallback. getStepBounds is the
 * shared geometry for painting and highlight updates. A press opens a change gesture on one level,
 * drags alter that level, and the release either treats the press as a click or just closes the
 * gesture.
 */
#include "GateEditor.h"

#include <bassoria/BassoriaProcessor.h>
#include <gui/controls/DragRule.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/mixins/ShowingCheck.h>

#include <cmath>

GateEditor::GateEditor (BassoriaProcessor& owner, juce::uint8 gate, juce::uint8 capacity)
    : processor (&owner)
    , gateIndex (gate)
    , stepCapacity (capacity)
{
    setOpaque (true);
    setBufferedToImage (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // Enable, SpdD, Sync, Speed, Length, KeyT, Duty, 16 shapes, 16 levels.
    const auto table = processor->getGateParameters (gateIndex);
    // Seven single parameters, 16 shapes and 16 levels are needed. With a shorter table shapes and
    // levels stay empty, so no cell is drawn and a press finds no level.
    if (table.size() >= 7 + 32)
    {
        speed = table[3];
        length = table[4];
        duty = table[6];
        // Step 3, for instance, has its shape at 10 and its level at 26. Both arrays grow
        // together, which is why loops over shapes.size() may index levels too.
        for (int j = 0; j < juce::jmin ((int) stepCapacity, 16); ++j)
        {
            shapes.add (table[7 + j]);
            levels.add (table[7 + 16 + j]);
        }
    }

    for (auto* p : { duty, speed, length })
        if (p != nullptr)
            p->addChangeListener (this);
    for (int j = 0; j < shapes.size(); ++j)
    {
        shapes[j]->addChangeListener (this);
        levels[j]->addChangeListener (this);
    }
}

// Mirrors the registrations of the constructor, since a broadcaster keeps plain pointers to its
// listeners.
GateEditor::~GateEditor()
{
    for (auto* p : { duty, speed, length })
        if (p != nullptr)
            p->removeChangeListener (this);
    for (int j = 0; j < shapes.size(); ++j)
    {
        shapes[j]->removeChangeListener (this);
        levels[j]->removeChangeListener (this);
    }
}

PluginParameter* GateEditor::shapeOf (int step) const
{
    return juce::isPositiveAndBelow (step, shapes.size()) ? shapes[step] : nullptr;
}

PluginParameter* GateEditor::levelOf (int step) const
{
    return juce::isPositiveAndBelow (step, levels.size()) ? levels[step] : nullptr;
}

int GateEditor::getStepCount() const
{
    return length != nullptr ? juce::roundToInt (length->getRealValue()) : 0;
}

void GateEditor::setHighlightedStep (juce::uint8 step)
{
    if (step == highlightedStep)
        return;
    // Worked out before highlightedStep is overwritten, because the old cell has to be redrawn
    // too. A step outside the drawn ones adds no cell, so setting one just clears the highlight.
    const auto changed = getHighlightChangeArea (highlightedStep, step);
    highlightedStep = step;
    if (isShowingOnScreen (*this))
        for (const auto& cell : changed)
            repaint (cell);
}

juce::RectangleList<int> GateEditor::getHighlightChangeArea (int fromStep, int toStep) const
{
    // One column more on the right of each cell: a clip that ends where a
    // path ends leaves JUCE's renderer a trace of coverage in its last column.
    const int n = juce::jmin (getStepCount(), shapes.size());
    juce::RectangleList<int> cells;
    for (int step : { fromStep, toStep })
        if (juce::isPositiveAndBelow (step, n))
            cells.add (getStepBounds (step).withTrimmedRight (-1).getIntersection (getLocalBounds()));
    return cells;
}

juce::Rectangle<int> GateEditor::getStepBounds (int i) const
{
    const int w = getWidth(), h = getHeight();
    // At width 400 with 16 steps the gap is 4 and cellWidth is (400 - 60) / 16 = 21.25. Step 3
    // starts at 12 + 64 = 76 and is 21 wide; step 4 starts at 16 + 85 = 101. Rounding each start
    // from the exact product keeps errors from adding up along the row.
    const int gap = juce::jmax (1, w / 100);
    const int count = juce::jmax (1, getStepCount());
    const float cellWidth = (float) (w - gap * (count - 1)) / (float) count;
    return { i * gap + (int) ((float) i * cellWidth + 0.5f), 0, (int) (cellWidth + 0.5f), h };
}

void GateEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == duty || source == length || source == speed)
    {
        repaint();
        return;
    }

    // Steps past the current length are not drawn, so their changes need no repaint.
    const int n = getStepCount();
    for (int j = 0; j < juce::jmin (n, shapes.size()); ++j)
        if (source == shapes[j] || source == levels[j])
        {
            repaint();
            return;
        }
}

void GateEditor::lookAndFeelChanged()
{
    repaint();
}

// Shape 1 keeps the duty part at full level on the right with a ramp rising to it, shape 2 keeps
// it on the left with a ramp falling from it, and other values fill the cell. The bottom edge is
// taken as h, which fits cells starting at y = 0, as getStepBounds gives them.
juce::Path GateEditor::makeGateShape (juce::Rectangle<float> cell, int shape, float level, float dutyFraction)
{
    const float x = cell.getX(), y = cell.getY(), w = cell.getWidth(), h = cell.getHeight();
    const float R = x + w;
    const float top = (y + h) - h * level;
    const float dw = w * dutyFraction;
    // The ramp falls at 45 degrees, limited by the bar's height and the width left. For a 40 by
    // 100 cell, shape 2, level 0.8 and duty 0.5, top is 20 and r = min(80, 20) = 20, so the edge
    // runs flat to x = 20 and down to (40, 40).
    const float r = juce::jmin (h - top, w - dw);

    juce::Path p;
    if (shape == 1)
    {
        p.startNewSubPath (R - dw, top);
        p.lineTo (R, top);
        p.lineTo (R, h);
        p.lineTo (R - dw - r, h);
        p.lineTo (R - dw - r, top + r);
        p.closeSubPath();
    }
    else if (shape == 2)
    {
        p.startNewSubPath (x, top);
        p.lineTo (x + dw, top);
        p.lineTo (x + dw + r, top + r);
        p.lineTo (x + dw + r, h);
        p.lineTo (x, h);
        p.closeSubPath();
    }
    else
    {
        p.addRectangle (x, top, w, h - top);
    }

    return p.createPathWithRoundedCorners (0.2f * juce::jmin (h, w));
}

void GateEditor::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
        return;

    if (isOpaque())
        g.fillAll (lf->findColour (LookAndFeel_KR::backgroundColourId));

    const int n = juce::jmin (getStepCount(), shapes.size());
    const auto panel = lf->findColour (LookAndFeel_KR::panelColourId);
    const bool dark = lf->isDarkTheme();
    const auto alphaFor = [this] (int j) { return (juce::uint8) (j == highlightedStep ? 255 : 166); };

    // Sets alternate cells apart: 15 becomes 55 in a dark theme, 240 becomes 200 in a light one.
    const auto shade = [dark] (juce::uint8 c)
    { return (juce::uint8) (int) (dark ? 255.0f - (255.0f - (float) c) / 1.2f : (float) c / 1.2f); };
    const auto shaded = juce::Colour (shade (panel.getRed()), shade (panel.getGreen()), shade (panel.getBlue()));

    // Only the cells that meet the area being painted (a change of the
    // playing step repaints two cells).
    for (int j = 0; j < n; ++j)
    {
        if (! g.clipRegionIntersects (getStepBounds (j)))
            continue;
        g.setColour (((j & 1) != 0 ? panel : shaded).withAlpha (alphaFor (j)));
        lf->fillRoundedArea (g, getStepBounds (j));
    }

    const float dutyFraction = duty != nullptr ? duty->getRealValue() * 0.01f : 0.0f;
    const auto accent = lf->findColour (LookAndFeel_KR::accentColourId);
    for (int j = 0; j < n; ++j)
    {
        if (! g.clipRegionIntersects (getStepBounds (j)))
            continue;
        g.setColour (accent.withAlpha (alphaFor (j)));
        g.fillPath (makeGateShape (getStepBounds (j).toFloat(), shapes[j]->getStepIndex(),
                                   levels[j]->getRealValue() * 0.01f, dutyFraction));
    }
}

bool GateEditor::isEnabledWithParents() const
{
    for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return false;
    return true;
}

bool GateEditor::hasMovedSincePress (const juce::MouseEvent& e)
{
    // Any movement counts, not only JUCE's drag threshold: one pixel is one level step.
    return e.mouseWasDraggedSinceMouseDown() || e.getDistanceFromDragStart() > 0;
}

int GateEditor::stepUnder (float x) const
{
    if (getWidth() <= 0)
        return -1;
    // floor matters left of the editor: 16 steps at width 400 give 3 for x = 80 and -1 for x = -5,
    // where a plain cast would give 0. The gaps are not counted, so a click in one still hits a
    // step.
    return (int) std::floor ((float) getStepCount() * x / (float) getWidth());
}

void GateEditor::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabledWithParents())
        return;

    const int i = stepUnder (e.position.x);
    if (i < 0 || i >= (int) stepCapacity || levelOf (i) == nullptr)
        return;

    // Kept from the press for mouseUp to read.
    toggleMode = e.mods.isRightButtonDown();
    draggedParameter = levelOf (i);
    draggedParameter->beginChangeGesture();
    lastDragPosition = e.getEventRelativeTo (getTopLevelComponent()).getPosition();
}

void GateEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabledWithParents() || ! isVisible() || getWidth() <= 0 || ! hasMovedSincePress (e)
        || draggedParameter == nullptr)
        return;

    // Only checks that the pointer is over a valid column; the level being changed remains that of
    // the pressed step.
    const int i = stepUnder (e.position.x);
    if (i < 0 || i >= (int) stepCapacity)
        return;

    const auto position = e.getEventRelativeTo (getTopLevelComponent()).getPosition();
    // Upward movement is positive, because y grows downwards.
    const int dy = lastDragPosition.y - position.y;
    if (dy == 0)
        return;

    const auto step = DragRule::stepEditor.rateFor (e.mods).stepAfter (*draggedParameter, (float) dy);
    // lastDragPosition is left alone here, so small movements add up until they amount to a step.
    if (step == draggedParameter->getStepIndex())
        return;

    lastDragPosition = position;
    draggedParameter->setStepIndex (step);
}

void GateEditor::mouseUp (const juce::MouseEvent& e)
{
    if (isEnabledWithParents() && isVisible() && getWidth() > 0 && ! hasMovedSincePress (e))
    {
        const int i = stepUnder (e.position.x);
        auto* shape = shapeOf (i);
        auto* level = levelOf (i);
        if (i >= 0 && i < (int) stepCapacity && shape != nullptr && level != nullptr)
        {
            if (toggleMode)
            {
                // A right click switches between zero and full level, with the shape set back to
                // 0.
                level->setNormalisedValue (level->getValue() < 0.5f ? 1.0f : 0.0f);
                shape->setStepIndex (0);
            }
            else
            {
                // A plain click cycles through the shapes and then off. At level 80, shape 0 goes
                // to 1 and, given three shapes, to 2; the next click sets shape 0 and level 20,
                // and the one after brings back 80. Mirroring around 50 is what preserves the
                // level while the step is low.
                const int s = shape->getStepIndex();
                const float m = level->getRealValue();
                if (m < 50.0f && s == 0)
                    level->setRealValue (100.0f - m);
                else if (s > 1)
                {
                    shape->setStepIndex (0);
                    level->setRealValue (100.0f - m);
                }
                else
                    shape->setStepIndex ((juce::uint16) ((s + 1) % shape->getNumSteps()));
            }
        }
    }

    // Outside the conditions above, so the gesture begun in mouseDown is closed even after a drag
    // or when the editor was disabled meanwhile.
    if (draggedParameter != nullptr)
        draggedParameter->endChangeGesture();
    draggedParameter = nullptr;
    toggleMode = false;
}
