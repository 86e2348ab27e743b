/*
 * Checks the presets built into the binary at three levels: the embedded resources and their JSON
 * text, their passage through the header parser, state reader and library, and the sound they
 * make. factoryResources parses the whole list once and the tests share the result. The document
 * rules are held in allowedIds, alwaysPresentIds, valueFault and macroNames, which one test
 * applies to each document in turn. The sound test hands the same documents to worker threads,
 * which render them with renderOpening and leave the judging to the main thread.
 */
#include "ProcessorFixture.h"

#include "engine/Engine.h"
#include "params/ParamSpec.h"
#include "processor/Audition.h"
#include "processor/library/PresetLibrary.h"

#include "TonvalePresets.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <thread>

namespace
{
    constexpr int kNumFactoryPresets = 1216;

    struct Resource
    {
        juce::String name;   ///< resource name
        // Kept beside the parsed document because the tests of indentation, line count and byte
        // size need the raw text, which parsing discards.
        juce::String text;
        juce::var document;
    };

    /** Every resource of the list, looked up by its name and parsed; built once. */
    const std::vector<Resource>& factoryResources()
    {
        // A function-local static is initialised once, even when several threads arrive together,
        // and the returned reference stays valid until the program ends.
        static const std::vector<Resource> resources = []
        {
            std::vector<Resource> list;

            for (int i = 0; i < TonvalePresets::namedResourceListSize; ++i)
            {
                int numBytes = 0;
                const char* data = TonvalePresets::getNamedResource (TonvalePresets::namedResourceList[i], numBytes);

                // A name that finds no data is left out, so the result becomes shorter than the
                // list and the tests that assert the count fail before they walk it.
                if (data == nullptr)
                    continue;

                const auto text = juce::String::fromUTF8 (data, numBytes);
                list.push_back ({ TonvalePresets::namedResourceList[i], text, juce::JSON::parse (text) });
            }

            return list;
        }();

        return resources;
    }

    // The 140 parameter ids a factory document may contain. The set is used in both directions: an
    // id outside it fails the document that has it, and an id in it that no document uses fails
    // the comparison at the end of the rules test. A new id therefore belongs here only together
    // with a preset that uses it.
    const std::set<juce::String>& allowedIds()
    {
        static const std::set<juce::String> ids = []
        {
            std::set<juce::String> set { "master", "voice_mode", "glide", "macro1", "macro2", "macro3", "macro4" };
            const char* const osc[] { "on", "table", "pos", "oct", "semi", "fine", "level", "pan", "unison",
                                      "detune", "width", "rand_phase" };
            for (const char* oscName : { "osc_a_", "osc_b_" })
                for (const char* member : osc)
                    set.insert (juce::String (oscName) + member);

            for (const char* member : { "on", "type", "cutoff", "reso", "drive", "keytrack", "mix" })
                set.insert (juce::String ("flt_") + member);

            for (const char* envName : { "env1_", "env2_" })
                for (const char* member : { "attack", "decay", "sustain", "release", "curve" })
                    set.insert (juce::String (envName) + member);

            for (const char* lfoName : { "lfo1_", "lfo2_" })
                for (const char* member : { "shape", "rate", "retrig", "sync", "div" })
                    set.insert (juce::String (lfoName) + member);

            for (const char* id : { "dist_on", "dist_mode", "dist_drive", "dist_tone", "dist_mix",
                                    "frc_on", "frc_grid", "frc_repeat", "frc_chance", "frc_reverse", "frc_pitch", "frc_mix",
                                    "cho_on", "cho_rate", "cho_depth", "cho_mix",
                                    "pha_on", "pha_rate", "pha_depth", "pha_feedback", "pha_mix",
                                    "res_on", "res_octave", "res_decay", "res_bright", "res_spread", "res_mix",
                                    "dly_on", "dly_sync", "dly_div", "dly_feedback", "dly_pingpong", "dly_tone", "dly_mix",
                                    "rev_on", "rev_size", "rev_decay", "rev_damp", "rev_predelay", "rev_width", "rev_mix",
                                    "eq_on", "eq_low", "eq_mid_freq", "eq_mid", "eq_high",
                                    "cmp_on", "cmp_mode", "cmp_amount", "cmp_time", "cmp_gain", "cmp_mix" })
                set.insert (id);

            for (int slot = 1; slot <= 10; ++slot)
                for (const char* member : { "_src", "_dst", "_amt" })
                    set.insert ("mod" + juce::String (slot) + member);

            return set;
        }();

        return ids;
    }

