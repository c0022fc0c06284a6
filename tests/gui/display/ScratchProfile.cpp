/*
 * Runs a processor and its editor together for a set wall-clock time: a second thread feeds audio
 * blocks at real-time pace while the test's own thread pumps the editor's messages. It checks
 * nothing.
 */
#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/BassoriaEditor.h>
#include <core/state/PluginState.h>
#include <common/MessagePump.h>
#include <gtest/gtest.h>
#include <thread>
namespace juce { bool dispatchNextMessageOnSystemQueue (bool); }
TEST (Scratch, Profile)
{
    BassoriaProcessor processor;
    processor.getPluginState().setGuiScaleMode (0);
    // Only the presence of the variable counts: even an empty value sets the four parameters to
    // step 0.
    const bool on = std::getenv ("SCRATCH_OFF") == nullptr;
    for (const char* id : { "LFO1Enbl", "LFO2Enbl", "Env1Enable", "Gat1Enable" })
        processor.findParameter (id)->setStepIndex (on ? 1 : 0);
    processor.setPlayConfigDetails (0, 2, 48000, 512);
    processor.prepareToPlay (48000, 512);
    processor.keyboardState.noteOn (1, 36, 0.8f);
    std::atomic<bool> running { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        auto next = std::chrono::steady_clock::now();
        // 512 samples at 48000 Hz last 10.667 ms. Adding to next, not to the current time, keeps
        // late wake-ups from adding up.
        while (running) { buffer.clear(); midi.clear(); processor.processBlock (buffer, midi); next += std::chrono::microseconds (10667); std::this_thread::sleep_until (next); }
    });
    BassoriaEditor editor (processor);
    editor.setBounds (20, 20, 1150, 430);
    editor.setVisible (true);
    editor.addToDesktop (0);
    juce::Desktop::setMousePosition ({ 3000, 2000 });
    const double seconds = std::getenv ("SCRATCH_SECONDS") ? atof (std::getenv ("SCRATCH_SECONDS")) : 15.0;
    const double end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
    // The thread uses locals of this test by reference, so it must end before they do.
    running = false;
    audio.join();
    editor.removeFromDesktop();
}
