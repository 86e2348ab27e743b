/*
 * Builds the parameter table by running a fixed series of functions that append records to one
 * vector through TableBuilder. A parameter's index is its place in that sequence, so the order of
 * the calls, the loops and the lines inside them must agree with the block layout in
 * ParamBlocks.h. Defaults of choice parameters are positions in their lists, so moving an entry
 * changes what they select. The modulation slots come last because their destination list is
 * gathered from the records already appended. paramSpecs runs the build once and returns the same
 * table from then on.
 */
#include "params/ParamSpec.h"

#include <initializer_list>

// The table's contents. Identifiers and choice identifiers are written into documents:
// they are part of the file formats and must never change.

namespace tvl
{

namespace
{
    using Choices = std::vector<Choice>;

    // Shared by the oscillators, the sub and the noise source, which all default to index 0,
    // Filter 1.
    Choices routeChoices()
    {
        return { { "f1", "Filter 1" }, { "f2", "Filter 2" }, { "both", "Both" }, { "direct", "Direct" } };
    }

    // Entries run parallel to kLfoDivisions in Divisions.cpp, which turns the index into a length:
    // index 8 is 1/4 here and 0.25 there. An entry added or moved on one side needs the same
    // change on the other.
    Choices divisionChoices()
    {
        return { { "8bar", "8 Bars" }, { "4bar", "4 Bars" }, { "2bar", "2 Bars" }, { "1bar", "1 Bar" },
                 { "1_2d", "1/2 D" },  { "1_2", "1/2" },     { "1_2t", "1/2 T" },   { "1_4d", "1/4 D" },
                 { "1_4", "1/4" },     { "1_4t", "1/4 T" },  { "1_8d", "1/8 D" },   { "1_8", "1/8" },
                 { "1_8t", "1/8 T" },  { "1_16d", "1/16 D" }, { "1_16", "1/16" },  { "1_16t", "1/16 T" },
                 { "1_32", "1/32" },   { "1_32t", "1/32 T" }, { "1_64", "1/64" } };
    }

    // The user entry must stay at index 5, the value of kUserTableChoice.
    Choices tableChoices()
    {
        return { { "basic", "Basic Shapes" }, { "harmonic_sweep", "Harmonic Sweep" }, { "pulse", "Pulse Width" },
                 { "vowels", "Vowels" },      { "sync", "Sync Sweep" },               { "user", "User Table" } };
    }

    // Both warp slots of each oscillator use this list. Index 0 is their default and means no
    // warp, and noise appears as an FM source only, not for AM or RM.
    Choices warpChoices()
    {
        return { { "none", "No Warp" }, { "sync", "Sync" },       { "bend_plus", "Bend +" }, { "bend_minus", "Bend -" },
                 { "pwm", "PWM" },      { "mirror", "Mirror" },   { "quantize", "Quantize" }, { "fold", "Fold" },
                 { "asym", "Asym" },    { "fm_a", "FM (A)" },     { "fm_b", "FM (B)" },       { "fm_c", "FM (C)" },
                 { "fm_sub", "FM (Sub)" }, { "fm_noise", "FM (Noise)" }, { "am_a", "AM (A)" }, { "am_b", "AM (B)" },
                 { "am_c", "AM (C)" },  { "am_sub", "AM (Sub)" }, { "rm_a", "RM (A)" },       { "rm_b", "RM (B)" },
                 { "rm_c", "RM (C)" },  { "rm_sub", "RM (Sub)" } };
    }

    Choices filterTypeChoices()
    {
        return { { "svf_lp", "SVF Low-pass" },   { "svf_bp", "SVF Band-pass" },     { "svf_hp", "SVF High-pass" },
                 { "svf_notch", "SVF Notch" },   { "ladder_lp24", "Ladder LP24" }, { "ladder_lp12", "Ladder LP12" },
                 { "comb", "Comb" },             { "formant", "Formant" } };
    }

