#include "generator/FlavourPass.h"

#include "generator/PresetReading.h"
#include "generator/SoundHelpers.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace tvl::gen
{

namespace
{
    bool isOneOf (const std::string& category, std::initializer_list<std::string_view> categories)
    {
        return std::find (categories.begin(), categories.end(), category) != categories.end();
    }

    void setNumber (P& p, const char* id, double value)
    {
        p.set (id, V::number (value));
    }

    void setChoice (P& p, const char* id, const char* choice)
    {
        p.set (id, V::choice (choice));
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
            setNumber (p, "rev_mix", std::min (0.6, (profile.space + 0.5) * mix));

            const double decay = numberOr (p, "rev_decay", 2.5);
            setNumber (p, "rev_decay", std::min (20.0, (0.8 * profile.space + 0.7) * decay));

            const double damp = numberOr (p, "rev_damp", 8000.0);
            setNumber (p, "rev_damp", reverbDamping (damp, profile));
            return;
        }

        // Bass and FX stay dry unless their builder asked for a reverb.
        if (! isOneOf (category, { "Lead", "Pluck", "Pad", "Bell", "Keys", "Chord", "Arp", "Stab" }))
            return;

        const double chance = rand.uni();

        if (chance < profile.space)
            p.rev (0.25 * profile.space + 0.1, 3.0 * profile.space + 1.5, 0.6, reverbDamping (8000.0, profile), 10.0);
    }

    void delay (const Profile& profile, P& p)
    {
        if (! isOn (p, "dly_on"))
            return;

        const double mix = numberOr (p, "dly_mix", 0.2);
        setNumber (p, "dly_mix", std::min (0.45, (profile.space + 0.6) * mix));
    }

    void distortion (Rand& rand, const Profile& profile, P& p, const std::string& category)
    {
        if (! isOneOf (category, { "Bass", "Lead", "Stab" }) || isOn (p, "dist_on"))
            return;

        const double chance = rand.uni();

        if (chance >= 0.6 * profile.dirt)
            return;

        const char* mode = rand.pick ({ "soft", "tube", "hard", "fold", "crush" });
        const double drive = rand.range (0.15, 0.3 + 0.4 * profile.dirt);
        const double mix = rand.range (0.4, 0.8);
        p.dist (mode, drive, mix);
    }

    void beatRepeat (Rand& rand, const Profile& profile, P& p, const std::string& category)
    {
        // Drawn for every category, so that the draws after it do not depend on whether it can apply.
        const double chance = rand.uni();

        if (chance >= 0.5 * profile.glitch || category == "Pad")
            return;

        setNumber (p, "frc_on", 1.0);
        setNumber (p, "frc_mix", 1.0);

        const char* grid = rand.pick ({ "1_8", "1_16" });
        setChoice (p, "frc_grid", grid);

        const char* repeat = rand.pick ({ "1_16", "1_32", "1_64" });
        setChoice (p, "frc_repeat", repeat);

        const double repeatChance = rand.range (0.15, 0.4);
        setNumber (p, "frc_chance", repeatChance);

        const double reverse = rand.range (0.1, 0.5);
        setNumber (p, "frc_reverse", reverse);

        const double pitch = rand.range (0.0, 0.5);
        setNumber (p, "frc_pitch", pitch);
    }

    void resonator (Rand& rand, P& p, const std::string& category)
    {
        if (! isOneOf (category, { "Pad", "Bell", "Pluck", "Keys" }))
            return;

        const double chance = rand.uni();

        if (chance >= 0.12)
            return;

        setNumber (p, "res_on", 1.0);

        const double mix = rand.range (0.25, 0.5);
        setNumber (p, "res_mix", mix);

        const double decay = rand.range (0.6, 0.9);
        setNumber (p, "res_decay", decay);

        const double bright = rand.range (0.3, 0.8);
        setNumber (p, "res_bright", bright);

        const double spread = rand.range (0.1, 0.6);
        setNumber (p, "res_spread", spread);

        const char* octave = rand.pick ({ "unison", "down", "up" });
        setChoice (p, "res_octave", octave);
    }

    void phaser (Rand& rand, P& p, const std::string& category)
    {
        if (! isOneOf (category, { "Pad", "Keys", "Lead" }) || isOn (p, "pha_on"))
            return;

        const double chance = rand.uni();

        if (chance >= 0.15)
            return;

        const double mix = rand.range (0.2, 0.4);
        const double rate = rand.range (0.08, 0.5);
        const double feedback = rand.range (0.2, 0.6);
        p.pha (mix, 0.7, rate, feedback);
    }

    void subOscillator (Rand& rand, P& p, const std::string& category)
    {
        if (category != "Bass")
            return;

        const double chance = rand.uni();

        if (chance >= 0.35)
            return;

        setNumber (p, "sub_on", 1.0);
        setChoice (p, "sub_shape", "sine");
        setNumber (p, "sub_oct", -1.0);

        const double level = rand.range (0.3, 0.6);
        setNumber (p, "sub_level", level);

        setChoice (p, "sub_route", "direct");
    }

    void oscillatorWarp (Rand& rand, P& p, const std::string& category)
    {
        if (! isOneOf (category, { "Bass", "Lead" }))
            return;

        const double chance = rand.uni();

        if (chance >= 0.35)
            return;

        const char* mode = rand.pick ({ "sync", "bend_plus", "bend_minus", "pwm", "fold", "fm_b", "fm_sub", "mirror" });
        setChoice (p, "osc_a_warp1", mode);

        const double amount = rand.range (0.15, 0.6);
        setNumber (p, "osc_a_warp1_amt", amount);

        // FM from the sub needs a running sub; a silent one at the note's own octave keeps the sound as built.
        if (std::string_view (mode) == "fm_sub" && ! isOn (p, "sub_on"))
        {
            setNumber (p, "sub_on", 1.0);
            setNumber (p, "sub_level", 0.0);
            setNumber (p, "sub_oct", 0.0);
        }

        const double routeChance = rand.uni();

        if (routeChance >= 0.5)
            return;

        const double sourceChoice = rand.uni();
        const char* source = sourceChoice < 0.5 ? "env2" : "lfo1";
        const double depth = rand.range (0.15, 0.4);
        p.mod (source, "osc_a_warp1_amt", depth);
    }

    void noise (Rand& rand, P& p, const std::string& category)
    {
        if (! isOneOf (category, { "Pad", "FX" }))
            return;

        const double chance = rand.uni();

        if (chance >= 0.25)
            return;

        setNumber (p, "noise_on", 1.0);

        const char* type = rand.pick ({ "pink", "white", "brown" });
        setChoice (p, "noise_type", type);

        const double level = rand.range (0.05, 0.2);
        setNumber (p, "noise_level", level);
    }

    void hyper (Rand& rand, P& p, const std::string& category)
    {
        if (! isOneOf (category, { "Chord", "Pad", "Lead" }))
            return;

        const double chance = rand.uni();

        if (chance >= 0.2)
            return;

        setNumber (p, "hyp_on", 1.0);

        const double mix = rand.range (0.25, 0.5);
        setNumber (p, "hyp_mix", mix);

        const double detune = rand.range (0.2, 0.6);
        setNumber (p, "hyp_detune", detune);

        const double size = rand.range (0.3, 0.8);
        setNumber (p, "hyp_size", size);
    }

    void flanger (Rand& rand, P& p, const std::string& category)
    {
        if (! isOneOf (category, { "Pad", "Stab", "Lead" }))
            return;

        const double chance = rand.uni();

        if (chance >= 0.08)
            return;

        setNumber (p, "fla_on", 1.0);

        const double mix = rand.range (0.2, 0.45);
        setNumber (p, "fla_mix", mix);

        const double feedback = rand.range (0.2, 0.7);
        setNumber (p, "fla_feedback", feedback);

        const double rate = rand.range (0.05, 0.4);
        setNumber (p, "fla_rate", rate);
    }
}

void flavour (Rand& rand, const Profile& profile, P& p, const std::string& category)
{
    // Each stage sees what the earlier ones wrote; the warp's sub test relies on that.
    reverb (rand, profile, p, category);
    delay (profile, p);
    distortion (rand, profile, p, category);
    beatRepeat (rand, profile, p, category);
    resonator (rand, p, category);
    phaser (rand, p, category);
    subOscillator (rand, p, category);
    oscillatorWarp (rand, p, category);
    noise (rand, p, category);
    hyper (rand, p, category);
    flanger (rand, p, category);
}

} // namespace tvl::gen
