// The phase scope's "PAUSED" tag under a display: a click on the scope
// (through the window's peer) pauses and the tag fades in over 150 ms; a second
// click resumes and the tag is hidden at once while its image fades out over
// 200 ms.
#include <phasoscope/PhasoscopeProcessor.h>
#include <phasoscope/editor/PhasoscopeEditor.h>
#include <phasoscope/editor/PhasoscopeEditorBypassComponent.h>

#include <PeerMouse.h>
#include <common/MessagePump.h>

#include <gtest/gtest.h>

TEST (PhasoscopeEditorFadesOnDisplay, ClicksOnTheScopeFadeThePausedTagInAndOut)
{
    PhasoscopeProcessor processor;
    processor.getPluginState().setGuiScaleMode (0);
    PhasoscopeEditor editor (processor);
    krtest::ScopedOnDesktop onDesktop (editor, { 0, 0, 1000, 480 });
    ASSERT_TRUE (editor.isShowing());
    auto* tag = editor.getPausedTag();
    auto* bypass = processor.getParameterForSlot (PhasoscopeProcessor::bypassSlot);
    auto& messages = *juce::MessageManager::getInstance();
    ASSERT_FALSE (tag->isVisible());

    // The fade runs on the wall clock: under a loaded machine (or a sanitizer)
    // the loop can overrun, so "still fading" is only asserted when the probe
    // really came early, and the end states are waited for.
    const auto clickedAt = juce::Time::getMillisecondCounterHiRes();
    {
        krtest::PeerMouse mouse (editor);
        mouse.click ({ 583.0f, 294.0f });
    }
    EXPECT_EQ (bypass->getStepIndex(), 1);
    messages.runDispatchLoopUntil (60);
    EXPECT_TRUE (tag->isVisible());
    if (juce::Time::getMillisecondCounterHiRes() - clickedAt < 100.0)
        EXPECT_LT (tag->getAlpha(), 0.95f) << "still fading in after about 60 ms";
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return tag->getAlpha() == 1.0f; }, 5000))
        << "fully in after 150 ms, alpha " << tag->getAlpha();

    const int childrenBefore = editor.getNumChildComponents();
    {
        krtest::PeerMouse mouse (editor);
        mouse.click ({ 583.0f, 294.0f });
    }
    EXPECT_EQ (bypass->getStepIndex(), 0);
    const auto resumedAt = juce::Time::getMillisecondCounterHiRes();
    messages.runDispatchLoopUntil (40);
    EXPECT_FALSE (tag->isVisible());
    if (juce::Time::getMillisecondCounterHiRes() - resumedAt < 120.0)
        EXPECT_EQ (editor.getNumChildComponents(), childrenBefore + 1) << "the image fading out in its place";
    EXPECT_TRUE (krtest::pumpMessagesUntil ([&] { return editor.getNumChildComponents() == childrenBefore; }, 5000))
        << "gone after 200 ms";
}