    // Builds the modulation sources in a fixed index order: 0 is none, 1-4 the envelopes, 5-12 the
    // LFOs, 13-16 velocity, note, mod wheel and aftertouch, 17-20 the macros and 21 the random
    // value per note. Code that switches on the source index depends on this order.
    Choices sourceChoices()
    {
        Choices list { { "none", "None" } };

        for (int i = 1; i <= 4; ++i)
            list.push_back ({ "env" + std::to_string (i), "Env " + std::to_string (i) });

        for (int i = 1; i <= 8; ++i)
            list.push_back ({ "lfo" + std::to_string (i), "LFO " + std::to_string (i) });

        list.push_back ({ "velocity", "Velocity" });
        list.push_back ({ "note", "Note" });
        list.push_back ({ "modwheel", "Mod Wheel" });
        list.push_back ({ "aftertouch", "Aftertouch" });

        for (int i = 1; i <= 4; ++i)
            list.push_back ({ "macro" + std::to_string (i), "Macro " + std::to_string (i) });

        list.push_back ({ "note_random", "Note Random" });
        return list;
    }

    // Appends records to a vector it does not own, one method per parameter kind. Each call adds
    // exactly one record at the end, so the call order decides the index. Only real and unit01 can
    // mark a record as modulatable; the other kinds pass false, which keeps integers, switches and
    // choices out of the destination list.
    class TableBuilder
    {
    public:
        explicit TableBuilder (std::vector<ParamSpec>& target) : specs (target) {}

        // A centre strictly between min and max bends the normalised scale so that this value sits
        // at 0.5; otherwise the scale is linear. Passing 0 therefore means no skew when the range
        // starts or ends at 0, and also has no real effect on a symmetric range, where 0 is the
        // middle already.
        void real (std::string id, std::string name, float min, float max, float def,
                   float centre, std::string unit, bool mod)
        {
            // The braces fill ParamSpec in the order its members are declared, so reordering the
            // struct means reordering these lists too.
            specs.push_back ({ std::move (id), std::move (name), ParamKind::Float, min, max, def, centre, {}, mod, std::move (unit) });
        }

        // Bounds and default are whole numbers held as floats. The conversions in ParamSpec do no
        // rounding, so a value made from a normalised position can have a fraction.
        void integer (std::string id, std::string name, float min, float max, float def)
        {
            specs.push_back ({ std::move (id), std::move (name), ParamKind::Int, min, max, def, 0.0f, {}, false, {} });
        }

        void toggle (std::string id, std::string name, float def)
        {
            specs.push_back ({ std::move (id), std::move (name), ParamKind::Bool, 0.0f, 1.0f, def, 0.0f, {}, false, {} });
        }

        // The value is an index into the list, so the range is 0 to the entry count minus 1 and
        // def must lie within it.
        void choice (std::string id, std::string name, Choices list, float def)
        {
            // Taken before the list is moved into the record. Four routes give 3; an empty list
            // would give -1 and so a range with max below min.
            const auto last = (float) list.size() - 1.0f;
            specs.push_back ({ std::move (id), std::move (name), ParamKind::Choice, 0.0f, last, def, 0.0f, std::move (list), false, {} });
        }

        /** Percentage-like 0..1 float without skew or unit. */
        void unit01 (std::string id, std::string name, float def, bool mod)
        {
            real (std::move (id), std::move (name), 0.0f, 1.0f, def, 0.0f, {}, mod);
        }

    private:
        // A reference, so the vector must outlive the builder; in build both are locals and the
        // vector is declared first.
        std::vector<ParamSpec>& specs;
    };

    void addGlobalsAndMacros (TableBuilder& t)
    {
        // The centre of 0 does act here, as it lies inside the uneven range -48..6. It puts 0 dB
        // at normalised 0.5, with k near 5.9, instead of at 48 / 54 = 0.89.
        t.real ("master", "Master", -48.0f, 6.0f, -6.0f, 0.0f, "dB", false);
        t.integer ("bend_range", "Bend Range", 0.0f, 24.0f, 2.0f);
        t.choice ("voice_mode", "Voice Mode", { { "poly", "Poly" }, { "mono", "Mono" }, { "legato", "Legato" } }, 0.0f);
        t.real ("glide", "Glide", 0.0f, 2.0f, 0.0f, 0.2f, "s", false);
        t.choice ("flt_routing", "Filter Routing", { { "serial", "Serial" }, { "parallel", "Parallel" } }, 0.0f);

        // Macros serve as modulation sources but are not modulatable, so no slot can have one as
        // its destination.
        for (int i = 1; i <= 4; ++i)
            t.unit01 ("macro" + std::to_string (i), "Macro " + std::to_string (i), 0.0f, false);
    }

