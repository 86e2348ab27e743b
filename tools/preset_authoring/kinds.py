"""One builder per sound kind: oscillators, filter, envelopes, motion and the macros that belong
to the sound itself. Effects that follow the genre are added afterwards (see flavour.py)."""

from recipes import osc, filt, env, lfo, mono


def sub(s):
    osc(s, "a", "basic", 0.0, -1, s.r(0.8, 0.9), detune=0.25)
    filt(s, "ladder_lp24", s.cutoff(s.r(500, 900)), s.r(0.0, 0.1), s.r(0.1, 0.25), 0.3)
    env(s, 1, 0.002, 1.0, 1.0, s.r(0.06, 0.15))
    s.macros += [("Grit", [("flt_drive", 0.6)]), ("Tone", [("flt_cutoff", 0.3)])]


def rumble(s):
    osc(s, "a", "basic", s.r(0.05, 0.25), -1, 0.85)
    osc(s, "b", "basic", 0.33, -1, s.r(0.3, 0.45), fine=s.r(-12, -5, 1))
    filt(s, "ladder_lp24", s.cutoff(s.r(300, 600)), s.r(0.15, 0.3), s.r(0.3, 0.55), 0.2)
    env(s, 1, 0.004, 1.2, 0.85, 0.2)
    lfo(s, 1, "sine", s.r(0.2, 0.6), retrig=0)
    s.routes.append(("lfo1", "flt_cutoff", s.r(0.05, 0.12)))
    s.macros += [("Dirt", [("flt_drive", 0.5)]), ("Tone", [("flt_cutoff", 0.35)])]


def thump(s):
    osc(s, "a", "basic", s.r(0.0, 0.2), -1, 0.9)
    filt(s, "ladder_lp24", s.cutoff(s.r(200, 400)), s.r(0.1, 0.25), s.r(0.15, 0.35), 0.4)
    env(s, 1, 0.001, s.r(0.25, 0.4), s.r(0.3, 0.5), 0.08, 0.75)
    env(s, 2, 0.0, s.r(0.06, 0.12), 0.0, 0.05, 0.8)
    s.routes.append(("env2", "flt_cutoff", s.r(0.3, 0.45)))
    s.macros += [("Punch", [("flt_cutoff", 0.25)]), ("Body", [("osc_a_pos", 0.2), ("flt_drive", 0.3)])]


def pluckbass(s):
    osc(s, "a", "basic", s.r(0.3, 0.6), -1, 0.8)
    osc(s, "b", "pulse", s.r(0.2, 0.5), -1, s.r(0.35, 0.5), fine=s.r(4, 9, 1))
    filt(s, "ladder_lp24", s.cutoff(s.r(250, 500)), s.r(0.2, 0.4), s.r(0.1, 0.3), 0.35)
    env(s, 1, 0.002, s.r(0.3, 0.5), s.r(0.25, 0.5), 0.1)
    env(s, 2, 0.0, s.r(0.12, 0.25), 0.0, 0.1, 0.7)
    s.routes.append(("env2", "flt_cutoff", s.r(0.35, 0.5)))
    s.macros += [("Snap", [("flt_reso", 0.3), ("flt_cutoff", 0.15)]), ("Tone", [("flt_cutoff", 0.3)])]


def midbass(s):
    osc(s, "a", "basic", s.r(0.35, 0.7), -1, 0.75, unison=2, detune=s.r(0.08, 0.15), width=0.4)
    osc(s, "b", "basic", 0.0, -2, 0.5)
    filt(s, "ladder_lp24", s.cutoff(s.r(500, 1000)), s.r(0.15, 0.3), s.r(0.3, 0.5), 0.3)
    env(s, 1, 0.003, 0.8, 0.8, 0.12)
    env(s, 2, 0.0, s.r(0.2, 0.4), s.r(0.2, 0.4), 0.15)
    s.routes.append(("env2", "flt_cutoff", s.r(0.2, 0.35)))
    s.macros += [("Drive", [("flt_drive", 0.5)]), ("Morph", [("osc_a_pos", 0.4)])]


