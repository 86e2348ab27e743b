/*
 * Merges marks three ways, with base as the starting point that ours and stored are measured from.
 * Comparing ours with base shows which keys this copy changed; those follow ours, while the rest
 * follow stored. Favourites and ratings are merged apart by the same rule.
 */
#include "processor/library/MarksMerge.h"

#include <unordered_map>
#include <unordered_set>

namespace
{
    using KeySet = std::unordered_set<juce::String>;

    KeySet keysOf (const juce::StringArray& favourites)
    {
        return { favourites.begin(), favourites.end() };
    }

    // The pointers lead into ratings, which must outlive the map and stay unchanged while it is
    // used.
    std::unordered_map<juce::String, const juce::var*> valuesOf (const juce::NamedValueSet& ratings)
    {
        std::unordered_map<juce::String, const juce::var*> values;

        for (const auto& rating : ratings)
            values.emplace (rating.name.toString(), &rating.value);

        return values;
    }

    juce::StringArray mergeFavourites (const juce::StringArray& base, const juce::StringArray& ours, const juce::StringArray& stored)
    {
        const auto inBase = keysOf (base), inOurs = keysOf (ours), inStored = keysOf (stored);
        const auto changedHere = [&] (const juce::String& key) { return inBase.count (key) != inOurs.count (key); };

        juce::StringArray merged;

        // With base A B, ours B C and stored A B D, A was removed here and is dropped, B and D
        // stay, and C is appended below, giving B D C.
        for (const auto& key : stored)
            if (! changedHere (key) || inOurs.count (key) != 0)
                merged.add (key);

        // Keeps a key that ours lists twice from being appended twice.
        KeySet added;

        for (const auto& key : ours)
            if (changedHere (key) && inStored.count (key) == 0 && added.insert (key).second)
                merged.add (key);

        return merged;
    }

    juce::NamedValueSet mergeRatings (const juce::NamedValueSet& base, const juce::NamedValueSet& ours, const juce::NamedValueSet& stored)
    {
        const auto inBase = valuesOf (base), inOurs = valuesOf (ours);

        const auto changedHere = [&] (const juce::String& key)
        {
            const auto was = inBase.find (key), is = inOurs.find (key);

            if (was == inBase.end() || is == inOurs.end())
                return (was == inBase.end()) != (is == inOurs.end());

            // The type counts too: a number 4 replaced by the text "4" is a change.
            return ! was->second->equalsWithSameType (*is->second);
        };

        // Set and remove search the set; only the keys changed here are touched, usually one.
        auto merged = stored;

        for (const auto& rating : ours)
            if (changedHere (rating.name.toString()))
                merged.set (rating.name, rating.value);

        // A key in base but missing from ours was cleared here, so it goes even if stored holds a
        // new value for it.
        for (const auto& rating : base)
            if (inOurs.count (rating.name.toString()) == 0)
                merged.remove (rating.name);

        return merged;
    }
}

Marks mergeMarks (const Marks& base, const Marks& ours, const Marks& stored)
{
    return { mergeFavourites (base.favourites, ours.favourites, stored.favourites),
             mergeRatings (base.ratings, ours.ratings, stored.ratings) };
}
