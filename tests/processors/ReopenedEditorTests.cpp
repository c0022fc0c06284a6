// Every product editor against one opened fresh: after a window resize each
// component in the window, at every depth, must sit where the fresh editor puts
// it (a child laid out from a stale size or unit shows as differing bounds or
// text placement, whichever widget it is), an editor opened over an undo
// history shows it in its title bar, and an editor closed and opened again
// twenty times, each time closed with its theme list open, opens at the size
// and in the theme the last one left, while the processor's and the
// parameters' change messages after each close reach no closed editor.
#include <bandeon/BandeonProcessor.h>
#include <bassoria/BassoriaProcessor.h>
#include <larynth/LarynthProcessor.h>
#include <phasoscope/PhasoscopeProcessor.h>

#include <chrome/PluginTitleBar.h>
#include <chrome/ThemePicker.h>
#include <core/state/PluginState.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <common/SteppedUndoClock.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// One component of the tree: where it is in the tree (child indices and class
// names from the editor down), its bounds in its parent and, for the widgets
// that place text inside their bounds, how they place it.
struct Placed
{
    std::string path;
    juce::Rectangle<int> bounds;
    bool visible;
    std::string text;
};

std::string describeText (const juce::Component& component)
{
    std::ostringstream out;
    if (auto* label = dynamic_cast<const juce::Label*> (&component))
        out << "label justification " << label->getJustificationType().getFlags() << ", font height " << label->getFont().getHeight()
            << ", border " << label->getBorderSize().getLeft() << " " << label->getBorderSize().getRight();
    if (auto* slider = dynamic_cast<const juce::Slider*> (&component))
        out << "text box " << (int) slider->getTextBoxPosition() << " " << slider->getTextBoxWidth() << " x " << slider->getTextBoxHeight();
    return out.str();
}

void collect (const juce::Component& component, const std::string& path, std::vector<Placed>& out)
{
    out.push_back ({ path, component.getBounds(), component.isVisible(), describeText (component) });
    for (int i = 0; i < component.getNumChildComponents(); ++i)
    {
        const auto& child = *component.getChildComponent (i);
        collect (child, path + "/" + std::to_string (i) + ":" + typeid (child).name() + "'" + child.getName().toStdString() + "'", out);
    }
}

std::vector<Placed> tree (const juce::Component& root)
{
    std::vector<Placed> out;
    collect (root, "editor", out);
    return out;
}

