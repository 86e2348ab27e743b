#pragma once

#include <vector>

namespace tvl
{

/** Size of an in-key chord; equal to the "chord_size" choice index. */
enum class ChordSize : int
{
    triad = 0,
    seventh = 1,
    ninth = 2
};

/** Value of "chord_mode". */
enum class ChordMode : int
{
    in_key = 0,
    fixed = 1
};

/** Intervals of a fixed chord shape, in "chord_type" order; the index is clamped. */
const std::vector<int>& chordIntervals (int index);

/** The 7 offsets of a scale, in "chord_scale" order; the index is clamped. */
const std::vector<int>& scaleIntervals (int index);

/** Intervals of the stacked-thirds chord on a scale degree (degree taken mod 7). */
std::vector<int> degreeChord (int scale, int degree, ChordSize size);

/** Pitch class 0..11 of a degree's root in a key. */
int degreeRootPc (int key, int scale, int degree);

/** The degree a played note selects in a key and scale; writes the chord's root note into root.
    In white-key mode the white keys C to B play the degrees 1 to 7. Allocates nothing. */
int degreeForNote (int note, int key, int scale, bool whiteKeys, int& root) noexcept;

/** Writes the in-key chord for a played note into out (at most maxNotes, notes outside 0..127
    dropped) and returns the count. The second and fourth tones are raised by spread octaves.
    Allocates nothing once the tables are built (see warmUpParamTables). */
int keyChord (int note, int key, int scale, ChordSize size, bool whiteKeys, int spread, int* out, int maxNotes) noexcept;

} // namespace tvl
