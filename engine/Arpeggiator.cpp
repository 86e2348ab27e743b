/*
 * Turns held notes into a looping sequence and plays it on a beat grid. Key events edit the held
 * list and rebuild the sequence at once; `process` then finds the grid steps due in a span of
 * beats, and `playStep` ends the previous notes before it starts the next. Position survives a
 * rebuild, since the step index is wrapped to the current length at each step, so keys can change
 * mid-phrase.
 */
#include "engine/Arpeggiator.h"

#include "params/Divisions.h"
#include "params/ParamBlocks.h"

#include <algorithm>
#include <cmath>

namespace tvl
{

namespace
{
    constexpr int kMaxOctaves = 4;

    // Grid and gate times are compared as if this much later. The beat clocks are sums of
    // per-step spans, and their rounding would otherwise put a step that lies exactly on a
    // control-step boundary (every 1/16 at 120 bpm and 48 kHz) one control step early. A
    // ten-millionth of a beat is far below a sample at any usable tempo and rate.
    constexpr double kBeatTolerance = 1.0e-7;

    bool isLatched (const ArpContext& context) noexcept { return context.param (arpParam (ArpParam::latch)) > 0.5f; }
}

void Arpeggiator::noteOn (const ArpContext& context, int note, float velocity) noexcept
{
    // Counted before any early return so that the release of a duplicate or surplus note finds a
    // matching count. `note` indexes 128 entries unchecked, so it must lie in 0 to 127.
    ++downCounts[(size_t) note];

    if (isLatched (context) && keysDown == 0 && latchRestart)
    {
        latchRestart = false;
        held[0] = note;
        velocities[0] = velocity;
        heldCount = 1;
        keysDown = 1;
        buildSequence (context);
        restartPhrase();
        return;
    }

    ++keysDown;

    // A duplicate keeps its first place and velocity.
    if (std::find (held.begin(), held.begin() + heldCount, note) != held.begin() + heldCount)
        return;

    if (heldCount == kMaxArpHeld)
    {
        buildSequence (context);
        return;
    }

    const bool wasEmpty = heldCount == 0;
    held[(size_t) heldCount] = note;
    velocities[(size_t) heldCount] = velocity;
    ++heldCount;
    buildSequence (context);

    // Later keys join the running phrase without restarting it.
    if (wasEmpty)
        restartPhrase();
}

void Arpeggiator::noteOff (const ArpContext& context, int note) noexcept
{
    const int keysBefore = keysDown;
    keysDown = std::max (0, keysDown - 1);
    downCounts[(size_t) note] = std::max (0, downCounts[(size_t) note] - 1);

    if (isLatched (context))
    {
        // Tests the count before the decrement: 1 means this was the last key. The held list
        // stays, so the sequence plays on.
        if (keysBefore <= 1)
            latchRestart = true;

        return;
    }

    const auto end = held.begin() + heldCount;
    const auto it = std::find (held.begin(), end, note);

    if (it != end)
    {
        const auto index = it - held.begin();
        // Both arrays close the gap alike, keeping note and velocity paired: releasing 60 from 60,
        // 64, 67 leaves 64, 67.
        std::copy (it + 1, end, it);
        std::copy (velocities.begin() + index + 1, velocities.begin() + heldCount, velocities.begin() + index);
        --heldCount;
    }

    buildSequence (context);

    if (heldCount == 0)
        releaseSounding (context);
}

void Arpeggiator::dropReleasedKeys (const ArpContext& context) noexcept
{
    latchRestart = false;
    int kept = 0;

    for (int i = 0; i < heldCount; ++i)
    {
        if (downCounts[(size_t) held[(size_t) i]] > 0)
        {
            held[(size_t) kept] = held[(size_t) i];
            velocities[(size_t) kept] = velocities[(size_t) i];
            ++kept;
        }
    }

    // The engine calls this on every render with latch off, so the unchanged case skips the
    // rebuild.
    if (kept == heldCount)
        return;

    heldCount = kept;
    buildSequence (context);

    if (heldCount == 0)
        releaseSounding (context);
}

void Arpeggiator::buildSequence (const ArpContext& context) noexcept
{
    const auto mode = (ArpMode) (int) context.param (arpParam (ArpParam::mode));
    const int octaves = (int) context.param (arpParam (ArpParam::octaves));
    builtMode = (int) mode;
    builtOctaves = octaves;

    // Sorts a copy, because `held` must keep its arrival order and its pairing with `velocities`.
    auto notes = held;

    if (mode != ArpMode::order)
        std::sort (notes.begin(), notes.begin() + heldCount);

    if (mode == ArpMode::chord)
    {
        // Octaves are applied when a step plays.
        std::copy (notes.begin(), notes.begin() + heldCount, sequence.begin());
        length = heldCount;
        return;
    }

    length = 0;

    // Octave 0 is always built, so any held note gives a non-zero length, which the modulo in
    // `playStep` relies on. Notes 60 and 64 over two octaves give 60, 64, 72, 76; updown then
    // appends 72, 64.
    for (int octave = 0; octave < kMaxOctaves && (octave == 0 || octaves > octave); ++octave)
        for (int k = 0; k < heldCount && length < kMaxArpSequence; ++k)
            sequence[(size_t) length++] = std::min (notes[(size_t) k] + 12 * octave, 127);

    // The way back down repeats neither the top nor the bottom note.
    if (mode == ArpMode::updown && length >= 3 && length < kMaxArpSequence)
        for (int k = length - 2; k >= 1 && length < kMaxArpSequence; --k)
            sequence[(size_t) length++] = sequence[(size_t) k];

    if (mode == ArpMode::down)
        std::reverse (sequence.begin(), sequence.begin() + length);
}

void Arpeggiator::process (const ArpContext& context, double beatFrom, double beatTo) noexcept
{
    const double stepBeats = (double) lfoDivision ((int) context.param (arpParam (ArpParam::div))) * 4.0;
    const double swing = context.param (arpParam (ArpParam::swing));

    if (noteOffBeat >= 0.0 && beatTo > noteOffBeat + kBeatTolerance)
        releaseSounding (context);

    if (length == 0)
        return;

    // Step `first` starts at or before `beatFrom`, but swing may delay it into this span; the one
    // after may start inside it.
    const auto first = (std::int64_t) std::floor (beatFrom / stepBeats);

    for (auto i = first; i <= first + 1; ++i)
    {
        double t = (double) i * stepBeats;

        // Odd steps come late: with 0.25-beat steps and swing 0.5, step 1 moves from beat 0.25 to
        // 0.375.
        if ((i & 1) != 0)
            t += swing * stepBeats;

        const double shifted = t + kBeatTolerance;

        // If rounding makes `beatTo` a hair under 0.25, the step at 0.25 waits for the next span,
        // which begins there.
        if (shifted < beatFrom || shifted >= beatTo || i == lastStep)
            continue;

        playStep (context, i, t, stepBeats);
    }
}

void Arpeggiator::playStep (const ArpContext& context, std::int64_t index, double stepBeat, double stepBeats) noexcept
{
    lastStep = index;
    // A gate longer than the step is cut here; otherwise `sounding` would be overwritten and the
    // old notes never ended.
    releaseSounding (context);

    const auto mode = (ArpMode) (int) context.param (arpParam (ArpParam::mode));
    const int octaves = (int) context.param (arpParam (ArpParam::octaves));

    if ((int) mode != builtMode || octaves != builtOctaves)
        buildSequence (context);

    // The oldest held note sets the velocity for whichever notes the step plays.
    const float velocity = velocities[0];

    if (mode == ArpMode::chord)
    {
        // Chord mode steps through octaves instead of notes; the clamp keeps the divisor at least
        // 1.
        stepIndex = (stepIndex + 1) % std::clamp (octaves, 1, kMaxOctaves);
        soundingCount = std::min (length, kMaxArpSounding);

        for (int k = 0; k < soundingCount; ++k)
            sounding[(size_t) k] = std::min (sequence[(size_t) k] + 12 * stepIndex, 127);
    }
    else
    {
        // Starting from -1, the first step plays entry 0.
        stepIndex = (stepIndex + 1) % length;
        const int position = mode == ArpMode::random ? (int) (context.rng.next() % (std::uint32_t) length) : stepIndex;
        sounding[0] = sequence[(size_t) position];
        soundingCount = 1;
    }

    for (int k = 0; k < soundingCount; ++k)
        context.voices.voiceOn (sounding[(size_t) k], velocity);

    // Measured from the swung grid beat, not the control step's start: beat 2.25, gate 0.5 and
    // 0.25-beat steps end at 2.375.
    noteOffBeat = stepBeat + (double) context.param (arpParam (ArpParam::gate)) * stepBeats;
}

void Arpeggiator::releaseSounding (const ArpContext& context) noexcept
{
    // Works from the notes actually started, so a sequence rebuilt meanwhile cannot leave one
    // hanging. A repeated call does nothing.
    for (int k = 0; k < soundingCount; ++k)
        context.voices.voiceOff (sounding[(size_t) k]);

    soundingCount = 0;
    noteOffBeat = -1.0;
}

void Arpeggiator::clear (const ArpContext& context) noexcept
{
    releaseSounding (context);
    heldCount = 0;
    keysDown = 0;
    downCounts.fill (0);
    length = 0;
    latchRestart = false;
}

void Arpeggiator::restartPhrase() noexcept
{
    // With the transport stopped, beat 0 is a grid step, so the first note plays in the next
    // `process` call; resetting `lastStep` lets step 0 play again.
    stepIndex = -1;
    freeBeat = 0.0;
    lastStep = -1;
}

} // namespace tvl
