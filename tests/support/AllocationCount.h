#pragma once

// Counts heap allocations made on the calling thread, for tests that show a path allocates
// nothing. The counting lives in AllocationHooks.cpp, linked into every test executable that
// counts.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUENVAR_ALLOCATION_HOOKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUENVAR_ALLOCATION_HOOKS 0
#endif
#endif
#ifndef QUENVAR_ALLOCATION_HOOKS
#define QUENVAR_ALLOCATION_HOOKS 1
#endif

namespace allocation_count
{
    /** False in sanitizer builds: their allocators must see every call, so nothing is counted
        and counting tests skip. */
    inline constexpr bool hooksActive = QUENVAR_ALLOCATION_HOOKS != 0;

    /** Counts the allocations of this thread from construction to count(). */
    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope();
        /** Allocations so far; counting goes on. */
        int count() const noexcept;

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };

    extern void* volatile escapedPointer;

    /** Returns p after letting it escape, so the compiler cannot drop an allocation in a test
        together with its release. */
    template <typename T>
    T* escape (T* p) noexcept
    {
        escapedPointer = p;
        return p;
    }
}
