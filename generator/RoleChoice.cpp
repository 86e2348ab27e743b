/*
 * Chooses a role for a genre: profileFor finds the entry, weightedRoles turns its weight string
 * into a filtered list, and chooseRole draws from that list. Only chooseRole touches the random
 * source. An unknown genre or a category without roles falls back to a default instead of failing.
 */
#include "generator/RoleChoice.h"

#include "generator/Roles.h"

#include <cassert>
#include <cctype>

namespace tvl::gen
{

namespace
{
    bool isSpace (char c)
    {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // can hold.
        return std::isspace ((unsigned char) c) != 0;
    }

    // The tokens are views into text, so its characters must outlive the returned vector.
    std::vector<std::string_view> tokensOf (std::string_view text)
    {
        std::vector<std::string_view> tokens;
        std::size_t pos = 0;

        while (pos < text.size())
        {
            while (pos < text.size() && isSpace (text[pos]))
                ++pos;

            const auto start = pos;

            while (pos < text.size() && ! isSpace (text[pos]))
                ++pos;

            // Trailing blanks bring pos to the end with nothing after them; this test keeps an
            // empty token out.
            if (pos > start)
                tokens.push_back (text.substr (start, pos - start));
        }

        return tokens;
    }

    // The weight strings are constant tables of small positive weights; read as C's atoi reads a number.
    std::int32_t leadingInteger (std::string_view text)
    {
        std::size_t pos = 0;

        while (pos < text.size() && isSpace (text[pos]))
            ++pos;

        const bool negative = pos < text.size() && text[pos] == '-';

        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            ++pos;

        std::int32_t value = 0;

        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
            value = value * 10 + (text[pos] - '0');

        return negative ? -value : value;
    }
}

const GenreProfile& profileFor (const std::string& genre)
{
    for (const auto& entry : profiles())
        if (entry.name == genre)
            return entry;

    return profiles().front();
}

std::vector<WeightedRole> weightedRoles (std::string_view roles, const std::string& category)
{
    std::vector<WeightedRole> list;

    for (const auto token : tokensOf (roles))
    {
        const auto colon = token.find (':');
        const std::string role (token.substr (0, colon));

        // "Any" skips the lookup. With another category, at() throws std::out_of_range for a role
        // that is not in builders().
        if (category != "Any" && builders().at (role).category != category)
            continue;

        // A token without a colon is all role name, and its empty weight text reads as 0.
        const auto weightText = colon == std::string_view::npos ? std::string_view() : token.substr (colon + 1);
        list.push_back ({ role, leadingInteger (weightText) });
    }

    // No table row has the category "Any", so an empty string with "Any" passes through here and
    // ends at "pluck".
    if (list.empty())
        for (const auto& [role, entry] : builders())
            if (entry.category == category)
                list.push_back ({ role, 1 });

    if (list.empty())
        list.push_back ({ "pluck", 1 });

    return list;
}

// The result refers into list, which must stay alive and unchanged while the role is used.
const std::string& chooseRole (Rand& rand, const std::vector<WeightedRole>& list)
{
    assert (! list.empty());

    std::int32_t sum = 0;
    for (const auto& entry : list)
        sum += entry.weight;

    // With weights 3, 1, 2 the draw is 1 to 6; a 4 drops to 1, then to 0, and selects the second
    // role.
    std::int32_t remaining = rand.integer (1, sum);

    for (const auto& entry : list)
    {
        remaining -= entry.weight;

        if (remaining <= 0)
            return entry.role;
    }

    return list.front().role;
}

} // namespace tvl::gen
