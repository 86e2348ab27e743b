/*
 * Shows the preset library as a filtered list and turns clicks on its rows into loads, auditions,
 * favourites and ratings. The genre list, category buttons, search box and sort button hold the
 * filter themselves; when one changes, refilter() reads them all through currentFilter() and
 * stores the matching library indices in filtered. A row number thus leads through filtered to an
 * entry, and those indices go stale when the library is rescanned. Two small models present this
 * state to the list boxes. Loads and marks go through the processor, and closing is left to
 * onClose.
 */
#include "ui/views/PresetBrowser.h"

#include "processor/PluginProcessor.h"
#include "ui/views/CategoryRow.h"
#include "ui/views/PresetRowPainter.h"
#include "ui/views/PresetRowZones.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        // Sibling buttons sharing this id switch each other off, so one category is on at a time.
        constexpr int categoryRadioGroup = 77;
        const juce::String allCategories { "All" };
        const juce::String favouritesCategory { "Favourites" };

        // A tooltip longer than this would cover the browser; the rest are counted.
        constexpr int mostFilesNamed = 10;

        juce::String unreadableFilesText (int numFiles)
        {
            return numFiles == 1 ? juce::String ("1 preset file could not be read")
                                 : juce::String (numFiles) + " preset files could not be read";
        }

        /** The skipped files by their places in the user folder, the first few of them. */
        juce::String unreadableFilesTooltip (const juce::Array<juce::File>& files)
        {
            juce::StringArray lines ("These files could not be read as presets:");

            // With 12 files the tooltip names 10 and ends with "and 2 more"; with 10 it names them
            // all and adds no count.
            for (int i = 0; i < juce::jmin (files.size(), mostFilesNamed); ++i)
                lines.add (files[i].getRelativePathFrom (PresetLibrary::userFolder()));

            if (files.size() > mostFilesNamed)
                lines.add ("and " + juce::String (files.size() - mostFilesNamed) + " more");

            return lines.joinIntoString ("\n");
        }

        // An empty text means there is nothing to warn about, which is how showMarksSave() clears
        // an earlier error.
        juce::String marksSaveErrorText (MarksSave result)
        {
            switch (result)
            {
                case MarksSave::saved:           return {};
                case MarksSave::failed:          return "Favourites and ratings could not be saved to library.json";
                case MarksSave::notARegularFile: return "library.json is not a file; favourites and ratings are kept only until you quit";
            }

            return {};
        }
    }

    // Feeds the genre list from genreNames, where row 0 stands for no genre limit.
    class PresetBrowser::GenreModel : public juce::ListBoxModel
    {
    public:
        explicit GenreModel (PresetBrowser& b) : browser (b) {}

        int getNumRows() override { return browser.genreNames.size(); }

        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override
        {
            paintGenreRow (g, browser.genreNames[row], selected, width, height);
        }

        // Runs for selections made by rebuildCategories() too, not just for the user's clicks.
        void selectedRowsChanged (int) override { browser.refilter(); }

    private:
        PresetBrowser& browser;
    };

    // Feeds the preset list. Favourite and rating are looked up as each row is drawn, so a repaint
    // is enough to show a changed mark.
    class PresetBrowser::ListModel : public juce::ListBoxModel
    {
    public:
        explicit ListModel (PresetBrowser& b) : browser (b) {}

        int getNumRows() override { return (int) browser.filtered.size(); }

        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override
        {
            const auto& library = browser.processor.library;
            if (row < 0 || row >= (int) browser.filtered.size())
                return;

            const int index = browser.filtered[(size_t) row];
            if (index < 0 || index >= (int) library.entries.size())
                return;   // the library was rescanned since the last refilter

            const auto& entry = library.entries[(size_t) index];
            PresetRowLook look;
            // Compares library indices, not rows, so the loaded preset stays marked whatever the
            // filter or sort order.
            look.current = index == browser.processor.currentPresetIndex;
            look.selected = selected;
            look.evenRow = row % 2 == 0;
            look.favourite = library.favourites.contains (PresetLibrary::keyFor (entry));
            look.rating = library.rating (entry);
            paintPresetRow (g, entry, look, width, height);
        }

        void listBoxItemClicked (int row, const juce::MouseEvent& e) override { browser.clickRow (row, e.position.x); }
        void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override { browser.doubleClickRow (row); }

    private:
        PresetBrowser& browser;
    };

    PresetBrowser::PresetBrowser (TonvaleProcessor& p)
        : processor (p),
          genreModel (std::make_unique<GenreModel> (*this)),
          listModel (std::make_unique<ListModel> (*this))
    {
        searchBox.setFont (font (14.0f, false));
        searchBox.setJustification (juce::Justification::centredLeft);
        searchBox.setTextToShowWhenEmpty ("Search presets...", colours::dim);
        searchBox.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF070912));
        searchBox.setColour (juce::TextEditor::outlineColourId, colours::cyan.withAlpha ((juce::uint8) 0x4C));
        searchBox.setColour (juce::TextEditor::focusedOutlineColourId, colours::cyan);
        searchBox.setColour (juce::TextEditor::textColourId, colours::text);
        // Escape goes on to keyPressed, so it closes the browser also from the search box.
        searchBox.setEscapeAndReturnKeysConsumed (false);
        searchBox.onTextChange = [this] { refilter(); };

        topRatedButton.setTooltip ("Sort by your star ratings");
        topRatedButton.setClickingTogglesState (true);
        topRatedButton.onClick = [this] { refilter(); };
        closeButton.onClick = [this] { if (onClose) onClose(); };

        for (auto* list : { &genreList, &presetList })
        {
            list->setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
            list->getViewport()->setScrollBarThickness (6);
        }
        genreList.setRowHeight (26);
        genreList.setModel (genreModel.get());
        presetList.setRowHeight (30);
        presetList.setModel (listModel.get());

        addAndMakeVisible (searchBox);
        addAndMakeVisible (topRatedButton);
        addAndMakeVisible (closeButton);
        addAndMakeVisible (genreList);
        addAndMakeVisible (presetList);
        setWantsKeyboardFocus (true);

        unreadableNote.setFont (mono (11.0f));
        unreadableNote.setColour (juce::Label::textColourId, colours::magenta);
        unreadableNote.setJustificationType (juce::Justification::centredLeft);
        addChildComponent (unreadableNote);

        // The category buttons and genre rows must exist before the filter is read. Selecting a
        // genre row may already refilter, but the explicit call fills the list whether or not the
        // selection changed.
        rebuildCategories();
        refilter();
        processor.presetChanged.addChangeListener (this);
    }

    PresetBrowser::~PresetBrowser()
    {
        processor.presetChanged.removeChangeListener (this);
        categoryButtons.clear();
        // The list boxes hold plain pointers to the models, so they are detached before the
        // members are destroyed.
        genreList.setModel (nullptr);
        presetList.setModel (nullptr);
    }

    // Rebuilds the filter controls from the library: genres in order of first appearance,
    // categories sorted between the two built-in buttons. The chosen genre is kept, but the
    // category returns to All. The list is refiltered here only if the genre selection changes, so
    // a caller that rescanned the library must also call refilter().
    void PresetBrowser::rebuildCategories()
    {
        // Read first, because the selected row has a meaning only in the old genreNames.
        const auto keptGenre = currentFilter().genre;
        const auto& entries = processor.library.entries;

        juce::StringArray genres, categories;
        for (const auto& entry : entries)
        {
            genres.addIfNotAlreadyThere (entry.genre);
            categories.addIfNotAlreadyThere (entry.category);
        }
        categories.sortNatural();

        categoryButtons.clear();
        addCategoryButton (allCategories, true);
        for (const auto& category : categories)
            addCategoryButton (category, false);
        addCategoryButton (favouritesCategory, false);

        genreNames = genres;
        genreNames.insert (0, "All Genres");
        genreList.updateContent();
        // Genres may have moved, so the kept one is found by name; if it is gone, indexOf gives
        // -1, which becomes row 0, All Genres.
        const int keptRow = keptGenre.isEmpty() ? 0 : juce::jmax (0, genreNames.indexOf (keptGenre));
        genreList.selectRow (keptRow);

        showUnreadableFiles();
        // The new buttons have no bounds until this places them.
        resized();
    }

    void PresetBrowser::showUnreadableFiles()
    {
        const auto& files = processor.library.getUnreadableFiles();
        unreadableNote.setText (files.isEmpty() ? juce::String() : unreadableFilesText (files.size()), juce::dontSendNotification);
        unreadableNote.setTooltip (files.isEmpty() ? juce::String() : unreadableFilesTooltip (files));
        unreadableNote.setVisible (! files.isEmpty());
    }

    void PresetBrowser::addCategoryButton (const juce::String& text, bool on)
    {
        auto button = std::make_unique<juce::TextButton> (text);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (categoryRadioGroup);
        // No notification, so onClick does not refilter while the row is half built.
        button->setToggleState (on, juce::dontSendNotification);
        button->onClick = [this] { refilter(); };
        addAndMakeVisible (*button);
        categoryButtons.push_back (std::move (button));
    }

    PresetFilter PresetBrowser::currentFilter() const
    {
        PresetFilter filter;

        const int row = genreList.getSelectedRow();
        // Row 0 is All Genres and -1 is no selection; both leave the genre empty, meaning no
        // limit.
        if (row > 0 && row < genreNames.size())
            filter.genre = genreNames[row];

        for (const auto& button : categoryButtons)
            if (button->getToggleState())
                filter.category = button->getButtonText();

        // The built-in captions are not library categories: Favourites becomes favouritesOnly with
        // an empty category, All just an empty category. Other captions pass through unchanged.
        if (filter.category == favouritesCategory)
        {
            filter.category = {};
            filter.favouritesOnly = true;
        }
        else if (filter.category == allCategories)
        {
            filter.category = {};
        }

        filter.search = searchBox.getText();
        filter.topRated = topRatedButton.getToggleState();
        return filter;
    }

    void PresetBrowser::refilter()
    {
        filtered = filterPresets (processor.library, currentFilter());
        // updateContent() asks the model for its row count, so filtered must be replaced before
        // it. The repaints cover a new result of the same length and the preset count that paint()
        // draws.
        presetList.updateContent();
        presetList.repaint();
        repaint();
    }

    // Carries out the action of the zone under x. The library index is checked as well as the row,
    // since a rescan can leave filtered pointing past the entries. A changed mark repaints without
    // refiltering here, so a row unmarked under Favourites keeps its place until the next
    // refilter.
    void PresetBrowser::clickRow (int row, float x)
    {
        // A double click closes the browser; a click the framework delivers after it must not
        // start an audition nobody can see or stop.
        if (! isVisible() || row < 0 || row >= (int) filtered.size())
            return;

        const int index = filtered[(size_t) row];
        const auto& library = processor.library;
        if (index < 0 || index >= (int) library.entries.size())
            return;

        const auto& entry = library.entries[(size_t) index];
        const auto hit = presetRowHitAt (x, (float) presetList.getWidth());

        switch (hit.action)
        {
            case PresetRowHit::Action::toggleFavourite:
                showMarksSave (processor.toggleFavourite (entry));
                break;
            // With 3 stars lit, a click on the third sends 0 and a click on the fifth sends 5.
            case PresetRowHit::Action::rate:
                // The lit star clicked again clears the rating.
                showMarksSave (processor.setRating (entry, library.rating (entry) == hit.stars ? 0 : hit.stars));
                break;
            case PresetRowHit::Action::load:
            case PresetRowHit::Action::loadAndAudition:
            {
                // entry refers into the library, so the category is copied before the load and the
                // audition does not read through that reference afterwards.
                const auto category = entry.category;
                processor.loadPreset (index);
                if (hit.action == PresetRowHit::Action::loadAndAudition)
                    processor.previewPhrase (category);
                break;
            }
        }

        presetList.repaint();
    }

    // Loads and closes whichever zone was hit. The first click of the pair has already reached
    // clickRow() and done its own action.
    void PresetBrowser::doubleClickRow (int row)
    {
        if (row >= 0 && row < (int) filtered.size())
            processor.loadPreset (filtered[(size_t) row]);

        presetList.repaint();
        if (onClose)
            onClose();
    }

    void PresetBrowser::showMarksSave (MarksSave result)
    {
        // The marks stay in memory either way; the user learns that they will not outlive the
        // session, once, for as long as saves keep failing the same way.
        const auto error = marksSaveErrorText (result);

        // A repeated failure yields the same text and changes nothing; a successful save yields an
        // empty one and removes the message.
        if (error != marksSaveError)
        {
            marksSaveError = error;
            repaint();
        }
    }

    bool PresetBrowser::keyPressed (const juce::KeyPress& key)
    {
        // Takes only plain Escape, and only when onClose is set; returning false lets other keys
        // travel on to the parent.
        if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isAnyModifierKeyDown() || ! onClose)
            return false;

        onClose();
        return true;
    }

    void PresetBrowser::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        // Enough to move the current preset's mark, which is worked out while drawing; filtered
        // stays as it is.
        presetList.repaint();
    }

    // Both lists end 12 pixels above the bottom, and the right column runs from 250 to 12 before
    // the right edge, hence w - 262. At a width of 1000 the preset list gets 738 and the
    // unreadable files note 276.
    void PresetBrowser::resized()
    {
        const int w = getWidth();
        const int h = getHeight();

        closeButton.setBounds (w - 96, 12, 80, 26);
        searchBox.setBounds (250, 48, 340, 28);
        topRatedButton.setBounds (600, 49, 100, 26);
        genreList.setBounds (12, 72, 220, h - 84);
        presetList.setBounds (250, 116, w - 262, h - 128);
        unreadableNote.setBounds (712, 49, juce::jmax (0, w - 724), 26);

        // Unknown or long categories of user presets are narrowed so the row keeps to the list's
        // width and "Favourites" stays in it; a narrowed caption is named in full when pointed at.
        std::vector<int> numCharacters;
        for (const auto& button : categoryButtons)
            numCharacters.push_back (button->getButtonText().length());

        const auto spans = layoutCategoryRow (numCharacters, juce::jmax (0, w - 262), 4);
        for (size_t i = 0; i < spans.size(); ++i)
        {
            // Spans and buttons share their order, so the index joins them. An empty tooltip
            // clears one left by a narrower layout.
            auto& button = *categoryButtons[i];
            button.setBounds (250 + spans[i].x, 84, spans[i].width, 24);
            button.setTooltip (spans[i].narrowed ? button.getButtonText() : juce::String());
        }
    }

    void PresetBrowser::paint (juce::Graphics& g)
    {
        const auto bounds = getLocalBounds().toFloat();
        const int w = getWidth();
        const int h = getHeight();

        g.setColour (colours::bg.withAlpha ((juce::uint8) 0xEB));
        g.fillRoundedRectangle (bounds, 10.0f);
        glassPanel (g, bounds, colours::cyan);

        g.setColour (colours::text);
        drawSpacedText (g, "Preset Library", { 18.0f, 12.0f, 300.0f, 22.0f }, juce::Justification::centredLeft, 13.0f, 0.3f, true);

        g.setColour (colours::dim);
        g.setFont (mono (11.0f));
        g.drawText (juce::String ((int) filtered.size()) + " / " + juce::String ((int) processor.library.entries.size()) + " presets",
                    juce::Rectangle<int> (110, 14, juce::jmax (0, w - 220), juce::jmin (20, juce::jmax (0, h - 28))),
                    juce::Justification::centredRight, true);
        if (marksSaveError.isNotEmpty())
        {
            g.setColour (colours::magenta);
            g.setFont (mono (11.0f));
            // Ends at w - 350, leaving the 240 pixels up to w - 110 for the right-aligned count;
            // at a width of 1000 the message has 400.
            g.drawText (marksSaveError, juce::Rectangle<int> (250, 14, juce::jmax (0, w - 600), juce::jmin (20, juce::jmax (0, h - 28))),
                        juce::Justification::centredLeft, true);
            g.setColour (colours::dim);
        }

        drawSpacedText (g, "Genre", { 18.0f, 52.0f, 200.0f, 16.0f }, juce::Justification::centredLeft, 9.0f, 0.25f, true);

        // The divider is h - 66 tall, so 67 is the least height that leaves a line to draw.
        if (h >= 67)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0F));
            g.fillRect (240, 50, 1, h - 66);
        }
    }
}
