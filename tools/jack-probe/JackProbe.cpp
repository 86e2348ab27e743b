// Records one JACK output port for a given time and prints what the end-to-end tests judge:
// the peak, the RMS level, whether every sample was finite, the pitch, the server's xruns, and
// how often the tone at that pitch started and broke its phase (NoteEvents.h).
// Usage: jack_probe SOURCE_PORT SECONDS
// The server is the one JACK_DEFAULT_SERVER names; the probe never starts a server of its own.

#include "NoteEvents.h"

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
    struct Capture
    {
        jack_client_t* client = nullptr;
        jack_port_t* port = nullptr;
        std::vector<float> samples;                 // sized before the client starts, never resized
        std::vector<size_t> gaps;                   // where cycles were skipped; room for one a cycle
        size_t numGaps = 0;                         // written by JACK's thread before numWritten
        jack_nframes_t nextCycleStart = 0;          // JACK's thread only
        std::atomic<size_t> numWritten { 0 };       // written by JACK's thread, read by main
        std::atomic<bool> recording { false };      // written by main, read by JACK's thread
        std::atomic<int> numXruns { 0 };
    };

    int process (jack_nframes_t numFrames, void* arg)
    {
        auto& capture = *static_cast<Capture*> (arg);

        if (! capture.recording.load (std::memory_order_acquire))
            return 0;

        const auto written = capture.numWritten.load (std::memory_order_relaxed);

        if (written == capture.samples.size())
            return 0;

        // A cycle that does not follow the last one recorded: the probe ran late and missed some.
        const auto cycleStart = jack_last_frame_time (capture.client);

        if (written > 0 && cycleStart != capture.nextCycleStart && capture.numGaps < capture.gaps.size())
            capture.gaps[capture.numGaps++] = written;

        capture.nextCycleStart = cycleStart + numFrames;

        const auto* in = static_cast<const float*> (jack_port_get_buffer (capture.port, numFrames));
        const auto toCopy = std::min ((size_t) numFrames, capture.samples.size() - written);
        std::copy (in, in + toCopy, capture.samples.begin() + (std::ptrdiff_t) written);
        capture.numWritten.store (written + toCopy, std::memory_order_release);
        return 0;
    }

    int countXrun (void* arg)
    {
        static_cast<Capture*> (arg)->numXruns.fetch_add (1, std::memory_order_relaxed);
        return 0;
    }

    // Fundamental of one window by the cumulative mean normalised difference (de Cheveigné and
    // Kawahara's YIN): the first dip below the threshold, refined by a parabola through its
    // neighbours. Taking the first dip, not the deepest, keeps a strong second harmonic from
    // halving the period. Returns 0 where no period is found.
    double estimatePitchHz (const float* x, int windowSize, int maxLag, double sampleRate)
    {
        std::vector<double> d ((size_t) maxLag + 1, 0.0);

        for (int lag = 1; lag <= maxLag; ++lag)
            for (int i = 0; i < windowSize; ++i)
            {
                const double diff = (double) x[i] - (double) x[i + lag];
                d[(size_t) lag] += diff * diff;
            }

        std::vector<double> normalised ((size_t) maxLag + 1, 1.0);
        double runningSum = 0.0;

        for (int lag = 1; lag <= maxLag; ++lag)
        {
            runningSum += d[(size_t) lag];
            normalised[(size_t) lag] = runningSum > 0.0 ? d[(size_t) lag] * lag / runningSum : 1.0;
        }

        constexpr double threshold = 0.15;
        constexpr int minLag = 2;

        for (int lag = minLag; lag < maxLag; ++lag)
        {
            if (normalised[(size_t) lag] >= threshold)
                continue;

            while (lag + 1 < maxLag && normalised[(size_t) lag + 1] < normalised[(size_t) lag])
                ++lag;

            const double a = normalised[(size_t) lag - 1], b = normalised[(size_t) lag], c = normalised[(size_t) lag + 1];
            const double curvature = a - 2.0 * b + c;
            const double offset = curvature > 0.0 ? 0.5 * (a - c) / curvature : 0.0;
            return sampleRate / ((double) lag + offset);
        }

        return 0.0;
    }

    // Median of the windows' pitches, so one window across a click or an edge cannot move it.
    double medianPitchHz (const std::vector<float>& samples, double sampleRate)
    {
        constexpr int windowSize = 2048;
        constexpr int maxLag = 1024;    // down to about 47 Hz at 48 kHz
        std::vector<double> pitches;

        for (size_t start = 0; start + windowSize + maxLag <= samples.size(); start += windowSize)
            if (const auto hz = estimatePitchHz (samples.data() + start, windowSize, maxLag, sampleRate); hz > 0.0)
                pitches.push_back (hz);

        if (pitches.empty())
            return 0.0;

        std::nth_element (pitches.begin(), pitches.begin() + (std::ptrdiff_t) pitches.size() / 2, pitches.end());
        return pitches[pitches.size() / 2];
    }

    bool waitForPort (jack_client_t* client, const char* name, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;

        while (jack_port_by_name (client, name) == nullptr)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }

        return true;
    }
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s SOURCE_PORT SECONDS\n", argv[0]);
        return 2;
    }

    const std::string source = argv[1];
    const double seconds = std::atof (argv[2]);

    jack_status_t status {};
    auto* client = jack_client_open ("quenvar_probe", JackNoStartServer, &status);

    if (client == nullptr)
    {
        std::fprintf (stderr, "jack_probe: no JACK server (status 0x%x)\n", (unsigned) status);
        return 1;
    }

    const double sampleRate = jack_get_sample_rate (client);
    const auto cycleFrames = (size_t) jack_get_buffer_size (client);

    Capture capture;
    capture.client = client;
    capture.samples.assign ((size_t) std::max (0.0, seconds * sampleRate), 0.0f);
    capture.gaps.assign (capture.samples.size() / std::max (cycleFrames, (size_t) 1) + 1, 0);
    capture.port = jack_port_register (client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback (client, process, &capture);
    jack_set_xrun_callback (client, countXrun, &capture);

    if (capture.port == nullptr || jack_activate (client) != 0)
    {
        std::fprintf (stderr, "jack_probe: could not start the client\n");
        jack_client_close (client);
        return 1;
    }

    if (! waitForPort (client, source.c_str(), std::chrono::seconds (10))
        || jack_connect (client, source.c_str(), jack_port_name (capture.port)) != 0)
    {
        std::fprintf (stderr, "jack_probe: could not connect %s\n", source.c_str());
        jack_client_close (client);
        return 1;
    }

    capture.recording.store (true, std::memory_order_release);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds + 5.0);

    while (capture.numWritten.load (std::memory_order_acquire) < capture.samples.size()
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

    jack_deactivate (client);
    const auto numCaptured = capture.numWritten.load (std::memory_order_acquire);
    jack_client_close (client);

    if (numCaptured < capture.samples.size())
    {
        std::fprintf (stderr, "jack_probe: captured only %zu of %zu frames\n", numCaptured, capture.samples.size());
        return 1;
    }

    double peak = 0.0, sumOfSquares = 0.0;
    bool finite = true;

    for (const float s : capture.samples)
    {
        finite = finite && std::isfinite (s);
        peak = std::max (peak, (double) std::abs (s));
        sumOfSquares += (double) s * (double) s;
    }

    const double rms = capture.samples.empty() ? 0.0 : std::sqrt (sumOfSquares / (double) capture.samples.size());
    const double pitch = finite ? medianPitchHz (capture.samples, sampleRate) : 0.0;
    capture.gaps.resize (capture.numGaps);
    const auto events = findNoteEvents (capture.samples, sampleRate, pitch, capture.gaps, cycleFrames);

    std::printf ("peak=%.6f rms=%.6f finite=%d pitch=%.2f xruns=%d onsets=%d breaks=%d\n",
                 peak, rms, finite ? 1 : 0, pitch, capture.numXruns.load(), events.numOnsets, events.numPhaseBreaks);
    return 0;
}
