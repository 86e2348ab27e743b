/*
 * Exercises the preset browser on the processor's library: layout, row clicks, filtering after a
 * rebuild, the Escape key and the messages about files that cannot be written or read. Two
 * numberings meet here: a row is an index into getFiltered(), and the value found there is an
 * index into library.entries. Favourites and ratings go to one marks file on disk, which set-up
 * and tear-down delete so that no test starts with another's marks. Tests that edit or rescan the
 * library call rebuildCategories() before they look at the browser again.
 */
#include "../processor/ScopedFifo.h"
#include "../processor/ScopedFileSizeLimit.h"
#include "EditorFixture.h"
#include "MouseInput.h"
#include "OwnDisplay.h"

#include "processor/Audition.h"
#include "tests/support/ProcessorTestAccess.h"

#include <functional>

namespace
{
    // The file lies beside the user folder, not in it. Tests delete it, or put a folder or a pipe
    // in its place to make saving fail.
    juce::File marksFile() { return PresetLibrary::userFolder().getSiblingFile ("library.json"); }

    /** The row of filtered whose entry is the first of category. */
    int firstRowOf (const ui::PresetBrowser& browser, const PresetLibrary& library, const juce::String& category)
    {
        const auto& filtered = browser.getFiltered();
        for (int row = 0; row < (int) filtered.size(); ++row)
            if (library.entries[(size_t) filtered[(size_t) row]].category == category)
                return row;
        // Callers assert that the row is not negative before they use it as an index.
        return -1;
    }

    // Looks at direct children only and needs the exact text. Returns null when no button matches,
    // so callers that may miss must check.
    juce::TextButton* buttonWithText (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
                return button;
        return nullptr;
    }
}

class PresetBrowserTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Marks left by an interrupted run are removed before the browser is built.
        marksFile().deleteFile();
        browser = std::make_unique<ui::PresetBrowser> (*processor);
        // The positions and click points below depend on this size: the list runs from x = 250 to
        // 1156, which makes it 906 wide.
        browser->setBounds (0, 0, 1168, 624);
        browser->setVisible (true);
        browser->onClose = [this] { ++closes; };
    }

    void TearDown() override
    {
        // The browser was built on the processor, so it must be gone before the fixture is torn
        // down.
        browser.reset();
        marksFile().deleteFile();
        EditorFixture::TearDown();
    }

    std::unique_ptr<ui::PresetBrowser> browser;
    // A count rather than a flag, so that closing twice on one key press would show.
    int closes = 0;
};

TEST_F (PresetBrowserTest, ListsTheWholeLibraryWithCategoryTogglesInARow)
{
    const auto& library = processor->library;
    // A lower bound, so presets can be added without touching the test. The next check is exact:
    // with no filter set, each entry is listed.
    ASSERT_GE (library.entries.size(), 1216u);
    EXPECT_EQ (browser->getFiltered().size(), library.entries.size());

    struct Case { const char* text; juce::Rectangle<int> bounds; };
    // A category button is 8 pixels a letter plus 22 wide, with gaps of 4: "All" takes 8 x 3 + 22
    // = 46, so "Arp" starts at 250 + 46 + 4 = 300 and "Bass" at 350.
    const Case cases[] = {
        { "Close",      { 1072, 12, 80, 26 } },
        { "Top Rated",  { 600, 49, 100, 26 } },
        { "All",        { 250, 84, 46, 24 } },
        { "Arp",        { 300, 84, 46, 24 } },
        { "Bass",       { 350, 84, 54, 24 } },   // 8 x 4 + 22
        { "Favourites", { 864, 84, 102, 24 } },  // after the ten categories in natural order
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto* button = buttonWithText (*browser, c.text);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getBounds(), c.bounds);
        EXPECT_EQ (button->getToggleState(), juce::String (c.text) == "All");
    }
}

