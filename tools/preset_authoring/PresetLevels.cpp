// Development tool for the factory presets; not part of the application. Preset file paths are read
// from stdin, one a line.
//   tvl_preset_levels profiles   prints every genre's profile numbers, one genre a line:
//                                name|darkness|dirt|space|spread|glitch
//   tvl_preset_levels measure    prints "<loudness dB> <phrase peak dB> <triad peak dB> <correction dB>"
//                                for each file: the level its master gives and the change of master
//                                the levelling rule asks for, unclamped
//   tvl_preset_levels level [threads]
//                                sets each file's "master" to the levelled value, lowered further where
//                                the processor plays a peak above the ceiling, and rounded down to the
//                                files' one decimal; nothing else in the file changes
//   tvl_preset_levels check [threads]
//                                measures each file as the levelling does and as the processor plays
//                                it, and prints per category how many are within 1 dB of their
//                                target, held back by a peak bound, or out of rule
//   tvl_preset_levels generated [count] [threads]
//                                makes count presets (200 unless given) as the editor's generate flow
//                                does, genres and requests ("Any" included) in turn from fixed seeds,
//                                and prints how many land within 1 dB of their target, are held back
//                                by a peak bound or by the master's range, or are off; reads no stdin

#include "processor/PluginProcessor.h"
#include "processor/level/LevelCheck.h"
#include "processor/state/JsonWriter.h"
#include "ui/views/GenerateFlow.h"

#include "generator/Generator.h"
#include "generator/Profile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <thread>

namespace
{
    // Reported fits allow 1 dB; the set is levelled to within 0.1 dB.
    constexpr float kReportToleranceDb = 1.0f;

    // Kept under the ceiling besides rounding down: the audition's velocity 108/127 plays 0.004 dB
    // above the measurement's 0.85.
    constexpr float kCeilingMarginDb = 0.02f;

    const char* const kCategories[] { "Bass", "Lead", "Pad", "Pluck", "Keys", "Chord", "Stab", "Arp", "Bell", "FX" };

    struct PresetFile
    {
        juce::File file;
        juce::String text;
        juce::var document;
    };

    /** Every path on stdin, read and parsed; false after reporting a file that is no preset. */
    bool readPresetFiles (std::vector<PresetFile>& presets)
    {
        std::string path;

        while (std::getline (std::cin, path))
        {
            if (path.empty())
                continue;

            const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
            const auto text = file.loadFileAsString();
            const auto document = juce::JSON::parse (text);

            if (! document.isObject() || ! document["params"].isObject())
            {
                std::fprintf (stderr, "not a preset: %s\n", path.c_str());
                return false;
            }

            presets.push_back ({ file, text, document });
        }

        return true;
    }

    int printProfiles()
    {
        for (const auto& genre : tvl::gen::profiles())
        {
            const auto& p = genre.profile;
            std::printf ("%s|%.17g|%.17g|%.17g|%.17g|%.17g\n", genre.name.c_str(),
                         p.darkness, p.dirt, p.space, p.spread, p.glitch);
        }

        return 0;
    }

    int measureFiles()
    {
        std::vector<PresetFile> presets;

        if (! readPresetFiles (presets))
            return 1;

        for (const auto& preset : presets)
        {
            const auto category = preset.document["category"].toString();
            const auto level = measurePresetLevel (preset.document["params"], category);
            std::printf ("%.4f %.4f %.4f %.4f\n", (double) level.phrase.loudnessDb, (double) level.phrase.peakDb,
                         (double) level.triad.peakDb, (double) levelCorrectionDb (level, category));
            std::fflush (stdout);
        }

        return 0;
    }

    /** A master in the files' format, one decimal from whole tenths: "-12.6", "5.0", "0.0". */
    std::string masterText (int tenths)
    {
        const int magnitude = std::abs (tenths);
        return (tenths < 0 ? "-" : "") + std::to_string (magnitude / 10) + "." + std::to_string (magnitude % 10);
    }

    /** Replaces the number of the document's one "master" line; false when there is none. */
    bool replaceMaster (std::string& text, const std::string& newNumber)
    {
        const std::string key = "\"master\": ";
        const auto at = text.find (key);

        if (at == std::string::npos || text.find (key, at + 1) != std::string::npos)
            return false;

        const auto start = at + key.size();
        const auto end = text.find_first_of (",\n", start);

        if (end == std::string::npos)
            return false;

        text.replace (start, end - start, newNumber);
        return true;
    }

