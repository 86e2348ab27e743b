#pragma once

#include <juce_core/juce_core.h>

/** Makes a saved device set-up (a "DEVICESETUP" element) whose output-channel mask selects no
    channel select the first two outputs instead, so that the application does not start silent
    for want of a channel. A set-up without a mask, which the device manager fills with its
    defaults, is left alone. Returns whether deviceSetup changed. Any thread. */
bool selectFirstOutputsWhenNoneSelected (juce::XmlElement& deviceSetup);
