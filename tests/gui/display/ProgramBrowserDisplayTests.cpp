// The program browser on a virtual display, driven through the peer's mouse
// events: clicks load, double clicks open a cell editor, a row dragged onto a
// library moves the program, a drop onto "All" does nothing, and closing fades
// the window out of the editor.
#include "../../chrome/BrowserTestSupport.h"

#include <MessageLoop.h>
#include <PeerMouse.h>

#include <memory>

using namespace krtest;

namespace
{
// Adds a desktop window and a mouse to the shared browser fixture, with three programs in two
// libraries. Each program is stored with its own gain step (11, 22 or 33), so the gain read after
// a click tells which one was loaded.
class BrowserOnScreen : public BrowserTest
{
protected:
    // The order matters: the programs are there before the browser opens and lists them, and the
    // editor is on the desktop before the mouse is made for it.
    void SetUp() override
    {
        BrowserTest::SetUp();
        addProgram ("User", "Bass", "Alpha", 11);
        addProgram ("User", "Bass", "Beta", 22);
        addProgram ("Mine", "Pad", "Gamma", 33);
        desktop = std::make_unique<ScopedOnDesktop> (editor, juce::Rectangle<int> (20, 20, 1150, 430));
        open();
        krtest::pumpMessagesFor (50);
        mouse = std::make_unique<PeerMouse> (editor);
    }

    // Undoes SetUp backwards: the browser goes while the editor is still on the desktop, and the
    // base class cleans up last.
    void TearDown() override
    {
        mouse.reset();
        browser.reset();
        desktop.reset();
        BrowserTest::TearDown();
    }

    /** The centre of a table's cell (shown row, column id) in editor coordinates. */
    juce::Point<float> cellCentre (TableComponent& table, int shownRow, int columnId)
    {
        // The table takes the column first and the row second, the other way round from this
        // helper.
        auto* cell = table.getCellComponent (columnId, shownRow);
        // ASSERT cannot be used in a function that returns a value, so a missing cell is recorded
        // as a failure and the null check then avoids using it.
        EXPECT_NE (cell, nullptr);
        if (cell == nullptr)
            return {};
        return editor.getLocalPoint (cell, cell->getLocalBounds().getCentre()).toFloat();
    }

    // Turns a program's row id into its current place in the table, which sorting can change; look
    // it up again after a rescan or a sort.
    int shownRowOf (const juce::String& library, const juce::String& category, const juce::String& name)
    {
        return browser->getMainTable().getShownRowOfId (rowOf (library, category, name));
    }

    std::unique_ptr<ScopedOnDesktop> desktop;
    std::unique_ptr<PeerMouse> mouse;
};
} // namespace

TEST_F (BrowserOnScreen, AClickOnARowLoadsItAndTheWindowStays)
{
    auto& table = browser->getMainTable();
    const auto target = cellCentre (table, shownRowOf ("User", "Bass", "Beta"), 3);
    mouse->moveTo (target);
    mouse->click (target);
    krtest::pumpMessagesFor (20);

    EXPECT_EQ (table.getCurrentRowId(), rowOf ("User", "Bass", "Beta"));
    EXPECT_EQ (processor.gain->getStepIndex(), 22);
    EXPECT_EQ (browser->getParentComponent(), &editor);

    // A press that wanders 3 px still clicks.
    const auto other = cellCentre (table, shownRowOf ("Mine", "Pad", "Gamma"), 2);
    mouse->moveTo (other);
    mouse->press (other);
    mouse->dragTo (other + juce::Point<float> (3.0f, 0.0f));
    mouse->release (other + juce::Point<float> (3.0f, 0.0f));
    krtest::pumpMessagesFor (20);
    EXPECT_EQ (processor.gain->getStepIndex(), 33);
}

