/*
 * Packs a genre and a category into one menu item id and unpacks it again. Both functions index
 * the same generator lists, so the lists must keep their order between building the menu and
 * applying its result. The repeat item leaves the last request as it is.
 */
#include "ui/views/GenerateMenu.h"

#include "generator/Generator.h"

namespace ui
{
    namespace
    {
        constexpr int againId = 1;
        constexpr int firstChoiceId = 1000;
        // Category indices must stay below this: a category 100 of genre 0 would get id 1100, the
        // same as category 0 of genre 1.
        constexpr int idsPerGenre = 100;

        juce::String utf8 (const std::string& text)
        {
            return juce::String::fromUTF8 (text.data(), (int) text.size());
        }
    }

    juce::PopupMenu buildGenerateMenu (const GenerateRequest& last)
    {
        juce::PopupMenu menu;

        if (last.genre.isNotEmpty())
        {
            menu.addItem (againId, "Again: " + last.genre + " / " + last.category);
            menu.addSeparator();
        }

        const auto& genres = tvl::Generator::genres();
        const auto& categories = tvl::Generator::categories();

        for (size_t g = 0; g < genres.size(); ++g)
        {
            juce::PopupMenu sub;
            for (size_t c = 0; c < categories.size(); ++c)
                sub.addItem (firstChoiceId + idsPerGenre * (int) g + (int) c, utf8 (categories[c]));

            menu.addSubMenu (utf8 (genres[g]), sub);
        }

        return menu;
    }

    bool applyGenerateMenuResult (int itemId, GenerateRequest& last)
    {
        if (itemId == againId)
            return true;

        if (itemId < firstChoiceId)
            return false;

        const auto& genres = tvl::Generator::genres();
        const auto& categories = tvl::Generator::categories();
        // Id 1203 gives 203 after the base is taken off, so genre 2 and category 3.
        const auto g = (size_t) ((itemId - firstChoiceId) / idsPerGenre);
        const auto c = (size_t) ((itemId - firstChoiceId) % idsPerGenre);

        // Only ids this menu made come back; anything else is ignored rather than read past the lists.
        if (g >= genres.size() || c >= categories.size())
            return false;

        last = { utf8 (genres[g]), utf8 (categories[c]) };
        return true;
    }
}