    // The 35 ids that must be in each document, whatever its sound: the first macro, the master,
    // the filter, the first envelope, oscillator A and modulation slots 1 to 3. Since slots have
    // to come whole, no factory preset has fewer than three.
    std::vector<juce::String> alwaysPresentIds()
    {
        std::vector<juce::String> ids { "macro1", "master", "flt_on", "flt_type", "flt_cutoff", "flt_reso", "flt_drive",
                                        "flt_keytrack", "flt_mix", "env1_attack", "env1_decay", "env1_sustain",
                                        "env1_release", "env1_curve" };

        for (const char* member : { "on", "table", "pos", "oct", "semi", "fine", "level", "pan", "unison",
                                    "detune", "width", "rand_phase" })
            ids.push_back (juce::String ("osc_a_") + member);

        for (int slot = 1; slot <= 3; ++slot)
            for (const char* member : { "_src", "_dst", "_amt" })
                ids.push_back ("mod" + juce::String (slot) + member);

        return ids;
    }

    /** Why a parameter's value breaks its record's rules, or an empty text. */
    juce::String valueFault (const tvl::ParamSpec& spec, const juce::var& value)
    {
        // Choices are stored by identifier and not by index, so a bare number is a fault even when
        // it would be a valid index. "none" and "user" are refused even where the parameter's own
        // list offers them.
        if (spec.kind == tvl::ParamKind::Choice)
        {
            if (! value.isString())
                return "choice not given by identifier";

            const auto id = value.toString().toStdString();
            const bool known = std::any_of (spec.choices.begin(), spec.choices.end(), [&] (const tvl::Choice& c) { return c.id == id; });
            return known && id != "none" && id != "user" ? juce::String() : "unusable choice " + value.toString();
        }

        // Checks how the number was written, not just its value: 1.0 parses as a double and true
        // as a bool, so both are faults for a parameter that is neither a choice nor a float.
        if (spec.kind != tvl::ParamKind::Float && ! (value.isInt() || value.isInt64()))
            return "integer parameter not written as an integer";

        // A float parameter may be written as a whole number, such as 5. The type is tested before
        // the conversion below because a var holding text would convert to a number without
        // complaint.
        if (! (value.isDouble() || value.isInt() || value.isInt64()))
            return "not a number";

        const double number = value;
        // Both ends of the range are allowed.
        return std::isfinite (number) && number >= spec.min && number <= spec.max ? juce::String() : "out of range";
    }

    // The complete vocabulary for macro labels, matched with case. The empty last entry lets a
    // document leave a macro unnamed.
    const juce::StringArray macroNames { "Space", "Morph", "Bright", "Width", "Dirt", "Snap", "Body", "Tone", "Motion",
                                         "Air", "Grit", "Shimmer", "Talk", "Filth", "Formant", "Cutoff", "Squelch",
                                         "Saw/Sq", "Vowel", "Depth", "Growl", "Tension", "Tine", "Drive", "Punch",
                                         "Sweep", "Drawbar", "Scream", "Knock", "Woody", "" };
}

TEST (FactoryPresetResources, LookUpByExactResourceNameOnly)
{
    // Names made from the file names: blanks and dots to "_", other signs dropped, "_" before a
    // leading digit, and a number after a name that an earlier genre's file took.
    struct Case { const char* resource; const char* name; const char* genre; };
    // The two "Velvet Bass" rows show why a lookup needs the resource name: both presets have the
    // same display name, and only the trailing 2 and the genre tell them apart.
    const Case cases[] {
        { "Deep_Sub_tvlpreset", "Deep Sub", "Dubstep" },
        { "_2Step_Organ_Bass_tvlpreset", "2-Step Organ Bass", "UK Garage" },
        { "_303_Classic_tvlpreset", "303 Classic", "Acid" },
        { "Velvet_Bass_tvlpreset", "Velvet Bass", "Acid House" },
        { "Velvet_Bass_tvlpreset2", "Velvet Bass", "Amapiano" },
    };

    int numBytes = -1;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resource);
        const char* text = TonvalePresets::getNamedResource (c.resource, numBytes);
        ASSERT_NE (text, nullptr);
        // Zero-terminated, and the size counts the text alone.
        EXPECT_EQ (numBytes, (int) std::strlen (text));
        const auto document = juce::JSON::parse (juce::String::fromUTF8 (text, numBytes));
        EXPECT_EQ (document["name"].toString(), c.name);
        EXPECT_EQ (document["genre"].toString(), c.genre);
    }

    // The first name differs from an existing resource only in its capitals, so it proves that the
    // lookup is case-sensitive.
    for (const char* name : { "deep_sub_tvlpreset", "", static_cast<const char*> (nullptr) })
    {
        // Set to something other than zero before each lookup, so the zero expected afterwards
        // must have been written by the failed call itself.
        numBytes = 7;
        EXPECT_EQ (TonvalePresets::getNamedResource (name, numBytes), nullptr);
        EXPECT_EQ (numBytes, 0);
    }
}

