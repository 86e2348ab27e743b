/*
 * Checks how typed text becomes a single file name, and how a path is judged to lie below a
 * folder. The first test joins the two: each name that safeFileName returns is used as a folder
 * and as a file, and the result must still pass isInsideFolder.
 */
#include "ui/views/SafeFileName.h"

#include <gtest/gtest.h>

TEST (SafeFileName, TypedNamesBecomeOneHarmlessFileNameInsideTheFolder)
{
    const auto longAscii = juce::String::repeatedString ("a", 300);
    // Two bytes a character in UTF-8, so the limit of 200 bytes cuts this at 100 characters,
    // before the limit of 128 characters is reached.
    const auto longTwoByte = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 300);   // é
    const auto cafe = juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x99\xab Nuit");
    const auto japanese = juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");

    struct Case { juce::String typed, expect; };
    const Case cases[] {
        { "Deep Bass",          "Deep Bass" },
        { "  Deep Bass  ",      "Deep Bass" },
        { "..",                 "_" },
        { ".",                  "_" },
        { "...",                "_" },
        { "~",                  "_" },
        { "~bob",               "bob" },
        { "~x",                 "x" },
        { ". ~.hidden",         "hidden" },   // no hidden file
        { "a/b",                "ab" },
        { "a\\b",               "ab" },
        { "../../etc/passwd",   "etcpasswd" },
        { "",                   "_" },
        { "   ",                "_" },
        { "???",                "_" },
        { "Bass: <Deep> \"1\"|*", "Bass Deep 1" },
        { "line\nbreak\ttab",   "linebreaktab" },
        { longAscii,            longAscii.substring (0, 128) },
        { longTwoByte,          longTwoByte.substring (0, 100) },   // 200 bytes
        { cafe,                 cafe },
        { japanese,             japanese },
    };

    const juce::File folder ("/home/user/Music/Quenvar/Presets");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.substring (0, 40));
        const auto name = ui::safeFileName (c.typed);
        EXPECT_EQ (name, c.expect);
        EXPECT_LE (name.length(), 128);
        EXPECT_LE (name.getNumBytesAsUTF8(), 200u);
        // The name serves twice, as genre folder and as file, so a result such as ".." would climb
        // out of the folder here.
        EXPECT_TRUE (ui::isInsideFolder (folder.getChildFile (name).getChildFile (name + ".tvlpreset"), folder));
    }
}

TEST (SafeFileName, InsideFolderMeansBelowItAfterDotsAreResolved)
{
    // The folder itself does not count as inside. "PresetsElsewhere" begins with the same letters,
    // so comparing plain text prefixes would wrongly accept it.
    struct Case { const char* path; bool inside; };
    const Case cases[] {
        { "/p/Presets/User/a.tvlpreset",        true },
        { "/p/Presets/./User/x/../a.tvlpreset", true },
        { "/p/Presets",                         false },
        { "/p/Presets/..",                      false },
        { "/p/PresetsElsewhere/a.tvlpreset",    false },
        { "/p/Presets/../Other/a.tvlpreset",    false },
        { "/p/a.tvlpreset",                     false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (ui::isInsideFolder (juce::File (c.path), juce::File ("/p/Presets")), c.inside);
    }
}