def bass808(s):
    osc(s, "a", "basic", 0.0, -1, 0.9)
    filt(s, "svf_lp", s.cutoff(s.r(1500, 3000)), 0.1, s.r(0.2, 0.5), 0.0)
    env(s, 1, 0.001, s.r(1.2, 2.5), s.r(0.0, 0.3), s.r(0.3, 0.6), 0.7)
    env(s, 2, 0.0, s.r(0.04, 0.08), 0.0, 0.05, 0.9)
    mono(s, "mono", s.r(0.04, 0.1))
    s.routes.append(("env2", "osc_a_semi", s.r(0.2, 0.3)))
    s.macros += [("Drive", [("flt_drive", 0.6)]), ("Punch", [("osc_a_pos", 0.15)])]


def reese(s):
    osc(s, "a", "basic", 0.66, -1, 0.7, unison=s.rng.choice([2, 3, 4]),
        detune=s.r(0.2, 0.3 + 0.2 * s.profile["spread"]), width=s.r(0.3, 0.7))
    osc(s, "b", "basic", 0.66, -1, 0.55, fine=s.r(-18, -8, 1))
    filt(s, "ladder_lp24", s.cutoff(s.r(700, 1400)), s.r(0.2, 0.35), s.r(0.3, 0.5), 0.2)
    env(s, 1, 0.005, 1.0, 1.0, 0.15)
    lfo(s, 1, "sine", s.r(0.2, 0.5), retrig=0)
    s.routes.append(("lfo1", "flt_cutoff", s.r(0.08, 0.15)))
    s.macros += [("Width", [("osc_a_detune", 0.4)]), ("Cutoff", [("flt_cutoff", 0.35)])]


def wobble(s, table="basic"):
    osc(s, "a", table, s.r(0.4, 0.8), -1, 0.8, unison=2, detune=0.12, width=0.5)
    osc(s, "b", "basic", 0.0, -2, 0.5)
    filt(s, "ladder_lp24", s.cutoff(s.r(500, 900)), s.r(0.35, 0.55), s.r(0.3, 0.5), 0.2)
    env(s, 1, 0.003, 1.0, 1.0, 0.12)
    lfo(s, 1, "sine", 2.0, retrig=1, sync=1, div=s.rng.choice(["1_8", "1_8t", "1_4"]))
    s.routes += [("lfo1", "flt_cutoff", s.r(0.3, 0.45)), ("lfo1", "osc_a_pos", s.r(0.15, 0.3))]
    s.macros += [("Growl", [("osc_a_pos", 0.3), ("flt_drive", 0.3)]), ("Motion", [("lfo1_rate", 0.3)])]


def talk(s):
    wobble(s, "vowels")
    s.values["flt_type"] = "formant"
    s.values["flt_cutoff"] = s.cutoff(s.r(900, 1600))
    s.macros[-2:] = [("Talk", [("osc_a_pos", 0.5)]), ("Formant", [("flt_cutoff", 0.4)])]


def growl(s):
    osc(s, "a", "harmonic_sweep", s.r(0.3, 0.6), -1, 0.8, unison=2, detune=0.1, width=0.5)
    osc(s, "b", "vowels", s.r(0.2, 0.6), -1, 0.45)
    filt(s, "formant", s.cutoff(s.r(900, 1600)), s.r(0.3, 0.5), s.r(0.4, 0.6), 0.1)
    env(s, 1, 0.003, 1.0, 1.0, 0.1)
    lfo(s, 1, "triangle", 2.0, retrig=1, sync=1, div=s.rng.choice(["1_8", "1_16", "1_4t"]))
    s.routes += [("lfo1", "osc_a_pos", s.r(0.3, 0.5)), ("lfo1", "flt_cutoff", s.r(0.2, 0.3))]
    s.macros += [("Growl", [("osc_a_pos", 0.4), ("osc_b_pos", 0.4)]), ("Filth", [("flt_drive", 0.5)])]