TEST (FactoryPresetResources, ListHoldsEveryPresetOnceWithTheCountsOfTheSet)
{
    ASSERT_EQ (TonvalePresets::namedResourceListSize, kNumFactoryPresets);
    const auto& resources = factoryResources();
    ASSERT_EQ ((int) resources.size(), kNumFactoryPresets);

    std::map<juce::String, int> perCategory, suffixes;
    std::set<juce::String> keys, genres;
    juce::String previousGenre;

    for (const auto& resource : resources)
    {
        const auto genre = resource.document["genre"].toString();
        ++perCategory[resource.document["category"].toString()];
        // Names may recur across genres but not within one, so the key joins both. insert reports
        // false for a key it already holds.
        EXPECT_TRUE (keys.insert (genre + "/" + resource.document["name"].toString()).second) << resource.name;

        // All presets of a genre stand together in the list.
        if (genre != previousGenre)
        {
            // Reached only where the genre changes. In an order such as A, A, B, A the last change
            // would insert A a second time and fail, which is how a split group shows.
            EXPECT_TRUE (genres.insert (genre).second) << genre;
        }

        previousGenre = genre;

        // Counts the numbers appended to clashing names: "Velvet_Bass_tvlpreset2" adds one to "2",
        // while a name that ends in the plain suffix isn't counted.
        if (! resource.name.endsWith ("_tvlpreset"))
            ++suffixes[resource.name.fromLastOccurrenceOf ("_tvlpreset", false, false)];
    }

    EXPECT_EQ (genres.size(), 79u);
    // The ten counts add up to 1216. Comparing whole maps also catches a misspelt category, which
    // would appear as an extra key. Adding, removing or moving a preset means updating these
    // numbers.
    EXPECT_EQ (perCategory, (std::map<juce::String, int> { { "Bass", 410 }, { "Lead", 185 }, { "Pad", 111 }, { "Pluck", 91 },
                                                            { "Keys", 40 }, { "Chord", 23 }, { "Stab", 137 }, { "Arp", 67 },
                                                            { "Bell", 55 }, { "FX", 97 } }));
    EXPECT_EQ (suffixes, (std::map<juce::String, int> { { "2", 73 }, { "3", 10 } }));
    EXPECT_EQ (resources.front().document["genre"].toString(), "90s Rave");
}

