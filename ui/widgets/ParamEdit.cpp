/*
 * Gives editor code direct access to parameters by list position, and fences an edit into its own
 * undo transaction.
 */
#include "ui/widgets/ParamEdit.h"

namespace ui
{
    juce::RangedAudioParameter& parameterAt (juce::AudioProcessorValueTreeState& apvts, int paramIndex)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (apvts.processor.getParameters()[paramIndex]);
        jassert (parameter != nullptr);
        return *parameter;
    }

    float plainValueOf (const juce::RangedAudioParameter& parameter)
    {
        return parameter.convertFrom0to1 (parameter.getValue());
    }

    void writePlain (juce::RangedAudioParameter& parameter, float plain)
    {
        // The gesture brackets the write so that the host takes it as one user edit; the setter
        // expects 0..1, hence the conversion.
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
        parameter.endChangeGesture();
    }

    void asOneUndoStep (juce::AudioProcessorValueTreeState& apvts, const std::function<void()>& edit)
    {
        // The tree records changes on its own timer; copyState is its only public way to record
        // them now.
        apvts.copyState();
        // The undo manager is optional: without one, edit still runs.
        if (apvts.undoManager != nullptr)
            apvts.undoManager->beginNewTransaction();

        edit();
        apvts.copyState();
    }
}
