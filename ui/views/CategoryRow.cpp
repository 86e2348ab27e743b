#include "ui/views/CategoryRow.h"

#include <algorithm>
#include <numeric>

namespace ui
{
    namespace
    {
        int naturalWidth (int numCharacters) { return 8 * numCharacters + 22; }

        /** The largest cap such that the widths, each cut to it, add up to at most space. */
        int largestCap (std::vector<int> widths, int space)
        {
            std::sort (widths.begin(), widths.end());
            int used = 0;

            for (size_t i = 0; i < widths.size(); ++i)
            {
                const int remaining = (int) (widths.size() - i);

                // Every width from here on is at least widths[i]: once they no longer fit at
                // their own widths, one common cap for all of them is the best that fits.
                if (used + remaining * widths[i] > space)
                    return std::max (0, (space - used) / remaining);

                used += widths[i];
            }

            return widths.empty() ? 0 : widths.back();
        }

        /** The widths as they fit: natural, or with the buttons between the ends capped. */
        std::vector<int> fittedWidths (const std::vector<int>& numCharacters, int available, int gap)
        {
            std::vector<int> widths (numCharacters.size());
            std::transform (numCharacters.begin(), numCharacters.end(), widths.begin(), naturalWidth);

            const int gaps = std::max (0, (int) widths.size() - 1) * gap;

            if (widths.size() <= 2 || std::accumulate (widths.begin(), widths.end(), 0) + gaps <= available)
                return widths;

            const int cap = largestCap ({ widths.begin() + 1, widths.end() - 1 }, available - widths.front() - widths.back() - gaps);

            for (size_t i = 1; i + 1 < widths.size(); ++i)
                widths[i] = std::min (widths[i], cap);

            return widths;
        }
    }

    std::vector<CategorySpan> layoutCategoryRow (const std::vector<int>& numCharacters, int available, int gap)
    {
        std::vector<CategorySpan> spans;
        const auto widths = fittedWidths (numCharacters, available, gap);
        int x = 0;

        for (size_t i = 0; i < widths.size(); ++i)
        {
            spans.push_back ({ x, widths[i], widths[i] < naturalWidth (numCharacters[i]) });
            x += widths[i] + gap;
        }

        if (spans.size() > 1)
            spans.back().x = std::max (0, std::min (spans.back().x, available - spans.back().width));

        return spans;
    }
}
