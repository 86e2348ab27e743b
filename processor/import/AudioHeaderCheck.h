#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Most channels and the highest rate an import accepts; a file's header is outside input, and
    these bound what one import may allocate and analyse, far above anything a real recording
    announces. */
inline constexpr int kMaxImportChannels = 64;
inline constexpr int kMaxImportSampleRate = 384000;

/**
    Checks a WAV (RIFF or RF64) or AIFF header before the framework's readers see it, whose
    arithmetic and allocations trust it: every chunk lies inside the file (the data chunk may be
    cut short), and each format chunk has 1 to 64 channels, a rate of 1 to 384000 Hz, a sample
    size the readers support and, for WAV, a block alignment that matches them.

    Returns nothing when a WAV or AIFF header fails; otherwise the most sample frames the file's
    bytes can hold (WAV and AIFF), or no limit for other formats, which their own readers check.
    Reads from the stream's start; blocks on I/O.
*/
std::optional<juce::int64> checkAudioHeader (juce::InputStream& in);