    // Appends 17 records for each oscillator in OscParam order. Three passes fill indices 9 to 59,
    // and oscParam relies on the equal stride: osc_b_level is 9 + 17 + 6 = 32.
    void addOscillators (TableBuilder& t)
    {
        for (const char letter : { 'a', 'b', 'c' })
        {
            const auto id = std::string ("osc_") + letter + "_";
            // Shifts the letter to upper case for the display name, so osc_a_ goes with Osc A.
            const auto name = std::string ("Osc ") + (char) (letter - 'a' + 'A') + " ";

            // Only oscillator A starts switched on.
            t.toggle (id + "on", name + "On", letter == 'a' ? 1.0f : 0.0f);
            t.choice (id + "table", name + "Table", tableChoices(), 0.0f);
            t.unit01 (id + "pos", name + "Position", 0.0f, true);
            t.integer (id + "oct", name + "Octave", -4.0f, 4.0f, 0.0f);
            t.real (id + "semi", name + "Semi", -12.0f, 12.0f, 0.0f, 0.0f, "st", true);
            t.real (id + "fine", name + "Fine", -100.0f, 100.0f, 0.0f, 0.0f, "ct", true);
            t.unit01 (id + "level", name + "Level", 0.75f, true);
            t.real (id + "pan", name + "Pan", -1.0f, 1.0f, 0.0f, 0.0f, {}, true);
            t.integer (id + "unison", name + "Unison", 1.0f, 16.0f, 1.0f);
            t.unit01 (id + "detune", name + "Detune", 0.25f, true);
            t.unit01 (id + "width", name + "Width", 1.0f, true);
            // Not modulatable, unlike the detune and width beside it, so it is missing from the
            // destination list.
            t.unit01 (id + "rand_phase", name + "Random Phase", 1.0f, false);
            t.choice (id + "warp1", name + "Warp 1", warpChoices(), 0.0f);
            t.unit01 (id + "warp1_amt", name + "Warp 1 Amount", 0.0f, true);
            t.choice (id + "warp2", name + "Warp 2", warpChoices(), 0.0f);
            t.unit01 (id + "warp2_amt", name + "Warp 2 Amount", 0.0f, true);
            t.choice (id + "route", name + "Route", routeChoices(), 0.0f);
        }
    }

    // Two blocks that exist once each: six sub records from index 60 in SubParam order, then five
    // noise records from 66 in NoiseParam order.
    void addSubAndNoise (TableBuilder& t)
    {
        t.toggle ("sub_on", "Sub On", 0.0f);
        t.choice ("sub_shape", "Sub Shape",
                  { { "sine", "Sine" }, { "triangle", "Triangle" }, { "saw", "Saw" }, { "square", "Square" } }, 0.0f);
        // The range ends at 0, so the sub can be set to its base octave or up to three below, and
        // starts one below.
        t.integer ("sub_oct", "Sub Octave", -3.0f, 0.0f, -1.0f);
        t.unit01 ("sub_level", "Sub Level", 0.6f, true);
        t.real ("sub_pan", "Sub Pan", -1.0f, 1.0f, 0.0f, 0.0f, {}, true);
        t.choice ("sub_route", "Sub Route", routeChoices(), 0.0f);

        t.toggle ("noise_on", "Noise On", 0.0f);
        t.choice ("noise_type", "Noise Type",
                  { { "white", "White" }, { "pink", "Pink" }, { "brown", "Brown" }, { "crackle", "Crackle" } }, 0.0f);
        t.unit01 ("noise_level", "Noise Level", 0.3f, true);
        t.real ("noise_pan", "Noise Pan", -1.0f, 1.0f, 0.0f, 0.0f, {}, true);
        t.choice ("noise_route", "Noise Route", routeChoices(), 0.0f);
    }