TEST_F (PresetBrowserTest, ARowClickFavouritesRatesLoadsOrAuditionsByWhereItFalls)
{
    const auto& library = processor->library;
    const int row = firstRowOf (*browser, library, "Bass");
    ASSERT_GE (row, 0);
    const auto& entry = library.entries[(size_t) browser->getFiltered()[(size_t) row]];
    const auto key = PresetLibrary::keyFor (entry);

    // The list is 906 wide: o = 896.
    struct Case { const char* name; float x; bool favourite; int rating; };
    // The cases build on each other and must stay in this order: each starts from the marks the
    // one before it left. The third star sets 3, the same star again clears to 0, and a different
    // star replaces the rating, as 5 replaces 3.
    const Case marks[] = {
        { "favourite on",           10.0f,  true,  0 },
        { "third star",             575.0f, true,  3 },
        { "third star again clears", 575.0f, true, 0 },
        { "third star",             575.0f, true,  3 },
        { "fifth star over three",  610.0f, true,  5 },
        { "favourite off",          29.0f,  false, 5 },
    };

    for (const auto& c : marks)
    {
        SCOPED_TRACE (c.name);
        browser->clickRow (row, c.x);
        EXPECT_EQ (library.favourites.contains (key), c.favourite);
        EXPECT_EQ (library.rating (entry), c.rating);

        // Written to the marks file, and nothing else changed.
        PresetLibrary reread;
        // The new library has only the file to go by, so its agreement shows that the click was
        // saved straight away.
        EXPECT_EQ (reread.favourites.contains (key), c.favourite);
        EXPECT_EQ (reread.rating (entry), c.rating);
        // Still -1: a click on a mark must not load the preset, leave an undo step or start a
        // phrase.
        EXPECT_EQ (processor->currentPresetIndex, -1);
        EXPECT_FALSE (processor->undoManager.canUndo());
        EXPECT_TRUE (playNotes (1).started.empty());
    }

    // A click elsewhere loads, as one flushed "Load preset" step, without an audition.
    browser->clickRow (row, 300.0f);
    // The current preset is kept as an index into the library's entries, not as the row clicked.
    EXPECT_EQ (processor->currentPresetIndex, browser->getFiltered()[(size_t) row]);
    EXPECT_EQ (processor->undoManager.getUndoDescriptions(), juce::StringArray ("Load preset"));
    EXPECT_TRUE (playNotes (1).started.empty());
}

TEST_F (PresetBrowserTest, AnAuditionPlaysItsCategorysPhraseAndASecondReplacesTheFirst)
{
    const auto& library = processor->library;
    const int padRow = firstRowOf (*browser, library, "Pad");
    const int fxRow = firstRowOf (*browser, library, "FX");
    ASSERT_GE (padRow, 0);
    ASSERT_GE (fxRow, 0);

    // Collects note numbers in the order of the phrase; timing is not compared.
    const auto notesOf = [] (const char* category)
    {
        std::vector<int> notes;
        for (const auto& note : phraseFor (category))
            notes.push_back (note.note);
        return notes;
    };

    browser->clickRow (padRow, 790.0f);
    // An audition also loads the preset, so what plays is the sound of the clicked row.
    EXPECT_EQ (processor->currentPresetIndex, browser->getFiltered()[(size_t) padRow]);
    EXPECT_EQ (playNotes().started, notesOf ("Pad"));

    // Posted before any block takes the first: only the second phrase plays.
    browser->clickRow (padRow, 790.0f);
    browser->clickRow (fxRow, 790.0f);
    EXPECT_EQ (processor->currentPresetIndex, browser->getFiltered()[(size_t) fxRow]);
    EXPECT_EQ (playNotes().started, notesOf ("FX"));
}