TEST (FactoryPresetResources, EveryDocumentKeepsTheRulesOfTheFactorySet)
{
    const auto& resources = factoryResources();
    // The loop can only judge resources that were found, so a short list has to stop the test here
    // instead of passing with fewer checks.
    ASSERT_EQ ((int) resources.size(), kNumFactoryPresets);

    // The order matters as well as the names: parsed properties keep the order of the text and are
    // compared position by position. With the sizes equal, a missing, extra or swapped key can't
    // pass.
    const juce::StringArray rootOrder { "format", "version", "name", "genre", "category", "author", "macros", "params" };
    std::set<juce::String> usedIds;
    int presetsWithTenSlots = 0;
    int smallest = std::numeric_limits<int>::max(), largest = 0;
    juce::String smallestName;

    for (const auto& resource : resources)
    {
        SCOPED_TRACE (resource.name);
        const auto& doc = resource.document;
        ASSERT_TRUE (doc.isObject());

        const auto& root = doc.getDynamicObject()->getProperties();
        ASSERT_EQ (root.size(), rootOrder.size());

        for (int i = 0; i < root.size(); ++i)
            EXPECT_EQ (root.getName (i).toString(), rootOrder[i]);

        EXPECT_EQ (doc["format"].toString(), "tonvale-preset");
        EXPECT_TRUE (doc["version"].isInt() && (int) doc["version"] == 1);
        EXPECT_EQ (doc["author"].toString(), "Tonvale Factory");

        // One blank of indentation per level, LF only, nothing after the closing bracket.
        const auto lines = juce::StringArray::fromTokens (resource.text, "\n", {});
        const auto& params = doc["params"].getDynamicObject()->getProperties();
        EXPECT_FALSE (resource.text.containsChar ('\r'));
        // The fixed lines are the opening bracket, six plain properties, the macros' opening line,
        // four names and closing line, the params' opening and closing lines, and the last
        // bracket: 16 in all. Each parameter adds one, so 41 parameters give 57 lines. A line feed
        // after the last bracket would add an empty token and break the count.
        EXPECT_EQ (lines.size(), 16 + params.size());
        EXPECT_EQ (lines[0], "{");
        EXPECT_EQ (lines[lines.size() - 1], "}");

        for (int i = 1; i < lines.size() - 1; ++i)
        {
            const bool nested = (i >= 8 && i <= 11) || (i >= 14 && i < lines.size() - 2);
            const auto indent = lines[i].initialSectionContainingOnly (" ").length();
            EXPECT_EQ (indent, nested ? 2 : 1) << lines[i];
        }

        const auto* macros = doc["macros"].getArray();
        ASSERT_TRUE (macros != nullptr && macros->size() == 4);
        std::set<juce::String> named;

        for (int m = 0; m < 4; ++m)
        {
            const auto macroName = (*macros)[m].toString();
            EXPECT_TRUE ((*macros)[m].isString() && macroNames.contains (macroName)) << macroName;
            // Empty names skip the insertion, so several macros may be unnamed while a real name
            // can't be used twice in a preset.
            EXPECT_TRUE (macroName.isEmpty() || named.insert (macroName).second) << macroName;
        }

        EXPECT_GE (params.size(), 41);
        EXPECT_LE (params.size(), 109);

        for (int i = 0; i < params.size(); ++i)
        {
            const auto id = params.getName (i).toString();
            usedIds.insert (id);
            const int index = tvl::findParam (id.toStdString());
            // Asserted, not just expected, because the next line uses the index: a -1 from an
            // unknown id would become a huge offset into the specs.
            ASSERT_TRUE (allowedIds().count (id) == 1 && index >= 0) << id;
            // Comparing the fault text with an empty string makes a failure print its reason.
            EXPECT_EQ (valueFault (tvl::paramSpecs()[(size_t) index], params.getValueAt (i)), juce::String()) << id;
        }

        for (const auto& id : alwaysPresentIds())
            EXPECT_TRUE (params.contains (id)) << id;

        // Slots come whole and in order; a named macro drives at least one of them.
        std::set<juce::String> drivenMacros;
        // The highest complete slot so far, which is also the number of slots as long as there is
        // no gap.
        int numSlots = 0;

        for (int slot = 1; slot <= 10; ++slot)
        {
            const auto prefix = "mod" + juce::String (slot);
            const int present = (int) params.contains (prefix + "_src") + (int) params.contains (prefix + "_dst")
                              + (int) params.contains (prefix + "_amt");
            EXPECT_TRUE (present == 0 || present == 3) << prefix;
            // A present slot must directly follow the last one: if slots 1 and 2 are followed by
            // slot 4, numSlots is 2 where 3 is needed, and the check fails.
            EXPECT_TRUE (present == 0 || numSlots == slot - 1) << prefix;

            if (present == 3)
            {
                numSlots = slot;
                // Collects each slot's source, whether or not it is a macro; the loop below looks
                // up only the macro ids.
                drivenMacros.insert (params[juce::Identifier (prefix + "_src")].toString());
            }
        }

        presetsWithTenSlots += numSlots == 10 ? 1 : 0;

        for (int m = 0; m < 4; ++m)
        {
            const auto macroId = "macro" + juce::String (m + 1);
            const bool isNamed = (*macros)[m].toString().isNotEmpty();
            // The value of macro1 is stored even when that macro has no name, whereas the other
            // three are stored only when named.
            EXPECT_EQ (params.contains (macroId), isNamed || m == 0) << macroId;
            // Holds both ways: a named macro that drives nothing fails, and so does an unnamed one
            // that drives a slot.
            EXPECT_EQ (drivenMacros.count (macroId) == 1, isNamed) << macroId;
        }

        const int size = resource.text.getNumBytesAsUTF8();
        largest = std::max (largest, size);

        // The strict comparison keeps the first of several equally small resources, so the
        // expected name depends on list order if there is a tie.
        if (size < smallest)
        {
            smallest = size;
            smallestName = resource.name;
        }
    }

    // Each id was already checked against the allowed set, so a difference here normally means an
    // allowed id that no preset uses.
    EXPECT_EQ (usedIds, allowedIds());
    EXPECT_EQ (presetsWithTenSlots, 1);
    EXPECT_EQ (smallestName, "Deep_Sub_tvlpreset");
    EXPECT_LE (largest, 2597);
}

