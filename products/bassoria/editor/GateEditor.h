#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BassoriaProcessor;
class PluginParameter;

/** The gate's step pattern: one cell per active step (Length) with its pulse
    (Shape, Level, the gate's Duty) drawn inside, the playing step at full
    opacity. A vertical drag edits a step's Level (DragRule::stepEditor: one
    step per pixel, 0.0005 of the range with Shift), a left click cycles Shape
    and inverts Level, a right click toggles a step between full and silent.
    Writes only the Shape and Level parameters, inside one host gesture per
    press. Message thread only. */
class GateEditor : public juce::Component,
                   public juce::ChangeListener
{
public:
    static constexpr juce::uint8 noStep = 255;

    GateEditor (BassoriaProcessor& processor, juce::uint8 gateIndex, juce::uint8 stepCapacity);
    ~GateEditor() override;

    /** Stores a changed step (255 = none) and, when showing, repaints the
        cells of the old and the new step. */
    void setHighlightedStep (juce::uint8 step);

    /** The cells that a move of the playing step from one step to another
        changes (steps past the length have no cell), each with the column on
        its right, each repainted alone. */
    juce::RectangleList<int> getHighlightChangeArea (int fromStep, int toStep) const;
    juce::uint8 getHighlightedStep() const noexcept { return highlightedStep; }

    int getStepCount() const;
    juce::Rectangle<int> getStepBounds (int step) const;

    /** The pulse of one step inside a cell (see the class comment). */
    static juce::Path makeGateShape (juce::Rectangle<float> cell, int shape, float level, float duty);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void lookAndFeelChanged() override;
    void resized() override {}
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    int stepUnder (float x) const;
    static bool hasMovedSincePress (const juce::MouseEvent& e);
    bool isEnabledWithParents() const;
    PluginParameter* shapeOf (int step) const;
    PluginParameter* levelOf (int step) const;

    BassoriaProcessor* processor;
    juce::uint8 gateIndex;
    juce::uint8 stepCapacity;
    juce::uint8 highlightedStep = 0;
    juce::Point<int> lastDragPosition;
    bool toggleMode = false;
    PluginParameter* draggedParameter = nullptr;

    PluginParameter* duty = nullptr;
    PluginParameter* speed = nullptr;
    PluginParameter* length = nullptr;
    juce::Array<PluginParameter*> shapes, levels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GateEditor)
};
