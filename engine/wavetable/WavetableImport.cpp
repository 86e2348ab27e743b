/*
 * Turns recorded samples into equally long, normalised wavetable frames. The automatic import
 * chooses between cutting the input into frames, treating it as one cycle, and following its pitch
 * through a series of windows. The pitch route skips the quiet start, detects a period in each
 * window, and cuts one cycle at a rising zero crossing. It carries the last good period from
 * window to window, and falls back to the single cycle when the sound is too short. Cycles of
 * other lengths meet in one cyclic resampler.
 */
#include "engine/wavetable/WavetableImport.h"

#include <algorithm>
#include <cmath>

namespace tvl::wtimport
{

namespace
{
    constexpr double kHighestPitchHz = 2000.0;
    constexpr double kLowestPitchHz = 35.0;
    constexpr double kPitchThreshold = 0.15;
    constexpr double kSmallestCurvature = 1e-12;
    constexpr float kOnsetFraction = 0.02f;
    constexpr double kWindowSeconds = 0.06;
    constexpr double kWindowSpread = 0.95;
    constexpr float kSnapshotFadeSamples = 64.0f;
    constexpr int kDetectedFrames = 64;
    constexpr float kSmallestPeak = 1e-6f;

    // A true modulo: the neighbour before index 0 is the cycle's last sample.
    int wrapIndex (int i, int length) noexcept
    {
        const int r = i % length;
        return r < 0 ? r + length : r;
    }

    /*  Catmull-Rom resampling of one cycle of `length` samples to a frame, the neighbours taken
        cyclically so the frame's end leads smoothly back into its start. */
    std::vector<float> resampleCycle (const float* cycle, int length)
    {
        std::vector<float> frame ((size_t) kFrameSize);

        for (int j = 0; j < kFrameSize; ++j)
        {
            // The position stays below `length`, which must be at least 1. With 1024 input
            // samples, j = 3 lands at 1.5: i = 1 and t = 0.5.
            const double position = (double) j * (double) length / (double) kFrameSize;
            const int i = (int) position;
            const float t = (float) (position - (double) i);

            const float p0 = cycle[wrapIndex (i - 1, length)];
            const float p1 = cycle[wrapIndex (i, length)];
            const float p2 = cycle[wrapIndex (i + 1, length)];
            const float p3 = cycle[wrapIndex (i + 2, length)];

            // At t = 0 this is exactly p1. The curve can overshoot its points: 0, 1, 1, 0 at t =
            // 0.5 gives 1.125, one reason to normalise after resampling.
            frame[(size_t) j] = p1 + 0.5f * t * ((p2 - p0)
                                                 + t * ((2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3)
                                                        + t * (3.0f * (p1 - p2) + p3 - p0)));
        }

        return frame;
    }

    /*  A cycle of the detected period, starting at the first rising zero crossing that leaves
        room for it in the window. */
    std::vector<float> cycleAtZeroCrossing (const float* window, int windowLength, double period)
    {
        // A window of 2880 samples and a period of 100.4 give a limit of 2778, which leaves 102
        // samples for the cycle of 100.
        const int limit = (windowLength - 2) - (int) period;
        int begin = 0;

        if (limit >= 1)
        {
            // Without a crossing the cycle starts at the limit, the latest start that still leaves
            // room. When the limit is below 1 the cycle nearly fills the window and starts at 0.
            begin = limit;

            for (int k = 0; k < limit; ++k)
            {
                // The first sample may be exactly zero but the next must be positive, so a stretch
                // of silence is not taken for a crossing. Starting on a rise keeps the phases of
                // neighbouring frames alike.
                if (window[k] <= 0.0f && window[k + 1] > 0.0f)
                {
                    begin = k;
                    break;
                }
            }
        }

        // The caller must have passed this period through `cycleFitsWindow`, as rounding can add a
        // sample: 100.5 becomes 101.
        return resampleCycle (window + begin, (int) std::lround (period));
    }

    /*  Whatever start the zero-crossing search picks, it leaves at least trunc (period) + 1
        samples, so a cycle of 1 to `windowLength` samples always stays inside the window. */
    bool cycleFitsWindow (double period, int windowLength) noexcept
    {
        const long length = std::lround (period);
        return length >= 1 && length <= windowLength;
    }

    // Without any pitch so far, the start of the window with its edges faded, not a gap.
    std::vector<float> fadedSnapshot (const float* window, int windowLength)
    {
        std::vector<float> frame ((size_t) kFrameSize, 0.0f);
        const int count = std::min (windowLength, kFrameSize);

        for (int i = 0; i < count; ++i)
        {
            // Sample 0 gets gain 0, sample 16 gets 16 / 64 = 0.25, and samples 64 to 1983 keep
            // their full level.
            const float fade = std::min (1.0f, (float) std::min (i, kFrameSize - 1 - i) / kSnapshotFadeSamples);
            frame[(size_t) i] = window[i] * fade;
        }

        return frame;
    }

