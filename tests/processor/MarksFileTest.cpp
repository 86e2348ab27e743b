/*
 * Exercises reading and writing of the marks file, which stores favourites and ratings as JSON,
 * both through readMarks and writeMarks and through PresetLibrary and the processor. The tests
 * place text, links or other objects at the file's path, save over them, and check what is on disk
 * as well as the returned status. A PresetLibrary loads the marks when constructed, so building a
 * new one stands for a restart or a second running copy. The later tests rely on that to check how
 * saves merge with what is already in the file.
 */
#include "ProcessorFixture.h"
#include "ScopedFileSizeLimit.h"

#include "processor/library/MarksFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Lists the keys in the set's own order, so a comparison covers order as well as content.
    juce::StringArray names (const juce::NamedValueSet& set)
    {
        juce::StringArray result;

        for (const auto& member : set)
            result.add (member.name.toString());

        return result;
    }

    /** Marks text rating that many presets, each "Genre g/Preset i" with 1 + i % 5 stars. */
    juce::String manyRatings (int count)
    {
        juce::StringArray members;

        // The running number keeps the keys distinct, so count members really give count ratings;
        // the remainder merely spreads them over 79 genres.
        for (int i = 0; i < count; ++i)
            members.add ("\"Genre " + juce::String (i % 79) + "/Preset " + juce::String (i) + "\": " + juce::String (1 + i % 5));

        return "{\"favourites\": [], \"ratings\": {" + members.joinIntoString (", ") + "}}";
    }
}

class MarksFile : public ProcessorFixture
{
protected:
    // The file lies beside the presets folder, not in it, so it can exist when that folder does
    // not.
    juce::File marks() const { return PresetLibrary::userFolder().getSiblingFile ("library.json"); }

    // Bypasses writeMarks to plant any content. A failed assertion here ends only this helper; the
    // calling test goes on.
    void writeRaw (const juce::String& text) const
    {
        ASSERT_TRUE (marks().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (marks().replaceWithText (text));
    }
};

TEST_F (MarksFile, WritesMultiLineJsonWithTextAsUtf8)
{
    juce::NamedValueSet ratings;
    ratings.set ("House/Deep 2", 4);
    // The explicit UTF-8 pointer is needed because a plain char literal is taken as ASCII by
    // juce::String. The quotes in the key test the escaping.
    ratings.set (juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9/\"Noir\"")), 1);

    ASSERT_EQ (writeMarks (marks(), juce::StringArray ("House/Deep 2", juce::CharPointer_UTF8 ("Caf\xc3\xa9/\"Noir\"")), ratings), MarksSave::saved);

    const std::string expected = "{\r\n"
                                 "  \"favourites\": [\r\n"
                                 "    \"House/Deep 2\",\r\n"
                                 "    \"Caf\xc3\xa9/\\\"Noir\\\"\"\r\n"
                                 "  ],\r\n"
                                 "  \"ratings\": {\r\n"
                                 "    \"House/Deep 2\": 4,\r\n"
                                 "    \"Caf\xc3\xa9/\\\"Noir\\\"\": 1\r\n"
                                 "  }\r\n"
                                 "}";

    // Compared byte for byte: UTF-8, no byte-order mark, no final line break.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (marks().loadFileAsData (bytes));
    EXPECT_EQ (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), expected);

    ASSERT_EQ (writeMarks (marks(), {}, {}), MarksSave::saved);
    // Empty collections stay on one line instead of opening an indented block.
    EXPECT_EQ (marks().loadFileAsString(), "{\r\n  \"favourites\": [],\r\n  \"ratings\": {}\r\n}");
}

