#include "processor/state/SettingsDocument.h"

#include "processor/state/SettingsXmlCheck.h"

namespace
{
    const juce::String documentTag = "PROPERTIES";
    const juce::String valueTag = "VALUE";

    /** Whether text stands anywhere inside element. The framework's one-line writer, which
        stores an element value as text, writes a null line ending once an element with
        elements inside follows text, and no writer of a value puts text there. */
    bool holdsText (const juce::XmlElement& element)
    {
        for (auto* child : element.getChildIterator())
            if (child->isTextElement() || holdsText (*child))
                return true;

        return false;
    }
}

std::optional<juce::StringPairArray> SettingsDocument::read (const juce::MemoryBlock& checkedBytes)
{
    auto* bytes = static_cast<const char*> (checkedBytes.getData());
    auto numBytes = checkedBytes.getSize();

    // The framework's reader skips a byte-order mark only when it reads a stream.
    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        numBytes -= 3;
    }

    const auto document = juce::parseXMLIfTagMatches (juce::String::fromUTF8 (bytes, (int) numBytes), documentTag);

    if (document == nullptr)
        return std::nullopt;

    juce::StringPairArray values;

    for (auto* value : document->getChildWithTagNameIterator (valueTag))
    {
        const auto name = value->getStringAttribute ("name");
        const auto* element = value->getFirstChildElement();

        if (element != nullptr && (element->isTextElement() || holdsText (*element)))
            return std::nullopt;

        if (name.isNotEmpty())
            values.set (name, element != nullptr
                                  ? element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                  : value->getStringAttribute ("val"));
    }

    return values;
}

juce::String SettingsDocument::write (const juce::StringPairArray& values)
{
    juce::XmlElement document (documentTag);

    for (int i = 0; i < values.size(); ++i)
    {
        auto* value = document.createNewChildElement (valueTag);
        value->setAttribute ("name", values.getAllKeys()[i]);

        if (auto element = parseValue (values.getAllValues()[i]))
            value->addChildElement (element.release());
        else
            value->setAttribute ("val", values.getAllValues()[i]);
    }

    return document.toString();
}

std::unique_ptr<juce::XmlElement> SettingsDocument::parseValue (const juce::String& text)
{
    if (! SettingsXmlCheck::isSafe ({ text.toRawUTF8(), text.getNumBytesAsUTF8() }))
        return {};

    return juce::parseXML (text);
}