    // Appends seven records per filter in FilterParam order. The two passes must add the same
    // members, because filterParam reaches the second filter by a fixed stride from the first.
    void addFilters (TableBuilder& t)
    {
        for (int filter = 0; filter < 2; ++filter)
        {
            const bool first = filter == 0;
            const std::string id = first ? "flt_" : "flt2_";
            // Filter 1 prefixes only on, type and mix; filter 2 prefixes every member.
            const std::string always = first ? "Filter " : "Filter 2 ";
            const std::string member = first ? "" : "Filter 2 ";

            t.toggle (id + "on", always + "On", first ? 1.0f : 0.0f);
            t.choice (id + "type", always + "Type", filterTypeChoices(), 0.0f);
            // The centre puts 1000 Hz at the middle of the scale; a linear one would have about
            // 10010 Hz there. The default is the maximum, so the cutoff starts at the top of its
            // range.
            t.real (id + "cutoff", member + "Cutoff", 20.0f, 20000.0f, 20000.0f, 1000.0f, "Hz", true);
            t.unit01 (id + "reso", member + "Resonance", 0.1f, true);
            t.unit01 (id + "drive", member + "Drive", 0.0f, true);
            t.unit01 (id + "keytrack", member + "Key Track", 0.0f, true);
            t.unit01 (id + "mix", always + "Mix", 1.0f, true);
        }
    }

    // Four envelopes of five records, then eight LFOs of six. Identifiers count from 1 while
    // envParam and lfoParam count from 0, so lfo1_rate is lfoParam (0, LfoParam::rate), index 106.
    void addEnvelopesAndLfos (TableBuilder& t)
    {
        for (int i = 1; i <= 4; ++i)
        {
            const auto id = "env" + std::to_string (i) + "_";
            const auto name = "Env " + std::to_string (i) + " ";

            t.real (id + "attack", name + "Attack", 0.0f, 10.0f, 0.002f, 0.5f, "s", false);
            // Decay and release have a minimum of 1 ms, while attack may be 0.
            t.real (id + "decay", name + "Decay", 0.001f, 10.0f, 1.0f, 0.5f, "s", false);
            // Envelope 1 starts with full sustain and the others with none.
            t.unit01 (id + "sustain", name + "Sustain", i == 1 ? 1.0f : 0.0f, false);
            t.real (id + "release", name + "Release", 0.001f, 15.0f, 0.05f, 0.5f, "s", false);
            t.unit01 (id + "curve", name + "Curve", 0.6f, false);
        }

        for (int i = 1; i <= 8; ++i)
        {
            const auto id = "lfo" + std::to_string (i) + "_";
            const auto name = "LFO " + std::to_string (i) + " ";

            t.choice (id + "shape", name + "Shape",
                      { { "sine", "Sine" }, { "triangle", "Triangle" }, { "saw_up", "Saw Up" }, { "saw_down", "Saw Down" },
                        { "square", "Square" }, { "sample_hold", "S&H" }, { "custom", "Custom" } }, 0.0f);
            // Default and centre are both 2 Hz, so the rate starts at normalised 0.5. It is the
            // one LFO member that can be modulated.
            t.real (id + "rate", name + "Rate", 0.01f, 40.0f, 2.0f, 2.0f, "Hz", true);
            t.toggle (id + "retrig", name + "Retrigger", 1.0f);
            t.toggle (id + "sync", name + "Sync", 0.0f);
            // Index 8 is 1/4.
            t.choice (id + "div", name + "Division", divisionChoices(), 8.0f);
            t.toggle (id + "oneshot", name + "One-shot", 0.0f);
        }
    }

