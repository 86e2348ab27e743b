/*
 * Checks how preset files and built-in resources become library entries, how favourites and
 * ratings are keyed and stored, and how an entry is loaded into the processor. The scan tests
 * write small JSON documents below the user folder, build a PresetLibrary over them, drop the
 * factory entries and compare the rest as text in library order. Restart tests save the marks from
 * one library and construct a second one, so the only link between the two is the file on disk.
 * The load tests work on the processor's own library instead, because loadPreset() takes an index
 * into that one.
 */
#include "ParameterAccess.h"
#include "ProcessorFixture.h"
#include "ScopedFifo.h"

#include "processor/library/FactoryPresetSource.h"
#include "tests/support/ProcessorTestAccess.h"

#include <cstring>
#include <map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::String presetJson (const juce::String& genre, const juce::String& category, const juce::String& name,
                             const juce::String& extraMembers = {})
    {
        return "{\"format\": \"tonvale-preset\", \"version\": 2, \"name\": \"" + name + "\", \"genre\": \"" + genre
             + "\", \"category\": \"" + category + "\", \"author\": \"User\"" + extraMembers + "}";
    }

    // Creates missing parent folders first, so a relative path may name several new levels. The
    // checks are EXPECT and not ASSERT because the function returns a value, and ASSERT can only
    // leave a void function.
    juce::File writePreset (const juce::String& relativePath, const juce::String& text)
    {
        const auto file = PresetLibrary::userFolder().getChildFile (relativePath);
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        // Written as UTF-8 without a byte order mark. The texts hold no line breaks, so the line
        // ending changes nothing and an entry's json can be compared with the text passed in.
        EXPECT_TRUE (file.replaceWithText (text, false, false, "\r\n"));
        return file;
    }

    /** Leaves only the user presets, which these tests write; the factory set is tested on its own. */
    void dropFactoryEntries (PresetLibrary& library)
    {
        // The remaining entries keep their order and move down, so index 0 is the first user
        // preset afterwards. Indices and references taken before this call no longer fit.
        std::erase_if (library.entries, [] (const PresetEntry& entry) { return entry.factory; });
    }

    /** One line per entry, "genre | category | name", in library order. */
    juce::String listed (const PresetLibrary& library)
    {
        juce::StringArray rows;

        for (const auto& entry : library.entries)
            rows.add (entry.genre + " | " + entry.category + " | " + entry.name);

        return rows.joinIntoString ("\n");
    }
}

using PresetLibraryScan = ProcessorFixture;

TEST_F (PresetLibraryScan, ListsPresetFilesAtAnyDepthByGenreCategoryAndNaturalName)
{
    // The files are written out of order and in folders that differ from their genre in places, so
    // the expected rows can only come from the sorted headers. Deep 10 is written before Deep 2 to
    // show that numbers compare by value, not digit by digit.
    writePreset ("House/Deep 10.tvlpreset", presetJson ("House", "Bass", "Deep 10"));
    writePreset ("House/Deep 2.tvlpreset", presetJson ("House", "Bass", "Deep 2"));
    writePreset ("house/old/nested/zed.tvlpreset", presetJson ("house", "Arp", "Zed"));
    writePreset ("House/Deep.tvlpreset", presetJson ("House", "Bass", "deep"));
    writePreset ("Acid House/a.tvlpreset", presetJson ("Acid House", "Lead", "A"));
    writePreset ("Acid/b.tvlpreset", presetJson ("Acid", "Pad", "B"));
    writePreset ("90s Rave/c.tvlpreset", presetJson ("90s Rave", "Stab", "C"));
    // A leading dot hides the file in a Unix folder listing, but the scan must still list it.
    writePreset ("Zouk/.hidden.tvlpreset", presetJson ("Zouk", "Keys", "Hidden"));
    // Has a format and nothing else, so name, genre and category fall back to Untitled, User and
    // Other.
    const auto bare = writePreset ("bare.tvlpreset", "{\"format\": \"tonvale-preset\"}");

    PresetLibrary library;
    dropFactoryEntries (library);

    const juce::StringArray expected {
        "90s Rave | Stab | C",
        "Acid | Pad | B",
        "Acid House | Lead | A",
        // Genres equal but for case interleave by category.
        "house | Arp | Zed",
        "House | Bass | deep",
        "House | Bass | Deep 2",
        "House | Bass | Deep 10",
        "User | Other | Untitled",
        "Zouk | Keys | Hidden",
    };
    // One comparison of the joined text covers the number of entries, their order and their three
    // fields.
    EXPECT_EQ (listed (library), expected.joinIntoString ("\n"));

    // Row 7 of the expected list, counted from 0, is the entry made from the bare file.
    const auto& untitled = library.entries[7];
    EXPECT_EQ (untitled.file, bare);
    EXPECT_EQ (untitled.json, "{\"format\": \"tonvale-preset\"}");
    EXPECT_TRUE (untitled.author.isEmpty());
    EXPECT_FALSE (untitled.factory);
    EXPECT_EQ (library.entries[0].author, "User");
    EXPECT_EQ (library.entries[0].file, PresetLibrary::userFolder().getChildFile ("90s Rave/c.tvlpreset"));
}

