/*
 * Builds the framework's parameters from the parameter table. Each entry's kind selects the
 * parameter class, and its identifier, name, range and default are passed on, so the table stays
 * the one place where they are defined.
 */
#include "processor/ParameterLayout.h"

#include "params/ParamSpec.h"

#include <memory>

namespace
{
    // The framework's own skew arithmetic rounds differently from the table's, so the range
    // calls the table's conversions; the table is a static that outlives every parameter.
    juce::NormalisableRange<float> tableRange (const tvl::ParamSpec& spec)
    {
        // The lambdas keep this pointer after the call returns, so spec must refer to the table's
        // own entry, not to a temporary copy.
        const auto* s = &spec;

        // The framework passes the range's ends as the first two arguments; they are ignored
        // because the entry's conversions need only the value.
        return { spec.min, spec.max,
                 [s] (float, float, float normalised) { return s->fromNormalised (normalised); },
                 [s] (float, float, float plain) { return s->toNormalised (plain); } };
    }

    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const tvl::ParamSpec& spec)
    {
        const juce::ParameterID id { juce::String (spec.id), 1 };
        const juce::String name (spec.name);

        switch (spec.kind)
        {
            case tvl::ParamKind::Int:
                return std::make_unique<juce::AudioParameterInt> (id, name, (int) spec.min, (int) spec.max,
                                                                  (int) spec.defaultValue);

            case tvl::ParamKind::Bool:
                return std::make_unique<juce::AudioParameterBool> (id, name, spec.defaultValue > 0.5f);

            case tvl::ParamKind::Choice:
            {
                juce::StringArray labels;

                for (const auto& choice : spec.choices)
                    labels.add (juce::String (choice.label));

                // The default is an index into labels, so the labels must keep the order of the
                // entry's choices.
                return std::make_unique<juce::AudioParameterChoice> (id, name, labels, (int) spec.defaultValue);
            }

            // Any kind not handled above becomes a float parameter, the only one here that uses
            // the table's conversions and unit.
            default:
                return std::make_unique<juce::AudioParameterFloat> (id, name, tableRange (spec), spec.defaultValue,
                                                                    juce::AudioParameterFloatAttributes()
                                                                        .withLabel (juce::String (spec.unit)));
        }
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& spec : tvl::paramSpecs())
        layout.add (makeParameter (spec));

    return layout;
}
