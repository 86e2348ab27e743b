#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>

namespace tvl::gen
{

/** The generator's random source. Every derivation from the engine's outputs is written out by hand
    because the standard distributions differ between library implementations, and one seed must give
    one preset in every build. Belongs to one generate call on one thread; never copied.
*/
class Rand
{
public:
    /** A source seeded as MT19937 seeds itself. */
    explicit Rand (std::uint32_t seed);

    Rand (const Rand&) = delete;
    Rand& operator= (const Rand&) = delete;

    /** The engine's next 32-bit output. One draw. */
    std::uint32_t next();

    /** A real in [0, 1] from two outputs, the first as the low word. Two draws. */
    double uni();

    /** u * (b - a) + a for u = uni(). Two draws. */
    double range (double a, double b);

    /** An integer in [lo, hi] by masked rejection; no draw when lo == hi. Requires lo <= hi. */
    std::int32_t integer (std::int32_t lo, std::int32_t hi);

    /** One entry of a constant list, at index integer (0, n - 1). Requires a non-empty list. */
    template <typename T>
    T pick (std::initializer_list<T> list)
    {
        return std::data (list)[index (list.size())];
    }

    /** One entry of a constant list, at index integer (0, n - 1). Requires a non-empty list. */
    template <typename List>
    typename List::value_type pick (const List& list)
    {
        return std::data (list)[index (std::size (list))];
    }

    /** (high * 2^32 + low) * 2^-64, rounded once to double: the real that uni() makes of two outputs. */
    static double toUnit (std::uint32_t low, std::uint32_t high);

private:
    std::uint32_t below (std::uint32_t n);
    std::size_t index (std::size_t size);

    std::mt19937 engine;
};

} // namespace tvl::gen