TEST_F (MarksFile, ReadsFavouritesInOrderAndOnlyRatingsOfOneToFiveStars)
{
    // Favourites that are no text would come back as "Object 0x..." or a flag and be saved so.
    writeRaw (R"({
        "favourites": ["Dub/Echo", {"a": 1}, "Acid/Squelch", [1], true, null, 1e999, "Dub/Echo", 7],
        "ratings": { "a": 1, "b": 5, "c": 3.7, "d": "4", "e": 0, "f": 6, "g": -2, "h": 0.5,
                     "i": 5.99, "j": "many", "k": null, "l": [3], "m": 1e999, "n": 99999999999,
                     "Dub/Echo": 3.7 },
        "other": true
    })");

    const auto read = readMarks (marks());
    // Duplicates and order are preserved, and the number 7 is taken as the text "7", while
    // objects, arrays, flags, null and infinity are left out.
    EXPECT_EQ (read.favourites, juce::StringArray ("Dub/Echo", "Acid/Squelch", "Dub/Echo", "7"));
    // The range applies to the truncated value: 5.99 counts as 5 and stays, 0.5 counts as 0 and
    // goes. The text "4" passes as a number.
    EXPECT_EQ (names (read.ratings), juce::StringArray ("a", "b", "c", "d", "i", "Dub/Echo"));
    // Kept as stored; the library truncates when it asks for stars.
    EXPECT_EQ ((double) read.ratings["c"], 3.7);
    EXPECT_EQ (read.ratings["d"], juce::var ("4"));

    PresetLibrary library;
    EXPECT_EQ (library.favourites.size(), 4);
    // The key is built from the second and first fields as "Dub/Echo", and the stored 3.7
    // truncates to 3. An entry without a rating gives 0, as the next line shows.
    EXPECT_EQ (library.rating ({ "Echo", "Dub", "FX", "", false, "", {} }), 3);
    EXPECT_EQ (library.rating ({ "Echo", "Dub House", "FX", "", false, "", {} }), 0);
}

TEST_F (MarksFile, KeysWrittenWithSurrogatePairEscapesKeepTheirMarksAcrossSaves)
{
    // How many tools write emoji: the key must come back as the one character, not as six
    // replacement characters that no longer match the preset.
    writeRaw (R"({"favourites": ["Dub/\ud83c\udfb9 Keys"], "ratings": {"Dub/\ud83c\udfb9 Keys": 4}})");
    const PresetEntry entry { juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9 Keys"), "Dub", "Keys", "", false, "", {} };

    // The first round reads the escaped form; the second reads what the first one saved, so both
    // spellings must lead to the same key.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        PresetLibrary library;
        EXPECT_EQ (library.favourites, juce::StringArray (PresetLibrary::keyFor (entry)));
        EXPECT_EQ (library.rating (entry), 4);
        ASSERT_EQ (library.saveMarks(), MarksSave::saved);
    }

    EXPECT_TRUE (marks().loadFileAsString().contains (juce::String::fromUTF8 ("\"Dub/\xf0\x9f\x8e\xb9 Keys\": 4")));
}

TEST_F (MarksFile, FailedSaveIsReportedAndALinkedFileKeepsItsLink)
{
    const PresetEntry echo { "Echo", "Dub", "FX", "", false, "", {} };

    {
        // The limit makes the write fail partway. It applies within this block, so the save
        // further down can succeed.
        const ScopedFileSizeLimit fullDisk (10);
        EXPECT_EQ (processor->toggleFavourite (echo), MarksSave::failed);
    }

    EXPECT_FALSE (marks().exists());
    // A failed save does not undo the click: the favourite stays in memory and reaches the disk
    // with the next successful save, which the last line of this test confirms.
    EXPECT_EQ (processor->library.favourites, juce::StringArray ("Dub/Echo"));

    // A marks file kept elsewhere, for instance in a synced folder, stays linked.
    const auto elsewhere = home.getChildFile ("Sync").getChildFile ("marks.json");
    ASSERT_TRUE (elsewhere.create().wasOk());
    // Called on the target, with the link's path as the argument: the marks path becomes a link to
    // the other file.
    ASSERT_TRUE (elsewhere.createSymbolicLink (marks(), true));
    ASSERT_EQ (processor->setRating (echo, 2), MarksSave::saved);

    // Renaming a new file over the path would turn the link into an ordinary file; the save has to
    // reach the target instead.
    EXPECT_TRUE (marks().isSymbolicLink());
    EXPECT_EQ (readMarks (elsewhere).favourites, juce::StringArray ("Dub/Echo"));
}

