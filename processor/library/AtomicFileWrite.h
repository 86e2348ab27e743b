#pragma once

#include <juce_core/juce_core.h>

/** Writes text as UTF-8 without a byte-order mark to a hidden temporary file beside target,
    syncs it, reads it back to check it, then renames it over target. A target that is a symbolic
    link keeps its link: the file it points to is replaced. On any failure the old target is
    left as it was, the temporary is removed and the result is false. Any thread; blocks on I/O. */
bool writeFileAtomically (const juce::File& target, const juce::String& text);

/** The same for raw bytes, which may hold zeros (an audio file, for instance). */
bool writeDataAtomically (const juce::File& target, const juce::MemoryBlock& bytes);

/** Writes text as writeFileAtomically does and says why it failed: the system's error number
    (errno) of the step that failed, such as ENOSPC for a full disk or EACCES for a folder that is
    read-only, EIO for a temporary that did not read back whole; 0 when the text was written. */
int writeFileAtomicallyReportingError (const juce::File& target, const juce::String& text);

/** Deletes the temporary files that writes to target left beside it when they were cut short (by
    a crash or a power cut). A write in progress removes its own, so call this only where no other
    write to target may be under way. Blocks on I/O. */
void removeLeftoverTemporaries (const juce::File& target);
