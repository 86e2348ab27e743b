#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Renames a file that cannot be read to "<name>.unreadable<extension>" beside it, or to
    "<name>.unreadable(2)<extension>" and so on when that is taken, so that it is kept rather
    than overwritten. The file where it now lies, or nothing when the rename failed. Blocks on
    I/O. */
std::optional<juce::File> setAside (const juce::File& file);