TEST_F (MarksFile, APathHoldingNoRegularFileIsNeverReplaced)
{
    ASSERT_TRUE (marks().getParentDirectory().createDirectory().wasOk());
    const auto path = marks().getFullPathName().toStdString();
    // A relative target is resolved from the link's own folder, so "gone.json" leads nowhere and
    // "library.json" leads back to the link itself.
    const auto link = [&] (const char* target) { return ::symlink (target, path.c_str()) == 0; };

    struct Case { const char* name; std::function<bool()> make; };
    const Case cases[] {
        { "a named pipe",       [&] { return ::mkfifo (path.c_str(), 0600) == 0; } },
        { "a folder",           [&] { return marks().createDirectory().wasOk(); } },
        { "a link to a device", [&] { return link ("/dev/null"); } },
        { "a link to a folder", [&] { return link (home.getFullPathName().toRawUTF8()); } },
        { "a dangling link",    [&] { return link ("gone.json"); } },
        { "a looping link",     [&] { return link ("library.json"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.make());
        struct stat before {}, after {};
        // lstat describes the link and not its target, so it works for dangling and looping links
        // too.
        ASSERT_EQ (::lstat (path.c_str(), &before), 0);

        EXPECT_EQ (writeMarks (marks(), juce::StringArray ("Dub/Echo"), {}), MarksSave::notARegularFile);

        // Nothing replaced, nothing set aside, nothing created beside it.
        ASSERT_EQ (::lstat (path.c_str(), &after), 0);
        EXPECT_EQ (after.st_mode, before.st_mode);
        // An equal inode shows it is the same object, not one of the same kind created anew.
        EXPECT_EQ (after.st_ino, before.st_ino);
        std::vector<std::string> beside;
        for (const auto& item : std::filesystem::directory_iterator (std::filesystem::path (path).parent_path()))
            beside.push_back (item.path().filename().string());
        EXPECT_EQ (beside, std::vector<std::string> { "library.json" });
        // remove deletes a link, a pipe or an empty folder alike, and the path must be free before
        // the next case can create its own object there.
        ASSERT_EQ (::remove (path.c_str()), 0);
    }
}

TEST_F (MarksFile, MissingOrMalformedContentGivesNoMarks)
{
    // The last text has the right keys with the wrong types: a string for the list and a list for
    // the ratings.
    const char* texts[] {
        "",
        "not json",
        "[\"Dub/Echo\"]",
        "{\"favourites\": \"Dub/Echo\", \"ratings\": [1, 2]}",
    };

    // No file has been written yet, so this covers the missing file before the loop creates one.
    EXPECT_TRUE (readMarks (marks()).favourites.isEmpty());

    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        writeRaw (text);
        const auto read = readMarks (marks());
        EXPECT_TRUE (read.favourites.isEmpty());
        EXPECT_TRUE (read.ratings.isEmpty());
    }
}

TEST_F (MarksFile, UnreadableFileIsKeptAsideBeforeANewOneIsWritten)
{
    const auto aside = marks().getSiblingFile ("library.unreadable.json");
    const auto secondAside = marks().getSiblingFile ("library.unreadable(2).json");

    struct Case { const char* name; juce::String content; juce::File expectAside; };
    // The cases share one folder and run in order, so each unreadable file takes the next free
    // number, from no number up to (5). Inserting or reordering a case shifts the expected names.
    // A default File means nothing is set aside. The last two go just past a limit: 16385 ratings
    // is 16384 plus one, and the long text exceeds 16 MiB by its surrounding JSON.
    const Case cases[] {
        { "readable marks are replaced", "{\"favourites\": [\"Old/One\"]}", {} },
        { "an empty file holds nothing to keep", "", {} },
        { "not json", "{\"favourites\": [\"Lost/One\"", aside },
        { "not an object, kept beside the first", "[\"Lost/Two\"]", secondAside },
        { "nested past the parser's depth", juce::String::repeatedString ("[", 5000), marks().getSiblingFile ("library.unreadable(3).json") },
        { "more ratings than any library holds", manyRatings (16385), marks().getSiblingFile ("library.unreadable(4).json") },
        { "more bytes than the file may have",
          "{\"favourites\": [\"" + juce::String::repeatedString ("a", 16 * 1024 * 1024) + "\"]}",
          marks().getSiblingFile ("library.unreadable(5).json") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeRaw (c.content);

        // The save succeeds even over unreadable content; moving the old file away is not reported
        // as a failure.
        ASSERT_EQ (writeMarks (marks(), juce::StringArray ("New/One"), {}), MarksSave::saved);
        EXPECT_EQ (readMarks (marks()).favourites, juce::StringArray ("New/One"));

        if (c.expectAside != juce::File())
        {
            // The file set aside must hold the original text in full, however long it is.
            EXPECT_EQ (c.expectAside.loadFileAsString(), c.content);
        }
    }

    // Exactly the five unreadable files were kept.
    EXPECT_EQ (marks().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "library.unreadable*"), 5);
}

TEST_F (MarksFile, LibraryWritesTheMarksFileOnSaveAndCreatesItsFolder)
{
    // Confirms the starting point, without which the test could not show that saving creates the
    // folder.
    ASSERT_FALSE (marks().getParentDirectory().exists());
    const PresetEntry echo { "Echo", "Dub", "FX", "", false, "", {} };
    EXPECT_EQ (processor->toggleFavourite (echo), MarksSave::saved);
    EXPECT_EQ (processor->setRating (echo, 3), MarksSave::saved);

    const auto read = readMarks (marks());
    EXPECT_EQ (read.favourites, juce::StringArray ("Dub/Echo"));
    EXPECT_EQ ((int) read.ratings["Dub/Echo"], 3);
    // Saving never creates the presets folder itself.
    EXPECT_FALSE (PresetLibrary::userFolder().exists());
}

TEST_F (MarksFile, LibraryKeepsThousandsOfRatingsAndFavouritesAcrossRestarts)
{
    constexpr int numRatings = 5000, numFavourites = 1500;
    juce::StringArray favourites;
    juce::NamedValueSet ratings;

    {
        PresetLibrary library;

        for (int i = 0; i < numRatings; ++i)
            library.ratings.set ("Genre " + juce::String (i % 79) + "/Preset " + juce::String (i), 1 + i % 5);

        // Multiplying by 3 keeps the favourites distinct while their keys mostly differ from the
        // rated ones, so neither list can stand in for the other.
        for (int i = 0; i < numFavourites; ++i)
            library.favourites.add ("Genre " + juce::String (i % 79) + "/Preset " + juce::String (i * 3));

        ASSERT_EQ (library.saveMarks(), MarksSave::saved);
        // Copied out before the library goes out of scope, to compare with a freshly constructed
        // one.
        favourites = library.favourites;
        ratings = library.ratings;
    }

    {
        PresetLibrary restarted;
        EXPECT_EQ (restarted.favourites, favourites);
        ASSERT_EQ (restarted.ratings.size(), numRatings);
        EXPECT_EQ (restarted.ratings, ratings);

        // The next mark rewrites the same file; nothing is moved aside or lost.
        restarted.ratings.set ("Genre 0/One more", 2);
        // Saving a file this large again would move it aside if reading it back hit a limit; the
        // final count of unreadable files checks that.
        ASSERT_EQ (restarted.saveMarks(), MarksSave::saved);
    }

    PresetLibrary again;
    EXPECT_EQ (again.ratings.size(), numRatings + 1);
    EXPECT_EQ (again.favourites.size(), numFavourites);
    EXPECT_EQ (marks().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "library.unreadable*"), 0);
}