def acid(s):
    osc(s, "a", "basic", s.rng.choice([0.66, 1.0]), -1, 0.8)
    filt(s, "ladder_lp24", s.cutoff(s.r(300, 600)), s.r(0.6, 0.8), s.r(0.3, 0.55), 0.4)
    env(s, 1, 0.002, 0.4, 0.6, 0.08)
    env(s, 2, 0.0, s.r(0.15, 0.3), 0.0, 0.1, 0.75)
    mono(s, "legato", s.r(0.04, 0.09))
    s.routes.append(("env2", "flt_cutoff", s.r(0.4, 0.55)))
    s.macros += [("Squelch", [("flt_reso", 0.25), ("flt_cutoff", 0.2)]), ("Saw/Sq", [("osc_a_pos", 0.34)])]


def organ(s):
    osc(s, "a", "harmonic_sweep", s.r(0.15, 0.35), 0, 0.7)
    osc(s, "b", "basic", 0.0, 1, s.r(0.25, 0.4))
    filt(s, "svf_lp", s.cutoff(s.r(2500, 5000)), 0.1, s.r(0.05, 0.15), 0.4)
    env(s, 1, 0.003, 0.5, s.r(0.5, 0.8), 0.1)
    s.macros += [("Drawbar", [("osc_b_level", 0.35)]), ("Tone", [("flt_cutoff", 0.3)])]


def logdrum(s):
    osc(s, "a", "basic", 0.0, -1, 0.9)
    osc(s, "b", "basic", 0.33, 0, 0.3)
    filt(s, "svf_lp", s.cutoff(s.r(900, 1600)), s.r(0.2, 0.35), s.r(0.1, 0.25), 0.5)
    env(s, 1, 0.001, s.r(0.25, 0.6), 0.0, s.r(0.15, 0.3), 0.75)
    env(s, 2, 0.0, 0.05, 0.0, 0.05, 0.9)
    s.routes.append(("env2", "osc_a_semi", s.r(0.12, 0.2)))
    s.macros += [("Knock", [("osc_b_level", 0.4)]), ("Woody", [("flt_cutoff", -0.25)])]


def lead(s, table="basic", pos=None):
    osc(s, "a", table, pos if pos is not None else s.r(0.5, 0.75), 0, 0.7, unison=s.rng.choice([1, 2, 3]),
        detune=s.r(0.1, 0.2), width=s.r(0.4, 0.7))
    osc(s, "b", "basic", s.r(0.6, 1.0), 0, 0.45, fine=s.r(5, 10, 1))
    filt(s, "ladder_lp12", s.cutoff(s.r(2500, 5000)), s.r(0.15, 0.3), s.r(0.1, 0.3), 0.5)
    env(s, 1, 0.004, 0.5, 0.8, 0.15)
    mono(s, "legato", s.r(0.03, 0.08))
    lfo(s, 1, "sine", s.r(4.5, 6.0), retrig=1)
    s.routes.append(("lfo1", "osc_a_fine", s.r(0.03, 0.06)))
    s.macros += [("Bright", [("flt_cutoff", 0.3)]), ("Morph", [("osc_a_pos", 0.3)])]


def supersaw(s, octave=0):
    spread = s.profile["spread"]
    osc(s, "a", "basic", 0.66, octave, 0.65, unison=s.rng.choice([7, 8, 9]),
        detune=round(0.25 + 0.3 * spread, 3), width=round(0.6 + 0.4 * spread, 3))
    osc(s, "b", "basic", 0.66, octave - 1, 0.35, unison=3, detune=0.2)
    filt(s, "svf_lp", s.cutoff(s.r(5000, 9000)), 0.1, 0.1, 0.3)
    env(s, 1, 0.01, 0.8, 0.85, 0.35)
    s.macros += [("Width", [("osc_a_detune", 0.3), ("osc_a_width", 0.3)]), ("Bright", [("flt_cutoff", 0.3)])]


