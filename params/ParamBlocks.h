#pragma once

namespace tvl
{

/*  The parameter table is laid out in fixed blocks. A member of a repeated family sits at
    base + instance * stride + member; a block that exists once at base + member. Member names
    bear the identifiers' own spelling after the family prefix, and a test holds every one of them
    against the identifier the table has at that index. */

inline constexpr int kNumParams = 331;

/** Members of the global block: master, bend_range, voice_mode, glide, flt_routing. */
struct GlobalParam { enum : int { master, bend_range, voice_mode, glide, flt_routing, count }; };

/** Members of one oscillator's block ("osc_a_" ... "osc_c_"). */
struct OscParam
{
    enum : int
    {
        on, table, pos, oct, semi, fine, level, pan, unison, detune, width, rand_phase,
        warp1, warp1_amt, warp2, warp2_amt, route, count
    };
};

/** Members of the sub oscillator's block ("sub_"). */
struct SubParam { enum : int { on, shape, oct, level, pan, route, count }; };

/** Members of the noise source's block ("noise_"). */
struct NoiseParam { enum : int { on, type, level, pan, route, count }; };

/** Members of one filter's block ("flt_", "flt2_"). */
struct FilterParam { enum : int { on, type, cutoff, reso, drive, keytrack, mix, count }; };

/** Members of one envelope's block ("env1_" ... "env4_"). */
struct EnvParam { enum : int { attack, decay, sustain, release, curve, count }; };

/** Members of one LFO's block ("lfo1_" ... "lfo8_"). */
struct LfoParam { enum : int { shape, rate, retrig, sync, div, oneshot, count }; };

/** Members of the arpeggiator's block ("arp_"). */
struct ArpParam { enum : int { on, mode, div, octaves, gate, swing, latch, count }; };

/** Members of the chord block ("chord_"). */
struct ChordParam { enum : int { on, type, spread, mode, key, scale, size, white, count }; };

/** Members of one modulation slot's block ("mod1_" ... "mod32_"). */
struct ModSlotParam { enum : int { src, dst, amt, count }; };

inline constexpr int kGlobalBase = 0;
inline constexpr int kMacroBase = 5;
inline constexpr int kNumMacros = 4;
inline constexpr int kOscBase = 9;
inline constexpr int kOscStride = OscParam::count;
inline constexpr int kNumOscs = 3;
inline constexpr int kSubBase = 60;
inline constexpr int kNoiseBase = 66;
inline constexpr int kFilterBase = 71;
inline constexpr int kFilterStride = FilterParam::count;
inline constexpr int kNumFilters = 2;
inline constexpr int kEnvBase = 85;
inline constexpr int kEnvStride = EnvParam::count;
inline constexpr int kNumEnvs = 4;
inline constexpr int kLfoBase = 105;
inline constexpr int kLfoStride = LfoParam::count;
inline constexpr int kNumLfos = 8;
inline constexpr int kArpBase = 153;
inline constexpr int kChordBase = 160;
inline constexpr int kFxBase = 168;
inline constexpr int kNumFxFields = 67;
inline constexpr int kModSlotBase = 235;
inline constexpr int kModSlotStride = ModSlotParam::count;
inline constexpr int kNumModSlots = 32;

// Each block ends where the next begins, and the last ends with the table.
static_assert (kGlobalBase + GlobalParam::count == kMacroBase);
static_assert (kMacroBase + kNumMacros == kOscBase);
static_assert (kOscBase + kNumOscs * kOscStride == kSubBase);
static_assert (kSubBase + SubParam::count == kNoiseBase);
static_assert (kNoiseBase + NoiseParam::count == kFilterBase);
static_assert (kFilterBase + kNumFilters * kFilterStride == kEnvBase);
static_assert (kEnvBase + kNumEnvs * kEnvStride == kLfoBase);
static_assert (kLfoBase + kNumLfos * kLfoStride == kArpBase);
static_assert (kArpBase + ArpParam::count == kChordBase);
static_assert (kChordBase + ChordParam::count == kFxBase);
static_assert (kFxBase + kNumFxFields == kModSlotBase);
static_assert (kModSlotBase + kNumModSlots * kModSlotStride == kNumParams);

/** Index of a global parameter (a GlobalParam member). */
constexpr int globalParam (int member) noexcept { return kGlobalBase + member; }

/** Index of macro 0..3. */
constexpr int macroParam (int macro) noexcept { return kMacroBase + macro; }

/** Index of an OscParam member of oscillator 0..2. */
constexpr int oscParam (int osc, int member) noexcept { return kOscBase + osc * kOscStride + member; }

/** Index of a SubParam member. */
constexpr int subParam (int member) noexcept { return kSubBase + member; }

/** Index of a NoiseParam member. */
constexpr int noiseParam (int member) noexcept { return kNoiseBase + member; }

/** Index of a FilterParam member of filter 0..1. */
constexpr int filterParam (int filter, int member) noexcept { return kFilterBase + filter * kFilterStride + member; }

/** Index of an EnvParam member of envelope 0..3. */
constexpr int envParam (int env, int member) noexcept { return kEnvBase + env * kEnvStride + member; }

/** Index of an LfoParam member of LFO 0..7. */
constexpr int lfoParam (int lfo, int member) noexcept { return kLfoBase + lfo * kLfoStride + member; }

/** Index of an ArpParam member. */
constexpr int arpParam (int member) noexcept { return kArpBase + member; }

/** Index of a ChordParam member. */
constexpr int chordParam (int member) noexcept { return kChordBase + member; }

/** Index of a ModSlotParam member of modulation slot 0..31. */
constexpr int modSlotParam (int slot, int member) noexcept { return kModSlotBase + slot * kModSlotStride + member; }

} // namespace tvl