TEST_F (MarksFile, TwoCopiesOnOneFolderKeepEachOthersMarksAndTheLaterClickWinsForOnePreset)
{
    // Each copy read the file once at start and rewrote it whole on every click: a rating set in
    // one vanished when the other saved a favourite.
    PresetLibrary a, b;

    enum class Copy { a, b };
    struct Step
    {
        const char* name;
        Copy copy;
        std::function<void (PresetLibrary&)> click;
        juce::StringArray expectFavourites;
        std::map<juce::String, int> expectRatings;
    };

    // The lambdas capture the key pointer by value, which holds because the keys are string
    // literals and outlive them.
    const auto rate = [] (const char* key, int stars) { return [=] (PresetLibrary& l) { l.ratings.set (key, stars); }; };
    const auto unrate = [] (const char* key) { return [=] (PresetLibrary& l) { l.ratings.remove (key); }; };
    const auto favour = [] (const char* key) { return [=] (PresetLibrary& l) { l.favourites.add (key); }; };
    const auto unfavour = [] (const char* key) { return [=] (PresetLibrary& l) { l.favourites.removeString (key); }; };

    // The steps build on each other, so each expectation is the running total. In step two b has
    // never seen a's rating, and its absence there must not count as a removal. In step four b
    // still remembers the rating that a cleared, and must not bring it back.
    const Step steps[] {
        { "a rates",                                     Copy::a, rate ("Acid/One", 4),   {},                     { { "Acid/One", 4 } } },
        { "b, which never saw it, marks a favourite",    Copy::b, favour ("Dub/Two"),     { "Dub/Two" },          { { "Acid/One", 4 } } },
        { "a clears its rating",                         Copy::a, unrate ("Acid/One"),    { "Dub/Two" },          {} },
        { "b rates another; a's clearing holds",         Copy::b, rate ("Dub/Two", 2),    { "Dub/Two" },          { { "Dub/Two", 2 } } },
        { "a removes b's favourite",                     Copy::a, unfavour ("Dub/Two"),   {},                     { { "Dub/Two", 2 } } },
        { "b rates the same preset again",               Copy::b, rate ("Dub/Two", 5),    {},                     { { "Dub/Two", 5 } } },
        { "a rates it last and wins",                    Copy::a, rate ("Dub/Two", 3),    {},                     { { "Dub/Two", 3 } } },
        { "b marks again what a removed",                Copy::b, favour ("Dub/Two"),     { "Dub/Two" },          { { "Dub/Two", 3 } } },
        { "a adds one of its own after it",              Copy::a, favour ("Acid/One"),    { "Dub/Two", "Acid/One" }, { { "Dub/Two", 3 } } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        // A reference, because the copy has to carry its marks and its view of the file from step
        // to step.
        auto& copy = step.copy == Copy::a ? a : b;
        step.click (copy);
        ASSERT_EQ (copy.saveMarks(), MarksSave::saved);

        // What a copy started now finds, and what the clicking copy shows from now on.
        const PresetLibrary started;

        // The cast gives both pointers the same type, which the braced list needs.
        for (const auto* library : { static_cast<const PresetLibrary*> (&copy), &started })
        {
            EXPECT_EQ (library->favourites, step.expectFavourites);
            // A map sorts by key, so the order in which ratings were added does not affect the
            // comparison.
            std::map<juce::String, int> stars;

            for (const auto& rating : library->ratings)
                stars[rating.name.toString()] = (int) rating.value;

            EXPECT_EQ (stars, step.expectRatings);
        }
    }
}

TEST_F (MarksFile, AMarksFileThatIsGoneOrUnreadableLeavesEveryMarkOfThisCopy)
{
    PresetLibrary library;
    library.favourites.add ("Dub/Echo");
    library.ratings.set ("Acid/One", 4);
    ASSERT_EQ (library.saveMarks(), MarksSave::saved);

    // A file removed by hand, or damaged, tells nothing of another copy's removals.
    for (const auto* damage : { "removed", "damaged" })
    {
        SCOPED_TRACE (damage);

        // Removal leaves no file to compare with, damage leaves one that cannot be read; in both
        // cases the marks held in memory are written back whole.
        if (juce::String (damage) == "removed")
            ASSERT_TRUE (marks().deleteFile());
        else
            writeRaw ("{\"favourites\": [\"Dub/Ec");

        library.ratings.set ("Dub/Echo", 2);
        ASSERT_EQ (library.saveMarks(), MarksSave::saved);

        const auto read = readMarks (marks());
        EXPECT_EQ (read.favourites, juce::StringArray ("Dub/Echo"));
        // This rating was set before the loop and not touched since, so it proves that marks
        // without a new click are kept too.
        EXPECT_EQ ((int) read.ratings["Acid/One"], 4);
        EXPECT_EQ ((int) read.ratings["Dub/Echo"], 2);
        // Removed in memory only, without a save, so that the next round sets it afresh.
        library.ratings.remove ("Dub/Echo");
    }

    // The damaged text takes the unnumbered name because the round with the removed file had
    // nothing to set aside.
    EXPECT_EQ (marks().getSiblingFile ("library.unreadable.json").loadFileAsString(), "{\"favourites\": [\"Dub/Ec");
}
