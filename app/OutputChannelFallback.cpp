#include "app/OutputChannelFallback.h"

namespace
{
    // The device manager's own attribute for the output channels, a mask in binary digits.
    const juce::Identifier outputMask ("audioDeviceOutChans");
}

bool selectFirstOutputsWhenNoneSelected (juce::XmlElement& deviceSetup)
{
    if (! deviceSetup.hasTagName ("DEVICESETUP") || ! deviceSetup.hasAttribute (outputMask))
        return false;

    // Read as the device manager reads it.
    juce::BigInteger channels;
    channels.parseString (deviceSetup.getStringAttribute (outputMask), 2);

    if (! channels.isZero())
        return false;

    deviceSetup.setAttribute (outputMask, "11");
    return true;
}
