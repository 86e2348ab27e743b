#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /** The installed family for a requested one: requested when the system has it, else
        fallback. The list of installed families is read once. Message thread. */
    juce::String resolveTypeface (const juce::String& requested, const juce::String& fallback);

    /** The editor's sans face ("Avenir Next", else "Lato") at size, bold or plain. */
    juce::Font font (float size, bool bold);

    /** The editor's plain mono face ("Menlo", else "DejaVu Sans Mono") at size, for readouts. */
    juce::Font mono (float size);
}
