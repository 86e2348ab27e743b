#pragma once

#include <string>
#include <vector>

namespace tvl
{

/** The chord symbol ("F#m7b5", "G7(b9)") of a root pitch class and intervals read as stacked thirds. */
std::string chordName (int rootPc, const std::vector<int>& intervals);

/** The roman numeral ("vii°", "III+") of a scale degree's chord; no seventh or ninth marks. */
std::string romanNumeral (int degree, const std::vector<int>& intervals);

} // namespace tvl
