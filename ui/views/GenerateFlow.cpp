/*
 * Turns a generated preset into a preset document, sets its master from a measurement and loads it
 * into the processor. The params are built twice, once to be measured and once for the final
 * document. The finished document reaches the processor as multi-line JSON text.
 */
#include "ui/views/GenerateFlow.h"

#include "processor/PluginProcessor.h"
#include "processor/level/PresetLevel.h"
#include "processor/state/JsonWriter.h"
#include "processor/state/StateDocument.h"

namespace ui
{
    namespace
    {
        juce::String fromUtf8 (const std::string& text)
        {
            return juce::String::fromUTF8 (text.data(), (int) text.size());
        }

        TonvaleProcessor::PresetInfo headerOf (const tvl::GeneratedPreset& preset)
        {
            TonvaleProcessor::PresetInfo header { fromUtf8 (preset.name), fromUtf8 (preset.genre), fromUtf8 (preset.category), {} };

            for (const auto& macroName : preset.macroNames)
                header.macroNames.add (fromUtf8 (macroName));

            return header;
        }
    }

    juce::var generatedParams (const tvl::GeneratedPreset& preset)
    {
        // The object is reference-counted: the returned var takes hold of it, and it is freed with
        // its last reference.
        auto* params = new juce::DynamicObject();

        for (const auto& value : preset.values)
            params->setProperty (juce::Identifier (fromUtf8 (value.id)),
                                 value.isText ? juce::var (fromUtf8 (value.text)) : juce::var (value.value));

        return juce::var (params);
    }

    juce::var generatedPresetDocument (const tvl::GeneratedPreset& preset, float masterDb)
    {
        auto params = generatedParams (preset);
        // The call returns the object that params refers to, not a copy, so this value reaches the
        // document below. An existing "master" is overwritten rather than doubled.
        params.getDynamicObject()->setProperty ("master", (double) masterDb);
        return StateDocument::presetDocument (headerOf (preset), "Generated", params);
    }

    juce::var levelledGeneratedDocument (const tvl::GeneratedPreset& preset)
    {
        const auto category = fromUtf8 (preset.category);
        // Measured with the generator's own values, before any master is replaced, since the new
        // master is worked out from this result.
        const auto level = measurePresetLevel (generatedParams (preset), category);
        return generatedPresetDocument (preset, levelledMasterDb (level, category));
    }

    void generateAndLoad (TonvaleProcessor& processor, const juce::String& genre, const juce::String& category,
                          std::uint32_t seed)
    {
        JUCE_ASSERT_MESSAGE_THREAD

        const auto preset = tvl::Generator::generate (genre.toStdString(), category.toStdString(), seed);
        const auto document = levelledGeneratedDocument (preset);

        processor.loadGeneratedPreset (JsonWriter::toMultiLine (document));
    }
}
