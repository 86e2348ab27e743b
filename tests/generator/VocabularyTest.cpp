/*
 * Checks the two word tables behind generated names: vibes, keyed by mood, and roleNouns, keyed by
 * role category. Their sizes, keys and some exact positions are fixed, and the nouns are compared
 * with the categories of builders(), so a new category without nouns fails here. The last test
 * tries each pairing of word and noun to bound the length of a name.
 */
#include "generator/Roles.h"
#include "generator/Vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tvl::gen;

TEST (Vocabulary, TwelveVibesOfFourteenWords)
{
    const std::set<std::string> keys { "dark", "euphoric", "warm", "retro", "aggressive", "industrial",
                                       "tropical", "street", "cosmic", "rave", "organic", "glitch" };
    // Equal sizes plus each key being found in the set below mean that no vibe is missing or
    // extra.
    ASSERT_EQ (vibes().size(), keys.size());

    for (const auto& [vibe, words] : vibes())
    {
        EXPECT_EQ (keys.count (vibe), 1u) << vibe;
        EXPECT_EQ (words.size(), 14u) << vibe;
        // A set drops repeats, so equal sizes prove that the words differ within one vibe.
        EXPECT_EQ (std::set<std::string> (words.begin(), words.end()).size(), words.size()) << vibe;
    }
}

TEST (Vocabulary, NounsCoverExactlyTheRoleCategories)
{
    // Several roles share a category, and the set reduces them to one entry each.
    std::set<std::string> categories;
    for (const auto& [role, entry] : builders())
        categories.insert (entry.category);

    ASSERT_EQ (roleNouns().size(), categories.size());

    for (const auto& [category, nouns] : roleNouns())
    {
        SCOPED_TRACE (category);
        EXPECT_EQ (categories.count (category), 1u);
        ASSERT_EQ (nouns.size(), 8u);

        // The first noun is the category itself, with two exceptions: Chord starts with the
        // plural, and FX must not use its own name at all.
        if (category == "Chord")
            EXPECT_EQ (nouns.front(), "Chords");
        else if (category == "FX")
            EXPECT_EQ (std::set<std::string> (nouns.begin(), nouns.end()).count ("FX"), 0u);
        else
            EXPECT_EQ (nouns.front(), category);
    }
}

TEST (Vocabulary, WordsSitAtTheirListedIndices)
{
    struct Case { const WordLists& lists; const char* key; size_t index; const char* word; };
    // Position counts, so reordering a list fails even if its words stay the same. "Palm" may
    // appear under two vibes, since words are unique only within one.
    const Case cases[] {
        { vibes(), "dark", 0, "Shadow" },        { vibes(), "dark", 13, "Ash" },
        { vibes(), "street", 8, "Night Bus" },   { vibes(), "rave", 3, "Hands Up" },
        { vibes(), "rave", 7, "Lightstick" },    { vibes(), "retro", 11, "Palm" },
        { vibes(), "tropical", 5, "Palm" },      { vibes(), "industrial", 4, "Concrete" },
        { vibes(), "glitch", 13, "Datamosh" },   { vibes(), "euphoric", 6, "Horizon" },
        { roleNouns(), "Bass", 1, "Low End" },   { roleNouns(), "Stab", 2, "Chord Hit" },
        { roleNouns(), "Pad", 3, "Bed" },        { roleNouns(), "Chord", 1, "Progression" },
        { roleNouns(), "FX", 7, "Noise" },       { roleNouns(), "Keys", 7, "Rhodes" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.lists.at (c.key).at (c.index), c.word) << c.key << " " << c.index;
}

TEST (Vocabulary, NamesRunFromSevenToTwentyTwoCharacters)
{
    size_t shortest = 1000, longest = 0;

    for (const auto& [vibe, words] : vibes())
        for (const auto& word : words)
            for (const auto& [category, nouns] : roleNouns())
                for (const auto& noun : nouns)
                {
                    // The 1 is for the space between the words: "Ash Pad" has 3 + 1 + 3 = 7
                    // characters, and "Lightstick Progression" 10 + 1 + 11 = 22.
                    const auto length = word.size() + 1 + noun.size();
                    shortest = std::min (shortest, length);
                    longest = std::max (longest, length);
                }

    EXPECT_EQ (shortest, 7u);
    EXPECT_EQ (longest, 22u);
}
