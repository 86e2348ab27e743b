#pragma once

#include "engine/wavetable/Wavetable.h"

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace osctesting
{
/** sin (2 pi turns) in double precision, the reference for reads of a sine frame. */
inline double sinTurns (double turns)
{
    return std::sin (2.0 * std::numbers::pi * turns);
}

/** A table whose frame f is a sine of amplitude `amplitudes[f]` (sine phase, so sample 0 is 0),
    the same at every mip level. The loudest frame peaks at 1 after the table's normalisation. */
inline std::shared_ptr<const tvl::Wavetable> sineFrames (const std::vector<double>& amplitudes)
{
    std::vector<std::vector<std::complex<double>>> spectra;

    for (double a : amplitudes)
        spectra.push_back ({ {}, { 0.0, -a } });

    return tvl::Wavetable::fromSpectra ("Sines", spectra);
}

/** One frame holding a unit sine. */
inline std::shared_ptr<const tvl::Wavetable> sineTable()
{
    return sineFrames ({ 1.0 });
}
}
