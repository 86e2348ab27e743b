#pragma once

#include <juce_core/juce_core.h>

/** Writes text as UTF-8 without a byte-order mark to a hidden temporary file beside target,
    reads it back to check it, then renames it over target. A target that is a symbolic link
    keeps its link: the file it points to is replaced. On any failure the old target is
    left as it was, the temporary is removed and the result is false. Any thread; blocks on I/O. */
bool writeFileAtomically (const juce::File& target, const juce::String& text);

/** The same for raw bytes, which may hold zeros (an audio file, for instance). */
bool writeDataAtomically (const juce::File& target, const juce::MemoryBlock& bytes);
