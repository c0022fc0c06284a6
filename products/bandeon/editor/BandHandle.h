#pragma once

#include "BandHandleValueEditor.h"

#include <gui/mixins/MouseEventAnimator.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class BandeonProcessor;
class BandeonSpectrumHost;
class PluginParameter;

/** What the band handles on the spectrum graph (makeup and threshold) share:
    the vertical drag of one parameter, the value text field and the reset.

    A press selects the handle's band and begins a host gesture on every
    parameter the drag can move; the release ends them. Dragging follows
    DragRule::handle: the pointer row maps to a value through the subclass
    (Shift: 0.0005 of the normalised range per pixel instead). With
    "BandControlLink" on, the drag moves the subclass's linked set by the same
    number of steps, limited so that every one of them stays in range. A plain click opens the text field
    (never while linked, never after a drag), a double click resets the
    parameter to its default, and switching the link flashes the outline back
    in over the subclass's time.

    A subclass names its parameter, places itself, gives the value of a row of
    its parent and collects the linked set. Message thread only. */
class BandHandle : public juce::Component,
                   public juce::ChangeListener,
                   public MouseEventAnimator
{
public:
    ~BandHandle() override;

    /** Places the handle for the parameter's value (and the band layout). */
    virtual void updatePosition() = 0;

    /** The box that shows the value and holds the text field. */
    virtual juce::Rectangle<int> getValueBox() const = 0;

    /** Stores the unit and re-places the handle when it changed. */
    void setUnitSize (int u);
    int getUnitSize() const noexcept { return unit; }

    int getBandIndex() const noexcept { return bandIndex; }
    BandHandleValueEditor& getValueEditor() noexcept { return valueEditor; }

    /** Room for the largest linked set: every curve threshold of every band. */
    static constexpr int maxLinkedParameters = 24;
    using LinkedParameters = std::array<PluginParameter*, (size_t) maxLinkedParameters>;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;
    void parentSizeChanged() override;
    /** The parameter re-places and repaints the handle; any other source is
        taken as "BandControlLink". */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

protected:
    /** Listens to "BandControlLink"; the subclass listens to its parameters. */
    BandHandle (int band, BandeonProcessor& processor, BandeonSpectrumHost& host, int linkFlashMs);

    /** The parameter the handle drags, edits as text and resets; may be null. */
    virtual PluginParameter* getParameter() const = 0;

    /** The value at a row of the parent (the row of the handle's centre). */
    virtual float valueOfRow (int row) const = 0;

    /** Fills out with every parameter a linked drag moves; returns the count. */
    virtual int collectLinkedParameters (LinkedParameters& out) const = 0;

    /** Called on a press before the gestures begin. */
    virtual void handlePress() {}

    bool isLinked() const;

    const int bandIndex;
    BandeonProcessor& processor;
    BandeonSpectrumHost& host;
    int unit = 0;
    BandHandleValueEditor valueEditor;

private:
    void applyStep (PluginParameter& parameter, int oldStep, int newStep, juce::Point<int> position);
    juce::Point<int> topLevelPosition (const juce::MouseEvent&) const;

    const int linkFlashMs;
    juce::Point<int> lastMousePosition;
    juce::Point<int> pressPosition;
    bool movedSincePress = false;

    LinkedParameters gestureParameters {};
    int numGestureParameters = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandHandle)
};
