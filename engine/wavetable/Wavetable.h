#pragma once

#include <complex>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tvl
{

/** Samples in one frame (one cycle) at every mip level, and the size of the wavetable FFTs. */
inline constexpr int kFrameSize = 2048;

/** Floats stored per frame and mip level: one cycle plus a guard sample equal to sample 0. */
inline constexpr int kMipStride = kFrameSize + 1;

/** Mip levels per frame; level e holds harmonics 1 to 1024 >> e. */
inline constexpr int kNumMipLevels = 11;

/** The most frames an imported, morph-filled or built user table has. */
inline constexpr int kMaxFrames = 256;

/**
    A band-limited, immutable wavetable: every frame stored at 11 mip levels.

    `data` holds `frameCount` x `kNumMipLevels` blocks of `kMipStride` floats, frame after frame
    and within a frame level 0 to 10; see `blockOffset`. Sample 2048 of each block repeats
    sample 0, so interpolation between s and s + 1 never wraps. The table has no DC, and the
    loudest level-0 sample over all frames is 1 (unless the table is silent); the other levels
    share that scaling. Built only by `fromSpectra` and `fromCycles`, then read from any thread.
*/
class Wavetable
{
    struct CreationKey { explicit CreationKey() = default; };

public:
    /** Only for the factories below, through std::make_shared. */
    explicit Wavetable (CreationKey) {}

    std::string name;          ///< display name ("Basic Shapes", a file name, "User")
    int frameCount = 0;        ///< number of frames
    std::vector<float> data;   ///< frameCount x kNumMipLevels blocks of kMipStride floats

    /** Index in `data` of the block of `frame` at mip `level`. Audio thread. */
    static constexpr size_t blockOffset (int frame, int level) noexcept
    {
        return ((size_t) frame * kNumMipLevels + (size_t) level) * kMipStride;
    }

    /** The mip level whose highest harmonic stays at or below Nyquist for a phase advancing by
        `increment` cycles per sample; 0 for a zero, negative or non-finite increment. Audio thread. */
    static int levelFor (double increment) noexcept;

    /** Builds a table with one frame per spectrum; entry k of a spectrum is the complex
        amplitude of harmonic k (entry 0 is ignored, harmonic 1024 counts by its real part only).
        Message thread; allocates. */
    static std::shared_ptr<const Wavetable> fromSpectra (std::string name,
                                                         const std::vector<std::vector<std::complex<double>>>& spectra);

    /** Builds a table with one frame per time-domain cycle of any power-of-two length (other
        lengths give a silent frame). Message thread; allocates. */
    static std::shared_ptr<const Wavetable> fromCycles (std::string name,
                                                        const std::vector<std::vector<float>>& cycles);
};

} // namespace tvl
