#!/usr/bin/env python3
"""Writes the factory preset set into resources/presets/<genre>/<name>.tvlpreset.

Every preset comes from a recipe: a sound kind chosen from its name and category, shaped by its
genre's profile numbers; then the levels tool measures each preset and sets its "master" by the
levelling rule that the generate flow applies too, so the whole set plays at one loudness with no
phrase or held chord clipping. Deterministic: the same sources give the same files byte for byte.

    cmake --build <build dir> --target tvl_preset_levels
    python3 tools/preset_authoring/author_presets.py <build dir>/tools/tvl_preset_levels

To re-level the shipped set after an engine change, leaving every other value as it is:

    find resources/presets -name '*.tvlpreset' ! -path '*/Dubstep/Deep Sub.tvlpreset' \
        | <build dir>/tools/tvl_preset_levels level
    find resources/presets -name '*.tvlpreset' | <build dir>/tools/tvl_preset_levels check
"""

import concurrent.futures
import json
import math
import os
import subprocess
import sys

import flavour
import kinds
from recipes import Sound, kind_for, rng_for

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "resources", "presets")

DEFAULT_MASTER = -6.0

# The smallest sound of the set, kept exactly as designed: its master was set by ear.
DEEP_SUB = ("Dubstep", "Deep Sub")
DEEP_SUB_PARAMS = [
    ("osc_a_on", 1), ("osc_a_table", "basic"), ("osc_a_pos", 0.0), ("osc_a_oct", -1), ("osc_a_semi", 0.0),
    ("osc_a_fine", 0.0), ("osc_a_level", 0.9), ("osc_a_pan", 0.0), ("osc_a_unison", 1), ("osc_a_detune", 0.25),
    ("osc_a_width", 1.0), ("osc_a_rand_phase", 0.0), ("flt_on", 1), ("flt_type", "ladder_lp24"),
    ("flt_cutoff", 900.0), ("flt_reso", 0.05), ("flt_drive", 0.15), ("flt_keytrack", 0.3), ("flt_mix", 1.0),
    ("env1_attack", 0.002), ("env1_decay", 1.0), ("env1_sustain", 1.0), ("env1_release", 0.08),
    ("env1_curve", 0.6), ("macro1", 0.0), ("mod1_src", "macro1"), ("mod1_dst", "flt_drive"), ("mod1_amt", 0.6),
    ("mod2_src", "macro1"), ("mod2_dst", "osc_a_pos"), ("mod2_amt", 0.33), ("macro2", 0.0),
    ("mod3_src", "macro2"), ("mod3_dst", "flt_cutoff"), ("mod3_amt", 0.3), ("eq_on", 1), ("eq_low", 2.0),
    ("eq_mid", 0.0), ("eq_mid_freq", 1000.0), ("eq_high", 0.0), ("master", -12.6),
]

# The one sound whose talking needs a tenth modulation route.
TEN_SLOT_PRESET = ("Neurofunk", "Formant Neuro")
TEN_SLOT_EXTRA_ROUTES = [("note", "flt_cutoff", 0.15), ("velocity", "flt_drive", 0.2), ("aftertouch", "flt_reso", 0.2),
                         ("modwheel", "osc_b_pos", 0.3), ("note_random", "osc_a_pan", 0.15)]

# Effect blocks dropped first when a sound lists too many parameters.
DROP_ORDER = ["pha_on", "res_on", "cho_on", "frc_on", "dly_on", "cmp_on", "dist_on"]

# The master's top; a sound that needs more is raised by boost() instead.
MAX_MASTER = 6.0
MAX_BOOST_ROUNDS = 24


def read_catalogue():
    with open(os.path.join(HERE, "catalogue.txt"), encoding="utf-8") as f:
        return [tuple(line.rstrip("\n").split("|")) for line in f if line.strip()]


def read_profiles(levels_tool):
    text = subprocess.run([levels_tool, "profiles"], check=True, capture_output=True, text=True).stdout
    profiles = {}
    for line in text.splitlines():
        name, darkness, dirt, space, spread, glitch = line.split("|")
        profiles[name] = {"darkness": float(darkness), "dirt": float(dirt), "space": float(space),
                          "spread": float(spread), "glitch": float(glitch)}
    return profiles


def design(genre, category, name, profile):
    kind = kind_for(name, category)
    s = Sound(rng_for(genre, name), profile, name)
    kinds.BUILDERS[kind](s)
    flavour.fit_register(s, category, kind)
    flavour.add_effects(s, category, kind)
    # Played sounds answer the touch: harder notes open the filter; leads take the mod wheel.
    if category in ("Pluck", "Keys", "Bell", "Stab"):
        s.routes.append(("velocity", "flt_cutoff", 0.15))
    elif category == "Lead":
        s.routes.append(("modwheel", "osc_a_pos", 0.25))
    extra_routes = list(TEN_SLOT_EXTRA_ROUTES) if (genre, name) == TEN_SLOT_PRESET else []

    while True:
        flavour.settle_macros(s)
        max_slots = 10 if (genre, name) == TEN_SLOT_PRESET else flavour.MAX_SLOTS
        params = flavour.ordered_params(s, DEFAULT_MASTER, max_slots)
        num_slots = sum(1 for k, _ in params if k.endswith("_src"))
        if num_slots < 3:
            s.routes.append(("velocity", "flt_cutoff", 0.1))
            continue
        if num_slots < max_slots and extra_routes:
            s.routes.append(extra_routes.pop(0))
            continue
        if len(params) <= flavour.MAX_PARAMS:
            return [m[0] for m in s.macros], params
        drop = next(k for k in DROP_ORDER if any(k in block for block in s.fx))
        s.fx = [block for block in s.fx if drop not in block]


