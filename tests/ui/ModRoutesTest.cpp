/*
 * Checks how modulation routes are validated, added and summed, using the parameters of a real
 * processor. The helpers carry one slot's three values between the parameter tree and a plain
 * struct, so a test can seed the matrix, act through ui::checkRoute, ui::addRoute or
 * ui::modAmountFor, and compare the outcome with what the parameters then hold. The fixture
 * supplies the processor, and the table-driven test rebuilds it before each case so that no slot
 * carries over.
 */
#include "ModDragHost.h"

#include "params/ParamBlocks.h"
#include "ui/widgets/ModAmount.h"
#include "ui/widgets/ModRoutes.h"

#include <functional>
#include <type_traits>

namespace
{
    /** One modulation slot as plain values. */
    struct Slot
    {
        float source, destination, amount;
    };

    // Slots count from 0 in the code but from 1 in the parameter ids: slot 0 with "src" gives
    // "mod1_src".
    juce::String slotId (int slot, const char* member) { return "mod" + juce::String (slot + 1) + "_" + member; }

    Slot readSlot (TonvaleProcessor& processor, int slot)
    {
        // The id has to name an existing parameter, since the pointer is dereferenced unchecked.
        // The value loaded is the plain one, not the host's 0..1.
        const auto raw = [&] (const char* member) { return processor.apvts.getRawParameterValue (slotId (slot, member))->load(); };
        return { raw ("src"), raw ("dst"), raw ("amt") };
    }

    void writeSlot (TonvaleProcessor& processor, int slot, Slot values)
    {
        setPlain (processor, slotId (slot, "src"), values.source);
        setPlain (processor, slotId (slot, "dst"), values.destination);
        setPlain (processor, slotId (slot, "amt"), values.amount);
    }

    std::vector<Slot> readMatrix (TonvaleProcessor& processor)
    {
        std::vector<Slot> slots;
        for (int k = 0; k < tvl::kNumModSlots; ++k)
            slots.push_back (readSlot (processor, k));
        return slots;
    }

    constexpr auto lfo1 = tvl::ModSource::lfo1;
    constexpr auto env2 = tvl::ModSource::env2;
    constexpr auto macro1 = tvl::ModSource::macro1;
}

using ModRoutesTest = EditorFixture;

// A source and a parameter index are distinct types: swapped, they do not compile.
static_assert (! std::is_invocable_v<decltype (&ui::acceptsSource), int, tvl::ModSource>);
// A function pointer's type carries no default arguments, so the list has to name every parameter;
// with one left out the assertion would hold by count alone.
static_assert (! std::is_invocable_v<decltype (&ui::checkRoute), juce::AudioProcessorValueTreeState&, int, tvl::ModSource, int*>);

