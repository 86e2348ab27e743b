// Development tool for the factory presets; not part of the application.
//   tvl_preset_levels profiles   prints every genre's profile numbers, one genre a line:
//                                name|darkness|dirt|space|spread|glitch
//   tvl_preset_levels measure    reads preset file paths from stdin, one a line, and prints
//                                "<loudness dB> <peak dB>" for each, rendering its category's phrase.

#include "PhraseLevel.h"

#include "generator/Profile.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace
{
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
        std::string path;

        while (std::getline (std::cin, path))
        {
            if (path.empty())
                continue;

            const auto document = juce::JSON::parse (juce::File (path).loadFileAsString());

            if (! document.isObject())
            {
                std::fprintf (stderr, "not a preset: %s\n", path.c_str());
                return 1;
            }

            const auto level = measurePhraseLevel (document["params"], phraseFor (document["category"].toString()));
            std::printf ("%.4f %.4f\n", (double) level.loudnessDb, (double) level.peakDb);
            std::fflush (stdout);
        }

        return 0;
    }
}

int main (int argc, char** argv)
{
    const std::string mode = argc == 2 ? argv[1] : "";

    if (mode == "profiles")
        return printProfiles();

    if (mode == "measure")
        return measureFiles();

    std::fprintf (stderr, "usage: tvl_preset_levels profiles | measure < paths\n");
    return 2;
}
