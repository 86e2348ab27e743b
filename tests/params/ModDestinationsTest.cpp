#include "params/ModDestinations.h"
#include "params/ParamSpec.h"

#include <gtest/gtest.h>

using namespace tvl;

TEST (ModDestinations, ListTheModulatableParametersInTableOrder)
{
    const auto& d = modDestinations();
    ASSERT_EQ (d.size(), 99u);

    struct Case { size_t choice; int index; };
    for (const auto& c : { Case { 0, -1 }, Case { 1, 11 }, Case { 32, 73 }, Case { 37, 80 }, Case { 42, 106 }, Case { 98, 234 } })
        EXPECT_EQ (d[c.choice], c.index) << c.choice;

    for (size_t i = 1; i < d.size(); ++i)
    {
        EXPECT_TRUE (paramSpecs()[(size_t) d[i]].modulatable);
        if (i > 1)
        {
            EXPECT_LT (d[i - 1], d[i]);
        }
    }
}
