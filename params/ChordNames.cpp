/*
 * Names a chord from its semitone intervals above the root, as a letter symbol or as a Roman
 * numeral. Both look at which intervals are present, not at their order. The symbol also uses the
 * number of tones, four for a seventh chord and five for a ninth, while the numeral shows only the
 * triad's quality.
 */
#include "params/ChordNames.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tvl
{

namespace
{
    constexpr std::array<const char*, 12> names { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    constexpr std::array<const char*, 7> upper { "I", "II", "III", "IV", "V", "VI", "VII" };
    constexpr std::array<const char*, 7> lower { "i", "ii", "iii", "iv", "v", "vi", "vii" };

    constexpr int wrap (int value, int divisor) noexcept
    {
        // The remainder keeps the sign of value: -1 % 12 is -1, and adding 12 gives 11, the index
        // of "B".
        const int r = value % divisor;
        return r < 0 ? r + divisor : r;
    }

    bool has (const std::vector<int>& intervals, int interval)
    {
        return std::find (intervals.begin(), intervals.end(), interval) != intervals.end();
    }

    std::string quality (const std::vector<int>& v)
    {
        const bool seventhChord = v.size() >= 4;

        // Must come before the plain minor test, since a diminished chord also contains a 3.
        if (has (v, 3) && has (v, 6))
            return seventhChord ? (has (v, 9) ? "dim7" : "m7b5") : "dim";

        const bool majorSeventh = has (v, 11);

        // An 8 counts as a raised fifth only when no perfect fifth is present.
        if (has (v, 8) && ! has (v, 7))
            return seventhChord ? (majorSeventh ? "augmaj7" : "aug7") : "aug";

        if (has (v, 3))
            return seventhChord ? (majorSeventh ? "m(maj7)" : "m7") : "m";

        return seventhChord ? (majorSeventh ? "maj7" : "7") : "";
    }

    std::string withNinth (const std::string& q, const std::vector<int>& v)
    {
        // Ninths are looked for above the octave, 12 + 1 and 12 + 3; a 1 or 3 inside it does not
        // count.
        if (has (v, 13))
            return q + "(b9)";

        if (has (v, 15))
            return q + "(#9)";

        // The fifth tone is taken as a natural ninth without looking for 14.
        if (q == "7")    return "9";
        if (q == "m7")   return "m9";
        if (q == "maj7") return "maj9";

        // A quality without a short ninth form keeps its full name, as in "m7b5(9)".
        return q + "(9)";
    }
}

std::string chordName (int rootPc, const std::vector<int>& intervals)
{
    const auto triadAndSeventh = quality (intervals);
    // For root 2 and 0, 3, 7, 10, 14 the quality "m7" becomes "m9", and the symbol is "Dm9".
    const auto q = intervals.size() >= 5 ? withNinth (triadAndSeventh, intervals) : triadAndSeventh;

    std::string symbol = names[(std::size_t) wrap (rootPc, 12)];
    return symbol.append (q);
}

std::string romanNumeral (int degree, const std::vector<int>& intervals)
{
    const auto d = (std::size_t) wrap (degree, 7);

    // Same order of tests as in quality. Degrees count from 0, so 6 with 0, 3, 6 gives "vii" and
    // the degree sign, written as its two UTF-8 bytes.
    if (has (intervals, 3) && has (intervals, 6))
        return std::string (lower[d]) + "\xC2\xB0";

    if (has (intervals, 8) && ! has (intervals, 7))
        return std::string (upper[d]) + "+";

    return has (intervals, 3) ? lower[d] : upper[d];
}

} // namespace tvl