TEST_F (PresetLibraryScan, SkipsFilesThatAreNoReadablePresetDocuments)
{
    // Three imported 64-frame tables make a saved preset of about 1.05 MB.
    const juce::String tables (", \"extra\": {\"pad\": \"" + juce::String::repeatedString ("A", 3 * 349528) + "\"}");
    // The padding is 3 * 349528 = 1048584 characters, 8 more than 1 MiB, so a size limit of 1 MiB
    // would wrongly drop this file. It must be listed.
    writePreset ("Big/big.tvlpreset", presetJson ("Big", "Pad", "Big", tables));

    writePreset ("Ok/ok.tvlpreset", presetJson ("Ok", "Lead", "Ok"));
    writePreset ("Ok/state.tvlpreset", "{\"format\": \"tonvale-state\", \"preset\": {\"name\": \"State\"}}");
    writePreset ("Ok/case.tvlpreset", "{\"format\": \"Tonvale-Preset\", \"name\": \"Case\"}");
    // Cutting the last character removes the closing brace, which leaves everything but the end of
    // the document intact.
    writePreset ("Ok/broken.tvlpreset", presetJson ("Ok", "Lead", "Broken").dropLastCharacters (1));
    writePreset ("Ok/empty.tvlpreset", {});
    // A hundred thousand open brackets nest far deeper than a real preset; the scan has to give
    // the file up and carry on with the others.
    writePreset ("Ok/deep.tvlpreset", juce::String::repeatedString ("[", 100000));
    // A valid document under another extension is not a candidate at all: it appears neither among
    // the entries nor among the unreadable files.
    writePreset ("Ok/other extension.json", presetJson ("Ok", "Lead", "Json"));
    // What an interrupted atomic save leaves beside its target.
    writePreset ("Ok/.saved.tvlpreset.tmp", presetJson ("Ok", "Lead", "Temporary"));
    // White space before the closing brace is legal JSON, so size alone rules this file out: 8 MiB
    // of spaces plus the header. Together with the big preset above it brackets the accepted size.
    writePreset ("Ok/huge.tvlpreset", presetJson ("Ok", "Lead", "Huge", juce::String::repeatedString (" ", 8 * 1024 * 1024)));
    // The parser refuses a zero character even when escaped.
    writePreset ("Ok/zero.tvlpreset", presetJson ("Ok", "Lead", "Nul\\u0000"));

    const auto utf16 = PresetLibrary::userFolder().getChildFile ("Ok/utf16.tvlpreset");
    // Stored as UTF-16 with a byte order mark, unlike the files from writePreset(). It must be
    // decoded and listed, accent included.
    utf16.replaceWithText (presetJson ("Ok", "Lead", juce::CharPointer_UTF8 ("Utf16 \xc3\xa9")), true, true, "\n");

    PresetLibrary library;
    dropFactoryEntries (library);
    EXPECT_EQ (listed (library), juce::String (juce::CharPointer_UTF8 ("Big | Pad | Big\nOk | Lead | Ok\nOk | Lead | Utf16 \xc3\xa9")));

    // Every file named as a preset that was skipped is known, so the browser can say so.
    juce::StringArray skipped;
    for (const auto& file : library.getUnreadableFiles())
        skipped.add (file.getRelativePathFrom (PresetLibrary::userFolder()));
    // Sorted here so that the check does not depend on the order in which the scan met the files.
    skipped.sort (false);
    EXPECT_EQ (skipped, juce::StringArray ("Ok/broken.tvlpreset", "Ok/case.tvlpreset", "Ok/deep.tvlpreset", "Ok/empty.tvlpreset",
                                           "Ok/huge.tvlpreset", "Ok/state.tvlpreset", "Ok/zero.tvlpreset"));

    ASSERT_TRUE (PresetLibrary::userFolder().getChildFile ("Ok").deleteRecursively());
    // The list of unreadable files must be rebuilt by a rescan, not added to: once the folder is
    // gone, no old path may remain.
    library.rescan();
    EXPECT_TRUE (library.getUnreadableFiles().isEmpty());
}

