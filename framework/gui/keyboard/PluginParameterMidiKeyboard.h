#pragma once

#include "MidiCustomKeyboard.h"

#include <core/MidiControllerState.h>
#include <core/PluginParameter.h>
#include <gui/mixins/MouseEventAnimator.h>

#include <array>
#include <functional>

/** The on-screen MIDI keyboard strip: from left to right the modulation wheel,
    pitch-bend wheel and sustain pedal, the playable keyboard and a column of
    two octave buttons, with soft shadows over the edges.

    It binds one stepped parameter, the keyboard octave: its value decides the
    lowest key shown, the octave buttons step it (without a host gesture) and
    its change messages move the keyboard. Notes go into the processor's
    juce::MidiKeyboardState, controller values into its MidiControllerState.
    The parameter and the controller state may be null. Message thread only.
*/
class PluginParameterMidiKeyboard : public juce::Component,
                                    public juce::ChangeListener
{
public:
    /** A wheel that springs back to rest (0.5 centred, else 0) when let go. */
    class ModulationSlider : public juce::Component,
                             public MouseEventAnimator,
                             public juce::SettableTooltipClient
    {
    public:
        explicit ModulationSlider (bool centred);

        /** Stores a value in 0..1 and repaints; no callback. Out-of-range values
            and approximately equal ones change nothing. */
        void setValue (float newValue);
        float getValue() const noexcept { return value; }
        float getRestValue() const noexcept { return isCentred ? 0.5f : 0.0f; }
        int getDragAnchorY() const noexcept { return dragAnchorY; }

        /** Called whenever the user or the spring changes the value. */
        std::function<void()> onValueChange;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void visibilityChanged() override;
        void enablementChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;

        /** The spring, then the animator's step. */
        void timerCallback() override;

        const bool isCentred;

    private:
        void putToRest();
        bool isHeldByAnySource() const;

        float value = 0.0f;
        int dragAnchorY = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSlider)
    };

    /** The sustain pedal: a mouse or pen click toggles it, a touch holds it while
        the finger is down and a double tap leaves it on. */
    class SustainButton : public juce::ToggleButton,
                          public MouseEventAnimator
    {
    public:
        SustainButton();

        /** The pointer rules by input type (the mouse callbacks use them). */
        void pointerDown (juce::MouseInputSource::InputSourceType);
        void pointerUp (juce::MouseInputSource::InputSourceType);
        void pointerDoubleClick (juce::MouseInputSource::InputSourceType);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void paintButton (juce::Graphics&, bool, bool) override;
        void buttonStateChanged() override {}

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SustainButton)
    };

    /** The wheels and the pedal; a 50 ms timer shows the controller state's
        values (also those the host sets), so nothing is sent back. */
    class MidiModulationController : public juce::Component,
                                     public juce::Timer
    {
    public:
        explicit MidiModulationController (MidiControllerState* controllerState);
        ~MidiModulationController() override;

        /** Lays the three children out in the current size. */
        void layoutChildren();

        void paint (juce::Graphics&) override;
        void resized() override;
        void timerCallback() override;

        ModulationSlider pitchWheel { true };
        ModulationSlider modulationWheel { false };
        SustainButton sustainButton;

        MidiControllerState* const controllerState;
        int midiChannel = 1;
        int layoutUnit = 0;
        int appliedLayoutUnit = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiModulationController)
    };

    /** An octave button: up (direction 1) or down (0). */
    class NavButton : public juce::Component,
                      public MouseEventAnimator,
                      public juce::SettableTooltipClient
    {
    public:
        NavButton (PluginParameterMidiKeyboard& owner, juce::uint8 direction);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void enablementChanged() override;
        void paint (juce::Graphics&) override;

        PluginParameterMidiKeyboard& owner;
        const juce::uint8 direction;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NavButton)
    };

    /** A soft shadow from one or more edges; ignores the mouse. */
    class EdgeShadow : public juce::Component
    {
    public:
        EdgeShadow (bool top, bool left, bool right);
        void paint (juce::Graphics&) override;

        const bool shadowTop, shadowLeft, shadowRight;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EdgeShadow)
    };

    //==============================================================================
    PluginParameterMidiKeyboard (juce::MidiKeyboardState& keyboardState,
                                 MidiControllerState* controllerState,
                                 PluginParameter* octaveParameter);
    ~PluginParameterMidiKeyboard() override;

    /** The channel of the notes and controllers sent (the keyboard releases held
        keys first when it changes). */
    void setMidiChannel (int channel);

    /** White key width in pixels; lays out the keyboard and the strip when it
        changes. */
    void setKeyWidth (float width);

    /** The editor's size unit; lays the strip out again when it changes. */
    void setLayoutUnit (int unit);

    /** The lowest key from the octave parameter and the buttons' enablement. */
    void updateKeyboardRange();

    MidiCustomKeyboard& getKeyboard() noexcept { return keyboard; }
    MidiModulationController& getController() noexcept { return controller; }
    NavButton& getOctaveDownButton() noexcept { return octaveDownButton; }
    NavButton& getOctaveUpButton() noexcept { return octaveUpButton; }
    EdgeShadow& getEdgeShadow (int index) noexcept { return *edgeShadows[(size_t) index]; }

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    MidiCustomKeyboard keyboard;
    PluginParameter* const octaveParameter;
    NavButton octaveDownButton { *this, 0 };
    NavButton octaveUpButton { *this, 1 };
    std::array<std::unique_ptr<EdgeShadow>, 7> edgeShadows;
    MidiModulationController controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterMidiKeyboard)
};