    // Arpeggiator records from index 153 in ArpParam order, then chord records from 160 in
    // ChordParam order. Several of the chord lists are tied by position to the tables and enums of
    // Chords.h and Chords.cpp.
    void addArpAndChords (TableBuilder& t)
    {
        t.toggle ("arp_on", "Arp On", 0.0f);
        t.choice ("arp_mode", "Arp Mode",
                  { { "up", "Up" }, { "down", "Down" }, { "updown", "Up/Down" }, { "random", "Random" },
                    { "order", "As Played" }, { "chord", "Chord" } }, 0.0f);
        // Index 14 is 1/16 in the same list the LFOs use.
        t.choice ("arp_div", "Arp Rate", divisionChoices(), 14.0f);
        t.integer ("arp_octaves", "Arp Octaves", 1.0f, 4.0f, 1.0f);
        t.real ("arp_gate", "Arp Gate", 0.05f, 1.0f, 0.6f, 0.0f, {}, true);
        t.real ("arp_swing", "Arp Swing", 0.0f, 0.5f, 0.0f, 0.0f, {}, true);
        t.toggle ("arp_latch", "Arp Latch", 0.0f);

        t.toggle ("chord_on", "Chord On", 0.0f);
        // The 14 entries stand in the same order as the shapes in chordIntervals; index 1, the
        // default, is { 0, 3, 7 }. An entry without a row there would be clamped to the last
        // shape.
        t.choice ("chord_type", "Chord Type",
                  { { "major", "Major" }, { "minor", "Minor" }, { "sus2", "Sus2" }, { "sus4", "Sus4" },
                    { "maj7", "Maj7" }, { "min7", "Min7" }, { "dom7", "Dom7" }, { "maj9", "Maj9" },
                    { "min9", "Min9" }, { "add9", "Add9" }, { "min11", "Min11" }, { "power", "Power" },
                    { "octave", "Octaves" }, { "fifths", "Stacked 5ths" } }, 1.0f);
        t.integer ("chord_spread", "Chord Spread", 0.0f, 2.0f, 0.0f);
        // Positions equal the ChordMode values, as those of chord_size below equal ChordSize.
        t.choice ("chord_mode", "Chord Mode", { { "in_key", "In Key" }, { "fixed", "Fixed Shape" } }, 0.0f);
        // The index doubles as the pitch class added in degreeRootPc and degreeForNote, so the
        // list must run in semitones from C. The default 9 is A, which with the scale default of 1
        // gives A minor.
        t.choice ("chord_key", "Chord Key",
                  { { "c", "C" }, { "cs", "C#" }, { "d", "D" }, { "ds", "D#" }, { "e", "E" }, { "f", "F" },
                    { "fs", "F#" }, { "g", "G" }, { "gs", "G#" }, { "a", "A" }, { "as", "A#" }, { "b", "B" } }, 9.0f);
        // Same order as the rows of scaleIntervals.
        t.choice ("chord_scale", "Chord Scale",
                  { { "major", "Major" }, { "minor", "Minor" }, { "harmonic_minor", "Harmonic Minor" },
                    { "dorian", "Dorian" }, { "phrygian", "Phrygian" }, { "lydian", "Lydian" },
                    { "mixolydian", "Mixolydian" } }, 1.0f);
        t.choice ("chord_size", "Chord Size", { { "triad", "Triads" }, { "seventh", "7ths" }, { "ninth", "9ths" } }, 0.0f);
        t.toggle ("chord_white", "Chord White Keys", 0.0f);
    }