    // A window longer than the sound means "too short" whatever its exact length; no rate, no window.
    int analysisWindowLength (double sampleRate, int n) noexcept
    {
        // The cap of n + 1 is applied in double, before the cast, so a huge rate cannot overflow
        // the int. At 48 kHz a sound of 1000 samples gets 1001, which makes the available room in
        // `fromSample` negative.
        const double length = kWindowSeconds * sampleRate;
        return length > 0.0 ? (int) std::min (length, (double) n + 1.0) : 0;
    }

    int soundStart (const std::vector<float>& samples) noexcept
    {
        float peak = 0.0f;

        for (float x : samples)
            peak = std::max (peak, std::abs (x));

        if (peak <= 0.0f)
            return 0;

        // A peak of 0.5 puts the onset at the first sample of 0.01 or more. The peak itself passes
        // the test, so the search finds an index inside the vector; silent or empty input has
        // already returned 0.
        const float threshold = kOnsetFraction * peak;
        const auto first = std::find_if (samples.begin(), samples.end(), [threshold] (float x) { return std::abs (x) >= threshold; });
        return (int) (first - samples.begin());
    }
}

// Compares the signal with itself shifted by each lag, takes the first lag where the two nearly
// match, and refines it between whole samples with a parabola.
double detectPeriod (const float* x, int n, double sampleRate)
{
    // Written as a negated comparison so that NaN is refused too.
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return 0.0;

    // Worked in double so a high rate cannot overflow before the limit by n / 2 applies.
    const double shortest = std::floor (sampleRate / kHighestPitchHz);
    const int minLag = shortest < 3.0 ? 2 : (int) std::min (shortest, (double) n);
    // At 48 kHz the lags run from 24 to 1371, provided n / 2 allows it; a shorter window loses the
    // lowest pitches first.
    const int maxLag = (int) std::min ((double) (n / 2), std::floor (sampleRate / kLowestPitchHz));

    if (maxLag <= minLag + 2)
        return 0.0;

    // The same number of pairs is compared at each lag, so the sums are comparable, and x[i + tau]
    // stays below n.
    const int overlap = n - maxLag;
    std::vector<double> normalised ((size_t) maxLag + 1, 1.0);
    double runningSum = 0.0;

    // Starts at lag 1 although the search starts at `minLag`, because the running sum needs the
    // shorter lags as well.
    for (int tau = 1; tau <= maxLag; ++tau)
    {
        double difference = 0.0;

        for (int i = 0; i < overlap; ++i)
        {
            const double delta = (double) x[i] - (double) x[i + tau];
            difference += delta * delta;
        }

        runningSum += difference;
        // Divides each difference by the mean of those so far: differences 4, 2, 0 give 1, 0.67
        // and 0. Silence gives 1 instead of 0 / 0, so it never looks like a pitch.
        normalised[(size_t) tau] = runningSum > 0.0 ? difference * (double) tau / runningSum : 1.0;
    }

    int tau = minLag;

    // Stops at the first lag under the threshold, not the deepest one, since multiples of the
    // period match as well and would give a lower octave.
    while (tau < maxLag && ! (normalised[(size_t) tau] < kPitchThreshold))
        ++tau;

    if (tau >= maxLag)
        return 0.0;

    // Walks down to the bottom of the dip. Stopping below `maxLag` keeps the right neighbour
    // inside the array, and a `minLag` of 2 or more does so for the left.
    while (tau + 1 < maxLag && normalised[(size_t) tau + 1] < normalised[(size_t) tau])
        ++tau;

    const double a = normalised[(size_t) tau - 1];
    const double b = normalised[(size_t) tau];
    const double c = normalised[(size_t) tau + 1];
    const double curvature = a - 2.0 * b + c;
    // With neighbours 0.12, 0.02 and 0.04 around lag 100, the curvature is 0.12 and the period 100
    // + 0.5 x 0.08 / 0.12 = 100.33. A flat dip keeps the whole lag, avoiding a division by almost
    // zero.
    const double period = std::abs (curvature) > kSmallestCurvature ? (double) tau + 0.5 * (a - c) / curvature
                                                                     : (double) tau;

    // The vertex can leave the searched lags (a pitch just above 2 kHz, or nearly collinear
    // neighbours throwing it far away); such a guess is no pitch.
    return period >= (double) minLag && period <= (double) maxLag ? period : 0.0;
}

WavetableData fromFramedAudio (const std::string& name, const std::vector<float>& samples, int frameSize)
{
    const size_t size = (size_t) std::max (frameSize, 1);
    // A last partial frame is dropped: 5000 samples at size 2048 give two frames and leave 904
    // unused. Input shorter than one frame gives none.
    const size_t numFrames = std::min (samples.size() / size, (size_t) kMaxFrames);

    WavetableData data { name, {} };
    data.frames.reserve (numFrames);

    for (size_t i = 0; i < numFrames; ++i)
    {
        const float* frame = samples.data() + i * size;

        if (size == (size_t) kFrameSize)
            data.frames.emplace_back (frame, frame + kFrameSize);
        else
            data.frames.push_back (resampleCycle (frame, (int) size));
    }

    normalise (data);
    return data;
}

void normalise (WavetableData& data)
{
    // One peak is shared by the whole table, so quiet frames stay quiet beside loud ones. It is
    // measured after the mean is removed, because that moves the peak.
    float peak = 0.0f;

    for (auto& frame : data.frames)
    {
        if (frame.empty())
            continue;

        double sum = 0.0;

        for (float x : frame)
            sum += (double) x;

        const float mean = (float) (sum / (double) frame.size());

        for (auto& x : frame)
        {
            x -= mean;
            peak = std::max (peak, std::abs (x));
        }
    }

    // A nearly silent table loses only its means; dividing by so small a peak would blow rounding
    // noise up to full level.
    if (peak > kSmallestPeak)
        for (auto& frame : data.frames)
            for (auto& x : frame)
                x /= peak;
}

WavetableData fromSingleCycle (const std::string& name, const std::vector<float>& samples)
{
    WavetableData data { name, {} };

    if (! samples.empty())
    {
        data.frames.push_back (resampleCycle (samples.data(), (int) samples.size()));
        normalise (data);
    }

    return data;
}

WavetableData fromSample (const std::string& name, const std::vector<float>& samples, double sampleRate, int frameCount)
{
    WavetableData data { name, {} };

    if (frameCount <= 0)
        return data;

    const int n = (int) samples.size();
    const int start = soundStart (samples);
    const int windowLength = analysisWindowLength (sampleRate, n);
    // One second at 48 kHz with no quiet start leaves 48000 - 2880 = 45120 start positions. The
    // spread of 0.95 uses 42864 of them, so 64 windows lie about 680 samples apart and overlap.
    const int available = n - windowLength - start;

    if (available < 1)
        return fromSingleCycle (name, { samples.begin() + start, samples.end() });

    const double span = (double) available * kWindowSpread;
    // A single frame would otherwise divide by zero; it takes the window at the onset.
    const int divisor = std::max (frameCount - 1, 1);
    double period = 0.0;
    data.frames.reserve ((size_t) frameCount);

    for (int o = 0; o < frameCount; ++o)
    {
        const float* window = samples.data() + start + (int) ((double) o * span / (double) divisor);
        const double detected = detectPeriod (window, windowLength, sampleRate);

        // A window without a pitch of its own reuses the last one found.
        if (detected > 0.0 && cycleFitsWindow (detected, windowLength))
            period = detected;

        // A reused period still fits, because the windows share one length. Only windows before
        // the first detected pitch become snapshots.
        data.frames.push_back (period > 0.0 ? cycleAtZeroCrossing (window, windowLength, period)
                                            : fadedSnapshot (window, windowLength));
    }

    normalise (data);
    return data;
}

WavetableData autoImport (const std::string& name, const std::vector<float>& samples, double sampleRate, int frameSizeHint)
{
    const size_t n = samples.size();

    // The announced size wins over the guesses below, provided the input holds at least one such
    // frame.
    if (frameSizeHint >= 1 && n >= (size_t) frameSizeHint)
        return fromFramedAudio (name, samples, frameSizeHint);

    if (n < (size_t) kFrameSize)
        return fromSingleCycle (name, samples);

    // 8192 samples pass as four frames, while 8193 go on to pitch detection. More than 256 frames
    // are also taken for a recording.
    if (n % kFrameSize == 0 && n / kFrameSize <= (size_t) kMaxFrames)
        return fromFramedAudio (name, samples, kFrameSize);

    if (n > (size_t) (2 * kFrameSize))
        return fromSample (name, samples, sampleRate, kDetectedFrames);

    // Only lengths from 2049 to 4095 get here, too short to be treated as a recording.
    return fromSingleCycle (name, samples);
}

} // namespace tvl::wtimport