TEST_F (BrowserOnScreen, ADoubleClickOpensTheCellEditorEvenInAProtectedLibrary)
{
    lockLibrary ("Mine");
    // SetUp opened the browser before the library was locked, so it scans and sorts again, and
    // only then is the row's position looked up.
    browser->scanPrograms();
    browser->sortMainTable();
    auto& table = browser->getMainTable();
    const int shown = shownRowOf ("Mine", "Pad", "Gamma");
    const auto target = cellCentre (table, shown, 3);
    mouse->moveTo (target);
    mouse->doubleClick (target);
    krtest::pumpMessagesFor (20);

    auto* cell = dynamic_cast<TableCellComponent*> (table.getCellComponent (3, shown));
    ASSERT_NE (cell, nullptr);
    EXPECT_TRUE (cell->isBeingEdited());

    // Committing it copies the program into "User"; the locked file stays.
    cell->getCurrentTextEditor()->setText ("Gamma Two", false);
    // Calls the return key handler directly, so the test does not depend on the window having
    // keyboard focus.
    cell->textEditorReturnKeyPressed (*cell->getCurrentTextEditor());
    EXPECT_TRUE (programs.getChildFile ("User/Pad/Gamma Two.xml").existsAsFile());
    EXPECT_TRUE (programs.getChildFile ("Mine/Pad/Gamma.xml").existsAsFile());
}

TEST_F (BrowserOnScreen, DraggingARowOntoALibraryMovesItAndOntoAllDoesNothing)
{
    auto& table = browser->getMainTable();
    auto& libraries = browser->getFilterTable1();

    // Drags a program by its name cell onto a library row and waits for the drag to end. Gamma is
    // looked up in "Mine" and other names in "User", so Gamma can be dragged this way only until
    // it has been moved.
    auto dragRowOnto = [&] (const juce::String& name, const juce::String& library)
    {
        const int shown = shownRowOf (name == "Gamma" ? "Mine" : "User", name == "Gamma" ? "Pad" : "Bass", name);
        const auto start = cellCentre (table, shown, 3);
        const auto end = cellCentre (libraries, libraries.getShownRowOfId (libraries.findRow ({ 1 }, { library })), 1);
        mouse->moveTo (start);
        mouse->press (start);
        mouse->dragTo (start + juce::Point<float> (30.0f, 5.0f)); // mainly horizontal, longer than a row is high
        krtest::pumpMessagesFor (20);
        EXPECT_TRUE (browser->isDragAndDropActive()) << "the row drag started";
        // Scrolling by dragging is off during a row drag; otherwise the same mouse movement could
        // also scroll the table.
        EXPECT_EQ (table.getViewport()->getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::never);
        mouse->dragTo ((start + end) / 2.0f);
        mouse->dragTo (end);
        krtest::pumpMessagesFor (20);
        mouse->release (end);
        // The drag image goes on a timer once the button is up.
        EXPECT_TRUE (runMessageLoopUntil ([this]
                                          { return ! browser->isDragAndDropActive(); }, 5000));
    };

    // The drop without effect comes first, while Gamma is still in "Mine" for the second drag.
    dragRowOnto ("Gamma", "All");
    EXPECT_TRUE (programs.getChildFile ("Mine/Pad/Gamma.xml").existsAsFile()) << "a drop onto All changes nothing";
    // Still three files, so the drop did not leave a copy elsewhere either.
    EXPECT_EQ (listProgramPaths().size(), 3);

    dragRowOnto ("Gamma", "User");
    EXPECT_TRUE (programs.getChildFile ("User/Pad/Gamma.xml").existsAsFile());
    EXPECT_FALSE (programs.getChildFile ("Mine/Pad/Gamma.xml").exists());
    EXPECT_GE (rowOf ("User", "Pad", "Gamma"), 0);
    EXPECT_EQ (table.getViewport()->getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::all)
        << "scrolling on drag comes back after the drag";
}

TEST_F (BrowserOnScreen, ClosingFadesOutAndReopenShowsItAgain)
{
    browser->getOkButton()->onClick();
    EXPECT_EQ (browser->getParentComponent(), nullptr) << "taken out of the editor at once; the fade runs on a proxy";
    EXPECT_FALSE (browser->isVisible());

    // Reopened without running the message loop, so the fade has had no time to finish; the window
    // must still come back whole, with full alpha.
    browser->reopen();
    EXPECT_EQ (browser->getParentComponent(), &editor);
    EXPECT_TRUE (browser->isVisible());
    EXPECT_EQ (browser->getAlpha(), 1.0f);
    // In the 1150 x 430 editor this is 90 % of the width and 80 % of the height; the side margins
    // are 57.5 px, which gives x = 58.
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (58, 21, 1035, 344));
}
