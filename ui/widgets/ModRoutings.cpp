#include "ui/widgets/ModRoutings.h"

#include "ui/widgets/ModAmount.h"

namespace ui
{
    ModRoutings::ModRoutings (juce::AudioProcessorValueTreeState& apvts)
        : values (apvts)
    {
    }

    bool ModRoutings::refresh() noexcept
    {
        bool changed = ! everRead;
        everRead = true;

        for (size_t k = 0; k < seen.size(); ++k)
        {
            const auto now = values.read ((int) k);

            // A value that is not a number never equals itself, so it reads as a change.
            changed = changed || ! (now == seen[k]);
            seen[k] = now;
        }

        return changed;
    }

    float ModRoutings::amountFor (int paramIndex, int& count) const
    {
        return sumRoutesTo (paramIndex, count, [this] (int slot) { return seen[(size_t) slot]; });
    }
}