def hoover(s):
    osc(s, "a", "pulse", s.r(0.3, 0.6), 0, 0.7, unison=6, detune=s.r(0.35, 0.5), width=0.8)
    osc(s, "b", "basic", 0.66, -1, 0.5, unison=3, detune=0.3)
    filt(s, "svf_lp", s.cutoff(s.r(3000, 6000)), 0.2, 0.3, 0.3)
    env(s, 1, 0.02, 0.8, 0.9, 0.3)
    env(s, 2, 0.0, 0.25, 0.0, 0.1)
    mono(s, "legato", s.r(0.08, 0.15))
    s.routes.append(("env2", "osc_a_semi", -0.08))
    s.macros += [("Scream", [("flt_drive", 0.4), ("flt_reso", 0.2)]), ("Width", [("osc_a_detune", 0.3)])]


def screech(s):
    osc(s, "a", "sync", s.r(0.4, 0.8), 0, 0.7, unison=3, detune=0.15, width=0.6)
    filt(s, "svf_bp", s.cutoff(s.r(1800, 3500)), s.r(0.5, 0.7), s.r(0.4, 0.6), 0.5)
    env(s, 1, 0.003, 0.5, 0.9, 0.12)
    lfo(s, 1, "triangle", 2.0, sync=1, div="1_16")
    mono(s, "legato", 0.05)
    s.routes += [("lfo1", "osc_a_pos", s.r(0.2, 0.35)), ("lfo1", "flt_cutoff", 0.15)]
    s.macros += [("Scream", [("flt_reso", 0.25), ("osc_a_pos", 0.2)]), ("Tension", [("flt_cutoff", 0.3)])]


def brass(s):
    osc(s, "a", "basic", 0.66, 0, 0.7, unison=3, detune=0.12, width=0.5)
    osc(s, "b", "pulse", 0.4, 0, 0.4, fine=6.0)
    filt(s, "ladder_lp12", s.cutoff(s.r(1200, 2000)), 0.15, 0.2, 0.5)
    env(s, 1, s.r(0.03, 0.06), 0.6, 0.8, 0.2)
    env(s, 2, s.r(0.04, 0.08), 0.35, 0.3, 0.2)
    s.routes.append(("env2", "flt_cutoff", s.r(0.25, 0.35)))
    s.macros += [("Bright", [("flt_cutoff", 0.3)]), ("Body", [("osc_b_level", 0.3)])]


def flute(s):
    osc(s, "a", "basic", 0.1, 0, 0.8)
    filt(s, "svf_lp", s.cutoff(s.r(2500, 4000)), 0.1, 0.05, 0.5)
    env(s, 1, s.r(0.03, 0.08), 0.4, 0.7, 0.2)
    lfo(s, 1, "sine", 5.0, retrig=1)
    s.routes.append(("lfo1", "osc_a_fine", 0.03))
    s.macros += [("Air", [("flt_cutoff", 0.3)]), ("Body", [("osc_a_pos", 0.2)])]


def vocal(s):
    osc(s, "a", "vowels", s.r(0.2, 0.8), 0, 0.75, unison=2, detune=0.1, width=0.5)
    filt(s, "formant", s.cutoff(s.r(1500, 2500)), 0.3, 0.1, 0.4)
    env(s, 1, 0.01, 0.4, 0.7, 0.2)
    lfo(s, 1, "sine", s.r(0.3, 1.2), retrig=1)
    s.routes.append(("lfo1", "osc_a_pos", s.r(0.15, 0.3)))
    s.macros += [("Vowel", [("osc_a_pos", 0.5)]), ("Formant", [("flt_cutoff", 0.3)])]


