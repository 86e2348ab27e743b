/*
 * Runs a stereo block through twelve modules in the published order, each working in place on what
 * the one before left behind. For a module that is switched on, process either lets passSilence
 * stand in, when the signal so far is silent, or hands the block to runModule. The modules keep
 * their own state, so the order only decides who hears whose output. Until prepare has run,
 * process writes zeros and touches no module.
 */
#include "engine/fx/Effects.h"

#include "engine/dsp/Silence.h"

#include <algorithm>
#include <cassert>

namespace tvl
{

void Effects::prepare (float newSampleRate)
{
    assert (newSampleRate > 0.0f);
    sampleRate = newSampleRate;

    distortion.prepare (sampleRate);
    fracture.prepare (sampleRate);
    chorus.prepare (sampleRate);
    flanger.prepare (sampleRate);
    phaser.prepare (sampleRate);
    hyper.prepare (sampleRate);
    freqShifter.prepare (sampleRate);
    resonator.prepare (sampleRate);
    delay.prepare (sampleRate);
    reverb.prepare (sampleRate);
    equaliser.prepare (sampleRate);
    compressor.prepare (sampleRate);

    // Raised once all twelve modules have their rate and never lowered again, so a later prepare
    // is not guarded by it and must not overlap process.
    prepared = true;
    reset();
}

// Switched-off modules are cleared too: process leaves their state standing, so old echoes could
// otherwise sound when one is switched on again.
void Effects::reset() noexcept
{
    distortion.reset();
    fracture.reset();
    chorus.reset();
    flanger.reset();
    phaser.reset();
    hyper.reset();
    freqShifter.reset();
    resonator.reset();
    delay.reset();
    reverb.reset();
    equaliser.reset();
    compressor.reset();
}

bool Effects::isOn (const FxContext& ctx, FxModule module) noexcept
{
    // The rack's own test lets exactly 0.5 count as on; modules read switches as "above 0.5".
    return ctx.fxValues[fxModuleEnable (module)] >= 0.5f;
}

void Effects::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    // Unprepared modules have empty lines that a read would loop on forever.
    if (! prepared)
    {
        std::fill_n (left, n, 0.0f);
        std::fill_n (right, n, 0.0f);
        return;
    }

    assert (n <= kFxBlock);

    // A fracture that is off never reaches runModule, which is the only other place that writes
    // this flag, so a stale true would stay on display.
    if (! isOn (ctx, FxModule::fracture))
        fractureRepeating.store (false, std::memory_order_relaxed);

    // A module at rest given silence would output that silence, so it only moves its clocks.
    bool silent = isSilence (left, n) && isSilence (right, n);

    // The order is fetched once for the whole loop, so one published during a block takes effect
    // with the next.
    for (const int m : rackOrder.get())
    {
        const auto module = (FxModule) m;

        // The order of tests matters, because a successful passSilence advances the module's
        // clocks and must replace process, not precede it. A delay with echoes still in its lines
        // declines and runs normally.
        if (! isOn (ctx, module) || (silent && passSilence (module, n, ctx)))
            continue;

        runModule (module, left, right, n, ctx);
        // Needed only after a run, since a skipped module leaves the buffers alone. An echo
        // emerging from silent input turns this false, so the next module processes it.
        silent = isSilence (left, n) && isSilence (right, n);
    }
}

// The fracture, resonator, equaliser and compressor fall to the default and so run process even on
// silence.
bool Effects::passSilence (FxModule module, int n, const FxContext& ctx) noexcept
{
    switch (module)
    {
        case FxModule::distortion: return distortion.passSilence (n, ctx);
        case FxModule::chorus:     return chorus.passSilence (n, ctx);
        case FxModule::flanger:    return flanger.passSilence (n, ctx);
        case FxModule::phaser:     return phaser.passSilence (n, ctx);
        case FxModule::hyper:      return hyper.passSilence (n, ctx);
        case FxModule::freqshift:  return freqShifter.passSilence (n, ctx);
        case FxModule::delay:      return delay.passSilence (n, ctx);
        case FxModule::reverb:     return reverb.passSilence (n, ctx);
        default:                   return false;
    }
}

void Effects::runModule (FxModule module, float* left, float* right, int n, const FxContext& ctx) noexcept
{
    switch (module)
    {
        case FxModule::distortion:  distortion.process (left, right, n, ctx); break;
        case FxModule::fracture:
            fracture.process (left, right, n, ctx);
            // Published after process, so the display gets the state at the block's end.
            fractureRepeating.store (fracture.isRepeating(), std::memory_order_relaxed);
            fractureStep.store (fracture.getStep(), std::memory_order_relaxed);
            break;
        case FxModule::chorus:      chorus.process (left, right, n, ctx); break;
        case FxModule::flanger:     flanger.process (left, right, n, ctx); break;
        case FxModule::phaser:      phaser.process (left, right, n, ctx); break;
        case FxModule::hyper:       hyper.process (left, right, n, ctx); break;
        case FxModule::freqshift:   freqShifter.process (left, right, n, ctx); break;
        case FxModule::resonator:   resonator.process (left, right, n, ctx); break;
        case FxModule::delay:       delay.process (left, right, n, ctx); break;
        case FxModule::reverb:      reverb.process (left, right, n, ctx); break;
        case FxModule::eq:          equaliser.process (left, right, n, ctx); break;
        case FxModule::compressor:  compressor.process (left, right, n, ctx); break;
    }
}

} // namespace tvl
