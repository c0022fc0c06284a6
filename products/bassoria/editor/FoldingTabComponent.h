#pragma once

#include <gui/mixins/MouseEventAnimator.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class FoldingPanel;

/** One column of section panels, each with a narrow clickable ribbon beside
    it. A panel is open (full height) or folded (a short strip); the column
    keeps as many panels open as its height allows: opening one folds another
    (bottom ones first), folding one opens another (top ones first), and the
    tab the user just clicked keeps the state the click gave it.

    The open state lives only in the ribbons: it is not a parameter and is
    never saved. The column owns the ribbons; the panels belong to the editor
    and must outlive the column or be removed with it. Message thread only. */
class FoldingTabComponent : public juce::Component
{
public:
    class TabRibbon;

    static constexpr int animationMs = 400;

    /** ribbonOnRight false puts each ribbon left of its panel, true right of it. */
    explicit FoldingTabComponent (bool ribbonOnRight);
    ~FoldingTabComponent() override;

    /** Appends a panel with a new closed ribbon (tab index = position); a null
        panel is ignored. Lays out again when the column is showing. */
    void addTab (FoldingPanel* panel);

    /** Opens a closed tab and lays out with animation; false for an index out
        of range or a tab already open. */
    bool openTab (int index);

    /** Flips a tab's open state and lays out with animation; out of range does nothing. */
    void toggleTab (int index);

    /** The preference flag of the open-count rule (pinned tabs fold last and
        open first); no layout. */
    void setTabPinned (int index, bool pinned);

    /** The tab at a vertical position: y <= 0 the first, y >= height the last,
        a gap the tab below it, -1 past the end. */
    int getTabIndexAt (int y) const;

    /** How many tabs fit open in the current height (the tab count before the
        first layout). */
    int getMaxOpenTabs() const;
    int getNumOpenTabs() const;
    int getNumTabs() const noexcept { return (int) tabs.size(); }

    bool isTabOpen (int index) const;
    TabRibbon* getRibbon (int index) const;
    FoldingPanel* getPanel (int index) const;

    /** Stores the sizes and bounds and lays out without animation; nothing when
        all eight are unchanged. */
    void setLayout (int x, int y, int width, int height, int newOpenHeight, int newClosedHeight, int newGap,
                    int newRibbonWidth);

    int getOpenHeight() const noexcept { return openHeight; }
    int getClosedHeight() const noexcept { return closedHeight; }
    int getGap() const noexcept { return gap; }
    int getRibbonWidth() const noexcept { return ribbonWidth; }
    bool isRibbonOnRight() const noexcept { return ribbonOnRight; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    friend class TabRibbon;

    struct Entry
    {
        FoldingPanel* panel;
        TabRibbon* ribbon;
    };

    /** Folds or opens tabs until the open ones fit; exceptIndex (-1 none)
        keeps its state. */
    void enforceOpenCount (int exceptIndex);

    /** The open-count rule with the excepted index, then every tab placed. */
    void layoutTabs (bool animate, int exceptIndex);
    void placeTab (const Entry& entry, int y, int h, bool animate);

    const bool ribbonOnRight;
    int ribbonWidth = 0;
    int openHeight = 0;
    int closedHeight = 0;
    int gap = 2;
    std::vector<Entry> tabs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FoldingTabComponent)
};

//==============================================================================
/** A tab's ribbon: a rounded strip with an arrow at its top (up while open,
    down while folded) and, while the section is enabled, an accent dot under
    the arrow. A click flips its tab. */
class FoldingTabComponent::TabRibbon : public juce::Component,
                                       public MouseEventAnimator
{
public:
    explicit TabRibbon (int tabIndex);

    /** Each repaints the ribbon when the flag changes; no layout. */
    void setOpen (bool shouldBeOpen);
    void setPinned (bool shouldBePinned) noexcept { pinned = shouldBePinned; }
    void setEnabledMark (bool shouldShowMark);

    bool isOpen() const noexcept { return open; }
    bool isPinned() const noexcept { return pinned; }
    bool hasEnabledMark() const noexcept { return enabledMark; }

    const int index;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void focusLost (FocusChangeType) override;
    void paint (juce::Graphics&) override;

private:
    bool open = false;
    bool pinned = false;
    bool enabledMark = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabRibbon)
};
