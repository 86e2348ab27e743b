#pragma once

#include "engine/wavetable/WavetableData.h"

#include <string>
#include <vector>

/** Turning a mono recording into 2048-sample wavetable frames. Every builder ends with
    `normalise`. All of it runs on the message thread and allocates. */
namespace tvl::wtimport
{

/** The pitch period of x[0..n) in samples (YIN), searched between 2000 Hz and 35 Hz; 0 when
    no pitch is found (also for a sample rate that is not a positive number). */
double detectPeriod (const float* x, int n, double sampleRate);

/** Cuts `samples` into whole frames of `frameSize` samples (at most `kMaxFrames`), each
    resampled to 2048 samples unless it already has that length. A size below 1 counts as 1. */
WavetableData fromFramedAudio (const std::string& name, const std::vector<float>& samples, int frameSize);

/** Removes each frame's mean, then scales all frames by one factor so the loudest peaks at 1;
    frames quieter than 1e-6 are left as they are. */
void normalise (WavetableData& data);

/** The whole input resampled as one cycle; no frames for an empty input. */
WavetableData fromSingleCycle (const std::string& name, const std::vector<float>& samples);

/** `frameCount` pitch-synchronous cycles taken from 60 ms windows spread across the sound; one
    cycle of the whole sound when it is shorter than a window; none when frameCount is below 1. */
WavetableData fromSample (const std::string& name, const std::vector<float>& samples, double sampleRate, int frameCount);

/** Chooses framed audio (by `frameSizeHint`, or whole 2048-sample frames), a single cycle or
    64 detected cycles for a recording; `frameSizeHint` is 0 when the file announces none. */
WavetableData autoImport (const std::string& name, const std::vector<float>& samples, double sampleRate, int frameSizeHint);

} // namespace tvl::wtimport