    /** Every file's text and its level both ways; empty after reporting a file that is no preset. */
    std::vector<LevelCheck> checkFiles (std::vector<PresetFile>& presets, int numThreads)
    {
        if (! readPresetFiles (presets))
            return {};

        juce::StringArray texts;

        for (const auto& preset : presets)
            texts.add (preset.text);

        return checkPresetLevels (texts, numThreads);
    }

    int levelFiles (int numThreads)
    {
        std::vector<PresetFile> presets;
        const auto checks = checkFiles (presets, numThreads);

        if (checks.size() != presets.size() || presets.empty())
            return 1;

        int numChanged = 0;

        for (size_t i = 0; i < presets.size(); ++i)
        {
            const auto& c = checks[i];
            // The processor plays at 120 bpm with notes on their own samples, which may peak higher
            // than the measurement; its peaks bound the master too.
            const float playedPeakDb = std::max (c.played.phrase.peakDb, c.played.triad.peakDb);
            const float masterDb = std::min (levelledMasterDb (c.measured, c.category),
                                             c.played.masterDb + kLevelPeakCeilingDb - playedPeakDb);
            const auto tenths = (int) std::floor (std::max (kLevelMinMasterDb, masterDb - kCeilingMarginDb) * 10.0f);
            const auto& file = presets[i].file;
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());

            if (! replaceMaster (text, masterText (tenths)))
            {
                std::fprintf (stderr, "no single master line: %s\n", file.getFullPathName().toRawUTF8());
                return 1;
            }

            if (text.size() == bytes.getSize() && std::memcmp (text.data(), bytes.getData(), text.size()) == 0)
                continue;

            if (! file.replaceWithData (text.data(), text.size()))
            {
                std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
                return 1;
            }

            ++numChanged;
        }

