#pragma once

#include <atomic>

/** Paths chosen at run time: code compiled for AVX2 and for Debian's baseline x86-64 target,
    the AVX2 version run while kr::cpu::avx2Paths() is true (the processor has AVX2 and no test
    turned it off), the baseline version otherwise. Sanitizer builds and other compilers have
    the baseline version only (KR_CPU_DISPATCH 0).

    kr::cpu::dispatch (body) compiles a loop body twice: the body is a lambda marked
    KR_ALWAYS_INLINE, inlined into one AVX2 function and one baseline function. AVX2 alone
    brings no fused multiply-add, so each operation rounds as in the baseline version and both
    give the same bits. KR_AVX2_TARGET marks a function compiled for AVX2 only (intrinsics such
    as gathers allowed inside); its caller runs it only while avx2Paths() is true, else the
    baseline version beside it.
*/
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) \
    && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__) && ! defined(KR_NO_CPU_DISPATCH)
    #define KR_CPU_DISPATCH 1
    #define KR_AVX2_TARGET __attribute__ ((target ("avx2")))
#else
    #define KR_CPU_DISPATCH 0
#endif

#if defined(__GNUC__)
    #define KR_ALWAYS_INLINE __attribute__ ((always_inline))
#else
    #define KR_ALWAYS_INLINE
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

namespace detail
{
#if KR_CPU_DISPATCH
    template <class Body>
    KR_AVX2_TARGET auto runAvx2 (Body& body) noexcept
    {
        return body();
    }
#endif
    template <class Body>
    auto runBaseline (Body& body) noexcept
    {
        return body();
    }
} // namespace detail

/** Runs body (a lambda marked KR_ALWAYS_INLINE) as compiled into an AVX2 function while
    avx2Paths() is true, else as compiled into a baseline one; returns what it returns. */
template <class Body>
auto dispatch (Body&& body) noexcept
{
#if KR_CPU_DISPATCH
    if (avx2Paths())
        return detail::runAvx2 (body);
#endif
    return detail::runBaseline (body);
}
} // namespace kr::cpu
