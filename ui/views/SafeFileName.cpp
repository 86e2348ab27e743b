/*
 * Cleans typed text into a file stem and tests by path text whether a file lies below a folder.
 */
#include "ui/views/SafeFileName.h"

#include <filesystem>

namespace ui
{
    namespace
    {
        constexpr int maxCharacters = 128;
        constexpr size_t maxUtf8Bytes = 200;

        bool isRefused (juce::juce_wchar c)
        {
            return c < 32 || c == 127 || juce::String ("/\\:*?\"<>|").containsChar (c);
        }
    }

    juce::String safeFileName (const juce::String& typed)
    {
        juce::String kept;

        for (auto c : typed)
            if (! isRefused (c))
                kept += c;

        auto name = kept.trim();

        // Repeats because removing one character can expose another: "~ .a" becomes "a". An empty
        // name ends the loop, as its first character reads as 0.
        while (name.startsWithChar ('.') || name.startsWithChar ('~') || juce::CharacterFunctions::isWhitespace (name[0]))
            name = name.substring (1);

        name = name.substring (0, maxCharacters);

        // Drops whole characters, so no UTF-8 sequence is split.
        while (name.getNumBytesAsUTF8() > maxUtf8Bytes)
            name = name.dropLastCharacters (1);

        // The cuts may have left a space at the end.
        name = name.trimEnd();
        return name.isEmpty() ? juce::String ("_") : name;
    }

    bool isInsideFolder (const juce::File& path, const juce::File& folder)
    {
        const auto child = std::filesystem::path (path.getFullPathName().toStdString()).lexically_normal();
        const auto parent = std::filesystem::path (folder.getFullPathName().toStdString()).lexically_normal();
        const auto relative = child.lexically_relative (parent);

        // Compares whole path parts: "/a/bc" against "/a/b" gives "../bc", which is outside.
        return ! relative.empty() && relative != "." && *relative.begin() != "..";
    }
}
