#include "ui/widgets/ModSourceLook.h"

#include "engine/ModSource.h"
#include "params/ParamSpec.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        constexpr int firstEnv = (int) tvl::ModSource::env1, lastEnv = (int) tvl::ModSource::env4;
        constexpr int firstLfo = (int) tvl::ModSource::lfo1, lastLfo = (int) tvl::ModSource::lfo8;
        constexpr int firstMacro = (int) tvl::ModSource::macro1, lastMacro = (int) tvl::ModSource::macro4;

        bool within (int source, int first, int last) noexcept { return source >= first && source <= last; }
    }

    juce::String sourceShort (int source)
    {
        if (within (source, firstEnv, lastEnv))     return "E" + juce::String (source - firstEnv + 1);
        if (within (source, firstLfo, lastLfo))     return "L" + juce::String (source - firstLfo + 1);
        if (within (source, firstMacro, lastMacro)) return "M" + juce::String (source - firstMacro + 1);

        switch (source)
        {
            case (int) tvl::ModSource::velocity:    return "VEL";
            case (int) tvl::ModSource::note:        return "KEY";
            case (int) tvl::ModSource::modwheel:    return "MW";
            case (int) tvl::ModSource::aftertouch:  return "AT";
            case (int) tvl::ModSource::note_random: return "RND";
            default:                                return "?";
        }
    }

    juce::String sourceLabel (int source)
    {
        const auto& choices = tvl::paramSpecs()[(size_t) (tvl::kModSlotBase + tvl::ModSlotParam::src)].choices;
        const auto index = juce::jlimit (0, (int) choices.size() - 1, source);
        return juce::String::fromUTF8 (choices[(size_t) index].label.c_str());
    }

    juce::Colour familyColour (int source) noexcept
    {
        if (within (source, firstEnv, lastEnv))     return colours::lime;
        if (within (source, firstLfo, lastLfo))     return colours::magenta;
        if (within (source, firstMacro, lastMacro)) return colours::violet;
        return juce::Colour (0xffffb84d);
    }
}
