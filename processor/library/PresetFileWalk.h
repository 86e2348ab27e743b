#pragma once

#include <juce_core/juce_core.h>

/** Every entry whose name matches pattern at any depth below folder, following links to files
    and folders but taking each file and each folder once, by its canonical path, so a link back
    into the tree neither loops nor lists a file twice. A file reached both directly and through
    a link comes by its direct path. Hidden entries are included; everything that is not a folder
    counts as a file (a FIFO or a broken link too, which the reader then refuses). The order
    within a folder is the platform's. Message thread; blocks on I/O. */
juce::Array<juce::File> findFilesOnce (const juce::File& folder, const juce::String& pattern);
