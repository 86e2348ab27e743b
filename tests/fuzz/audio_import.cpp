// Any bytes as an audio file for the wavetable import: the first byte picks the extension, and
// so the reader; the import must refuse or make a table of finite frames.
#include "FuzzProcessor.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    static const char* const extensions[] { ".wav", ".aiff", ".flac", ".ogg" };
    auto& processor = fuzzProcessor();
    const auto file = fuzzScratchFolder().getChildFile ("input").withFileExtension (extensions[data[0] % 4]);
    file.replaceWithData (data + 1, size - 1);

    juce::String message;

    if (processor.importWavetable (0, file, message))
    {
        const auto& frames = processor.userTables[0].frames;

        if (frames.empty() || frames.size() > (size_t) tvl::kMaxFrames)
            __builtin_trap();

        for (const auto& frame : frames)
            for (const float x : frame)
                if (frame.size() != (size_t) tvl::kFrameSize || ! std::isfinite (x))
                    __builtin_trap();
    }
    else if (message.isEmpty())
    {
        __builtin_trap();
    }

    return 0;
}
