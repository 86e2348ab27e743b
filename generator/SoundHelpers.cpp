/*
 * Adjusts a filter cutoff to a genre's darkness and matches a free LFO rate to a tempo division,
 * both by pure calculation.
 */
#include "generator/SoundHelpers.h"

#include <algorithm>
#include <cmath>

namespace tvl::gen
{

double darkCutoff (double hz, double darkness)
{
    // Darkness 0 raises the cutoff by about 1.41, one third leaves it unchanged, and 1 halves it.
    const double gain = std::exp2 (darkness * -1.5 + 0.5);
    const double cutoff = gain * hz;
    return cutoff > 80.0 ? cutoff : 80.0;
}

const char* nearestDivision (double rateHz, double bpm)
{
    struct Candidate { double beats; const char* id; };

    // Not sorted by length: the 1/4 triplet is tried before the dotted 1/8, which decides their ties.
    static constexpr Candidate candidates[] {
        { 16.0, "4bar" }, { 8.0, "2bar" }, { 4.0, "1bar" }, { 2.0, "1_2" }, { 1.5, "1_4d" }, { 1.0, "1_4" },
        { 0.6666666666666666, "1_4t" }, { 0.75, "1_8d" }, { 0.5, "1_8" }, { 0.3333333333333333, "1_8t" },
        { 0.25, "1_16" }, { 0.16666666666666666, "1_16t" }, { 0.125, "1_32" }
    };

    const double beatsPerSecond = bpm / 60.0;
    // At 120 bpm a rate of 0.5 Hz gives 2 / 0.5 = 4 beats, which is "1bar".
    const double cycleBeats = beatsPerSecond / std::max (0.01, rateHz);

    const char* best = "1_4";
    double bestError = 1e9;

    for (const auto& c : candidates)
    {
        // The logarithm makes half as long and twice as long equally far off. At 0 bpm each error
        // is infinite, so "1_4" stays.
        const double error = std::abs (std::log (c.beats / cycleBeats));

        if (error < bestError)
            best = c.id;

        bestError = std::min (error, bestError);
    }

    return best;
}

} // namespace tvl::gen
