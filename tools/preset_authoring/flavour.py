"""The genre's effects and the finishing of a sound: octave by category, effects from the profile
numbers, the macros that the effects bring, and the document's ordered parameter list."""

MAX_PARAMS = 109
MAX_SLOTS = 9

# Categories that sound an octave lower than their builder's own register.
BASS_KINDS = {"sub", "rumble", "thump", "pluckbass", "midbass", "808", "reese", "wobble", "talk", "growl",
              "acid", "logdrum"}


def fit_register(s, category, kind):
    if category == "Bass" and kind not in BASS_KINDS:
        for letter in "ab":
            key = "osc_%s_oct" % letter
            if key in s.values:
                s.values[key] = max(-2, min(s.values[key], 0) - 1)
    elif category != "Bass" and kind in BASS_KINDS:
        for letter in "ab":
            key = "osc_%s_oct" % letter
            if key in s.values:
                s.values[key] += 1


def add_effects(s, category, kind):
    p, rng = s.profile, s.rng
    fx = {}

    if rng.random() < 0.25 + 0.6 * p["dirt"] and category not in ("Pad", "Bell", "Keys"):
        fx["dist"] = {"dist_on": 1, "dist_mode": rng.choice(["soft", "tube", "hard", "fold"] if p["dirt"] > 0.5
                                                             else ["soft", "tube"]),
                      "dist_drive": s.r(0.15, 0.25 + 0.45 * p["dirt"]), "dist_tone": s.cutoff(6000),
                      "dist_mix": s.r(0.5, 1.0)}
        s.macros.append(("Dirt" if not has_macro(s, "Dirt") else "Grit", [("dist_drive", 0.4)]))

    if rng.random() < 0.5 * p["glitch"] + (0.3 if "glitch" in s.name_words or "stutter" in s.name_words else 0.0):
        fx["frc"] = {"frc_on": 1, "frc_grid": rng.choice(["1_8", "1_16"]), "frc_repeat": rng.choice(["1_16", "1_32"]),
                     "frc_chance": s.r(0.2, 0.5), "frc_reverse": s.r(0.0, 0.3), "frc_pitch": s.r(0.0, 0.3),
                     "frc_mix": s.r(0.6, 1.0)}

    if category in ("Pad", "Keys", "Chord") or kind in ("rhodes", "strings", "supersaw") or rng.random() < 0.15:
        fx["cho"] = {"cho_on": 1, "cho_rate": s.r(0.3, 1.2), "cho_depth": s.r(0.3, 0.6), "cho_mix": s.r(0.25, 0.5)}

    if kind in ("pad", "strings", "sweep", "noise", "clav") or rng.random() < 0.1:
        fx["pha"] = {"pha_on": 1, "pha_rate": s.r(0.1, 0.6), "pha_depth": s.r(0.4, 0.8), "pha_feedback": s.r(0.2, 0.6),
                     "pha_mix": s.r(0.3, 0.5)}

    if kind in ("bell", "gong", "metal", "mallet") or (category == "Pluck" and rng.random() < 0.3):
        fx["res"] = {"res_on": 1, "res_octave": rng.choice(["unison", "up"]), "res_decay": s.r(0.5, 0.8),
                     "res_bright": s.r(0.4, 0.8), "res_spread": s.r(0.2, 0.5), "res_mix": s.r(0.2, 0.4)}

    if category in ("Lead", "Pluck", "Arp", "Bell", "FX", "Stab") and rng.random() < 0.3 + 0.6 * p["space"]:
        fx["dly"] = {"dly_on": 1, "dly_sync": 1, "dly_div": rng.choice(["1_8", "1_8d", "1_4", "1_16d"]),
                     "dly_feedback": s.r(0.25, 0.5), "dly_pingpong": rng.choice([0, 1]), "dly_tone": s.cutoff(5000),
                     "dly_mix": round(0.1 + 0.2 * p["space"] * rng.uniform(0.6, 1.2), 3)}

    if category != "Bass" or rng.random() < 0.15:
        wet = {"Pad": 0.45, "FX": 0.4, "Bell": 0.35, "Chord": 0.3, "Keys": 0.25}.get(category, 0.2)
        fx["rev"] = {"rev_on": 1, "rev_size": s.r(0.5, 0.6 + 0.35 * p["space"]),
                     "rev_decay": round(1.2 + 4.0 * p["space"] * rng.uniform(0.7, 1.3), 2),
                     "rev_damp": s.cutoff(9000), "rev_predelay": float(rng.choice([0, 10, 20, 30])),
                     "rev_width": s.r(0.7, 1.0), "rev_mix": round(wet * (0.6 + 0.8 * p["space"]), 3)}
        s.macros.append(("Space", [("rev_mix", 0.3)]))

    low = 2.0 if category == "Bass" else (-3.0 if category in ("Lead", "Pluck", "Arp", "Bell") else 0.0)
    fx["eq"] = {"eq_on": 1, "eq_low": low, "eq_mid": float(s.r(-3, 2, 1)), "eq_mid_freq": float(rng.choice([400, 800, 1000, 2000])),
                "eq_high": float(s.r(-2, 3, 1) - 3 * p["darkness"])}

    if category in ("Bass", "Stab", "Lead") and rng.random() < 0.4 + 0.4 * p["dirt"]:
        fx["cmp"] = {"cmp_on": 1, "cmp_mode": "ott" if p["dirt"] > 0.6 and rng.random() < 0.5 else "clean",
                     "cmp_amount": s.r(0.3, 0.6), "cmp_time": s.r(0.3, 0.6), "cmp_gain": float(s.r(0, 3, 1)),
                     "cmp_mix": s.r(0.6, 1.0)}
        s.macros.append(("Punch" if not has_macro(s, "Punch") else "Body", [("cmp_amount", 0.3)]))

    s.fx = [fx[k] for k in ("dist", "frc", "cho", "pha", "res", "dly", "rev", "eq", "cmp") if k in fx]


