#pragma once

#include "engine/dsp/Rng.h"
#include "engine/fx/FxContext.h"

#include <array>
#include <vector>

namespace tvl
{

/**
    Effect module 1: records into a four-second ring and, at every point of a tempo grid, decides
    by chance whether to replace the signal until the next grid point by a loop of the newest
    slice, possibly reversed or transposed.

    The grid follows the host's beat while the transport plays and a free-running sample clock
    otherwise. The decisions come from the module's own generator, seeded once and never
    reseeded, so they depend only on the parameters at the grid points, never on the audio.
    A 3 ms gate fades a repeat in and out, and every pass of the loop fades over 96 samples at
    both ends.
*/
class Fracture
{
public:
    /** Transpositions a repeat may pick, in semitones. */
    static constexpr std::array<float, 6> intervals { -12.0f, -7.0f, -5.0f, 5.0f, 7.0f, 12.0f };

    /** Stores the rate and sizes both rings to four seconds of silence, recording from the start.
        Message thread; allocates. */
    void prepare (float newSampleRate);

    /** Silences the rings and ends any repeat at once; the grid phase, slice and generator keep
        their state. Audio thread. */
    void reset() noexcept;

    /** Records and repeats n samples of both channels in place. Audio thread. */
    void process (float* left, float* right, int n, const FxContext& ctx) noexcept;

    /** True while the current grid step repeats a slice. */
    bool isRepeating() const noexcept { return active; }

    /** Grid steps counted modulo 16, for the step display. */
    int getStep() const noexcept { return step; }

private:
    struct Block
    {
        double gridSamples;
        int sliceSamples;
        float gateCoeff, chance, reverseChance, pitchChance, mix;
    };

    void decide (const Block& b) noexcept;

    // settings
    float sampleRate = 48000.0f;

    // state
    Rng rng;
    std::array<std::vector<float>, 2> rings;   // left, right
    int writePos = 0;                          // next recorded slot, shared by both rings
    double phase = 0.0;                        // samples since the last grid point
    int step = 0;
    bool active = false;
    int sliceStart = 0;
    int sliceLength = 1;
    double readPos = 0.0;                      // playback position within the slice
    double ratio = 1.0;                        // playback speed
    bool reverse = false;
    float gate = 0.0f;
};

} // namespace tvl
