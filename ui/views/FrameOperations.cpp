/*
 * Builds the wavetable an editor works on, then changes its frame list and the current index
 * together. tableToEdit returns a copy holding at least one frame, which gives addFrame and
 * deleteFrame the valid index they assert. Both leave that index on an existing frame.
 */
#include "ui/views/FrameOperations.h"

#include "engine/wavetable/WavetableEditing.h"

#include <algorithm>

namespace ui::frames
{
    std::vector<float> sine()
    {
        return tvl::wtimport::fromHarmonics ({ 1.0f });
    }

    tvl::WavetableData tableToEdit (const tvl::WavetableData& userTable, const tvl::Wavetable* playing)
    {
        auto table = userTable;

        if (table.frames.empty())
        {
            table.name = playing != nullptr ? playing->name + " (edit)" : "User";

            // A null playing table skips the loop, leaving the sine fallback below to supply the
            // only frame.
            for (int f = 0; playing != nullptr && f < std::min (playing->frameCount, tvl::kMaxFrames); ++f)
            {
                const auto* level0 = playing->data.data() + tvl::Wavetable::blockOffset (f, 0);
                table.frames.emplace_back (level0, level0 + tvl::kFrameSize);
            }
        }

        if (table.frames.empty())
            table.frames.push_back (sine());

        return table;
    }

    bool addFrame (tvl::WavetableData& table, int& current, bool duplicate)
    {
        jassert (current >= 0 && current < (int) table.frames.size());

        if ((int) table.frames.size() >= tvl::kMaxFrames)
            return false;

        // Copied out before the insert, which may move the vector's storage. With current 2, the
        // new frame lands at index 3 and current becomes 3.
        auto frame = duplicate ? table.frames[(size_t) current] : sine();
        table.frames.insert (table.frames.begin() + current + 1, std::move (frame));
        ++current;
        return true;
    }

    bool deleteFrame (tvl::WavetableData& table, int& current)
    {
        jassert (current >= 0 && current < (int) table.frames.size());

        if (table.frames.size() < 2)
            return false;

        table.frames.erase (table.frames.begin() + current);
        // Deleting index 4 of 5 gives min(4, 3) = 3; deleting index 1 keeps 1, now the following
        // frame.
        current = std::min (current, (int) table.frames.size() - 1);
        return true;
    }

    juce::PopupMenu morphFillMenu()
    {
        juce::PopupMenu menu;

        for (int count : { 8, 16, 32, 64, 128, 256 })
            menu.addItem (count, juce::String (count) + " frames");

        return menu;
    }

    bool morphFill (tvl::WavetableData& table, int& current, int menuResult)
    {
        if (menuResult <= 0)
            return false;

        tvl::wtimport::morphFill (table, menuResult);
        current = 0;
        return true;
    }
}