def number(value):
    if isinstance(value, bool):
        return str(int(value))
    if isinstance(value, int):
        return str(value)
    return repr(float(round(value, 4)))


def document(genre, category, name, macro_names, params):
    macros = (macro_names + ["", "", "", ""])[:4]
    lines = ["{", ' "format": "tonvale-preset",', ' "version": 1,',
             ' "name": %s,' % json.dumps(name), ' "genre": %s,' % json.dumps(genre),
             ' "category": %s,' % json.dumps(category), ' "author": "Tonvale Factory",', ' "macros": [']
    lines += ["  %s%s" % (json.dumps(m), "," if i < 3 else "") for i, m in enumerate(macros)]
    lines += [" ],", ' "params": {']
    for i, (key, value) in enumerate(params):
        text = json.dumps(value) if isinstance(value, str) else number(value)
        lines.append('  "%s": %s%s' % (key, text, "," if i < len(params) - 1 else ""))
    lines += [" }", "}"]
    return "\n".join(lines)


def path_for(genre, name):
    return os.path.join(OUT, genre, name + ".tvlpreset")


def run_tool(levels_tool, command, presets):
    """Runs a levels tool command over the presets' files, in one process per core; the output lines
    in the presets' order."""
    files = [path_for(p["genre"], p["name"]) for p in presets]
    jobs = max(1, min(os.cpu_count() or 1, len(files)))
    chunks = [files[i::jobs] for i in range(jobs)]
    def run(chunk):
        return subprocess.run([levels_tool, command], input="\n".join(chunk) + "\n", check=True,
                              capture_output=True, text=True).stdout.splitlines()

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        outputs = list(pool.map(run, chunks))
    lines = [None] * len(files)
    for i, chunk_lines in enumerate(outputs):
        for j, line in enumerate(chunk_lines):
            lines[i + j * jobs] = line
    return lines


def corrections(presets, levels_tool):
    """The change of master in dB that the levelling rule asks of each preset, unclamped."""
    return [float(line.split()[3]) for line in run_tool(levels_tool, "measure", presets)]


def boost(preset, db):
    """Raises a sound too quiet for the master's range: oscillator levels first, then make-up gain
    on the compressor. Returns False when there is nothing left to raise."""
    params = dict(preset["params"])
    factor = 10.0 ** (db / 20.0)
    raised = False
    for key in ("osc_a_level", "osc_b_level"):
        if key in params and params[key] < 1.0:
            params[key] = round(min(1.0, params[key] * factor), 3)
            raised = True
    if not raised:
        gain = params.get("cmp_gain")
        if gain is None:
            if len(params) + 6 > flavour.MAX_PARAMS:
                return False
            params.update({"cmp_on": 1, "cmp_mode": "clean", "cmp_amount": 0.2, "cmp_time": 0.5, "cmp_gain": 0.0,
                           "cmp_mix": 1.0})
            gain = 0.0
        if gain >= 18.0:
            return False
        params["cmp_gain"] = float(min(18.0, math.ceil(gain + db)))
    master = params.pop("master")
    preset["params"] = list(params.items()) + [("master", master)]
    return True


def level(presets, levels_tool):
    """Levels every preset but the one set by ear. A sound that needs more than the master's top is
    raised by boost() and measured again; then the levels tool sets every master by the rule."""
    levelled = [p for p in presets if (p["genre"], p["name"]) != DEEP_SUB]
    pending = levelled
    for _ in range(MAX_BOOST_ROUNDS):
        raised = []
        for preset, correction in zip(pending, corrections(pending, levels_tool)):
            wanted = preset["params"][-1][1] + correction
            if wanted > MAX_MASTER and boost(preset, wanted - MAX_MASTER + 0.5):
                write(preset)
                raised.append(preset)
        pending = raised
        if not pending:
            break
    paths = "\n".join(path_for(p["genre"], p["name"]) for p in levelled) + "\n"
    subprocess.run([levels_tool, "level"], input=paths, check=True, text=True)


def write(preset):
    path = path_for(preset["genre"], preset["name"])
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = document(preset["genre"], preset["category"], preset["name"], preset["macros"], preset["params"])
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    levels_tool = sys.argv[1]
    profiles = read_profiles(levels_tool)
    presets = []
    for genre, category, name in read_catalogue():
        if (genre, name) == DEEP_SUB:
            macro_names, params = ["Grit", "Tone"], list(DEEP_SUB_PARAMS)
        else:
            macro_names, params = design(genre, category, name, profiles[genre])
        presets.append({"genre": genre, "category": category, "name": name, "macros": macro_names,
                        "params": params})

    for preset in presets:
        write(preset)
    level(presets, levels_tool)
    print("wrote %d presets" % len(presets))


if __name__ == "__main__":
    main()