    // Appends the 67 effect records from index 168 in FxField order, which is not the rack order
    // of FxModule: flanger, hyper and frequency shifter come last here. A record added, dropped or
    // moved must be matched in FxField, and a change in their number shifts the modulation slots
    // too.
    void addEffects (TableBuilder& t)
    {
        t.toggle ("dist_on", "Distortion On", 0.0f);
        t.choice ("dist_mode", "Distortion Mode",
                  { { "soft", "Soft Clip" }, { "hard", "Hard Clip" }, { "fold", "Wavefold" }, { "tube", "Tube" },
                    { "crush", "Bitcrush" }, { "rectify", "Rectify" } }, 0.0f);
        t.unit01 ("dist_drive", "Dist Drive", 0.4f, true);
        t.real ("dist_tone", "Dist Tone", 200.0f, 20000.0f, 12000.0f, 3000.0f, "Hz", true);
        t.unit01 ("dist_mix", "Dist Mix", 1.0f, true);

        t.toggle ("frc_on", "Fracture On", 0.0f);
        // Positions match kFractureGrids, and those of the slice list below match
        // kFractureRepeats. The defaults come out as 0.125 and 0.03125 of a whole note.
        t.choice ("frc_grid", "Fracture Grid", { { "1_4", "1/4" }, { "1_8", "1/8" }, { "1_16", "1/16" } }, 1.0f);
        t.choice ("frc_repeat", "Fracture Slice",
                  { { "1_8", "1/8" }, { "1_16", "1/16" }, { "1_32", "1/32" }, { "1_64", "1/64" } }, 2.0f);
        t.unit01 ("frc_chance", "Fracture Chance", 0.5f, true);
        t.unit01 ("frc_reverse", "Fracture Reverse", 0.3f, true);
        t.unit01 ("frc_pitch", "Fracture Pitch", 0.3f, true);
        t.unit01 ("frc_mix", "Fracture Mix", 1.0f, true);

        t.toggle ("cho_on", "Chorus On", 0.0f);
        t.real ("cho_rate", "Chorus Rate", 0.05f, 5.0f, 0.6f, 0.8f, "Hz", true);
        t.unit01 ("cho_depth", "Chorus Depth", 0.5f, true);
        t.unit01 ("cho_mix", "Chorus Mix", 0.5f, true);

        t.toggle ("pha_on", "Phaser On", 0.0f);
        t.real ("pha_rate", "Phaser Rate", 0.02f, 5.0f, 0.3f, 0.5f, "Hz", true);
        t.unit01 ("pha_depth", "Phaser Depth", 0.7f, true);
        t.real ("pha_feedback", "Phaser Feedback", 0.0f, 0.95f, 0.4f, 0.0f, {}, true);
        t.unit01 ("pha_mix", "Phaser Mix", 0.5f, true);

        t.toggle ("res_on", "Resonator On", 0.0f);
        t.choice ("res_octave", "Resonator Octave", { { "down", "-1 Oct" }, { "unison", "Unison" }, { "up", "+1 Oct" } }, 1.0f);
        t.unit01 ("res_decay", "Resonator Decay", 0.7f, true);
        t.unit01 ("res_bright", "Resonator Bright", 0.6f, true);
        t.unit01 ("res_spread", "Resonator Spread", 0.3f, true);
        t.unit01 ("res_mix", "Resonator Mix", 0.5f, true);

        t.toggle ("dly_on", "Delay On", 0.0f);
        t.toggle ("dly_sync", "Delay Sync", 1.0f);
        // Runs from short to long, unlike divisionChoices, and pairs with kDelayDivisions. The
        // default 5 is a dotted eighth, 0.1875 of a whole note.
        t.choice ("dly_div", "Delay Division",
                  { { "1_32", "1/32" }, { "1_16", "1/16" }, { "1_16d", "1/16 D" }, { "1_8t", "1/8 T" }, { "1_8", "1/8" },
                    { "1_8d", "1/8 D" }, { "1_4", "1/4" }, { "1_4d", "1/4 D" }, { "1_2", "1/2" }, { "1_1", "1/1" } }, 5.0f);
        // The default equals the synced default at 120 beats per minute, where a whole note lasts
        // 2000 ms and 0.1875 of it is 375 ms.
        t.real ("dly_time", "Delay Time", 1.0f, 2000.0f, 375.0f, 300.0f, "ms", true);
        t.real ("dly_feedback", "Delay Feedback", 0.0f, 0.95f, 0.4f, 0.0f, {}, true);
        t.toggle ("dly_pingpong", "Delay Ping-Pong", 1.0f);
        t.real ("dly_tone", "Delay Tone", 500.0f, 20000.0f, 6000.0f, 4000.0f, "Hz", true);
        t.unit01 ("dly_mix", "Delay Mix", 0.25f, true);

        t.toggle ("rev_on", "Reverb On", 0.0f);
        t.unit01 ("rev_size", "Reverb Size", 0.6f, true);
        t.real ("rev_decay", "Reverb Decay", 0.2f, 20.0f, 2.5f, 2.5f, "s", true);
        t.real ("rev_damp", "Reverb Damping", 1000.0f, 20000.0f, 8000.0f, 6000.0f, "Hz", true);
        t.real ("rev_predelay", "Reverb Pre-delay", 0.0f, 200.0f, 10.0f, 0.0f, "ms", true);
        t.unit01 ("rev_width", "Reverb Width", 1.0f, true);
        t.unit01 ("rev_mix", "Reverb Mix", 0.25f, true);

        t.toggle ("eq_on", "EQ On", 0.0f);
        t.real ("eq_low", "EQ Low", -15.0f, 15.0f, 0.0f, 0.0f, "dB", true);
        t.real ("eq_mid_freq", "EQ Mid Freq", 100.0f, 10000.0f, 1000.0f, 1000.0f, "Hz", true);
        t.real ("eq_mid", "EQ Mid", -15.0f, 15.0f, 0.0f, 0.0f, "dB", true);
        t.real ("eq_high", "EQ High", -15.0f, 15.0f, 0.0f, 0.0f, "dB", true);

        t.toggle ("cmp_on", "Compressor On", 0.0f);
        t.choice ("cmp_mode", "Compressor Mode", { { "clean", "Clean" }, { "ott", "OTT Multiband" } }, 0.0f);
        t.unit01 ("cmp_amount", "Comp Amount", 0.5f, true);
        t.unit01 ("cmp_time", "Comp Time", 0.5f, true);
        // The range is uneven, so the centre of 0 acts as a skew and holds 0 dB at normalised 0.5;
        // a linear scale would have it at 12 / 30 = 0.4.
        t.real ("cmp_gain", "Comp Gain", -12.0f, 18.0f, 0.0f, 0.0f, "dB", true);
        t.unit01 ("cmp_mix", "Comp Mix", 1.0f, true);

        t.toggle ("fla_on", "Flanger On", 0.0f);
        t.real ("fla_rate", "Flanger Rate", 0.02f, 5.0f, 0.25f, 0.4f, "Hz", true);
        t.unit01 ("fla_depth", "Flanger Depth", 0.6f, true);
        t.real ("fla_feedback", "Flanger Feedback", -0.95f, 0.95f, 0.5f, 0.0f, {}, true);
        t.unit01 ("fla_mix", "Flanger Mix", 0.5f, true);

        t.toggle ("hyp_on", "Hyper On", 0.0f);
        t.unit01 ("hyp_detune", "Hyper Detune", 0.4f, true);
        t.real ("hyp_rate", "Hyper Rate", 0.05f, 4.0f, 0.6f, 0.8f, "Hz", true);
        t.unit01 ("hyp_size", "Dimension Size", 0.5f, true);
        t.unit01 ("hyp_mix", "Hyper Mix", 0.5f, true);

        t.toggle ("fsh_on", "Freq Shifter On", 0.0f);
        t.real ("fsh_shift", "Freq Shift", -2000.0f, 2000.0f, 50.0f, 0.0f, "Hz", true);
        t.real ("fsh_feedback", "Freq Shift Feedback", 0.0f, 0.9f, 0.0f, 0.0f, {}, true);
        t.unit01 ("fsh_mix", "Freq Shift Mix", 0.5f, true);
    }