        std::printf ("levelled %d presets, %d masters changed\n", (int) presets.size(), numChanged);
        return 0;
    }

    struct FitCounts
    {
        int total = 0, onTarget = 0, heldByPeak = 0, outOfRule = 0;
        float worstPeakDb = -120.0f;

        void add (const PresetLevel& level, const juce::String& category)
        {
            ++total;
            worstPeakDb = std::max ({ worstPeakDb, level.phrase.peakDb, level.triad.peakDb });

            switch (levelFitOf (level, category, kReportToleranceDb))
            {
                case LevelFit::onTarget:   ++onTarget; break;
                case LevelFit::heldByPeak: ++heldByPeak; break;
                case LevelFit::outOfRule:  ++outOfRule; break;
            }
        }
    };

    void printReport (const char* title, const std::vector<LevelCheck>& checks, PresetLevel LevelCheck::* way)
    {
        std::map<juce::String, FitCounts> byCategory;
        FitCounts all;

        for (const auto& check : checks)
        {
            const auto judged = check.withWorstPeaks (check.*way);
            byCategory[check.category].add (judged, check.category);
            all.add (judged, check.category);
        }

        std::printf ("\n%s\n%-8s %7s %9s %8s %8s %10s\n", title, "", "presets", "within 1", "by peak", "out", "worst peak");

        const auto printRow = [] (const juce::String& name, const FitCounts& c)
        {
            std::printf ("%-8s %7d %9d %8d %8d %10.2f\n", name.toRawUTF8(), c.total, c.onTarget, c.heldByPeak,
                         c.outOfRule, (double) c.worstPeakDb);
        };

        for (const char* category : kCategories)
            printRow (category, byCategory[category]);

        printRow ("all", all);
    }

    void printOutOfRule (const std::vector<PresetFile>& presets, const std::vector<LevelCheck>& checks)
    {
        for (size_t i = 0; i < checks.size(); ++i)
        {
            const auto& c = checks[i];

            if (levelFitOf (c.withWorstPeaks (c.measured), c.category, kReportToleranceDb) != LevelFit::outOfRule
                && levelFitOf (c.withWorstPeaks (c.played), c.category, kReportToleranceDb) != LevelFit::outOfRule)
                continue;

            std::printf ("out of rule: %s/%s (%s), master %.1f: measured %.2f dB, peaks %.2f/%.2f; played %.2f dB, peaks %.2f/%.2f\n",
                         presets[i].document["genre"].toString().toRawUTF8(),
                         presets[i].document["name"].toString().toRawUTF8(), c.category.toRawUTF8(),
                         (double) c.measured.masterDb, (double) c.measured.phrase.loudnessDb,
                         (double) c.measured.phrase.peakDb, (double) c.measured.triad.peakDb,
                         (double) c.played.phrase.loudnessDb, (double) c.played.phrase.peakDb,
                         (double) c.played.triad.peakDb);
        }
    }

    int reportFiles (int numThreads)
    {
        std::vector<PresetFile> presets;
        const auto checks = checkFiles (presets, numThreads);

        if (checks.size() != presets.size() || presets.empty())
            return 1;

        printReport ("measured (48 kHz, 124 bpm, velocity 0.85):", checks, &LevelCheck::measured);
        printReport ("played through the processor (48 kHz, 120 bpm, velocity 108):", checks, &LevelCheck::played);
        printOutOfRule (presets, checks);
        return 0;
    }

    /** How generated presets stand: a master at either end of its range is counted apart,
        whatever its loudness, since the range, not the rule, holds it. */
    void printGeneratedReport (const char* title, const std::vector<LevelCheck>& checks,
                               const std::vector<float>& mastersDb, PresetLevel LevelCheck::* way)
    {
        int onTarget = 0, heldByPeak = 0, atRangeEnd = 0, off = 0;

        for (size_t i = 0; i < checks.size(); ++i)
        {
            if (mastersDb[i] <= kLevelMinMasterDb || mastersDb[i] >= kLevelMaxMasterDb)
            {
                ++atRangeEnd;
                continue;
            }

            switch (levelFitOf (checks[i].*way, checks[i].category, kReportToleranceDb))
            {
                case LevelFit::onTarget:   ++onTarget; break;
                case LevelFit::heldByPeak: ++heldByPeak; break;
                case LevelFit::outOfRule:  ++off; break;
            }
        }

        const int free = onTarget + off;
        std::printf ("%s\n  %d presets: %d within 1 dB of target (%.1f%% of the %d not held back), "
                     "%d held by a peak bound, %d at the master's range end, %d off\n",
                     title, (int) checks.size(), onTarget, free > 0 ? 100.0 * onTarget / free : 100.0, free,
                     heldByPeak, atRangeEnd, off);
    }

    int reportGenerated (int count, int numThreads)
    {
        const auto& genres = tvl::Generator::genres();
        const auto& requests = tvl::Generator::categories();
        juce::StringArray texts;
        std::vector<float> mastersDb;

        for (int i = 0; i < count; ++i)
        {
            const auto preset = tvl::Generator::generate (genres[(size_t) i % genres.size()],
                                                          requests[(size_t) i % requests.size()], 90000u + (std::uint32_t) i);
            const auto document = ui::levelledGeneratedDocument (preset);
            texts.add (JsonWriter::toMultiLine (document));
            mastersDb.push_back ((float) (double) document["params"]["master"]);
        }

        const auto checks = checkPresetLevels (texts, numThreads);
        printGeneratedReport ("measured as the flow measures (48 kHz, 124 bpm, velocity 0.85):", checks, mastersDb, &LevelCheck::measured);
        printGeneratedReport ("played through the processor (48 kHz, 120 bpm, velocity 108):", checks, mastersDb, &LevelCheck::played);
        return 0;
    }
}

int main (int argc, char** argv)
{
    const std::string mode = argc >= 2 ? argv[1] : "";

    if (mode == "profiles" && argc == 2)
        return printProfiles();

    if (mode == "measure" && argc == 2)
        return measureFiles();

    if ((mode == "level" || mode == "check") && argc <= 3)
    {
        const juce::ScopedJuceInitialiser_GUI juceRuntime;
        const int numThreads = argc == 3 ? std::atoi (argv[2]) : (int) std::thread::hardware_concurrency();
        return mode == "level" ? levelFiles (numThreads) : reportFiles (numThreads);
    }

    if (mode == "generated" && argc <= 4)
    {
        const juce::ScopedJuceInitialiser_GUI juceRuntime;
        const int count = argc >= 3 ? std::atoi (argv[2]) : 200;
        const int numThreads = argc == 4 ? std::atoi (argv[3]) : (int) std::thread::hardware_concurrency();
        return reportGenerated (count, numThreads);
    }

    std::fprintf (stderr, "usage: tvl_preset_levels profiles | measure | level [threads] | check [threads]  (< paths) | generated [count] [threads]\n");
    return 2;
}
