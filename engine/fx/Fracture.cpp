/*
 * Records the dry input of both channels into two rings and blends a looped slice of it back in.
 * In process each sample is recorded first, then the grid phase advances, and a crossing calls
 * decide, which draws the slice, direction and speed. The gate then glides towards open or closed
 * and scales the mix while readPos runs round the slice. prepare must come before process, as the
 * rings start empty.
 */
#include "engine/fx/Fracture.h"

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/DryWet.h"
#include "engine/dsp/OnePole.h"
#include "params/Divisions.h"

#include <algorithm>
#include <cmath>

namespace tvl
{

namespace
{
    constexpr float kGateFloor = 0.0001f;
    constexpr double kLoopFadeSamples = 96.0;
}

void Fracture::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& ring : rings)
        ring.assign ((std::size_t) samplesIn (4.0f, sampleRate), 0.0f);

    writePos = 0;
}

void Fracture::reset() noexcept
{
    for (auto& ring : rings)
        std::fill (ring.begin(), ring.end(), 0.0f);

    active = false;
    gate = 0.0f;
}

void Fracture::decide (const Block& b) noexcept
{
    step = (step + 1) % 16;
    active = b.chance > rng.uniform();

    // A refused step leaves the old slice, position and speed alone, so the closing gate fades out
    // the loop that was playing.
    if (! active)
        return;

    const int ringLength = (int) rings[0].size();
    sliceLength = b.sliceSamples;
    // The slice ends with the sample just recorded. Adding the ring length keeps the dividend from
    // going negative: writePos 100, a ring of 192000 and a slice of 6000 give 186100.
    sliceStart = (writePos + ringLength - sliceLength) % ringLength;
    readPos = 0.0;
    reverse = b.reverseChance > rng.uniform();

    if (b.pitchChance > rng.uniform())
        ratio = std::pow (2.0, (double) intervals[rng.next() % intervals.size()] / 12.0);
    else
        ratio = 1.0;
}

void Fracture::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    const float grid = fractureGrid ((int) ctx.value (FxField::frc_grid));
    // At 120 bpm and 48 kHz this is 96000 samples. The floor of 20 bpm keeps a zero tempo from
    // dividing by zero.
    const float wholeNoteSamples = 60.0f / std::max (20.0f, ctx.bpm) * sampleRate * 4.0f;
    const float gridSamples = grid * wholeNoteSamples;
    const int repeatSamples = (int) (fractureRepeat ((int) ctx.value (FxField::frc_repeat)) * wholeNoteSamples);

    // A slice never outgrows its grid cell, and never shrinks below the two loop fades.
    const Block b { (double) gridSamples,
                    repeatSamples < 64 ? 64 : std::min (repeatSamples, (int) gridSamples),
                    onePoleCoeffForSeconds (0.003f, sampleRate),
                    ctx.value (FxField::frc_chance),
                    ctx.value (FxField::frc_reverse),
                    ctx.value (FxField::frc_pitch),
                    ctx.value (FxField::frc_mix) };

    // Set by a fall of more than half a cell: with 24000-sample cells, a phase of 23990 followed
    // by a host phase of 30 forces a decision, while a crossing the loop has already wrapped does
    // not force a second one.
    bool forced = false;

    if (ctx.playing)
    {
        const double beatsPerCell = (double) (grid * 4.0f);
        const double hostPhase = std::fmod (ctx.beat, beatsPerCell) / beatsPerCell * b.gridSamples;

        // The host has moved into a new cell since the last block.
        forced = hostPhase < phase - 0.5 * b.gridSamples;
        phase = hostPhase;
    }

    auto& ringL = rings[0];
    auto& ringR = rings[1];
    const int ringLength = (int) ringL.size();

    for (int j = 0; j < n; ++j)
    {
        ringL[(std::size_t) writePos] = left[j];
        ringR[(std::size_t) writePos] = right[j];
        writePos = writePos + 1 == ringLength ? 0 : writePos + 1;

        phase += 1.0;
        const bool forcedHere = forced && j == 0;

        if (forcedHere || phase >= b.gridSamples)
        {
            // Subtracting keeps the fractional remainder, so the free-running grid does not drift.
            if (! forcedHere)
                phase -= b.gridSamples;

            decide (b);
        }

        gate += ((active ? 1.0f : 0.0f) - gate) * b.gateCoeff;

        if (gate < kGateFloor)
            continue;

        const double length = (double) sliceLength;
        const double q = reverse ? (length - 1.0) - readPos : readPos;
        // Zero at the start of a pass and 0.5 at 48 samples in, which hides the jump from the
        // slice's end to its start.
        const auto fade = (float) std::min ((length - readPos) / kLoopFadeSamples, std::min (readPos / kLoopFadeSamples, 1.0));

        const int i = (int) q;
        const auto frac = (float) (q - (double) i);
        const int k0 = (i + sliceStart) % ringLength;
        const int k1 = k0 + 1 == ringLength ? 0 : k0 + 1;

        const float wetL = (ringL[(std::size_t) k0] + (ringL[(std::size_t) k1] - ringL[(std::size_t) k0]) * frac) * fade;
        const float wetR = (ringR[(std::size_t) k0] + (ringR[(std::size_t) k1] - ringR[(std::size_t) k0]) * frac) * fade;

        readPos += ratio;

        if (readPos >= length)
            readPos -= length;

        left[j] = mixDryWet (left[j], wetL, gate * b.mix);
        right[j] = mixDryWet (right[j], wetR, gate * b.mix);
    }
}

} // namespace tvl
