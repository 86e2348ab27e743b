"""Sound recipes of the factory set: a sound kind from the preset's name and category, then the
parameter values of that kind, shaped by the genre's profile numbers."""

import random
import zlib

# Name words that pick a sound kind, tried in this order; the first word found wins.
KIND_WORDS = [
    ("808", "808"), ("reese", "reese"), ("wobble", "wobble"), ("wub", "wobble"), ("riddim", "wobble"),
    ("talk", "talk"), ("robot", "talk"), ("formant", "talk"), ("vocal", "vocal"), ("vowel", "vocal"),
    ("chop", "vocal"), ("growl", "growl"), ("brostep", "growl"), ("tearout", "growl"), ("neuro", "growl"),
    ("303", "acid"), ("acid", "acid"), ("squelch", "acid"), ("organ", "organ"), ("log drum", "logdrum"),
    ("rhodes", "rhodes"), ("electric", "rhodes"), ("tines", "rhodes"), ("keys", "rhodes"),
    ("piano", "piano"), ("ivory", "piano"), ("clav", "clav"), ("supersaw", "supersaw"),
    ("anthem", "supersaw"), ("euphori", "supersaw"), ("hoover", "hoover"), ("siren", "hoover"),
    ("screech", "screech"), ("scream", "screech"), ("brass", "brass"), ("horn", "brass"),
    ("flute", "flute"), ("airy", "flute"), ("string", "strings"),
    ("bell", "bell"), ("chime", "bell"), ("mallet", "mallet"), ("glass", "bell"), ("crystal", "bell"),
    ("ring", "bell"), ("gong", "gong"), ("kalimba", "mallet"), ("marimba", "mallet"), ("metal", "metal"),
    ("riser", "riser"), ("rise", "riser"), ("downlifter", "downlifter"), ("sweep", "sweep"),
    ("transition", "sweep"), ("zap", "zap"), ("blip", "zap"), ("impact", "impact"), ("whoosh", "noise"),
    ("noise", "noise"), ("atmos", "noise"), ("squeak", "zap"),
    ("arp", "arp"), ("sequence", "arp"), ("loop", "arp"), ("pattern", "arp"), ("cycle", "arp"),
    ("ladder", "arp"), ("runner", "arp"), ("motion", "arp"),
    ("pluck", "pluck"), ("pick", "pluck"), ("snap", "pluck"), ("tick", "pluck"), ("ping", "pluck"),
    ("flick", "pluck"), ("spark", "pluck"), ("drop", "pluck"),
    ("chord", "chord"), ("harmony", "chord"), ("swell", "chord"), ("stack", "chord"), ("changes", "chord"),
    ("progression", "chord"), ("wall", "chord"),
    ("stab", "stab"), ("hit", "stab"), ("jab", "stab"), ("shot", "stab"), ("punch", "stab"),
    ("strike", "stab"), ("blast", "stab"),
    ("sub", "sub"), ("weight", "sub"), ("low end", "sub"), ("rumble", "rumble"), ("thump", "thump"),
    ("groove", "pluckbass"), ("bassline", "pluckbass"), ("click", "pluckbass"), ("octave", "pluckbass"),
    ("pressure", "midbass"),
    ("drone", "pad"), ("pad", "pad"), ("wash", "pad"), ("drift", "pad"), ("cloud", "pad"), ("haze", "pad"),
    ("bed", "pad"), ("space", "pad"), ("atmosphere", "pad"),
]

# The kinds each category may take from a name word; anything else falls back to the category's own.
CATEGORY_KINDS = {
    "Bass": {"808", "reese", "wobble", "talk", "growl", "acid", "organ", "logdrum", "sub", "rumble", "thump",
             "pluckbass", "midbass", "hoover", "metal"},
    "Lead": {"supersaw", "hoover", "screech", "brass", "flute", "vocal", "talk", "acid", "bell", "pluck", "arp",
             "stab", "chord"},
    "Pad": {"pad", "strings", "vocal", "supersaw"},
    "Pluck": {"pluck", "mallet", "bell", "flute", "vocal", "supersaw"},
    "Keys": {"rhodes", "piano", "clav", "organ"},
    "Chord": {"chord", "supersaw", "pad"},
    "Stab": {"stab", "chord", "organ", "piano", "metal", "bell", "arp", "supersaw", "brass"},
    "Arp": {"arp", "pluck"},
    "Bell": {"bell", "mallet", "gong", "metal", "pluck", "stab", "flute"},
    "FX": {"riser", "downlifter", "sweep", "zap", "impact", "noise"},
}

CATEGORY_DEFAULT = {"Bass": "midbass", "Lead": "lead", "Pad": "pad", "Pluck": "pluck", "Keys": "rhodes",
                    "Chord": "chord", "Stab": "stab", "Arp": "arp", "Bell": "bell", "FX": "sweep"}

def kind_for(name, category):
    lower = name.lower()
    for word, kind in KIND_WORDS:
        if word in lower and kind in CATEGORY_KINDS[category]:
            return kind
    return CATEGORY_DEFAULT[category]


def rng_for(genre, name):
    return random.Random(zlib.crc32((genre + "/" + name).encode("utf-8")))


class Sound:
    """The values of one preset, in the order its document lists them."""

    def __init__(self, rng, profile, name):
        self.rng = rng
        self.profile = profile
        self.name_words = name.lower()
        self.values = {}
        self.macros = []          # (name, [(destination, amount)])
        self.routes = []          # (source, destination, amount) beyond the macros
        self.fx = []              # effect blocks in document order

    def r(self, low, high, digits=3):
        return round(self.rng.uniform(low, high), digits)

    def cutoff(self, hz):
        # Dark genres close the filter: a factor of about 1.41 at darkness 0, 0.5 at darkness 1.
        factor = 2.0 ** (0.5 - 1.5 * self.profile["darkness"])
        return float(round(min(18000.0, max(60.0, hz * factor * self.rng.uniform(0.85, 1.15))) / 10.0) * 10.0)


def osc(s, letter, table, pos, octave, level, unison=1, detune=0.25, width=1.0, semi=0.0, fine=0.0, pan=0.0,
        rand_phase=None):
    p = "osc_" + letter + "_"
    s.values.update({
        p + "on": 1, p + "table": table, p + "pos": float(pos), p + "oct": int(octave), p + "semi": float(semi),
        p + "fine": float(fine), p + "level": float(level), p + "pan": float(pan), p + "unison": int(unison),
        p + "detune": float(detune), p + "width": float(width),
        p + "rand_phase": float(rand_phase if rand_phase is not None else (1.0 if unison > 1 else 0.0)),
    })


def filt(s, ftype, cutoff, reso, drive, keytrack, mix=1.0):
    s.values.update({"flt_on": 1, "flt_type": ftype, "flt_cutoff": cutoff, "flt_reso": float(reso),
                     "flt_drive": float(drive), "flt_keytrack": float(keytrack), "flt_mix": float(mix)})


def env(s, n, attack, decay, sustain, release, curve=0.6):
    p = "env%d_" % n
    s.values.update({p + "attack": float(attack), p + "decay": float(decay), p + "sustain": float(sustain),
                     p + "release": float(release), p + "curve": float(curve)})


def lfo(s, n, shape, rate, retrig=1, sync=0, div="1_4"):
    p = "lfo%d_" % n
    s.values.update({p + "shape": shape, p + "rate": float(rate), p + "retrig": retrig, p + "sync": sync,
                     p + "div": div})


def mono(s, mode, glide):
    s.values.update({"voice_mode": mode, "glide": float(glide)})
