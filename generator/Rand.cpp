/*
 * Turns the 32-bit outputs of a Mersenne Twister into reals, bounded integers and list indices.
 * Each draw goes through next(), so the number and order of calls decide what a seed yields from
 * then on.
 */
#include "generator/Rand.h"

#include <bit>
#include <cassert>

namespace tvl::gen
{

Rand::Rand (std::uint32_t seed) : engine (seed) {}

std::uint32_t Rand::next()
{
    return (std::uint32_t) engine();
}

double Rand::toUnit (std::uint32_t low, std::uint32_t high)
{
    // The product by 2^32 is exact; only the sum rounds, so the result may reach 1.0 and is kept as is.
    return ((double) high * 4294967296.0 + (double) low) * 0x1p-64;
}

double Rand::uni()
{
    // Two statements fix which output becomes the low word; as arguments of one call they could be
    // evaluated in either order.
    const auto low = next();
    const auto high = next();
    return toUnit (low, high);
}

double Rand::range (double a, double b)
{
    const double u = uni();
    return u * (b - a) + a;
}

std::int32_t Rand::integer (std::int32_t lo, std::int32_t hi)
{
    assert (lo <= hi);

    if (hi == lo)
        return lo;

    // Unsigned arithmetic cannot overflow. The full 32-bit range wraps n to 0, and then one raw
    // output serves as the offset.
    const auto n = (std::uint32_t) hi - (std::uint32_t) lo + 1u;

    if (n == 0)
        return (std::int32_t) ((std::uint32_t) lo + next());

    return (std::int32_t) ((std::uint32_t) lo + below (n));
}

std::uint32_t Rand::below (std::uint32_t n)
{
    assert (n >= 2);

    const auto bits = std::bit_width (n - 1);
    // The smallest all-ones mask covering n - 1: n = 5 gives 3 bits and mask 7.
    const auto mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;

    auto x = next() & mask;

    // Redrawing keeps the values equally likely, where a modulo would favour the low ones. The
    // number of draws therefore varies with the seed.
    while (x >= n)
        x = next() & mask;

    return x;
}

std::size_t Rand::index (std::size_t size)
{
    assert (size >= 1 && size <= 0xFFFFFFFFu);

    if (size == 1)
        return 0;

    return below ((std::uint32_t) size);
}

} // namespace tvl::gen