def pad(s, table=None):
    spread = s.profile["spread"]
    osc(s, "a", table or s.rng.choice(["basic", "harmonic_sweep", "vowels"]), s.r(0.2, 0.7), 0, 0.6,
        unison=s.rng.choice([4, 5, 6]), detune=round(0.2 + 0.2 * spread, 3), width=round(0.7 + 0.3 * spread, 3))
    osc(s, "b", "basic", s.r(0.3, 0.66), -1, 0.35, unison=2, detune=0.2)
    filt(s, "svf_lp", s.cutoff(s.r(1500, 3500)), 0.15, 0.05, 0.3)
    env(s, 1, s.r(0.4, 0.9), 1.5, 0.9, s.r(1.0, 2.0), 0.5)
    lfo(s, 1, "sine", s.r(0.08, 0.3), retrig=0)
    s.routes += [("lfo1", "flt_cutoff", s.r(0.06, 0.12)), ("lfo1", "osc_a_pos", s.r(0.1, 0.2))]
    s.macros += [("Motion", [("lfo1_rate", 0.3)]), ("Morph", [("osc_a_pos", 0.35)])]


def strings(s):
    pad(s, "basic")
    s.values["osc_a_pos"] = 0.66
    s.values["env1_attack"] = 0.3


def pluck(s, table=None):
    osc(s, "a", table or s.rng.choice(["basic", "pulse", "harmonic_sweep"]), s.r(0.3, 0.7), 0, 0.75,
        unison=s.rng.choice([1, 2, 3]), detune=0.12, width=0.6)
    filt(s, "ladder_lp12", s.cutoff(s.r(600, 1200)), s.r(0.15, 0.3), 0.1, 0.5)
    env(s, 1, 0.001, s.r(0.2, 0.4), 0.0, s.r(0.2, 0.35), 0.75)
    env(s, 2, 0.0, s.r(0.1, 0.2), 0.0, 0.1, 0.8)
    s.routes.append(("env2", "flt_cutoff", s.r(0.4, 0.55)))
    s.macros += [("Snap", [("flt_reso", 0.25)]), ("Tone", [("flt_cutoff", 0.3)])]


def mallet(s):
    pluck(s, "harmonic_sweep")
    s.values["osc_a_pos"] = s.r(0.05, 0.2)
    s.values["env1_decay"] = s.r(0.5, 0.9)
    s.macros[-2:] = [("Woody", [("flt_cutoff", -0.2)]), ("Tone", [("osc_a_pos", 0.3)])]


def bell(s):
    osc(s, "a", "harmonic_sweep", s.r(0.5, 0.85), 0, 0.6)
    osc(s, "b", "basic", 0.0, 1, 0.35, semi=s.rng.choice([7.0, 0.0, 12.0]), fine=s.r(2, 6, 1))
    filt(s, "svf_lp", s.cutoff(s.r(5000, 9000)), 0.1, 0.0, 0.5)
    env(s, 1, 0.001, s.r(1.0, 2.0), 0.0, s.r(0.8, 1.5), 0.8)
    s.macros += [("Shimmer", [("osc_b_level", 0.3)]), ("Tone", [("flt_cutoff", 0.3)])]


def gong(s):
    bell(s)
    s.values["osc_a_oct"] = -1
    s.values["env1_decay"] = 2.5
    s.values["osc_b_semi"] = 6.0


def metal(s):
    osc(s, "a", "sync", s.r(0.5, 0.9), 0, 0.6)
    filt(s, "comb", s.cutoff(s.r(1500, 3000)), s.r(0.4, 0.6), 0.2, 0.6)
    env(s, 1, 0.001, s.r(0.4, 0.8), 0.0, 0.3, 0.75)
    s.macros += [("Tone", [("flt_cutoff", 0.3)]), ("Tension", [("flt_reso", 0.25)])]


def rhodes(s):
    osc(s, "a", "basic", 0.0, 0, 0.75)
    osc(s, "b", "harmonic_sweep", 0.3, 1, 0.2)
    filt(s, "svf_lp", s.cutoff(s.r(2500, 4000)), 0.1, s.r(0.1, 0.2), 0.5)
    env(s, 1, 0.002, s.r(1.5, 2.5), s.r(0.3, 0.45), 0.35, 0.7)
    env(s, 2, 0.0, 0.3, 0.0, 0.2)
    lfo(s, 1, "sine", s.r(3.5, 5.0), retrig=0)
    s.routes += [("env2", "osc_b_level", 0.3), ("lfo1", "osc_a_pan", 0.25)]
    s.macros += [("Tine", [("osc_b_level", 0.3)]), ("Tone", [("flt_cutoff", 0.3)])]


