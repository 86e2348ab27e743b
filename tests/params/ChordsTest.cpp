/*
 * Tests the chord tables, the chords built on scale degrees, and keyChord, which turns one played
 * note into the notes to sound. The helper playKeyChord wraps keyChord's output buffer in a
 * vector, so each case compares the exact notes and their count.
 */
#include "params/Chords.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace
{
    std::vector<int> playKeyChord (int note, int key, int scale, ChordSize size, bool white, int spread, int maxNotes = 8)
    {
        // The buffer holds 8 notes, so maxNotes must not be larger. Only the n notes that keyChord
        // reports are returned.
        int out[8] {};
        const int n = keyChord (note, key, scale, size, white, spread, out, maxNotes);
        return { out, out + n };
    }

    using V = std::vector<int>;
}

TEST (Chords, TablesClampTheirIndex)
{
    EXPECT_EQ (chordIntervals (-3), (V { 0, 4, 7 }));
    EXPECT_EQ (chordIntervals (20), (V { 0, 7, 14, 21 }));
    EXPECT_EQ (chordIntervals (10), (V { 0, 3, 7, 10, 14, 17 }));
    EXPECT_EQ (scaleIntervals (9), (V { 0, 2, 4, 5, 7, 9, 10 }));
    EXPECT_EQ (scaleIntervals (-1), (V { 0, 2, 4, 5, 7, 9, 11 }));
}

TEST (Chords, DegreeChordsStackScaleThirdsWithWrappedDegrees)
{
    struct Case { int scale, degree; ChordSize size; V intervals; };
    // Degrees wrap by 7 in both directions: 8 is degree 1, and both -1 and -15 are degree 6.
    const Case cases[] {
        { 0, 6, ChordSize::ninth, { 0, 3, 6, 10, 13 } },
        { 0, -1, ChordSize::triad, { 0, 3, 6 } },
        { 0, 8, ChordSize::triad, { 0, 3, 7 } },
        { 0, -15, ChordSize::triad, { 0, 3, 6 } },
        { 2, 2, ChordSize::seventh, { 0, 4, 8, 11 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (degreeChord (c.scale, c.degree, c.size), c.intervals) << c.degree;
}

TEST (Chords, DegreeRootPitchClasses)
{
    // In A minor the third degree is 9 + 3 = 12, which wraps to pitch class 0.
    EXPECT_EQ (degreeRootPc (9, 1, 2), 0);
    EXPECT_EQ (degreeRootPc (11, 0, 6), 10);
    EXPECT_EQ (degreeRootPc (0, 0, -1), 11);
    EXPECT_EQ (degreeRootPc (-1, 0, 0), 11);
}

TEST (Chords, KeyChordsFollowKeyScaleWhiteKeysAndSpread)
{
    struct Case { int note, key, scale; ChordSize size; bool white; int spread; int maxNotes; V notes; };
    // With white on, white keys count degrees from C whatever the key is, so E in D major plays
    // the third degree, F#. Spread moves every second tone by that many octaves: 64 and 71 become
    // 76 and 83 at spread 1. Tones above 127 are dropped, so 124 keeps two of its four, and at
    // spread -1 the middle tone 5 falls to -7 and is dropped too.
    const Case cases[] {
        { 60, 9, 1, ChordSize::triad, false, 0, 8, { 60, 64, 67 } },          // C4 in A minor
        { 61, 9, 1, ChordSize::triad, false, 0, 8, { 60, 64, 67 } },          // black key plays the tone below
        { 60, 9, 1, ChordSize::triad, true, 0, 8, { 57, 60, 64 } },           // white C plays A minor's first degree
        { 62, 9, 1, ChordSize::triad, true, 0, 8, { 59, 62, 65 } },
        { 64, 2, 0, ChordSize::triad, true, 0, 8, { 66, 69, 73 } },
        { 71, 5, 0, ChordSize::triad, true, 0, 8, { 76, 79, 82 } },
        { 60, 0, 0, ChordSize::seventh, false, 1, 8, { 60, 76, 67, 83 } },
        { 60, 0, 0, ChordSize::ninth, false, 2, 8, { 60, 88, 67, 95, 74 } },
        { 124, 0, 0, ChordSize::seventh, false, 0, 8, { 124, 127 } },
        { 60, 0, 0, ChordSize::seventh, false, 0, 2, { 60, 64 } },
        { 60, 0, 0, ChordSize::seventh, false, 0, 0, {} },
        { 2, 0, 0, ChordSize::triad, true, -1, 8, { 2, 9 } },                 // a tone below 0 is dropped
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        EXPECT_EQ (playKeyChord (c.note, c.key, c.scale, c.size, c.white, c.spread, c.maxNotes), c.notes);
    }
}
