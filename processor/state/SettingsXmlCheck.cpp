#include "processor/state/SettingsXmlCheck.h"

#include "processor/state/Utf8Text.h"

#include <algorithm>
#include <string_view>

namespace
{
    /** The position just past the first end at or after from, or npos when there is none. */
    size_t pastNext (std::string_view text, std::string_view end, size_t from) noexcept
    {
        const auto found = text.find (end, from);
        return found == std::string_view::npos ? found : found + end.size();
    }

    /** The position of the '>' that closes the tag starting at from, stepping over quoted
        attribute values (which may hold '>'), or npos when it never closes. */
    size_t tagEnd (std::string_view text, size_t from) noexcept
    {
        char quote = 0;

        for (size_t i = from; i < text.size(); ++i)
        {
            const char c = text[i];

            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                return i;
        }

        return std::string_view::npos;
    }

    bool nestsSafely (std::string_view text) noexcept
    {
        constexpr auto npos = std::string_view::npos;
        int depth = 0;
        int numElements = 0;
        bool pastTheFirstTag = false;

        for (auto i = text.find ('<'); i != npos;)
        {
            const auto rest = text.substr (i);
            size_t next = npos;   // just past this construct

            if (rest.starts_with ("<?"))
            {
                next = pastNext (text, "?>", i + 2);
            }
            else if (rest.starts_with ("<!--"))
            {
                next = pastNext (text, "-->", i + 4);
            }
            else if (rest.starts_with ("<!"))
            {
                return false;   // a document type, entity or character data declaration
            }
            else if (const auto end = tagEnd (text, i + 1); end != npos)
            {
                // Inside the document the reader steps back over a processing instruction that
                // text follows, again and again, for ever. After a damaged tag it reads on as
                // text what looks quoted here, so "<?" is refused wherever it stands past the
                // first element: the writer escapes every '<' inside, keeping only the declaration.
                if (! pastTheFirstTag && text.find ("<?", i) != npos)
                    return false;

                pastTheFirstTag = true;

                if (rest.starts_with ("</"))
                    --depth;
                else if (++numElements > SettingsXmlCheck::kMaxElements
                         || (text[end - 1] != '/' && ++depth > SettingsXmlCheck::kMaxNesting))
                    return false;

                next = end + 1;
            }

            if (next == npos)
                return false;

            i = text.find ('<', next);
        }

        return true;
    }
}

bool SettingsXmlCheck::isSafe (const juce::MemoryBlock& bytes)
{
    std::string_view text (static_cast<const char*> (bytes.getData()), bytes.getSize());

    if (text.starts_with ("\xef\xbb\xbf"))
        text.remove_prefix (3);

    if (! isWellFormedUtf8 (text.data(), text.size()))
        return false;

    if (std::count (text.begin(), text.end(), '&') > SettingsXmlCheck::kMaxReferences)
        return false;

    const auto first = text.find_first_not_of (" \t\r\n");
    return first != std::string_view::npos && text[first] == '<' && nestsSafely (text);
}
