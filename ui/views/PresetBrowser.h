#pragma once

#include "ui/views/PresetFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class TonvaleProcessor;

namespace ui
{
    /**
        The panel where presets are found, loaded, auditioned, rated and marked: genres on the
        left, category toggles, a search box and "Top Rated" above the list of every library
        preset that passes them. Its filtered list is also the one the preset bar's arrows walk,
        kept while the browser is hidden. Message thread.
    */
    class PresetBrowser : public juce::Component,
                          public juce::ChangeListener
    {
    public:
        /** Builds the lists and filters over the processor's library and lists every preset. */
        explicit PresetBrowser (TonvaleProcessor& processor);
        ~PresetBrowser() override;

        void paint (juce::Graphics&) override;
        /** Escape without modifiers asks to close; every other key is left to others. */
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;

        /** A preset was loaded: repaints the list so its highlight follows. */
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        /** Rebuilds the genre rows and category buttons from the library: the category filter
            is "All" again, the chosen genre is kept by name (all genres once it is gone). */
        void rebuildCategories();

        /** Recomputes the listed presets from the filters and repaints. */
        void refilter();

        /** The listed presets as positions in the library's entries, in display order. */
        const std::vector<int>& getFiltered() const noexcept { return filtered; }

        /** The filter the controls set now. */
        PresetFilter currentFilter() const;

        /** Acts on a click at x (row coordinates) on list row row: favourite, rate, load or load
            and audition; ignored outside the list and while the browser is hidden. */
        void clickRow (int row, float x);

        /** Loads the row's preset when it is listed, then asks to close. */
        void doubleClickRow (int row);

        /** Why the last change of a favourite or rating did not reach the marks file, in words;
            empty when it did. */
        const juce::String& getMarksSaveError() const noexcept { return marksSaveError; }

        /** The note, shown only while the library skipped preset files, of how many it could
            not read, naming them in its tooltip. */
        juce::Label& getUnreadableNote() noexcept { return unreadableNote; }

        std::function<void()> onClose;   ///< asks the owner to close the browser

    private:
        class GenreModel;
        class ListModel;

        void addCategoryButton (const juce::String& text, bool on);
        void showMarksSave (MarksSave result);
        void showUnreadableFiles();

        TonvaleProcessor& processor;
        std::unique_ptr<GenreModel> genreModel;
        std::unique_ptr<ListModel> listModel;
        juce::StringArray genreNames;
        std::vector<int> filtered;
        juce::String marksSaveError;
        juce::TextEditor searchBox;
        juce::TextButton closeButton { "Close" };
        juce::TextButton topRatedButton { "Top Rated" };
        juce::ListBox genreList;
        juce::ListBox presetList;
        juce::Label unreadableNote;
        std::vector<std::unique_ptr<juce::TextButton>> categoryButtons;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
    };
}
