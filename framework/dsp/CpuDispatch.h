#pragma once

#include <atomic>

/** KR_AVX2_CLONES before a function makes GCC compile it twice, for AVX2 and for Debian's
    baseline x86-64 target, and run the one the processor supports, chosen once when the
    program loads. AVX2 alone brings no fused multiply-add, so each operation rounds as in the
    baseline build and both versions give the same bits. Off for sanitizer builds and other
    compilers, which keep the baseline version only.

    KR_AVX2_TARGET marks a function compiled for AVX2 only (intrinsics such as gathers allowed
    inside); it exists where KR_CPU_DISPATCH is 1, and its caller runs it only while
    kr::cpu::avx2Paths() is true, else the baseline version beside it.
*/
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) \
    && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__) && ! defined(KR_NO_CPU_DISPATCH)
    #define KR_CPU_DISPATCH 1
    #define KR_AVX2_CLONES __attribute__ ((target_clones ("avx2", "default")))
    #define KR_AVX2_TARGET __attribute__ ((target ("avx2")))
#else
    #define KR_CPU_DISPATCH 0
    #define KR_AVX2_CLONES
#endif

namespace kr::cpu
{
namespace detail
{
    inline std::atomic<bool>& avx2PathsFlag() noexcept
    {
#if KR_CPU_DISPATCH
        static std::atomic<bool> flag { __builtin_cpu_supports ("avx2") != 0 };
#else
        static std::atomic<bool> flag { false };
#endif
        return flag;
    }
} // namespace detail

/** True when the paths chosen at run time take their AVX2 version: the processor has AVX2,
    the build dispatches, and no test turned them off. One relaxed load. */
inline bool avx2Paths() noexcept { return detail::avx2PathsFlag().load (std::memory_order_relaxed); }

/** True when this build and processor can run the AVX2 paths at all. */
inline bool avx2Available() noexcept
{
#if KR_CPU_DISPATCH
    return __builtin_cpu_supports ("avx2") != 0;
#else
    return false;
#endif
}

/** For tests that compare the two versions: false makes every path chosen at run time take
    its baseline version (the target clones stay as chosen at load); true restores AVX2 where
    available. Returns the previous setting. Not for use while audio renders on another thread. */
inline bool setAvx2Paths (bool allowed) noexcept
{
    return detail::avx2PathsFlag().exchange (allowed && avx2Available(), std::memory_order_relaxed);
}
} // namespace kr::cpu