TEST_F (PresetBrowserTest, ARebuildSetsTheCategoryToAllAndKeepsTheGenreByNameUntilItIsGone)
{
    auto& library = ProcessorTestAccess::library (*processor);
    // A copy of the name, since inserting and erasing entries below would leave a reference
    // dangling.
    const auto genre = library.entries.front().genre;
    // The list is found by its child index. The cast and the check after it stop the test if the
    // order of the children changes.
    auto* genreList = dynamic_cast<juce::ListBox*> (browser->getChildComponent (3));
    ASSERT_NE (genreList, nullptr);

    // The first entry's genre is expected in row 1, one row below the top. An ASSERT in here
    // leaves only the lambda, not the test.
    const auto chooseGenreAndPad = [&]
    {
        genreList->selectRow (1);
        ASSERT_EQ (browser->currentFilter().genre, genre);
        auto* pad = buttonWithText (*browser, "Pad");
        ASSERT_NE (pad, nullptr);
        // triggerClick() only posts a message, so messages are pumped until the filter shows the
        // new category.
        pad->triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return browser->currentFilter().category == "Pad"; }));
    };

    // A user preset of a new genre and category, both sorting before the chosen ones, shifts
    // every genre row and category button after them.
    chooseGenreAndPad();
    PresetEntry early;
    early.name = "Mine";
    // "!" sorts before letters, so the chosen genre moves from row 1 to row 2. A selection kept by
    // row number would now point at "!First".
    early.genre = "!First";
    early.category = "Ambient";
    // Inserting at the front moves each entry up by one, so the indices the browser filtered
    // earlier are stale until refilter().
    library.entries.insert (library.entries.begin(), early);
    browser->rebuildCategories();
    browser->refilter();

    auto filter = browser->currentFilter();
    EXPECT_EQ (filter.genre, genre);
    EXPECT_TRUE (filter.category.isEmpty());
    EXPECT_TRUE (buttonWithText (*browser, "All")->getToggleState());
    EXPECT_FALSE (buttonWithText (*browser, "Pad")->getToggleState());
    for (int index : browser->getFiltered())
        EXPECT_EQ (library.entries[(size_t) index].genre, genre);

    // Favourites too gives way to All.
    buttonWithText (*browser, "Favourites")->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return browser->currentFilter().favouritesOnly; }));
    browser->rebuildCategories();
    // Read before refilter() is called, which shows that the rebuild itself drops the setting.
    EXPECT_FALSE (browser->currentFilter().favouritesOnly);

    // Gone: with the genre's entries removed the genre falls back to all genres.
    std::erase_if (library.entries, [&] (const PresetEntry& e) { return e.genre == genre; });
    // The erased entries leave the old filtered indices pointing at the wrong presets or past the
    // end, so both calls come before the list is read.
    browser->rebuildCategories();
    browser->refilter();
    filter = browser->currentFilter();
    EXPECT_TRUE (filter.genre.isEmpty());
    EXPECT_TRUE (filter.category.isEmpty());
    EXPECT_EQ (browser->getFiltered().size(), library.entries.size());
}

TEST_F (PresetBrowserTest, EscapeWithoutModifiersClosesAlsoFromTheSearchBox)
{
    // Keyboard focus is needed below. Without a display of its own, the test hands over to
    // runOnADisplayOfItsOwn() and does nothing more here.
    if (! onADisplayOfItsOwn())
        return runOnADisplayOfItsOwn();

    showOnDesktop (*browser);
    dispatchPendingMessages();
    auto* search = dynamic_cast<juce::TextEditor*> (browser->getChildComponent (0));
    ASSERT_NE (search, nullptr);

    struct Case { const char* name; bool focusSearch; juce::ModifierKeys modifiers; int closes; };
    const Case cases[] = {
        { "escape on the browser",          false, {},                                      1 },
        { "escape in the search box",       true,  {},                                      1 },
        { "shift escape in the search box", true,  juce::ModifierKeys::shiftModifier,       0 },
        { "control escape on the browser",  false, juce::ModifierKeys::ctrlModifier,        0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        closes = 0;
        // The cast gives both arms of the conditional one type, as the editor and the browser do
        // not convert to each other.
        auto& focused = c.focusSearch ? static_cast<juce::Component&> (*search) : *browser;
        focused.grabKeyboardFocus();
        ASSERT_TRUE (holdsTheFocus (focused));

        // The key goes in through the window's peer, which passes it to the focused component as a
        // real key press would be. Calling the browser directly would skip the search box.
        browser->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey, c.modifiers, 0));
        dispatchPendingMessages();
        EXPECT_EQ (closes, c.closes);
    }
}

