#pragma once

#include "engine/EngineConstants.h"
#include "engine/voice/FilterDesign.h"

#include <array>
#include <vector>

namespace tvl
{

/** The voice filter's response; the values are the choice indices of "flt_type" and "flt2_type". */
enum class FilterType
{
    svf_lp = 0,
    svf_bp = 1,
    svf_hp = 2,
    svf_notch = 3,
    ladder_lp24 = 4,
    ladder_lp12 = 5,
    comb = 6,
    formant = 7
};

/** What a filter's response to a small sine depends on: the settings of `Filter::set`, drive
    aside, and the mix of `Filter::processBlock`. */
struct FilterSettings
{
    FilterType type = FilterType::svf_lp;
    float cutoffHz = 1000.0f;
    float resonance = 0.0f;
    float mix = 1.0f;
    float sampleRate = 48000.0f;
};

/**
    The stereo voice filter: a state-variable filter (low-, band-, high-pass, notch), a 24 or
    12 dB ladder low-pass, a feedback comb or a three-band formant filter, each behind a tanh drive.

    A voice calls `set` once per control step with that step's modulated values, then runs the
    step's samples through `processBlock` (or `process`, sample by sample, left before right).
    Memories survive a change of type, so a new structure starts from whatever they hold. A value
    outside the eight types runs the state-variable low-pass.
*/
class Filter
{
public:
    /** Sizes both comb lines for the rate (int (rate / 15) + 4 samples) and clears all state.
        Message thread; allocates. */
    void prepare (const ProcessSpec& spec);

    /** Clears the memories and comb lines and rewinds the comb; the coefficients stay. Audio thread. */
    void reset() noexcept;

    /** Sets the coming step: cutoff clamped to 10 Hz .. 0.49 * sampleRate, resonance to 0..1,
        drive left as given. The coefficients are designed when the step runs, where
        `processBlocks` designs those of all its lane filters at once. Audio thread. */
    void set (FilterType newType, float newCutoffHz, float newResonance, float newDrive, float newSampleRate) noexcept;

    /** Filters one sample of channel 0 (left) or 1 (right). The comb advances its shared write
        position on channel 1, so channel 1 must follow channel 0 at each sample; a comb used
        before `prepare` has no line and returns 0. Audio thread. */
    float process (int channel, float x) noexcept;

    /** Filters numSamples of both channels in place, each sample becoming x + (filtered - x) * mix;
        the same result as calling `process` for left, then right, at each sample. Audio thread. */
    void processBlock (float* left, float* right, int numSamples, float mix) noexcept;

    /** Runs one step of several filters in place, bit for bit as if each ran
        `processBlock (lefts[i], rights[i], numSamples, mixes[i])`: the ladder and state-variable
        types design and run side by side in lanes, the comb and formant filters one by one.
        Audio thread. */
    static void processBlocks (Filter* const* filters, float* const* lefts, float* const* rights,
                               const float* mixes, int count, int numSamples) noexcept;

    /** out[i] = fastTanh (in[i] * gain) * outputGain for n samples, the drive stage in lanes, bit
        for bit as sample by sample. Audio thread. */
    static void driveSamples (const float* in, float* out, int n, const DriveCoeffs& drive) noexcept;

    /** The gain `processBlock` gives a sine of hz once it has settled, in a filter prepared for
        and set to settings at drive 0, at levels the tanh stages pass unbent: |mix H + 1 - mix|
        of the filter's linear response H, from the coefficients it designs for itself. The
        ladder's feedback turns unstable above 4 (resonance 0.95), where the real filter rings,
        bounded by its tanh, and this gives the linear response's figure. 0 at and above half the
        sample rate, where no sine exists. Any thread. */
    static float gainAt (const FilterSettings& settings, float hz) noexcept;

    /** The type of the last `set`. */
    FilterType getType() const noexcept { return type; }

    /** Samples in each comb line; 0 before `prepare`. */
    int getCombLineLength() const noexcept { return (int) combLines[0].size(); }

private:
    /** One channel's memories. */
    struct Memories
    {
        float s1 = 0.0f, s2 = 0.0f;                     // state-variable integrators
        std::array<float, 4> z {};                      // ladder stages
        float combDamping = 0.0f;                       // one-pole in the comb's feedback path
        std::array<float, 3> formant1 {}, formant2 {};  // formant bands' integrators
    };

    /** Everything `set` designs; a block copies it into a local. */
    struct Coeffs
    {
        SvfCoeffs svf;
        LadderCoeffs ladder;
        DriveCoeffs drive;
        CombCoeffs comb;
        FormantCoeffs formant;
    };

    struct LanePass;

    /** Designs the coefficients of the last set, for the type of the last set. */
    void design() noexcept;

    /** Designs type's coefficients into c for a cutoff clamped to 10 Hz .. 0.49 * sampleRate and
        a resonance clamped to 0..1; the other types' stay as they were. */
    static void designType (Coeffs& c, FilterType type, float cutoffHz, float resonance, float sampleRate,
                            int combLength) noexcept;

    /** Designs unless the coefficients already follow the last set. */
    void designIfChanged() noexcept
    {
        if (! designed)
            design();
    }

    template <FilterType kind>
    static float tick (float x, Memories& m, const Coeffs& c) noexcept;

    float combSample (int channel, float x) noexcept;

    template <FilterType kind, bool driven>
    void runBlock (float* left, float* right, int numSamples, float mix) noexcept;

    template <bool driven>
    void runCombBlock (float* left, float* right, int numSamples, float mix) noexcept;

    template <bool driven>
    void dispatchBlock (float* left, float* right, int numSamples, float mix) noexcept;

    // settings, as given to the last set
    FilterType type = FilterType::svf_lp;
    float cutoffHz = 1000.0f;
    float resonance = 0.0f;
    float drive = 0.0f;
    float sampleRate = 48000.0f;

    // derived coefficients: the drive's always follow the settings, the others once designed is set
    Coeffs coeffs;
    bool designed = false;

    // state
    std::array<Memories, 2> memories;
    std::array<std::vector<float>, 2> combLines;
    int combWrite = 0;
};

} // namespace tvl