void pump()
{
    for (int i = 0; i < 5; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

PluginTitleBar* findTitleBar (juce::Component& root)
{
    for (auto* child : root.getChildren())
        if (auto* bar = dynamic_cast<PluginTitleBar*> (child))
            return bar;
    return nullptr;
}

template <typename Product>
class EditorResizeLayout : public ::testing::Test
{
};

template <typename Product>
class EditorTitleBarHistory : public ::testing::Test
{
};

template <typename Product>
class EditorClosedAndReopened : public ::testing::Test
{
};

using Products = ::testing::Types<BassoriaProcessor, BandeonProcessor, LarynthProcessor, PhasoscopeProcessor>;
TYPED_TEST_SUITE (EditorResizeLayout, Products);
TYPED_TEST_SUITE (EditorTitleBarHistory, Products);
TYPED_TEST_SUITE (EditorClosedAndReopened, Products);

TYPED_TEST (EditorClosedAndReopened, TwentyTimesOpensAtTheLastSizeAndThemeAndLeavesNoListenerBehind)
{
    TypeParam processor;
    auto& state = processor.getPluginState();
    state.setGuiScaleMode (0);
    const int w0 = state.getDefaultGuiWidth(), h0 = state.getDefaultGuiHeight();

    // Sizes every product's rule keeps as they are: the default's proportions.
    int width = w0, height = h0, theme = state.getGuiColourTheme();
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        ASSERT_EQ (editor->getWidth(), width) << "cycle " << cycle;
        ASSERT_EQ (editor->getHeight(), height) << "cycle " << cycle;
        auto* lookAndFeel = dynamic_cast<LookAndFeel_KR*> (&editor->getLookAndFeel());
        ASSERT_NE (lookAndFeel, nullptr);
        ASSERT_EQ (lookAndFeel->getTheme(), theme) << "cycle " << cycle;

        width = w0 + 8 * (cycle + 1);
        height = (int) ((juce::int64) width * h0 / w0) + 1;
        editor->setBoundsConstrained ({ 0, 0, width, height });
        pump();
        ASSERT_EQ (editor->getWidth(), width) << "cycle " << cycle;
        ASSERT_EQ (editor->getHeight(), height) << "cycle " << cycle;

        // A state load elsewhere changes the theme; the processor's change message brings it.
        theme = (theme + 3) % LookAndFeel_KR::numThemes;
        state.setGuiColourTheme (theme);
        processor.sendChangeMessage();
        pump();
        ASSERT_EQ (lookAndFeel->getTheme(), theme) << "cycle " << cycle;

        auto* bar = findTitleBar (*editor);
        ASSERT_NE (bar, nullptr);
        ASSERT_NE (bar->getThemePicker(), nullptr);
        bar->getThemePicker()->showPopup (true);
        ASSERT_TRUE (bar->getThemePicker()->isPopupOpen()) << "cycle " << cycle;
        editor.reset();

        // Messages that would reach a closed editor still listening.
        processor.sendChangeMessage();
        for (int slot = 0; slot < processor.getNumParameterSlots(); slot += 7)
            if (auto* parameter = processor.getParameterForSlot (slot); parameter != nullptr && parameter->getNumSteps() > 1)
                parameter->setStepIndex ((juce::uint16) (parameter->getStepIndex() == 0 ? 1 : 0));
        pump();
        EXPECT_EQ (state.getGuiWidth(), width) << "cycle " << cycle << ": closing stores no other size";
        EXPECT_EQ (state.getGuiHeight(), height) << "cycle " << cycle;
    }
}

TYPED_TEST (EditorTitleBarHistory, AnEditorOpenedOverAnUndoHistoryEnablesUndoAndRedoAtOnce)
{
    TypeParam processor;
    auto& state = processor.getPluginState();
    krtest::SteppedUndoClock clock (state);
    // A parameter with room to move: the last slot with more than two steps.
    PluginParameter* parameter = nullptr;
    for (int slot = processor.getNumParameterSlots() - 1; slot >= 0 && parameter == nullptr; --slot)
        if (auto* candidate = processor.getParameterForSlot (slot); candidate != nullptr && candidate->getNumSteps() > 2)
            parameter = candidate;
    ASSERT_NE (parameter, nullptr);

    struct Row
    {
        const char* why;
        int changes, undos;
        bool undo, redo;
    } rows[] = {
        { "an empty history: both disabled", 0, 0, false, false },
        { "a change: undo enabled", 1, 0, true, false },
        { "one more change, then one undone: both enabled", 1, 1, true, true },
    };
    for (const auto& row : rows)
    {
        for (int i = 0; i < row.changes; ++i)
        {
            // An undo step opens at a change after a quiet period of 151 ms.
            clock.passThePause();
            const auto current = parameter->getStepIndex();
            parameter->setStepIndex ((juce::uint16) (current == 0 ? 1 : current - 1));
        }
        for (int i = 0; i < row.undos; ++i)
            state.undo();
        pump();
        ASSERT_EQ (state.canUndo(), row.undo) << row.why;
        ASSERT_EQ (state.canRedo(), row.redo) << row.why;

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto* bar = findTitleBar (*editor);
        ASSERT_NE (bar, nullptr);
        ASSERT_NE (bar->getUndoButton(), nullptr);
        EXPECT_EQ (bar->getUndoButton()->isEnabled(), row.undo) << row.why;
        EXPECT_EQ (bar->getRedoButton()->isEnabled(), row.redo) << row.why;
    }
}

TYPED_TEST (EditorResizeLayout, AResizedEditorIsLaidOutLikeOneOpenedAtThatSize)
{
    TypeParam processor;
    auto& state = processor.getPluginState();
    const int w0 = state.getDefaultGuiWidth(), h0 = state.getDefaultGuiHeight();

    struct Row
    {
        const char* why;
        int width, height;
    } rows[] = {
        { "one third larger (900 x 600 to 1200 x 800 for the default)", w0 * 4 / 3, h0 * 4 / 3 },
        { "twice the default", 2 * w0, 2 * h0 },
        { "back to the default", w0, h0 },
        { "a wide, low window", w0 * 3 / 2, h0 },
        { "a narrow, tall window", w0, h0 * 3 / 2 },
    };

    for (int scaleMode : { 0, 1, 2 })
    {
        state.setGuiScaleMode (scaleMode);
        state.setGuiSize (w0, h0);
        std::unique_ptr<juce::AudioProcessorEditor> resizedEditor (processor.createEditor());
        ASSERT_NE (resizedEditor, nullptr);
        resizedEditor->setSize (w0, h0);
        pump();

        for (const auto& row : rows)
        {
            resizedEditor->setSize (row.width, row.height);
            pump();
            ASSERT_EQ (resizedEditor->getWidth(), row.width) << row.why;

            state.setGuiSize (row.width, row.height);
            std::unique_ptr<juce::AudioProcessorEditor> fresh (processor.createEditor());
            fresh->setSize (row.width, row.height);
            pump();

            const auto actual = tree (*resizedEditor), expected = tree (*fresh);
            ASSERT_EQ (actual.size(), expected.size()) << row.why << ", scale mode " << scaleMode;
            int differing = 0;
            for (size_t i = 0; i < actual.size(); ++i)
            {
                ASSERT_EQ (actual[i].path, expected[i].path) << row.why;
                const auto& a = actual[i];
                const auto& e = expected[i];
                if ((a.bounds != e.bounds || a.visible != e.visible || a.text != e.text) && differing++ < 8)
                    ADD_FAILURE() << row.why << ", scale mode " << scaleMode << ": " << a.path << " is at " << a.bounds.toString()
                                  << (a.visible ? "" : " hidden") << " (" << a.text << "), freshly opened at " << e.bounds.toString()
                                  << (e.visible ? "" : " hidden") << " (" << e.text << ")";
            }
            EXPECT_EQ (differing, 0) << row.why << ", scale mode " << scaleMode;
        }
    }
}
} // namespace
