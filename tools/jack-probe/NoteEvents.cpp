#include "NoteEvents.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace
{
    struct SineFit
    {
        double amplitude = 0.0;
        double phase = 0.0;   // radians, of the sine at the recording's first sample
        bool reliable = true; // no gap of the recording within a cycle
    };

    // Least-squares fit of a cos (w n) + b sin (w n) over one window, n counted from the start of
    // the recording, so a tone that runs on unbroken keeps one phase from window to window.
    SineFit fitSine (const std::vector<float>& samples, size_t start, size_t length, double w)
    {
        double cc = 0.0, ss = 0.0, cs = 0.0, xc = 0.0, xs = 0.0;

        for (size_t n = start; n < start + length; ++n)
        {
            const double c = std::cos (w * (double) n), s = std::sin (w * (double) n), x = samples[n];
            cc += c * c;
            ss += s * s;
            cs += c * s;
            xc += x * c;
            xs += x * s;
        }

        const double determinant = cc * ss - cs * cs;

        if (determinant <= 0.0)
            return {};

        const double a = (xc * ss - xs * cs) / determinant;
        const double b = (xs * cc - xc * cs) / determinant;
        return { std::hypot (a, b), std::atan2 (b, a) };
    }

    double wrapPhase (double radians)
    {
        return std::remainder (radians, 2.0 * std::numbers::pi);
    }

    double median (std::vector<double> values)
    {
        if (values.empty())
            return 0.0;

        std::nth_element (values.begin(), values.begin() + (std::ptrdiff_t) values.size() / 2, values.end());
        return values[values.size() / 2];
    }
}

NoteEvents findNoteEvents (const std::vector<float>& samples, double sampleRate, double pitchHz,
                           const std::vector<size_t>& gaps, size_t cycleFrames)
{
    if (pitchHz <= 0.0)
        return {};

    // Two periods at least, so the fit is well posed for low tones; 256 samples otherwise, short
    // enough to place a break within a cycle or two of the server.
    const double w = 2.0 * std::numbers::pi * pitchHz / sampleRate;
    const auto windowSize = std::max ((size_t) 256, (size_t) std::ceil (2.0 * sampleRate / pitchHz));
    std::vector<SineFit> fits;

    for (size_t start = 0; start + windowSize <= samples.size(); start += windowSize)
    {
        auto fit = fitSine (samples, start, windowSize, w);

        for (const auto gap : gaps)
            fit.reliable = fit.reliable && (start + windowSize + cycleFrames <= gap || gap + cycleFrames <= start);

        fits.push_back (fit);
    }

    // -60 dBFS: below it a window counts as silence.
    constexpr double silence = 0.001;
    std::vector<double> levels;

    for (const auto& fit : fits)
        if (fit.reliable && fit.amplitude > silence)
            levels.push_back (fit.amplitude);

    // Neighbours where the tone sounds at a tenth of its held level or more: a release tail or
    // an attack still has a well-defined phase there, silence has none.
    const double soundingLevel = 0.1 * median (levels);
    const auto bothSound = [&] (size_t k)
    {
        return fits[k - 1].reliable && fits[k].reliable
            && fits[k - 1].amplitude > soundingLevel && fits[k].amplitude > soundingLevel;
    };

    // An estimated pitch a little off turns the phase by the same small angle between every two
    // neighbours; their median takes that out.
    std::vector<double> advances;

    for (size_t k = 1; k < fits.size(); ++k)
        if (bothSound (k))
            advances.push_back (wrapPhase (fits[k].phase - fits[k - 1].phase));

    const double drift = median (advances);

    // A re-struck voice starts at a phase of its own: 0.1 radians is far above the fit's noise on
    // a clean tone (below 0.001); a restart that lands that close to the old phase (one in thirty)
    // goes unseen, but a key re-struck by a fault is re-struck many times. A level is compared
    // with the last reliable window's, so a gap at an attack hides no onset.
    constexpr double breakRadians = 0.1;
    constexpr double onsetRise = 1.25;
    NoteEvents events;
    bool inBreak = false, inOnset = false;
    std::optional<double> lastLevel;

    for (size_t k = 0; k < fits.size(); ++k)
    {
        if (k > 0)
        {
            const bool breaking = bothSound (k) && std::abs (wrapPhase (fits[k].phase - fits[k - 1].phase - drift)) > breakRadians;
            events.numPhaseBreaks += breaking && ! inBreak ? 1 : 0;
            inBreak = breaking;
        }

        if (! fits[k].reliable)
            continue;

        const auto level = fits[k].amplitude;
        const bool rising = lastLevel && level > silence && level >= onsetRise * *lastLevel;
        events.numOnsets += rising && ! inOnset ? 1 : 0;
        inOnset = rising;
        lastLevel = level;
    }

    return events;
}
