/*
 * Gathers the processor's change callbacks into one asynchronous update, which starts a timer that
 * ends in a single save.
 */
#include "app/StateAutosave.h"

#include "processor/PluginProcessor.h"

StateAutosave::StateAutosave (TonvaleProcessor& p, int delay, std::function<void()> onSave)
    : processor (p), delayMilliseconds (delay), save (std::move (onSave))
{
    JUCE_ASSERT_MESSAGE_THREAD
    processor.addListener (this);
    processor.presetChanged.addChangeListener (this);
}

StateAutosave::~StateAutosave()
{
    JUCE_ASSERT_MESSAGE_THREAD
    processor.presetChanged.removeChangeListener (this);
    processor.removeListener (this);
    // Cancelled after the listeners are gone, so no change can trigger it again, and before the
    // timer, which it would start.
    cancelPendingUpdate();
    stopTimer();
}

void StateAutosave::audioProcessorParameterChanged (juce::AudioProcessor*, int, float)
{
    triggerAsyncUpdate();
}

void StateAutosave::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (details.nonParameterStateChanged)
        triggerAsyncUpdate();
}

void StateAutosave::changeListenerCallback (juce::ChangeBroadcaster*)
{
    triggerAsyncUpdate();
}

void StateAutosave::handleAsyncUpdate()
{
    // With a delay of 2000, changes at 0 s and 1.5 s save once, at about 3.5 s.
    startTimer (delayMilliseconds);
}

void StateAutosave::timerCallback()
{
    stopTimer();
    save();
}
