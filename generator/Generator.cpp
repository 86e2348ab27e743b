/*
 * Turns a genre, a category and a seed into a finished preset by passing one random stream through
 * role choice, role builder, flavour pass and naming, in that order. Each stage continues where
 * the one before left the stream, so a draw added or removed early changes what follows. The later
 * passes alter the builder's preset in place, and only at the end is its map flattened into the
 * result's list.
 */
#include "generator/Generator.h"

#include "generator/FlavourPass.h"
#include "generator/FourthMacro.h"
#include "generator/Rand.h"
#include "generator/RoleChoice.h"
#include "generator/Roles.h"
#include "generator/Vocabulary.h"

#include <utility>

namespace tvl
{

namespace
{
    // The name's two draws are the last of a preset: the mood word first, then the noun.
    std::string presetName (gen::Rand& rand, const gen::Profile& profile, const std::string& category)
    {
        const auto word = rand.pick (gen::vibes().at (profile.vibe));
        const auto noun = rand.pick (gen::roleNouns().at (category));
        return word + " " + noun;
    }
}

const std::vector<std::string>& Generator::genres()
{
    // Filled once from the profile table, so the list keeps that table's order and the returned
    // reference stays valid.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> list;
        for (const auto& entry : gen::profiles())
            list.push_back (entry.name);
        return list;
    }();

    return names;
}

const std::vector<std::string>& Generator::categories()
{
    static const std::vector<std::string> names {
        "Any", "Bass", "Lead", "Pad", "Pluck", "Keys", "Chord", "Stab", "Arp", "Bell", "FX"
    };

    return names;
}

GeneratedPreset Generator::generate (const std::string& genre, const std::string& category, std::uint32_t seed)
{
    gen::Rand rand (seed);

    const auto& genreEntry = gen::profileFor (genre);
    const auto& profile = genreEntry.profile;

    const auto roles = gen::weightedRoles (profile.roles, category);
    const auto& role = gen::chooseRole (rand, roles);

    auto [p, builtCategory] = gen::builders().at (role).builder (rand, profile);

    gen::flavour (rand, profile, p, builtCategory);
    // Must follow flavour, which may switch on a reverb or distortion for macro 4 to control.
    gen::fallBackFourthMacro (p);

    GeneratedPreset preset {};
    // Taken from the entry found, not the argument, so an unknown genre is reported as "House".
    preset.genre = genreEntry.name;
    preset.category = builtCategory;
    preset.macroNames = p.macroNames;
    preset.name = presetName (rand, profile, builtCategory);

    // The map already iterates in byte order of the identifiers, the order the result promises.
    preset.values.reserve (p.params.size());
    // The texts are moved out of p.params, so nothing may read them after this loop.
    for (auto& [id, value] : p.params)
        preset.values.push_back ({ id, value.num, std::move (value.text), value.isText });

    return preset;
}

} // namespace tvl
