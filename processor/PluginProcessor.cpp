#include "processor/PluginProcessor.h"

TonvaleProcessor::TonvaleProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

void TonvaleProcessor::prepareToPlay (double, int) {}
void TonvaleProcessor::releaseResources() {}

bool TonvaleProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void TonvaleProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
}

juce::AudioProcessorEditor* TonvaleProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool TonvaleProcessor::hasEditor() const             { return true; }
const juce::String TonvaleProcessor::getName() const { return JucePlugin_Name; }
bool TonvaleProcessor::acceptsMidi() const           { return true; }
bool TonvaleProcessor::producesMidi() const          { return false; }
double TonvaleProcessor::getTailLengthSeconds() const { return 0.0; }

int TonvaleProcessor::getNumPrograms()                             { return 1; }
int TonvaleProcessor::getCurrentProgram()                          { return 0; }
void TonvaleProcessor::setCurrentProgram (int)                     {}
const juce::String TonvaleProcessor::getProgramName (int)          { return {}; }
void TonvaleProcessor::changeProgramName (int, const juce::String&) {}

void TonvaleProcessor::getStateInformation (juce::MemoryBlock&) {}
void TonvaleProcessor::setStateInformation (const void*, int) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TonvaleProcessor();
}
