#include "engine/wavetable/WavetableBank.h"

#include "engine/wavetable/CycleSpectrum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <future>
#include <numbers>

namespace tvl
{

namespace
{
    using Complex = std::complex<double>;
    using Spectrum = std::vector<Complex>;

    constexpr int kHarmonics = kFrameSize / 2;
    constexpr double kPi = std::numbers::pi;

    // Harmonic k in sine phase with amplitude a contributes a x sin (2 pi k n / 2048).
    Complex sineAmplitude (double a) { return Complex (0.0, -a); }

    Spectrum emptySpectrum() { return Spectrum ((size_t) kHarmonics + 1); }

    std::shared_ptr<const Wavetable> makeBasicShapes()
    {
        constexpr double triangleScale = 0.8105694691387022;   // 8 / pi^2
        constexpr double sawScale = 0.6366197723675814;        // 2 / pi
        constexpr double squareScale = 1.2732395447351628;     // 4 / pi

        Spectrum sine = emptySpectrum(), triangle = emptySpectrum(), saw = emptySpectrum(), square = emptySpectrum();
        sine[1] = sineAmplitude (1.0);

        for (int k = 1; k <= kHarmonics; ++k)
        {
            const double kd = (double) k;
            const bool odd = (k % 2) == 1;

            saw[(size_t) k] = sineAmplitude (odd ? sawScale / kd : -sawScale / kd);

            if (odd)
            {
                const double sign = (k % 4) == 1 ? 1.0 : -1.0;
                triangle[(size_t) k] = sineAmplitude (sign * (triangleScale / (kd * kd)));
                square[(size_t) k] = sineAmplitude (squareScale / kd);
            }
        }

        return Wavetable::fromSpectra ("Basic Shapes", { sine, triangle, saw, square });
    }

    // A saw spectrum cut off after harmonic F = 1024^(n/31), the partial above the cut faded in.
    std::shared_ptr<const Wavetable> makeHarmonicSweep()
    {
        constexpr int numFrames = 32;
        std::vector<Spectrum> spectra;

        for (int n = 0; n < numFrames; ++n)
        {
            const double cutoff = std::exp ((double) n * std::log (1024.0) / (double) (numFrames - 1));
            Spectrum spectrum = emptySpectrum();

            for (int k = 1; k <= kHarmonics; ++k)
            {
                const double gain = std::clamp (cutoff - (double) k + 1.0, 0.0, 1.0);
                spectrum[(size_t) k] = sineAmplitude (gain / (double) k);
            }

            spectra.push_back (std::move (spectrum));
        }

        return Wavetable::fromSpectra ("Harmonic Sweep", spectra);
    }

    // Fourier series of a pulse high from phase 0 to the duty d, without its DC.
    std::shared_ptr<const Wavetable> makePulseWidth()
    {
        constexpr int numFrames = 64;
        std::vector<Spectrum> spectra;

        for (int n = 0; n < numFrames; ++n)
        {
            const double duty = (double) n * -0.48 / (double) (numFrames - 1) + 0.5;
            Spectrum spectrum = emptySpectrum();

            for (int k = 1; k <= kHarmonics; ++k)
            {
                const double kd = (double) k;
                const double amplitude = (2.0 / (kPi * kd)) * std::sin (kPi * kd * duty);
                const double phase = -kPi * kd * duty;
                spectrum[(size_t) k] = Complex (amplitude * std::cos (phase), amplitude * std::sin (phase));
            }

            spectra.push_back (std::move (spectrum));
        }

        return Wavetable::fromSpectra ("Pulse Width", spectra);
    }

    // Three formant bumps over a 1 / sqrt (k) slope, on a 110 Hz fundamental.
    std::shared_ptr<const Wavetable> makeVowels()
    {
        constexpr std::array<std::array<double, 3>, 5> formantsHz { { { 730.0, 1090.0, 2440.0 },
                                                                      { 530.0, 1840.0, 2480.0 },
                                                                      { 270.0, 2290.0, 3010.0 },
                                                                      { 570.0, 840.0, 2410.0 },
                                                                      { 300.0, 870.0, 2240.0 } } };

        const auto bumpDenominator = [] (double f, double centreHz, double widthHz)
        {
            const double x = (f - centreHz) / widthHz;
            return 1.0 + x * x;
        };

        std::vector<Spectrum> spectra;

        for (const auto& formants : formantsHz)
        {
            Spectrum spectrum = emptySpectrum();

            for (int k = 1; k <= kHarmonics; ++k)
            {
                const double f = 110.0 * (double) k;
                const double envelope = 1.0 / bumpDenominator (f, formants[0], 90.0)
                                      + 0.5 / bumpDenominator (f, formants[1], 110.0)
                                      + 0.3 / bumpDenominator (f, formants[2], 160.0);
                spectrum[(size_t) k] = sineAmplitude (envelope / std::sqrt ((double) k));
            }

            spectra.push_back (std::move (spectrum));
        }

        return Wavetable::fromSpectra ("Vowels", spectra);
    }

    /*  A hard-synced saw, running 1 to 8 times per cycle. Built in the time domain at 16 times
        the frame size, so the transform keeps every harmonic up to 1024 and the mip levels
        band-limit the sync jumps. This is fromCycles on the 64 float cycles, made one cycle at
        a time in one buffer instead of holding 8 MB of them. */
    std::shared_ptr<const Wavetable> makeSyncSweep()
    {
        constexpr int numFrames = 64;
        constexpr int cycleLength = 32768;
        std::vector<Spectrum> spectra;
        std::vector<Complex> cycle;

        for (int n = 0; n < numFrames; ++n)
        {
            const double ratio = (double) (7 * n) / (double) (numFrames - 1) + 1.0;
            cycle.resize ((size_t) cycleLength);

            for (int j = 0; j < cycleLength; ++j)
            {
                // x is never negative, so truncation is its floor, without a libm call per sample.
                const double x = (double) j * ratio / (double) cycleLength;
                const float saw = (float) (2.0 * (x - (double) (long long) x) - 1.0);
                cycle[(size_t) j] = Complex ((double) saw, 0.0);
            }

            spectra.push_back (cycleToSpectrum (cycle));
        }

        return Wavetable::fromSpectra ("Sync Sweep", spectra);
    }
}

WavetableBank::WavetableBank()
{
    // The tables are independent: built side by side, the first engine waits about as long as
    // the largest takes rather than the sum of all five. Where no thread can be started, a
    // table is built here when asked for.
    using Maker = std::shared_ptr<const Wavetable> (*)();
    constexpr std::array<Maker, kNumBuiltinTables> makers { makeBasicShapes, makeHarmonicSweep, makePulseWidth,
                                                            makeVowels, makeSyncSweep };
    std::array<std::future<std::shared_ptr<const Wavetable>>, kNumBuiltinTables> building;

    for (size_t i = 0; i < makers.size(); ++i)
        building[i] = std::async (std::launch::async | std::launch::deferred, makers[i]);

    tables.reserve ((size_t) kNumBuiltinTables);

    for (auto& table : building)
        tables.push_back (table.get());
}

std::shared_ptr<const Wavetable> WavetableBank::get (int index) const noexcept
{
    return tables[(size_t) std::clamp (index, 0, (int) tables.size() - 1)];
}

} // namespace tvl
