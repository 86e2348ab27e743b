#pragma once

namespace tvl::gen
{

/** A cutoff darkened by a profile's darkness: max (80, hz * 2^(0.5 - 1.5 * darkness)). Draws nothing. */
double darkCutoff (double hz, double darkness);

/** The LFO division identifier whose length at bpm is nearest, on a log scale, to one cycle of rateHz;
    rates below 0.01 Hz count as 0.01 Hz, and a tie keeps the earlier candidate.
*/
const char* nearestDivision (double rateHz, double bpm);

} // namespace tvl::gen
