#include "AllocationCount.h"

#include <cerrno>
#include <cstddef>

// The framework allocates through malloc directly (HeapBlock) and every form of operator new
// (plain, array, nothrow, aligned) ends in malloc or aligned_alloc, so the count sits at the C
// allocation family: all of it is replaced, free included, and forwards to the C library's own.
// A partial set would hand one allocator's memory to another's free.
namespace
{
    thread_local bool counting = false;
    thread_local int allocations = 0;
}

namespace allocation_count
{
    void* volatile escapedPointer = nullptr;

    Scope::Scope() noexcept
    {
        allocations = 0;
        counting = true;
    }

    Scope::~Scope()
    {
        counting = false;
    }

    int Scope::count() const noexcept
    {
        return allocations;
    }
}

#if QUENVAR_ALLOCATION_HOOKS
namespace
{
    void noteAllocation() noexcept
    {
        if (counting)
            ++allocations;
    }
}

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

    void* realloc (void* p, size_t size)
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** out, size_t alignment, size_t size)
    {
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        noteAllocation();
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr && size != 0)
            return ENOMEM;

        *out = p;
        return 0;
    }

    void free (void* p)
    {
        __libc_free (p);
    }
}
#endif
