#pragma once

#include <string>

namespace tvl
{

/** The effect modules; the value is the module's place in the default rack order. */
enum class FxModule : int
{
    distortion,
    fracture,
    chorus,
    flanger,
    phaser,
    hyper,
    freqshift,
    resonator,
    delay,
    reverb,
    eq,
    compressor
};

inline constexpr int kNumFxModules = 12;

/** An effect parameter's position within the effect block: its parameter index minus kFxBase. */
enum class FxField : int
{
    dist_on, dist_mode, dist_drive, dist_tone, dist_mix,
    frc_on, frc_grid, frc_repeat, frc_chance, frc_reverse, frc_pitch, frc_mix,
    cho_on, cho_rate, cho_depth, cho_mix,
    pha_on, pha_rate, pha_depth, pha_feedback, pha_mix,
    res_on, res_octave, res_decay, res_bright, res_spread, res_mix,
    dly_on, dly_sync, dly_div, dly_time, dly_feedback, dly_pingpong, dly_tone, dly_mix,
    rev_on, rev_size, rev_decay, rev_damp, rev_predelay, rev_width, rev_mix,
    eq_on, eq_low, eq_mid_freq, eq_mid, eq_high,
    cmp_on, cmp_mode, cmp_amount, cmp_time, cmp_gain, cmp_mix,
    fla_on, fla_rate, fla_depth, fla_feedback, fla_mix,
    hyp_on, hyp_detune, hyp_rate, hyp_size, hyp_mix,
    fsh_on, fsh_shift, fsh_feedback, fsh_mix
};

/** The module's persistent identifier ("freqshift"). The module must be 0..11. Any thread. */
const char* fxModuleId (FxModule module) noexcept;

/** The module's display name ("Freq Shifter"). The module must be 0..11. Any thread. */
const char* fxModuleName (FxModule module) noexcept;

/** The FxField of the module's on switch. The module must be 0..11. Any thread. */
int fxModuleEnable (FxModule module) noexcept;

/** The module number whose identifier equals id exactly, or -1. */
int fxModuleFromId (const std::string& id) noexcept;

} // namespace tvl
