#pragma once

// Counts the heap allocations a thread makes, for tests that prove an
// audio-thread path never allocates. The C allocator is interposed for the
// whole test process (operator new reaches it too); only threads inside a
// ScopedAllocationCount are counted, so JUCE's own threads never disturb a
// count. Sanitizer builds bring their own allocator: there counting is off and
// the tests skip (KR_SKIP_UNLESS_COUNTING_ALLOCATIONS).
#include <gtest/gtest.h>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define KR_SANITIZER_ALLOCATOR 1
 #endif
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(KR_SANITIZER_ALLOCATOR)
 #define KR_COUNT_ALLOCATIONS 0
#elif defined(__GLIBC__)
 #define KR_COUNT_ALLOCATIONS 1
#else
 #define KR_COUNT_ALLOCATIONS 0
#endif

namespace krtest
{
constexpr bool countsAllocations = KR_COUNT_ALLOCATIONS != 0;

/** Counts the calling thread's allocations from construction on. */
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount() noexcept;
    int count() const noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;
};
} // namespace krtest

#define KR_SKIP_UNLESS_COUNTING_ALLOCATIONS() \
    if (! krtest::countsAllocations)          \
    GTEST_SKIP() << "allocation counting is off in sanitizer builds"
