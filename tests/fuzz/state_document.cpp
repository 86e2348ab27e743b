// Any bytes as a state or preset document: the reader must refuse or fall back member by member,
// and what it took must write out and read back.
#include "FuzzProcessor.h"

#include "processor/library/PresetLibrary.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzProcessor();
    const auto text = fuzzText (data, size);

    PresetEntry entry;
    PresetLibrary::parseHeader (text, entry);

    if (! processor.loadStateJson (text))
        return 0;

    for (const auto& spec : tvl::paramSpecs())
        if (! std::isfinite (processor.apvts.getRawParameterValue (spec.id)->load()))
            __builtin_trap();

    if (! processor.loadStateJson (processor.stateAsJson()))
        __builtin_trap();

    return 0;
}
