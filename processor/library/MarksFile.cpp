#include "processor/library/MarksFile.h"

#include "processor/library/AtomicFileWrite.h"
#include "processor/library/BoundedTextRead.h"
#include "processor/library/SetAside.h"
#include "processor/state/JsonWriter.h"
#include "processor/state/StateReader.h"

#include <cmath>

#include <sys/stat.h>

namespace
{
    // Far beyond the marks of every preset there is; a larger file is kept aside, not read.
    constexpr size_t kMaxMarksBytes = 16 * 1024 * 1024;

    // Ratings of more presets than any library holds: thirteen times the factory set. The
    // parser's cost grows with the square of an object's members (16384 took 0.3 s here, 100000
    // took 26 s), so the cap keeps a start-up from stalling on a hostile file; a file with more
    // is kept aside like any unreadable one.
    constexpr int kMaxRatings = 16384;

    constexpr int kMinStars = 1;
    constexpr int kMaxStars = 5;

    /** The parsed root object; nothing for a file that is absent, empty or unreadable. */
    struct LoadedMarks
    {
        bool unreadable = false;   ///< the file exists but holds no JSON object
        juce::var root;
    };

    LoadedMarks loadDocument (const juce::File& file)
    {
        if (! file.existsAsFile() || file.getSize() == 0)
            return {};

        const auto text = readTextBounded (file, kMaxMarksBytes);
        const auto root = text ? StateReader::parseDocument (*text, kMaxRatings) : juce::var();
        // isObject() is true for arrays too.
        return root.getDynamicObject() != nullptr ? LoadedMarks { false, root } : LoadedMarks { true, {} };
    }

    /** True when the value reads as a whole number of stars the way the library reads it:
        a number truncated, a string by its leading number. */
    bool readsAsStars (const juce::var& value)
    {
        if (value.isDouble())
        {
            const double stars = value;
            return std::isfinite (stars) && stars >= kMinStars && stars < kMaxStars + 1;
        }

        if (value.isInt() || value.isInt64() || value.isBool() || value.isString())
        {
            const auto stars = (juce::int64) value;
            return stars >= kMinStars && stars <= kMaxStars;
        }

        return false;
    }

    /** True for a favourite that has a key's text: a string or a finite number. Anything else
        would come back as an address or a flag, and be written out as such. */
    bool isKeyText (const juce::var& value)
    {
        return value.isString() || value.isInt() || value.isInt64() || (value.isDouble() && std::isfinite ((double) value));
    }

    /** True when the path holds something, but no regular file even through its links. Nothing
        there, or a path that cannot be looked at, is left for the write to succeed or fail on. */
    bool holdsNoRegularFile (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        struct stat info {};

        if (path.isEmpty() || ::lstat (path.toRawUTF8(), &info) != 0)
            return false;

        return ::stat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode);
    }

    /** The marks file's root: "favourites" then "ratings", in their orders. */
    juce::var toDocument (const juce::StringArray& favourites, const juce::NamedValueSet& ratings)
    {
        juce::Array<juce::var> keys;

        for (const auto& key : favourites)
            keys.add (key);

        auto* stars = new juce::DynamicObject();

        for (const auto& rating : ratings)
            stars->setProperty (rating.name, rating.value);

        auto* root = new juce::DynamicObject();
        root->setProperty ("favourites", keys);
        root->setProperty ("ratings", juce::var (stars));
        return juce::var (root);
    }
}

std::optional<Marks> readStoredMarks (const juce::File& file)
{
    const auto document = loadDocument (file);

    if (document.root.isVoid())
        return std::nullopt;

    Marks marks;

    if (const auto* favourites = document.root["favourites"].getArray())
        for (const auto& key : *favourites)
            if (isKeyText (key))
                marks.favourites.add (key.toString());

    if (auto* ratings = document.root["ratings"].getDynamicObject())
    {
        // Taken whole, since adding members one by one searches the set each time; only the
        // few that do not read as stars are searched for and removed.
        marks.ratings = ratings->getProperties();

        for (const auto& rating : ratings->getProperties())
            if (! readsAsStars (rating.value))
                marks.ratings.remove (rating.name);
    }

    return marks;
}

Marks readMarks (const juce::File& file)
{
    return readStoredMarks (file).value_or (Marks {});
}

MarksSave writeMarks (const juce::File& file, const juce::StringArray& favourites, const juce::NamedValueSet& ratings)
{
    // The atomic rename would put a file in the place of a pipe or device someone set there on
    // purpose, or write through a link the user may yet mend.
    if (holdsNoRegularFile (file))
        return MarksSave::notARegularFile;

    if (loadDocument (file).unreadable && ! setAside (file))
        return MarksSave::failed;

    if (! file.getParentDirectory().createDirectory().wasOk())
        return MarksSave::failed;

    return writeFileAtomically (file, JsonWriter::toMultiLine (toDocument (favourites, ratings))) ? MarksSave::saved
                                                                                                    : MarksSave::failed;
}
