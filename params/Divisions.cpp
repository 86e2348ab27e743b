/*
 * Turns choice indices into note lengths in whole notes by table lookup. The public functions
 * share clampedEntry, so an index out of range gives the first or last entry instead of reading
 * outside the table.
 */
#include "params/Divisions.h"

#include <array>
#include <cstddef>

namespace tvl
{

namespace
{
    // Order must match divisionChoices in the parameter table. A dotted length is 1.5 times the
    // plain one and a triplet two thirds of it, so 1/4 leads to 0.375 and 1/6.
    constexpr std::array<float, 19> kLfoDivisions { 8.0f, 4.0f, 2.0f, 1.0f, 0.75f, 0.5f, 1.0f / 3.0f, 0.375f, 0.25f,
                                                    1.0f / 6.0f, 0.1875f, 0.125f, 1.0f / 12.0f, 0.09375f, 0.0625f,
                                                    1.0f / 24.0f, 0.03125f, 1.0f / 48.0f, 0.015625f };

    constexpr std::array<float, 10> kDelayDivisions { 0.03125f, 0.0625f, 0.09375f, 1.0f / 12.0f, 0.125f,
                                                      0.1875f, 0.25f, 0.375f, 0.5f, 1.0f };

    constexpr std::array<float, 3> kFractureGrids { 0.25f, 0.125f, 0.0625f };

    constexpr std::array<float, 4> kFractureRepeats { 0.125f, 0.0625f, 0.03125f, 0.015625f };

    template <std::size_t N>
    float clampedEntry (const std::array<float, N>& table, int index) noexcept
    {
        const int i = index > 0 ? index : 0;
        return table[i > (int) N - 1 ? N - 1 : (std::size_t) i];
    }
}

float lfoDivision (int index) noexcept    { return clampedEntry (kLfoDivisions, index); }
float delayDivision (int index) noexcept  { return clampedEntry (kDelayDivisions, index); }
float fractureGrid (int index) noexcept   { return clampedEntry (kFractureGrids, index); }
float fractureRepeat (int index) noexcept { return clampedEntry (kFractureRepeats, index); }

} // namespace tvl
