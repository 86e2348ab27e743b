#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/**
    The settings file's document as the framework's standalone host writes it: a PROPERTIES
    element holding one VALUE per setting, named by its "name" attribute, with its text in a "val"
    attribute or, where the text is XML (the device set-up), as the VALUE's one child element.
    Text is checked with SettingsXmlCheck before it is parsed, here and wherever a value is read
    as XML. Any thread.
*/
namespace SettingsDocument
{
    /** The values of a document whose bytes passed SettingsXmlCheck::isSafe, in file order; nothing
        when the bytes are no settings document. */
    std::optional<juce::StringPairArray> read (const juce::MemoryBlock& checkedBytes);

    /** The document holding values, byte for byte as the framework's host writes it: a value whose
        text is safe XML goes in as an element, any other as text. */
    juce::String write (const juce::StringPairArray& values);

    /** The element a value holds, when its text passes SettingsXmlCheck::isSafe and parses. */
    std::unique_ptr<juce::XmlElement> parseValue (const juce::String& text);
}
