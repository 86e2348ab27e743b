#include "processor/PluginProcessor.h"
#include "ui/views/PluginEditor.h"

// The processor and its editor meet here, where the application is put together, so the
// processor's library knows nothing of the editor's.

juce::AudioProcessorEditor* TonvaleProcessor::createEditor()
{
    return new TonvaleEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TonvaleProcessor();
}