using FactoryPresetLoading = ProcessorFixture;

TEST_F (FactoryPresetLoading, EveryPresetPassesTheHeaderParserAndTheStateReader)
{
    for (const auto& resource : factoryResources())
    {
        SCOPED_TRACE (resource.name);
        // Created afresh for each resource, so no field can pass the checks with a value left from
        // the previous header.
        PresetEntry entry;
        ASSERT_TRUE (PresetLibrary::parseHeader (resource.text, entry));
        EXPECT_EQ (entry.name, resource.document["name"].toString());
        EXPECT_EQ (entry.genre, resource.document["genre"].toString());
        EXPECT_EQ (entry.category, resource.document["category"].toString());
        EXPECT_EQ (entry.author, "Tonvale Factory");

        // One processor reads all the documents in turn, so the name is checked after each load to
        // see that the new preset has taken the place of the last.
        ASSERT_TRUE (processor->loadStateJson (resource.text));
        EXPECT_EQ (processor->presetInfo().name, entry.name);
    }
}

TEST_F (FactoryPresetLoading, TheLibraryListsEveryResourceAsAFactoryEntry)
{
    // Multisets keep duplicates, so an entry listed twice makes the comparison fail instead of
    // merging with its twin. The rows match only if keyFor builds the same "genre/name" form as
    // the resource side.
    std::multiset<juce::String> resourceRows, factoryRows;

    for (const auto& resource : factoryResources())
        resourceRows.insert (resource.document["genre"].toString() + "/" + resource.document["name"].toString()
                             + " | " + resource.document["category"].toString());

    for (const auto& entry : processor->library.entries)
        if (entry.factory)
            factoryRows.insert (PresetLibrary::keyFor (entry) + " | " + entry.category);

    EXPECT_EQ (factoryRows.size(), 1216u);
    EXPECT_EQ (factoryRows, resourceRows);
}

namespace
{
    struct PhraseRender
    {
        bool finite = true;
        float peak = 0.0f;          ///< largest absolute sample
        double meanPower = 0.0;     ///< over both channels
    };

