#pragma once

#include <dsp/CpuDispatch.h>

namespace krtest
{
/** While it lives, every path chosen at run time takes its baseline x86-64 version (as on a
    processor without AVX2 or in a sanitizer build); the previous choice comes back after. */
struct ScopedBaselinePaths
{
    ScopedBaselinePaths() noexcept : previous (kr::cpu::setAvx2Paths (false)) {}
    ~ScopedBaselinePaths() { kr::cpu::setAvx2Paths (previous); }
    ScopedBaselinePaths (const ScopedBaselinePaths&) = delete;
    ScopedBaselinePaths& operator= (const ScopedBaselinePaths&) = delete;

    const bool previous;
};
} // namespace krtest
