#include "generator/FlavourPass.h"

#include "generator/PresetReading.h"
#include "generator/SoundHelpers.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>

namespace tvl::gen
{

namespace
{
    bool isOneOf (const std::string& category, std::initializer_list<std::string_view> categories)
    {
        return std::find (categories.begin(), categories.end(), category) != categories.end();
    }

    /** A chance test made only for the listed categories: one draw, passing below chance. */
    bool passesChance (Rand& rand, const std::string& category,
                       std::initializer_list<std::string_view> categories, double chance)
    {
        return isOneOf (category, categories) && rand.uni() < chance;
    }

    /** A setting the pass draws for an effect it adds: a real from range (low, high), or a pick of
        one of the choices where there are any. */
    struct Drawn
    {
        const char* id;
        double low, high;
        std::span<const char* const> choices;
    };

    constexpr Drawn real (const char* id, double low, double high) { return { id, low, high, {} }; }
    constexpr Drawn pickOf (const char* id, std::span<const char* const> choices) { return { id, 0.0, 0.0, choices }; }

    /** Draws each setting in turn, in the listed order, and writes it. */
    void drawSettings (Rand& rand, P& p, std::span<const Drawn> settings)
    {
        for (const auto& s : settings)
        {
            if (s.choices.empty())
                p.number (s.id, rand.range (s.low, s.high));
            else
                p.choice (s.id, rand.pick (s.choices));
        }
    }

    /** After a passed chance test: switches the effect on and draws its settings. It does not look at
        what the builder set for them. */
    void addEffect (Rand& rand, P& p, const char* onId, std::span<const Drawn> settings)
    {
        p.number (onId, 1.0);
        drawSettings (rand, p, settings);
    }

    double reverbDamping (double hz, const Profile& profile)
    {
        return std::clamp (darkCutoff (hz, profile.darkness), 1000.0, 20000.0);
    }

    void reverb (Rand& rand, const Profile& profile, P& p, const std::string& category)
    {
        if (isOn (p, "rev_on"))
        {
            const double mix = numberOr (p, "rev_mix", 0.25);
            p.number ("rev_mix", std::min (0.6, (profile.space + 0.5) * mix));

            const double decay = numberOr (p, "rev_decay", 2.5);
            p.number ("rev_decay", std::min (20.0, (0.8 * profile.space + 0.7) * decay));

            const double damp = numberOr (p, "rev_damp", 8000.0);
            p.number ("rev_damp", reverbDamping (damp, profile));
            return;
        }

        // Bass and FX stay dry unless their builder asked for a reverb.
        if (passesChance (rand, category, { "Lead", "Pluck", "Pad", "Bell", "Keys", "Chord", "Arp", "Stab" }, profile.space))
            p.rev (0.25 * profile.space + 0.1, 3.0 * profile.space + 1.5, 0.6, reverbDamping (8000.0, profile), 10.0);
    }

    void delay (const Profile& profile, P& p)
    {
        if (! isOn (p, "dly_on"))
            return;

        const double mix = numberOr (p, "dly_mix", 0.2);
        p.number ("dly_mix", std::min (0.45, (profile.space + 0.6) * mix));
    }

    void distortion (Rand& rand, const Profile& profile, P& p, const std::string& category)
    {
        if (isOn (p, "dist_on") || ! passesChance (rand, category, { "Bass", "Lead", "Stab" }, 0.6 * profile.dirt))
            return;

        const char* mode = rand.pick ({ "soft", "tube", "hard", "fold", "crush" });
        const double drive = rand.range (0.15, 0.3 + 0.4 * profile.dirt);
        const double mix = rand.range (0.4, 0.8);
        p.dist (mode, drive, mix);
    }

    constexpr const char* kGrids[] = { "1_8", "1_16" };
    constexpr const char* kRepeats[] = { "1_16", "1_32", "1_64" };
    constexpr Drawn kBeatRepeat[] = { pickOf ("frc_grid", kGrids), pickOf ("frc_repeat", kRepeats),
                                      real ("frc_chance", 0.15, 0.4), real ("frc_reverse", 0.1, 0.5),
                                      real ("frc_pitch", 0.0, 0.5) };

