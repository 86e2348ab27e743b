#include "app/SettingsKeepProblem.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

juce::String SettingsKeepProblem::findInPath (const juce::File& path)
{
    std::error_code error;
    auto target = fs::path (path.getFullPathName().toStdString());

    if (fs::is_symlink (target, error))
    {
        target = fs::canonical (target, error);

        if (error == std::errc::too_many_symbolic_link_levels)
            return "link loops";

        if (error == std::errc::no_such_file_or_directory)
            return "link is broken";

        if (error)
            return describeError (error.value());
    }

    const auto type = fs::status (target, error).type();

    if (type == fs::file_type::directory)
        return "path is a folder";

    if (type != fs::file_type::not_found && type != fs::file_type::regular)
        return "path is not a file";

    // The file is replaced by a rename in its folder, so the folder, not the file, must be
    // writable, to the process as it writes (its effective ids), not as it was started.
    const auto folder = target.parent_path();

    if (fs::exists (folder, error) && ::faccessat (AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return describeError (errno);

    return {};
}

juce::String SettingsKeepProblem::describeError (int errorNumber)
{
    switch (errorNumber)
    {
        case ENOSPC:
        case EDQUOT:  return "disk full";
        case EROFS:
        case EACCES:
        case EPERM:   return "folder is read-only";
        case EISDIR:  return "path is a folder";
        case ELOOP:   return "link loops";
        default:      return juce::String (std::strerror (errorNumber)).toLowerCase();
    }
}