    /** The first second of a preset's audition phrase as the generate flow renders it: 48 kHz,
        124 bpm, 256-sample blocks, notes at the start of the block they fall in. */
    PhraseRender renderOpening (const juce::var& document)
    {
        constexpr double rate = 48000.0;
        constexpr int numSamples = 48000, blockSize = 256;

        auto engine = std::make_unique<tvl::Engine>();
        const auto& params = document["params"].getDynamicObject()->getProperties();

        for (int i = 0; i < params.size(); ++i)
        {
            const int index = tvl::findParam (params.getName (i).toString().toStdString());
            const auto& value = params.getValueAt (i);
            // Meaningless for a choice, whose value is text; the branch below replaces it with the
            // index.
            float plain = (float) (double) value;

            if (value.isString())
            {
                const auto& choices = tvl::paramSpecs()[(size_t) index].choices;
                const auto id = value.toString().toStdString();
                // The engine takes a choice as its position in the list, so the third identifier
                // becomes 2.0. This relies on identifiers that exist, which the rules test checks:
                // an unknown one would give the list's size, one past the last valid index.
                plain = (float) std::distance (choices.begin(), std::find_if (choices.begin(), choices.end(),
                                                                               [&] (const tvl::Choice& c) { return c.id == id; }));
            }

            engine->setParam (index, plain);
        }

        // Prepared after the values, so the master gain starts at the preset's level, not on a glide
        // from the default.
        engine->bpm = 124.0f;
        engine->prepare (rate);
        const auto phrase = phraseFor (document["category"].toString());
        std::vector<float> left (numSamples), right (numSamples);

        for (int start = 0; start < numSamples; start += blockSize)
        {
            // 48000 samples make 187 full blocks and a last one of 128, so the length is trimmed
            // to stay inside the buffers.
            const int n = std::min (blockSize, numSamples - start);

            for (const auto& note : phrase)
            {
                // A note at 0.5 s falls on sample 24000, inside the block that starts at 23808,
                // and so sounds 192 samples early. Events within a block follow the order of the
                // phrase, not their times, and those at or after sample 48000 are never sent.
                const int on = (int) (note.start * rate), off = (int) ((note.start + note.length) * rate);

                if (on >= start && on < start + n)
                    engine->noteOn (note.note, 0.85f);

                if (off >= start && off < start + n)
                    engine->noteOff (note.note);
            }

            engine->render (left.data() + start, right.data() + start, n);
        }

        PhraseRender result;

        for (int i = 0; i < numSamples; ++i)
        {
            result.finite = result.finite && std::isfinite (left[(size_t) i]) && std::isfinite (right[(size_t) i]);
            // std::max passes over a NaN, since comparisons with it are false, so the peak alone
            // could look normal; the finite flag is what records it.
            result.peak = std::max ({ result.peak, std::abs (left[(size_t) i]), std::abs (right[(size_t) i]) });
            // The casts make the products and the sum double, which keeps small squares from being
            // lost as the total grows.
            result.meanPower += (double) left[(size_t) i] * left[(size_t) i] + (double) right[(size_t) i] * right[(size_t) i];
        }

        // Divides by the samples of both channels, 96000 in all, so a constant 0.5 on left and
        // right gives 0.25.
        result.meanPower /= 2.0 * numSamples;
        return result;
    }
}

TEST (FactoryPresetSound, EveryPresetPlaysItsPhraseAudiblyBelowThePeakCeiling)
{
    const auto& resources = factoryResources();
    ASSERT_EQ ((int) resources.size(), kNumFactoryPresets);

    // The first engine builds the shared wavetable bank; the workers then only read it.
    const auto warmUp = std::make_unique<tvl::Engine>();

    // Sized before the workers start, so each result has its own element and the vector never
    // reallocates while threads write to it. That is why no lock is needed.
    std::vector<PhraseRender> renders (resources.size());
    std::atomic<size_t> next { 0 };
    std::vector<std::thread> workers;

    // hardware_concurrency may return 0 when the count is unknown, so at least two workers are
    // started.
    for (unsigned t = 0; t < std::max (2u, std::thread::hardware_concurrency()); ++t)
        workers.emplace_back ([&]
        {
            // The atomic increment gives each index to exactly one worker, and a quick worker
            // simply takes more of them. Each stops at its first index past the end.
            for (size_t i = next++; i < resources.size(); i = next++)
                renders[i] = renderOpening (resources[i].document);
        });

    // The results may be read only after the joins, which make the workers' writes visible to this
    // thread.
    for (auto& worker : workers)
        worker.join();

    // The set's masters hold every peak of the whole phrase at -1 dB or below; the opening is part
    // of it. The margin covers only float rounding of the level arithmetic.
    const float ceiling = std::pow (10.0f, -1.0f / 20.0f) * 1.0001f;

    // Judged here and not in the workers, so each failure carries its preset's name. The ceiling
    // is about 0.8913 of full scale. The level is taken from power, hence the factor 10, and the
    // tiny offset gives pure silence a finite reading of -120 dB, which fails the limit.
    for (size_t i = 0; i < resources.size(); ++i)
    {
        SCOPED_TRACE (resources[i].name);
        EXPECT_TRUE (renders[i].finite);
        EXPECT_LE (renders[i].peak, ceiling);
        // Levelled sounds sit near -17 dB; -40 dB in the opening second would be a broken sound.
        EXPECT_GT (10.0 * std::log10 (renders[i].meanPower + 1e-12), -40.0);
    }
}
