// The mouse-cursor rule: disabled, own cursor, then widget type in order.
// Each framework widget that declares a cursor role adds its row here.
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/lookandfeel/MouseCursorRole.h>
#include <gui/selectors/ItemSelector.h>
#include <gui/selectors/ListBoxRowComponent.h>
#include <gui/selectors/PluginParameterListBox.h>
#include <gui/selectors/PluginParameterPopupMenu.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Cursor = juce::MouseCursor;

// Derives from the plain juce::Component, which matches none of the JUCE widget types in the
// table, so a dragging hand can only come from the role.
class DraggingHandWidget : public juce::Component, public MouseCursorRole
{
public:
    Cursor::StandardCursorType getCursorRole() const override { return Cursor::DraggingHandCursor; }
};

// Carries two answers that disagree, a pointing hand as a label and a resize cursor by its role,
// so its row shows which one is asked first.
class LabelWithARole : public juce::Label, public MouseCursorRole
{
public:
    Cursor::StandardCursorType getCursorRole() const override { return Cursor::LeftRightResizeCursor; }
};

// Holds a factory instead of a component: the table is built before main runs, and each widget
// should exist only while its own row is checked.
struct CursorRow
{
    const char* why;
    std::function<std::unique_ptr<juce::Component>()> make;
    Cursor::StandardCursorType expected;
};

template <typename T, typename... Args>
std::function<std::unique_ptr<juce::Component>()> make (Args... args)
{
    // Captures by value, so the factory keeps its own copy of the arguments after make has
    // returned; references to them would dangle by the time the test calls it.
    return [=]
    { return std::make_unique<T> (args...); };
}

// Takes ownership and hands the same component back, so that a row can wrap a construction in one
// expression.
std::unique_ptr<juce::Component> disabled (std::unique_ptr<juce::Component> c)
{
    c->setEnabled (false);
    return c;
}

std::unique_ptr<juce::Component> withCursor (std::unique_ptr<juce::Component> c, Cursor::StandardCursorType type)
{
    c->setMouseCursor (type);
    return c;
}

// The resizable corner takes a pointer to the component it resizes. Static lifetime lets the row's
// lambda use it without a capture and keeps it alive longer than the corner.
juce::Component dummyTarget;

// The last rows fix the precedence. A button gives the pointing hand by type, the cross-hair once
// it has its own cursor, and the normal cursor once it is disabled.
const CursorRow cursorTable[] = {
    { "a plain component", make<juce::Component>(), Cursor::NormalCursor },
    { "a slider", make<juce::Slider>(), Cursor::PointingHandCursor },
    { "a label", make<juce::Label>(), Cursor::PointingHandCursor },
    { "a button", make<juce::TextButton>(), Cursor::PointingHandCursor },
    { "a toggle button", make<juce::ToggleButton>(), Cursor::PointingHandCursor },
    { "a text editor", make<juce::TextEditor>(), Cursor::IBeamCursor },
    { "a list box", make<juce::ListBox>(), Cursor::PointingHandCursor },
    { "a table list box", make<juce::TableListBox>(), Cursor::PointingHandCursor },
    { "a combo box", make<juce::ComboBox>(), Cursor::PointingHandCursor },
    { "a scroll bar", make<juce::ScrollBar> (true), Cursor::PointingHandCursor },
    { "a resizable corner", []
      { return std::make_unique<juce::ResizableCornerComponent> (&dummyTarget, nullptr); },
      Cursor::BottomRightCornerResizeCursor },
    { "a concertina panel", make<juce::ConcertinaPanel>(), Cursor::PointingHandCursor },
    // Selectors: item selector, list rows, parameter list box, drop-down base.
    { "an item selector", make<ItemSelector> ((PluginParameter*) nullptr, (juce::Component*) nullptr), Cursor::PointingHandCursor },
    { "a list box row", make<ListBoxRowComponent>(), Cursor::PointingHandCursor },
    { "a parameter list box", make<PluginParameterListBox>(), Cursor::PointingHandCursor },
    { "a popup-menu selector", make<PluginParameterPopupMenu> ((PluginParameter*) nullptr, (juce::Component*) nullptr, (juce::PopupMenu*) nullptr), Cursor::PointingHandCursor },
    { "a disabled item selector", [] { return disabled (std::make_unique<ItemSelector> (nullptr, nullptr)); }, Cursor::NormalCursor },
    { "a framework widget with a role", make<DraggingHandWidget>(), Cursor::DraggingHandCursor },
    { "the JUCE type comes before the role", make<LabelWithARole>(), Cursor::PointingHandCursor },
    { "a disabled button", []
      { return disabled (std::make_unique<juce::TextButton>()); },
      Cursor::NormalCursor },
    { "a disabled widget with a role", []
      { return disabled (std::make_unique<DraggingHandWidget>()); },
      Cursor::NormalCursor },
    { "a component with its own cross-hair", []
      { return withCursor (std::make_unique<juce::Component>(), Cursor::CrosshairCursor); },
      Cursor::CrosshairCursor },
    { "a button with its own cross-hair", []
      { return withCursor (std::make_unique<juce::TextButton>(), Cursor::CrosshairCursor); },
      Cursor::CrosshairCursor },
};
} // namespace

TEST (LookAndFeel_KRCursors, EveryWidgetTypeGetsItsCursor)
{
    LookAndFeel_KR lookAndFeel;
    for (const auto& row : cursorTable)
    {
        auto component = row.make();
        // A failed expectation does not end the loop, so the row's text is what tells which widget
        // got the wrong cursor.
        EXPECT_TRUE (lookAndFeel.getMouseCursorFor (*component) == row.expected) << row.why;
    }
}

TEST (LookAndFeel_KRCursors, AWidgetUnderADisabledParentShowsTheNormalCursor)
{
    LookAndFeel_KR lookAndFeel;
    juce::Component parent;
    juce::Slider slider;
    parent.addAndMakeVisible (slider);
    // JUCE's isEnabled also asks the parents, so the slider counts as disabled although its own
    // flag is untouched.
    parent.setEnabled (false);
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (slider) == Cursor::NormalCursor);
}

TEST (LookAndFeel_KRCursors, AParentCursorIsTheParentsCursorByTheRule)
{
    LookAndFeel_KR lookAndFeel;
    juce::Slider slider;
    juce::Component child;
    slider.addAndMakeVisible (child);
    // The child is a plain component, which would give the normal cursor by itself. Expecting the
    // pointing hand shows that the rule was applied to the slider above it.
    child.setMouseCursor (Cursor::ParentCursor);
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (child) == Cursor::PointingHandCursor);

    // Without a parent there is nothing to pass the question to, and the result falls back to the
    // normal cursor.
    juce::Component orphan;
    orphan.setMouseCursor (Cursor::ParentCursor);
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (orphan) == Cursor::NormalCursor);
}

TEST (LookAndFeel_KRCursors, ComponentsUsingTheLookAndFeelAskItForTheirCursor)
{
    LookAndFeel_KR lookAndFeel;
    juce::TextButton button;
    button.setLookAndFeel (&lookAndFeel);
    EXPECT_TRUE (button.getLookAndFeel().getMouseCursorFor (button) == Cursor::PointingHandCursor);
    // A JUCE look-and-feel must not be destroyed while a component still uses it, so the button
    // lets go of it first.
    button.setLookAndFeel (nullptr);
}

TEST (LookAndFeel_KRShadower, ComponentsOnTheDesktopGetAShadower)
{
    LookAndFeel_KR lookAndFeel;
    juce::Component component;
    EXPECT_NE (lookAndFeel.createDropShadowerForComponent (component), nullptr);
}
