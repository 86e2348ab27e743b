#pragma once

#include "engine/voice/Warp.h"
#include "engine/dsp/LaneVector.h"
#include "engine/wavetable/Wavetable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tvl
{

/** Each unison copy's block of one frame at the copy's mip level. */
using BlockPointers = std::array<const float*, kMaxUnison>;

namespace tableread
{

// Where each read of a step lands: the sample index k (0..2047) and the fraction toward k + 1.
struct ReadPoints
{
    std::array<int, kMaxUnison * kRenderStep> index;
    CopyRows fraction;
};

/*  pos = v * 2048, at v or at the mirrored phase (2v below one half, else 2 - 2v); k = int (pos)
    clamped to 0..2047, an integer clamp, which vectorises where a float one would not. */
template <bool mirrored>
[[gnu::always_inline]] inline void locateReads (const CopyRows& phases, ReadPoints& at, int numCopies, int n) noexcept
{
    for (int i = 0; i < numCopies; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            const int e = i * kRenderStep + j;
            float v = phases[(std::size_t) e];

            if constexpr (mirrored)
            {
                // 2v below one half, else 2 - 2v (branch-free, see the warp kernels).
                const auto rising = warpkernels::belowMask (v, 0.5f);
                v = warpkernels::pick (rising, 0.0f, 2.0f) + warpkernels::pick (rising, 1.0f, -1.0f) * (2.0f * v);
            }

            // A phase that is negative, NaN, infinite or far past the end reads at 0: its int
            // conversion would be undefined. Masks, as above, keep the loop vectorised.
            const float raw = v * (float) kFrameSize;
            const auto usable = warpkernels::belowMask (raw, 2.0f * (float) kFrameSize) & ~warpkernels::negativeMask (raw);
            const float pos = warpkernels::pick (usable, raw, 0.0f);
            const int k = std::clamp ((int) pos, 0, kFrameSize - 1);
            at.index[(std::size_t) e] = k;
            at.fraction[(std::size_t) e] = pos - (float) k;
        }
    }
}

// Two neighbouring samples per read, side by side: [2e] = d[k], [2e + 1] = d[k + 1].
using SamplePairs = std::array<float, 2 * kMaxUnison * kRenderStep>;

/*  The only scattered memory access of the oscillator, kept apart from the arithmetic so that
    the loops around it vectorise: one 8-byte load fetches both samples of a linear read (the
    guard sample serves k + 1 = 2048), from frame0 and, when morphing, frame1. The empty asm
    hides the index from the vectoriser, whose emulated gathers measured twice as slow as these
    plain loads. */
template <bool morphs>
[[gnu::always_inline]] inline void fetchPairs (const BlockPointers& frame0, const BlockPointers& frame1,
                                               const ReadPoints& at, SamplePairs& pairs0, SamplePairs& pairs1,
                                               int numCopies, int n) noexcept
{
    for (int i = 0; i < numCopies; ++i)
    {
        const float* block0 = frame0[(std::size_t) i];
        const float* block1 = frame1[(std::size_t) i];

        for (int j = 0; j < n; ++j)
        {
            const int e = i * kRenderStep + j;
            int k = at.index[(std::size_t) e];
            asm ("" : "+r" (k));
            std::memcpy (pairs0.data() + 2 * e, block0 + k, 2 * sizeof (float));

            if constexpr (morphs)
                std::memcpy (pairs1.data() + 2 * e, block1 + k, 2 * sizeof (float));
        }
    }
}

[[gnu::always_inline]] inline float interpolate (const SamplePairs& pairs, const CopyRows& fraction, int e) noexcept
{
    const float a = pairs[(std::size_t) (2 * e)];
    return a + (pairs[(std::size_t) (2 * e + 1)] - a) * fraction[(std::size_t) e];
}

struct ReadScratch
{
    ReadPoints at, mirroredAt;
    SamplePairs frame0, frame1, mirrored0, mirrored1;
};

/*  Reads frame0 and frame1 at every read phase and morphs between them; with mirror, also at the
    mirrored phase, crossfading by mirrorWeight. Replaces the phases by the samples. */
template <bool morphs, bool mirrors>
[[gnu::always_inline]] inline void readRows (const BlockPointers& frame0, const BlockPointers& frame1, float morph, float mirrorWeight,
               CopyRows& rows, ReadScratch& scratch, int numCopies, int n) noexcept
{
    // Without morph the second frame would only add (s1 - s0) * 0, so it is not read.
    locateReads<false> (rows, scratch.at, numCopies, n);
    fetchPairs<morphs> (frame0, frame1, scratch.at, scratch.frame0, scratch.frame1, numCopies, n);

    if constexpr (mirrors)
    {
        locateReads<true> (rows, scratch.mirroredAt, numCopies, n);
        fetchPairs<morphs> (frame0, frame1, scratch.mirroredAt, scratch.mirrored0, scratch.mirrored1, numCopies, n);
    }

    for (int i = 0; i < numCopies; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            const int e = i * kRenderStep + j;
            float s = interpolate (scratch.frame0, scratch.at.fraction, e);

            if constexpr (morphs)
                s = s + (interpolate (scratch.frame1, scratch.at.fraction, e) - s) * morph;

            if constexpr (mirrors)
            {
                float m = interpolate (scratch.mirrored0, scratch.mirroredAt.fraction, e);

                if constexpr (morphs)
                    m = m + (interpolate (scratch.mirrored1, scratch.mirroredAt.fraction, e) - m) * morph;

                s = s + (m - s) * mirrorWeight;
            }

            rows[(std::size_t) e] = s;
        }
    }
}

