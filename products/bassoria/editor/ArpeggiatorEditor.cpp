/*
 * Assembles the pattern editor around its note area and passes commands on to it. The push buttons
 * call the area directly, the toggles are bound to parameters, and the zoom bars reach the area
 * through the two target objects. Construction order matters: the area exists before the bars that
 * call into it, and the destructor takes them down the other way round. Sizes come from one layout
 * calculation, driven by the component's size and the unit size.
 */
#include "ArpeggiatorEditor.h"

#include "ArpeggiatorNoteArea.h"

#include <bassoria/BassoriaProcessor.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

ArpeggiatorEditor::ArpeggiatorEditor (BassoriaProcessor& p, float minimumLength)
    : processor (p)
{
    // The qualified call skips this class's override, which would lay out bars, buttons and a note
    // area that do not exist yet.
    ArpeggiatorNoteEditorSlot::setUnitSize (16);
    noteArea = std::make_unique<ArpeggiatorNoteArea> (processor, -1, 2, 4, 4.0f, 4.0f, minimumLength);
    noteArea->setTooltip ("Double click to create a new arpeggiator note, or double-click a note to remove it. "
                          "Drag around notes to select multiple notes.");
    addAndMakeVisible (*noteArea);

    horizontalBar = std::make_unique<PluginParameterZoomScrollbarHorizontal> (
        &horizontalTarget, processor.findParameter ("ArpVpXMin"), processor.findParameter ("ArpVpXMax"));
    verticalBar = std::make_unique<PluginParameterZoomScrollbarVertical> (
        &verticalTarget, processor.findParameter ("ArpVpYMin"), processor.findParameter ("ArpVpYMax"));
    addAndMakeVisible (*horizontalBar);
    addAndMakeVisible (*verticalBar);

    struct Push { const char* text; juce::uint8 symbol; const char* tooltip; };
    const Push pushes[] = {
        { "Delete", SymbolStyle::cross, "Delete all selected notes" },
        { "Select all", SymbolStyle::cornerBrackets, "Select all notes" },
        { "Copy", SymbolStyle::copy, "Copy the selected notes into the clipboard" },
        { "Paste", SymbolStyle::paste, "Paste notes from the clipboard" },
    };
    // Texts and callbacks are matched by position, so the order of pushes must agree with the
    // onClick assignments below and with getLeftButton.
    for (size_t i = 0; i < pushButtons.size(); ++i)
    {
        pushButtons[i] = std::make_unique<CustomToggleButton> (pushes[i].text, pushes[i].symbol);
        // These are one-shot commands, so a click must not leave the button switched on.
        pushButtons[i]->setClickingTogglesState (false);
        pushButtons[i]->setTooltip (pushes[i].tooltip);
        addAndMakeVisible (*pushButtons[i]);
    }
    pushButtons[0]->onClick = [this] { noteArea->deleteSelectedNotes(); };
    pushButtons[1]->onClick = [this] { noteArea->selectAll(); };
    pushButtons[2]->onClick = [this] { noteArea->copySelectedNotes(); };
    pushButtons[3]->onClick = [this] { noteArea->pasteNotes(); };

    auto makeToggle = [this] (const char* id, const char* text, juce::uint8 symbol, const char* tooltip)
    {
        auto toggle = std::make_unique<PluginParameterToggleButton> (processor.findParameter (id), text, symbol, 1, 0);
        toggle->setTooltip (tooltip);
        addAndMakeVisible (*toggle);
        return toggle;
    };
    snapToggle = makeToggle ("ArpSnap", "Snap to grid", SymbolStyle::smallTrianglesAtVerticalLine, "Enable snap to grid for creating and moving notes");
    monoToggle = makeToggle ("ArpMono", "Mono arpeggiator", SymbolStyle::boxBetweenBars,
                             "Enable the strictly mono editing mode - if enabled, moving one note will remove "
                             "overlapping sections with other notes automatically");
    velocityDragToggle = makeToggle ("ArpVelDrag", "Velocity drag", SymbolStyle::openPadlock,
                                     "Lock note positions and allow dragging on notes or selections of notes to "
                                     "change note velocity data");
    warpToggle = makeToggle ("ArpZmMode", "Warp zoom mode", SymbolStyle::fourBars,
                             "Enable smart zoom - if enabled, zooming in will enlarge a section of the arpeggiator "
                             "while reducing the size of other sections");

    // Clears the flag on all children, the note area included, so the area's own setOpaque (true)
    // has to come after this loop.
    for (auto* child : getChildren())
        child->setOpaque (false);
    noteArea->setOpaque (true);
    setOpaque (true);
    setInterceptsMouseClicks (true, true);
    setRepaintsOnMouseActivity (false);
}