def piano(s):
    osc(s, "a", "harmonic_sweep", s.r(0.3, 0.5), 0, 0.7)
    osc(s, "b", "basic", 0.33, 0, 0.3, fine=3.0)
    filt(s, "svf_lp", s.cutoff(s.r(3000, 5000)), 0.1, 0.05, 0.6)
    env(s, 1, 0.001, s.r(1.5, 3.0), 0.2, 0.4, 0.75)
    env(s, 2, 0.0, 0.6, 0.0, 0.3)
    s.routes.append(("env2", "flt_cutoff", 0.3))
    s.macros += [("Tone", [("flt_cutoff", 0.3)]), ("Body", [("osc_b_level", 0.25)])]


def clav(s):
    osc(s, "a", "pulse", s.r(0.6, 0.85), 0, 0.7)
    filt(s, "svf_bp", s.cutoff(s.r(1500, 2500)), 0.3, 0.1, 0.6)
    env(s, 1, 0.001, 0.35, 0.2, 0.1, 0.75)
    env(s, 2, 0.0, 0.12, 0.0, 0.05)
    s.routes.append(("env2", "flt_cutoff", 0.3))
    s.macros += [("Snap", [("flt_reso", 0.25)]), ("Tone", [("flt_cutoff", 0.3)])]


def chord(s):
    supersaw(s)
    s.values["osc_a_unison"] = s.rng.choice([4, 5, 6])
    s.values["env1_attack"] = s.r(0.01, 0.2)
    s.values["env1_release"] = s.r(0.4, 0.8)
    s.macros[-1] = ("Tone", [("flt_cutoff", 0.3)])


def stab(s):
    osc(s, "a", s.rng.choice(["basic", "pulse", "harmonic_sweep"]), s.r(0.5, 0.8), 0, 0.7,
        unison=s.rng.choice([2, 3, 4]), detune=0.15, width=0.6)
    osc(s, "b", "basic", 0.66, -1, 0.35)
    filt(s, "ladder_lp12", s.cutoff(s.r(1500, 3000)), s.r(0.15, 0.3), 0.15, 0.4)
    env(s, 1, 0.001, s.r(0.18, 0.3), 0.0, s.r(0.12, 0.25), 0.75)
    env(s, 2, 0.0, 0.15, 0.0, 0.1)
    s.routes.append(("env2", "flt_cutoff", s.r(0.25, 0.4)))
    s.macros += [("Punch", [("flt_cutoff", 0.25)]), ("Tone", [("osc_a_pos", 0.3)])]


def arp(s):
    pluck(s)
    s.values["env1_sustain"] = 0.6
    s.values["env1_decay"] = 0.3
    lfo(s, 1, "square", 2.0, retrig=1, sync=1, div=s.rng.choice(["1_16", "1_8", "1_16t"]))
    lfo(s, 2, "sample_hold", 2.0, retrig=1, sync=1, div="1_16")
    s.routes += [("lfo1", "osc_a_level", -0.5), ("lfo2", "flt_cutoff", s.r(0.1, 0.2))]
    s.macros[-1] = ("Motion", [("lfo2_rate", 0.3), ("flt_cutoff", 0.2)])


def riser(s):
    osc(s, "a", "basic", 0.66, 0, 0.6, unison=6, detune=0.4, width=1.0)
    filt(s, "svf_lp", s.cutoff(800), 0.4, 0.2, 0.0)
    env(s, 1, 0.8, 1.0, 1.0, 0.5)
    env(s, 2, 2.5, 1.0, 1.0, 0.5, 0.4)
    s.routes += [("env2", "flt_cutoff", 0.55), ("env2", "osc_a_semi", 0.35)]
    s.macros += [("Sweep", [("flt_cutoff", 0.3)]), ("Tension", [("flt_reso", 0.3)])]


