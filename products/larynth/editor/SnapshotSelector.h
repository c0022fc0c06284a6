#pragma once

#include <gui/mixins/MouseEventAnimator.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class PluginParameter;

/** One numbered pad per snapshot, bound to the snapshot index parameter. A
    click recalls the snapshot (sets the parameter and marks the pad at once);
    dragging a pad onto another asks the owner, through onCopy, to copy the
    dragged snapshot over the other. Message thread only. */
class SnapshotSelector : public juce::Component,
                         public juce::DragAndDropContainer,
                         public juce::ChangeListener,
                         public juce::SettableTooltipClient
{
public:
    class TouchPad;

    /** Pointer travel (rounded) above which a press turns into a drag. */
    static constexpr int dragThreshold = 10;

    SnapshotSelector (PluginParameter* parameter, int numPads);
    ~SnapshotSelector() override;

    std::function<void (const int& source, const int& destination)> onCopy;
    std::function<void (const int& index)> onSelect;

    void paint (juce::Graphics&) override;
    void resized() override;
    virtual void padDropped (TouchPad& pad, const juce::DragAndDropTarget::SourceDetails& details);
    virtual void padClicked (TouchPad& pad);
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void setTooltip (const juce::String& text) override;

    int getNumRows() const noexcept;
    int getNumPads() const noexcept { return numPads; }
    TouchPad& getPad (int index) const noexcept { return *pads[(size_t) index]; }

private:
    void showSelection();

    PluginParameter* parameter;
    const int numPads;
    std::vector<std::unique_ptr<TouchPad>> pads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotSelector)
};

//==============================================================================
/** One pad: hover and press animation, a drop highlight and a glow when selected. */
class SnapshotSelector::TouchPad : public juce::Component,
                                   public MouseEventAnimator,
                                   public juce::DragAndDropTarget,
                                   public juce::SettableTooltipClient
{
public:
    TouchPad (SnapshotSelector& owner, int index);

    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    bool isDragHover() const noexcept { return dragHover; }
    int getIndex() const noexcept { return index; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    void setDragHover (bool hover);
    bool isEnabledWithParents() const;

    SnapshotSelector& owner;
    const int index;
    bool dragHover = false;
    bool selected = false;
};
