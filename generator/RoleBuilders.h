#pragma once

#include "generator/PresetBuilder.h"
#include "generator/Profile.h"
#include "generator/Rand.h"

namespace tvl::gen
{

/** The sub bass: a basic-shape oscillator an octave down through a gentle ladder low-pass. Category "Bass". */
BuiltSound buildSub (Rand& rand, const Profile& profile);

/** A long-decaying 808 with a pitch drop, its cutoff fixed at 1400 Hz in every genre. Category "Bass". */
BuiltSound build808 (Rand& rand, const Profile& profile);

/** A detuned two-oscillator bass with a slow LFO on cutoff and detune. Category "Bass". */
BuiltSound buildReese (Rand& rand, const Profile& profile);

/** A bass whose cutoff and table position wobble with a tempo-synced LFO. Category "Bass". */
BuiltSound buildWobble (Rand& rand, const Profile& profile);

/** A talking bass: two synced LFOs move table positions and cutoff through a wavefolder. Category "Bass". */
BuiltSound buildGrowl (Rand& rand, const Profile& profile);

/** A resonant ladder bass swept by a short envelope, with legato glide. Category "Bass". */
BuiltSound buildAcid (Rand& rand, const Profile& profile);

/** An organ bass: a low fundamental with a drawbar an octave or two above. Category "Bass". */
BuiltSound buildOrgan (Rand& rand, const Profile& profile);

/** A knocking log drum with a pitch drop on both oscillators; never darkened. Category "Bass". */
BuiltSound buildLogDrum (Rand& rand, const Profile& profile);

/** The shared pluck recipe an octave down, dry and without a second oscillator. Category "Bass". */
BuiltSound buildPluckBass (Rand& rand, const Profile& profile);

/** The shared detuned-saw recipe with its voice count and detune widened by spread. Category "Lead". */
BuiltSound buildSupersaw (Rand& rand, const Profile& profile);

/** A legato lead with mod-wheel and LFO vibrato, delay and reverb. Category "Lead". */
BuiltSound buildMonoLead (Rand& rand, const Profile& profile);

/** A hard-driven unison lead whose cutoff ignores darkness. Category "Lead". */
BuiltSound buildScreech (Rand& rand, const Profile& profile);

/** A wide pulse lead with an octave-down partner, both falling onto pitch. Category "Lead". */
BuiltSound buildHoover (Rand& rand, const Profile& profile);

/** A vowel-table lead whose position is moved by a retriggered LFO. Category "Lead". */
BuiltSound buildVocal (Rand& rand, const Profile& profile);

/** A detuned saw section with an envelope swell on the cutoff. Category "Lead". */
BuiltSound buildBrass (Rand& rand, const Profile& profile);

/** A short filtered pluck with delay and reverb, through the shared pluck recipe. Category "Pluck". */
BuiltSound buildPluck (Rand& rand, const Profile& profile);

/** A tight pluck with a sixteenth-note delay that turns the arpeggiator on in most seeds. Category "Arp". */
BuiltSound buildArp (Rand& rand, const Profile& profile);

/** A short two-oscillator hit with a swept low-pass. Category "Stab". */
BuiltSound buildStab (Rand& rand, const Profile& profile);

/** A wide detuned-saw chord pumped by a quarter-note LFO and a multiband compressor. Category "Chord". */
BuiltSound buildChord (Rand& rand, const Profile& profile);

/** A slow, wide two-oscillator pad with drifting LFOs, chorus and a long reverb. Category "Pad". */
BuiltSound buildPad (Rand& rand, const Profile& profile);

/** An electric-piano-like tone with a tine an octave up and velocity brightness. Category "Keys". */
BuiltSound buildKeys (Rand& rand, const Profile& profile);

/** A bright struck tone with an interval-shifted partial and a decaying tail. Category "Bell". */
BuiltSound buildBell (Rand& rand, const Profile& profile);

/** A riser, an impact or a sweep, chosen by the first draw; never darkened by the genre. Category "FX". */
BuiltSound buildFx (Rand& rand, const Profile& profile);

} // namespace tvl::gen