def has_macro(s, name):
    return any(m[0] == name for m in s.macros)


def settle_macros(s):
    """Four named macros at most, each name once, each route on a module the sound has on."""
    live = set(s.values)
    for block in s.fx:
        live.update(block)
    chosen, seen = [], set()
    for name, routes in s.macros:
        routes = [(d, a) for d, a in routes if d in live]
        if name in seen or not routes:
            continue
        seen.add(name)
        chosen.append((name, routes))
    s.macros = chosen[:4]


def ordered_params(s, master, max_slots=MAX_SLOTS):
    """The document's parameter list: sound, macros and their routes, other routes, effects, master."""
    v = s.values
    order = [k for k in v if k.startswith("osc_a_")] + [k for k in v if k.startswith("osc_b_")]
    order += [k for k in v if k.startswith("flt_")] + [k for k in v if k.startswith("env1_")]
    order += [k for k in v if k.startswith("env2_")] + [k for k in ("voice_mode", "glide") if k in v]
    order += [k for k in v if k.startswith("lfo")]
    out = [(k, v[k]) for k in order]

    slots = []
    for index, (name, routes) in enumerate(s.macros):
        slots.append(("macro%d" % (index + 1), None, None))
        for dst, amt in routes:
            slots.append(("macro%d" % (index + 1), dst, amt))
    for src, dst, amt in s.routes:
        slots.append((src, dst, amt))

    # Trim the routes from the end until the slots fit; a macro keeps at least its first route.
    def count_slots():
        return sum(1 for x in slots if x[1] is not None)

    while count_slots() > max_slots:
        for i in range(len(slots) - 1, -1, -1):
            src, dst, _ = slots[i]
            if dst is None:
                continue
            routes_of_src = [x for x in slots if x[0] == src and x[1] is not None]
            if not src.startswith("macro") or len(routes_of_src) > 1:
                del slots[i]
                break

    slot = 0
    for src, dst, amt in slots:
        if dst is None:
            out.append((src, 0.0))
            continue
        slot += 1
        out += [("mod%d_src" % slot, src), ("mod%d_dst" % slot, dst), ("mod%d_amt" % slot, float(amt))]

    for block in s.fx:
        out += list(block.items())
    out.append(("master", float(master)))
    return out
