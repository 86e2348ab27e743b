/*
 * Holds the constant word tables for naming presets: mood words by vibe and nouns by sound
 * category. A Profile's vibe field supplies a key for the first, a built sound's category a key
 * for the second, and both must match exactly, including case. Nothing is drawn here; the length
 * of a list matters as much as its order, because it sets the range of the random index.
 */
#include "generator/Vocabulary.h"

namespace tvl::gen
{

// The order of the words in a list is part of the data: a random index selects the word.

const WordLists& vibes()
{
    // The map sorts its keys, so rows may be moved freely, but words within a row may not. With 14
    // words, Rand::pick masks to 0..15 and redraws on 14 and 15, so changing a list's length can
    // also change how many outputs a pick uses. Some words hold a blank, such as "Night Bus", and
    // some occur under two vibes, such as "Palm", so a word does not identify its vibe.
    static const WordLists table {
        { "dark", { "Shadow", "Obsidian", "Noir", "Void", "Abyss", "Midnight", "Phantom",
                    "Carbon", "Tunnel", "Basement", "Eclipse", "Hollow", "Grim", "Ash" } },
        { "euphoric", { "Skyline", "Aurora", "Halo", "Golden", "Radiant", "Elysium", "Horizon",
                        "Ascend", "Bliss", "Daybreak", "Seraph", "Lumen", "Summit", "Glow" } },
        { "warm", { "Velvet", "Amber", "Honey", "Sunday", "Soul", "Satin", "Cocoa",
                    "Ember", "Cozy", "Mellow", "Smoky", "Silk", "Dusk", "Cedar" } },
        { "retro", { "Neon", "Chrome", "VHS", "Cassette", "Arcade", "Miami", "Laser",
                     "Turbo", "Pixel", "Cruise", "Vector", "Palm", "Synth", "Disco" } },
        { "aggressive", { "Riot", "Venom", "Brute", "Havoc", "Feral", "Razor", "Rupture",
                          "Savage", "Titan", "Wreck", "Fury", "Crusher", "Fang", "Onslaught" } },
        { "industrial", { "Steel", "Rust", "Factory", "Piston", "Concrete", "Rivet", "Furnace",
                          "Gear", "Smog", "Iron", "Foundry", "Chain", "Valve", "Grind" } },
        { "tropical", { "Coral", "Lagoon", "Mango", "Breeze", "Island", "Palm", "Sunset",
                        "Tide", "Cabana", "Reef", "Papaya", "Bay", "Lime", "Tiki" } },
        { "street", { "Block", "Corner", "Concrete", "Hustle", "Alley", "Avenue", "Drip",
                      "Late", "Night Bus", "Rooftop", "Estate", "Crew", "Bounce", "Flex" } },
        { "cosmic", { "Nebula", "Orbit", "Quasar", "Stellar", "Galaxy", "Pulsar", "Comet",
                      "Lunar", "Vortex", "Ion", "Zenith", "Astral", "Photon", "Plasma" } },
        { "rave", { "Warehouse", "Strobe", "Smiley", "Hands Up", "Rave", "Ecstatic", "Pill",
                    "Lightstick", "Peak", "Mayday", "Dancefloor", "Pulse", "Rush", "Sunrise" } },
        { "organic", { "Earth", "Clay", "Root", "Bamboo", "Drift", "Stone", "Moss",
                       "Desert", "Sage", "River", "Fern", "Ritual", "Dune", "Tribe" } },
        { "glitch", { "Glitch", "Shard", "Bitrot", "Fracture", "Static", "Corrupt", "Byte",
                      "Splice", "Stutter", "Error", "Packet", "Scramble", "Crash", "Datamosh" } },
    };

    // The table lives until the program ends, so references to its lists and words stay valid.
    return table;
}

const WordLists& roleNouns()
{
    // The keys are the categories used in builders(); a category added there needs a row here too.
    // The map is const, so operator[] is not available and a lookup has to use at() or find().
    // Eight nouns fit the mask 0..7 exactly, so Rand::pick takes one output without a redraw; a
    // ninth noun would bring redraws.
    static const WordLists table {
        { "Bass", { "Bass", "Low End", "Rumble", "Bassline", "Thump", "Weight", "Pressure", "Groove" } },
        { "Lead", { "Lead", "Hook", "Line", "Topline", "Anthem", "Cry", "Melody", "Call" } },
        { "Pad", { "Pad", "Atmosphere", "Haze", "Bed", "Drift", "Wash", "Cloud", "Space" } },
        { "Pluck", { "Pluck", "Pick", "Tick", "Drop", "Spark", "Ping", "Snap", "Flick" } },
        { "Arp", { "Arp", "Sequence", "Runner", "Cycle", "Loop", "Pattern", "Motion", "Ladder" } },
        { "Stab", { "Stab", "Hit", "Chord Hit", "Jab", "Punch", "Shot", "Blast", "Strike" } },
        { "Chord", { "Chords", "Progression", "Harmony", "Swell", "Voicing", "Changes", "Stack", "Wall" } },
        { "Keys", { "Keys", "Piano", "Electric", "Ivory", "Tines", "Organ", "Clav", "Rhodes" } },
        { "Bell", { "Bell", "Chime", "Mallet", "Glass", "Crystal", "Tone", "Ring", "Gong" } },
        { "FX", { "Riser", "Sweep", "Impact", "Transition", "Whoosh", "Zap", "Downlifter", "Noise" } },
    };

    return table;
}

} // namespace tvl::gen
