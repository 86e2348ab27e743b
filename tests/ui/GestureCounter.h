/*
 * Listens to one parameter from construction to destruction and tallies gesture begins and ends
 * apart, so that a begin without its end shows.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Counts the change gestures of one parameter while it lives. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    /* Must outlive the counter, whose destructor still unregisters from it. */
    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0;
};
