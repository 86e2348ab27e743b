/*
 * Tests the text shown for chords: a Roman numeral for the degree and a name built from root and
 * intervals. The chords come from degreeChord and degreeRootPc, so whole scales are checked from
 * the scale table through to the text, while the last test also passes hand-made intervals and
 * values outside the normal range. Roots are spelled with sharps throughout, so C minor's third
 * degree is D#.
 */
#include "params/ChordNames.h"
#include "params/Chords.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace
{
    struct Named { std::string numeral, name; };

    // Degrees count from 0. Numeral and name are built from the same intervals, so they cannot
    // describe different chords.
    Named nameDegree (int key, int scale, int degree, ChordSize size)
    {
        const auto intervals = degreeChord (scale, degree, size);
        return { romanNumeral (degree, intervals), chordName (degreeRootPc (key, scale, degree), intervals) };
    }

    // Needs seven expected entries, one for each degree, with C as the key.
    void expectScale (int scale, ChordSize size, const std::vector<Named>& expected)
    {
        for (int degree = 0; degree < 7; ++degree)
        {
            SCOPED_TRACE (degree);
            const auto got = nameDegree (0, scale, degree, size);
            EXPECT_EQ (got.numeral, expected[(size_t) degree].numeral);
            EXPECT_EQ (got.name, expected[(size_t) degree].name);
        }
    }

    // The degree sign as its two UTF-8 bytes, written as escapes so that the source file's
    // encoding does not matter.
    const std::string dim = "\xC2\xB0";
}

TEST (ChordNames, CMajorTriadsSeventhsAndNinths)
{
    expectScale (0, ChordSize::triad, { { "I", "C" }, { "ii", "Dm" }, { "iii", "Em" }, { "IV", "F" },
                                        { "V", "G" }, { "vi", "Am" }, { "vii" + dim, "Bdim" } });
    expectScale (0, ChordSize::seventh, { { "I", "Cmaj7" }, { "ii", "Dm7" }, { "iii", "Em7" }, { "IV", "Fmaj7" },
                                          { "V", "G7" }, { "vi", "Am7" }, { "vii" + dim, "Bm7b5" } });
    // The ninth on E is F, 13 semitones up instead of 14, hence "(b9)" in place of a plain 9.
    expectScale (0, ChordSize::ninth, { { "I", "Cmaj9" }, { "ii", "Dm9" }, { "iii", "Em7(b9)" }, { "IV", "Fmaj9" },
                                        { "V", "G9" }, { "vi", "Am9" }, { "vii" + dim, "Bm7b5(b9)" } });
}

TEST (ChordNames, CHarmonicMinor)
{
    expectScale (2, ChordSize::triad, { { "i", "Cm" }, { "ii" + dim, "Ddim" }, { "III+", "D#aug" }, { "iv", "Fm" },
                                        { "V", "G" }, { "VI", "G#" }, { "vii" + dim, "Bdim" } });
    expectScale (2, ChordSize::seventh, { { "i", "Cm(maj7)" }, { "ii" + dim, "Dm7b5" }, { "III+", "D#augmaj7" },
                                          { "iv", "Fm7" }, { "V", "G7" }, { "VI", "G#maj7" }, { "vii" + dim, "Bdim7" } });

    EXPECT_EQ (nameDegree (0, 2, 0, ChordSize::ninth).name, "Cm(maj7)(9)");
    EXPECT_EQ (nameDegree (0, 2, 2, ChordSize::ninth).name, "D#augmaj7(9)");
    EXPECT_EQ (nameDegree (0, 2, 4, ChordSize::ninth).name, "G7(b9)");
    // G# up to the B above the octave is 15 semitones, one more than a major ninth.
    EXPECT_EQ (nameDegree (0, 2, 5, ChordSize::ninth).name, "G#maj7(#9)");
}

TEST (ChordNames, ModesAndLooseIntervals)
{
    // The numeral shows degree and quality only: the lowered second degree is still a plain "II".
    EXPECT_EQ (nameDegree (0, 4, 1, ChordSize::triad).numeral, "II");
    EXPECT_EQ (nameDegree (0, 4, 1, ChordSize::triad).name, "C#");
    EXPECT_EQ (nameDegree (0, 5, 3, ChordSize::triad).numeral, "iv" + dim);
    EXPECT_EQ (nameDegree (0, 5, 3, ChordSize::triad).name, "F#dim");

    EXPECT_EQ (chordName (-1, { 0, 4, 7 }), "B");
    // The raised fifth alone decides: 0, 3, 8 is named "aug" despite its minor third.
    EXPECT_EQ (chordName (0, { 0, 3, 8 }), "Caug");
    EXPECT_EQ (romanNumeral (2, { 0, 4, 8 }), "III+");
    // Degree -1 wraps to 6, just as root -1 above wraps to 11, a B.
    EXPECT_EQ (romanNumeral (-1, { 0, 4, 7 }), "VII");
    EXPECT_EQ (dim, std::string ({ '\xC2', '\xB0' }));
}
