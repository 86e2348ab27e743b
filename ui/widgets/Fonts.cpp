/*
 * Chooses the editor's typefaces, each from a preferred family and a fallback.
 */
#include "ui/widgets/Fonts.h"

namespace ui
{
    juce::String resolveTypeface (const juce::String& requested, const juce::String& fallback)
    {
        // Filled on the first call and then kept, as are the families chosen below, so a typeface
        // installed later is not picked up while the program runs.
        static const juce::StringArray installed = juce::Font::findAllTypefaceNames();
        return installed.contains (requested) ? requested : fallback;
    }

    juce::Font font (float size, bool bold)
    {
        static const juce::String family = resolveTypeface ("Avenir Next", "Lato");
        return juce::Font (family, size, bold ? juce::Font::bold : juce::Font::plain);
    }

    juce::Font mono (float size)
    {
        static const juce::String family = resolveTypeface ("Menlo", "DejaVu Sans Mono");
        return juce::Font (family, size, juce::Font::plain);
    }
}
