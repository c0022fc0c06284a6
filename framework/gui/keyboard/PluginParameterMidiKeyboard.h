#pragma once

#include "MidiCustomKeyboard.h"

#include <core/MidiControllerState.h>
#include <core/PluginParameter.h>
#include <gui/mixins/MouseEventAnimator.h>

#include <array>
#include <memory>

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
    // The wheels, the pedal and the block that holds them, each in its own pair
    // of files: ModulationSlider.h, SustainButton.h, MidiModulationController.h.
    class ModulationSlider;
    class SustainButton;
    class MidiModulationController;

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
    MidiModulationController& getController() noexcept { return *controller; }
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
    std::unique_ptr<MidiModulationController> controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginParameterMidiKeyboard)
};