    void beatRepeat (Rand& rand, const Profile& profile, P& p, const std::string& category)
    {
        // Drawn for every category, so that the draws after it do not depend on whether it can apply.
        const double chance = rand.uni();

        if (chance >= 0.5 * profile.glitch || category == "Pad")
            return;

        p.number ("frc_mix", 1.0);
        addEffect (rand, p, "frc_on", kBeatRepeat);
    }

    void phaser (Rand& rand, P& p, const std::string& category)
    {
        if (isOn (p, "pha_on") || ! passesChance (rand, category, { "Pad", "Keys", "Lead" }, 0.15))
            return;

        const double mix = rand.range (0.2, 0.4);
        const double rate = rand.range (0.08, 0.5);
        const double feedback = rand.range (0.2, 0.6);
        p.pha (mix, 0.7, rate, feedback);
    }

    void subOscillator (Rand& rand, P& p, const std::string& category)
    {
        if (! passesChance (rand, category, { "Bass" }, 0.35))
            return;

        p.number ("sub_on", 1.0);
        p.choice ("sub_shape", "sine");
        p.number ("sub_oct", -1.0);
        p.number ("sub_level", rand.range (0.3, 0.6));
        p.choice ("sub_route", "direct");
    }

    void oscillatorWarp (Rand& rand, P& p, const std::string& category)
    {
        if (! passesChance (rand, category, { "Bass", "Lead" }, 0.35))
            return;

        const char* mode = rand.pick ({ "sync", "bend_plus", "bend_minus", "pwm", "fold", "fm_b", "fm_sub", "mirror" });
        p.choice ("osc_a_warp1", mode);
        p.number ("osc_a_warp1_amt", rand.range (0.15, 0.6));

        // FM from the sub needs a running sub; a silent one at the note's own octave keeps the sound as built.
        if (std::string_view (mode) == "fm_sub" && ! isOn (p, "sub_on"))
        {
            p.number ("sub_on", 1.0);
            p.number ("sub_level", 0.0);
            p.number ("sub_oct", 0.0);
        }

        if (rand.uni() >= 0.5)
            return;

        const double sourceChoice = rand.uni();
        const char* source = sourceChoice < 0.5 ? "env2" : "lfo1";
        const double depth = rand.range (0.15, 0.4);
        p.mod (source, "osc_a_warp1_amt", depth);
    }

    // The effects that the pass adds whole, their settings in drawing order.
    constexpr const char* kOctaves[] = { "unison", "down", "up" };
    constexpr Drawn kResonator[] = { real ("res_mix", 0.25, 0.5), real ("res_decay", 0.6, 0.9),
                                     real ("res_bright", 0.3, 0.8), real ("res_spread", 0.1, 0.6),
                                     pickOf ("res_octave", kOctaves) };
    constexpr const char* kNoiseTypes[] = { "pink", "white", "brown" };
    constexpr Drawn kNoise[] = { pickOf ("noise_type", kNoiseTypes), real ("noise_level", 0.05, 0.2) };
    constexpr Drawn kHyper[] = { real ("hyp_mix", 0.25, 0.5), real ("hyp_detune", 0.2, 0.6), real ("hyp_size", 0.3, 0.8) };
    constexpr Drawn kFlanger[] = { real ("fla_mix", 0.2, 0.45), real ("fla_feedback", 0.2, 0.7), real ("fla_rate", 0.05, 0.4) };
}

void flavour (Rand& rand, const Profile& profile, P& p, const std::string& category)
{
    // Each stage sees what the earlier ones wrote; the warp's sub test relies on that.
    reverb (rand, profile, p, category);
    delay (profile, p);
    distortion (rand, profile, p, category);
    beatRepeat (rand, profile, p, category);

    if (passesChance (rand, category, { "Pad", "Bell", "Pluck", "Keys" }, 0.12))
        addEffect (rand, p, "res_on", kResonator);

    phaser (rand, p, category);
    subOscillator (rand, p, category);
    oscillatorWarp (rand, p, category);

    if (passesChance (rand, category, { "Pad", "FX" }, 0.25))
        addEffect (rand, p, "noise_on", kNoise);

    if (passesChance (rand, category, { "Chord", "Pad", "Lead" }, 0.2))
        addEffect (rand, p, "hyp_on", kHyper);

    if (passesChance (rand, category, { "Pad", "Stab", "Lead" }, 0.08))
        addEffect (rand, p, "fla_on", kFlanger);
}

} // namespace tvl::gen
