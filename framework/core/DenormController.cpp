/*
 * Reads and writes the floating-point control bits that turn denormals into zeros, on x86 through
 * MXCSR and elsewhere through the JUCE status register. setDenormalModeForBlock saves the two bits
 * in the object and restoreDenormalMode puts them back. The calls must pair up on one thread
 * without nesting: a second save would record bits already set, and the mode would stay on.
 */
#include "DenormController.h"

#if defined(__SSE__) || defined(_M_X64) || defined(__x86_64__)
 #include <xmmintrin.h>
 #define KR_HAS_MXCSR 1
#else
 #define KR_HAS_MXCSR 0
 #include <juce_audio_basics/juce_audio_basics.h>
#endif

namespace CDSP
{
namespace
{
#if ! KR_HAS_MXCSR
// ARM keeps flush-to-zero in bit 24 of its FP control register and has no
// separate denormals-are-zero bit; the bit is mapped onto the MXCSR masks.
constexpr intptr_t armFlushToZero = (intptr_t) 1 << 24;
#endif
} // namespace

juce::uint32 DenormController::getControlRegister() noexcept
{
#if KR_HAS_MXCSR
    return (juce::uint32) _mm_getcsr();
#else
    const auto status = juce::FloatVectorOperations::getFpStatusRegister();
    return (status & armFlushToZero) != 0 ? (flushToZeroMask | denormalsAreZeroMask) : 0u;
#endif
}

void DenormController::setControlRegister (juce::uint32 value) noexcept
{
#if KR_HAS_MXCSR
    _mm_setcsr (value);
#else
    auto status = juce::FloatVectorOperations::getFpStatusRegister();
    // The flush-to-zero mask alone decides here; the other mask has no effect on this register.
    status = (value & flushToZeroMask) != 0 ? (status | armFlushToZero) : (status & ~armFlushToZero);
    juce::FloatVectorOperations::setFpStatusRegister (status);
#endif
}

DenormController::DenormController() noexcept
{
    const auto csr = getControlRegister();
    ftzBit = csr & flushToZeroMask;
    dazBit = csr & denormalsAreZeroMask;
}

void DenormController::setDenormalModeForBlock() noexcept
{
    // Read afresh for each block, because the thread or its mode may differ from what the
    // constructor saw.
    const auto csr = getControlRegister();
    ftzBit = csr & flushToZeroMask;
    dazBit = csr & denormalsAreZeroMask;
    setControlRegister (csr | flushToZeroMask | denormalsAreZeroMask);
}

void DenormController::restoreDenormalMode() noexcept
{
    // Only the two saved bits are replaced in the current value, so other changes made to the
    // register during the block survive.
    setControlRegister ((getControlRegister() & ~flushToZeroMask) | ftzBit);
    setControlRegister ((getControlRegister() & ~denormalsAreZeroMask) | dazBit);
}
} // namespace CDSP
