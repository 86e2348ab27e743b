/*
 * Checks SavedStateText::isWhole on texts in the form juce::MemoryBlock writes, a decimal byte
 * count, a dot and the data, and then checks that a processor filled to its limits stays well
 * under the size bound. Intact texts come from encodingOf, and the damaged ones are made from one
 * of them by changing its size or its data.
 */
#include "ProcessorFixture.h"

#include "processor/state/SavedStateText.h"

#include <cmath>

namespace
{
    /** The framework's encoding of numBytes bytes counting up from 0. */
    juce::String encodingOf (size_t numBytes)
    {
        juce::MemoryBlock bytes (numBytes);

        // The cast keeps the low eight bits, so the pattern starts again after 256 bytes.
        for (size_t i = 0; i < numBytes; ++i)
            bytes[i] = (char) i;

        return bytes.toBase64Encoding();
    }
}

TEST (SavedStateText, TheFrameworksOwnEncodingIsWholeUpToTheBound)
{
    // Sizes 0 to 6 cover each remainder that packing 8-bit bytes into 6-bit characters can leave:
    // 1 byte takes 2 characters, 2 take 3, and 3 fit exactly into 4.
    for (size_t numBytes : { 0, 1, 2, 3, 4, 5, 6, 100, 4096 })
    {
        SCOPED_TRACE (numBytes);
        EXPECT_TRUE (SavedStateText::isWhole (encodingOf (numBytes)));
    }

    // The second argument replaces the default bound, and a size equal to it passes.
    EXPECT_TRUE (SavedStateText::isWhole (encodingOf (100), 100));
    EXPECT_FALSE (SavedStateText::isWhole (encodingOf (101), 100));
}

TEST (SavedStateText, DamagedEncodingsAreRefused)
{
    const auto whole = encodingOf (100);
    const auto data = whole.fromFirstOccurrenceOf (".", false, false);

    struct Case { const char* what; juce::String text; };
    // 100 bytes need 134 characters, 99 need 132 and 101 need 135, so a size off by one no longer
    // fits its data. Position 10 lies behind the "100." prefix, inside the data.
    const Case cases[] = {
        { "empty", "" },
        { "a negative size", "-5." + data },
        { "a negative size of its own data's length", "-100." + data },
        { "a 3 GB claim", "3000000000." + data },
        { "a size past 2^64", "99999999999999999999999999." + data },
        { "no size", "." + data },
        { "no dot", "100" },
        { "a size with a sign", "+100." + data },
        { "a size after a space", " 100." + data },
        { "a size in another notation", "1e2." + data },
        { "a size larger than its data", "101." + data },
        { "a size smaller than its data", "99." + data },
        { "data cut short", whole.dropLastCharacters (1) },
        { "data with a character more", whole + "A" },
        { "a standard Base64 character", whole.replaceSection (10, 1, "/") },
        { "padding", whole.dropLastCharacters (1) + "=" },
        { "a line break", whole.replaceSection (10, 1, "\n") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (SavedStateText::isWhole (c.text));
    }
}

using SavedStateBound = ProcessorFixture;

TEST_F (SavedStateBound, TheLargestSoundTheProgramWritesIsKept)
{
    // Three full user tables and eight drawn shapes of many points: far more than any sound.
    tvl::WavetableData table;
    table.name = "Full";
    juce::Random random (7);

    for (int f = 0; f < tvl::kMaxFrames; ++f)
    {
        std::vector<float> frame ((size_t) tvl::kFrameSize);

        // nextFloat gives 0 up to but not including 1, so the noise fills -1 to 1.
        for (auto& sample : frame)
            sample = random.nextFloat() * 2.0f - 1.0f;

        table.frames.push_back (std::move (frame));
    }

    for (int slot = 0; slot < tvl::kNumOscs; ++slot)
        processor->setUserTable (slot, table);

    std::vector<TonvaleProcessor::LfoPoint> points;

    // 257 points, with x running from 0 to exactly 1.
    for (int i = 0; i <= 256; ++i)
        points.push_back ({ (float) i / 256.0f, std::sin ((float) i), 0.5f });

    for (int lfo = 0; lfo < tvl::kNumLfos; ++lfo)
        processor->setLfoPoints (lfo, points);

    juce::MemoryBlock state;
    processor->getStateInformation (state);

    // Half the bound at most: room for whatever the state may yet carry.
    EXPECT_LT (state.getSize(), SavedStateText::kMaxBytes / 2);
    EXPECT_TRUE (SavedStateText::isWhole (state.toBase64Encoding()));
}
