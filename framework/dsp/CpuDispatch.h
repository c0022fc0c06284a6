#pragma once

/** KR_AVX2_CLONES before a function makes GCC compile it twice, for AVX2 and for Debian's
    baseline x86-64 target, and run the one the processor supports, chosen once when the
    program loads. AVX2 alone brings no fused multiply-add, so each operation rounds as in the
    baseline build and both versions give the same bits. Off for sanitizer builds and other
    compilers, which keep the baseline version only.
*/
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) \
    && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__) && ! defined(KR_NO_CPU_DISPATCH)
    #define KR_AVX2_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
    #define KR_AVX2_CLONES
#endif
