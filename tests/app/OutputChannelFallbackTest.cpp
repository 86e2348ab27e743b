/*
 * Feeds device set-up elements to selectFirstOutputsWhenNoneSelected and checks both its answer
 * and the element it was given, which it edits in place. A mask without a channel set, whether
 * zeros, empty or plain text, has to become "11" and count as changed. A mask with a 1 in it, a
 * missing mask and an element with another tag have to stay as they were.
 */
#include "app/OutputChannelFallback.h"

#include <gtest/gtest.h>

TEST (OutputChannelFallback, AMaskThatSelectsNoOutputSelectsTheFirstTwo)
{
    struct Case { const char* element; const char* maskAfter; bool changed; };
    const Case cases[] = {
        { R"(<DEVICESETUP deviceType="ALSA" audioDeviceOutChans="0"/>)",    "11",   true },
        { R"(<DEVICESETUP deviceType="ALSA" audioDeviceOutChans="0000"/>)", "11",   true },
        { R"(<DEVICESETUP deviceType="ALSA" audioDeviceOutChans=""/>)",     "11",   true },
        { R"(<DEVICESETUP deviceType="ALSA" audioDeviceOutChans="-0"/>)",   "11",   true },
        { R"(<DEVICESETUP deviceType="ALSA" audioDeviceOutChans="xyz"/>)",  "11",   true },
        // Any channel selected stands, whichever it is.
        { R"(<DEVICESETUP deviceType="ALSA" audioDeviceOutChans="11"/>)",   "11",   false },
        { R"(<DEVICESETUP deviceType="ALSA" audioDeviceOutChans="1"/>)",    "1",    false },
        { R"(<DEVICESETUP deviceType="ALSA" audioDeviceOutChans="1100"/>)", "1100", false },
        // Without a mask the device manager takes its defaults, the first two outputs.
        { R"(<DEVICESETUP deviceType="ALSA"/>)",                            "",     false },
        { R"(<OTHER audioDeviceOutChans="0"/>)",                            "0",    false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        const auto element = juce::parseXML (c.element);
        ASSERT_NE (element, nullptr);

        EXPECT_EQ (selectFirstOutputsWhenNoneSelected (*element), c.changed);
        // An absent attribute reads as an empty string, which is what the row without a mask
        // expects.
        EXPECT_EQ (element->getStringAttribute ("audioDeviceOutChans"), c.maskAfter);
        // The OTHER row carries no deviceType, hence the empty string.
        EXPECT_EQ (element->getStringAttribute ("deviceType"), element->hasTagName ("DEVICESETUP") ? "ALSA" : "");
    }
}