def downlifter(s):
    osc(s, "a", "sync", 0.7, 1, 0.6, unison=4, detune=0.3)
    filt(s, "svf_lp", s.cutoff(9000), 0.3, 0.1, 0.0)
    env(s, 1, 0.01, 2.5, 0.0, 0.5, 0.5)
    env(s, 2, 0.0, 2.5, 0.0, 0.5, 0.5)
    s.routes += [("env2", "osc_a_semi", 0.45), ("env2", "flt_cutoff", 0.35)]
    s.macros += [("Sweep", [("flt_cutoff", 0.3)]), ("Depth", [("osc_a_pos", 0.3)])]


def sweep(s):
    osc(s, "a", "harmonic_sweep", 0.8, 0, 0.6, unison=5, detune=0.35)
    filt(s, "svf_bp", s.cutoff(1500), 0.5, 0.1, 0.0)
    env(s, 1, 0.3, 1.0, 1.0, 0.8)
    lfo(s, 1, "triangle", s.r(0.25, 0.5), retrig=1)
    s.routes += [("lfo1", "flt_cutoff", 0.45), ("lfo1", "osc_a_pos", 0.2)]
    s.macros += [("Sweep", [("flt_cutoff", 0.3)]), ("Motion", [("lfo1_rate", 0.3)])]


def zap(s):
    osc(s, "a", "basic", 0.33, 1, 0.7)
    filt(s, "svf_lp", s.cutoff(8000), 0.2, 0.1, 0.0)
    env(s, 1, 0.001, 0.35, 0.0, 0.2, 0.8)
    env(s, 2, 0.0, s.r(0.08, 0.2), 0.0, 0.1, 0.85)
    s.routes += [("env2", "osc_a_semi", 0.9), ("env2", "flt_cutoff", 0.3)]
    s.macros += [("Tone", [("flt_cutoff", 0.3)]), ("Snap", [("osc_a_pos", 0.3)])]


def impact(s):
    osc(s, "a", "basic", 0.0, -2, 0.9)
    osc(s, "b", "sync", 0.9, 0, 0.35, unison=6, detune=0.6)
    filt(s, "ladder_lp24", s.cutoff(3000), 0.2, 0.5, 0.0)
    env(s, 1, 0.001, 1.8, 0.0, 1.0, 0.7)
    env(s, 2, 0.0, 0.4, 0.0, 0.3, 0.8)
    s.routes += [("env2", "osc_a_semi", 0.4), ("env2", "flt_cutoff", 0.4)]
    s.macros += [("Punch", [("flt_drive", 0.4)]), ("Body", [("osc_a_level", 0.2)])]


def noise(s):
    osc(s, "a", "sync", 0.9, 1, 0.55, unison=8, detune=1.0, width=1.0)
    filt(s, "svf_bp", s.cutoff(2500), 0.35, 0.1, 0.0)
    env(s, 1, 0.5, 1.0, 1.0, 1.0, 0.5)
    lfo(s, 1, "sine", s.r(0.2, 0.5), retrig=1)
    s.routes += [("lfo1", "flt_cutoff", 0.4), ("lfo1", "osc_a_pos", 0.1)]
    s.macros += [("Air", [("flt_cutoff", 0.3)]), ("Motion", [("lfo1_rate", 0.3)])]


BUILDERS = {
    "sub": sub, "rumble": rumble, "thump": thump, "pluckbass": pluckbass, "midbass": midbass, "808": bass808,
    "reese": reese, "wobble": wobble, "talk": talk, "growl": growl, "acid": acid, "organ": organ,
    "logdrum": logdrum, "lead": lead, "supersaw": supersaw, "hoover": hoover, "screech": screech, "brass": brass,
    "flute": flute, "vocal": vocal, "pad": pad, "strings": strings, "pluck": pluck, "mallet": mallet, "bell": bell,
    "gong": gong, "metal": metal, "rhodes": rhodes, "piano": piano, "clav": clav, "chord": chord, "stab": stab,
    "arp": arp, "riser": riser, "downlifter": downlifter, "sweep": sweep, "zap": zap, "impact": impact,
    "noise": noise,
}