TEST_F (ModRoutesTest, ADropFillsTheFirstSlotWithoutASourceAndOtherwiseChangesNothing)
{
    const auto cutoff = destinationPositionOf ("flt_cutoff");
    // A destination's position and its parameter's index are different numbers. Were they equal
    // here, the test could not notice an index written where the position belongs.
    ASSERT_NE (cutoff, (float) tvl::findParam ("flt_cutoff"));

    struct Case
    {
        const char* name;
        std::function<void (TonvaleProcessor&)> setUp;
        tvl::ModSource source;
        const char* target;
        ui::RouteCheck expected;
        int writtenSlot;   // -1 when nothing may change
    };

    // A slot counts as free by its source alone. In the stale case slot 1 has source 0 but
    // destination 40 and amount -0.6, so all three values must be replaced, by env2, the cutoff
    // position and 0.35. A duplicate is likewise found whatever its amount, and its -0.7 must
    // survive.
    const Case cases[] = {
        { "empty matrix", [] (TonvaleProcessor&) {}, env2, "flt_cutoff", ui::RouteCheck::freeSlot, 0 },
        { "a stale destination and amount in the first slot without a source",
          [] (TonvaleProcessor& p) { writeSlot (p, 0, { 1, 5, 0.8f }); writeSlot (p, 1, { 0, 40, -0.6f }); },
          env2, "flt_cutoff", ui::RouteCheck::freeSlot, 1 },
        { "the same route already there, its amount changed since",
          [cutoff] (TonvaleProcessor& p) { writeSlot (p, 4, { (float) env2, cutoff, -0.7f }); },
          env2, "flt_cutoff", ui::RouteCheck::duplicate, -1 },
        { "the same source elsewhere",
          [] (TonvaleProcessor& p) { writeSlot (p, 0, { (float) env2, destinationPositionOf ("flt_reso"), 0.2f }); },
          env2, "flt_cutoff", ui::RouteCheck::freeSlot, 1 },
        { "every slot has a source",
          [] (TonvaleProcessor& p) { for (int k = 0; k < 32; ++k) writeSlot (p, k, { (float) macro1, 3, 0.1f }); },
          lfo1, "flt_cutoff", ui::RouteCheck::matrixFull, -1 },
        { "an envelope onto an effect parameter", [] (TonvaleProcessor&) {}, env2, "dly_feedback", ui::RouteCheck::refused, -1 },
        { "an LFO onto an effect parameter", [] (TonvaleProcessor&) {}, lfo1, "dly_feedback", ui::RouteCheck::freeSlot, 0 },
        { "a macro onto an effect parameter", [] (TonvaleProcessor&) {}, macro1, "dly_feedback", ui::RouteCheck::freeSlot, 0 },
        { "a parameter that is no destination", [] (TonvaleProcessor&) {}, lfo1, "glide", ui::RouteCheck::refused, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh processor per case; what was bound to the last one goes first.
        TearDown();
        // The framework has already run SetUp before the body and runs TearDown after it, so
        // tearing down first and setting up second keeps the calls paired.
        SetUp();
        c.setUp (*processor);
        // Read back after the seeding, so the expectation starts from what the parameters really
        // hold. Only the written slot is then replaced, which makes a change to another slot a
        // failure.
        auto expected = readMatrix (*processor);
        if (c.writtenSlot >= 0)
            expected[(size_t) c.writtenSlot] = { (float) c.source, destinationPositionOf (c.target), 0.35f };

        // The check runs before the add on the same matrix. If it wrote the route itself, the add
        // would find a duplicate in the cases that expect a free slot.
        EXPECT_EQ (ui::checkRoute (processor->apvts, c.source, tvl::findParam (c.target)), c.expected);
        EXPECT_EQ (ui::addRoute (processor->apvts, c.source, tvl::findParam (c.target)), c.expected);

        const auto after = readMatrix (*processor);
        for (int k = 0; k < 32; ++k)
        {
            EXPECT_EQ (after[(size_t) k].source, expected[(size_t) k].source) << "slot " << k;
            EXPECT_EQ (after[(size_t) k].destination, expected[(size_t) k].destination) << "slot " << k;
            EXPECT_NEAR (after[(size_t) k].amount, expected[(size_t) k].amount, 1.0e-6f) << "slot " << k;
        }
    }
}

TEST_F (ModRoutesTest, ANewRouteIsOneUndoStepWrittenNormalised)
{
    // No source, but a destination and an amount left behind: the slot is free, and the undo below
    // has values other than a blank slot's to bring back.
    writeSlot (*processor, 0, { 0, 12, -0.9f });
    // Parameter changes reach the state tree with a delay, and copyState flushes them into it.
    // Together with the new transaction this keeps the seeding out of the step under test;
    // otherwise the single undo could take the seeding back too.
    processor->apvts.copyState();
    processor->undoManager.beginNewTransaction();
    const auto before = readSlot (*processor, 0);

    ASSERT_EQ (ui::addRoute (processor->apvts, lfo1, tvl::findParam ("flt_cutoff")), ui::RouteCheck::freeSlot);
    // -1..1 maps onto 0..1: 0.35 is 0.675 to the host.
    EXPECT_NEAR (processor->apvts.getParameter ("mod1_amt")->getValue(), 0.675f, 1.0e-6f);

    // One call has to restore all three members, so they must have been written within one
    // transaction.
    processor->undoManager.undo();
    const auto undone = readSlot (*processor, 0);
    EXPECT_EQ (undone.source, before.source);
    EXPECT_EQ (undone.destination, before.destination);
    EXPECT_NEAR (undone.amount, before.amount, 1.0e-6f);
}

TEST_F (ModRoutesTest, ModAmountForSumsTheRoutingsWithASourceToOneParameter)
{
    // The cutoff gets 0.3 - 0.5 = -0.2 from two routings. Slot 11 aims at it as well, and counting
    // it would give 0.7 from three.
    writeSlot (*processor, 2, { (float) lfo1, destinationPositionOf ("flt_cutoff"), 0.3f });
    writeSlot (*processor, 9, { (float) env2, destinationPositionOf ("flt_cutoff"), -0.5f });
    writeSlot (*processor, 11, { 0, destinationPositionOf ("flt_cutoff"), 0.9f });               // no source
    writeSlot (*processor, 20, { (float) macro1, destinationPositionOf ("osc_a_pos"), 0.25f });

    // The count is checked beside the sum because a sum of 0 could also come from routings that
    // cancel out.
    struct Case { const char* id; float sum; int count; };
    const Case cases[] = {
        { "flt_cutoff", -0.2f,  2 },
        { "osc_a_pos",  0.25f,  1 },
        { "flt_reso",   0.0f,   0 },
        { "glide",      0.0f,   0 },   // no destination at all
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Starts at a value no count can have, so an expected 0 shows that the call wrote it.
        int count = -1;
        EXPECT_NEAR (ui::modAmountFor (processor->apvts, tvl::findParam (c.id), count), c.sum, 1.0e-6f);
        EXPECT_EQ (count, c.count);
    }
}
