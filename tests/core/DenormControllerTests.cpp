/*
 * Verifies on the test thread's real control register that DenormController turns flush-to-zero
 * and denormals-are-zero on for a block and then gives the host's mode back. One test compares
 * register bits, the other the results of actual multiplications. Both change state that later
 * tests on the same thread would inherit, so a guard saves it first.
 */
#include <core/DenormController.h>

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
using CDSP::DenormController;

constexpr juce::uint32 bothBits = DenormController::flushToZeroMask | DenormController::denormalsAreZeroMask;

// Restores the test thread's register whatever a test does to it.
struct RegisterGuard
{
    RegisterGuard() : saved (DenormController::getControlRegister()) {}
    ~RegisterGuard() { DenormController::setControlRegister (saved); }
    const juce::uint32 saved;
};

// The volatile operands keep the compiler from working out the product at build time; it has to be
// computed under the register's current mode.
float multiply (float a, float b)
{
    volatile float x = a, y = b;
    return x * y;
}
} // namespace

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
TEST (DenormController, SetsBothBitsForTheBlockAndRestoresTheHostsBits)
{
    RegisterGuard guard;

    struct Case
    {
        juce::uint32 hostBits;
        const char* why;
    };
    const Case cases[] = {
        { 0, "host with neither bit" },
        { DenormController::flushToZeroMask, "host with flush-to-zero only" },
        { DenormController::denormalsAreZeroMask, "host with denormals-are-zero only" },
        { bothBits, "host with both bits" },
    };

    for (const auto& c : cases)
    {
        // Some other bits of the host's mode must survive too: round towards zero.
        const juce::uint32 otherBits = 0x6000;
        const juce::uint32 hostRegister = (guard.saved & ~(bothBits | 0x6000u)) | otherBits | c.hostBits;
        DenormController::setControlRegister (hostRegister);

        // Built after the host's register is in place, because ftzBit and dazBit must hold the
        // host's bits as soon as the constructor returns.
        DenormController controller;
        EXPECT_EQ (controller.ftzBit, c.hostBits & DenormController::flushToZeroMask) << c.why;
        EXPECT_EQ (controller.dazBit, c.hostBits & DenormController::denormalsAreZeroMask) << c.why;

        controller.setDenormalModeForBlock();
        EXPECT_EQ (DenormController::getControlRegister() & bothBits, bothBits) << c.why;
        controller.restoreDenormalMode();

        EXPECT_EQ (DenormController::getControlRegister(), hostRegister) << c.why;
    }
}

TEST (DenormController, NoDenormalInsideTheBlock)
{
    // Declared before the controller, so it is destroyed after it, and a failing ASSERT that
    // leaves the test early still restores the register.
    RegisterGuard guard;
    DenormController::setControlRegister (guard.saved & ~bothBits);

    const float smallestNormal = FLT_MIN;
    // This is 2^-130, about 7.3e-40. Times 1e30 it would be about 7.3e-10, a normal result that
    // flush-to-zero leaves alone, so a product of 0 proves that the input was read as 0.
    const float denormal = FLT_MIN / 16.0f;
    ASSERT_NE (multiply (denormal, 1.0f), 0.0f) << "outside a block denormals exist";
    ASSERT_NE (multiply (smallestNormal, 0.25f), 0.0f);

    DenormController controller;
    {
        DenormController::ScopedBlock block (controller);

        // Flush-to-zero: a result below the normal range becomes 0.
        EXPECT_EQ (multiply (smallestNormal, 0.25f), 0.0f);
        // Denormals-are-zero: a denormal input reads as 0.
        EXPECT_EQ (multiply (denormal, 1.0e30f), 0.0f);
    }

    EXPECT_NE (multiply (denormal, 1.0f), 0.0f) << "the host's mode is back after the block";
    EXPECT_EQ (DenormController::getControlRegister() & bothBits, 0u);
}
#endif
