#pragma once

namespace tvl
{

// Note lengths in whole notes for the division choices; indices are clamped to the table.

/** Length of an "lfoN_div" / "arp_div" choice (19 entries, 8 bars down to 1/64). Any thread. */
float lfoDivision (int index) noexcept;

/** Length of a "dly_div" choice (10 entries, 1/32 up to 1/1). Any thread. */
float delayDivision (int index) noexcept;

/** Length of a "frc_grid" choice (3 entries). Any thread. */
float fractureGrid (int index) noexcept;

/** Length of a "frc_repeat" choice (4 entries). Any thread. */
float fractureRepeat (int index) noexcept;

} // namespace tvl
