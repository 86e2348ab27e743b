/*
 * Narrows a preset library to the positions that pass a filter, optionally ordered by rating. The
 * search text and each candidate's text go through the same case folding, so they can be compared
 * code point by code point. Each entry meets the cheap exact tests first, then the search, then
 * the favourites lookup; sorting runs once, on the survivors. The result holds indices into
 * library.entries, so it is only meaningful while that list keeps its order.
 */
#include "ui/views/PresetFilter.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace ui
{
    namespace
    {
        // The C library lowers only ASCII outside a UTF-8 locale, so names like "ÉTÉ" would miss
        // "été": fold the Latin, Greek and Cyrillic capitals ourselves.
        char32_t foldCase (juce::juce_wchar c) noexcept
        {
            const auto u = (char32_t) c;

            if (u >= U'A' && u <= U'Z')
                return u + 32;
            // These blocks keep small letters 32 above their capitals: É, 0xC9, becomes 0xE9. The
            // multiplication sign 0xD7 sits among the Latin capitals but has no case, so it stays
            // out.
            if ((u >= 0xC0 && u <= 0xDE && u != 0xD7) || (u >= 0x391 && u <= 0x3AB && u != 0x3A2) || (u >= 0x410 && u <= 0x42F))
                return u + 32;
            if (u >= 0x400 && u <= 0x40F)
                return u + 80;
            if (u >= 0x100 && u <= 0x17F && u != 0x130 && u != 0x131 && u != 0x138 && u != 0x149)
            {
                // Latin Extended-A pairs capital and small as even-odd, except the three runs that
                // an odd capital starts.
                const bool oddCapitals = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
                // The small form of 0x178 lies outside this block, so it must return before the
                // pairing rule, which would turn it into 0x179.
                if (u == 0x178)
                    return 0xFF;
                return (oddCapitals ? (u % 2 == 1) : (u % 2 == 0)) ? u + 1 : u;
            }
            return u;
        }

        void appendFolded (std::u32string& out, const juce::String& text)
        {
            for (auto p = text.getCharPointer(); ! p.isEmpty();)
                out.push_back (foldCase (p.getAndAdvance()));
        }
    }

    std::vector<int> filterPresets (const PresetLibrary& library, const PresetFilter& filter)
    {
        std::u32string needle;
        appendFolded (needle, filter.search.trim());

        std::vector<int> found;
        std::u32string haystack;   // reused, so the search allocates only while it grows

        for (int i = 0; i < (int) library.entries.size(); ++i)
        {
            const auto& entry = library.entries[(size_t) i];

            if (filter.genre.isNotEmpty() && entry.genre != filter.genre)
                continue;
            if (filter.category.isNotEmpty() && entry.category != filter.category)
                continue;

            // Name, genre and category form one text, so a search may run across a joint: "pad
            // ambient" finds a name ending in "Pad" with genre "Ambient".
            if (! needle.empty())
            {
                haystack.clear();
                appendFolded (haystack, entry.name);
                haystack.push_back (U' ');
                appendFolded (haystack, entry.genre);
                haystack.push_back (U' ');
                appendFolded (haystack, entry.category);

                if (std::u32string_view (haystack).find (needle) == std::u32string_view::npos)
                    continue;
            }

            if (filter.favouritesOnly && ! library.favourites.contains (PresetLibrary::keyFor (entry)))
                continue;

            found.push_back (i);
        }

        if (filter.topRated)
        {
            std::vector<std::pair<int, int>> rated;   // (rating, position), rated once each
            rated.reserve (found.size());
            for (int i : found)
                rated.emplace_back (library.rating (library.entries[(size_t) i]), i);

            // Comparing ratings alone with a stable sort leaves equal ratings in library order.
            std::stable_sort (rated.begin(), rated.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });

            for (size_t k = 0; k < rated.size(); ++k)
                found[k] = rated[k].second;
        }

        return found;
    }
}
