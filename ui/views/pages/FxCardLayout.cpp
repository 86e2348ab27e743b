/*
 * Computes the pixel rectangles of the effect cards and of the controls inside them, in whole
 * pixels and without drawing. fxCardArea places a card in a grid of three columns and four rows;
 * its result is the area the other functions work from.
 */
#include "ui/views/pages/FxCardLayout.h"

#include <algorithm>
#include <cassert>

namespace ui
{
    namespace
    {
        constexpr int rackWidth = 224;     // the rack panel and the gaps beside the card grid
        constexpr int gap = 8;
        constexpr int displayWidth = 92;   // kept free of knobs for the curve and the notes
        constexpr int stepRowHeight = 14;
    }

    juce::Rectangle<int> fxCardArea (int position, int pageWidth, int pageHeight) noexcept
    {
        // 224 is the 208 left of the grid plus two gaps. A page 1000 wide gives cards of 258, the
        // division's remainder staying free at the right.
        const int cardW = (pageWidth - rackWidth) / 3;
        const int cardH = (pageHeight - 24) / 4;
        return { 208 + (position % 3) * (cardW + gap), (position / 3) * (cardH + gap), cardW, cardH };
    }

    FxCardLayout layoutFxCard (tvl::FxModule module, juce::Rectangle<int> area, int numKnobs, int numCombos) noexcept
    {
        assert (numKnobs >= 0 && numKnobs <= kMaxCardKnobs);

        const int px = area.getX(), py = area.getY(), cardW = area.getWidth(), cardH = area.getHeight();
        const int right = px + cardW;
        FxCardLayout layout;
        layout.power = { px + 8, py + 7, 24, 24 };

        if (numCombos >= 2)
        {
            layout.combo1 = { right - 136, py + 8, 62, 22 };
            layout.combo2 = { right - 70, py + 8, 62, 22 };
        }
        else if (numCombos == 1)
        {
            layout.combo1 = { right - 100, py + 8, 92, 22 };
        }

        const int knobArea = std::max (cardW - 12, 0);
        const bool hasDisplay = module == tvl::FxModule::distortion || module == tvl::FxModule::resonator;
        // Knobs start 98 pixels into a card with a display, clear of fxDisplayBox, which ends at
        // 94.
        const int reserved = hasDisplay ? std::min (knobArea, displayWidth) : 0;
        const int start = px + 6 + reserved;
        const int avail = knobArea - reserved;
        // The test for no knobs avoids a division by zero.
        const int knobW = numKnobs > 0 ? std::min (avail / numKnobs, 64) : 0;
        int knobH = std::max (cardH - 36, 0);

        if (module == tvl::FxModule::fracture)
            knobH = std::max (knobH - stepRowHeight, 0);

        knobH = std::min (knobH, 70);
        // Centres the knobs: three on a card 258 wide without a display have 246 pixels, are
        // capped at 64 each, and start 6 + 27 = 33 in.
        const int x0 = start + (avail - numKnobs * knobW) / 2;

        for (int k = 0; k < numKnobs; ++k)
            layout.knobs[(size_t) k] = { x0 + k * knobW, py + 34, knobW, knobH };

        if (module == tvl::FxModule::delay)
        {
            // Both end left of a single combo, which starts at right - 100; a pair of combos would
            // overlap them.
            layout.sync = { px + cardW - 204, py + 8, 48, 22 };
            layout.ping = { px + cardW - 152, py + 8, 48, 22 };
        }

        return layout;
    }

    bool hitsTitleStrip (juce::Rectangle<int> area, juce::Point<int> point) noexcept
    {
        // The right and bottom edges count as outside.
        return point.x >= area.getX() && point.x < area.getRight()
            && point.y >= area.getY() && point.y < area.getY() + kCardStripHeight;
    }

    juce::Rectangle<int> fxDisplayBox (juce::Rectangle<int> area) noexcept
    {
        return { area.getX() + 8, area.getY() + 40, 86, std::max (area.getHeight() - 46, 0) };
    }
}
