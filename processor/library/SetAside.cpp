/*
 * Settles on an unused sibling name first, then moves the file there: a.xml goes to
 * a.unreadable.xml.
 */
#include "processor/library/SetAside.h"

std::optional<juce::File> setAside (const juce::File& file)
{
    const auto aside = file.getSiblingFile (file.getFileNameWithoutExtension() + ".unreadable" + file.getFileExtension())
                           .getNonexistentSibling (true);

    if (! file.moveFileTo (aside))
        return std::nullopt;

    return aside;
}
