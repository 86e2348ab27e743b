/*
 * Walks a folder tree with two queues instead of recursion, leaving linked files for last. Folders
 * reached without a link are drained before linked ones, and links to files are resolved once both
 * queues are empty. Two sets of canonical paths, one for folders and one for files, stop repeats
 * and loops.
 */
#include "processor/library/PresetFileWalk.h"

#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace
{
    namespace fs = std::filesystem;

    juce::File toFile (const fs::path& path)
    {
        return juce::File (juce::String::fromUTF8 (path.c_str()));
    }

    /** The walk's state: folders still to read, those reached without a link first, so that
        direct paths are the ones kept. */
    struct Walk
    {
        juce::String pattern;
        std::deque<fs::path> directFolders, linkedFolders;
        std::vector<fs::path> linkedFiles;
        std::unordered_set<std::string> seenFolders, seenFiles;
        juce::Array<juce::File> found;

        bool matches (const fs::path& path) const
        {
            return juce::String::fromUTF8 (path.filename().c_str()).matchesWildcard (pattern, ! juce::File::areFileNamesCaseSensitive());
        }

        // The list gets path, while canonicalPath identifies the file, so the first path to arrive
        // wins.
        void take (const fs::path& path, const std::string& canonicalPath)
        {
            if (seenFiles.insert (canonicalPath).second)
                found.add (toFile (path));
        }

        void read (const fs::path& folder)
        {
            std::error_code error;
            const auto canonicalFolder = fs::canonical (folder, error);

            // Inserting before the listing ends a link cycle: a link back to a parent resolves to
            // a path already in the set. A folder that cannot be resolved is passed over.
            if (error || ! seenFolders.insert (canonicalFolder.string()).second)
                return;

            for (fs::directory_iterator it (folder, error), end; ! error && it != end; it.increment (error))
            {
                std::error_code typeError;
                const bool isLink = it->is_symlink (typeError);
                // Follows the link, unlike is_symlink, so a linked folder sets both flags; a
                // broken link gives false and is treated as a file.
                const bool isFolder = it->is_directory (typeError);

                if (isFolder)
                    (isLink ? linkedFolders : directFolders).push_back (it->path());
                else if (! matches (it->path()))
                    continue;
                else if (isLink)
                    linkedFiles.push_back (it->path());
                else
                    take (it->path(), (canonicalFolder / it->path().filename()).string());
            }
        }
    };
}

juce::Array<juce::File> findFilesOnce (const juce::File& folder, const juce::String& pattern)
{
    Walk walk { pattern, { fs::path (folder.getFullPathName().toStdString()) }, {}, {}, {}, {}, {} };

    while (! walk.directFolders.empty() || ! walk.linkedFolders.empty())
    {
        auto& queue = walk.directFolders.empty() ? walk.linkedFolders : walk.directFolders;
        const auto next = std::move (queue.front());
        queue.pop_front();
        walk.read (next);
    }

    // Matching files reached directly are in seenFiles by now, so a link to one of them adds
    // nothing.
    for (const auto& link : walk.linkedFiles)
    {
        // A broken link has no canonical path; it is taken by its own, so the reader refuses it.
        std::error_code error;
        const auto target = fs::canonical (link, error);
        walk.take (link, error ? link.string() : target.string());
    }

    return walk.found;
}
