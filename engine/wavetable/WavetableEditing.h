#pragma once

#include "engine/wavetable/WavetableData.h"

#include <vector>

/** The wavetable editor's operations on 2048-sample frames. Harmonic amplitudes are listed from
    the fundamental up, in sample units (a sine of peak A has amplitude A). Message thread;
    they allocate. */
namespace tvl::wtimport
{

/** The amplitudes of harmonics 1 to `count` of a frame (padded or cut to 2048 samples); only
    the first 1023 can be non-zero, and a negative count gives none. */
std::vector<float> harmonics (const std::vector<float>& frame, int count);

/** A 2048-sample frame with harmonic i + 1 at `amplitudes[i]` in sine phase, for at most
    1023 harmonics. */
std::vector<float> fromHarmonics (const std::vector<float>& amplitudes);

/** Smooths a cycle with int (amount x 6) + 1 passes of a wrapping [1/4 1/2 1/4] kernel;
    a negative pass count does nothing. */
void smooth (std::vector<float>& frame, float amount);

/** Replaces the frames with `count` (2 to 256) frames morphing spectrally from the first frame
    to the last, then normalises them; a table without frames stays as it is. */
void morphFill (WavetableData& data, int count);

} // namespace tvl::wtimport
