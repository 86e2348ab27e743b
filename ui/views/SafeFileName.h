#pragma once

#include <juce_core/juce_core.h>

namespace ui
{
    /** The one way a typed name becomes a file name: returns the stem (no extension) with path
        separators, characters other systems refuse and control characters removed, white space
        trimmed, leading dots and "~" removed (a leading dot hides the file from file managers, a
        leading "~" reads as a home folder to shells), cut to 128 characters and to 200 UTF-8
        bytes (a file name holds 255 bytes, and the extension and a temporary's decoration must
        still fit). Never empty and never dots only: "_" stands for a name with nothing left. */
    juce::String safeFileName (const juce::String& typed);

    /** True when path lies below folder, compared after resolving "." and ".." by text (links
        are not followed). A path equal to folder is not inside it. */
    bool isInsideFolder (const juce::File& path, const juce::File& folder);
}