ArpeggiatorEditor::~ArpeggiatorEditor()
{
    warpToggle.reset();
    velocityDragToggle.reset();
    monoToggle.reset();
    snapToggle.reset();
    for (auto it = pushButtons.rbegin(); it != pushButtons.rend(); ++it)
        it->reset();
    // The zoom bars call back into the area; they go before it.
    horizontalBar.reset();
    verticalBar.reset();
    noteArea.reset();
}

// Indices 0 to 3 are the push buttons and 4 to 6 the toggles, so 5 gives monoToggle. The index
// must stay within 0 to 6. The warp toggle is not in this sequence; it has its own accessor and
// its own place in the layout.
juce::Button& ArpeggiatorEditor::getLeftButton (int index)
{
    if (index < 4)
        return *pushButtons[(size_t) index];
    juce::Button* toggles[] = { snapToggle.get(), monoToggle.get(), velocityDragToggle.get() };
    return *toggles[index - 4];
}

void ArpeggiatorEditor::setUnitSize (int u)
{
    if (u == getUnitSize())
        return;
    // The base call comes first because resized() reads the unit size back through getUnitSize().
    ArpeggiatorNoteEditorSlot::setUnitSize (u);
    resized();
    // Asked for explicitly because setBounds triggers no resized() in the area when its bounds
    // come out unchanged.
    noteArea->updateLayout();
}

void ArpeggiatorEditor::updateLayout()
{
    noteArea->updateLayout();
}

void ArpeggiatorEditor::deselectAll()
{
    noteArea->deselectAll();
}

void ArpeggiatorEditor::HorizontalTarget::setVisibleRange (float start, float end)
{
    // The target is a member built before the note area, so a call can find no area yet; it is
    // then dropped.
    if (editor.noteArea != nullptr)
        editor.noteArea->setTimeView (start, end);
}

void ArpeggiatorEditor::VerticalTarget::setVisibleRange (float start, float end)
{
    if (editor.noteArea != nullptr)
        editor.noteArea->setPitchView (start, end);
}

void ArpeggiatorEditor::paint (juce::Graphics& g)
{
    // An opaque component must cover its whole bounds, so there is a plain black fill for when no
    // LookAndFeel_KR is found.
    if (isOpaque())
        g.fillAll (LookAndFeel_KR::find (*this) != nullptr
                       ? findColour (LookAndFeel_KR::backgroundColourId)
                       : juce::Colour (0xff000000));
}

void ArpeggiatorEditor::resized()
{
    const auto layout = ArpeggiatorNoteRules::layoutEditor (getWidth(), getHeight(), getUnitSize());
    horizontalBar->setBounds (layout.horizontalBar);
    verticalBar->setBounds (layout.verticalBar);
    noteArea->setBounds (layout.noteArea);
    // Seven is the number of indices getLeftButton accepts, and layout.leftButtons follows the
    // same order.
    for (int j = 0; j < 7; ++j)
        getLeftButton (j).setBounds (layout.leftButtons[j]);
    warpToggle->setBounds (layout.warpToggle);
}
