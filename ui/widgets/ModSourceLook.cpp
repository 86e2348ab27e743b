/*
 * Gives each modulation source its short tag, its full label and its colour. Envelopes, LFOs and
 * macros are recognised as ranges of the enum; the remaining sources are handled one by one or by
 * a default.
 */
#include "ui/widgets/ModSourceLook.h"

#include "params/ParamSpec.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        using Source = tvl::ModSource;

        // Works only while a family's values are contiguous and in order in tvl::ModSource.
        bool within (Source source, Source first, Source last) noexcept { return source >= first && source <= last; }

        /** "E3" for envelope 3: the letter and the source's number in its family from first. */
        juce::String tag (const char* letter, Source source, Source first) { return letter + juce::String ((int) source - (int) first + 1); }
    }

    juce::String sourceShort (tvl::ModSource source)
    {
        if (within (source, Source::env1, Source::env4))     return tag ("E", source, Source::env1);
        if (within (source, Source::lfo1, Source::lfo8))     return tag ("L", source, Source::lfo1);
        if (within (source, Source::macro1, Source::macro4)) return tag ("M", source, Source::macro1);

        switch (source)
        {
            case Source::velocity:    return "VEL";
            case Source::note:        return "KEY";
            case Source::modwheel:    return "MW";
            case Source::aftertouch:  return "AT";
            case Source::note_random: return "RND";
            // Reached by none and by a source added to the enum without a case here.
            default:                  return "?";
        }
    }

    juce::String sourceLabel (tvl::ModSource source)
    {
        // The labels come from the first slot's source parameter, whose choices must follow the
        // enum's order, since the source's value is the index.
        const auto& choices = tvl::paramSpecs()[(size_t) (tvl::kModSlotBase + tvl::ModSlotParam::src)].choices;
        // Clamps an out-of-range value to the nearest choice; with 10 choices, 12 would read
        // number 9. The list must not be empty.
        const auto index = juce::jlimit (0, (int) choices.size() - 1, (int) source);
        return juce::String::fromUTF8 (choices[(size_t) index].label.c_str());
    }

    juce::Colour familyColour (tvl::ModSource source) noexcept
    {
        if (within (source, Source::env1, Source::env4))     return colours::lime;
        if (within (source, Source::lfo1, Source::lfo8))     return colours::magenta;
        if (within (source, Source::macro1, Source::macro4)) return colours::violet;
        // Shared by every source outside the three families.
        return juce::Colour (0xffffb84d);
    }
}
