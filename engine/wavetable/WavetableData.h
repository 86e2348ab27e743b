#pragma once

#include "engine/wavetable/Wavetable.h"

#include <memory>
#include <string>
#include <vector>

namespace tvl
{

/** The editable source of a wavetable: a name and single-cycle frames of `kFrameSize` samples
    (sample 0 at phase 0). A plain value; its producers keep at most `kMaxFrames` frames. */
struct WavetableData
{
    std::string name = "User";                 ///< the table's name
    std::vector<std::vector<float>> frames;    ///< the frames in order

    /** The playable table of the first `kMaxFrames` frames, or an empty pointer when there are
        no frames. Message thread; allocates. */
    std::shared_ptr<const Wavetable> build() const
    {
        if (frames.empty())
            return {};

        if (frames.size() <= (size_t) kMaxFrames)
            return Wavetable::fromCycles (name, frames);

        return Wavetable::fromCycles (name, std::vector<std::vector<float>> (frames.begin(), frames.begin() + kMaxFrames));
    }
};

} // namespace tvl
