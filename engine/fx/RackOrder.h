#pragma once

#include "params/FxRegistry.h"

#include <array>
#include <cstddef>
#include <atomic>
#include <cstdint>

namespace tvl
{

/** A processing order of the rack: module numbers 0..11 (FxModule values), first to run first. */
using FxOrder = std::array<int, kNumFxModules>;

/**
    The effect order handed from the message thread (state reader, rack views) to the audio
    thread. The twelve 4-bit module numbers are packed into one 64-bit atomic word, so every
    reader sees one complete order, never half of an old and half of a new one.
*/
class RackOrder
{
public:
    /** Starts with the default order 0, 1, ..., 11. */
    RackOrder() noexcept;

    /** Publishes `order` whole when it is a permutation of 0..11 and returns true; otherwise
        returns false and keeps the current order. Message thread (one writer at a time). */
    bool set (const FxOrder& order) noexcept;

    /** One complete published order. Audio thread (any thread). */
    FxOrder get() const noexcept;

    /** True when `order` holds each module number 0..11 exactly once. Any thread. */
    static bool isPermutation (const FxOrder& order) noexcept;

    /** The order 0, 1, ..., 11. */
    static FxOrder defaultOrder() noexcept;

private:
    static std::uint64_t pack (const FxOrder& order) noexcept;

    // state
    std::atomic<std::uint64_t> packed;
};

} // namespace tvl
