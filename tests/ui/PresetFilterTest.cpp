/*
 * Runs the preset filter over a table of cases, each giving a filter and the exact indices it must
 * return, in order. The cases share one library of seven entries, filled on first use and left
 * unchanged, so an expected number is a position in that list. Settings combine by narrowing the
 * result together, while top rated removes nothing and only changes the order.
 */
#include "ui/views/PresetFilter.h"

#include <gtest/gtest.h>

namespace
{
    /** A small library in library order (genre, category, name), with marks of its own. */
    PresetLibrary& smallLibrary()
    {
        static PresetLibrary library;
        // Initialising this static fills the library once, on the first call. Its value is not
        // used; it only gives the filling something to initialise.
        static const bool filled = []
        {
            auto entry = [] (const char* name, const char* genre, const char* category)
            {
                PresetEntry e;
                // Some names hold accented letters as UTF-8 bytes, which a plain conversion from
                // char* would not decode.
                e.name = juce::String::fromUTF8 (name);
                e.genre = genre;
                e.category = category;
                e.factory = true;
                return e;
            };
            // The expected results are positions in this list, so adding or moving an entry
            // changes them. The last name is split after \x87 because the following "a" would be
            // read as another hex digit.
            library.entries = {
                entry ("Sub Pressure",  "Deep House", "Bass"),    // 0
                entry ("Warm Keys",     "Deep House", "Keys"),    // 1
                entry ("Deep Bass",     "House",      "Bass"),    // 2
                entry ("Organ Stab",    "House",      "Stab"),    // 3
                entry ("\xc3\x89T\xc3\x89 Pad",  "House", "Pad"), // 4 "ÉTÉ Pad"
                entry ("BASSLINE Hero", "Techno",     "Lead"),    // 5
                entry ("\xc3\x87""a Va", "Techno",    "Pad"),     // 6 "Ça Va"
            };
            // Marks are keyed by genre and name. The last key matches no entry and must not add a
            // result.
            library.favourites = juce::StringArray ("House/Organ Stab", "Techno/BASSLINE Hero", "Gone/Old One");
            // Two entries share the rating 4, so their order shows how ties are settled: entry 1
            // comes before entry 5.
            library.ratings.set ("Techno/BASSLINE Hero", 4);
            library.ratings.set ("House/Organ Stab", 5);
            library.ratings.set ("Deep House/Warm Keys", 4);
            return true;
        }();
        juce::ignoreUnused (filled);
        return library;
    }

    // Each helper sets one field and leaves the others at their defaults.
    ui::PresetFilter genre (const char* g)       { ui::PresetFilter f; f.genre = g; return f; }
    ui::PresetFilter category (const char* c)    { ui::PresetFilter f; f.category = c; return f; }
    ui::PresetFilter search (const char* s)      { ui::PresetFilter f; f.search = juce::String::fromUTF8 (s); return f; }
}

TEST (PresetFilter, EachSettingAndTheirCombinationsListTheRightPresetsInOrder)
{
    struct Case { const char* name; ui::PresetFilter filter; std::vector<int> expected; };

    auto favourites = ui::PresetFilter();
    favourites.favouritesOnly = true;
    auto houseBass = genre ("House");
    houseBass.category = "Bass";
    auto techPadSearch = genre ("Techno");
    techPadSearch.search = "va";
    auto favouriteSearch = favourites;
    favouriteSearch.search = "hero";
    auto topRated = ui::PresetFilter();
    topRated.topRated = true;
    auto topRatedHouse = genre ("House");
    topRatedHouse.topRated = true;
    auto topRatedFavourites = favourites;
    topRatedFavourites.topRated = true;

    // "bass" also finds 5, through "BASSLINE" in its name. "house bass" matches 0 and 2 because
    // the category directly follows the genre in the joined text: "Deep House" then "Bass",
    // "House" then "Bass".
    const Case cases[] = {
        { "nothing set",                      {},                         { 0, 1, 2, 3, 4, 5, 6 } },
        { "genre is exact, not a part",       genre ("House"),            { 2, 3, 4 } },
        { "genre is case-sensitive",          genre ("house"),            {} },
        { "category",                         category ("Bass"),          { 0, 2 } },
        { "genre and category",               houseBass,                  { 2 } },
        { "favourites; a mark of a gone preset is harmless", favourites,  { 3, 5 } },
        { "search trims and ignores case",    search ("  bass  "),        { 0, 2, 5 } },
        { "search spans the joined fields",   search ("house bass"),      { 0, 2 } },
        { "search has no slash",              search ("house / bass"),    {} },
        { "search folds accented capitals",   search ("\xc3\xa9t\xc3\xa9"),  { 4 } },   // "été"
        { "search folds accented smalls",     search ("\xc3\xa7""A"),     { 6 } },      // "çA"
        { "accents are kept apart",           search ("ete"),             {} },
        { "only white space is no search",    search (" \t "),            { 0, 1, 2, 3, 4, 5, 6 } },
        { "genre and search",                 techPadSearch,              { 6 } },
        { "favourites and search",            favouriteSearch,            { 5 } },
        { "top rated: 5, then 4s in library order, then the unrated", topRated, { 3, 1, 5, 0, 2, 4, 6 } },
        { "top rated within a genre",         topRatedHouse,              { 3, 2, 4 } },
        { "top rated favourites",             topRatedFavourites,         { 3, 5 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Comparing whole vectors checks order and length as well as membership.
        EXPECT_EQ (ui::filterPresets (smallLibrary(), c.filter), c.expected);
    }
}
