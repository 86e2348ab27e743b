/*
 * Supplies the point lists of the stored and the random LFO shapes, each running from x 0 to x 1
 * in rising order.
 */
#include "ui/views/pages/LfoShapes.h"

namespace ui::lfoshapes
{
    const std::vector<StoredShape>& storedShapes()
    {
        // "Steps" jumps over 0.001 of the cycle, so four flat quarters stay flat.
        static const std::vector<StoredShape> shapes {
            { "Ramp",  { { 0.0f, -1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
            { "Decay", { { 0.0f, 1.0f, 0.0f }, { 1.0f, -1.0f, -0.6f } } },
            { "Tri",   { { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } } },
            { "Pump",  { { 0.0f, -1.0f, 0.0f }, { 0.15f, 1.0f, 0.4f }, { 1.0f, 1.0f, 0.0f } } },
            { "Steps", { { 0.0f, -1.0f, 0.0f }, { 0.249f, -1.0f, 0.0f }, { 0.25f, 0.5f, 0.0f }, { 0.499f, 0.5f, 0.0f },
                         { 0.5f, 0.0f, 0.0f }, { 0.749f, 0.0f, 0.0f }, { 0.75f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
        };
        // Built on the first call and shared by all later ones, so the reference stays valid.
        return shapes;
    }

    std::vector<TonvaleProcessor::LfoPoint> randomShape (juce::Random& random)
    {
        // nextInt (6) gives 0 to 5.
        const int count = 5 + random.nextInt (6);
        std::vector<TonvaleProcessor::LfoPoint> points ((size_t) count);

        for (int i = 0; i < count; ++i)
        {
            auto& p = points[(size_t) i];
            // Five points land on 0, 0.25, 0.5, 0.75 and 1. The count is at least 5, so the
            // divisor can't be 0.
            p.x = (float) i / (float) (count - 1);
            p.y = 2.0f * random.nextFloat() - 1.0f;
            p.curve = 1.2f * random.nextFloat() - 0.6f;
        }

        return points;
    }
}
