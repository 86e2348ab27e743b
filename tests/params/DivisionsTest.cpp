#include "params/Divisions.h"

#include <gtest/gtest.h>

using namespace tvl;

TEST (Divisions, LookupsClampTheirIndex)
{
    struct Case { float (*lookup) (int) noexcept; int index; float length; };
    const Case cases[] {
        { lfoDivision, 8, 0.25f },       { lfoDivision, 14, 0.0625f },   { lfoDivision, -1, 8.0f },
        { lfoDivision, 19, 0.015625f },  { lfoDivision, 6, 1.0f / 3.0f }, { lfoDivision, 17, 1.0f / 48.0f },
        { delayDivision, 5, 0.1875f },   { delayDivision, 3, 1.0f / 12.0f }, { delayDivision, 10, 1.0f },
        { delayDivision, -5, 0.03125f }, { fractureGrid, 1, 0.125f },    { fractureGrid, 7, 0.0625f },
        { fractureRepeat, 2, 0.03125f }, { fractureRepeat, 100, 0.015625f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.lookup (c.index), c.length) << c.index;
}