    /** The destination list: "none", then every modulatable record appended so far, in index order. */
    Choices destinationChoices (const std::vector<ParamSpec>& specs)
    {
        Choices list { { "none", "None" } };

        // Vector order is index order, so entry 1 is osc_a_pos, the first modulatable record, at
        // index 11. Marking another record modulatable adds an entry and moves up the choice index
        // of each one after it.
        for (const auto& spec : specs)
            if (spec.modulatable)
                list.push_back ({ spec.id, spec.name });

        return list;
    }

    // Appends three records per slot in ModSlotParam order, from index 235 to the end of the
    // table.
    void addModSlots (TableBuilder& t, const std::vector<ParamSpec>& specs)
    {
        const auto sources = sourceChoices();
        // Gathered once before the loop, so the slots share one list and their own records cannot
        // appear in it. choice takes its list by value, so each record ends up with its own copy.
        const auto destinations = destinationChoices (specs);

        for (int i = 1; i <= 32; ++i)
        {
            const auto id = "mod" + std::to_string (i) + "_";
            const auto name = "Mod " + std::to_string (i) + " ";

            t.choice (id + "src", name + "Source", sources, 0.0f);
            t.choice (id + "dst", name + "Destination", destinations, 0.0f);
            // Signed, so a slot can push its destination either way; the default of 0 sits in the
            // middle.
            t.real (id + "amt", name + "Amount", -1.0f, 1.0f, 0.0f, 0.0f, {}, false);
        }
    }

    // Runs the add functions in block order. Swapping two of them would move their blocks away
    // from the bases in ParamBlocks.h, and the static_asserts there would not notice, since they
    // check the constants and not this table.
    std::vector<ParamSpec> build()
    {
        std::vector<ParamSpec> specs;
        specs.reserve ((std::size_t) kNumParams);   // records never move once appended

        TableBuilder t (specs);
        addGlobalsAndMacros (t);
        addOscillators (t);
        addSubAndNoise (t);
        addFilters (t);
        addEnvelopesAndLfos (t);
        addArpAndChords (t);
        addEffects (t);
        // Reads specs while the builder t refers to the same vector, so it has to follow each call
        // that adds a modulatable record; one added later would be missing from the destinations.
        addModSlots (t, specs);
        return specs;
    }
}

const std::vector<ParamSpec>& paramSpecs()
{
    // Initialisation of a local static is thread-safe: callers that arrive during the first build
    // wait for it to finish.
    static const std::vector<ParamSpec> specs = build();
    return specs;
}

} // namespace tvl
