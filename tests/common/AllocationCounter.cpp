/*
 * Counts allocation calls per thread. A scope's constructor zeroes its thread's counter and raises
 * the flag; until the destructor lowers it, the interposed functions add one per call, then
 * forward to glibc. Both variables are thread-local, so no locking is needed.
 */
#include "AllocationCounter.h"

#include <cstddef>

namespace
{
// Constant initialisers: no first-use setup runs that could itself call malloc.
thread_local bool countingAllocations = false;
thread_local int allocationCount = 0;

inline void noteAllocation() noexcept
{
    if (countingAllocations)
        ++allocationCount;
}
} // namespace

namespace krtest
{
ScopedAllocationCount::ScopedAllocationCount() noexcept
{
    allocationCount = 0;
    countingAllocations = true;
}

ScopedAllocationCount::~ScopedAllocationCount() noexcept
{
    countingAllocations = false;
}

// Reads the calling thread's counter, so call it on the thread that built the scope.
int ScopedAllocationCount::count() const noexcept
{
    return allocationCount;
}
} // namespace krtest

#if KR_COUNT_ALLOCATIONS
// glibc's own entry points stay reachable under these names, so the
// interposed functions only count and forward.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    // Adds one even when the block is resized in place.
    void* realloc (void* pointer, size_t size)
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    // On failure *result stays untouched.
    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return 12; // ENOMEM
        *result = p;
        return 0;
    }

    // Leaves the count alone: malloc then free still gives 1.
    void free (void* pointer)
    {
        __libc_free (pointer);
    }
}
#endif
