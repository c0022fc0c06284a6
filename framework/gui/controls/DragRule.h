#pragma once

#include <core/PluginParameter.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** How pointer travel during a drag moves what is dragged: a normal rate, a fine
    rate, the modifier key that picks the fine one, and the modifiers that hold
    an axis still.

    A rate says what one pixel of pointer travel is worth, in one of three units:
    - normalised: that much of the parameter's normalised range (a knob: 0.0025);
    - steps: that many of the parameter's steps, one step counted as 1 / numSteps
      of the normalised range (the gate editor: 1);
    - pixels: that many pixels of the dragged handle's own position, which the
      widget maps to a value (1 follows the pointer exactly).

    Widgets measure travel from a reference point that they move only when the
    drag changed the value, so movements too small for one step add up until
    they cross one.

    The rules the widgets drag by are the static members below; a widget picks
    its rule and changes none of its rates. A plain constant value: no state, no
    allocation, usable from any thread.
*/
class DragRule
{
public:
    enum class Unit : juce::uint8
    {
        normalised,
        steps,
        pixels
    };

    struct Rate
    {
        float amount;
        Unit unit;

        /** True for a pixels rate: the drag moves the widget's position, which
            the widget maps to a value. */
        constexpr bool movesPosition() const noexcept { return unit == Unit::pixels; }

        /** The position change for pointer travel (pixels rates; 0 otherwise). */
        float positionChange (float travelPixels) const noexcept;
        int positionChange (int travelPixels) const noexcept;

        /** The normalised change for pointer travel (normalised and steps rates;
            0 for a pixels rate). */
        float normalisedChange (const PluginParameter& parameter, float travelPixels) const noexcept;

        /** The parameter's current normalised value plus normalisedChange,
            limited to [0, 1]. */
        float normalisedAfter (const PluginParameter& parameter, float travelPixels) const noexcept;

        /** The step of normalisedAfter, as the parameter maps it
            (PluginParameter::getStepForNormalisedValue). */
        juce::uint16 stepAfter (const PluginParameter& parameter, float travelPixels) const noexcept;
    };

    /** The pixel rate of fine drags (normalised range per pixel), shared by the
        knobs, the handles and the gate editor: 2000 pixels for the whole range. */
    static constexpr float fineNormalisedPerPixel = 0.0005f;

    Rate normal;
    Rate fine;
    int fineModifier = juce::ModifierKeys::shiftModifier;
    int horizontalLockModifier = 0;
    int verticalLockModifier = 0;

    /** True while the fine modifier is held. */
    bool isFine (const juce::ModifierKeys& mods) const noexcept { return fineModifier != 0 && mods.testFlags (fineModifier); }

    /** The fine rate while the fine modifier is held, else the normal one. */
    const Rate& rateFor (const juce::ModifierKeys& mods) const noexcept { return isFine (mods) ? fine : normal; }

    /** True while the modifier that holds the horizontal (vertical) position is held. */
    bool locksHorizontal (const juce::ModifierKeys& mods) const noexcept
    {
        return horizontalLockModifier != 0 && mods.testFlags (horizontalLockModifier);
    }
    bool locksVertical (const juce::ModifierKeys& mods) const noexcept
    {
        return verticalLockModifier != 0 && mods.testFlags (verticalLockModifier);
    }

    /** For a two-axis pixels rule: the position change per pixel of travel on
        each axis, the rate's amount or 0 on a locked axis. */
    juce::Point<float> positionGains (const juce::ModifierKeys& mods) const noexcept;

    //==============================================================================
    /** PluginParameterSlider: 0.0025 of the range per pixel, fine 0.0005 with Shift
        (400 pixels for the whole range, 2000 with Shift). */
    static const DragRule knob;

    /** Handles on graphs and meters (XY graph sliders, band and threshold
        handles, the compressor curve's threshold dragger, the level meter's
        slider): the handle follows the pointer exactly, fine 0.0005 of the
        range per pixel with Shift. */
    static const DragRule handle;

    /** Bassoria's gate editor: one step per pixel, fine 0.0005 of the range per
        pixel with Shift. */
    static const DragRule stepEditor;

    /** Larynth's equaliser nodes and their lasso: the node follows the pointer,
        at a quarter of its travel with Shift; Ctrl holds the horizontal
        position, Alt the vertical one. */
    static const DragRule node;

    /** The zoom scroll bars: edges and thumb follow the pointer, five times
        slower with Shift. */
    static const DragRule zoomBar;
};

inline constexpr DragRule DragRule::knob { { 0.0025f, Unit::normalised }, { fineNormalisedPerPixel, Unit::normalised } };
inline constexpr DragRule DragRule::handle { { 1.0f, Unit::pixels }, { fineNormalisedPerPixel, Unit::normalised } };
inline constexpr DragRule DragRule::stepEditor { { 1.0f, Unit::steps }, { fineNormalisedPerPixel, Unit::normalised } };
inline constexpr DragRule DragRule::node { { 1.0f, Unit::pixels },
                                           { 0.25f, Unit::pixels },
                                           juce::ModifierKeys::shiftModifier,
                                           juce::ModifierKeys::ctrlModifier,
                                           juce::ModifierKeys::altModifier };
inline constexpr DragRule DragRule::zoomBar { { 1.0f, Unit::pixels }, { 0.2f, Unit::pixels } };
