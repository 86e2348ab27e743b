/*
 * Turns a played note into the notes of a chord that fits a key and scale, by stacking thirds on a
 * scale degree, and holds the tables of fixed shapes and scales. keyChord asks degreeForNote for a
 * degree and a root note, has degreeChordInto work out the intervals, then adds the two and drops
 * what falls outside the MIDI range. The tables are function-local statics, so the first call to
 * reach one pays for its allocation.
 */
#include "params/Chords.h"

#include <array>
#include <cstddef>

namespace tvl
{

namespace
{
    constexpr int kMaxDegreeChordNotes = 5;

    /** Remainder brought into 0..divisor-1, so negative degrees and pitches never index out of a table. */
    constexpr int wrap (int value, int divisor) noexcept
    {
        // C++ division truncates towards zero, so -1 % 12 is -1 here and becomes 11 below.
        const int r = value % divisor;
        return r < 0 ? r + divisor : r;
    }

    /** Division rounding towards minus infinity, the partner of wrap. */
    constexpr int floorDiv (int value, int divisor) noexcept
    {
        // Taking the remainder off first makes the division exact: -1 gives (-1 - 11) / 12 = -1,
        // where -1 / 12 would be 0.
        return (value - wrap (value, divisor)) / divisor;
    }

    template <typename Table>
    const std::vector<int>& clampedRow (const Table& table, int index)
    {
        const int last = (int) table.size() - 1;
        return table[(std::size_t) (index < 0 ? 0 : index > last ? last : index)];
    }

    int chordToneCount (ChordSize size) noexcept
    {
        switch (size)
        {
            case ChordSize::ninth:   return 5;
            case ChordSize::seventh: return 4;
            case ChordSize::triad:   break;
        }

        return 3;
    }

    /** Fixed-storage form of degreeChord, so note-on on the audio thread allocates nothing. */
    int degreeChordInto (int scale, int degree, ChordSize size, std::array<int, kMaxDegreeChordNotes>& out) noexcept
    {
        const auto& s = scaleIntervals (scale);
        const int r = wrap (degree, 7);
        const int n = chordToneCount (size);

        for (int k = 0; k < n; ++k)
        {
            // Position of the k-th stacked third; past 6 it runs into the next octave. Degree 4 of
            // major with k = 2 gives e = 8, so 12 + 2 - 7 = 7, a fifth.
            const int e = r + 2 * k;
            out[(std::size_t) k] = 12 * (e / 7) + s[(std::size_t) (e % 7)] - s[(std::size_t) r];
        }

        return n;
    }
}

const std::vector<int>& chordIntervals (int index)
{
    // Row order must match the chord_type choices in the parameter table, where index 1 is minor.
    static const std::vector<std::vector<int>> shapes {
        { 0, 4, 7 },       { 0, 3, 7 },          { 0, 2, 7 },          { 0, 5, 7 },
        { 0, 4, 7, 11 },   { 0, 3, 7, 10 },      { 0, 4, 7, 10 },      { 0, 4, 7, 11, 14 },
        { 0, 3, 7, 10, 14 }, { 0, 4, 7, 14 },    { 0, 3, 7, 10, 14, 17 }, { 0, 7, 12 },
        { 0, 12, 24 },     { 0, 7, 14, 21 }
    };

    return clampedRow (shapes, index);
}

const std::vector<int>& scaleIntervals (int index)
{
    static const std::vector<std::vector<int>> scales {
        { 0, 2, 4, 5, 7, 9, 11 },   // major
        { 0, 2, 3, 5, 7, 8, 10 },   // minor
        { 0, 2, 3, 5, 7, 8, 11 },   // harmonic minor
        { 0, 2, 3, 5, 7, 9, 10 },   // dorian
        { 0, 1, 3, 5, 7, 8, 10 },   // phrygian
        { 0, 2, 4, 6, 7, 9, 11 },   // lydian
        { 0, 2, 4, 5, 7, 9, 10 }    // mixolydian
    };

    return clampedRow (scales, index);
}

std::vector<int> degreeChord (int scale, int degree, ChordSize size)
{
    std::array<int, kMaxDegreeChordNotes> intervals {};
    const int n = degreeChordInto (scale, degree, size, intervals);
    return { intervals.begin(), intervals.begin() + n };
}

int degreeRootPc (int key, int scale, int degree)
{
    const auto& s = scaleIntervals (scale);
    return wrap (key + s[(std::size_t) wrap (degree, 7)], 12);
}

int degreeForNote (int note, int key, int scale, bool whiteKeys, int& root) noexcept
{
    // A black key takes the degree of the white key below it, so C# counts as C.
    static constexpr std::array<int, 12> whiteIndex { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    const auto& s = scaleIntervals (scale);

    if (whiteKeys)
    {
        const int degree = whiteIndex[(std::size_t) wrap (note, 12)];
        // Keys F# to B take the root an octave lower so the chord stays near the played key.
        root = 12 * floorDiv (note, 12) + key + s[(std::size_t) degree] - (key >= 6 ? 12 : 0);
        return degree;
    }

    const int f = wrap (note - key, 12);
    int degree = 0;

    // Offsets rise from 0, so the last one not above f wins: C# in C major has f = 1, keeps degree
    // 0 and gets C as root.
    for (int d = 1; d < 7; ++d)
        if (s[(std::size_t) d] <= f)
            degree = d;

    root = note - f + s[(std::size_t) degree];
    return degree;
}

int keyChord (int note, int key, int scale, ChordSize size, bool whiteKeys, int spread, int* out, int maxNotes) noexcept
{
    int root = 0;
    const int degree = degreeForNote (note, key, scale, whiteKeys, root);

    std::array<int, kMaxDegreeChordNotes> intervals {};
    const int n = degreeChordInto (scale, degree, size, intervals);

    if (n == 0 || maxNotes <= 0)
        return 0;

    int count = 0;

    for (int j = 0; j < n && count < maxNotes; ++j)
    {
        // With spread 1 a C major triad on 60 becomes 60, 76, 67, so the output is not sorted by
        // pitch.
        const int candidate = root + intervals[(std::size_t) j] + (j % 2 == 1 ? 12 * spread : 0);

        if (candidate >= 0 && candidate <= 127)
            out[count++] = candidate;
    }

    return count;
}

} // namespace tvl
