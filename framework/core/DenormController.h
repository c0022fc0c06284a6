#pragma once

#include <juce_core/juce_core.h>

namespace CDSP
{
/** Keeps the flush-to-zero (MXCSR 0x8000) and denormals-are-zero (0x40) bits
    around an audio block: both are set for the block and the host thread's own
    bits are put back after it, so no denormal arises inside the block and the
    host's floating-point mode is left as it was.

    No virtual operations; a base of the product processors and DSP engines.
    Written only by the audio thread.
*/
class DenormController
{
public:
    static constexpr juce::uint32 flushToZeroMask = 0x8000;
    static constexpr juce::uint32 denormalsAreZeroMask = 0x40;

    /** Stores the bits as they are on the constructing thread. */
    DenormController() noexcept;

    /** Block start: saves the thread's two bits, then sets both. */
    void setDenormalModeForBlock() noexcept;

    /** Block end: clears both bits, then sets them again from the saved ones. */
    void restoreDenormalMode() noexcept;

    /** Sets the mode for its lifetime. */
    class ScopedBlock
    {
    public:
        explicit ScopedBlock (DenormController& c) noexcept : controller (c) { controller.setDenormalModeForBlock(); }
        ~ScopedBlock() noexcept { controller.restoreDenormalMode(); }

    private:
        DenormController& controller;
        JUCE_DECLARE_NON_COPYABLE (ScopedBlock)
    };

    /** The thread's control and status register (MXCSR on x86-64). */
    static juce::uint32 getControlRegister() noexcept;
    static void setControlRegister (juce::uint32 value) noexcept;

    juce::uint32 ftzBit = 0;
    juce::uint32 dazBit = 0;
};
} // namespace CDSP