TEST_F (PresetBrowserTest, AMarkThatCannotBeSavedSaysWhyOnceAndIsKeptUntilASaveSucceeds)
{
    const auto& library = processor->library;
    const int row = firstRowOf (*browser, library, "Bass");
    ASSERT_GE (row, 0);
    const auto& entry = library.entries[(size_t) browser->getFiltered()[(size_t) row]];
    EXPECT_TRUE (browser->getMarksSaveError().isEmpty());

    // block sets up the obstacle and returns whatever must stay alive to keep it there. The folder
    // needs no guard and returns null; it stays until it is deleted.
    struct Case { const char* name; std::function<std::shared_ptr<void>()> block; const char* error; };
    const Case cases[] {
        { "a full disk",
          [] { return std::make_shared<ScopedFileSizeLimit> (10); },
          "Favourites and ratings could not be saved to library.json" },
        { "a folder where the marks file should be",
          [] { EXPECT_TRUE (marksFile().createDirectory().wasOk()); return nullptr; },
          "library.json is not a file; favourites and ratings are kept only until you quit" },
        { "a named pipe there",
          [] { auto fifo = std::make_shared<ScopedFifo> (marksFile()); EXPECT_TRUE (fifo->wasCreated()); return fifo; },
          "library.json is not a file; favourites and ratings are kept only until you quit" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clears the path, so that the next obstacle can be created there.
        marksFile().deleteFile();

        {
            // Must be a named variable: a discarded result would lift the file size limit or drop
            // the pipe before the clicks. It is released at the end of this block.
            const auto blocked = c.block();
            browser->clickRow (row, 10.0f);
            EXPECT_EQ (browser->getMarksSaveError(), c.error);

            // Said once: a second failing mark leaves the words as they are, and both marks hold.
            browser->clickRow (row, 575.0f);
            EXPECT_EQ (browser->getMarksSaveError(), c.error);
            // Marks change in memory even when the save fails, so both clicks made during the
            // obstacle still count.
            EXPECT_TRUE (library.favourites.contains (PresetLibrary::keyFor (entry)));
            EXPECT_EQ (library.rating (entry), 3);
        }

        // Whatever blocked the file is gone: the next mark saves every mark kept meanwhile.
        marksFile().deleteFile();
        // The rating is already 3, so the same star clears it to 0. That change triggers a save,
        // which also writes the favourite set while the file was blocked.
        browser->clickRow (row, 575.0f);
        EXPECT_TRUE (browser->getMarksSaveError().isEmpty());
        EXPECT_TRUE (PresetLibrary().favourites.contains (PresetLibrary::keyFor (entry)));

        // Switches the favourite off again. Otherwise the next case's first click would remove the
        // mark instead of setting it.
        browser->clickRow (row, 10.0f);
        EXPECT_TRUE (library.favourites.isEmpty());
    }
}

TEST_F (PresetBrowserTest, LongAndUnknownCategoriesAreNarrowedSoFavouritesStaysInTheRow)
{
    auto& library = ProcessorTestAccess::library (*processor);
    const juce::String longCategory ("Atmospheres and Textures for Film and Games");

    // The current number of entries goes into the name, so each added preset has a name of its
    // own.
    const auto addUserPreset = [&library] (const juce::String& category)
    {
        PresetEntry entry;
        entry.name = "Mine " + juce::String ((int) library.entries.size());
        entry.genre = "User";
        entry.category = category;
        library.entries.push_back (entry);
    };

    // The row ends where the list does, at 1156. A long category beside the ten and an unknown
    // short one: only the long one gives up width. Then twenty more: every category shares.
    struct Case { const char* name; juce::StringArray categories; bool bassKeepsItsWidth; };
    // Presets add up over the cases: the second round still has the long category and "Misc", and
    // the lookups below rely on that.
    const Case cases[] {
        { "one long, one short", { longCategory, "Misc" }, true },
        { "twenty more", [] { juce::StringArray more; for (int i = 0; i < 20; ++i) more.add ("Extra " + juce::String (i)); return more; }(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (const auto& category : c.categories)
            addUserPreset (category);

        browser->rebuildCategories();

        // Looked up after the rebuild, because the buttons of new categories exist only then.
        auto* all = buttonWithText (*browser, "All");
        auto* favourites = buttonWithText (*browser, "Favourites");
        auto* longButton = buttonWithText (*browser, longCategory);
        auto* bass = buttonWithText (*browser, "Bass");
        auto* misc = buttonWithText (*browser, "Misc");
        ASSERT_TRUE (all != nullptr && favourites != nullptr && longButton != nullptr && bass != nullptr && misc != nullptr);

        EXPECT_EQ (all->getBounds(), juce::Rectangle<int> (250, 84, 46, 24));
        EXPECT_EQ (favourites->getWidth(), 102);
        EXPECT_EQ (favourites->getY(), 84);
        EXPECT_LE (favourites->getRight(), 1156);
        // In full it would be 8 x 43 + 22 = 366 wide.
        EXPECT_LT (longButton->getWidth(), 8 * longCategory.length() + 22);
        EXPECT_EQ (longButton->getTooltip(), longCategory);
        // "Bass" and "Misc" have four letters each, so their full width is 8 x 4 + 22 = 54. Once
        // all share the shortage, at least one must be narrower.
        EXPECT_EQ (bass->getWidth() == 54 && misc->getWidth() == 54, c.bassKeepsItsWidth);
        // The tooltip gives the whole name where the button has been narrowed; at full width it
        // stays empty.
        EXPECT_EQ (bass->getTooltip().isEmpty(), c.bassKeepsItsWidth);

        // y = 84 picks out the category row and leaves aside "Close" and "Top Rated" higher up.
        // Each button must end at least 4 before "Favourites".
        for (auto* child : browser->getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button != favourites && button->getY() == 84)
            {
                EXPECT_LE (button->getRight(), favourites->getX() - 4) << button->getButtonText();
            }
        }
    }

    // A narrowed button still filters by its whole category.
    buttonWithText (*browser, longCategory)->triggerClick();
    dispatchPendingMessages();
    // Only the first case added a preset of this category, and only one.
    EXPECT_EQ (browser->getFiltered().size(), 1u);
}

TEST_F (PresetBrowserTest, PresetFilesThatCouldNotBeReadAreCountedAndNamedInPlace)
{
    auto& note = browser->getUnreadableNote();
    EXPECT_FALSE (note.isVisible());

    const auto folder = PresetLibrary::userFolder().getChildFile ("Dub");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("zero.tvlpreset").replaceWithText ("{\"format\": \"tonvale-preset\", \"name\": \"A\\u0000\"}"));

    struct Case { const char* name; std::function<void()> change; const char* text; };
    // The cases follow one another: the first counts the file written above, the second adds one
    // cut off in the middle of its JSON, the third removes the folder with both.
    const Case cases[] {
        { "one",  [] {}, "1 preset file could not be read" },
        { "two",  [&] { folder.getChildFile ("cut.tvlpreset").replaceWithText ("{\"format\": \"tonvale-pre"); }, "2 preset files could not be read" },
        { "none", [&] { folder.deleteRecursively(); }, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.change();
        // The rescan finds the files that cannot be read; the rebuild then brings the note up to
        // date.
        ProcessorTestAccess::library (*processor).rescan();
        browser->rebuildCategories();

        EXPECT_EQ (note.isVisible(), juce::String (c.text).isNotEmpty());
        EXPECT_EQ (note.getText(), c.text);
        // With two such files the tooltip must still name the first, and once they are gone it
        // must name it no longer.
        EXPECT_EQ (note.getTooltip().contains ("Dub/zero.tvlpreset"), juce::String (c.text).isNotEmpty());
    }

    // The note ends where the list does, 712 + 444 = 1156, and starts 12 to the right of "Top
    // Rated", which ends at 700.
    EXPECT_EQ (note.getBounds(), juce::Rectangle<int> (712, 49, 444, 26));
}
