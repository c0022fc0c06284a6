#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace krtest
{
/** Counts, for every component of a tree, the repaints it asks for and the
    times its own painting runs, through a counting cached image put on each
    component (components that were buffered to an image stay buffered: the
    counting image keeps an image of its own and paints only what was
    invalidated, as JUCE's buffering does).

    A repaint request is counted at the component that asked; the requests
    that JUCE passes on to the parents are told apart and not counted again.
    Putting the counters on repaints the tree once: let the loop run, then
    call reset() before the quiet stretch. Components added to the tree later
    are not counted. The destructor takes the counters off again. Message
    thread only. */
class IdlePaintCounter
{
public:
    explicit IdlePaintCounter (juce::Component& root);
    ~IdlePaintCounter();

    /** Forgets what was counted so far. */
    void reset();

    /** Repaint requests and paints since construction or the last reset. */
    int repaintRequests() const;
    int paints() const;

    /** One line per component that asked for a repaint or painted, most
        first: its class, its name and its parent's class, and both counts. */
    juce::String report() const;

    struct Record;

private:
    void install (juce::Component& component);

    std::vector<std::shared_ptr<Record>> records;
    JUCE_DECLARE_NON_COPYABLE (IdlePaintCounter)
};

/** A window on the desktop holding one component (an editor) at its own size,
    with the pointer moved away from it, and a counter on the component's
    tree. The window's own paints (the peer's) count as paints too. */
class IdlePaintWindow
{
public:
    explicit IdlePaintWindow (juce::Component& content, juce::Point<int> topLeft = { 20, 20 });
    ~IdlePaintWindow();

    /** Runs the message loop for settleMs (fades end, first paints are
        done), then counts over measureMs, X requests too. A change given
        runs when the counting starts: what it shows must be counted. */
    void measure (int settleMs, int measureMs, const std::function<void()>& change = {});

    int repaintRequests() const;
    int paints() const;
    juce::String report() const;

    /** The X requests of the whole process over the counted stretch. */
    unsigned long xRequests() const { return xRequestCount; }

private:
    struct Host;
    std::unique_ptr<Host> host;
    std::unique_ptr<IdlePaintCounter> counter;
    unsigned long xRequestCount = 0;
};
} // namespace krtest

namespace krtest
{
/** The number of X requests this process has made so far on JUCE's display
    connection (0 without a display): the difference over a stretch counts
    every request sent in it, round trips and plain ones alike. */
unsigned long xRequestsSoFar();
} // namespace krtest