[[gnu::always_inline]] inline std::int64_t loadPair (const float* p) noexcept
{
    std::int64_t pair;
    std::memcpy (&pair, p, sizeof (pair));
    return pair;
}

/*  Eight linear reads of one block at the indices k[0..7] with fractions f: the sample pairs at
    k and k + 1 come in with one 8-byte load each, straight into two vectors that are then split
    into the samples at k and at k + 1, with no trip through memory. The same operations as
    `interpolate`, lane by lane. */
[[gnu::always_inline]] inline Floats8 readEight (const float* block, const int* k, Floats8 f) noexcept
{
    const Longs4 low = { loadPair (block + k[0]), loadPair (block + k[1]), loadPair (block + k[2]), loadPair (block + k[3]) };
    const Longs4 high = { loadPair (block + k[4]), loadPair (block + k[5]), loadPair (block + k[6]), loadPair (block + k[7]) };
    const auto x = (Floats8) low;
    const auto y = (Floats8) high;
    const Floats8 a = __builtin_shufflevector (x, y, 0, 2, 4, 6, 8, 10, 12, 14);
    const Floats8 b = __builtin_shufflevector (x, y, 1, 3, 5, 7, 9, 11, 13, 15);
    return a + (b - a) * f;
}

/*  readRows for whole steps, eight reads at a time: the rows are then full, so every group of
    eight lies within one copy's row and holds located reads only. */
template <bool morphs, bool mirrors>
[[gnu::always_inline]] inline void readFullRows (const BlockPointers& frame0, const BlockPointers& frame1, float morph,
                                                 float mirrorWeight, CopyRows& rows, ReadScratch& scratch, int numCopies) noexcept
{
    constexpr int n = kRenderStep;
    locateReads<false> (rows, scratch.at, numCopies, n);

    if constexpr (mirrors)
        locateReads<true> (rows, scratch.mirroredAt, numCopies, n);

    for (int i = 0; i < numCopies; ++i)
    {
        const float* block0 = frame0[(std::size_t) i];
        const float* block1 = frame1[(std::size_t) i];

        for (int j = 0; j < n; j += kLanes)
        {
            const int e = i * kRenderStep + j;
            const int* k = scratch.at.index.data() + e;
            const Floats8 f = loadLanes (scratch.at.fraction.data() + e);
            Floats8 s = readEight (block0, k, f);

            if constexpr (morphs)
                s = s + (readEight (block1, k, f) - s) * morph;

            if constexpr (mirrors)
            {
                const int* km = scratch.mirroredAt.index.data() + e;
                const Floats8 fm = loadLanes (scratch.mirroredAt.fraction.data() + e);
                Floats8 m = readEight (block0, km, fm);

                if constexpr (morphs)
                    m = m + (readEight (block1, km, fm) - m) * morph;

                s = s + (m - s) * mirrorWeight;
            }

            storeLanes (rows.data() + e, s);
        }
    }
}

} // namespace tableread

/** Replaces each of numCopies rows of n read phases (0..1) by the linear read of `frame0` (the
    copy's block of the first frame at its mip level), morphed toward `frame1` by `morph`, and
    with a mirrorWeight above 0 crossfaded toward the read at the mirrored phase. Always inlined
    so that the AVX2 clone of the oscillator's step vectorises it. Audio thread. */
[[gnu::always_inline]] inline void readWavetable (const BlockPointers& frame0, const BlockPointers& frame1, float morph,
                                                  float mirrorWeight, CopyRows& rows, int numCopies, int n) noexcept
{
    tableread::ReadScratch scratch;
    const bool morphs = morph != 0.0f;
    const bool mirrors = mirrorWeight > 0.0f;

    if (n == kRenderStep)
    {
        if (morphs && mirrors)
            tableread::readFullRows<true, true> (frame0, frame1, morph, mirrorWeight, rows, scratch, numCopies);
        else if (morphs)
            tableread::readFullRows<true, false> (frame0, frame1, morph, mirrorWeight, rows, scratch, numCopies);
        else if (mirrors)
            tableread::readFullRows<false, true> (frame0, frame1, morph, mirrorWeight, rows, scratch, numCopies);
        else
            tableread::readFullRows<false, false> (frame0, frame1, morph, mirrorWeight, rows, scratch, numCopies);
    }
    else if (morphs && mirrors)
        tableread::readRows<true, true> (frame0, frame1, morph, mirrorWeight, rows, scratch, numCopies, n);
    else if (morphs)
        tableread::readRows<true, false> (frame0, frame1, morph, mirrorWeight, rows, scratch, numCopies, n);
    else if (mirrors)
        tableread::readRows<false, true> (frame0, frame1, morph, mirrorWeight, rows, scratch, numCopies, n);
    else
        tableread::readRows<false, false> (frame0, frame1, morph, mirrorWeight, rows, scratch, numCopies, n);
}

} // namespace tvl

#pragma GCC diagnostic pop
