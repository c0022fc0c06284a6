#pragma once

#include <array>
#include <atomic>

/** What the Larynth editor reads of the audio thread: the two sections' LFO
    phases (0..1), written by the processor after every block and read without
    a lock. The processor's record is handed out as a const view; a test that
    feeds a display publishes into a record of its own. */
struct LarynthReadouts
{
    static constexpr int numSections = 2;

    std::array<std::atomic<float>, numSections> lfoPhase {};
};