TEST_F (PresetLibraryScan, FifosAreNeverOpenedAndAMarksFifoIsNeverReplaced)
{
    // Opening a FIFO for reading waits for a writer: the start-up scan hung on one.
    writePreset ("Ok/ok.tvlpreset", presetJson ("Ok", "Lead", "Ok"));
    const auto pipe = PresetLibrary::userFolder().getChildFile ("Ok/pipe.tvlpreset");
    // The marks file sits beside the user folder, not inside it, so the preset scan does not come
    // across it.
    const auto marks = PresetLibrary::userFolder().getSiblingFile ("library.json");
    const ScopedFifo presetPipe (pipe), marksPipe (marks);
    // Without real pipes the checks below would prove nothing, so the test stops here if either is
    // missing.
    ASSERT_TRUE (presetPipe.wasCreated() && marksPipe.wasCreated());
    // A link to the pipe is no regular file either; a check that looked at the link alone and then
    // opened it would block just the same.
    ASSERT_TRUE (pipe.createSymbolicLink (PresetLibrary::userFolder().getChildFile ("Ok/link to pipe.tvlpreset"), false));

    PresetLibrary library;
    dropFactoryEntries (library);
    EXPECT_EQ (listed (library), "Ok | Lead | Ok");
    EXPECT_TRUE (library.favourites.isEmpty());

    // The save says why it did not write, the pipe stays a pipe and the mark stays in memory.
    library.toggleFavourite (library.entries[0]);
    EXPECT_EQ (library.saveMarks(), MarksSave::notARegularFile);

    struct stat info {};
    // lstat() describes the path itself and does not follow a link, so a pipe swapped for a link
    // to one would also be noticed.
    ASSERT_EQ (::lstat (marks.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
    EXPECT_EQ (library.favourites, juce::StringArray ("Ok/Ok"));
    EXPECT_FALSE (presetPipe.wasOpened());
    EXPECT_FALSE (marksPipe.wasOpened());
}

TEST_F (PresetLibraryScan, FollowsLinksButListsEveryFileOnceAndNeverLoops)
{
    const auto user = PresetLibrary::userFolder();
    const auto a = writePreset ("House/a.tvlpreset", presetJson ("House", "Bass", "A"));
    writePreset ("Cycle/One/c.tvlpreset", presetJson ("Cycle", "Pad", "C"));
    ASSERT_TRUE (user.getChildFile ("Cycle/Two").createDirectory().wasOk());

    const auto elsewhere = home.getChildFile ("Elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    ASSERT_TRUE (elsewhere.getChildFile ("b.tvlpreset").replaceWithText (presetJson ("Techno", "Lead", "B")));

    // Calls symlink() directly so that the target text is stored as given. A relative target is
    // resolved from the folder that holds the link: "../House" in Cycle leads to House.
    const auto link = [] (const juce::String& target, const juce::File& at)
    {
        ASSERT_EQ (::symlink (target.toRawUTF8(), at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
    };

    // Leads from a subfolder back to the root of the scan, so a walk that does not remember
    // visited folders would descend for ever.
    link (user.getFullPathName(), user.getChildFile ("House/up to the top"));
    link ("../House", user.getChildFile ("Cycle/beside"));
    // This link and the next form a loop of two: One leads to Two, and Two leads back to One.
    link ("../Two", user.getChildFile ("Cycle/One/to two"));
    link ("../One", user.getChildFile ("Cycle/Two/to one"));
    link (a.getFullPathName(), user.getChildFile ("Cycle/a again.tvlpreset"));
    // The outside folder is linked from two places, yet its preset B must be listed once.
    link (elsewhere.getFullPathName(), user.getChildFile ("Linked"));
    link (elsewhere.getFullPathName(), user.getChildFile ("House/Linked again"));

    PresetLibrary library;
    dropFactoryEntries (library);
    EXPECT_EQ (listed (library), "Cycle | Pad | C\nHouse | Bass | A\nTechno | Lead | B");
    // A file met again through a link is passed over silently; it does not count as unreadable.
    EXPECT_TRUE (library.getUnreadableFiles().isEmpty());

    // Reached directly and through three links, the file keeps its own path.
    for (const auto& entry : library.entries)
    {
        if (entry.name == "A")
        {
            EXPECT_EQ (entry.file, a);
        }
    }
}

TEST_F (PresetLibraryScan, RescanFindsNewFilesAndKeepsTheMarks)
{
    PresetLibrary library;
    dropFactoryEntries (library);
    EXPECT_TRUE (library.entries.empty());
    // Building a library over a missing folder gives no user entries and must not create the
    // folder or its parent.
    EXPECT_FALSE (PresetLibrary::userFolder().exists());
    EXPECT_FALSE (PresetLibrary::userFolder().getParentDirectory().exists());

    // Marks are set before the preset exists. They are held by key and not by entry, so they apply
    // as soon as a rescan finds a matching file.
    library.favourites.add ("Trance/Lift");
    library.ratings.set ("Trance/Lift", 4);
    writePreset ("Trance/Lift.tvlpreset", presetJson ("Trance", "Lead", "Lift"));
    library.rescan();
    // The rescan brings the factory entries back, so they have to be dropped again before
    // counting.
    dropFactoryEntries (library);

    ASSERT_EQ (library.entries.size(), 1u);
    EXPECT_EQ (library.favourites, juce::StringArray ("Trance/Lift"));
    EXPECT_EQ (library.rating (library.entries[0]), 4);
}

TEST_F (PresetLibraryScan, FavouritesAndRatingsSurviveARestartByGenreAndName)
{
    writePreset ("Trance/Lift.tvlpreset", presetJson ("Trance", "Lead", "Lift"));
    // Same genre and name as the file above but another category. The category is not part of the
    // key, so the two share their marks.
    writePreset ("Trance/Copy of Lift.tvlpreset", presetJson ("Trance", "Pad", "Lift"));
    writePreset ("Dub/Echo.tvlpreset", presetJson ("Dub", "FX", "Echo"));

    {
        PresetLibrary library;
        dropFactoryEntries (library);
        ASSERT_EQ (library.entries.size(), 3u);
        EXPECT_EQ (PresetLibrary::keyFor (library.entries[1]), "Trance/Lift");
        library.favourites.add (PresetLibrary::keyFor (library.entries[1]));
        // No preset has this key. The mark must still be saved and read back, so a preset that is
        // absent for a while does not lose it.
        library.favourites.add ("Gone/Deleted");
        library.ratings.set (PresetLibrary::keyFor (library.entries[0]), 2);
        library.ratings.set ("Trance/Lift", 5);
        library.saveMarks();
    }

    PresetLibrary restarted;
    dropFactoryEntries (restarted);
    EXPECT_EQ (restarted.favourites, juce::StringArray ("Trance/Lift", "Gone/Deleted"));

    // Collected by category because that is the one field that tells the two Lift entries apart.
    std::map<juce::String, int> stars;

    for (const auto& entry : restarted.entries)
        stars[entry.category] = restarted.rating (entry);

    // Both Trance entries share one key, so both carry its rating.
    EXPECT_EQ (stars, (std::map<juce::String, int> { { "FX", 2 }, { "Lead", 5 }, { "Pad", 5 } }));
}

TEST_F (PresetLibraryScan, KeysEscapeSlashesSoNoTwoPresetsShareTheirMarks)
{
    // A slash in a genre or name once made "User" + "a/b" and "User/a" + "b" one key.
    struct Case { const char* genre; const char* name; const char* key; };
    // A backslash becomes two and a slash gains a backslash before it; the bare slash between
    // genre and name then stays the only unescaped one. The name a\/b turns into a\\\/b: two
    // characters for its backslash, two for its slash, and User/ goes in front.
    const Case cases[] {
        { "User",        "a/b",        "User/a\\/b" },
        { "User/a",      "b",          "User\\/a/b" },
        { "User",        "a\\/b",      "User/a\\\\\\/b" },
        { "User\\",      "/b",         "User\\\\/\\/b" },
        // Keys without either character read as they always have, so old marks files still match.
        { "Lo-Fi House", "Ember Gong", "Lo-Fi House/Ember Gong" },
    };

    juce::StringArray keys;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        // The entry takes its name first and its genre second, the reverse of the order in Case.
        const PresetEntry entry { c.name, c.genre, "Lead", "", false, "", {} };
        EXPECT_EQ (PresetLibrary::keyFor (entry).toStdString(), std::string (c.key));
        keys.add (PresetLibrary::keyFor (entry));
    }

    keys.removeDuplicates (false);
    // Nothing was removed as a duplicate, so the keys all differ.
    EXPECT_EQ (keys.size(), (int) std::size (cases));

    // Every factory key is its genre, a slash and its name, byte for byte, as old files hold them.
    juce::StringArray factoryKeys;

    for (const auto& entry : processor->library.entries)
    {
        if (entry.factory)
        {
            factoryKeys.add (PresetLibrary::keyFor (entry));
            // Holds only while factory genres and names contain no slash or backslash, since
            // either would be escaped and the key would differ from the plain text.
            ASSERT_EQ (factoryKeys.strings.getLast(), entry.genre + "/" + entry.name) << entry.name;
        }
    }

    EXPECT_TRUE (factoryKeys.contains ("Lo-Fi House/Ember Gong"));

    // Rating one of the once colliding pair leaves the other unrated, also after a restart.
    writePreset ("a b.tvlpreset", presetJson ("User", "Lead", "a/b"));
    writePreset ("b.tvlpreset", presetJson ("User/a", "Lead", "b"));
    {
        PresetLibrary library;
        dropFactoryEntries (library);
        ASSERT_EQ (library.entries.size(), 2u);
        // User sorts before User/a, so entry 0 is the preset named a/b and entry 1 the one named
        // b. Each gets a different kind of mark, so a mix-up would show in either check below.
        library.setRating (library.entries[0], 4);
        library.toggleFavourite (library.entries[1]);
        ASSERT_EQ (library.saveMarks(), MarksSave::saved);
    }

    PresetLibrary restarted;
    dropFactoryEntries (restarted);
    ASSERT_EQ (restarted.entries.size(), 2u);
    EXPECT_EQ (restarted.rating (restarted.entries[0]), 4);
    EXPECT_EQ (restarted.rating (restarted.entries[1]), 0);
    EXPECT_EQ (restarted.favourites, juce::StringArray (PresetLibrary::keyFor (restarted.entries[1])));
}

TEST (PresetHeader, ReadsTheHeaderOfPresetDocumentsOnly)
{
    struct Case { const char* name; juce::String json; bool accepted; juce::StringArray expect; };
    // A missing or null member takes its default, whereas an empty string is kept as it is. A
    // number is turned into text, and the format must match exactly, case included.
    const Case cases[] {
        { "full", presetJson ("Dub", "FX", "Echo"), true, { "Echo", "Dub", "FX", "User" } },
        { "missing members", "{\"format\": \"tonvale-preset\"}", true, { "Untitled", "User", "Other", "" } },
        { "null members", "{\"format\": \"tonvale-preset\", \"name\": null, \"genre\": null}", true, { "Untitled", "User", "Other", "" } },
        { "empty members stay empty", "{\"format\": \"tonvale-preset\", \"name\": \"\", \"genre\": \"\", \"category\": \"\"}", true, { "", "", "", "" } },
        { "number as name", "{\"format\": \"tonvale-preset\", \"name\": 42}", true, { "42", "User", "Other", "" } },
        { "state", "{\"format\": \"tonvale-state\", \"name\": \"S\"}", false, {} },
        { "format case", "{\"format\": \"TONVALE-PRESET\"}", false, {} },
        { "no format", "{\"name\": \"N\"}", false, {} },
        { "array root", "[\"tonvale-preset\"]", false, {} },
        { "not json", "format: tonvale-preset", false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Filled with recognisable old values: a refused document must leave them all in place,
        // and an accepted one must still not touch the factory flag or the file.
        PresetEntry entry { "before", "g", "c", "a", true, "old", juce::File ("/tmp/x.tvlpreset") };
        const PresetEntry untouched = entry;

        ASSERT_EQ (PresetLibrary::parseHeader (c.json, entry), c.accepted);
        const auto expect = c.accepted ? c.expect : juce::StringArray (untouched.name, untouched.genre, untouched.category, untouched.author);
        EXPECT_EQ (juce::StringArray (entry.name, entry.genre, entry.category, entry.author), expect);
        EXPECT_EQ (entry.json, c.accepted ? c.json : untouched.json);
        EXPECT_TRUE (entry.factory);
        EXPECT_EQ (entry.file, untouched.file);
    }
}

TEST (FactoryPresetSource, EveryFoundPresetResourceBecomesAFactoryEntryInListOrder)
{
    // Resource bytes carry no terminating zero: each is followed by text that must not be read.
    static const std::string bytes = presetJson ("Dub", "FX", juce::CharPointer_UTF8 ("Caf\xc3\xa9")).toStdString() + "TRAILING"
                                   + "{\"format\": \"tonvale-state\"}" + presetJson ("Acid", "Bass", "Squelch").toStdString();
    // Counted in bytes, not characters: the accented letter takes two bytes in UTF-8, so a
    // character count would cut off the closing brace.
    static const size_t firstLength = presetJson ("Dub", "FX", juce::CharPointer_UTF8 ("Caf\xc3\xa9")).getNumBytesAsUTF8();

    static const char* const names[] { "first_json", "missing_json", "state_json", "last_json" };

    // The lambda captures nothing and can use bytes and firstLength only because they are static.
    const auto lookup = [] (const char* name, int& numBytes) -> const char*
    {
        // Skips the 8 bytes of TRAILING; the state document after it is 27 bytes long, which gives
        // the start of the last preset.
        const size_t stateStart = firstLength + 8;
        const size_t lastStart = stateStart + 27;

        if (std::strcmp (name, "first_json") == 0)  { numBytes = (int) firstLength; return bytes.data(); }
        if (std::strcmp (name, "state_json") == 0)  { numBytes = 27; return bytes.data() + stateStart; }
        if (std::strcmp (name, "last_json") == 0)   { numBytes = (int) (bytes.size() - lastStart); return bytes.data() + lastStart; }

        numBytes = 0;
        return nullptr;
    };

    // Of four names, one is not found and one is a state document, so two entries remain, in the
    // order of the names.
    const auto entries = readPresetResources ({ names, 4, lookup });
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].name, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
    EXPECT_EQ (entries[1].name, "Squelch");

    for (const auto& entry : entries)
    {
        EXPECT_TRUE (entry.factory);
        EXPECT_EQ (entry.file, juce::File());
        // Ending at the brace shows that reading stopped at the reported length; for the first
        // preset, one byte more would take in the T of TRAILING.
        EXPECT_TRUE (entry.json.endsWith ("}"));
    }

    EXPECT_TRUE (readPresetResources ({}).empty());
}

using LoadPreset = ProcessorFixture;

TEST_F (LoadPreset, LoadsAnEntryAsOneNamedUndoStep)
{
    writePreset ("Dub/Echo.tvlpreset", presetJson ("Dub", "FX", "Echo", ", \"params\": {\"master\": -12.0}"));
    writePreset ("Acid/Squelch.tvlpreset", presetJson ("Acid", "Bass", "Squelch"));
    // The test needs the processor's own library in a form it can change, since the indices passed
    // to loadPreset() refer to it.
    auto& library = ProcessorTestAccess::library (*processor);
    library.rescan();
    dropFactoryEntries (library);
    ASSERT_EQ (library.entries.size(), 2u);

    const int master = tvl::findParam ("master");
    // Read before anything is loaded, so the undo below can be compared with the true starting
    // value.
    const float defaultMaster = rawValueAt (*processor, master);

    // One index below the range and one just past the end of two entries. Both must be ignored
    // without leaving an undo step.
    for (int outside : { -1, 2 })
    {
        processor->loadPreset (outside);
        EXPECT_EQ (processor->currentPresetIndex, -1);
        EXPECT_FALSE (processor->undoManager.canUndo());
    }

    // Acid sorts before Dub, so index 1 is Echo, the preset that sets the master to -12.
    processor->loadPreset (1);
    EXPECT_EQ (processor->currentPresetIndex, 1);
    EXPECT_EQ (processor->presetInfo().name, "Echo");
    EXPECT_EQ (rawValueAt (*processor, master), -12.0f);
    ASSERT_TRUE (processor->undoManager.canUndo());
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Load preset");

    // A single undo has to bring the master back, which shows that the load was grouped into one
    // step.
    processor->undoManager.undo();
    EXPECT_EQ (rawValueAt (*processor, master), defaultMaster);

    // An entry the reader refuses leaves the current entry as it was.
    library.entries[0].json = "not a document";
    processor->loadPreset (0);
    // The index still names Echo, although the undo has already put the old master value back.
    EXPECT_EQ (processor->currentPresetIndex, 1);
}
