#include "processor/PluginProcessor.h"

#include "processor/LongMidiEvents.h"
#include "processor/ParameterLayout.h"

#include "params/Warmup.h"

namespace
{
    // More than MidiBuffer stores per three-byte event (its position, size and data bytes).
    constexpr int kBytesPerShortEvent = 16;

    // The incoming events dropLongMidiEvents leaves, a note-off for every key and a whole phrase
    // from the audition, and far more on-screen keyboard notes than a hand plays in one block.
    constexpr int kBlockMidiBytes = kShortMidiScratchBytes
                                    + (128 + TonvaleProcessor::kMaxPreviewEvents + 1024) * kBytesPerShortEvent;

    juce::AudioProcessorValueTreeState::ParameterLayout warmTablesAndCreateLayout()
    {
        // The audio thread must never be the first to build a lazily built table.
        tvl::warmUpParamTables();
        return createParameterLayout();
    }
}

TonvaleProcessor::TonvaleProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, "Tonvale", warmTablesAndCreateLayout())
{
    const auto& specs = tvl::paramSpecs();
    rawParams.reserve (specs.size());
    params.reserve (specs.size());

    for (const auto& spec : specs)
    {
        const juce::String id (spec.id);
        rawParams.push_back (apvts.getRawParameterValue (id));
        params.push_back (apvts.getParameter (id));
        jassert (rawParams.back() != nullptr && params.back() != nullptr);
    }

    for (int lfo = 0; lfo < tvl::kNumLfos; ++lfo)
        setLfoPoints (lfo, defaultLfoPoints());

    // The engine's rack starts in this same order, so nothing is published here.
    for (int i = 0; i < tvl::kNumFxModules; ++i)
        fxOrderStore[i] = i;
}

void TonvaleProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Without a whole sound to start from, the first blocks hold silence until a load ends.
    soundHandOver.take (synthEngine);
    const bool whole = copyTreeToEngine();

    synthEngine.prepare (sampleRate);
    switchFade.prepare (sampleRate, whole);
    rightScratch.assign ((size_t) juce::jmax (1, maximumBlockSize), 0.0f);
    shortMidi.ensureSize ((size_t) kShortMidiScratchBytes);
    blockMidi.ensureSize ((size_t) kBlockMidiBytes);
}

void TonvaleProcessor::releaseResources() {}

bool TonvaleProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

bool TonvaleProcessor::hasEditor() const              { return true; }
const juce::String TonvaleProcessor::getName() const  { return JucePlugin_Name; }
bool TonvaleProcessor::acceptsMidi() const            { return true; }
bool TonvaleProcessor::producesMidi() const           { return false; }
double TonvaleProcessor::getTailLengthSeconds() const { return 0.0; }

int TonvaleProcessor::getNumPrograms()                              { return 1; }
int TonvaleProcessor::getCurrentProgram()                           { return 0; }
void TonvaleProcessor::setCurrentProgram (int)                      {}
const juce::String TonvaleProcessor::getProgramName (int)           { return {}; }
void TonvaleProcessor::changeProgramName (int, const juce::String&) {}

TonvaleProcessor::PresetInfo TonvaleProcessor::presetInfo() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock lock (presetLock);
    return currentPreset;
}
