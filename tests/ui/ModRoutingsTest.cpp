/*
 * Follows a ui::ModRoutings through edits of single slot parameters, checking what refresh reports
 * and what amountFor sums. Each write is followed by two refreshes: the first must report the
 * change, the second must find nothing new. The final sum is held against ui::modAmountFor, which
 * is given the parameters themselves.
 */
#include "EditorFixture.h"

#include "engine/ModSource.h"
#include "params/ParamBlocks.h"
#include "ui/widgets/ModAmount.h"
#include "ui/widgets/ModRoutes.h"
#include "ui/widgets/ModRoutings.h"

class ModRoutingsTest : public EditorFixture
{
protected:
    void write (int slot, const char* member, float plain)
    {
        setPlain (*processor, "mod" + juce::String (slot + 1) + "_" + member, plain);
    }

    // A parameter index; the value written to a slot's "dst" is the destination position derived
    // from it.
    static constexpr int cutoff = tvl::kFilterBase + tvl::FilterParam::cutoff;
};

TEST_F (ModRoutingsTest, ReportsEachChangedSlotOnceAndSumsTheRoutingsToAParameter)
{
    ui::ModRoutings routings (processor->apvts);
    EXPECT_TRUE (routings.refresh());    // the first read
    EXPECT_FALSE (routings.refresh());

    const auto toCutoff = (float) ui::destinationPosition (cutoff);
    struct Step { int slot; const char* member; float plain; };
    // Slot 9 gets its source last, so its destination and amount must be reported as changes even
    // while it routes nothing.
    const Step steps[] = {
        { 2, "src", (float) tvl::ModSource::lfo1 },
        { 2, "dst", toCutoff },
        { 2, "amt", 0.25f },
        { 9, "dst", toCutoff },                       // no source yet: not counted
        { 9, "amt", -0.5f },
        { 9, "src", (float) tvl::ModSource::env2 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.slot) + step.member);
        write (step.slot, step.member, step.plain);
        EXPECT_TRUE (routings.refresh());
        EXPECT_FALSE (routings.refresh());
    }

    int count = 0;
    // 0.25 from slot 2 and -0.5 from slot 9.
    EXPECT_FLOAT_EQ (routings.amountFor (cutoff, count), -0.25f);
    EXPECT_EQ (count, 2);

    // The sum agrees with the one read through the parameters.
    int throughParameters = 0;
    EXPECT_FLOAT_EQ (ui::modAmountFor (processor->apvts, cutoff, throughParameters), -0.25f);
    EXPECT_EQ (throughParameters, 2);

    // The count still holds 2 from the call above, so the 0 checked next must have been written by
    // this one.
    EXPECT_EQ (routings.amountFor (tvl::kFilterBase + tvl::FilterParam::on, count), 0.0f);   // no destination
    EXPECT_EQ (count, 0);
}
